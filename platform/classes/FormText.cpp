#include "classes/FormText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

using kvr_detail::HexDigitValue;

namespace {
TFormValue OfKind(TFormValueKind kind, int line) {
    TFormValue r;
    r.Kind = kind;
    r.Line = line;
    return r;
}
} // namespace

struct TFormValue::TParts {
    std::vector<std::string> Names;
    std::vector<TFormValue> Items;
    std::vector<TFormCollectionItem> CollectionItems;
    std::shared_ptr<const TFormStringList> StringItems;
};

void TFormValue::TPartsDelete::operator()(TParts* parts) const {
    delete parts;
}

TFormValue::TFormValue(const TFormValue& other)
    : Kind(other.Kind), Hex(other.Hex), Line(other.Line), Int(other.Int), Float(other.Float),
      Str(other.Str) {
    if (other.FParts) FParts.reset(new TParts(*other.FParts));
}

TFormValue& TFormValue::operator=(const TFormValue& other) {
    if (this != &other) *this = TFormValue(other);
    return *this;
}

TFormValue::TParts& TFormValue::Parts() {
    if (!FParts) FParts.reset(new TParts);
    return *FParts;
}

namespace {
const struct {
    std::vector<std::string> Names;
    std::vector<TFormValue> Items;
    std::vector<TFormCollectionItem> CollectionItems;
} kNoParts;
} // namespace

std::vector<std::string>& TFormValue::Names() {
    return Parts().Names;
}
const std::vector<std::string>& TFormValue::Names() const {
    return FParts ? FParts->Names : kNoParts.Names;
}
std::vector<TFormValue>& TFormValue::Items() {
    return Parts().Items;
}
const std::vector<TFormValue>& TFormValue::Items() const {
    return FParts ? FParts->Items : kNoParts.Items;
}
std::vector<TFormCollectionItem>& TFormValue::CollectionItems() {
    return Parts().CollectionItems;
}
const std::vector<TFormCollectionItem>& TFormValue::CollectionItems() const {
    return FParts ? FParts->CollectionItems : kNoParts.CollectionItems;
}

void TFormValue::Clear() {
    Kind = TFormValueKind::Integer;
    Hex = false;
    Line = 0;
    Int = 0;
    Float = 0;
    Str.clear();
    if (FParts) {
        FParts->Names.clear();
        FParts->Items.clear();
        FParts->CollectionItems.clear();
        FParts->StringItems.reset();
    }
}

const TFormStringList* TFormValue::StringItems() const {
    return FParts ? FParts->StringItems.get() : nullptr;
}

void TFormValue::SetStringItems(TFormStringList strings) {
    Parts().StringItems = std::make_shared<const TFormStringList>(std::move(strings));
}

size_t TFormValue::ListCount() const {
    const TFormStringList* strings = StringItems();
    return Items().size() + (strings ? strings->Strings.Count() : 0);
}

TFormValue TFormValue::ListItem(size_t index) const {
    if (index < Items().size()) return Items()[index];
    index -= Items().size();
    const TFormStringList* strings = StringItems();
    if (!strings || index >= strings->Strings.Count())
        throw std::out_of_range("list item index out of range");
    return MakeString(std::string(strings->Strings[index]),
                      index < strings->Lines.size() ? strings->Lines[index] : 0);
}

TFormValue TFormValue::MakeInteger(int64_t v, int line) {
    TFormValue r = OfKind(TFormValueKind::Integer, line);
    r.Int = v;
    return r;
}
TFormValue TFormValue::MakeFloat(double v, int line) {
    TFormValue r = OfKind(TFormValueKind::Float, line);
    r.Float = v;
    return r;
}
TFormValue TFormValue::MakeString(std::string v, int line) {
    TFormValue r = OfKind(TFormValueKind::String, line);
    r.Str = std::move(v);
    return r;
}
TFormValue TFormValue::MakeIdent(std::string v, int line) {
    TFormValue r = OfKind(TFormValueKind::Identifier, line);
    r.Str = std::move(v);
    return r;
}
TFormValue TFormValue::MakeSet(std::vector<std::string> names, int line) {
    TFormValue r = OfKind(TFormValueKind::Set, line);
    if (!names.empty()) r.Names() = std::move(names);
    return r;
}
TFormValue TFormValue::MakeList(std::vector<TFormValue> items, int line) {
    TFormValue r = OfKind(TFormValueKind::List, line);
    if (!items.empty()) r.Items() = std::move(items);
    return r;
}
TFormValue TFormValue::MakeStringList(TFormStringList strings, int line) {
    TFormValue r = OfKind(TFormValueKind::List, line);
    r.SetStringItems(std::move(strings));
    return r;
}
TFormValue TFormValue::MakeBinary(std::string bytes, int line) {
    TFormValue r = OfKind(TFormValueKind::Binary, line);
    r.Str = std::move(bytes);
    return r;
}

std::string FormErrorText(const TFormSource& source, int line, const std::string& what) {
    std::string name = source.Name.empty() ? std::string("form text") : source.Name;
    // What the file said goes in cut: a 5000-digit number is no help repeated whole.
    const std::string shown = ShortenForMessage(what);
    if (source.IsResource) return name + " (line " + IntToStr(line) + "): " + shown;
    return name + ":" + IntToStr(line) + ": " + shown;
}

