// The package's Register: the palette, the About property, the component editors and, when the
// set switch is on, the set-property editors of the pack's set types.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include <vector>

#include "rtti/TypInfo.h"

namespace KVRSysReg {

inline constexpr const char* PalettePage = "KVR Sys Info";

// One set-editor registration, for any property name.
struct TSetEditor {
    PTypeInfo (*PropertyType)();
    TClass (*ComponentClass)(); // nullptr: any class
    TClass (*EditorClass)();
};

// The set-editor registrations in the order they are made.
const std::vector<TSetEditor>& SetEditors();

// Called once by the host after the package is loaded.
void Register();

} // namespace KVRSysReg

#pragma GCC visibility pop
