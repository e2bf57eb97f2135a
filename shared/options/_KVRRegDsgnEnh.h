// The package's Register: reads the switches once and registers the editors of those on.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include <vector>

#include "options/pKVRCom70.h"

namespace KVRRegDsgnEnh {

// One registration of the enhancement table: made when its switch is on.
struct TEnhancement {
    TKVRDsgnGlobalEditorOption Option;
    PTypeInfo (*PropertyType)();
    TClass (*ComponentClass)(); // nullptr: any class
    const char* PropertyName;   // "": any name
    TClass (*EditorClass)();
};

// The table, in the order the registrations are made (switch by switch: brush, string, hint,
// caption, font, boolean, set).
const std::vector<TEnhancement>& Enhancements();

// Called once by the host after the package is loaded.
void Register();

} // namespace KVRRegDsgnEnh

#pragma GCC visibility pop