void RaiseFormError(const TFormSource& source, int line, const std::string& what) {
    throw EReadError(FormErrorText(source, line, what));
}

namespace {

enum class TTok : uint8_t { End, Ident, Integer, Float, String, Symbol };

// Identifiers and numbers refer into the text; a string refers into it too when it is one
// quoted piece without doubled quotes, and else into the lexer's buffer, until the next token.
struct TToken {
    TTok Kind = TTok::End;
    std::string_view Text; // identifier or string contents; the spelling of numbers
    int64_t Int = 0;
    bool Hex = false;
    double Float = 0;
    char Sym = 0;
    int Line = 1;
};

// Character classes, looked up in one table: the lexer asks for every byte of the text.
enum : uint8_t { kIdentStart = 1, kDigit = 2, kSymbol = 4, kBlank = 8, kLineEnd = 16 };
constexpr std::array<uint8_t, 256> MakeCharClasses() {
    std::array<uint8_t, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c)
        t[static_cast<size_t>(c)] = t[static_cast<size_t>(c + 'a' - 'A')] = kIdentStart;
    t['_'] = kIdentStart;
    for (int c = '0'; c <= '9'; ++c)
        t[static_cast<size_t>(c)] = kDigit;
    for (char c : std::string_view("=:[](){}<>,+."))
        t[static_cast<unsigned char>(c)] = kSymbol;
    for (int c = 0; c <= ' '; ++c)
        t[static_cast<size_t>(c)] = kBlank;
    t['\r'] = t['\n'] = kLineEnd;
    return t;
}
constexpr std::array<uint8_t, 256> kCharClasses = MakeCharClasses();
uint8_t CharClass(char c) {
    return kCharClasses[static_cast<unsigned char>(c)];
}
bool IsIdentChar(char c) {
    return CharClass(c) & (kIdentStart | kDigit);
}
bool IsDigit(char c) {
    return CharClass(c) & kDigit;
}
// ASCII case-insensitive equality with a lower-case word, without building copies.
bool IsKeyword(std::string_view text, const char* word) {
    size_t i = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (word[i] == 0 || c != word[i]) return false;
    }
    return word[i] == 0;
}

std::string CharText(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u > 32 && u < 127) return std::string("'") + c + "'";
    return "#" + IntToStr(u);
}

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

class TLexer {
public:
    TLexer(const std::string& text, const TFormSource& source) : S(text), Source(source) {}

    const TToken& Tok() const { return Cur; }
    int Line() const { return FLine; }

    [[noreturn]] void Fail(int line, const std::string& what) const {
        RaiseFormError(Source, line, what);
    }

    // Hot: every token passes here. The text ends in a NUL (std::string's data()), which no
    // name, number or space run takes, so those loops need no bound of their own.
    void Advance() {
        SkipBlanks();
        // Only what every token has is reset; numbers set their own fields.
        Cur.Kind = TTok::End;
        Cur.Text = {};
        Cur.Line = FLine;
        const char* s = S.data();
        const size_t start = P;
        if (start >= S.size()) return;
        const char c = s[start];
        const uint8_t kind = CharClass(c);
        if (kind & kIdentStart) {
            size_t p = start + 1;
            while (CharClass(s[p]) & (kIdentStart | kDigit))
                ++p;
            P = p;
            Cur.Kind = TTok::Ident;
            Cur.Text = std::string_view(s + start, p - start);
        } else if (kind & kSymbol) {
            Cur.Kind = TTok::Symbol;
            Cur.Sym = c;
            ++P;
        } else if (c == '\'' || c == '#') {
            ReadString();
        } else if ((kind & kDigit) || c == '$' ||
                   (c == '-' && start + 1 < S.size() &&
                    (IsDigit(s[start + 1]) || s[start + 1] == '$'))) {
            if (!ReadSmallInteger()) ReadNumber();
        } else {
            Fail(FLine, "unexpected character " + CharText(c));
        }
    }

    // The bytes of `{ ... }`; the current token is the opening brace.
    std::string ReadBinary() {
        int startLine = Cur.Line;
        std::string bytes;
        int high = -1;
        for (;;) {
            if (P >= S.size()) Fail(startLine, "unterminated binary data: expected '}'");
            char c = S[P];
            if (c == '}') {
                ++P;
                break;
            }
            if (NewLine()) continue;
            if (static_cast<unsigned char>(c) <= ' ') {
                ++P;
                continue;
            }
            int v = HexDigitValue(c);
            if (v < 0) Fail(FLine, "invalid character " + CharText(c) + " in binary data");
            if (high < 0) {
                high = v;
            } else {
                bytes += static_cast<char>(high * 16 + v);
                high = -1;
            }
            ++P;
        }
        if (high >= 0) Fail(FLine, "odd number of hex digits in binary data");
        return bytes;
    }

private:
    // Consumes one line break (CR LF, LF or CR) and counts it.
    bool NewLine() {
        if (S[P] == '\r') {
            ++P;
            if (P < S.size() && S[P] == '\n') ++P;
        } else if (S[P] == '\n') {
            ++P;
        } else {
            return false;
        }
        ++FLine;
        return true;
    }

