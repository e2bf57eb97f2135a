// The platform's Classes unit: persistent objects, collections, components, the class registry,
// string lists and streams.
#pragma once

#include "classes/Collection.h"
#include "classes/Component.h"
#include "classes/Persistent.h"
#include "classes/Streams.h"
#include "classes/Strings.h"
