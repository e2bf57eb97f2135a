// The design interface the packages code against: property and component editors, the form
// designer interface, and the registration and category calls.
#pragma once

#include "CompEdits.h"
#include "PropEdits.h"
#if __has_include("DesignRegistration.h")
#include "DesignRegistration.h"
#endif
#if __has_include("PropertyCategories.h")
#include "PropertyCategories.h"
#endif