    // Runs over every byte of indentation: kept in locals, as the stores of a member would
    // be redone each byte; runs of spaces go first, bounded by the text's closing NUL.
    void SkipBlanks() {
        const char* s = S.data();
        const size_t n = S.size();
        size_t p = P;
        int line = FLine;
        for (;;) {
            while (s[p] == ' ')
                ++p;
            if (p >= n) break;
            const uint8_t kind = CharClass(s[p]);
            if (!(kind & (kBlank | kLineEnd))) break;
            if (kind & kLineEnd) {
                if (s[p] == '\r' && s[p + 1] == '\n') ++p;
                ++line;
            }
            ++p;
        }
        P = p;
        FLine = line;
    }

    // A plain decimal integer of up to 18 digits, as most numbers in a form are: false, with
    // nothing read, for anything else (a sign, hex, a fraction, an exponent, a letter after).
    bool ReadSmallInteger() {
        const char* s = S.data();
        size_t p = P;
        int64_t value = 0;
        while (IsDigit(s[p]) && p - P < 18)
            value = value * 10 + (s[p++] - '0');
        const char next = s[p];
        if (p == P || IsDigit(next) || IsIdentChar(next) || next == '.') return false;
        Cur.Kind = TTok::Integer;
        Cur.Hex = false;
        Cur.Int = value;
        Cur.Text = std::string_view(s + P, p - P);
        P = p;
        return true;
    }

    void ReadString() {
        Cur.Kind = TTok::String;
        // The common case: one quoted piece with nothing to undo, taken as it stands.
        if (S[P] == '\'') {
            size_t end = S.find_first_of("'\r\n", P + 1);
            if (end != std::string::npos && S[end] == '\'' &&
                (end + 1 >= S.size() || (S[end + 1] != '\'' && S[end + 1] != '#'))) {
                Cur.Text = std::string_view(S).substr(P + 1, end - P - 1);
                P = end + 1;
                return;
            }
        }
        std::string& out = Buffer;
        out.clear();
        while (P < S.size()) {
            if (S[P] == '\'') {
                ++P;
                for (;;) {
                    if (P >= S.size() || S[P] == '\r' || S[P] == '\n')
                        Fail(FLine, "unterminated string");
                    if (S[P] == '\'') {
                        if (P + 1 < S.size() && S[P + 1] == '\'') {
                            out += '\'';
                            P += 2;
                            continue;
                        }
                        ++P;
                        break;
                    }
                    out += S[P++];
                }
            } else if (S[P] == '#') {
                ++P;
                uint32_t code = 0;
                int digits = 0;
                bool hex = P < S.size() && S[P] == '$';
                if (hex) ++P;
                while (P < S.size() && (hex ? HexDigitValue(S[P]) >= 0 : IsDigit(S[P]))) {
                    code = code * (hex ? 16 : 10) +
                           static_cast<uint32_t>(hex ? HexDigitValue(S[P]) : S[P] - '0');
                    if (code > 0x10FFFF) Fail(FLine, "character code after '#' out of range");
                    ++digits;
                    ++P;
                }
                if (digits == 0) Fail(FLine, "expected a character code after '#'");
                if (code <= 255)
                    out += static_cast<char>(code);
                else
                    AppendUtf8(out, code);
            } else {
                break;
            }
        }
        Cur.Text = out;
    }

    void ReadNumber() {
        size_t start = P;
        bool negative = S[P] == '-';
        if (negative) ++P;
        if (S[P] == '$') {
            ++P;
            uint64_t value = 0;
            int digits = 0;
            while (P < S.size() && HexDigitValue(S[P]) >= 0) {
                if (value > (UINT64_MAX >> 4)) Fail(FLine, "integer out of range");
                value = value * 16 + static_cast<uint64_t>(HexDigitValue(S[P]));
                ++digits;
                ++P;
            }
            if (digits == 0) Fail(FLine, "expected hex digits after '$'");
            if (P < S.size() && IsIdentChar(S[P]))
                Fail(FLine, "invalid number " + S.substr(start, P + 1 - start));
            if (value > static_cast<uint64_t>(INT64_MAX)) Fail(FLine, "integer out of range");
            Cur.Kind = TTok::Integer;
            Cur.Hex = true;
            Cur.Int = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
            Cur.Text = std::string_view(S).substr(start, P - start);
            return;
        }
        while (P < S.size() && IsDigit(S[P]))
            ++P;
        bool isFloat = false;
        if (P + 1 < S.size() && S[P] == '.' && IsDigit(S[P + 1])) {
            isFloat = true;
            ++P;
            while (P < S.size() && IsDigit(S[P]))
                ++P;
        }
        if (P < S.size() && (S[P] == 'e' || S[P] == 'E')) {
            size_t q = P + 1;
            if (q < S.size() && (S[q] == '+' || S[q] == '-')) ++q;
            if (q < S.size() && IsDigit(S[q])) {
                isFloat = true;
                P = q;
                while (P < S.size() && IsDigit(S[P]))
                    ++P;
            }
        }
        if (P < S.size() && IsIdentChar(S[P]))
            Fail(FLine, "invalid number " + S.substr(start, P + 1 - start));
        Cur.Text = std::string_view(S).substr(start, P - start);
        const char* first = Cur.Text.data();
        const char* last = first + Cur.Text.size();
        if (isFloat) {
            double value = 0;
            auto r = std::from_chars(first, last, value);
            if (r.ec != std::errc() || r.ptr != last || !std::isfinite(value))
                Fail(FLine, "floating-point number " + std::string(Cur.Text) + " out of range");
            Cur.Kind = TTok::Float;
            Cur.Float = value;
        } else {
            int64_t value = 0;
            auto r = std::from_chars(first, last, value);
            if (r.ec != std::errc() || r.ptr != last)
                Fail(FLine, "integer " + std::string(Cur.Text) + " out of range");
            Cur.Kind = TTok::Integer;
            Cur.Hex = false;
            Cur.Int = value;
        }
    }

