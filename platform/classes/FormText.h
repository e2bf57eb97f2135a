// The textual form format: a lexer and recursive-descent parser that turn form text into a
// tree of object nodes, and a printer that writes such a tree back in the canonical layout.
//
//   object Form1: TForm1
//     Caption = 'It''s'#13#10'done'
//     Font.Style = [fsBold]
//     Lines.Strings = (
//       'a'
//       'b')
//     object Button1: TButton
//       OnClick = Button1Click
//     end
//   end
//
// Every error raises EReadError naming the source, the line and what was expected.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "rtl/PackedStrings.h"
#include "rtl/SysUtils.h"

enum class TFormValueKind : uint8_t {
    Integer,    // 12, -3, $FF
    Float,      // 1.5, 1.5E3
    String,     // 'It''s'#13#10 'a' + 'b'
    Identifier, // True, clWindowText, FormCreate, nil, Other.Name
    Set,        // [fsBold, fsItalic]
    List,       // ( 'a' 'b' 12 )
    Collection, // < item ... end >
    Binary,     // { 0A0B }
};

struct TFormProperty;
struct TFormCollectionItem;

// A list of strings only, packed: the strings in one buffer, and the line each began on.
struct TFormStringList {
    TPackedStrings Strings;
    std::vector<int> Lines;
};

struct TFormValue {
    TFormValueKind Kind = TFormValueKind::Integer;
    bool Hex = false; // an integer written as $hex: printed back the same way
    int Line = 0;
    int64_t Int = 0;
    double Float = 0;
    // String: the text; Identifier: the name; Binary: the bytes.
    std::string Str;

    // Set: element names in order; List: the values; Collection: the items. Held apart, made
    // on first use: few values have any, and a form holds a value for every property.
    std::vector<std::string>& Names();
    const std::vector<std::string>& Names() const;
    std::vector<TFormValue>& Items();
    const std::vector<TFormValue>& Items() const;
    std::vector<TFormCollectionItem>& CollectionItems();
    const std::vector<TFormCollectionItem>& CollectionItems() const;
    // List: a list of strings only may hold them packed instead, Items empty; the parser
    // always does. Null when it does not. Copies share it; it never changes once made.
    const TFormStringList* StringItems() const;
    void SetStringItems(TFormStringList strings);
    // A list's items, however it holds them.
    size_t ListCount() const;
    TFormValue ListItem(size_t index) const;
    // Back to an empty integer, keeping the room the value had for the next one.
    void Clear();

    TFormValue() = default;
    TFormValue(const TFormValue& other);
    TFormValue(TFormValue&&) noexcept = default;
    TFormValue& operator=(const TFormValue& other);
    TFormValue& operator=(TFormValue&&) noexcept = default;
    ~TFormValue() = default;

    static TFormValue MakeInteger(int64_t v, int line = 0);
    static TFormValue MakeFloat(double v, int line = 0);
    static TFormValue MakeString(std::string v, int line = 0);
    static TFormValue MakeIdent(std::string v, int line = 0);
    static TFormValue MakeSet(std::vector<std::string> names, int line = 0);
    static TFormValue MakeList(std::vector<TFormValue> items, int line = 0);
    static TFormValue MakeStringList(TFormStringList strings, int line = 0);
    static TFormValue MakeBinary(std::string bytes, int line = 0);

private:
    struct TParts;
    struct TPartsDelete {
        void operator()(TParts* parts) const;
    };
    TParts& Parts();
    std::unique_ptr<TParts, TPartsDelete> FParts;
};

struct TFormProperty {
    std::string Name; // the path as written: "Caption", "Font.Style"
    TFormValue Value;
    int Line = 0;
};

// One item of a collection: its properties in order.
struct TFormCollectionItem {
    int Line = 0;
    std::vector<TFormProperty> Properties;
};

enum class TFormHeaderKind : uint8_t { Object, Inherited, Inline };

struct TFormObjectNode {
    TFormHeaderKind Kind = TFormHeaderKind::Object;
    std::string Name; // empty for `object TClass`
    std::string ClassName;
    int Position = -1; // the optional `[n]` after the class name, -1 when absent
    int Line = 0;
    std::vector<TFormProperty> Properties;
    std::vector<TFormObjectNode> Children;
};

// Where form text came from, for error messages: a resource reads "NAME (line 12): ...", a
// file "form.dfm:12: ...".
struct TFormSource {
    std::string Name;
    bool IsResource = false;
};

// The message of an error at a line of a source, as every form error spells it.
std::string FormErrorText(const TFormSource& source, int line, const std::string& what);
[[noreturn]] void RaiseFormError(const TFormSource& source, int line, const std::string& what);

// Limits that keep hostile input from exhausting the stack or memory.
constexpr size_t kMaxFormTextSize = 64u << 20;
constexpr int kMaxFormNesting = 64;

// Parses one top-level object; anything but blanks after its `end` is an error.
TFormObjectNode ParseFormText(const std::string& text, const TFormSource& source);

// Told of the objects of a form text in its order, each as soon as its properties are parsed
// and before its children. What a call is given is reused once it returns.
class TFormObjectVisitor {
public:
    // `header` has no properties or children of its own; the root is at depth 1.
    virtual void BeginObject(const TFormObjectNode& header,
                             std::span<const TFormProperty> properties, int depth) = 0;
    virtual void EndObject() = 0;

protected:
    ~TFormObjectVisitor() = default;
};

// Parses as ParseFormText does, with the same errors, telling `visitor` of each object rather
// than building a tree. Returns false, telling nothing more, at an object whose properties go
// on after one of its children: such a text is read from its tree, properties first.
bool VisitFormText(const std::string& text, const TFormSource& source, TFormObjectVisitor& visitor);

// Writes a tree in the canonical layout: two blanks per level, strings longer than 64
// characters split into pieces joined by `+`, binary data in lines of 64 hex digits.
std::string PrintFormText(const TFormObjectNode& root);
// One value as it stands after `=` (single-line forms only; lists and collections included).
std::string FormValueToText(const TFormValue& value);
// A string literal: printable runs quoted with '' doubled, control characters as #nn.
std::string QuoteFormString(const std::string& text);

#pragma GCC visibility pop
