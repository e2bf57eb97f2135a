// What the package's tests share: the palette's classes in their order, the packages of the
// build loaded into a host of the test's own, and kvride run in the test's process.
#pragma once

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "KvrideRun.h"
#include "Packages.h"
#include "rtl/Modules.h"

inline const std::vector<const char*>& VantorPaletteClasses() {
    static const std::vector<const char*> classes = {
        "TKVRSysSystemInfo",   "TKVRSysLog",
        "TKVRSysMouse",        "TKVRSysKeyboard",
        "TKVRSysDrive",        "TKVRSysDrives",
        "TKVRSysDisplay",      "TKVRSysLocale",
        "TKVRSysMemory",       "TKVRSysPowerStatus",
        "TKVRSysTimeZone",     "TKVRSysWindows",
        "TKVRSysPrinters",     "TKVRSysProcessor",
        "TKVRSysUninstall",    "TKVRSysFonts",
        "TKVRSysMultimedia",   "TKVRSysFileAssoc",
        "TKVRSysInternet",     "TKVRSysNetwork",
        "TKVRSysModem",        "TKVRSysNetworkEnumerator",
        "TKVRSysInfoTreeView", "TKVRSysNetTreeView",
        "TKVRSysInfoListView", "TKVRSysEventLog",
        "TKVRSysEventListView"};
    return classes;
}

// The package library opened as a plain library for the fixture's lifetime (its resources,
// without starting it as a package).
class TSysLibrary {
public:
    TSysLibrary() {
        const char* dir = std::getenv("KVR_PACKAGES_DIR");
        const std::string file =
            (std::filesystem::path(dir ? dir : std::filesystem::path(KVR_KVRIDE).parent_path()) /
             "libkvrsysdsgn.so")
                .string();
        FHandle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!FHandle)
            throw std::runtime_error(std::string("cannot open ") + file + ": " + dlerror());
    }
    ~TSysLibrary() { dlclose(FHandle); }
    TSysLibrary(const TSysLibrary&) = delete;
    TSysLibrary& operator=(const TSysLibrary&) = delete;
    HMODULE Module() const { return FindModuleByName("kvrsysdsgn"); }

private:
    void* FHandle = nullptr;
};

// A host with the registration table installed; Load() loads the build's packages with the
// editor switches given as a mask (as the About dialog stores them).
class SysHostTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Registrations.Install();
    }
    void TearDown() override {
        Packages.UnloadAll();
        Registrations.Uninstall();
        HostTest::TearDown();
    }
    void StoreMask(int mask) {
        WriteFileText(RegistryFile,
                      "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Tarvique\\Brixo 2003\\Shared]\n"
                      "\"EditorOptions\"=\"" +
                          std::to_string(mask) + "\"\n");
    }
    void Load(int mask = 127) {
        StoreMask(mask);
        Packages.LoadFolders({BinFolder()});
        const TPackageRecord* p = Packages.Find("kvrsysdsgn");
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->State, TPackageState::Loaded) << p->Reason;
    }
    std::vector<const TRegistration*> Made() const {
        return Registrations.RegistrationsOf("kvrsysdsgn");
    }

    TRegistrationTable Registrations;
    TPackageManager Packages{Registrations};
};