    const std::string& S;
    const TFormSource& Source;
    size_t P = 0;
    int FLine = 1;
    TToken Cur;
    std::string Buffer; // the contents of a string that had to be undone
};

class TParser {
public:
    TParser(const std::string& text, const TFormSource& source)
        : Levels(static_cast<size_t>(kMaxFormNesting) + 2), Lex(text, source) {}

    TFormObjectNode ParseRoot() {
        StartRoot();
        TFormObjectNode root = ParseObject(1);
        EndRoot();
        return root;
    }

    // False, with nothing more told, where an object has properties after one of its children.
    bool VisitRoot(TFormObjectVisitor& visitor) {
        Visitor = &visitor;
        StartRoot();
        try {
            VisitObject(1);
        } catch (const TPropertiesAfterChildren&) {
            return false;
        }
        EndRoot();
        return true;
    }

private:
    struct TPropertiesAfterChildren {};

    void StartRoot() {
        Lex.Advance();
        if (!IsHeaderWord())
            Lex.Fail(Tok().Line, "expected 'object', 'inherited' or 'inline', found " + Describe());
    }
    void EndRoot() {
        if (Tok().Kind != TTok::End)
            Lex.Fail(Tok().Line, "unexpected " + Describe() + " after the final 'end'");
    }

    const TToken& Tok() const { return Lex.Tok(); }

    // Asked several times of every name: its length decides most of them.
    template <size_t N> bool IsWord(const char (&word)[N]) const {
        return Tok().Kind == TTok::Ident && Tok().Text.size() == N - 1 &&
               IsKeyword(Tok().Text, word);
    }
    bool IsSym(char c) const { return Tok().Kind == TTok::Symbol && Tok().Sym == c; }
    bool IsHeaderWord() const {
        return IsWord("object") || IsWord("inherited") || IsWord("inline");
    }
    // Words that end or open a block are never names or values: `Left =` followed by `end`
    // is a missing value, not the identifier "end".
    bool IsName() const { return Tok().Kind == TTok::Ident && !IsWord("end") && !IsHeaderWord(); }

    std::string Describe() const {
        const TToken& t = Tok();
        switch (t.Kind) {
        case TTok::End:
            return "end of text";
        case TTok::Ident:
            return "'" + std::string(t.Text) + "'";
        case TTok::Integer:
        case TTok::Float:
            return "number " + std::string(t.Text);
        case TTok::String:
            return "a string";
        case TTok::Symbol:
            return std::string("'") + t.Sym + "'";
        }
        return "?";
    }

    [[noreturn]] void Expected(const std::string& what) const {
        Lex.Fail(Tok().Line, "expected " + what + ", found " + Describe());
    }

    void CheckDepth(int depth) const {
        if (depth > kMaxFormNesting)
            Lex.Fail(Tok().Line, "nesting deeper than " + IntToStr(kMaxFormNesting) + " levels");
    }

    TFormObjectNode ParseObject(int depth) {
        CheckDepth(depth);
        TFormObjectNode node;
        ParseHeader(node);
        // Properties go straight into the node, its vector made as large as the last object of
        // the class needed: the objects of one class in a form mostly store the same ones.
        size_t& expected = PropertyCounts[node.ClassName];
        node.Properties.reserve(expected);
        // Children are gathered per nesting level and moved into a vector of their exact size:
        // one allocation rather than one per doubling.
        TLevel& level = Levels[static_cast<size_t>(depth)];
        const size_t firstChild = level.Children.size();
        for (;;) {
            if (IsWord("end")) {
                Lex.Advance();
                break;
            }
            if (IsHeaderWord())
                level.Children.push_back(ParseObject(depth + 1));
            else if (Tok().Kind == TTok::Ident)
                ParseProperty(node.Properties.emplace_back(), depth);
            else
                ExpectedMember(node);
        }
        // More room than a quarter over what was used goes: a tree stays the size it needs.
        if (node.Properties.capacity() > node.Properties.size() + node.Properties.size() / 4)
            node.Properties.shrink_to_fit();
        expected = node.Properties.size();
        MoveTail(level.Children, firstChild, node.Children);
        return node;
    }

    // As ParseObject, telling the visitor instead of building nodes: each level's node and
    // properties are parsed into the same storage object after object, so a read allocates
    // next to nothing.
    void VisitObject(int depth) {
        CheckDepth(depth);
        TLevel& level = Levels[static_cast<size_t>(depth)];
        TFormObjectNode& node = level.Node;
        ParseHeader(node);
        size_t count = 0;
        bool told = false;
        auto tell = [&] {
            Visitor->BeginObject(
                node, std::span<const TFormProperty>(level.Properties.data(), count), depth);
            told = true;
        };
        for (;;) {
            if (IsWord("end")) {
                Lex.Advance();
                break;
            }
            if (IsHeaderWord()) {
                if (!told) tell();
                VisitObject(depth + 1);
            } else if (Tok().Kind == TTok::Ident) {
                if (told) throw TPropertiesAfterChildren{};
                if (count == level.Properties.size())
                    level.Properties.emplace_back();
                else
                    level.Properties[count].Value.Clear();
                ParseProperty(level.Properties[count++], depth);
            } else {
                ExpectedMember(node);
            }
        }
        if (!told) tell();
        Visitor->EndObject();
    }

