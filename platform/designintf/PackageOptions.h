// Switches a package keeps in the current user's registry as one integer mask, described for
// the host so that it can show and set them without knowing the package's types. A package
// hands it out through an export of its entry point record (`TPackageOptionsProc`).
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstdint>

#include "rtti/TypInfo.h"

struct TPackageOptions {
    PTypeInfo Switches;  // an enumeration: bit n of the mask is its element of ordinal n
    const char* Key;     // under HKEY_CURRENT_USER
    const char* Section; // the TRegIniFile section under the key
    const char* Value;   // the integer value in the section
    int32_t Default;     // the mask when nothing is stored
    int32_t (*Read)();   // the mask as the package reads it now; a registry error passes on
};

using TPackageOptionsProc = const TPackageOptions* (*)();

#pragma GCC visibility pop
