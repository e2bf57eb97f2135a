/*
 * Turns a live component into a tree of form nodes and adjusts such trees before they are saved.
 * TFormWriter walks published and defined properties, then child components, leaving out values at
 * their default unless asked for them. NoteKeptAsWritten records how kept properties would be
 * written at the time of reading, and has to run before edits so that RestoreKeptParts can later
 * tell an untouched value from a changed one. For forms with an ancestor, OmitAncestorValues
 * reduces a tree to its differences, while LeaveInheritedAsStated keeps what the file stated and
 * what has changed since. Names of components and properties are matched without regard to case
 * throughout.
 */
#include "classes/Writer.h"

#include <algorithm>
#include <map>

#include "classes/Collection.h"
#include "classes/Reader.h"
#include "classes/Strings.h"
#include "rtl/ScopeGuard.h"

namespace {

using kvr_detail::IsBooleanType;

// Sub-objects can refer back to their holder; this bounds the walk.
constexpr int kMaxSubObjectDepth = 16;

// Writes the tree of one root. Root decides which component references and event handlers can be
// named, so it stays the same through the whole recursion.
class TFormWriter {
public:
    TFormWriter(TComponent* root, const TFormWriteOptions& options)
        : Root(root), Options(options) {}

    TFormObjectNode WriteRoot() { return WriteComponent(Root); }

private:
    TFormObjectNode WriteComponent(TComponent* c) {
        TFormObjectNode node;
        node.Name = c->Name();
        node.ClassName = c->ClassName();
        c->IncludeState(csWriting);
        // The writing state covers the properties and the whole subtree, and the guard clears it
        // even when a getter throws.
        auto restore = ScopeExit([&] { c->ExcludeState(csWriting); });
        WriteProperties(node.Properties, c, "", 0);
        c->GetChildren([&](TComponent* child) { node.Children.push_back(WriteComponent(child)); },
                       Root);
        return node;
    }

    // A published object property of the root that holds the owned component of its name.
    bool IsRootField(const TObject* instance, const TPropInfo* prop,
                     const TComponent* value) const {
        return instance == Root && value->Owner() == Root && SameText(prop->Name, value->Name());
    }

    void Add(std::vector<TFormProperty>& out, const std::string& path, TFormValue value) {
        out.push_back({path, std::move(value), 0});
    }

    // Appends to out, so a sub-object's properties land in its holder's list under a dotted prefix
    // such as "Font.". Defined properties come after the published ones, and one whose Write
    // returns false adds nothing.
    void WriteProperties(std::vector<TFormProperty>& out, const TObject* instance,
                         const std::string& prefix, int depth) {
        for (const TPropInfo* prop : Tables(instance->ClassType()).Props) {
            if (!prop->IsStored(instance)) continue;
            WriteProperty(out, instance, prop, prefix + prop->Name, depth);
        }
        for (const TDefinedProperty& d : Tables(instance->ClassType()).Defined) {
            TFormValue value;
            if (d.Write && d.Write(instance, value)) Add(out, prefix + d.Name, std::move(value));
        }
    }

