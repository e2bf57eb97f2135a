/*
 * Turns form text, or a tree parsed from it, into live components whose properties are set through
 * their run-time type information. A read finds or makes the root, then its children, and sets the
 * properties of each as it goes; references between components wait as fixups until the components
 * exist. Once these are set, the components go through Updating, Loaded and Updated, while a
 * failure before that point undoes the read. Text is first read while it is being parsed, and from
 * a whole tree where its order does not allow that. Registries behind one lock supply integer
 * identifiers and unpublished, defined properties.
 */
#include "classes/Reader.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <mutex>
#include <unordered_set>

#include "classes/Collection.h"
#include "classes/Streams.h"
#include "classes/Strings.h"
#include "classes/Writer.h"
#include "rtl/Prefetch.h"

// ---- Integer identifier maps

namespace {

struct TIntegerConsts {
    TIdentToInt ToInt;
    TIntToIdent ToIdent;
};

// Lock guards both containers. The lookups return copies made under it, so no caller is left with
// a reference into them once the lock is released.
struct TFilerRegistries {
    std::mutex Lock;
    std::map<PTypeInfo, TIntegerConsts> IntegerConsts;
    // Kept in order of registration, which GetDefinedProperties passes on within each class.
    std::vector<std::pair<TClass, TDefinedProperty>> Defined;
};

TFilerRegistries& Registries() {
    // Built on the first call, so static initialisers that register something, such as
    // kStringsDefined below, find it ready whatever order they run in.
    static TFilerRegistries registries;
    return registries;
}

} // namespace

void RegisterIntegerConsts(PTypeInfo integerType, TIdentToInt identToInt, TIntToIdent intToIdent) {
    auto& r = Registries();
    std::lock_guard<std::mutex> lock(r.Lock);
    // A second registration for the same type replaces the first.
    r.IntegerConsts[integerType] = {std::move(identToInt), std::move(intToIdent)};
}

void UnRegisterIntegerConsts(PTypeInfo integerType) {
    auto& r = Registries();
    std::lock_guard<std::mutex> lock(r.Lock);
    r.IntegerConsts.erase(integerType);
}

TIdentToInt FindIdentToInt(PTypeInfo integerType) {
    auto& r = Registries();
    std::lock_guard<std::mutex> lock(r.Lock);
    auto it = r.IntegerConsts.find(integerType);
    // An empty function stands for a type without a mapping; SetValue tests for it before calling.
    // The copy is called after the lock is gone, so a mapping function may itself use the
    // registry.
    return it == r.IntegerConsts.end() ? TIdentToInt() : it->second.ToInt;
}

TIntToIdent FindIntToIdent(PTypeInfo integerType) {
    auto& r = Registries();
    std::lock_guard<std::mutex> lock(r.Lock);
    auto it = r.IntegerConsts.find(integerType);
    return it == r.IntegerConsts.end() ? TIntToIdent() : it->second.ToIdent;
}

// The first entry whose name matches, ignoring case, wins. On false, value is left as it was, so
// the caller must look at the result first.
bool IdentToInt(const std::string& ident, int32_t& value, const TIdentMapEntry* map, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (SameText(map[i].Name, ident)) {
            value = map[i].Value;
            return true;
        }
    return false;
}

// Where several names share one value, the first in the map is the one given back, so the order of
// the map decides the spelling.
bool IntToIdent(int32_t value, std::string& ident, const TIdentMapEntry* map, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (map[i].Value == value) {
            ident = map[i].Name;
            return true;
        }
    return false;
}

// ---- Defined properties

void RegisterDefinedProperty(TClass klass, const std::string& name, TReadDefinedProperty read,
                             TWriteDefinedProperty write) {
    auto& r = Registries();
    std::lock_guard<std::mutex> lock(r.Lock);
    // Registering a class and name again swaps the handlers in place instead of adding a second
    // entry; names differing only in case count as the same.
    for (auto& entry : r.Defined)
        if (entry.first == klass && SameText(entry.second.Name, name)) {
            entry.second = {name, read, write};
            return;
        }
    r.Defined.push_back({klass, {name, read, write}});
}

std::vector<TDefinedProperty> GetDefinedProperties(TClass klass) {
    std::vector<TClass> chain;
    // Inserting at the front puts the topmost ancestor first, so inherited definitions come before
    // those of klass itself.
    for (TClass c = klass; c; c = c->Parent)
        chain.insert(chain.begin(), c);
    auto& r = Registries();
    std::lock_guard<std::mutex> lock(r.Lock);
    std::vector<TDefinedProperty> result;
    // The test for a published name asks klass rather than c, so a property that a descendant
    // publishes hides one that its ancestor defines.
    for (TClass c : chain)
        for (const auto& entry : r.Defined)
            if (entry.first == c && !klass->FindProperty(entry.second.Name))
                result.push_back(entry.second);
    return result;
}

