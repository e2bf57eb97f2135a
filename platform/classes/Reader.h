// Reading form text into components: children created by registered class name, properties
// set by published name, events bound to the root's published methods, component references
// fixed up once everything is read, and Loaded called on every component afterwards.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <functional>
#include <optional>
#include <string>

#include "classes/Component.h"
#include "classes/FormText.h"

// ---- Identifier maps of integer types (TColor: clBtnFace, TCursor: crHandPoint), so that
// form files can name integer values. Keyed by the type record of the integer type.
using TIdentToInt = std::function<bool(const std::string& ident, int32_t& value)>;
using TIntToIdent = std::function<bool(int32_t value, std::string& ident)>;
struct TIdentMapEntry {
    int32_t Value;
    const char* Name;
};
// Registering a type again replaces its maps.
void RegisterIntegerConsts(PTypeInfo integerType, TIdentToInt identToInt, TIntToIdent intToIdent);
void UnRegisterIntegerConsts(PTypeInfo integerType);
TIdentToInt FindIdentToInt(PTypeInfo integerType); // empty when none registered
TIntToIdent FindIntToIdent(PTypeInfo integerType);
// Table lookups for those maps: case-insensitive by name, first entry by value.
bool IdentToInt(const std::string& ident, int32_t& value, const TIdentMapEntry* map, size_t count);
bool IntToIdent(int32_t value, std::string& ident, const TIdentMapEntry* map, size_t count);

// ---- Stored values that are not published properties (a string list's lines, a picture's
// data): a class names them here with a reader and a writer. The writer returns false when
// there is nothing to store. Descendants inherit their ancestors' defined properties.
using TReadDefinedProperty = void (*)(TObject* instance, const TFormValue& value);
using TWriteDefinedProperty = bool (*)(const TObject* instance, TFormValue& value);
void RegisterDefinedProperty(TClass klass, const std::string& name, TReadDefinedProperty read,
                             TWriteDefinedProperty write);
struct TDefinedProperty {
    std::string Name;
    TReadDefinedProperty Read = nullptr;
    TWriteDefinedProperty Write = nullptr;
};
// The defined properties of a class and its ancestors, ancestors first.
std::vector<TDefinedProperty> GetDefinedProperties(TClass klass);

// ---- What a tolerant read leaves as the file wrote it, to be written back at its place.
struct TFormKeptProperty {
    std::string Owner; // the component's name, "" for the root
    std::string After; // the property before it in the file, "" when it came first
    size_t Index = 0;  // its position among the component's properties
    TFormProperty Property;
    // What the platform wrote for the same name right after the read, if anything: while that
    // is still what it writes, the user has not changed the value and the kept one stands.
    bool AsReadNoted = false;
    std::optional<TFormValue> WrittenAsRead;
};
struct TFormKeptChild {
    std::string Parent; // as Owner above
    std::string After;  // the sibling before it, "" when it came first
    size_t Index = 0;
    int Depth = 1; // its nesting in the file: placed no deeper, it reads back
    TFormObjectNode Node;
};
struct TFormReadWarning {
    int Line = 0;
    std::string Text; // "class TDBGrid is not installed; kept as it is"
};
struct TFormKeptParts {
    std::vector<TFormKeptProperty> Properties;
    std::vector<TFormKeptChild> Children;
    // Components read from `inherited` entries as the form's own; written back as such.
    std::vector<std::string> Inherited;
    std::vector<TFormReadWarning> Warnings;
};

struct TFormReadOptions {
    // Where kept parts and inherited names go; with KeepFaults, what cannot be read (an
    // unknown class, property or value, a reference that does not resolve) is kept there and
    // reading goes on. Without, the first fault fails the read.
    TFormKeptParts* Kept = nullptr;
    bool KeepFaults = false;
    // `inherited` entries the root lacks are read as new components.
    bool InheritedAsOwn = false;
    // A handler the root's class does not publish: the method to bind, or null.
    std::function<const TMethodEntry*(const std::string& name, PTypeInfo eventType)> MissingMethod;
};

// ---- Reading.

// Reads parsed form text. With a root, the text describes that root: its header's class must
// be the root's class or an ancestor of it. Without one the root is created by class name
// with the given owner. Returns the root. On an error, the components this call created are
// freed and EReadError names the source, the line and the fault.
TComponent* ReadComponentTree(const TFormObjectNode& tree, TComponent* rootOrNull,
                              TComponent* owner, const TFormSource& source);
TComponent* ReadComponentTree(const TFormObjectNode& tree, TComponent* rootOrNull,
                              TComponent* owner, const TFormSource& source,
                              const TFormReadOptions& options);

// Form files: errors read "form.dfm:12: ...".
TComponent* ReadComponentFromText(const std::string& text, TComponent* rootOrNull,
                                  TComponent* owner, const std::string& sourceName);

// The RCDATA resource `name` of a module (a form resource is named after its class,
// upper-cased): EResNotFound when missing; errors read "TFORM1 (line 12): ...". Without a
// root the root is created, unowned, and the caller frees it. Returns the root.
TComponent* ReadComponentResource(TComponent* root, HMODULE module, const std::string& name);

// Reads the form resources of the instance's class and of its ancestors below rootAncestor,
// the most distant ancestor first, each from the module that declared the class. False when
// none of those classes has a resource.
bool InitInheritedComponent(TComponent* instance, TClass rootAncestor);

#pragma GCC visibility pop
