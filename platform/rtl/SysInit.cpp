/*
 * Counts the starts and stops of a unit so that its routines run only at the outermost pair, and
 * matches names against the fixed list of platform packages.
 */
#include "rtl/SysInit.h"

#include <algorithm>

#include "rtl/ScopeGuard.h"

bool TUnitInfo::Initialize() {
    // Counted before the routine runs, so a nested call returns false instead of starting it
    // again.
    if (FInitCount++ > 0) return false;
    auto undo = ScopeFail([this] { FInitCount = 0; });
    if (Initialization) Initialization();
    return true;
}

bool TUnitInfo::Finalize() {
    if (FInitCount == 0) return false;
    if (--FInitCount > 0) return false;
    if (Finalization) Finalization();
    return true;
}

const std::vector<std::string>& PlatformPackageNames() {
    static const std::vector<std::string> names = {"vcl50", "vclx50", "vcljpg50", "dsnide50",
                                                   "dclstd50"};
    return names;
}

bool IsPlatformPackage(const std::string& name) {
    const auto& names = PlatformPackageNames();
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return SameText(n, name); });
}

TUnitInfo KvrUnit_SysInit("SysInit");
