// A test package that uses a unit of kvrtestbase and so initializes it once more.
#include "kvrtestbase.h"

TUnitInfo KvrUnit_TestUser("TestUser");

KVR_PACKAGE_ENTRY() {
    static const TPackageInfo info = {
        .Name = "kvrtestuser",
        .Description = "Test package using kvrtestbase",
        .Module = HInstance,
        .Requires = {"kvrtestbase", "vcl50"},
        .PackageOrder = {&KvrUnit_TestUser, &KvrUnit_SysInit},
        .InitializationOrder = {&KvrUnit_TestBaseCounted, &KvrUnit_TestUser},
    };
    return &info;
}
