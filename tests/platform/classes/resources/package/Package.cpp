/*
 * Defines the package's resource string and returns the package's own module handle, which differs
 * from the executable's HInstance.
 */
#include "Package.h"

KVR_RESOURCESTRING(sPackageCategoryName, 65522);

HMODULE PackageInstance() {
    return HInstance;
}