    // From the `object`, `inherited` or `inline` through the optional `[n]`.
    void ParseHeader(TFormObjectNode& node) {
        node.Line = Tok().Line;
        node.Kind = IsWord("object")      ? TFormHeaderKind::Object
                    : IsWord("inherited") ? TFormHeaderKind::Inherited
                                          : TFormHeaderKind::Inline;
        std::string_view word = Tok().Text;
        Lex.Advance();
        if (!IsName()) Expected("a component name or class name after '" + std::string(word) + "'");
        // The first name may be the class name: it is copied before the next token, which
        // may reuse the lexer's buffer.
        node.Name = Tok().Text;
        Lex.Advance();
        if (IsSym(':')) {
            Lex.Advance();
            if (!IsName()) Expected("a class name after '" + node.Name + ":'");
            node.ClassName = Tok().Text;
            Lex.Advance();
        } else {
            node.ClassName.swap(node.Name);
            node.Name.clear();
        }
        node.Position = -1;
        if (IsSym('[')) {
            Lex.Advance();
            if (Tok().Kind != TTok::Integer || Tok().Int < 0 || Tok().Int > INT32_MAX)
                Expected("a position after '['");
            node.Position = static_cast<int>(Tok().Int);
            Lex.Advance();
            if (!IsSym(']')) Expected("']' after the position");
            Lex.Advance();
        }
    }

    // What stands where an object's property, child or `end` should.
    [[noreturn]] void ExpectedMember(const TFormObjectNode& node) const {
        const std::string& what = node.Name.empty() ? node.ClassName : node.Name;
        if (Tok().Kind == TTok::End)
            Lex.Fail(Tok().Line, "expected 'end' of object '" + what + "' begun at line " +
                                     IntToStr(node.Line) + ", found end of text");
        Expected("a property name, 'object' or 'end' in object '" + what + "'");
    }

    // Into the place it is kept: a property is as big as a cache line or two, moved at a cost.
    void ParseProperty(TFormProperty& prop, int depth) {
        prop.Line = Tok().Line;
        prop.Name = Tok().Text;
        Lex.Advance();
        while (IsSym('.')) {
            Lex.Advance();
            if (Tok().Kind != TTok::Ident) Expected("a property name after '" + prop.Name + ".'");
            prop.Name += '.';
            prop.Name += Tok().Text;
            Lex.Advance();
        }
        if (!IsSym('=')) Expected("'=' after property name '" + prop.Name + "'");
        Lex.Advance();
        ParseValue(prop.Value, depth + 1, &prop.Name);
    }

    // `property` names the property whose value this is; list items have none.
    void ParseValue(TFormValue& v, int depth, const std::string* property) {
        CheckDepth(depth);
        auto what = [&] {
            return property ? "a value for property '" + *property + "'"
                            : std::string("a list item or ')'");
        };
        v.Line = Tok().Line;
        switch (Tok().Kind) {
        case TTok::Integer:
            v.Kind = TFormValueKind::Integer;
            v.Int = Tok().Int;
            v.Hex = Tok().Hex;
            Lex.Advance();
            return;
        case TTok::Float:
            v.Kind = TFormValueKind::Float;
            v.Float = Tok().Float;
            Lex.Advance();
            return;
        case TTok::String:
            v.Kind = TFormValueKind::String;
            v.Str = Tok().Text;
            Lex.Advance();
            JoinPieces(v.Str.size(), [&](std::string_view piece) { v.Str += piece; });
            return;
        case TTok::Ident:
            if (!IsName()) Expected(what());
            v.Kind = TFormValueKind::Identifier;
            v.Str = Tok().Text;
            Lex.Advance();
            while (IsSym('.')) {
                Lex.Advance();
                if (Tok().Kind != TTok::Ident) Expected("a name after '" + v.Str + ".'");
                v.Str += '.';
                v.Str += Tok().Text;
                Lex.Advance();
            }
            return;
        case TTok::Symbol:
            break;
        case TTok::End:
            Expected(what());
        }
        switch (Tok().Sym) {
        case '[':
            v.Kind = TFormValueKind::Set;
            Lex.Advance();
            if (IsSym(']')) {
                Lex.Advance();
                return;
            }
            v.Names().reserve(4); // most sets are short: one allocation, not one per doubling
            for (;;) {
                if (Tok().Kind == TTok::Ident || (Tok().Kind == TTok::Integer && !Tok().Hex))
                    v.Names().push_back(Tok().Kind == TTok::Ident ? std::string(Tok().Text)
                                                                  : IntToStr(Tok().Int));
                else
                    Expected("a set element name");
                Lex.Advance();
                if (IsSym(']')) break;
                if (!IsSym(',')) Expected("',' or ']' in set");
                Lex.Advance();
            }
            Lex.Advance();
            return;
        case '(':
            v.Kind = TFormValueKind::List;
            Lex.Advance();
            ParseListItems(v, depth + 1);
            Lex.Advance();
            return;
        case '<':
            v.Kind = TFormValueKind::Collection;
            Lex.Advance();
            while (!IsSym('>')) {
                if (!IsWord("item")) Expected("'item' or '>' in collection");
                TFormCollectionItem item;
                item.Line = Tok().Line;
                Lex.Advance();
                while (!IsWord("end")) {
                    if (Tok().Kind != TTok::Ident)
                        Expected("a property name or 'end' in collection item");
                    ParseProperty(item.Properties.emplace_back(), depth + 1);
                }
                Lex.Advance();
                v.CollectionItems().push_back(std::move(item));
            }
            Lex.Advance();
            return;
        case '{':
            v.Kind = TFormValueKind::Binary;
            v.Str = Lex.ReadBinary();
            Lex.Advance();
            return;
        default:
            Expected(what());
        }
    }

