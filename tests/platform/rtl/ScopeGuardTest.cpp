#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "rtl/ScopeGuard.h"

namespace {

struct TRun {
    int Runs = 0;
    std::string Error; // what left the scope, "" for a normal exit
};

// Leaves a scope holding one guard, normally or by an error, with a clean-up that may raise.
template <class MakeGuard> TRun Leave(MakeGuard make, bool fail, bool cleanUpRaises) {
    TRun run;
    try {
        auto guard = make([&] {
            ++run.Runs;
            if (cleanUpRaises) throw std::runtime_error("clean-up");
        });
        if (fail) throw std::runtime_error("body");
    } catch (const std::exception& e) {
        run.Error = e.what();
    }
    return run;
}

TEST(ScopeGuard, RunsOnceOnTheWaysOutItIsMadeFor) {
    auto exit = [](auto f) { return ScopeExit(std::move(f)); };
    auto fail = [](auto f) { return ScopeFail(std::move(f)); };
    struct TCase {
        const char* Name;
        bool OnFailureOnly;
        bool Fail;
        bool CleanUpRaises;
        int Runs;
        const char* Error;
    };
    const TCase cases[] = {
        {"exit, normal", false, false, false, 1, ""},
        {"exit, error", false, true, false, 1, "body"},
        {"fail, normal", true, false, false, 0, ""},
        {"fail, error", true, true, false, 1, "body"},
        // A clean-up error reaches the caller when nothing else is on its way...
        {"exit, normal, clean-up raises", false, false, true, 1, "clean-up"},
        // ...and never hides the error that left the scope.
        {"exit, error, clean-up raises", false, true, true, 1, "body"},
        {"fail, error, clean-up raises", true, true, true, 1, "body"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run = c.OnFailureOnly ? Leave(fail, c.Fail, c.CleanUpRaises)
                                         : Leave(exit, c.Fail, c.CleanUpRaises);
        EXPECT_EQ(run.Runs, c.Runs);
        EXPECT_EQ(run.Error, c.Error);
    }
}

TEST(ScopeGuard, ADismissedGuardDoesNothingAndGuardsUnwindInReverse) {
    std::string order;
    {
        auto first = ScopeExit([&] { order += "1"; });
        auto second = ScopeExit([&] { order += "2"; });
        auto dismissed = ScopeExit([&] { order += "x"; });
        dismissed.Dismiss();
    }
    EXPECT_EQ(order, "21");
}

// Clean-up code that itself runs during unwinding (a destructor) and leaves its own scope
// normally: for its guards that is a normal exit.
struct TUnwinder {
    int* ExitRuns;
    int* FailRuns;
    ~TUnwinder() {
        auto onExit = ScopeExit([this] { ++*ExitRuns; });
        auto onFail = ScopeFail([this] { ++*FailRuns; });
    }
};

TEST(ScopeGuard, AGuardMadeDuringUnwindingSeesOnlyItsOwnScope) {
    int exitRuns = 0, failRuns = 0;
    try {
        TUnwinder unwinder{&exitRuns, &failRuns};
        throw std::runtime_error("outer");
    } catch (const std::exception&) {
    }
    EXPECT_EQ(exitRuns, 1);
    EXPECT_EQ(failRuns, 0);
}

} // namespace