namespace {

using kvr_detail::IsBooleanType;

// A string list stores its lines as `Lines.Strings = ('a' 'b')`.
void ReadStringsLines(TObject* instance, const TFormValue& value) {
    // The cast is unchecked and relies on the callers: the registry entry belongs to TStrings, and
    // SetValue tests Is<TStrings> before it calls this directly.
    auto* strings = static_cast<TStrings*>(instance);
    if (value.Kind != TFormValueKind::List) throw EReadError("expected a list of strings");
    // The kinds are checked before Clear, so a list with a wrong item raises while the old lines
    // are still in place.
    for (const TFormValue& item : value.Items())
        if (item.Kind != TFormValueKind::String) throw EReadError("expected a string in the list");
    kvr_detail::WithUpdate(*strings, [&] {
        strings->Clear();
        for (const TFormValue& item : value.Items())
            strings->Add(item.Str);
        // The lines go over in one batch: a memo takes them as one text.
        if (const TFormStringList* packed = value.StringItems())
            strings->AddStrings(packed->Strings);
    });
}

bool WriteStringsLines(const TObject* instance, TFormValue& value) {
    auto* strings = static_cast<const TStrings*>(instance);
    const int count = strings->Count();
    // An empty list returns false and leaves value untouched.
    if (count == 0) return false;
    TFormStringList lines;
    for (int i = 0; i < count; ++i)
        lines.Strings.Add(strings->Get(i));
    // Lines gets one entry for each string, so the two stay the same length.
    lines.Lines.assign(static_cast<size_t>(count), 0);
    value = TFormValue::MakeStringList(std::move(lines));
    return true;
}

// A component's design position: a half of its DesignInfo each, written when not 0.
template <int Shift> void ReadDesignPosition(TObject* instance, const TFormValue& value) {
    // A half holds a signed 16-bit number; a larger one would lose its upper bits in the mask
    // below, so it is refused here.
    if (value.Kind != TFormValueKind::Integer || value.Int < INT16_MIN || value.Int > INT16_MAX)
        throw EReadError("expected an integer from -32768 to 32767");
    auto* c = static_cast<TComponent*>(instance);
    uint32_t info = static_cast<uint32_t>(c->DesignInfo());
    // Only one half changes. With Shift 16, a DesignInfo of 0x00050003 and a value of -2, the mask
    // leaves 0x00000003, -2 is cut to 0xFFFE, and the result is 0xFFFE0003.
    info &= ~(0xFFFFu << Shift);
    info |= (static_cast<uint32_t>(value.Int) & 0xFFFFu) << Shift;
    c->SetDesignInfo(static_cast<int32_t>(info));
}

template <int Shift> bool WriteDesignPosition(const TObject* instance, TFormValue& value) {
    auto info = static_cast<uint32_t>(static_cast<const TComponent*>(instance)->DesignInfo());
    // Going through uint16_t to int16_t brings the sign back: 0xFFFE0003 shifted by 16 gives
    // 0xFFFE, which reads as -2.
    auto half = static_cast<int16_t>(static_cast<uint16_t>(info >> Shift));
    if (half == 0) return false;
    value = TFormValue::MakeInteger(half);
    return true;
}

// The initialiser is run for its side effect, the registrations; the value itself carries nothing.
const bool kStringsDefined = [] {
    RegisterDefinedProperty(TStrings::StaticClass(), "Strings", &ReadStringsLines,
                            &WriteStringsLines);
    // Controls publish their own Left and Top, which hide these.
    RegisterDefinedProperty(TComponent::StaticClass(), "Left", &ReadDesignPosition<0>,
                            &WriteDesignPosition<0>);
    // Left uses bits 0 to 15 of DesignInfo and Top bits 16 to 31, so the two can be read in either
    // order without disturbing each other.
    RegisterDefinedProperty(TComponent::StaticClass(), "Top", &ReadDesignPosition<16>,
                            &WriteDesignPosition<16>);
    return true;
}();

// The result points into list, so the list must outlive it; SetValue keeps its copy in a local
// variable until the handler has returned.
const TDefinedProperty* FindDefined(const std::vector<TDefinedProperty>& list,
                                    std::string_view name) {
    for (const TDefinedProperty& d : list)
        if (kvr_detail::TTextEqual()(d.Name, name)) return &d;
    return nullptr;
}

const TPropInfo* FindProp(const TObject* instance, std::string_view name) {
    return instance->ClassType()->FindProperty(name);
}

// The phrases carry their article because SetValue puts them straight after "found" in its
// message. A kind without a case ends as "a value".
std::string KindText(TFormValueKind kind) {
    switch (kind) {
    case TFormValueKind::Integer:
        return "an integer";
    case TFormValueKind::Float:
        return "a number";
    case TFormValueKind::String:
        return "a string";
    case TFormValueKind::Identifier:
        return "an identifier";
    case TFormValueKind::Set:
        return "a set";
    case TFormValueKind::List:
        return "a list";
    case TFormValueKind::Collection:
        return "a collection";
    case TFormValueKind::Binary:
        return "binary data";
    }
    return "a value";
}

// ---- The reader

struct TIgnoreObjects : TFormObjectVisitor {
    // Used by ReadText to go through a text again for its faults and order alone, without touching
    // a component.
    void BeginObject(const TFormObjectNode&, std::span<const TFormProperty>, int) override {}
    void EndObject() override {}
};

// One reader serves one read: its lists and Root fill up on the way and are not reset. Read and
// ReadText are the two entries, and each ends in Finish or Abandon. Source and Options are held by
// reference and must outlive the reader.
class TFormReader : private TFormObjectVisitor {
public:
    // With freeAsRead the tree is the reader's own: what has been read of it goes at once,
    // while still in the cache, rather than all of it at the end.
    TFormReader(const TFormSource& source, const TFormReadOptions& options, bool freeAsRead = false)
        : Source(source), Options(options), FreeAsRead(freeAsRead && !options.Kept) {}

    TComponent* Read(const TFormObjectNode& tree, TComponent* rootOrNull, TComponent* owner) {
        try {
            StartRoot(tree, rootOrNull, owner);
            ReadComponentProperties(Root, tree.Properties);
            // The root's children count as depth 1, the number CreateChild compares with
            // kMaxFormNesting.
            ReadChildren(tree, Root, 1);
            // A reference may name a component that comes later in the form, so this waits for the
            // last child. It comes before Finish so that Loaded finds the references set.
            ResolveFixups();
        } catch (...) {
            Abandon();
            throw;
        }
        return Finish();
    }

