// Writing components as form text: only what differs from the default is stored, unless the
// property's stored rule says otherwise; children follow GetChildren in order.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <map>
#include <set>
#include <string>

#include "classes/Component.h"
#include "classes/FormText.h"

struct TFormWriteOptions {
    // Every stored property, default or not: what an inherited form compares with its
    // ancestor's values.
    bool Defaults = false;
};

// The tree of a root and the components below it, as the reader reads it back.
TFormObjectNode WriteComponentTree(TComponent* root, const TFormWriteOptions& options = {});
std::string WriteComponentToText(TComponent* root);

struct TFormKeptParts;
// Notes, for the kept properties of a read just done, what the platform writes under their
// names now (the reader calls it).
void NoteKeptAsWritten(TFormKeptParts& kept, TComponent* root);
// Puts what a tolerant read kept back at its places in a written tree: a property after the
// one it followed (when the platform writes the same name too, the kept value stands while the
// written one is as it was after the read, and the written one wins once the user changed
// it), an entry after its
// sibling, and `inherited` headers on the components read from them. What belonged to a
// component that is gone goes with it; an entry whose parent is gone goes to the root.
void RestoreKeptParts(TFormObjectNode& tree, const TFormKeptParts& kept);
// Leaves in a written tree only what differs from the ancestor form's tree: values equal to
// the ancestor's go, components of the ancestor become `inherited` entries, and those with
// nothing left of their own are left out. With `complete`, the same root written with its
// defaults, a value the ancestor sets and the form has back at its default is written too.
void OmitAncestorValues(TFormObjectNode& tree, const TFormObjectNode& ancestor,
                        const TFormObjectNode* complete = nullptr);

// The properties a form file states of its `inherited` entries, by upper-cased component name
// ("" for the root), upper-cased.
using TFormStatedValues = std::map<std::string, std::set<std::string>>;
TFormStatedValues InheritedStatedValues(const TFormObjectNode& file);
// An inherited form read without its ancestor does not know the rest of its inherited values:
// of those entries it writes only what its file stated and what changed since the read (given
// as complete writings, defaults included, now and right after the read).
void LeaveInheritedAsStated(TFormObjectNode& tree, const TFormObjectNode& complete,
                            const TFormObjectNode& asRead, const TFormStatedValues& stated);

#pragma GCC visibility pop
