// Packages: the entry point a package library exports to describe itself, and the start-up
// state of its units.
//
// A package library exports `extern "C" const TPackageInfo* KvrPackageInfo()`. The host reads
// it, loads the required packages first, runs the units' initializations in initialization
// order, calls every Register, and on unloading runs the finalizations in reverse.
//
// The record and the registrations are all the host knows of a package: it finds a class of
// the package by name in Classes, and calls the package only through the entry points it
// lists in Exports, functions with C linkage whose names and types are documented with the
// package. Nothing is looked up by a compiler's symbol names.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "rtl/Modules.h"
#include "rtl/System.h"

// One unit of a package. A unit's initialization runs the first time it is initialized only;
// later calls (a second package that uses the unit initializes it again) just count, and the
// finalization runs when the last of them is undone.
class TUnitInfo {
public:
    using TProc = void (*)();

    constexpr TUnitInfo(const char* name, TProc initialization = nullptr,
                        TProc finalization = nullptr, TProc registerProc = nullptr)
        : Name(name), Initialization(initialization), Finalization(finalization),
          Register(registerProc) {}
    TUnitInfo(const TUnitInfo&) = delete;
    TUnitInfo& operator=(const TUnitInfo&) = delete;

    // True when this call ran the initialization (the first one); an error in it leaves the
    // unit uninitialized and passes on.
    bool Initialize();
    // True when this call ran the finalization (the one that undid the first initialization).
    bool Finalize();
    bool Initialized() const { return FInitCount > 0; }
    int InitCount() const { return FInitCount; }

    const char* const Name;
    const TProc Initialization;
    const TProc Finalization;
    const TProc Register; // the unit's Register procedure, nullptr when it has none

private:
    int FInitCount = 0;
};

// An entry point a package exports on purpose: a function with C linkage. Its type is part of
// the package's documented contract; the caller casts Address back to it.
struct TPackageExport {
    const char* Name;
    void* Address;
};

// The export's address, for a function of C linkage.
template <class F> void* ExportAddress(F* function) {
    return reinterpret_cast<void*>(function);
}

struct TPackageInfo {
    std::string Name;
    std::string Description;
    HMODULE Module = 0; // the handle of the library: version and other resources
    std::vector<std::string> Requires;
    std::vector<TUnitInfo*> PackageOrder;        // the units as the package contains them
    std::vector<TUnitInfo*> InitializationOrder; // the order in which they are started
    std::vector<TClass> Classes = {};            // the classes it defines: ModuleClasses(HInstance)
    std::vector<TPackageExport> Exports = {};    // its entry points by name
};

using TPackageInfoProc = const TPackageInfo* (*)();
inline constexpr const char* KvrPackageInfoSymbol = "KvrPackageInfo";

// Declares and defines a package's entry point: `KVR_PACKAGE_ENTRY() { static ... return &info; }`.
#define KVR_PACKAGE_ENTRY() extern "C" KVR_SHARED const TPackageInfo* KvrPackageInfo()

// The names of the platform packages that the platform library stands for: a package that
// requires one of them finds it loaded.
const std::vector<std::string>& PlatformPackageNames();
bool IsPlatformPackage(const std::string& name); // package names compare case-insensitively

// The platform's start-up unit, which every package lists in its package order.
extern TUnitInfo KvrUnit_SysInit;

#pragma GCC visibility pop
