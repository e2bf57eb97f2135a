// A test package whose required package does not exist: it must be refused, and neither its
// initialization nor its Register may run.
#include <cstdlib>

#include "designintf/DsgnIntf.h"
#include "rtl/SysInit.h"
#include "rtti/TypInfo.h"

namespace {
class TMissingEditor : public TObject {
    KVR_CLASS(TMissingEditor, TObject)
};
KVR_IMPLEMENT_CLASS(TMissingEditor, TObject) {}

void Initialization() {
    std::abort();
}
void Register() {
    RegisterPropertyEditor(TypeInfoString(), nullptr, "", TMissingEditor::StaticClass());
}
} // namespace

TUnitInfo KvrUnit_TestMissing("TestMissing", &Initialization, nullptr, &Register);

KVR_PACKAGE_ENTRY() {
    static const TPackageInfo info = {
        .Name = "kvrtestmissing",
        .Description = "Test package requiring a package that does not exist",
        .Module = HInstance,
        .Requires = {"vcl50", "nosuchpkg"},
        .PackageOrder = {&KvrUnit_TestMissing},
        .InitializationOrder = {&KvrUnit_TestMissing},
        .Classes = ModuleClasses(HInstance),
    };
    return &info;
}
