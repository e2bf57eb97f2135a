// The make-up of kvrshared: description, required packages, and its units in package order
// and in initialization order. A unit whose initialization, finalization or Register does
// work names the routine here: its header declares, say, `namespace pKVROIEnh { void
// Initialization(); }` and its record below becomes
// `TUnitInfo KvrUnit_pKVROIEnh("pKVROIEnh", &pKVROIEnh::Initialization);`. The records are
// exported (Package.h) so that a package using these units lists them in its own
// initialization order; their second start-up does nothing.
#include "Package.h"

#include "about/pKVRComAboutDlg.h"
#include "controls/KVRGallery.h"
#include "controls/pKVRColorBox.h"
#include "controls/pKVRImageBox.h"
#include "controls/pKVRSpinEdit.h"
#include "designintf/PackageOptions.h"
#include "editors/pKVROIEnh.h"
#include "options/_KVRRegDsgnEnh.h"
#include "options/pKVRCom70.h"

// Each control unit registers its control for streaming.
TUnitInfo KvrUnit_pKVRSpinEdit("pKVRSpinEdit", &pKVRSpinEdit::Initialization);
TUnitInfo KvrUnit_pKVRImageBox("pKVRImageBox", &pKVRImageBox::Initialization);
TUnitInfo KvrUnit_pKVRColorBox("pKVRColorBox", &pKVRColorBox::Initialization);
TUnitInfo KvrUnit_pKVRDsgnCategories("pKVRDsgnCategories");
TUnitInfo KvrUnit_pKVRCom70("pKVRCom70");
TUnitInfo KvrUnit_pKVRCst("pKVRCst");
TUnitInfo KvrUnit_KVRCPGetBase("KVRCPGetBase");
TUnitInfo KvrUnit_KVRRegDsgnEnh("_KVRRegDsgnEnh", nullptr, nullptr, &KVRRegDsgnEnh::Register);
TUnitInfo KvrUnit_pKVRGlobalEditors("pKVRGlobalEditors");
// Its initialization measures the system check-box bitmap.
TUnitInfo KvrUnit_pKVROIEnh("pKVROIEnh", &pKVROIEnhInitialization);
// Its initialization registers the URL label for streaming.
TUnitInfo KvrUnit_pKVRComAboutDlg("pKVRComAboutDlg", &pKVRComAboutDlg::Initialization);
TUnitInfo KvrUnit_pKVRURLLabel("pKVRURLLabel");

// The export "KVRDsgnEditorOptions": the seven editor switches and where they are stored.
extern "C" __attribute__((visibility("default"))) const TPackageOptions* KVRDsgnEditorOptions() {
    static const TPackageOptions options = {
        .Switches = TypeInfo<TKVRDsgnGlobalEditorOption>(),
        .Key = KVRDsgnOptionsKey,
        .Section = KVRDsgnOptionsSection,
        .Value = KVRDsgnOptionsValue,
        .Default = KVRDsgnOptionsDefault,
        .Read = [] { return KVRDsgnOptionsToInt(KVRDsgnGetOptions()); },
    };
    return &options;
}

KVR_PACKAGE_ENTRY() {
    static const TPackageInfo info = {
        .Name = "kvrshared",
        .Description = "Brixo Designtime Enhancements ",
        .Module = HInstance,
        .Requires = {"vclx50", "vcljpg50", "vcl50", "dsnide50"},
        .PackageOrder = {&KvrUnit_pKVRSpinEdit, &KvrUnit_SysInit, &KvrUnit_pKVRImageBox,
                         &KvrUnit_pKVRColorBox, &KvrUnit_pKVRDsgnCategories, &KvrUnit_pKVRCom70,
                         &KvrUnit_pKVRCst, &KvrUnit_KVRCPGetBase, &KvrUnit_KVRRegDsgnEnh,
                         &KvrUnit_pKVRGlobalEditors, &KvrUnit_pKVROIEnh, &KvrUnit_pKVRComAboutDlg,
                         &KvrUnit_pKVRURLLabel},
        .InitializationOrder = {&KvrUnit_pKVRURLLabel, &KvrUnit_pKVRCst, &KvrUnit_pKVRCom70,
                                &KvrUnit_pKVRComAboutDlg, &KvrUnit_pKVROIEnh, &KvrUnit_KVRCPGetBase,
                                &KvrUnit_pKVRGlobalEditors, &KvrUnit_KVRRegDsgnEnh,
                                &KvrUnit_pKVRDsgnCategories, &KvrUnit_pKVRColorBox,
                                &KvrUnit_pKVRImageBox, &KvrUnit_pKVRSpinEdit},
        .Classes = ModuleClasses(HInstance),
        .Exports = {{"KVRDsgnEditorOptions", ExportAddress(&KVRDsgnEditorOptions)},
                    // The pictures of the editor controls for the host's gallery.
                    {GalleryEntryName, ExportAddress(&KVRPaintGallery)}},
    };
    return &info;
}
