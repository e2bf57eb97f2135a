// Writing components as form text: only what differs from the default is stored, unless the
// property's stored rule says otherwise; children follow GetChildren in order.
#pragma once

#include <string>

#include "classes/Component.h"
#include "classes/FormText.h"

// The tree of a root and the components below it, as the reader reads it back.
TFormObjectNode WriteComponentTree(TComponent* root);
std::string WriteComponentToText(TComponent* root);