    void WriteProperty(std::vector<TFormProperty>& out, const TObject* instance,
                       const TPropInfo* prop, const std::string& path, int depth) {
        PTypeInfo type = prop->PropType;
        TTypeKind kind = PropType(prop);
        // An object property without a setter still goes on, because the object it holds can have
        // writable properties of its own.
        if (kind != tkClass && !prop->Writable()) return;
        switch (kind) {
        case tkInteger:
        case tkInt64:
        case tkChar:
        case tkEnumeration: {
            if (!prop->GetOrd) return;
            int64_t value = prop->GetOrd(instance);
            // A property with no declared default is written whatever its value, zero included.
            if (!Options.Defaults && prop->HasDefault && value == prop->Default) return;
            if (kind == tkEnumeration) {
                std::string name = IsBooleanType(type) ? BooleanIdents[value != 0 ? 1 : 0]
                                                       : GetEnumName(type, static_cast<int>(value));
                if (name.empty()) return; // nothing the reader could take back
                Add(out, path, TFormValue::MakeIdent(name));
            } else if (kind == tkChar) {
                Add(out, path, TFormValue::MakeString(std::string(1, static_cast<char>(value))));
            } else {
                std::string ident;
                TIntToIdent toIdent = FindIntToIdent(type);
                // The ident function takes 32 bits. Without the range test a 64-bit value such as
                // 4294967301 would be cut to 5 and could be written under the name of 5.
                if (toIdent && value >= INT32_MIN && value <= INT32_MAX &&
                    toIdent(static_cast<int32_t>(value), ident))
                    Add(out, path, TFormValue::MakeIdent(ident));
                else
                    Add(out, path, TFormValue::MakeInteger(value));
            }
            return;
        }
        case tkSet: {
            TSetBits bits;
            if (prop->GetSet)
                bits = prop->GetSet(instance);
            else if (prop->GetOrd)
                bits = TSetBits(
                    static_cast<unsigned long long>(static_cast<uint32_t>(prop->GetOrd(instance))));
            else
                return;
            // A declared default describes only the low 32 bits, so a set with a higher element
            // counts as changed. Testing the high bits first also keeps to_ullong from throwing on
            // a set too wide for it.
            if (!Options.Defaults && prop->HasDefault && (bits >> 32).none() &&
                bits.to_ullong() == static_cast<uint32_t>(prop->Default))
                return;
            PTypeInfo element = GetTypeData(type)->CompType;
            std::vector<std::string> names;
            // Only the element type's own ordinals: a sub-range set keeps its bits in place.
            const TTypeData* range = GetTypeData(element);
            // Clamped to 0 to 255 to stay inside the bit set. For an element type running from 3
            // to 5, bits 3, 4 and 5 are tested, not 0 to 2.
            int64_t low = range ? std::max<int64_t>(range->MinValue, 0) : 0;
            int64_t high = range ? std::min<int64_t>(range->MaxValue, 255) : 255;
            for (int64_t i = low; i <= high; ++i)
                if (bits[static_cast<size_t>(i)])
                    names.push_back(GetEnumName(element, static_cast<int>(i)));
            Add(out, path, TFormValue::MakeSet(std::move(names)));
            return;
        }
        case tkFloat: {
            if (!prop->GetFloat) return;
            double value = prop->GetFloat(instance);
            // Zero counts as the default for floats, as the empty string does below; HasDefault is
            // not consulted for either.
            if (!Options.Defaults && value == 0) return;
            Add(out, path, TFormValue::MakeFloat(value));
            return;
        }
        case tkString:
        case tkLString:
        case tkWString: {
            if (!prop->GetStr) return;
            std::string value = prop->GetStr(instance);
            if (!Options.Defaults && value.empty()) return;
            Add(out, path, TFormValue::MakeString(std::move(value)));
            return;
        }
        case tkMethod: {
            if (!prop->GetMethod) return;
            TMethod m = prop->GetMethod(instance);
            // A handler is written as a bare method name, which can only stand for a method of the
            // root, so one bound to another object is left out.
            if (!m.Code || m.Data != Root) return;
            // Searches from the root's own class up through its ancestors for the entry with this
            // code address. A handler that no class lists has no name to write and is left out.
            for (TClass c = Root->ClassType(); c; c = c->Parent)
                for (const TMethodEntry& entry : c->Methods)
                    if (entry.Code == m.Code) {
                        Add(out, path, TFormValue::MakeIdent(entry.Name));
                        return;
                    }
            return;
        }
        case tkClass: {
            if (!prop->GetObj) return;
            TObject* value = prop->GetObj(instance);
            if (!value) return;
            if (value->Is<TComponent>()) {
                auto* c = static_cast<TComponent*>(value);
                // A component is written as a reference by name, never expanded in place, so
                // without a setter there is nothing to write.
                if (!prop->SetObj || IsRootField(instance, prop, c)) return;
                // The root and its named components can be referred to by name; a component owned
                // elsewhere is left out.
                if (c == Root || (c->Owner() == Root && !c->Name().empty()))
                    Add(out, path, TFormValue::MakeIdent(c->Name()));
                return;
            }
            if (depth >= kMaxSubObjectDepth) return;
            if (value->Is<TCollection>()) {
                auto* collection = static_cast<TCollection*>(value);
                if (collection->Count() == 0 && !prop->WriteEmpty) return;
                TFormValue items;
                items.Kind = TFormValueKind::Collection;
                for (int i = 0; i < collection->Count(); ++i) {
                    TFormCollectionItem item;
                    // Each item has its own property list, so the prefix starts empty again, while
                    // the depth goes on counting so that nested collections stay bounded.
                    WriteProperties(item.Properties, collection->Items(i), "", depth + 1);
                    items.CollectionItems().push_back(std::move(item));
                }
                Add(out, path, std::move(items));
                return;
            }
            // Flattens the sub-object into the holder's list: Size of an object in Font becomes
            // "Font.Size". One with nothing to write leaves no trace.
            WriteProperties(out, value, path + ".", depth + 1);
            return;
        }
        default:
            return;
        }
    }

