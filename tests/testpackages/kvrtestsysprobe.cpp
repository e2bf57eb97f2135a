// A test package over the system-information packages: an information component whose reading
// can be made to fail, with set properties of every size the check-list dialog edits.
#include "pKVRSysBase.h"
#include "pKVRSys_CE.h"
#include "pKVRSys_PE.h"
#include "rtl/SysInit.h"

// The sets differ in shape: Small has 4 members, Wide has 40 and so needs more than 32 bits, and
// Mid spans pw02 to pw05, a range that does not begin at the first value of its base enumeration.
KVR_ENUM(TProbeSmall, psAlpha, psBeta, psGamma, psDelta)
KVR_SET(TProbeSmalls, TProbeSmall)
KVR_ENUM(TProbeWide, pw00, pw01, pw02, pw03, pw04, pw05, pw06, pw07, pw08, pw09, pw10, pw11, pw12,
         pw13, pw14, pw15, pw16, pw17, pw18, pw19, pw20, pw21, pw22, pw23, pw24, pw25, pw26, pw27,
         pw28, pw29, pw30, pw31, pw32, pw33, pw34, pw35, pw36, pw37, pw38, pw39)
KVR_SET(TProbeWides, TProbeWide)
KVR_ENUM_SUBRANGE(TProbeMid, TProbeWide, pw02, pw05)
KVR_SET(TProbeMids, TProbeMid)

namespace {

class TSysProbe : public TKVRSysBaseComponent {
    KVR_CLASS(TSysProbe, TKVRSysBaseComponent)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;
    // Published as "Fail", so a host can switch the failure on and off like any other property.
    bool FFail = false;
    // Counts refreshes that got past the failure check; it is not published and shows up through
    // ReadInfo.
    int FReads = 0;
    TProbeSmalls FSmall;
    TProbeWides FWide;
    TProbeMids FMid;
    void Refresh() override {
        // Thrown before the counter and the inherited Refresh, so a failed refresh leaves FReads
        // as it was.
        if (FFail) throw EKVRSysError("/proc/probe:3: a number was expected");
        ++FReads;
        TKVRSysBaseComponent::Refresh();
    }

protected:
    // Yields one group with one entry, whose value tells how many refreshes came before: "0" on a
    // new component, "1" after the first.
    void ReadInfo(TKVRSysInfoBuilder& out) override {
        out.Group("Probe");
        out.Add("Reads", std::to_string(FReads));
    }
};
KVR_IMPLEMENT_CLASS(TSysProbe, TKVRSysBaseComponent) {
    using P = TSysProbe;
    info.Properties = {
        Prop<&P::FFail, &P::FFail>("Fail"),
        Prop<&P::FSmall, &P::FSmall>("Small"),
        Prop<&P::FWide, &P::FWide>("Wide"),
        Prop<&P::FMid, &P::FMid>("Mid"),
    };
}

void Register() {
    RegisterComponents("Probe", {TSysProbe::StaticClass()});
    RegisterComponentEditor(TSysProbe::StaticClass(), TKVRSystemComponentEditor::StaticClass());
    // The three set types share one editor class, and the empty name ties the registration to the
    // type rather than to a single property.
    for (PTypeInfo set :
         {TypeInfo<TProbeSmalls>(), TypeInfo<TProbeWides>(), TypeInfo<TProbeMids>()})
        RegisterPropertyEditor(set, TSysProbe::StaticClass(), "",
                               TKVRSysSetProperty::StaticClass());
}

} // namespace

TUnitInfo KvrUnit_TestSysProbe("TestSysProbe", nullptr, nullptr, &Register);

KVR_PACKAGE_ENTRY() {
    static const TPackageInfo info = {
        .Name = "kvrtestsysprobe",
        .Description = "Test package over the system-information packages",
        .Module = HInstance,
        .Requires = {"kvrsysdsgn", "kvrsysrt", "kvrshared", "vcl50"},
        .PackageOrder = {&KvrUnit_SysInit, &KvrUnit_TestSysProbe},
        .InitializationOrder = {&KvrUnit_TestSysProbe},
    };
    return &info;
}