    // Reads the text as it is parsed, each component made and set as soon as its entry has
    // been parsed, with no tree in between; the errors are those of parsing it whole first.
    // False, with nothing of the read left, where the text must be read from its tree
    // (see VisitFormText).
    bool ReadText(const std::string& text, TComponent* rootOrNull, TComponent* owner,
                  TComponent*& root) {
        // BeginObject is called by the parser and has no parameters for these, so they are kept in
        // fields for the first entry.
        RootOrNull = rootOrNull;
        RootOwner = owner;
        bool inOrder = false;
        try {
            // The parser calls BeginObject and EndObject on this object as it goes, so on return
            // the components exist, and on false some may exist as well.
            inOrder = VisitFormText(text, Source, *this);
            if (inOrder) ResolveFixups();
        } catch (...) {
            Abandon();
            // A fault of the text anywhere in it comes before what reading its start met, and
            // a text out of order meets its faults in the order of its tree.
            if (TIgnoreObjects none; !VisitFormText(text, Source, none)) return false;
            // The second pass found the text well formed and in order, so the error met while
            // reading stands and is passed on.
            throw;
        }
        if (!inOrder) {
            // Removes what was made before the order proved unsuitable, so that the caller can
            // start again from the tree with the same root.
            Abandon();
            return false;
        }
        root = Finish();
        return true;
    }

private:
    // A component's property being read, for what a tolerant read keeps.
    struct TPlace {
        TComponent* Component = nullptr;
        // Points at the first property of the entry, so List[Index] is the property and List[Index
        // - 1] the one before it; null when no component property is being read. KeepProperty
        // follows it as late as ResolveFixups, so with Kept set the entries must stay intact until
        // then.
        const TFormProperty* List = nullptr;
        size_t Index = 0;
        // Equal places mean the same property of the same component, as with two references inside
        // one collection.
        bool operator==(const TPlace&) const = default;
    };

    // A reference waiting for its component. Instance may be a sub-object or a collection item,
    // while Place gives the component's own property through which it was reached. Name is the
    // component wanted, Path the property as written in the form.
    struct TFixup {
        TObject* Instance;
        const TPropInfo* Prop;
        std::string Name;
        std::string Path;
        int Line;
        TPlace Place;
    };

    void StartRoot(const TFormObjectNode& tree, TComponent* rootOrNull, TComponent* owner) {
        if (!rootOrNull) {
            TClass klass = LookUpClass(tree);
            TObject* object = klass->NewInstance(owner);
            if (!object->Is<TComponent>()) {
                object->Free();
                Fail(tree.Line, "Class " + tree.ClassName + " is not a component");
            }
            Root = static_cast<TComponent*>(object);
            // Set only for a root made here. Abandon frees such a root, but a root handed in by
            // the caller stays alive.
            CreatedRoot = true;
        } else {
            CheckRootClass(tree, rootOrNull);
            Root = rootOrNull;
        }
        // The list is still empty here, so the root becomes its first entry and no set is built,
        // although it is passed as not created.
        BeginLoading(Root, false);
        if (!tree.Name.empty() && !SameText(Root->Name(), tree.Name))
            Guard(tree.Line, [&] { Root->SetName(UniqueRootName(Root, tree.Name)); });
    }

    void BeginObject(const TFormObjectNode& header, std::span<const TFormProperty> properties,
                     int depth) override {
        // The parser counts the root as 1 while CreateChild counts the root's children as 1, hence
        // depth - 1. A child of the root arrives with 2, is passed on as 1, and finds the root at
        // the back of Parents.
        TComponent* c = depth == 1 ? (StartRoot(header, RootOrNull, RootOwner), Root)
                                   : CreateChild(header, Parents.back(), depth - 1);
        ReadComponentProperties(c, properties);
        Parents.push_back(c);
    }
    void EndObject() override { Parents.pop_back(); }

    TComponent* Finish() {
        // Every component gets its Loaded even when one of them fails; the first error passes on.
        // What the Loaded calls change together settles once, in the Updated calls after them.
        std::exception_ptr failure;
        // Runs one step over the whole list. An error does not stop the loop; the first is
        // remembered and the rest are dropped.
        auto each = [&](auto&& step, bool loading) {
            const size_t count = LoadedList.size();
            for (size_t i = 0; i < count; ++i) {
                // The components of a large form lie all over a heap no cache holds.
                constexpr size_t kAhead = 8, kBytes = 1280;
                // With 20 components, step 3 fetches entry 11 in advance, and the last eight steps
                // fetch nothing as there is no entry that far ahead.
                if (i + kAhead < count) kvr_detail::PrefetchObject(LoadedList[i + kAhead], kBytes);
                TComponent* c = LoadedList[i];
                try {
                    step(c);
                } catch (...) {
                    // A Loaded that threw may not have got as far as leaving the loading state, so
                    // the flag is taken off here.
                    if (loading) c->ExcludeState(csLoading);
                    if (!failure) failure = std::current_exception();
                }
            }
        };
        // Three separate passes: the whole list has left csReading and had its Updating before the
        // first Loaded runs, so a Loaded that looks at another component does not find it still
        // reading.
        each(
            [](TComponent* c) {
                c->ExcludeState(csReading);
                c->Updating();
            },
            false);
        each([](TComponent* c) { c->Loaded(); }, true);
        each([](TComponent* c) { c->Updated(); }, false);
        // Raised after the third pass, so that one component's error does not keep the others from
        // their Updated.
        if (failure) std::rethrow_exception(failure);
        return Root;
    }

    [[noreturn]] void Fail(int line, const std::string& what) {
        // Keeps the bare message, without source and line, because KeepProperty and ReadChildren
        // add it to a warning that has a line of its own.
        LastFault = what;
        RaiseFormError(Source, line, what);
    }

    // KeepFaults alone is not enough: Warn and KeepProperty write through Kept without testing it.
    bool Tolerant() const { return Options.Kept && Options.KeepFaults; }

    // An empty name stands for the root.
    std::string OwnerName(TComponent* c) const { return c == Root ? std::string() : c->Name(); }

    void Warn(int line, const std::string& what) {
        // A warning with the same line and text as an earlier one is dropped.
        for (const TFormReadWarning& w : Options.Kept->Warnings)
            if (w.Line == line && w.Text == what) return;
        Options.Kept->Warnings.push_back({line, what});
    }

    void KeepProperty(const TPlace& place, const std::string& why) {
        const TFormProperty& p = place.List[place.Index];
        // The position is recorded twice, by the name of the property before it and by index; the
        // first property has an empty name here and index 0.
        std::string after = place.Index ? place.List[place.Index - 1].Name : std::string();
        TFormKeptProperty& kept = Options.Kept->Properties.emplace_back();
        kept.Owner = OwnerName(place.Component);
        kept.After = after;
        kept.Index = place.Index;
        kept.Property = p;
        Warn(p.Line, why + "; kept as it is");
    }

