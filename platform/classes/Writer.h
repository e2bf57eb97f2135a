// Writing components as form text: only what differs from the default is stored, unless the
// property's stored rule says otherwise; children follow GetChildren in order.
#pragma once

#include <string>

#include "classes/Component.h"
#include "classes/FormText.h"

// The tree of a root and the components below it, as the reader reads it back.
TFormObjectNode WriteComponentTree(TComponent* root);
std::string WriteComponentToText(TComponent* root);

struct TFormKeptParts;
// Puts what a tolerant read kept back at its places in a written tree: a property after the
// one it followed (the written one wins when both have the same name), an entry after its
// sibling, and `inherited` headers on the components read from them. What belonged to a
// component that is gone goes with it; an entry whose parent is gone goes to the root.
void RestoreKeptParts(TFormObjectNode& tree, const TFormKeptParts& kept);
// Leaves in a written tree only what differs from the ancestor form's tree: values equal to
// the ancestor's go, components of the ancestor become `inherited` entries, and those with
// nothing left of their own are left out.
void OmitAncestorValues(TFormObjectNode& tree, const TFormObjectNode& ancestor);
