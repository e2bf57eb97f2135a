// A small library with resources of its own, to show that lookups and resource strings keep
// to the module that declares them.
#pragma once

#include "classes/Resources.h"

KVR_RESOURCESTRING_DECL(sPackageCategoryName);
__attribute__((visibility("default"))) HMODULE PackageInstance();