    // A form has many components of few classes: each class's tables are gathered once.
    struct TClassTables {
        std::vector<const TPropInfo*> Props;
        std::vector<TDefinedProperty> Defined;
    };
    // The reference stays valid while nested objects add more classes, because a std::map does not
    // move its entries. WriteProperties relies on this, recursing while it loops over Props.
    const TClassTables& Tables(TClass klass) {
        auto it = ClassTables.find(klass);
        if (it == ClassTables.end())
            it = ClassTables
                     .emplace(klass, TClassTables{GetPropInfos(klass), GetDefinedProperties(klass)})
                     .first;
        return it->second;
    }

    TComponent* Root;
    // Held by reference, so the options have to outlive the writer.
    const TFormWriteOptions& Options;
    std::map<TClass, TClassTables> ClassTables;
};

} // namespace

TFormObjectNode WriteComponentTree(TComponent* root, const TFormWriteOptions& options) {
    TFormWriter writer(root, options);
    return writer.WriteRoot();
}

std::string WriteComponentToText(TComponent* root) {
    return PrintFormText(WriteComponentTree(root));
}

namespace {

// Points into a node tree, so it is good only until a children list above that node is inserted
// into or erased from. The root has depth 0, its children 1.
struct TNodeAt {
    TFormObjectNode* Node;
    int Depth;
};

void IndexNodes(TFormObjectNode& node, int depth, std::map<std::string, TNodeAt>& out) {
    for (TFormObjectNode& child : node.Children) {
        // emplace keeps the first node when a name repeats. A nameless child is not indexed, but
        // the walk still goes down into its children.
        if (!child.Name.empty()) out.emplace(UpperCase(child.Name), TNodeAt{&child, depth + 1});
        IndexNodes(child, depth + 1, out);
    }
}

// Where an entry goes among items: after the one named `after`, else at its old index.
template <class T, class NameOf>
size_t InsertionPoint(const std::vector<T>& items, const std::string& after, size_t index,
                      NameOf nameOf) {
    // Searches from the end, so a repeated name means its last entry. Among A, B, C an entry after
    // B goes to 2; if its neighbour is gone and its old index was 7, it goes to 3, the end.
    if (!after.empty())
        for (size_t i = items.size(); i-- > 0;)
            if (SameText(nameOf(items[i]), after)) return i + 1;
    return std::min(index, items.size());
}

} // namespace

