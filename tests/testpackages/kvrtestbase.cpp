/*
 * Gives a host something to observe in each phase of a package's life. One unit does nothing but
 * count its own starts and stops, another carries the Register procedure, and the exported
 * functions let a host read the counters, provoke an exception and test an object's class across
 * the library boundary. The package entry ties these together.
 */
#include "kvrtestbase.h"

#include "classes/Classes.h"
#include "designintf/DsgnIntf.h"
#include "rtti/TypInfo.h"

namespace {
int InitCalls = 0;
int FiniCalls = 0;

class TTestBaseComponent : public TComponent {
    KVR_CLASS(TTestBaseComponent, TComponent)
public:
    using TComponent::TComponent;
};
KVR_IMPLEMENT_CLASS(TTestBaseComponent, TComponent) {}

// Known only inside the package; the host catches it as an Exception.
class ETestBaseError : public Exception {
public:
    using Exception::Exception;
};

// Registered below both as a property editor and as a component editor, though it is a plain
// TObject without any editor behaviour.
class TTestBaseEditor : public TObject {
    KVR_CLASS(TTestBaseEditor, TObject)
};
KVR_IMPLEMENT_CLASS(TTestBaseEditor, TObject) {}

class TTestBaseCategory : public TPropertyCategory {
    KVR_CLASS(TTestBaseCategory, TPropertyCategory)
public:
    std::string Name() const override { return "Test base"; }
};
KVR_IMPLEMENT_CLASS(TTestBaseCategory, TPropertyCategory) {}

void Register() {
    TClass component = TTestBaseComponent::StaticClass();
    TClass editor = TTestBaseEditor::StaticClass();
    // A null class and an empty name put no component or property name on this registration; the
    // next one names both.
    RegisterPropertyEditor(TypeInfoString(), nullptr, "", editor);
    RegisterPropertyEditor(TypeInfoTCaption(), component, "Caption", editor);
    RegisterComponentEditor(component, editor);
    RegisterComponents("Test", {component});
    // Properties are selected here by name pattern, type and component together, then by a list of
    // names on one component, and last by type plus name.
    RegisterPropertiesInCategory(TVisualCategory::StaticClass(),
                                 {"Col*", TypeInfoString(), component});
    RegisterPropertiesInCategory(TTestBaseCategory::StaticClass(), component, {"Tag", "Name"});
    RegisterPropertiesInCategory(TLayoutCategory::StaticClass(), TypeInfo<int32_t>(), {"Left"});
}
} // namespace

TUnitInfo KvrUnit_TestBaseCounted(
    "TestBaseCounted", [] { ++InitCalls; }, [] { ++FiniCalls; });
TUnitInfo KvrUnit_TestBaseReg("TestBaseReg", nullptr, nullptr, &Register);

int KvrTestBaseInitCalls() {
    return InitCalls;
}
int KvrTestBaseFiniCalls() {
    return FiniCalls;
}

// Any kind other than 0 raises the package's own class, not just 1.
void KvrTestBaseRaise(int kind) {
    if (kind == 0) throw EConvertError("'x' is not a number, said the package");
    throw ETestBaseError("the package's own error");
}
// A null object gives false, as dynamic_cast does on null.
bool KvrTestBaseIsOwnComponent(TObject* object) {
    return dynamic_cast<TTestBaseComponent*>(object) != nullptr;
}

KVR_PACKAGE_ENTRY() {
    // Static, so the returned pointer stays valid after the call. The two orders differ on purpose
    // of the lists: TestBaseReg is listed first, yet TestBaseCounted initializes first.
    static const TPackageInfo info = {
        .Name = "kvrtestbase",
        .Description = "Test base package",
        .Module = HInstance,
        .Requires = {"vcl50"},
        .PackageOrder = {&KvrUnit_SysInit, &KvrUnit_TestBaseReg, &KvrUnit_TestBaseCounted},
        .InitializationOrder = {&KvrUnit_TestBaseCounted, &KvrUnit_TestBaseReg},
        .Classes = ModuleClasses(HInstance),
        .Exports = {{"KvrTestBaseInitCalls", ExportAddress(&KvrTestBaseInitCalls)},
                    {"KvrTestBaseFiniCalls", ExportAddress(&KvrTestBaseFiniCalls)},
                    {"KvrTestBaseRaise", ExportAddress(&KvrTestBaseRaise)},
                    {"KvrTestBaseIsOwnComponent", ExportAddress(&KvrTestBaseIsOwnComponent)}},
    };
    return &info;
}
