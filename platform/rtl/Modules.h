// Modules: every library (the platform, each package, the host) is a module with a handle and
// a resource table. Handles are small numbers; 0 is "no module" (the system's own resources).
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rtl/System.h"

struct TResourceEntry {
    const char* Type; // "RCDATA", "BITMAP", "JPEG", "STRING", "VERSION", ...
    const char* Name; // upper-case name, or "#<id>" for a numeric identifier
    const uint8_t* Data;
    size_t Size;
};

struct TModuleDescriptor {
    const char* Name;
    const TResourceEntry* Resources;
    size_t ResourceCount;
};

// Called once per library from its generated module source; returns the library's handle.
HMODULE RegisterModule(const TModuleDescriptor* descriptor);
// Called when the library goes away (unloading or exit): the handle then names no module and
// is never given out again.
void UnregisterModule(HMODULE module);
// The descriptor of a handle, nullptr for an unknown one.
const TModuleDescriptor* FindModuleDescriptor(HMODULE module);
HMODULE FindModuleByName(const std::string& name);

// The handle of the library (or executable) this code is compiled into; each defines its own.
extern __attribute__((visibility("hidden"))) HMODULE HInstance;

#pragma GCC visibility pop
