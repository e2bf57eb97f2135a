// A test package requiring the refused kvrtestmissing: refused in turn.
#include <cstdlib>

#include "rtl/SysInit.h"

TUnitInfo KvrUnit_TestDependent("TestDependent", [] { std::abort(); });

KVR_PACKAGE_ENTRY() {
    static const TPackageInfo info = {
        .Name = "kvrtestdependent",
        .Description = "Test package requiring kvrtestmissing",
        .Module = HInstance,
        .Requires = {"kvrtestmissing"},
        .PackageOrder = {&KvrUnit_TestDependent},
        .InitializationOrder = {&KvrUnit_TestDependent},
    };
    return &info;
}
