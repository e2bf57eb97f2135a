// The platform's Classes unit: persistent objects, components, the class registry, string
// lists and streams.
#pragma once

#include "Component.h"
#include "Persistent.h"
#if __has_include("Streams.h")
#include "Streams.h"
#endif
#if __has_include("Strings.h")
#include "Strings.h"
#endif
