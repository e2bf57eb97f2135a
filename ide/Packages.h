// Loading packages: every package library of the package folders, in dependency order.
//
// A package whose required packages are missing (or refused) is refused with the reason and
// makes no registration. A loaded package has had its units initialized in initialization
// order and its Register procedures called; unloading undoes this in reverse.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Registrations.h"
#include "classes/Resources.h"
#include "rtl/SysInit.h"

enum class TPackageState { Platform, Loaded, Refused, Unloaded };
const char* PackageStateName(TPackageState state);

struct TPackageRecord {
    std::string Name;
    std::string File; // the library; "" for the platform packages
    std::string Description;
    TPackageState State = TPackageState::Refused;
    std::string Reason; // why it was refused
    std::optional<TVersionInfo> Version;
    std::vector<std::string> Requires;
    std::vector<std::string> PackageOrder;
    std::vector<std::string> InitializationOrder;
    HMODULE Module = 0;

    // The loaded library (nullptr once refused or unloaded) and its entry point's record.
    void* Handle = nullptr;
    const TPackageInfo* Info = nullptr;
};

struct TPackageLoadOptions {
    // False: units are started but no Register is called (for commands that use a package's
    // routines, not its registrations).
    bool CallRegister = true;
};

class TPackageManager {
public:
    explicit TPackageManager(TRegistrationTable& registrations);
    ~TPackageManager();
    TPackageManager(const TPackageManager&) = delete;
    TPackageManager& operator=(const TPackageManager&) = delete;

    // Loads every package library (*.so with the package entry point) of the folders, in
    // dependency order. EPackageError for a folder that does not exist.
    void LoadFolders(const std::vector<std::string>& folders, TPackageLoadOptions options = {});
    // Unloads the loaded packages, the last loaded first.
    void UnloadAll();
    // Unloads one package: its registrations go, its units are finalized in reverse, its
    // classes are unregistered. EPackageError when it is not loaded or a loaded package
    // requires it.
    void UnloadPackage(const std::string& name);

    // Platform packages first, then the packages in the order they were loaded, then the
    // refused ones in the order they were found.
    const std::vector<TPackageRecord>& Packages() const { return FPackages; }
    const TPackageRecord* Find(const std::string& name) const;
    // An entry point that a loaded package lists in its record's exports; EPackageError when
    // the package is not loaded or does not export it.
    void* FindExport(const std::string& package, const std::string& name) const;
    // The class of that name (case-insensitive) that the platform or a loaded package
    // defines; nullptr when none does.
    TClass FindClass(const std::string& name) const;

    // Unloads what is still loaded when the program ends without having unloaded it, saying so
    // on stderr. It runs at exit before the static objects of the packages loaded last are
    // destroyed, so their finalizations still find them; programs should not rely on it.
    void UnloadAtExit();

    // Problems met while unloading (a finalization that raised); unloading goes on.
    const std::vector<std::string>& UnloadErrors() const { return FUnloadErrors; }

private:
    void Start(TPackageRecord& package, TPackageLoadOptions options);
    void Unload(TPackageRecord& package);

    TRegistrationTable& FRegistrations;
    std::vector<TPackageRecord> FPackages;
    std::vector<std::string> FUnloadErrors;
};

// The folder of the running executable (the build tree's bin/ for kvride).
std::string ExecutableFolder();
// The default package folders: $KVR_PACKAGES_DIR when set, else the executable's folder.
std::vector<std::string> DefaultPackageFolders();
