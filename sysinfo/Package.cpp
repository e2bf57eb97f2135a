// The make-up of kvrsysdsgn: description, required packages, and its units in package order
// and in initialization order. None of its own units has start-up work; the units of kvrshared
// it uses are started again first, which does nothing once kvrshared has started them.
#include "shared/Package.h"
#include "_KVRSys_reg.h"

TUnitInfo KvrUnit_pKVRSysNetEnumDlg("pKVRSysNetEnumDlg");
TUnitInfo KvrUnit_pKVRSysViewDlg("pKVRSysViewDlg");
TUnitInfo KvrUnit_pKVRSysCheckListDlg("pKVRSysCheckListDlg");
TUnitInfo KvrUnit_pKVRSys_CE("pKVRSys_CE");
TUnitInfo KvrUnit_pKVRSys_PE("pKVRSys_PE");
TUnitInfo KvrUnit_KVRSys_reg("_KVRSys_reg", nullptr, nullptr, &KVRSysReg::Register);

KVR_PACKAGE_ENTRY() {
    static const TPackageInfo info = {
        .Name = "kvrsysdsgn",
        .Description = "Brixo Vantor 2.0 Components",
        .Module = HInstance,
        .Requires = {"kvrshared", "kvrsysrt", "dclstd50", "vcl50"},
        .PackageOrder = {&KvrUnit_pKVRSysNetEnumDlg, &KvrUnit_pKVRSysViewDlg,
                         &KvrUnit_pKVRSysCheckListDlg, &KvrUnit_pKVRSys_CE, &KvrUnit_pKVRSys_PE,
                         &KvrUnit_KVRSys_reg},
        .InitializationOrder = {&KvrUnit_pKVRURLLabel, &KvrUnit_pKVRCst, &KvrUnit_pKVRCom70,
                                &KvrUnit_pKVRComAboutDlg, &KvrUnit_pKVROIEnh,
                                &KvrUnit_pKVRSysCheckListDlg, &KvrUnit_pKVRSys_PE,
                                &KvrUnit_pKVRSysViewDlg, &KvrUnit_pKVRSysNetEnumDlg,
                                &KvrUnit_pKVRSys_CE, &KvrUnit_KVRSys_reg},
        .Classes = ModuleClasses(HInstance),
    };
    return &info;
}
