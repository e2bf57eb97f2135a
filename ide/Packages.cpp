/*
 * Brings package libraries into the process, keeps a record of each and takes them out again in
 * reverse order. LoadFolders works in two phases: it first checks and opens all files to learn
 * their descriptions, then settles the requirements depth first and lets Start run the units of
 * each package whose requirements are met. Loaded records enter FPackages in the order they were
 * started, and unloading depends on that order. A record's Handle and Info belong together and are
 * cleared when the library is closed. The registration table is told the current package around
 * the units' code, and that mark is taken back on success as well as on failure.
 */
#include "Packages.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "PackageFile.h"
#include "classes/Classes.h"

namespace fs = std::filesystem;

const char* PackageStateName(TPackageState state) {
    switch (state) {
    case TPackageState::Platform:
        return "platform";
    case TPackageState::Loaded:
        return "loaded";
    case TPackageState::Refused:
        return "refused";
    case TPackageState::Unloaded:
        return "unloaded";
    }
    return "";
}

namespace {

// The package entry point of exactly this library: dlsym also searches the libraries it
// depends on, and a library linked against a package would otherwise pass for it.
TPackageInfoProc OwnEntryPoint(void* handle) {
    void* symbol = dlsym(handle, KvrPackageInfoSymbol);
    if (!symbol) return nullptr;
    link_map* map = nullptr;
    dl_find_object found{};
    // Compares the library behind the handle with the one that contains the symbol's address. If A
    // depends on package B and has no entry point itself, dlsym on A finds B's symbol, but the two
    // link maps differ and A is not taken for a package.
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map ||
        _dl_find_object(symbol, &found) != 0 || found.dlfo_link_map != map)
        return nullptr;
    return reinterpret_cast<TPackageInfoProc>(symbol);
}

// "libGrid.so" and "Grid.so" both give "Grid". Just the last extension goes, so "libGrid.1.so"
// gives "Grid.1".
std::string LibraryStem(const fs::path& file) {
    std::string stem = file.stem().string();
    if (stem.rfind("lib", 0) == 0) stem = stem.substr(3);
    return stem;
}

// A library file that is refused before anything of it runs.
TPackageRecord RefusedLibrary(const fs::path& file, const std::string& reason) {
    TPackageRecord p;
    p.Name = LibraryStem(file);
    p.File = file.string();
    // The state is not set here: a reason that is not empty is what makes LoadFolders mark the
    // record as refused later.
    p.Reason = reason;
    return p;
}

// A missing unit or name becomes an empty string, so positions in the result match those in the
// package's list.
std::vector<std::string> UnitNames(const std::vector<TUnitInfo*>& units) {
    std::vector<std::string> names;
    for (const TUnitInfo* u : units)
        names.push_back(u && u->Name ? u->Name : "");
    return names;
}

// Rethrows the stored exception to get at its type; anything not derived from std::exception
// carries no readable text.
std::string ErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown error";
    }
}

// Every manager alive, for the unloading at exit. Never destroyed: it is used while the
// program's static objects go.
std::vector<TPackageManager*>& LiveManagers() {
    static auto* managers = new std::vector<TPackageManager*>;
    return *managers;
}

// Registered after each load, so that at exit it runs before the static objects of the
// libraries just loaded are destroyed (exit handlers run in the reverse order of their
// registration), whatever static object holds the manager.
void UnloadLeftoversAtExit() {
    // A manager destroyed before this point has taken itself off the list, so the loop does not
    // reach it.
    const std::vector<TPackageManager*> managers = LiveManagers();
    for (TPackageManager* m : managers)
        m->UnloadAtExit();
}

} // namespace

// The platform's packages are entered first, as records without a file or a library handle, so
// that requirements on them are met and their names are taken. The registration table is held by
// reference and has to outlive the manager, whose destructor still uses it.
TPackageManager::TPackageManager(TRegistrationTable& registrations)
    : FRegistrations(registrations) {
    LiveManagers().push_back(this);
    for (const std::string& name : PlatformPackageNames()) {
        TPackageRecord& p = FPackages.emplace_back();
        p.Name = name;
        p.Description = "provided by the platform library";
        p.State = TPackageState::Platform;
    }
}