    // Each property on its own: with a tolerant read, one that fails is kept as written.
    void ReadComponentProperties(TComponent* c, std::span<const TFormProperty> props) {
        // Remembers, for each class, which property was found at each index. If one button's third
        // entry is Caption, index 2 holds that property, and the next button's third entry is
        // compared with it before a full lookup. The resize comes before the loop, so the
        // addresses handed to ReadProperty stay valid.
        std::vector<const TPropInfo*>& places = PropertyPlaces[c->ClassType()];
        if (places.size() < props.size()) places.resize(props.size());
        for (size_t i = 0; i < props.size(); ++i) {
            // A reference found deep inside this property, in a collection item for instance,
            // copies Current into its fixup and so stays tied to the component property that
            // contains it.
            Current = {c, props.data(), i};
            if (!Tolerant()) {
                ReadProperty(c, props[i], &places[i]);
                continue;
            }
            try {
                ReadProperty(c, props[i], &places[i]);
            } catch (const EReadError&) {
                // Only EReadError is kept. Guard has already turned the components' own Exception
                // errors into it; anything else ends even a tolerant read.
                KeepProperty(Current, LastFault);
            }
        }
        Current = {};
    }

    void ReadChildren(const TFormObjectNode& node, TComponent* parent, int depth) {
        for (size_t i = 0; i < node.Children.size(); ++i) {
            const TFormObjectNode& child = node.Children[i];
            TComponent* made = nullptr;
            try {
                made = CreateChild(child, parent, depth);
            } catch (const EReadError&) {
                if (!Tolerant()) throw;
                // An entry that cannot be made is kept whole, with its properties and children, so
                // nothing below it is read. Parent, previous sibling, index and depth record where
                // it stood.
                std::string after = i ? node.Children[i - 1].Name : std::string();
                Options.Kept->Children.push_back({OwnerName(parent), after, i, depth, child});
                Warn(child.Line, LastFault + "; kept as it is");
                continue;
            }
            ReadComponentProperties(made, child.Properties);
            ReadChildren(child, made, depth + 1);
            // Set only by ReadParsedText, whose tree is a local, non-const object, which is what
            // makes the const_cast allowed. It is also off whenever Kept is given.
            if (FreeAsRead) {
                // Nothing refers into a read entry unless a tolerant read keeps parts of it.
                auto& read = const_cast<TFormObjectNode&>(child);
                // Swapping with an empty temporary gives the memory back at once, where clear()
                // would keep the capacity.
                std::vector<TFormProperty>().swap(read.Properties);
                std::vector<TFormObjectNode>().swap(read.Children);
            }
        }
    }

    // Runs a step that calls into components: their own errors get the position too.
    template <class F> void Guard(int line, F&& step) {
        try {
            step();
        } catch (const EReadError&) {
            // An EReadError already has its position and must not get a second one. Other
            // Exception errors become one through Fail, which is the type the tolerant read
            // catches.
            throw;
        } catch (const Exception& e) {
            Fail(line, e.Message());
        }
    }

    TClass LookUpClass(const TFormObjectNode& node) {
        TClass klass = nullptr;
        // The names are compared exactly here, so another spelling of a known class goes on to
        // GetClass.
        for (const auto& [name, known] : KnownClasses)
            if (name == node.ClassName) {
                klass = known;
                break;
            }
        if (!klass) {
            klass = GetClass(node.ClassName);
            // A form names a few classes many times over.
            if (klass && KnownClasses.size() < 8) KnownClasses.emplace_back(node.ClassName, klass);
        }
        // In a tolerant read this text ends up in a warning by way of LastFault, so it also says
        // which component is concerned.
        if (!klass && Tolerant())
            Fail(node.Line, "class " + node.ClassName + " of " +
                                (node.Name.empty() ? std::string("a component") : node.Name) +
                                " is not installed");
        if (!klass) Fail(node.Line, "Class " + node.ClassName + " not found");
        // CreateChild casts the new instance to TComponent without a test and depends on this
        // check.
        if (!klass->InheritsFrom(TComponent::StaticClass()))
            Fail(node.Line, "Class " + node.ClassName + " is not a component");
        return klass;
    }

    void CheckRootClass(const TFormObjectNode& tree, TComponent* root) {
        // A form written for an ancestor fits too, which InitInheritedComponent needs when it
        // reads the ancestors' forms into one instance.
        for (TClass c = root->ClassType(); c; c = c->Parent)
            if (SameText(c->Name, tree.ClassName)) return;
        Fail(tree.Line,
             "the form describes a " + tree.ClassName + ", which " + root->ClassName() + " is not");
    }

    static std::string UniqueRootName(TComponent* root, const std::string& name) {
        TComponent* owner = root->Owner();
        if (!owner) return name;
        // The root itself does not count as taken, so it can keep a name it already has.
        auto taken = [&](const std::string& n) {
            TComponent* other = owner->FindComponent(n);
            return other && other != root;
        };
        if (!taken(name)) return name;
        // If the owner already holds Form1 and Form1_1, a new Form1 becomes Form1_2.
        for (int i = 1;; ++i) {
            std::string candidate = name + "_" + IntToStr(i);
            if (!taken(candidate)) return candidate;
        }
    }

    // Enters a component in the list once. A component this read has just created cannot be
    // there yet: the set that tells is made only when one it found (an inherited or inline
    // entry) comes after others.
    void BeginLoading(TComponent* c, bool created) {
        // The set is filled once from the list; after that each component goes through it, created
        // ones included, so list and set hold the same components.
        if (!created && !LoadedList.empty() && !LoadedIndexed) {
            LoadedSet.insert(LoadedList.begin(), LoadedList.end());
            LoadedIndexed = true;
        }
        // insert reports false for a component already listed, for example one named by two
        // inherited entries.
        if (LoadedIndexed && !LoadedSet.insert(c).second) return;
        c->IncludeState(csLoading);
        c->IncludeState(csReading);
        LoadedList.push_back(c);
    }

