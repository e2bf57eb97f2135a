// What the package's tests share: the palette's classes in their order.
#pragma once

#include <vector>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <stdexcept>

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
