// The design interface the packages code against: property and component editors, the form
// designer interface, and the registration and category calls.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include "designintf/CompEdits.h"
#include "designintf/DesignRegistration.h"
#include "designintf/PropEdits.h"
#include "designintf/PropertyCategories.h"

#pragma GCC visibility pop
