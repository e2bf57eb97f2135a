// A small JSON reader for checking kvride's output.
#pragma once

#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Turns JSON text into a tree of plain values that tests index by member name or position. Parse
// runs a recursive descent over the text: one read position moves forward as Value picks a branch
// by the next character and calls itself for nested items. An object keeps its names and its
// values in two parallel lists, so members stay in text order. Text that ends early, a missing
// member and an index past the end raise exceptions, which fail the test.
struct TJsonValue {
    enum TKind { Null, Bool, Number, String, Array, Object } Kind = Null;
    bool B = false;
    int64_t N = 0;
    std::string S;
    std::vector<TJsonValue> Items;
    std::vector<std::string> Keys; // objects: Keys[i] names Items[i]

    bool IsNull() const { return Kind == Null; }
    const TJsonValue& operator[](const std::string& key) const {
        // A linear search in text order, so the first of two equal names wins.
        for (size_t i = 0; i < Keys.size(); ++i)
            if (Keys[i] == key) return Items[i];
        throw std::runtime_error("no member " + key);
    }
    const TJsonValue& operator[](size_t i) const { return Items.at(i); }
    bool Has(const std::string& key) const {
        for (const std::string& k : Keys)
            if (k == key) return true;
        return false;
    }
    // Takes S of each item in order; an item that is not a string contributes an empty string.
    std::vector<std::string> Strings() const {
        std::vector<std::string> out;
        for (const auto& i : Items)
            out.push_back(i.S);
        return out;
    }
};

class TJsonReader {
public:
    static TJsonValue Parse(const std::string& text) {
        TJsonReader r(text);
        TJsonValue v = r.Value();
        r.Blanks();
        // The value must be the whole text: "{} x" parses as an object and is then rejected here.
        if (r.FPos != text.size()) throw std::runtime_error("trailing text in JSON");
        return v;
    }

private:
    explicit TJsonReader(const std::string& text) : FText(text) {}
    void Blanks() {
        while (FPos < FText.size() && std::isspace(static_cast<unsigned char>(FText[FPos])))
            ++FPos;
    }
    char Next() {
        if (FPos >= FText.size()) throw std::runtime_error("JSON ends early");
        return FText[FPos++];
    }
    void Expect(char c) {
        Blanks();
        if (Next() != c) throw std::runtime_error(std::string("JSON: expected ") + c);
    }
    // Moves the position only on a match, so Value can try one word after another at the same
    // place.
    bool Word(const char* w) {
        size_t n = std::char_traits<char>::length(w);
        if (FText.compare(FPos, n, w) != 0) return false;
        FPos += n;
        return true;
    }
    std::string Str() {
        Expect('"');
        std::string out;
        for (char c = Next(); c != '"'; c = Next()) {
            if (c != '\\') {
                out += c;
                continue;
            }
            char e = Next();
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'u':
                out += static_cast<char>(std::stoi(FText.substr(FPos, 4), nullptr, 16));
                FPos += 4;
                break;
            default:
                out += e;
            }
        }
        return out;
    }
    TJsonValue Value() {
        Blanks();
        TJsonValue v;
        // At the end of the text c is '\0', which matches no branch; the number conversion at the
        // bottom then throws on the empty rest.
        char c = FPos < FText.size() ? FText[FPos] : '\0';
        if (c == '{') {
            v.Kind = TJsonValue::Object;
            ++FPos;
            Blanks();
            // The empty object is taken here because the loop below starts by requiring a name.
            if (FText[FPos] == '}') return ++FPos, v;
            for (;;) {
                // One name and then one value are added per round, which keeps Keys[i] matched
                // with Items[i].
                v.Keys.push_back(Str());
                Expect(':');
                v.Items.push_back(Value());
                Blanks();
                if (Next() == '}') return v;
            }
        }
        if (c == '[') {
            v.Kind = TJsonValue::Array;
            ++FPos;
            Blanks();
            if (FText[FPos] == ']') return ++FPos, v;
            for (;;) {
                v.Items.push_back(Value());
                Blanks();
                if (Next() == ']') return v;
            }
        }
        if (c == '"') {
            v.Kind = TJsonValue::String;
            v.S = Str();
            return v;
        }
        if (Word("null")) return v;
        if (Word("true")) return v.Kind = TJsonValue::Bool, v.B = true, v;
        if (Word("false")) return v.Kind = TJsonValue::Bool, v;
        size_t used = 0;
        v.Kind = TJsonValue::Number;
        // used receives how many characters the number took: for "68}" N becomes 68 and the
        // position moves by 2, onto the brace.
        v.N = std::stoll(FText.substr(FPos), &used);
        FPos += used;
        return v;
    }

    // A reference, not a copy: the caller's text has to outlive the reader, which lives only
    // inside Parse.
    const std::string& FText;
    size_t FPos = 0;
};