TPackageManager::~TPackageManager() {
    UnloadAll();
    // Follows the unloading, so that the exit handler cannot meet a destroyed manager.
    std::erase(LiveManagers(), this);
}

// Can run several times, because each LoadFolders call that loaded something registers the handler
// again; once nothing is loaded it returns without a word.
void TPackageManager::UnloadAtExit() {
    std::string names;
    for (const TPackageRecord& p : FPackages)
        if (p.State == TPackageState::Loaded) names += (names.empty() ? "" : ", ") + p.Name;
    if (names.empty()) return;
    std::fprintf(stderr,
                 "warning: the packages %s were still loaded as the program ended; they are "
                 "unloaded now, at exit (a program unloads its packages before main returns)\n",
                 names.c_str());
    // Errors of earlier unloads stay in the list, so only those added from here on are printed:
    // with 2 before and 3 after, just the one at index 2.
    const size_t before = FUnloadErrors.size();
    UnloadAll();
    for (size_t i = before; i < FUnloadErrors.size(); ++i)
        std::fprintf(stderr, "warning: %s\n", FUnloadErrors[i].c_str());
    std::fflush(stderr);
}

// A loaded or platform record wins over refused or unloaded ones of the same name; failing that,
// the latest such record is returned. Callers therefore have to look at State, and must not keep
// the pointer across UnloadAll, which erases records.
const TPackageRecord* TPackageManager::Find(const std::string& name) const {
    const TPackageRecord* found = nullptr;
    for (const TPackageRecord& p : FPackages) {
        if (!SameText(p.Name, name)) continue;
        if (p.State == TPackageState::Loaded || p.State == TPackageState::Platform) return &p;
        found = &p;
    }
    return found;
}