    // The pieces after a string's first, each after a '+'; `length` is the string's so far.
    template <class Append> void JoinPieces(size_t length, Append&& append) {
        while (IsSym('+')) {
            Lex.Advance();
            if (Tok().Kind != TTok::String) Expected("a string after '+'");
            if (length + Tok().Text.size() > kMaxFormTextSize)
                Lex.Fail(Tok().Line, "string too long");
            length += Tok().Text.size();
            append(Tok().Text);
            Lex.Advance();
        }
    }

    // The items of a list up to its ')'. Strings go into one packed list while no other kind
    // of value comes; one that does turns them into values, and the rest follow as values
    // (a list inside then reuses the gathering list: this one is done with it).
    void ParseListItems(TFormValue& list, int depth) {
        TFormStringList& strings = Strings;
        strings.Strings.Clear();
        strings.Lines.clear();
        bool packing = true;
        while (!IsSym(')')) {
            if (Tok().Kind == TTok::End)
                Lex.Fail(Tok().Line, "expected ')' to close the list begun at line " +
                                         IntToStr(list.Line) + ", found end of text");
            if (!packing || Tok().Kind != TTok::String) {
                std::vector<TFormValue>& items = list.Items();
                if (packing) {
                    packing = false;
                    items.reserve(strings.Strings.Count() + 1);
                    for (size_t i = 0; i < strings.Strings.Count(); ++i)
                        items.push_back(TFormValue::MakeString(std::string(strings.Strings[i]),
                                                               strings.Lines[i]));
                }
                ParseValue(items.emplace_back(), depth, nullptr);
                continue;
            }
            CheckDepth(depth);
            strings.Lines.push_back(Tok().Line);
            // Copied before the next token: the text may be in the lexer's buffer.
            strings.Strings.Add(Tok().Text);
            size_t length = Tok().Text.size();
            Lex.Advance();
            JoinPieces(length,
                       [&](std::string_view piece) { strings.Strings.AppendToLast(piece); });
        }
        if (packing && !strings.Strings.Empty()) {
            // A short list is kept in one of its exact size, the gathering one reused for the
            // next; a long one takes the gathering list itself (no copy; the room it has left
            // was never touched).
            constexpr size_t kCopiedBelow = 64 * 1024;
            if (strings.Strings.TotalSize() >= kCopiedBelow) {
                list.SetStringItems(std::move(strings));
                strings = TFormStringList();
                return;
            }
            TFormStringList exact;
            exact.Strings.Reserve(strings.Strings.Count(), strings.Strings.TotalSize());
            for (size_t i = 0; i < strings.Strings.Count(); ++i)
                exact.Strings.Add(strings.Strings[i]);
            exact.Lines.assign(strings.Lines.begin(), strings.Lines.end());
            list.SetStringItems(std::move(exact));
        }
    }

    struct TLevel {
        std::vector<TFormObjectNode> Children;
        TFormObjectNode Node;                  // visiting: the object being parsed
        std::vector<TFormProperty> Properties; // visiting: its properties, and room for more
    };
    template <class T>
    static void MoveTail(std::vector<T>& from, size_t first, std::vector<T>& to) {
        to.reserve(from.size() - first);
        for (size_t i = first; i < from.size(); ++i)
            to.push_back(std::move(from[i]));
        from.resize(first);
    }

    std::vector<TLevel> Levels; // indexed by nesting depth, kept from node to node
    std::unordered_map<std::string, size_t> PropertyCounts; // by class name, see ParseObject
    TFormStringList Strings; // a list's strings while it is read, kept from list to list
    TFormObjectVisitor* Visitor = nullptr;
    TLexer Lex;
};

// ---- UTF-8: form files that start with its mark, and characters above the code page

bool HasUtf8Mark(const std::string& text) {
    return text.rfind("\xEF\xBB\xBF", 0) == 0;
}

// The code point of the UTF-8 sequence at `at` and its length; 0 length when it is none.
uint32_t DecodeUtf8(const std::string& text, size_t at, size_t& length) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    length = lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return length = 0;
    uint32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return length = 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF) return length = 0;
    return code;
}

// ---- Printing

constexpr size_t kPieceLength = 64;
constexpr size_t kHexPerLine = 64;

