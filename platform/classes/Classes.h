// The platform's Classes unit: persistent objects, collections, components, the class registry,
// string lists and streams.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include "classes/Collection.h"
#include "classes/Component.h"
#include "classes/Persistent.h"
#include "classes/Streams.h"
#include "classes/Strings.h"

#pragma GCC visibility pop