    // Undoes a failed read: root fields cleared, created components freed newest first.
    void Abandon() {
        TComponent* createdRoot = CreatedRoot ? Root : nullptr;
        std::unordered_set<TComponent*> created(Created.begin(), Created.end());
        // Found components, and a root handed in, live on and must leave the loading state.
        // Created children are skipped because they are about to be freed.
        for (TComponent* c : LoadedList) {
            if (created.count(c)) continue;
            c->ExcludeState(csReading);
            c->ExcludeState(csLoading);
        }
        // The children were created with this root as their owner, so freeing it frees them, and
        // its fields go with it.
        if (createdRoot) {
            createdRoot->Free();
            return;
        }
        // Clears a field only if it still holds the component this read put there. This comes
        // before the frees so that the surviving root keeps no pointer to a freed child.
        for (auto& [prop, component] : FieldsSet)
            if (prop->GetObj(Root) == component) prop->SetObj(Root, nullptr);
        // A parent is made before its children, so going backwards frees the children first.
        for (auto it = Created.rbegin(); it != Created.rend(); ++it)
            (*it)->Free();
    }

    // Finds or makes the component of an entry; a failure leaves nothing of it behind.
    TComponent* CreateChild(const TFormObjectNode& node, TComponent* parent, int depth) {
        // Puts a limit on the recursion of ReadChildren as well, since a deeper entry raises
        // before its own children are visited.
        if (depth > kMaxFormNesting) Fail(node.Line, "components nested too deeply");
        TComponent* child = nullptr;
        // `inherited` names a component an ancestor's form made; `inline` (a frame) may
        // name one or make a new one.
        if (node.Kind != TFormHeaderKind::Object) child = Root->FindComponent(node.Name);
        // Remembers that an inherited entry had no ancestor component and is made here like a new
        // object, which InheritedAsOwn permits; its name goes into Kept->Inherited once it has
        // been made.
        bool asOwn = false;
        if (node.Kind == TFormHeaderKind::Inherited && !child) {
            if (!Options.InheritedAsOwn)
                Fail(node.Line, "Ancestor component '" + node.Name +
                                    "' not found: the ancestor form was not given");
            asOwn = true;
        }
        // A found component keeps its name and parent and gets only its properties set. It is not
        // added to Created, so Abandon leaves it alive. Its class must be the one named or a
        // descendant of it.
        if (child) {
            if (!SameText(child->ClassName(), node.ClassName) &&
                !InheritsFromName(child, node.ClassName))
                Fail(node.Line, "Ancestor component '" + node.Name + "' is a " +
                                    child->ClassName() + ", not a " + node.ClassName);
            BeginLoading(child, false);
            return child;
        }
        TClass klass = LookUpClass(node);
        // Root is the owner of the new component however deep the entry lies; the visual nesting
        // comes from SetParentComponent below.
        Guard(node.Line, [&] { child = static_cast<TComponent*>(klass->NewInstance(Root)); });
        if (!child) Fail(node.Line, "Class " + node.ClassName + " cannot be created");
        // Entered before the steps that can fail, so that Abandon finds the component if one of
        // them does.
        Created.push_back(child);
        BeginLoading(child, true);
        // Set before the name and the parent, so that those calls already see the design state.
        if (Root->ComponentState().Contains(csDesigning)) child->SetDesigning(true);
        try {
            Guard(node.Line, [&] {
                child->SetName(node.Name);
                SetRootField(node, child);
                child->SetParentComponent(parent);
                // A control on a root that holds none would be read and never written again.
                if (parent && child->HasParent() && child->GetParentComponent() != parent)
                    throw EComponentError(node.Name + " (" + node.ClassName +
                                          ") cannot be placed on " + parent->Name() + " (" +
                                          parent->ClassName() + ")");
            });
        } catch (const EReadError&) {
            if (!Tolerant()) throw;
            // A tolerant read goes on after this, so Abandon will not clean up: the root field and
            // the list entries are removed here, before the component is freed. Its properties
            // have not been read yet, so it has no fixups of its own.
            for (auto& [prop, component] : FieldsSet)
                if (component == child && prop->GetObj(Root) == child) prop->SetObj(Root, nullptr);
            std::erase_if(FieldsSet, [&](const auto& f) { return f.second == child; });
            std::erase(Created, child);
            std::erase(LoadedList, child);
            LoadedSet.erase(child);
            child->Free();
            throw;
        }
        // Noted only now, so an entry whose creation failed is not listed.
        if (asOwn && Options.Kept) Options.Kept->Inherited.push_back(node.Name);
        return child;
    }

    // Compares names rather than TClass pointers, so the class named by an inherited entry need
    // not be registered.
    static bool InheritsFromName(const TComponent* c, const std::string& className) {
        for (TClass k = c->ClassType(); k; k = k->Parent)
            if (SameText(k->Name, className)) return true;
        return false;
    }

    // The root publishes its component fields as object properties named after them.
    void SetRootField(const TFormObjectNode& node, TComponent* child) {
        if (node.Name.empty()) return;
        const TPropInfo* field = FindProp(Root, node.Name);
        // A root without a matching settable object property is no error; the component is then
        // reachable by name only.
        if (!field || PropType(field) != tkClass || !field->SetObj) return;
        TClass fieldClass = GetTypeData(field->PropType)->ClassType();
        // A field whose class is not known accepts any component.
        if (fieldClass && !child->InheritsFrom(fieldClass))
            Fail(node.Line, "Field " + node.Name + " of " + Root->ClassName() + " is a " +
                                fieldClass->Name + ", not a " + child->ClassName());
        field->SetObj(Root, child);
        // Recorded with the component, so an undo can tell whether the field still holds what was
        // set here.
        FieldsSet.push_back({field, child});
    }

    // Used for collection items. There is no tolerant handling here: one bad property of an item
    // fails the whole collection, and the component's property is what gets kept.
    void ReadProperties(TObject* instance, const std::vector<TFormProperty>& props) {
        for (const TFormProperty& p : props)
            ReadProperty(instance, p);
    }

