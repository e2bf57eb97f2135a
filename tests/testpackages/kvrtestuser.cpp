// A test package that uses a unit of kvrtestbase and so initializes it once more; its own
// unit registers while it starts.
#include "designintf/DsgnIntf.h"
#include "kvrtestbase.h"

namespace {
class TTestUserEditor : public TObject {
    KVR_CLASS(TTestUserEditor, TObject)
};
KVR_IMPLEMENT_CLASS(TTestUserEditor, TObject) {}

void Initialization() {
    RegisterComponentEditor(TComponent::StaticClass(), TTestUserEditor::StaticClass());
}
} // namespace

TUnitInfo KvrUnit_TestUser("TestUser", &Initialization);

KVR_PACKAGE_ENTRY() {
    static const TPackageInfo info = {
        .Name = "kvrtestuser",
        .Description = "Test package using kvrtestbase",
        .Module = HInstance,
        .Requires = {"kvrtestbase", "vcl50"},
        .PackageOrder = {&KvrUnit_TestUser, &KvrUnit_SysInit},
        .InitializationOrder = {&KvrUnit_TestBaseCounted, &KvrUnit_TestUser},
        .Classes = ModuleClasses(HInstance),
    };
    return &info;
}
