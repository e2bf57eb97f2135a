/*
 * Registers the pack with the designer: its components, the About property, two component editors
 * and the editors of its set types. Only the set editors depend on a stored switch; the rest is
 * registered unconditionally. The set editors come from a static table that assigns each set type
 * either the list editor TKVRSysSetProperty or TKVRSetProperty, whose element rows paint check
 * boxes. The About property reuses the shared dialog and only fills in the texts and the picture.
 */
#include "_KVRSys_reg.h"

#include "about/pKVRComAboutDlg.h"
#include "designintf/DsgnIntf.h"
#include "editors/pKVROIEnh.h"
#include "kvrsysrt/Package.h"
#include "options/pKVRCom70.h"
#include "pKVRSysHardware.h"
#include "pKVRSysNet.h"
#include "pKVRSysSoftware.h"
#include "pKVRSysSystem.h"
#include "pKVRSys_CE.h"
#include "pKVRSys_PE.h"

namespace {

// The support address as shown, and after "|" the link a click opens.
const char* const SupportText = "support@tarvique.example|mailto:support@tarvique.example"
                                "?subject=KVR Vantor Support";

// The About property of the Vantor components: the shared About dialog, filled for the pack.
class TKVRSysAboutProperty : public TKVRCustomAboutProperty {
    KVR_CLASS(TKVRSysAboutProperty, TKVRCustomAboutProperty)
public:
    using TKVRCustomAboutProperty::TKVRCustomAboutProperty;

protected:
    // Only sets up the dialog it is given; it neither shows nor frees it.
    void PrepareDialog(TKVRAboutDlg* d) override {
        d->lblversion->SetCaption("KVR Vantor 2.00.05 (06/25/2003)");
        d->FProductName = "KVR Vantor";
        d->FNewsGroupSuffix = "vantor";
        d->SetNoBrixo(false);
        // The label has sized itself to the caption: the rule reaches 3 pixels past it.
        d->bv->SetWidth(d->lblversion->Width() + 3);
        // HInstance is this package's own module, so the picture resource has to be linked into
        // this package and not into the one that holds the dialog.
        KVRDsgnGetJPEGResource(HInstance, "KVRVANTOR", d->Image1->Picture());
        // SupportText is cut at its bar in the way of a hint: the part before it becomes the
        // caption, the mailto link after it the jump target.
        d->lblsupport->SetCaption(GetShortHint(SupportText));
        d->lblsupport->SetJump(GetLongHint(SupportText));
        // With several components selected, the class of the first one is shown.
        d->lblComponent->SetCaption(GetComponent(0)->ClassName());
    }
};

} // namespace

KVR_IMPLEMENT_DESIGN_CLASS(TKVRSysAboutProperty, TKVRCustomAboutProperty) {}

namespace KVRSysReg {

// The table is built on the first call and shared afterwards. Any, List and Rows are typed
// pointers that keep the rows short. One class may have several rows, as TKVRSysLocaleObject has
// for its three set types, and one type may have both a row for a class and a row for any class,
// as the printer set has.
const std::vector<TSetEditor>& SetEditors() {
    static TClass (*const Any)() = nullptr;
    static TClass (*const List)() = &TKVRSysSetProperty::StaticClass;
    static TClass (*const Rows)() = &TKVRSetProperty::StaticClass;
    static const std::vector<TSetEditor> table = {
        {&TypeInfo<TKVRSysMouseDisplayInfos>, &TKVRSysMouseObject::StaticClass, List},
        {&TypeInfo<TKVRSysTimeZoneDisplayInfos>, &TKVRSysTimeZoneObject::StaticClass, List},
        {&TypeInfo<TKVRSysProcessorDisplayInfos>, &TKVRSysProcessorObject::StaticClass, List},
        {&TypeInfo<TKVRSysPrinterDisplayInfos>, &TKVRSysPrinters::StaticClass, List},
        {&TypeInfo<TKVRSysPowerStatusDisplayInfos>, &TKVRSysPowerStatusObject::StaticClass, List},
        {&TypeInfo<TKVRSysModemDisplayInfos>, Any, List},
        {&TypeInfo<TKVRSysMemoryDisplayInfos>, &TKVRSysMemoryObject::StaticClass, List},
        {&TypeInfo<TKVRSysLocaleCurrencyInfos>, &TKVRSysLocaleObject::StaticClass, List},
        {&TypeInfo<TKVRSysLocaleDateTimeInfos>, &TKVRSysLocaleObject::StaticClass, List},
        {&TypeInfo<TKVRSysLocaleNumberInfos>, &TKVRSysLocaleObject::StaticClass, List},
        {&TypeInfo<TKVRSysKeyboardDisplayInfos>, &TKVRSysKeyboardObject::StaticClass, List},
        {&TypeInfo<TKVRSysInternetDisplayInfos>, &TKVRSysInternetObject::StaticClass, List},
        {&TypeInfo<TKVRSysPrinterDisplayInfos>, Any, List},
        {&TypeInfo<TKVRSysEventDlgOptions>, &TKVRSysEventLog::StaticClass, List},
        {&TypeInfo<TKVRSysDisplayDisplayInfos>, &TKVRSysDisplayObject::StaticClass, List},
        {&TypeInfo<TKVRSysWindowsDisplayInfos>, &TKVRSysWindowsObject::StaticClass, List},
        {&TypeInfo<TKVRSysSystemInfoDisplayInfos>, &TKVRSysSystemInfo::StaticClass, List},
        {&TypeInfo<TKVRBatteryFlags>, Any, Rows},
        {&TypeInfo<TKVRSysNetUsages>, Any, Rows},
        {&TypeInfo<TKVRjoyCaps>, Any, Rows},
        {&TypeInfo<TKVRmidiOutSupports>, Any, Rows},
        {&TypeInfo<TKVRwaveOutSupports>, Any, Rows},
        {&TypeInfo<TKVRmidiOutSupports>, Any, Rows}, // the same as three rows up: changes nothing
        {&TypeInfo<TKVRMIDIChannels>, Any, Rows},
        {&TypeInfo<TKVRwaveFormats>, Any, Rows},
        {&TypeInfo<TtmFlags>, Any, Rows},
        {&TypeInfo<TKVRSysFileSystemOptions>, Any, Rows},
        {&TypeInfo<TKVRSysProductSuites>, Any, Rows},
    };
    return table;
}

void Register() {
    RegisterComponents(PalettePage, KVRSysComponentClasses());
    // The null class offers the editor to every class that has a property named About of this
    // type.
    RegisterPropertyEditor(TypeInfoTKVRSysAboutVar(), nullptr, "About",
                           TKVRSysAboutProperty::StaticClass());
    RegisterComponentEditor(TKVRSysBaseComponent::StaticClass(),
                            TKVRSystemComponentEditor::StaticClass());
    // The network enumerator gets a component editor of its own, apart from the one registered for
    // TKVRSysBaseComponent.
    RegisterComponentEditor(TKVRSysNetworkEnumerator::StaticClass(),
                            TKVRSysNetComponentEditor::StaticClass());
    // This comes after the other registrations, so they are made whatever the switch says, and
    // also when reading the registry raises an error. Mask 63 has every switch but geoSetOI and
    // ends here; the default 127 goes on to the table.
    if (!KVRDsgnGetOptions().Contains(geoSetOI)) return;
    for (const TSetEditor& e : SetEditors())
        RegisterPropertyEditor(e.PropertyType(), e.ComponentClass ? e.ComponentClass() : nullptr,
                               "", e.EditorClass());
}

} // namespace KVRSysReg
