/*
 * Runs the About dialog that packs open from a property editor, and keeps the editor switches on
 * its Settings page in step with the registry. Edit creates the dialog, writes the compiler line,
 * hands the form to PrepareDialog and shows it modally. FormShow then builds its texts from the
 * product name and newsgroup suffix, so a pack has to set both before the dialog appears.
 * FormCreate and FormClose share one numbering, list item i for bit i of the stored mask, so
 * reordering the items would change what saved values mean.
 */
#include "about/pKVRComAboutDlg.h"

#include "about/pKVRCst.h"
#include "options/pKVRCom70.h"
#include "registry/Registry.h"

KVR_IMPLEMENT_CLASS(TKVRAboutDlg, TForm) {
    using D = TKVRAboutDlg;
    // Stored(false) keeps these component references from being written out as property values.
    info.Properties = {
        Prop<&D::Panel1, &D::Panel1>("Panel1").Stored(false),
        Prop<&D::Image1, &D::Image1>("Image1").Stored(false),
        Prop<&D::kvrvar, &D::kvrvar>("kvrvar").Stored(false),
        Prop<&D::ok, &D::ok>("ok").Stored(false),
        Prop<&D::TabSheet1, &D::TabSheet1>("TabSheet1").Stored(false),
        Prop<&D::lblversion, &D::lblversion>("lblversion").Stored(false),
        Prop<&D::bv, &D::bv>("bv").Stored(false),
        Prop<&D::lblversionExt, &D::lblversionExt>("lblversionExt").Stored(false),
        Prop<&D::lblComponent, &D::lblComponent>("lblComponent").Stored(false),
        Prop<&D::lbldesc, &D::lbldesc>("lbldesc").Stored(false),
        Prop<&D::KVRSysURLLabel1, &D::KVRSysURLLabel1>("KVRSysURLLabel1").Stored(false),
        Prop<&D::TabSheet2, &D::TabSheet2>("TabSheet2").Stored(false),
        Prop<&D::lblquestion, &D::lblquestion>("lblquestion").Stored(false),
        Prop<&D::lblsupport, &D::lblsupport>("lblsupport").Stored(false),
        Prop<&D::lblsite, &D::lblsite>("lblsite").Stored(false),
        Prop<&D::kvrurl1, &D::kvrurl1>("kvrurl1").Stored(false),
        Prop<&D::lblnews, &D::lblnews>("lblnews").Stored(false),
        Prop<&D::kvrurl2, &D::kvrurl2>("kvrurl2").Stored(false),
        Prop<&D::Label1, &D::Label1>("Label1").Stored(false),
        Prop<&D::KVRURLLabel1, &D::KVRURLLabel1>("KVRURLLabel1").Stored(false),
        Prop<&D::TabSheet3, &D::TabSheet3>("TabSheet3").Stored(false),
        Prop<&D::Label5, &D::Label5>("Label5").Stored(false),
        Prop<&D::globalbox, &D::globalbox>("globalbox").Stored(false),
        Prop<&D::lblKVRSettings, &D::lblKVRSettings>("lblKVRSettings").Stored(false),
        Prop<&D::KVRBox, &D::KVRBox>("KVRBox").Stored(false),
        Prop<&D::Label4, &D::Label4>("Label4").Stored(false),
        Prop<&D::TabSheet4, &D::TabSheet4>("TabSheet4").Stored(false),
        Prop<&D::KVRDesign, &D::KVRDesign>("KVRDesign").Stored(false),
        Prop<&D::Label2, &D::Label2>("Label2").Stored(false),
        Prop<&D::Label3, &D::Label3>("Label3").Stored(false),
        Prop<&D::Bevel2, &D::Bevel2>("Bevel2").Stored(false),
        Prop<&D::pnlBrixo, &D::pnlBrixo>("pnlBrixo").Stored(false),
        Prop<&D::KVRSimpleLabel9, &D::KVRSimpleLabel9>("KVRSimpleLabel9").Stored(false),
        Prop<&D::KVRSimpleLabel14, &D::KVRSimpleLabel14>("KVRSimpleLabel14").Stored(false),
        Prop<&D::Bevel1, &D::Bevel1>("Bevel1").Stored(false),
        Prop<&D::KVRSimpleLabel10, &D::KVRSimpleLabel10>("KVRSimpleLabel10").Stored(false),
        Prop<&D::KVRSimpleLabel15, &D::KVRSimpleLabel15>("KVRSimpleLabel15").Stored(false),
    };
    info.Methods = {
        Method<&D::FormCreate, TNotifyEvent>("FormCreate"),
        Method<&D::FormShow, TNotifyEvent>("FormShow"),
        Method<&D::FormClose, TCloseEvent>("FormClose"),
    };
}