void TPackageManager::LoadFolders(const std::vector<std::string>& folders,
                                  TPackageLoadOptions options) {
    std::vector<fs::path> files;
    for (const std::string& folder : folders) {
        std::error_code ec;
        // All folders are listed before the first library is opened, so this exception leaves
        // nothing half loaded.
        if (!fs::is_directory(folder, ec))
            throw EPackageError("The package folder " + folder + " does not exist");
        // An absolute path contains a slash, which makes dlopen take exactly this file instead of
        // searching the library path for its name.
        for (std::string& file : LibraryFiles(fs::absolute(folder, ec).string()))
            files.emplace_back(std::move(file));
    }

    // Read every package's description first: the order of loading depends on all of them.
    std::vector<TPackageRecord> candidates;
    struct TNotPackage {
        size_t At; // its place among the candidates
        fs::path File;
        std::string Reason;
    };
    std::vector<TNotPackage> notPackages;
    for (const fs::path& file : files) {
        auto refuse = [&](const std::string& reason) {
            candidates.push_back(RefusedLibrary(file, reason));
        };
        // Nothing of a library is run before its file is known to be a whole package.
        const TLibraryCheck check = CheckPackageLibrary(file.string(), KvrPackageInfoSymbol);
        if (check.Kind == TLibraryKind::NotPackage) {
            // The verdict has to wait: whether such a file is a library that a package needs shows
            // only after the packages have been opened. Its position is noted so that it can be
            // reported in its place.
            notPackages.push_back({candidates.size(), file, check.Reason});
            continue;
        }
        if (check.Kind == TLibraryKind::Unfit) {
            refuse("the library cannot be loaded: " + check.Reason);
            continue;
        }
        // RTLD_NOW makes a missing symbol fail here with a message instead of at some later call;
        // RTLD_LOCAL keeps one package's symbols from satisfying those of libraries opened later.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            refuse(std::string("the library cannot be loaded: ") + dlerror());
            continue;
        }
        TPackageInfoProc entry = OwnEntryPoint(handle);
        const TPackageInfo* info = entry ? entry() : nullptr;
        // Covers both a library whose entry point is not its own and an entry point that returns
        // null.
        if (!info) {
            dlclose(handle);
            refuse(std::string("its ") + KvrPackageInfoSymbol + " entry point returns no package");
            continue;
        }
        TPackageRecord p;
        p.Name = info->Name;
        p.File = file.string();
        p.Description = info->Description;
        p.Requires = info->Requires;
        // The unit names are turned into strings of the record, so they can still be shown after
        // the library is closed.
        p.PackageOrder = UnitNames(info->PackageOrder);
        p.InitializationOrder = UnitNames(info->InitializationOrder);
        p.Module = info->Module;
        p.Handle = handle;
        p.Info = info;
        // A damaged version resource refuses this one package and lets the loading of the others
        // go on.
        try {
            p.Version = GetVersionInfo(info->Module);
        } catch (const std::exception& e) {
            p.Reason = std::string("its version resource is damaged: ") + e.what();
        }
        const TPackageRecord* same = Find(p.Name);
        // A record that was refused or unloaded does not occupy its name, so a package can be
        // loaded again later.
        if (same && same->State != TPackageState::Loaded && same->State != TPackageState::Platform)
            same = nullptr;
        // A candidate without a handle has already been turned down and does not block a namesake;
        // among open ones the first in file order keeps the name.
        for (const TPackageRecord& c : candidates)
            if (!same && c.Handle && SameText(c.Name, p.Name)) same = &c;
        if (same)
            p.Reason = "a package named " + p.Name + " is already " +
                       (same->File.empty() ? std::string("provided by the platform library")
                                           : "loaded from " + same->File);
        // The handle is cleared along with the close, because the refusal further down closes any
        // handle it still finds.
        if (!p.Reason.empty()) {
            dlclose(handle);
            p.Handle = nullptr;
            p.Info = nullptr;
        }
        candidates.push_back(std::move(p));
    }

    // The platform library the host links against, and a library a package needs, sit beside
    // the packages; they are mapped by now. Any other library without the entry point is a
    // mistake worth showing.
    for (auto n = notPackages.rbegin(); n != notPackages.rend(); ++n) {
        if (IsMappedByProcess(n->File.string())) continue;
        candidates.insert(candidates.begin() + std::ptrdiff_t(n->At),
                          RefusedLibrary(n->File, n->Reason));
    }

    // Depth first over the requirements: a package starts after the packages it requires.
    enum TMark { Unvisited, Visiting, Done };
    // Sized after the insertions above, since marks and loadOrder refer to candidates by index.
    std::vector<TMark> marks(candidates.size(), Unvisited);
    std::vector<size_t> loadOrder;
    auto findCandidate = [&](const std::string& name) -> int {
        for (size_t i = 0; i < candidates.size(); ++i)
            if (SameText(candidates[i].Name, name)) return int(i); // a later namesake is refused
        return -1;
    };
    // Settles one candidate and, before it, those it requires; afterwards it is either loaded or
    // refused. If A requires B and B requires C, they start as C, B, A. The recursion needs a
    // std::function because a lambda cannot name itself.
    std::function<void(size_t)> resolve = [&](size_t i) {
        if (marks[i] != Unvisited) return;
        marks[i] = Visiting;
        TPackageRecord& p = candidates[i];
        std::string reason = p.Reason;
        for (size_t k = 0; reason.empty() && k < p.Requires.size(); ++k) {
            const std::string& required = p.Requires[k];
            // Sees platform packages and those of earlier LoadFolders calls; the candidates of
            // this call move into FPackages only at the end and are searched separately.
            const TPackageRecord* known = Find(required);
            if (known &&
                (known->State == TPackageState::Loaded || known->State == TPackageState::Platform))
                continue;
            int r = findCandidate(required);
            if (r < 0 && known) {
                reason = "it requires the package " + required + ", which was refused";
            } else if (r < 0) {
                reason = "it requires the package " + required + ", which is not available";
            } else if (marks[size_t(r)] == Visiting) {
                // A candidate still being visited is further up in the recursion, so waiting for
                // it would not end. If A and B require each other and A is visited first, B is
                // refused with this reason and A then because B was refused. A package that
                // requires itself ends here too.
                reason = "it requires the package " + required + ", which requires it in turn";
            } else {
                resolve(size_t(r));
                // The requirement may have failed in its own Start or through its own
                // requirements; both leave a state other than Loaded.
                if (candidates[size_t(r)].State != TPackageState::Loaded)
                    reason = "it requires the package " + required + ", which was refused";
            }
        }
        if (reason.empty()) {
            Start(p, options);
        } else {
            p.Reason = reason;
            p.State = TPackageState::Refused;
            if (p.Handle) dlclose(p.Handle);
            p.Handle = nullptr;
            p.Info = nullptr;
        }
        if (p.State == TPackageState::Loaded) loadOrder.push_back(i);
        marks[i] = Done;
    };
    for (size_t i = 0; i < candidates.size(); ++i)
        resolve(i);
    // Start order is kept, so going backwards through FPackages meets a package before those it
    // requires. The moved-from records keep their Loaded state, and the loop over the refused ones
    // passes them by.
    for (size_t i : loadOrder)
        FPackages.push_back(std::move(candidates[i]));
    if (!loadOrder.empty()) std::atexit(UnloadLeftoversAtExit);
    for (TPackageRecord& p : candidates)
        if (p.State == TPackageState::Refused) FPackages.push_back(std::move(p));
}