std::string Indent(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

// The length of the UTF-8 sequence of a character above 255 at `at`, or 0. The lexer holds
// such characters (#8594, or one a UTF-8 file has that the code page lacks) so.
size_t WideCharAt(const std::string& text, size_t at, uint32_t& code) {
    size_t length = 0;
    if (static_cast<unsigned char>(text[at]) < 0xC4) return 0; // lead bytes of 256 and above
    code = DecodeUtf8(text, at, length);
    return code > 255 ? length : 0;
}

std::vector<std::string> StringPieces(const std::string& s) {
    std::vector<std::string> pieces;
    if (s.size() <= kPieceLength) {
        pieces.push_back(QuoteFormString(s));
        return pieces;
    }
    for (size_t i = 0; i < s.size();) {
        size_t end = std::min(i + kPieceLength, s.size());
        // A piece does not end inside a character written as #nnnn.
        uint32_t code = 0;
        for (size_t back = 1; back < 4 && end < s.size() && end >= i + back; ++back) {
            size_t length = WideCharAt(s, end - back, code);
            if (length > back) {
                end = end - back + length;
                break;
            }
        }
        pieces.push_back(QuoteFormString(s.substr(i, end - i)));
        i = end;
    }
    return pieces;
}

// The form files' own way: 16 significant digits in fixed notation with 18 decimals
// ("37987.599376388890000000"). Values that way would change, too large or too small for it,
// are written in the shortest form that reads back exactly.
std::string FixedFloatText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15e", v);
    std::string sci(buf);
    const size_t e = sci.find('e');
    const bool negative = sci[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (sci[i] != '.') digits += sci[i];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::atoi(sci.c_str() + e + 1);
    constexpr int kDecimals = 18;
    if (exponent >= 16 || exponent < -kDecimals) return {};
    std::string fixed;
    if (exponent >= 0) {
        digits.resize(std::max(digits.size(), static_cast<size_t>(exponent) + 1), '0');
        fixed = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<size_t>(exponent) + 1);
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    const size_t decimals = fixed.size() - fixed.find('.') - 1;
    if (decimals > kDecimals) return {};
    fixed.append(kDecimals - decimals, '0');
    if (negative) fixed.insert(0, "-");
    return std::strtod(fixed.c_str(), nullptr) == v ? fixed : std::string();
}

std::string FloatText(double v) {
    if (!std::isfinite(v))
        throw EWriteError("Cannot write a floating-point value that is not finite");
    if (std::string fixed = FixedFloatText(v); !fixed.empty()) return fixed;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

std::string IntText(const TFormValue& v) {
    if (!v.Hex) return IntToStr(v.Int);
    uint64_t mag = v.Int < 0 ? 0 - static_cast<uint64_t>(v.Int) : static_cast<uint64_t>(v.Int);
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, mag, 16);
    std::string hex(buf, r.ptr);
    for (char& c : hex)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::string(v.Int < 0 ? "-$" : "$") + hex;
}

void PrintProperties(std::string& out, const std::vector<TFormProperty>& props, int indent);

void PrintString(std::string& out, const std::string& s, int indent) {
    auto pieces = StringPieces(s);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += " +\n" + Indent(indent);
        out += pieces[i];
    }
}

// Writes a value that starts on the current line; continuation lines are indented by `indent`.
void PrintValue(std::string& out, const TFormValue& v, int indent) {
    switch (v.Kind) {
    case TFormValueKind::Integer:
        out += IntText(v);
        break;
    case TFormValueKind::Float:
        out += FloatText(v.Float);
        break;
    case TFormValueKind::Identifier:
        out += v.Str;
        break;
    case TFormValueKind::String:
        PrintString(out, v.Str, indent);
        break;
    case TFormValueKind::Set:
        out += '[';
        for (size_t i = 0; i < v.Names().size(); ++i) {
            if (i) out += ", ";
            out += v.Names()[i];
        }
        out += ']';
        break;
    case TFormValueKind::List:
        out += '(';
        for (const TFormValue& item : v.Items()) {
            out += '\n' + Indent(indent);
            PrintValue(out, item, indent);
        }
        if (const TFormStringList* strings = v.StringItems()) {
            std::string item; // one buffer for all: no allocation per line
            for (size_t i = 0; i < strings->Strings.Count(); ++i) {
                out += '\n';
                out.append(static_cast<size_t>(indent), ' ');
                item.assign(strings->Strings[i]);
                PrintString(out, item, indent);
            }
        }
        out += ')';
        break;
    case TFormValueKind::Collection:
        out += '<';
        for (const TFormCollectionItem& item : v.CollectionItems()) {
            out += '\n' + Indent(indent) + "item\n";
            PrintProperties(out, item.Properties, indent + 2);
            out += Indent(indent) + "end";
        }
        out += '>';
        break;
    case TFormValueKind::Binary: {
        static const char digits[] = "0123456789ABCDEF";
        out += '{';
        for (size_t i = 0; i < v.Str.size(); ++i) {
            if (i % (kHexPerLine / 2) == 0) out += '\n' + Indent(indent);
            unsigned char b = static_cast<unsigned char>(v.Str[i]);
            out += digits[b >> 4];
            out += digits[b & 15];
        }
        out += '}';
        break;
    }
    }
}

