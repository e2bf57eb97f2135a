/*
 * Keeps the process-wide table of modules behind one lock. A handle is a slot's index plus one, so
 * the third descriptor registered gets 3, and 0 stays free for "none".
 */
#include "rtl/Modules.h"

#include <mutex>

namespace {
struct ModuleTable {
    std::mutex Lock;
    std::vector<const TModuleDescriptor*> Modules;
};
ModuleTable& Table() {
    static ModuleTable* table = new ModuleTable; // outlives every library's static destructors
    return *table;
}
} // namespace

HMODULE RegisterModule(const TModuleDescriptor* descriptor) {
    ModuleTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    // Registering a descriptor again while it is listed returns its present handle.
    for (size_t i = 0; i < t.Modules.size(); ++i)
        if (t.Modules[i] == descriptor) return static_cast<HMODULE>(i + 1);
    t.Modules.push_back(descriptor);
    return static_cast<HMODULE>(t.Modules.size());
}

void UnregisterModule(HMODULE module) {
    ModuleTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    // The slot is emptied, not erased: erasing would shift later modules and change what their
    // handles name. Lookups by name therefore have to skip null slots.
    if (module != 0 && module <= t.Modules.size()) t.Modules[module - 1] = nullptr;
}

const TModuleDescriptor* FindModuleDescriptor(HMODULE module) {
    ModuleTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    if (module == 0 || module > t.Modules.size()) return nullptr;
    return t.Modules[module - 1];
}

HMODULE FindModuleByName(const std::string& name) {
    ModuleTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    for (size_t i = 0; i < t.Modules.size(); ++i)
        if (t.Modules[i] && t.Modules[i]->Name == name) return static_cast<HMODULE>(i + 1);
    return 0;
}