    // `place`, where given, holds the property last found at this place of an object of the
    // class, tried first.
    void ReadProperty(TObject* instance, const TFormProperty& p,
                      const TPropInfo** place = nullptr) {
        TObject* target = instance;
        size_t start = 0;
        const std::string_view path = p.Name;
        // Walks a dotted name one object at a time. For Font.Style the first dot is at 4, so Font
        // is looked up and its object becomes target; start moves to 5, no further dot is found,
        // and Style is set on the font.
        for (;;) {
            size_t dot = path.find('.', start);
            std::string_view segment =
                path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            if (dot == std::string::npos) {
                // The remembered places belong to the component's class, so they are passed on
                // only while target is still the component itself.
                SetValue(target, segment, p, target == instance ? place : nullptr);
                return;
            }
            const TPropInfo* prop = FindProp(target, segment);
            if (!prop) Fail(p.Line, "Property " + p.Name.substr(0, dot) + " does not exist");
            if (PropType(prop) != tkClass || !prop->GetObj)
                Fail(p.Line, "Property " + p.Name.substr(0, dot) + " is not an object");
            TObject* next = prop->GetObj(target);
            if (!next)
                Fail(p.Line, "Property " + p.Name.substr(0, dot) + " has no object to set " +
                                 p.Name.substr(dot + 1) + " of");
            target = next;
            start = dot + 1;
        }
    }

    void SetValue(TObject* target, std::string_view name, const TFormProperty& p,
                  const TPropInfo** place) {
        // The remembered property is taken only if its name is spelt exactly like this one;
        // otherwise the class is asked, and the answer replaces it, even when it is null.
        const TPropInfo* prop =
            place && *place && (*place)->Name == name ? *place : FindProp(target, name);
        if (place) *place = prop;
        const TFormValue& v = p.Value;
        if (!prop) {
            // Defined properties are tried only when nothing is published under the name.
            auto defined = GetDefinedProperties(target->ClassType());
            if (const TDefinedProperty* d = FindDefined(defined, name); d && d->Read) {
                // Unlike Guard this also wraps an EReadError, because handlers such as
                // ReadStringsLines raise it without a position.
                try {
                    d->Read(target, v);
                } catch (const Exception& e) {
                    Fail(p.Line, "Property " + p.Name + ": " + e.Message());
                }
                return;
            }
            Fail(p.Line, "Property " + p.Name + " does not exist");
        }
        TTypeKind kind = PropType(prop);
        // Sub-objects such as a string list are filled, not replaced, so they need no setter.
        if (!prop->Writable() && kind != tkClass)
            Fail(p.Line, "Property " + p.Name + " is read-only");
        // Fail throws, so a call of wrongKind does not come back, and the code after it can count
        // on a value of the right kind.
        auto wrongKind = [&]() -> void {
            Fail(p.Line, "Invalid value for property " + p.Name + ": expected " +
                             ExpectedText(prop) + ", found " + KindText(v.Kind));
        };
        PTypeInfo type = prop->PropType;
        const TTypeData* data = GetTypeData(type);
        switch (kind) {
        case tkInteger:
        case tkInt64:
        case tkChar: {
            int64_t value = 0;
            if (v.Kind == TFormValueKind::Integer) {
                // For $8000000F the value is 2147483663; taking off 4294967296 gives -2147483633,
                // the same 32 bits as a signed number. This applies only where the type's minimum
                // is INT32_MIN, so a 64-bit property keeps the large value.
                value = v.Int;
                // $8000000F names a 32-bit pattern: a system colour, say.
                if (v.Hex && data->MinValue == INT32_MIN && value > INT32_MAX &&
                    value <= static_cast<int64_t>(UINT32_MAX))
                    value -= int64_t(1) << 32;
            } else if (v.Kind == TFormValueKind::Identifier && kind != tkChar) {
                TIdentToInt toInt = FindIdentToInt(type);
                int32_t mapped = 0;
                // A type without registered identifiers and a name its mapping does not know are
                // the same error.
                if (!toInt || !toInt(v.Str, mapped))
                    Fail(p.Line, "Invalid property value " + v.Str + " for " + p.Name);
                value = mapped;
            } else if (v.Kind == TFormValueKind::String && kind == tkChar && v.Str.size() == 1) {
                // Through unsigned char a byte of 0xE9 becomes 233, not -23.
                value = static_cast<unsigned char>(v.Str[0]);
            } else {
                wrongKind();
            }
            // Tested against the bounds of the declared type, so a subrange property refuses the
            // value before its setter runs.
            if (value < data->MinValue || value > data->MaxValue)
                Fail(p.Line, "Value " + IntToStr(value) + " out of range for property " + p.Name +
                                 " (" + IntToStr(data->MinValue) + ".." + IntToStr(data->MaxValue) +
                                 ")");
            Guard(p.Line, [&] { prop->SetOrd(target, value); });
            return;
        }
        case tkEnumeration: {
            if (v.Kind != TFormValueKind::Identifier) wrongKind();
            int value = GetEnumValue(type, v.Str);
            if (value < 0) Fail(p.Line, "Invalid property value " + v.Str + " for " + p.Name);
            // True has index 1, but boolean types whose storage is not otUByte hold it as -1, with
            // every bit set.
            int64_t ord = value;
            if (IsBooleanType(type) && value == 1 && data->OrdType != otUByte)
                ord = -1; // ByteBool & co.
            Guard(p.Line, [&] { prop->SetOrd(target, ord); });
            return;
        }
        case tkSet: {
            if (v.Kind != TFormValueKind::Set) wrongKind();
            PTypeInfo element = data->CompType;
            TSetBits bits;
            // A name given twice sets the same bit again, and an empty set leaves no bits.
            for (const std::string& n : v.Names()) {
                int e = GetEnumValue(element, n);
                if (e < 0 || e > 255) Fail(p.Line, "Invalid set element " + n + " for " + p.Name);
                bits.set(static_cast<size_t>(e));
            }
            Guard(p.Line, [&] {
                if (prop->SetSet) {
                    prop->SetSet(target, bits);
                } else {
                    // Without a set setter the bits travel as an ordinal, here limited to 32
                    // elements: elements 0 and 3 give 9, while element 32 is refused.
                    if ((bits >> 32).any())
                        Fail(p.Line, "Set value too large for property " + p.Name);
                    prop->SetOrd(target, static_cast<int64_t>(bits.to_ullong()));
                }
            });
            return;
        }
        case tkFloat: {
            double value = 0;
            if (v.Kind == TFormValueKind::Float)
                value = v.Float;
            else if (v.Kind == TFormValueKind::Integer)
                value = static_cast<double>(v.Int);
            else
                wrongKind();
            Guard(p.Line, [&] { prop->SetFloat(target, value); });
            return;
        }
        case tkString:
        case tkLString:
        case tkWString: {
            if (v.Kind != TFormValueKind::String) wrongKind();
            Guard(p.Line, [&] { prop->SetStr(target, v.Str); });
            return;
        }
        case tkMethod: {
            if (v.Kind != TFormValueKind::Identifier) wrongKind();
            if (SameText(v.Str, "nil")) {
                Guard(p.Line, [&] { prop->SetMethod(target, TMethod{}); });
                return;
            }
            // Handlers are looked up in the root's class, whichever component has the event.
            // MissingMethod, where given, may supply an entry for a name that is not there.
            const TMethodEntry* m = Root->ClassType()->FindMethod(v.Str);
            if (!m && Options.MissingMethod) m = Options.MissingMethod(v.Str, type);
            if (!m)
                Fail(p.Line, "Method " + v.Str + " not found in " + Root->ClassName() +
                                 " (property " + p.Name + ")");
            // The event types are compared by address, so a type with the same parameters but its
            // own type information is refused.
            if (m->EventType != type)
                Fail(p.Line, "Method " + v.Str + " has the wrong signature for " + p.Name + " (a " +
                                 type->Name + " is expected)");
            // Root is stored with the code as the object the handler will be called on.
            Guard(p.Line, [&] { prop->SetMethod(target, TMethod{m->Code, Root}); });
            return;
        }
        case tkClass: {
            TClass propClass = data->ClassType();
            if (v.Kind == TFormValueKind::Identifier) {
                if (!prop->SetObj) Fail(p.Line, "Property " + p.Name + " is read-only");
                if (SameText(v.Str, "nil")) {
                    Guard(p.Line, [&] { prop->SetObj(target, nullptr); });
                    return;
                }
                // Only components can be referred to by name, so an identifier for a property of
                // another class is a wrong kind.
                if (propClass && !propClass->InheritsFrom(TComponent::StaticClass())) wrongKind();
                // The target may come later in the form, so neither its existence nor its class is
                // checked before ResolveFixups.
                Fixups.push_back({target, prop, v.Str, p.Name, p.Line, Current});
                return;
            }
            // A property without a getter, or whose getter returns null, has no object to fill and
            // ends in wrongKind below.
            TObject* object = prop->GetObj ? prop->GetObj(target) : nullptr;
            if (object && object->Is<TStrings>() &&
                (v.Kind == TFormValueKind::String || v.Kind == TFormValueKind::List)) {
                Guard(p.Line, [&] {
                    // A single string is taken as the whole text, a list as one string for each
                    // line.
                    if (v.Kind == TFormValueKind::String)
                        static_cast<TStrings*>(object)->SetText(v.Str);
                    else
                        ReadStringsLines(object, v);
                });
                return;
            }
            if (object && object->Is<TCollection>() && v.Kind == TFormValueKind::Collection) {
                ReadCollection(static_cast<TCollection*>(object), v);
                return;
            }
            wrongKind();
            return;
        }
        default:
            Fail(p.Line, "Property " + p.Name + " has a type form files cannot set");
        }
    }