// Only turns items on, so a switch that is off keeps the state the list already had. The loop
// includes geoSetOI, so the list must hold at least geoSetOI + 1 items by now.
void TKVRAboutDlg::FormCreate(TObject*) {
    const TKVRDsgnGlobalEditorOptions options = KVRDsgnGetOptions();
    for (int i = 0; i <= static_cast<int>(geoSetOI); ++i)
        if (options.Contains(static_cast<TKVRDsgnGlobalEditorOption>(i)))
            globalbox->SetChecked(i, true);
}

void TKVRAboutDlg::FormShow(TObject*) {
    const std::string& p = FProductName;
    const std::string& s = FNewsGroupSuffix;
    SetCaption("Info " + p + "...");
    lblquestion->SetCaption("If you have any questions or suggestions regarding " + p +
                            " send email to:");
    lblsite->SetCaption(p + " SupportSite:");
    lblnews->SetCaption(p + " Newsgroups:");
    kvrurl2->SetCaption(std::string(KVRAboutNewsServer) + ", Group brixo." + s);
    kvrurl2->SetJump("news://" + std::string(KVRAboutNewsServer) + "/brixo." + s);
    // Once per text: showing the dialog again does not put a second prefix in front.
    if (lblComponent->Caption() != FShownComponent)
        lblComponent->SetCaption("Component: " + lblComponent->Caption());
    // Remembers the prefixed text. A caption "TFoo" becomes "Component: TFoo" on the first show
    // and matches on the second, while a new caption set in between gets its own prefix. A caption
    // still empty on the first show equals the initial value and stays empty.
    FShownComponent = lblComponent->Caption();
}

void TKVRAboutDlg::FormClose(TObject*, TCloseAction&) {
    int32_t mask = 0;
    // Each index is visited once, so adding works like OR: items 0 and 2 checked give 1 + 4 = 5.
    // An int32_t has room for items 0 to 30 below its sign bit.
    for (int i = 0; i < globalbox->Items()->Count(); ++i)
        if (globalbox->Checked(i)) mask += 1 << i;
    TOwned<TRegIniFile> registry(TRegIniFile::Create(KVRDsgnOptionsKey));
    registry->WriteInteger(KVRDsgnOptionsSection, KVRDsgnOptionsValue, mask);
}

void TKVRAboutDlg::SetNoBrixo(bool value) {
    KVRBox->Hide();
    lblKVRSettings->Hide();
    if (value) {
        if (pnlBrixo) pnlBrixo->Hide();
        if (KVRDesign) KVRDesign->SetTop(32);
        if (Bevel2) Bevel2->Hide();
        return;
    }
    // The Contributions page itself, and only while the page control still holds it.
    if (!TabSheet4 || TabSheet4->PageControl() != kvrvar) return;
    // Keeps the page pointer, because the field is cleared before the page is freed. With
    // TabSheet4 null a second call with false returns early, and the null tests above let a later
    // call with true skip the panels and the bevel.
    TTabSheet* page = TabSheet4;
    TabSheet4 = nullptr;
    KVRDesign = pnlBrixo = nullptr;
    Label2 = Label3 = KVRSimpleLabel9 = KVRSimpleLabel14 = KVRSimpleLabel10 = KVRSimpleLabel15 =
        nullptr;
    Bevel1 = Bevel2 = nullptr;
    page->Free();
}

KVR_IMPLEMENT_DESIGN_CLASS(TKVRCustomAboutProperty, TStringProperty) {}

void TKVRCustomAboutProperty::Edit() {
    // Created without an owner, so TOwned has to free it, both after ShowModal and when
    // PrepareDialog throws.
    TOwned<TKVRAboutDlg> dialog(TKVRAboutDlg::Create(nullptr));
    dialog->lblversionExt->SetCaption(std::string(IDS_DESCRIPTION) + " " + BRIXO_COMPILERNAME());
    PrepareDialog(dialog.get());
    dialog->ShowModal();
}

TPropertyAttributes TKVRCustomAboutProperty::GetAttributes() {
    return {paDialog, paReadOnly};
}

std::string TKVRCustomAboutProperty::GetValue() {
    return IDS_About;
}

void TKVRCustomAboutProperty::PrepareDialog(TKVRAboutDlg*) {
    // A pack that does not override this gets the exception out of Edit before ShowModal, with
    // ClassName() telling which editor it was.
    throw EAbstractError(std::string("Abstract error: ") + ClassName() +
                         " does not fill the About dialog (PrepareDialog)");
}

void pKVRComAboutDlg::Initialization() {
    RegisterClass(TKVRURLLabel::StaticClass());
}
