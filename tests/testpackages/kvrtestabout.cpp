// A test package that uses the About box as a product pack does: a component whose About
// property (a string type of its own) opens the About dialog, filled by the pack's editor.
//
// The component's Tag picks how the editor prepares the dialog for the pack: 0 leaves the pages
// as they are, 1 calls SetNoBrixo(true), 2 SetNoBrixo(false).
#include "Package.h"
#include "about/pKVRComAboutDlg.h"
#include "options/pKVRCom70.h"
#include "rtl/SysInit.h"

namespace {

PTypeInfo TypeInfoTKVRTestAboutVar() {
    static const TTypeInfo info = kvr_detail::MakeNamedTypeInfo(tkLString, "TKVRTestAboutVar");
    return &info;
}

class TKVRTestAboutThing : public TComponent {
    KVR_CLASS(TKVRTestAboutThing, TComponent)
public:
    using TComponent::TComponent;
    std::string FAbout;
    std::string FNote;
};
KVR_IMPLEMENT_CLASS(TKVRTestAboutThing, TComponent) {
    using T = TKVRTestAboutThing;
    info.Properties = {
        Prop<&T::FAbout, &T::FAbout>("About", TypeInfoTKVRTestAboutVar()),
        Prop<&T::FNote, &T::FNote>("Note"),
    };
}

class TKVRTestAboutProperty : public TKVRCustomAboutProperty {
    KVR_CLASS(TKVRTestAboutProperty, TKVRCustomAboutProperty)
public:
    using TKVRCustomAboutProperty::TKVRCustomAboutProperty;

protected:
    void PrepareDialog(TKVRAboutDlg* d) override {
        d->lblversion->SetCaption("KVR Test Pack 1.00.01 (12/24/2026)");
        d->FProductName = "KVR Test Pack";
        d->FNewsGroupSuffix = "testpack";
        auto* thing = static_cast<TComponent*>(GetComponent(0));
        if (thing->Tag() == 1) d->SetNoBrixo(true);
        if (thing->Tag() == 2) d->SetNoBrixo(false);
        d->bv->SetWidth(d->lblversion->Width() + 3);
        KVRDsgnGetJPEGResource(HInstance, "TESTBANNER", d->Image1->Picture());
        const std::string support = std::string(KVRAboutSupportMail) +
                                    "|mailto:" + KVRAboutSupportMail +
                                    "?subject=KVR Test Pack Support";
        d->lblsupport->SetCaption(GetShortHint(support));
        d->lblsupport->SetJump(GetLongHint(support));
        d->lblComponent->SetCaption(thing->ClassName());
    }
};
KVR_IMPLEMENT_DESIGN_CLASS(TKVRTestAboutProperty, TKVRCustomAboutProperty) {}

void Register() {
    RegisterComponents("KVR Test", {TKVRTestAboutThing::StaticClass()});
    RegisterPropertyEditor(TypeInfoTKVRTestAboutVar(), TKVRTestAboutThing::StaticClass(), "About",
                           TKVRTestAboutProperty::StaticClass());
}

} // namespace

TUnitInfo KvrUnit_TestAbout("TestAbout", nullptr, nullptr, &Register);

KVR_PACKAGE_ENTRY() {
    static const TPackageInfo info = {
        .Name = "kvrtestabout",
        .Description = "Test pack with an About property",
        .Module = HInstance,
        .Requires = {"kvrshared", "vcl50"},
        .PackageOrder = {&KvrUnit_SysInit, &KvrUnit_TestAbout},
        .InitializationOrder = {&KvrUnit_pKVRComAboutDlg, &KvrUnit_TestAbout},
    };
    return &info;
}