    // The items replace what the collection held. A failing item leaves the collection empty
    // rather than half read.
    void ReadCollection(TCollection* collection, const TFormValue& v) {
        // References still to be set on items that are about to go.
        std::erase_if(Fixups, [&](const TFixup& f) {
            // Matters when a form sets the same collection twice: items from the first reading may
            // still have references waiting, and those hold plain pointers to items that Clear
            // removes.
            for (int i = 0; i < collection->Count(); ++i)
                if (f.Instance == collection->Items(i)) return true;
            return false;
        });
        // Both ways out below call EndUpdate, which keeps the pair balanced when an item raises.
        collection->BeginUpdate();
        try {
            collection->Clear();
            for (const TFormCollectionItem& entry : v.CollectionItems()) {
                TCollectionItem* item = nullptr;
                // An error from Add gets the line of the item; errors in its properties have lines
                // of their own.
                Guard(entry.Line, [&] { item = collection->Add(); });
                ReadProperties(item, entry.Properties);
            }
        } catch (...) {
            collection->Clear();
            collection->EndUpdate();
            throw;
        }
        collection->EndUpdate();
    }

    static std::string ExpectedText(const TPropInfo* prop) {
        switch (PropType(prop)) {
        case tkInteger:
        case tkInt64:
            return "an integer";
        case tkChar:
            return "a character";
        case tkEnumeration:
            return "an identifier of " + prop->PropType->Name;
        case tkSet:
            return "a set";
        case tkFloat:
            return "a number";
        case tkString:
        case tkLString:
        case tkWString:
            return "a string";
        case tkMethod:
            return "a method name";
        case tkClass: {
            TClass klass = GetTypeData(prop->PropType)->ClassType();
            return klass && klass->InheritsFrom(TCollection::StaticClass()) ? "a collection"
                                                                            : "a component name";
        }
        default:
            return "a value";
        }
    }

    TComponent* FindReference(const std::string& name) const {
        // FindComponent searches the components the root owns, and the root is not one of them.
        if (SameText(name, Root->Name())) return Root;
        return Root->FindComponent(name);
    }

    // The fault of a reference, or "" when it resolves.
    std::string FixupFault(const TFixup& f, TComponent*& target) const {
        target = FindReference(f.Name);
        if (!target) {
            // A dotted name such as Form2.Table1 that is not found gets its own message, since it
            // points outside this form.
            if (f.Name.find('.') != std::string::npos)
                return "reference " + f.Name + " (property " + f.Path + ") is into another module";
            return "Component " + f.Name + " not found (property " + f.Path + ")";
        }
        TClass propClass = GetTypeData(f.Prop->PropType)->ClassType();
        if (propClass && !target->InheritsFrom(propClass))
            return "Component " + f.Name + " is a " + target->ClassName() + ", not a " +
                   propClass->Name + " (property " + f.Path + ")";
        return "";
    }

