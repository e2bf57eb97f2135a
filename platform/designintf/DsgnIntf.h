// The design interface the packages code against: property and component editors, the form
// designer interface, and the registration and category calls.
#pragma once

#include "CompEdits.h"
#include "DesignRegistration.h"
#include "PropEdits.h"
#include "PropertyCategories.h"