// Needs an open Handle and its Info. It does not pass on what a unit throws: the outcome is in
// State and Reason. All units are initialized before the first Register is called, so a Register
// can count on the whole package.
void TPackageManager::Start(TPackageRecord& package, TPackageLoadOptions options) {
    const TPackageInfo& info = *package.Info;
    std::vector<TUnitInfo*> started;
    // Takes back a partial start. The library is closed last, as the finalizers are its code and
    // its classes belong to its module. Errors while finalizing are dropped so that the reason
    // reported stays the one that stopped the start.
    auto undo = [&](const std::string& reason) {
        FRegistrations.RemovePackage(package.Name, package.Module);
        for (auto it = started.rbegin(); it != started.rend(); ++it) {
            try {
                (*it)->Finalize();
            } catch (...) {
            }
        }
        if (package.Module) UnRegisterModuleClasses(package.Module);
        dlclose(package.Handle);
        package.Handle = nullptr;
        package.Info = nullptr;
        package.State = TPackageState::Refused;
        package.Reason = reason;
    };
    // What a unit registers while it starts belongs to the package too, so it goes with it.
    FRegistrations.SetCurrentPackage(package.Name, package.Module);
    for (TUnitInfo* unit : info.InitializationOrder) {
        try {
            unit->Initialize();
        } catch (...) {
            FRegistrations.SetCurrentPackage("", 0);
            // The reason, unit name included, is put together before undo closes the library the
            // unit belongs to.
            undo(std::string("the initialization of unit ") + unit->Name +
                 " failed: " + ErrorText(std::current_exception()));
            return;
        }
        // Noted after Initialize has returned, so a unit that failed is not finalized by undo.
        started.push_back(unit);
    }
    package.State = TPackageState::Loaded;
    // Without registration the package still counts as loaded: its units are initialized and its
    // exports and classes can be found.
    if (!options.CallRegister) {
        FRegistrations.SetCurrentPackage("", 0);
        return;
    }
    for (TUnitInfo* unit : info.PackageOrder) {
        // Register is optional; a unit without it takes part through its initialization alone.
        if (!unit->Register) continue;
        try {
            unit->Register();
        } catch (...) {
            FRegistrations.SetCurrentPackage("", 0);
            undo(std::string(unit->Name) +
                 ".Register failed: " + ErrorText(std::current_exception()));
            return;
        }
    }
    FRegistrations.SetCurrentPackage("", 0);
}

