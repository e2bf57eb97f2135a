// The design interface the packages code against: property and component editors, the form
// designer interface, and the registration and category calls.
#pragma once

#include "designintf/CompEdits.h"
#include "designintf/DesignRegistration.h"
#include "designintf/PropEdits.h"
#include "designintf/PropertyCategories.h"
