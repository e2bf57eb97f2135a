// The product texts shown by the About box and its property editor.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include <string>

#include "classes/Resources.h"

KVR_RESOURCESTRING_DECL(IDS_About);       // "(About...)"
KVR_RESOURCESTRING_DECL(IDS_DESCRIPTION); // "Component-Suite"

// The IDE and compiler version the package was built for.
std::string BRIXO_COMPILERNAME();

#pragma GCC visibility pop