namespace {
// Components of a written tree by upper-cased name, with their depth.
class TNodeIndex {
public:
    // Indexes the root's descendants but not the root, which callers handle themselves through an
    // empty owner or parent name.
    explicit TNodeIndex(TFormObjectNode& tree) { IndexNodes(tree, 0, FNodes); }
    TNodeAt* Find(const std::string& name) {
        if (name.empty()) return nullptr;
        auto it = FNodes.find(UpperCase(name));
        return it == FNodes.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, TNodeAt> FNodes;
};

TFormProperty* FindWritten(std::vector<TFormProperty>& list, const std::string& name) {
    for (TFormProperty& q : list)
        if (SameText(q.Name, name)) return &q;
    return nullptr;
}
} // namespace

void NoteKeptAsWritten(TFormKeptParts& kept, TComponent* root) {
    // Skips writing the whole tree when there is nothing new to note, which includes an empty
    // list.
    if (!root || std::all_of(kept.Properties.begin(), kept.Properties.end(),
                             [](const TFormKeptProperty& p) { return p.AsReadNoted; }))
        return;
    TFormObjectNode tree = WriteComponentTree(root);
    TNodeIndex nodes(tree);
    for (TFormKeptProperty& p : kept.Properties) {
        if (p.AsReadNoted) continue;
        // Marked even when the owner or the property is not found below, so each property is noted
        // once and later calls cannot replace its first snapshot with an edited value.
        p.AsReadNoted = true;
        TFormObjectNode* node = p.Owner.empty() ? &tree : nullptr;
        if (TNodeAt* at = nodes.Find(p.Owner)) node = at->Node;
        if (!node) continue;
        if (TFormProperty* written = FindWritten(node->Properties, p.Property.Name))
            p.WrittenAsRead = written->Value;
    }
}

// Works in three steps: inherited headers, properties, then children. Children come last because
// inserting them can move nodes, and the pointers in the index would no longer hold for the
// earlier steps.
void RestoreKeptParts(TFormObjectNode& tree, const TFormKeptParts& kept) {
    TNodeIndex nodes(tree);
    auto find = [&](const std::string& name) { return nodes.Find(name); };
    for (const std::string& name : kept.Inherited)
        if (TNodeAt* at = find(name)) at->Node->Kind = TFormHeaderKind::Inherited;

    std::vector<const TFormKeptProperty*> props;
    for (const TFormKeptProperty& p : kept.Properties)
        props.push_back(&p);
    // In index order, an entry whose After names another kept property normally finds it already
    // in place: X after A at 1 and Y after X at 2 give A, X, Y.
    std::stable_sort(props.begin(), props.end(),
                     [](auto* a, auto* b) { return a->Index < b->Index; });
    for (const TFormKeptProperty* p : props) {
        TFormObjectNode* node = &tree;
        if (!p->Owner.empty()) {
            TNodeAt* at = find(p->Owner);
            // The owner is no longer in the tree, so its kept property goes with it.
            if (!at) continue;
            node = at->Node;
        }
        auto& list = node->Properties;
        auto nameOf = [](const TFormProperty& q) -> const std::string& { return q.Name; };
        if (TFormProperty* written = FindWritten(list, p->Property.Name)) {
            // The kept form comes back only if the value is still what it was at reading. Noted as
            // 100 and now 100, the kept property replaces the written one; now 120, the written
            // one stays. Without a snapshot the written one stays too.
            if (p->WrittenAsRead &&
                FormValueToText(*p->WrittenAsRead) == FormValueToText(written->Value))
                *written = p->Property;
            continue;
        }
        size_t at = InsertionPoint(list, p->After, p->Index, nameOf);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), p->Property);
    }

    struct TPlacement {
        const TFormKeptChild* Child;
        TFormObjectNode* Parent;
        int Depth; // the parent's
    };
    std::vector<TPlacement> placements;
    for (const TFormKeptChild& c : kept.Children) {
        TPlacement placement{&c, &tree, 0};
        // The named parent takes the child only if that puts it no deeper than its recorded depth:
        // a child recorded at depth 3 needs a parent at depth 2 or less. Otherwise, or when the
        // parent is gone, it goes under the root.
        if (TNodeAt* at = find(c.Parent); at && at->Depth + 1 <= c.Depth)
            placement = {&c, at->Node, at->Depth};
        placements.push_back(placement);
    }
    // Sorting by index first and by depth second works because the second sort is stable:
    // placements of equal depth keep their index order.
    std::stable_sort(placements.begin(), placements.end(),
                     [](const auto& a, const auto& b) { return a.Child->Index < b.Child->Index; });
    // An insertion moves the parent's children to a new place, and any parent among them with
    // them: the deepest parents get theirs first, each parent's in the order of their places.
    std::stable_sort(placements.begin(), placements.end(),
                     [](const auto& a, const auto& b) { return a.Depth > b.Depth; });
    for (const TPlacement& placement : placements) {
        auto& list = placement.Parent->Children;
        auto nameOf = [](const TFormObjectNode& n) -> const std::string& { return n.Name; };
        size_t at = InsertionPoint(list, placement.Child->After, placement.Child->Index, nameOf);
        // Inserts a copy, so the kept parts stay whole and can be restored into another tree.
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), placement.Child->Node);
    }
}

namespace {
const TFormProperty* FindProperty(const std::vector<TFormProperty>& list, const std::string& name) {
    for (const TFormProperty& p : list)
        if (SameText(p.Name, name)) return &p;
    return nullptr;
}
// Accepts a null node and returns null, so OmitAncestorValues can pass on a missing complete tree
// as it recurses. Nameless children never match.
const TFormObjectNode* FindChild(const TFormObjectNode* node, const std::string& name) {
    if (node && !name.empty())
        for (const TFormObjectNode& child : node->Children)
            if (SameText(child.Name, name)) return &child;
    return nullptr;
}
// Compares the printed forms, so values that print alike count as the same.
bool SameValue(const TFormProperty& a, const TFormProperty& b) {
    return FormValueToText(a.Value) == FormValueToText(b.Value);
}
} // namespace