void PrintProperties(std::string& out, const std::vector<TFormProperty>& props, int indent) {
    for (const TFormProperty& p : props) {
        out += Indent(indent) + p.Name + " =";
        if (p.Value.Kind == TFormValueKind::String && p.Value.Str.size() > kPieceLength) {
            out += '\n' + Indent(indent + 2);
        } else {
            out += ' ';
        }
        PrintValue(out, p.Value, indent + 2);
        out += '\n';
    }
}

void PrintObject(std::string& out, const TFormObjectNode& node, int indent) {
    out += Indent(indent);
    out += node.Kind == TFormHeaderKind::Object      ? "object "
           : node.Kind == TFormHeaderKind::Inherited ? "inherited "
                                                     : "inline ";
    if (!node.Name.empty()) out += node.Name + ": ";
    out += node.ClassName;
    if (node.Position >= 0) out += " [" + IntToStr(node.Position) + "]";
    out += '\n';
    PrintProperties(out, node.Properties, indent + 2);
    for (const TFormObjectNode& child : node.Children)
        PrintObject(out, child, indent + 2);
    out += Indent(indent) + "end\n";
}

} // namespace

namespace {

int Cp1252Byte(uint32_t code) {
    if (code < 0x80) return static_cast<int>(code);
    for (int b = 0x80; b <= 0xFF; ++b)
        if (Cp1252ToUnicode(static_cast<uint8_t>(b)) == code) return b;
    return -1;
}

// Text after a UTF-8 mark, in the 8-bit code page of form text: a character the code page
// lacks becomes a #nnnn code, the quote closed around it inside a string. Bytes that are no
// UTF-8 stay as they are.
std::string FromUtf8FormText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool quoted = false;
    for (size_t i = 3; i < text.size();) {
        char c = text[i];
        size_t length = 0;
        uint32_t code = static_cast<unsigned char>(c) >= 0x80 ? DecodeUtf8(text, i, length) : 0;
        if (length == 0) {
            if (c == '\'') quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        i += length;
        int b = Cp1252Byte(code);
        if (b >= 0) {
            out += static_cast<char>(b);
        } else {
            out += std::string(quoted ? "'" : "") + "#" + IntToStr(static_cast<int64_t>(code)) +
                   (quoted ? "'" : "");
        }
    }
    return out;
}

} // namespace

namespace {
// Runs `parse` on a parser of the text in the code page the parser reads.
template <class Parse>
auto WithParser(const std::string& text, const TFormSource& source, Parse&& parse) {
    if (text.size() > kMaxFormTextSize)
        RaiseFormError(source, 1,
                       "form text larger than " + IntToStr(static_cast<int64_t>(kMaxFormTextSize)) +
                           " bytes");
    if (HasUtf8Mark(text)) {
        const std::string converted = FromUtf8FormText(text);
        TParser parser(converted, source);
        return parse(parser);
    }
    TParser parser(text, source);
    return parse(parser);
}
} // namespace

TFormObjectNode ParseFormText(const std::string& text, const TFormSource& source) {
    return WithParser(text, source, [](TParser& parser) { return parser.ParseRoot(); });
}

bool VisitFormText(const std::string& text, const TFormSource& source,
                   TFormObjectVisitor& visitor) {
    return WithParser(text, source, [&](TParser& parser) { return parser.VisitRoot(visitor); });
}

std::string PrintFormText(const TFormObjectNode& root) {
    std::string out;
    PrintObject(out, root, 0);
    return out;
}

std::string QuoteFormString(const std::string& text) {
    std::string out;
    bool open = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        uint32_t code = 0;
        size_t wide = static_cast<unsigned char>(c) >= 0x80 ? WideCharAt(text, i, code) : 0;
        if (static_cast<unsigned char>(c) < ' ' || wide) {
            if (open) out += '\'';
            open = false;
            out += '#' + IntToStr(wide ? code : static_cast<unsigned char>(c));
            if (wide) i += wide - 1;
        } else {
            if (!open) out += '\'';
            open = true;
            if (c == '\'') out += '\'';
            out += c;
        }
    }
    if (open) out += '\'';
    if (out.empty()) out = "''";
    return out;
}

std::string FormValueToText(const TFormValue& value) {
    switch (value.Kind) {
    case TFormValueKind::String:
        return QuoteFormString(value.Str);
    case TFormValueKind::List: {
        std::string out = "(";
        for (size_t i = 0; i < value.Items().size(); ++i) {
            if (i) out += ' ';
            out += FormValueToText(value.Items()[i]);
        }
        if (const TFormStringList* strings = value.StringItems()) {
            for (size_t i = 0; i < strings->Strings.Count(); ++i) {
                if (i || !value.Items().empty()) out += ' ';
                out += QuoteFormString(std::string(strings->Strings[i]));
            }
        }
        return out + ")";
    }
    case TFormValueKind::Collection: {
        std::string out = "<";
        for (const TFormCollectionItem& item : value.CollectionItems()) {
            out += " item";
            for (const TFormProperty& p : item.Properties)
                out += " " + p.Name + " = " + FormValueToText(p.Value);
            out += " end";
        }
        return out + (value.CollectionItems().empty() ? ">" : " >");
    }
    case TFormValueKind::Binary: {
        std::string out;
        PrintValue(out, value, 0);
        out.erase(std::remove(out.begin(), out.end(), '\n'), out.end());
        return out;
    }
    default: {
        std::string out;
        PrintValue(out, value, 0);
        return out;
    }
    }
}
