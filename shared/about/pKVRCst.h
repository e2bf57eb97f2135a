// The product texts shown by the About box and its property editor.
#pragma once

#include <string>

#include "classes/Resources.h"

KVR_RESOURCESTRING_DECL(IDS_About);       // "(About...)"
KVR_RESOURCESTRING_DECL(IDS_DESCRIPTION); // "Component-Suite"

// The IDE and compiler version the package was built for.
std::string BRIXO_COMPILERNAME();
