// Clean-up by scope: `auto restore = ScopeExit([&] { FAligning = false; });` runs the routine
// once when the scope is left, by return or by an exception, in place of a catch-all that
// undoes and rethrows. ScopeFail runs it only when the scope is left by an exception.
//
// A clean-up that raises while the scope is left normally passes its error on; one that raises
// while an exception is already on its way is dropped, so the first error is the one reported.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <exception>
#include <utility>

template <class F> class TScopeGuard {
public:
    TScopeGuard(F routine, bool onFailureOnly)
        : FRoutine(std::move(routine)), FOnFailureOnly(onFailureOnly),
          FExceptions(std::uncaught_exceptions()) {}
    TScopeGuard(const TScopeGuard&) = delete;
    TScopeGuard& operator=(const TScopeGuard&) = delete;
    ~TScopeGuard() noexcept(false) {
        if (FDismissed) return;
        FDismissed = true;
        const bool failing = std::uncaught_exceptions() > FExceptions;
        if (!failing) {
            if (!FOnFailureOnly) FRoutine();
            return;
        }
        try {
            FRoutine();
        } catch (...) {
        }
    }
    // The routine will not run.
    void Dismiss() { FDismissed = true; }

private:
    F FRoutine;
    bool FOnFailureOnly;
    bool FDismissed = false;
    int FExceptions;
};

template <class F> [[nodiscard]] TScopeGuard<F> ScopeExit(F routine) {
    return TScopeGuard<F>(std::move(routine), false);
}
template <class F> [[nodiscard]] TScopeGuard<F> ScopeFail(F routine) {
    return TScopeGuard<F>(std::move(routine), true);
}

#pragma GCC visibility pop