// Leaves State to the callers: UnloadPackage keeps the record as unloaded, UnloadAll removes it.
// Registrations go first, while the code they may refer to is still in memory.
void TPackageManager::Unload(TPackageRecord& package) {
    FRegistrations.RemovePackage(package.Name, package.Module);
    if (package.Info) {
        const auto& units = package.Info->InitializationOrder;
        // Units are finalized in the reverse of their initialization, so one that builds on
        // another goes first.
        for (auto it = units.rbegin(); it != units.rend(); ++it) {
            try {
                (*it)->Finalize();
            } catch (...) {
                // A failing unit does not stop the unloading; the error is kept for later and the
                // remaining units still get their turn.
                FUnloadErrors.push_back(package.Name + ": the finalization of unit " + (*it)->Name +
                                        " failed: " + ErrorText(std::current_exception()));
            }
        }
    }
    if (package.Module) UnRegisterModuleClasses(package.Module);
    if (package.Handle) dlclose(package.Handle);
    package.Handle = nullptr;
    package.Info = nullptr;
}

void TPackageManager::UnloadPackage(const std::string& name) {
    TPackageRecord* package = nullptr;
    for (TPackageRecord& p : FPackages)
        if (SameText(p.Name, name) && p.State == TPackageState::Loaded) package = &p;
    if (!package) throw EPackageError("The package " + name + " is not loaded");
    // All dependants are checked before anything is undone, so a refusal leaves the package fully
    // working. Packages that are not loaded do not count, even when they list it as required.
    for (const TPackageRecord& p : FPackages)
        if (p.State == TPackageState::Loaded)
            for (const std::string& required : p.Requires)
                if (SameText(required, name))
                    throw EPackageError("The package " + name + " cannot be unloaded: " + p.Name +
                                        " requires it");
    Unload(*package);
    package->State = TPackageState::Unloaded;
}

// Runs backwards through the start order, so no dependency check is needed here.
void TPackageManager::UnloadAll() {
    for (auto it = FPackages.rbegin(); it != FPackages.rend(); ++it)
        if (it->State == TPackageState::Loaded) Unload(*it);
    // Refused and unloaded records go as well, which leaves the manager as it was after
    // construction, except for the unload errors it has collected.
    std::erase_if(FPackages,
                  [](const TPackageRecord& p) { return p.State != TPackageState::Platform; });
}

// Does not return null: a missing package or export throws. Export names have to match exactly,
// while the package name goes through SameText. The address is good only while the package stays
// loaded.
void* TPackageManager::FindExport(const std::string& package, const std::string& name) const {
    const TPackageRecord* p = Find(package);
    // Platform packages end here too, since they have no Info. For a refused package the message
    // adds the reason.
    if (!p || p->State != TPackageState::Loaded || !p->Info)
        throw EPackageError("The package " + package + " is not loaded" +
                            (p && !p->Reason.empty() ? ": " + p->Reason : std::string()));
    for (const TPackageExport& e : p->Info->Exports)
        if (e.Name && e.Address && name == e.Name) return e.Address;
    throw EPackageError("The package " + package + " does not export " + name);
}

// The platform's classes come first, then those of the loaded packages in start order, and the
// first match wins; a class of the same name in a later package is not reachable this way. Null
// means that none was found.
TClass TPackageManager::FindClass(const std::string& name) const {
    for (TClass c : ModuleClasses(FindModuleByName("vcl")))
        if (SameText(c->Name, name)) return c;
    for (const TPackageRecord& p : FPackages)
        if (p.State == TPackageState::Loaded && p.Info)
            for (TClass c : p.Info->Classes)
                if (SameText(c->Name, name)) return c;
    return nullptr;
}

std::string ExecutableFolder() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // Without a readable link the current directory stands in, so callers get a usable folder
    // either way.
    if (ec) return ".";
    return self.parent_path().string();
}

std::vector<std::string> DefaultPackageFolders() {
    // An empty variable counts as unset. Its value is taken whole as one folder and is not split
    // at colons.
    if (const char* dir = std::getenv("KVR_PACKAGES_DIR"); dir && *dir) return {dir};
    return {ExecutableFolder()};
}
