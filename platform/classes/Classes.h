// The platform's Classes unit: persistent objects, components, the class registry, string
// lists and streams.
#pragma once

#include "Component.h"
#include "Persistent.h"
#include "Streams.h"
#include "Strings.h"
