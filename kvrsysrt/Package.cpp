// The make-up of kvrsysrt: one unit per header, each registering its classes for streaming
// when it is initialized.
#include "Package.h"

#include "pKVRSysHardware.h"
#include "pKVRSysNet.h"
#include "pKVRSysSoftware.h"
#include "pKVRSysSystem.h"
#include "pKVRSysViews.h"

const std::vector<TClass>& KVRSysComponentClasses() {
    static const std::vector<TClass> classes = {
        TKVRSysSystemInfo::StaticClass(),    TKVRSysLog::StaticClass(),
        TKVRSysMouse::StaticClass(),         TKVRSysKeyboard::StaticClass(),
        TKVRSysDrive::StaticClass(),         TKVRSysDrives::StaticClass(),
        TKVRSysDisplay::StaticClass(),       TKVRSysLocale::StaticClass(),
        TKVRSysMemory::StaticClass(),        TKVRSysPowerStatus::StaticClass(),
        TKVRSysTimeZone::StaticClass(),      TKVRSysWindows::StaticClass(),
        TKVRSysPrinters::StaticClass(),      TKVRSysProcessor::StaticClass(),
        TKVRSysUninstall::StaticClass(),     TKVRSysFonts::StaticClass(),
        TKVRSysMultimedia::StaticClass(),    TKVRSysFileAssoc::StaticClass(),
        TKVRSysInternet::StaticClass(),      TKVRSysNetwork::StaticClass(),
        TKVRSysModem::StaticClass(),         TKVRSysNetworkEnumerator::StaticClass(),
        TKVRSysInfoTreeView::StaticClass(),  TKVRSysNetTreeView::StaticClass(),
        TKVRSysInfoListView::StaticClass(),  TKVRSysEventLog::StaticClass(),
        TKVRSysEventListView::StaticClass(),
    };
    return classes;
}

namespace {

void InitSystem() {
    RegisterClasses({TKVRSysSystemInfo::StaticClass(), TKVRSysWindowsObject::StaticClass(),
                     TKVRSysWindows::StaticClass(), TKVRSysTimeZoneObject::StaticClass(),
                     TKVRSysTimeZone::StaticClass(), TKVRSysLocaleObject::StaticClass(),
                     TKVRSysLocale::StaticClass()});
}
void InitHardware() {
    RegisterClasses({TKVRSysMouseObject::StaticClass(), TKVRSysMouse::StaticClass(),
                     TKVRSysKeyboardObject::StaticClass(), TKVRSysKeyboard::StaticClass(),
                     TKVRSysDisplayObject::StaticClass(), TKVRSysDisplay::StaticClass(),
                     TKVRSysPowerStatusObject::StaticClass(), TKVRSysPowerStatus::StaticClass(),
                     TKVRSysProcessorObject::StaticClass(), TKVRSysProcessor::StaticClass(),
                     TKVRSysMemoryObject::StaticClass(), TKVRSysMemory::StaticClass(),
                     TKVRSysMultimedia::StaticClass(), TKVRSysModem::StaticClass(),
                     TKVRSysPrinters::StaticClass()});
}
void InitSoftware() {
    RegisterClasses({TKVRSysDrive::StaticClass(), TKVRSysDrives::StaticClass(),
                     TKVRSysUninstall::StaticClass(), TKVRSysFonts::StaticClass(),
                     TKVRSysFileAssoc::StaticClass(), TKVRSysLog::StaticClass(),
                     TKVRSysEventLog::StaticClass()});
}
void InitNet() {
    RegisterClasses({TKVRSysInternetObject::StaticClass(), TKVRSysInternet::StaticClass(),
                     TKVRSysNetwork::StaticClass(), TKVRSysNetworkEnumerator::StaticClass()});
}
void InitViews() {
    RegisterClasses({TKVRSysInfoListView::StaticClass(), TKVRSysInfoTreeView::StaticClass(),
                     TKVRSysNetTreeView::StaticClass(), TKVRSysEventListView::StaticClass()});
}

TUnitInfo UnitTypes("pKVRSysTypes");
TUnitInfo UnitParse("pKVRSysParse");
TUnitInfo UnitBase("pKVRSysBase", [] { RegisterClass(TKVRSysBaseComponent::StaticClass()); });
TUnitInfo UnitSystem("pKVRSysSystem", &InitSystem);
TUnitInfo UnitHardware("pKVRSysHardware", &InitHardware);
TUnitInfo UnitSoftware("pKVRSysSoftware", &InitSoftware);
TUnitInfo UnitNet("pKVRSysNet", &InitNet);
TUnitInfo UnitViews("pKVRSysViews", &InitViews);

} // namespace

KVR_PACKAGE_ENTRY() {
    static const TPackageInfo info = {
        .Name = "kvrsysrt",
        .Description = "KVR Vantor System Information Components",
        .Module = HInstance,
        .Requires = {"vcl50"},
        .PackageOrder = {&KvrUnit_SysInit, &UnitTypes, &UnitBase, &UnitParse, &UnitSystem,
                         &UnitHardware, &UnitSoftware, &UnitNet, &UnitViews},
        .InitializationOrder = {&UnitTypes, &UnitBase, &UnitParse, &UnitSystem, &UnitHardware,
                                &UnitSoftware, &UnitNet, &UnitViews},
        .Classes = ModuleClasses(HInstance),
        .Exports = {{"KVRSysReadInfo", ExportAddress(&KVRSysReadInfo)}},
    };
    return &info;
}

int KVRSysReadInfo(const char* className, const char* root, TKVRSysRowProc row, void* context) {
    std::vector<TClass> classes;
    const std::string wanted = className ? className : "";
    for (TClass klass : KVRSysComponentClasses())
        if (klass->InheritsFrom(TKVRSysBaseComponent::StaticClass()) &&
            (wanted.empty() || SameText(wanted, klass->Name)))
            classes.push_back(klass);
    if (classes.empty()) return 1;
    TKVRSysRootScope scope(root ? root : "");
    for (TClass klass : classes) {
        TOwned<TObject> object(klass->NewInstance(nullptr));
        auto* component = object->As<TKVRSysBaseComponent>();
        try {
            component->Refresh();
        } catch (const std::exception& e) {
            // Malformed text, or anything else a component meets: no C++ error crosses the
            // export; the caller gets it as this component's error.
            row(context, klass->Name, nullptr, nullptr, nullptr, e.what());
            continue;
        }
        for (const TKVRSysInfoGroup& group : component->GetInfo())
            for (const TKVRSysInfoRow& r : group.Rows)
                row(context, klass->Name, group.Name.c_str(), r.Name.c_str(), r.Value.c_str(),
                    nullptr);
    }
    return 0;
}