    // All names are checked before any is set, so that a bad one leaves no reference behind
    // to a component the failed read is about to free. A tolerant read keeps the property
    // that holds a bad one; a collection so kept is emptied, with the references of its items.
    void ResolveFixups() {
        // Runs parallel to Fixups: targets[i] is the component found for Fixups[i], or null.
        std::vector<TComponent*> targets(Fixups.size());
        std::vector<TPlace> kept;
        for (size_t i = 0; i < Fixups.size(); ++i) {
            const TFixup& f = Fixups[i];
            std::string fault = FixupFault(f, targets[i]);
            if (fault.empty()) continue;
            if (!Tolerant() || !f.Place.List) Fail(f.Line, fault);
            // Several bad references in one collection share a place; the property is kept and
            // reported once, for the first of them.
            if (std::find(kept.begin(), kept.end(), f.Place) != kept.end()) continue;
            kept.push_back(f.Place);
            KeepProperty(f.Place, fault);
        }
        for (const TPlace& place : kept) {
            const TFormProperty& p = place.List[place.Index];
            // A plain reference that is kept needs no more work, as its setter is simply not
            // called in the last loop.
            if (p.Value.Kind != TFormValueKind::Collection) continue;
            const TPropInfo* prop = FindProp(place.Component, p.Name);
            TObject* object = prop && prop->GetObj ? prop->GetObj(place.Component) : nullptr;
            if (object && object->Is<TCollection>()) static_cast<TCollection*>(object)->Clear();
        }
        for (size_t i = 0; i < Fixups.size(); ++i) {
            // Skips the good references of a kept collection too, because their items have just
            // been cleared away.
            if (std::find(kept.begin(), kept.end(), Fixups[i].Place) != kept.end()) continue;
            Guard(Fixups[i].Line, [&] { Fixups[i].Prop->SetObj(Fixups[i].Instance, targets[i]); });
        }
    }

    const TFormSource& Source;
    const TFormReadOptions& Options;
    const bool FreeAsRead;
    std::string LastFault;
    TPlace Current;
    TComponent* Root = nullptr;
    bool CreatedRoot = false;
    TComponent* RootOrNull = nullptr; // a read of text: the root asked for, and its owner
    TComponent* RootOwner = nullptr;
    std::vector<TComponent*> Parents;          // a read of text: the components of the entries open
    std::vector<TComponent*> LoadedList;       // creation order, the root first
    std::unordered_set<TComponent*> LoadedSet; // made on need, see BeginLoading
    bool LoadedIndexed = false;
    // A root made by this read is not in here; CreatedRoot tells about that one.
    std::vector<TComponent*> Created; // children this read created
    std::vector<std::pair<const TPropInfo*, TComponent*>> FieldsSet;
    std::vector<TFixup> Fixups;
    std::unordered_map<TClass, std::vector<const TPropInfo*>> PropertyPlaces;
    std::vector<std::pair<std::string, TClass>> KnownClasses;
};

} // namespace

TComponent* ReadComponentTree(const TFormObjectNode& tree, TComponent* rootOrNull,
                              TComponent* owner, const TFormSource& source) {
    return ReadComponentTree(tree, rootOrNull, owner, source, TFormReadOptions());
}

TComponent* ReadComponentTree(const TFormObjectNode& tree, TComponent* rootOrNull,
                              TComponent* owner, const TFormSource& source,
                              const TFormReadOptions& options) {
    (void)kStringsDefined;
    // The reader keeps references to source and options, which both outlive this call.
    TFormReader reader(source, options);
    TComponent* root = reader.Read(tree, rootOrNull, owner);
    // Comes after a successful read only, when the root and its components are complete.
    if (options.Kept) NoteKeptAsWritten(*options.Kept, root);
    return root;
}

namespace {
TComponent* ReadParsedText(const std::string& text, TComponent* rootOrNull, TComponent* owner,
                           const TFormSource& source) {
    (void)kStringsDefined;
    const TFormReadOptions options;
    if (TComponent* root = nullptr;
        TFormReader(source, options).ReadText(text, rootOrNull, owner, root))
        return root;
    // ReadText returned false and has undone its work, so the text is parsed into a tree and read
    // by a second reader with fresh lists.
    TFormObjectNode tree = ParseFormText(text, source);
    // The tree is a local of this function and is not used afterwards, so the reader may free its
    // entries as it goes.
    return TFormReader(source, options, true).Read(tree, rootOrNull, owner);
}
} // namespace

TComponent* ReadComponentFromText(const std::string& text, TComponent* rootOrNull,
                                  TComponent* owner, const std::string& sourceName) {
    return ReadParsedText(text, rootOrNull, owner, TFormSource{sourceName, false});
}

TComponent* ReadComponentResource(TComponent* root, HMODULE module, const std::string& name) {
    // Owned by the local, so the stream is freed on an exception as well.
    TOwned<TResourceStream> stream(TResourceStream::Create(module, name, RT_RCDATA));
    TFormSource source{UpperCase(name), true};
    // The length is given explicitly, so the resource needs no terminating zero.
    std::string text(static_cast<const char*>(stream->Memory()),
                     static_cast<size_t>(stream->Size()));
    // A root handed in keeps its owner; one made from the resource has none.
    return ReadParsedText(text, root, root ? root->Owner() : nullptr, source);
}

bool InitInheritedComponent(TComponent* instance, TClass rootAncestor) {
    std::vector<TClass> chain;
    // With TForm as rootAncestor and TMainForm derived from TBaseForm derived from TForm, the
    // chain is TBaseForm, TMainForm. rootAncestor itself is left out.
    for (TClass c = instance->ClassType(); c && c != rootAncestor; c = c->Parent)
        chain.insert(chain.begin(), c);
    bool any = false;
    // Ancestors go first because the inherited entries of a descendant's form look for components
    // that the ancestor's form has made in the same instance.
    for (TClass c : chain) {
        // A class without a form of its own is passed over; the result is false only if no class
        // in the chain has one.
        if (!FindResource(c->Module, c->Name, RT_RCDATA)) continue;
        ReadComponentResource(instance, c->Module, c->Name);
        any = true;
    }
    return any;
}