// Cuts the tree down to what differs from the ancestor, level by level. A null complete skips the
// step for values that are back at their default, here or for a single child missing from it.
void OmitAncestorValues(TFormObjectNode& tree, const TFormObjectNode& ancestor,
                        const TFormObjectNode* complete) {
    tree.Kind = TFormHeaderKind::Inherited;
    std::vector<TFormProperty> own;
    for (TFormProperty& p : tree.Properties) {
        const TFormProperty* base = FindProperty(ancestor.Properties, p.Name);
        // Moves the differing properties out but leaves the matching ones in tree.Properties,
        // where the lookup below still needs to find them.
        if (!base || !SameValue(p, *base)) own.push_back(std::move(p));
    }
    // A value the ancestor sets that this form has back at the default is written all the same.
    if (complete)
        for (const TFormProperty& base : ancestor.Properties) {
            // Present in either list means the writer did produce the property. What remains was
            // left out as a default: the ancestor sets Visible to False, here it is True again,
            // and only the complete tree shows it.
            if (FindProperty(own, base.Name) || FindProperty(tree.Properties, base.Name)) continue;
            const TFormProperty* now = FindProperty(complete->Properties, base.Name);
            if (!now || SameValue(*now, base)) continue;
            // In the order the complete writing has it.
            auto at = own.begin();
            // Steps past the entries of own that precede this one in the complete tree. With Left,
            // Top, Visible, Width there and Left, Width in own, Visible goes in before Width.
            for (const TFormProperty& p : complete->Properties) {
                if (SameText(p.Name, base.Name)) break;
                if (at != own.end() && SameText(at->Name, p.Name)) ++at;
            }
            own.insert(at, *now);
        }
    tree.Properties = std::move(own);
    std::erase_if(tree.Children, [&](TFormObjectNode& child) {
        if (const TFormObjectNode* base = FindChild(&ancestor, child.Name)) {
            OmitAncestorValues(child, *base, FindChild(complete, child.Name));
            // An inherited child with nothing of its own left is dropped. A child the ancestor
            // does not have is kept whole, with its header unchanged.
            return child.Properties.empty() && child.Children.empty();
        }
        return false;
    });
}

namespace {
void CollectStated(const TFormObjectNode& node, const std::string& key, TFormStatedValues& out) {
    if (node.Kind == TFormHeaderKind::Inherited) {
        // Creates the entry even for a node without properties. LeaveAsStated needs that: an empty
        // set means inherited with nothing stated, while a missing key means the node is not to be
        // filtered.
        std::set<std::string>& names = out[key];
        for (const TFormProperty& p : node.Properties)
            names.insert(UpperCase(p.Name));
    }
    // The key is the component's own name without its path, so nodes of the same name at different
    // levels would share one set.
    for (const TFormObjectNode& child : node.Children)
        if (!child.Name.empty()) CollectStated(child, UpperCase(child.Name), out);
}
} // namespace

TFormStatedValues InheritedStatedValues(const TFormObjectNode& file) {
    TFormStatedValues stated;
    CollectStated(file, "", stated);
    return stated;
}

namespace {
void LeaveAsStated(TFormObjectNode& tree, const TFormObjectNode& complete,
                   const TFormObjectNode& asRead, const TFormStatedValues& stated,
                   const std::string& key) {
    // Rebuilds an inherited node's properties from the complete tree, in its order, discarding
    // what the tree held before. Nodes without an entry keep their properties.
    if (auto it = stated.find(key); it != stated.end()) {
        std::vector<TFormProperty> kept;
        for (const TFormProperty& p : complete.Properties) {
            const TFormProperty* before = FindProperty(asRead.Properties, p.Name);
            // Kept if the file stated it, if it was absent at reading, or if it has changed since.
            // A stated Width of 100 stays even when the ancestor has 100 too; an unstated Height
            // of 50 is left out until it becomes, say, 60.
            if (it->second.count(UpperCase(p.Name)) || !before || !SameValue(p, *before))
                kept.push_back(p);
        }
        tree.Properties = std::move(kept);
    }
    for (TFormObjectNode& child : tree.Children) {
        const TFormObjectNode* now = FindChild(&complete, child.Name);
        const TFormObjectNode* before = FindChild(&asRead, child.Name);
        // A child missing from either tree, such as one added since reading, has nothing to be
        // compared with and stays as it is, along with everything below it.
        if (now && before) LeaveAsStated(child, *now, *before, stated, UpperCase(child.Name));
    }
}
} // namespace

void LeaveInheritedAsStated(TFormObjectNode& tree, const TFormObjectNode& complete,
                            const TFormObjectNode& asRead, const TFormStatedValues& stated) {
    // The empty key stands for the root, matching the one InheritedStatedValues starts from.
    LeaveAsStated(tree, complete, asRead, stated, "");
}
