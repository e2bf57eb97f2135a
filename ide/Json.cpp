/*
 * Builds JSON values and writes them as indented text. Add and Set grow a value in place and
 * return it for chaining, while Dump recurses through arrays and objects and passes strings and
 * keys through JsonQuote.
 */
#include "Json.h"

#include <cstdio>

#include "rtl/SysUtils.h"

TJson TJson::Strings(const std::vector<std::string>& items) {
    TArray array;
    for (const std::string& s : items)
        array.emplace_back(s);
    return Array(std::move(array));
}

TJson TJson::StringOrNull(const std::string& text) {
    return text.empty() ? TJson() : TJson(text);
}

TJson& TJson::Add(TJson item) {
    // A value that is not an array is discarded and replaced by an empty one, so a null can be
    // added to directly. Set does the same for objects.
    if (!std::holds_alternative<TArray>(FValue)) FValue = TArray{};
    std::get<TArray>(FValue).push_back(std::move(item));
    return *this;
}

TJson& TJson::Set(const std::string& key, TJson value) {
    if (!std::holds_alternative<TObject>(FValue)) FValue = TObject{};
    for (auto& [k, v] : std::get<TObject>(FValue))
        if (k == key) {
            // A replaced key keeps its place: setting a, b and then a again still writes a first.
            v = std::move(value);
            return *this;
        }
    std::get<TObject>(FValue).emplace_back(key, std::move(value));
    return *this;
}

std::string JsonQuote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Plain char may be signed, which would make bytes from 0x80 up negative in the range
        // test.
        unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Texts are Windows-1252; JSON is Unicode, so bytes above ASCII are escaped.
            if (u < 0x20 || u >= 0x80) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", Cp1252ToUnicode(u));
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string TJson::Dump(int indent) const {
    // Members are indented by pad and the closing bracket by end; the opening one is not, as the
    // caller has already placed it. A negative indent would turn into a huge length.
    const std::string pad(size_t(indent + 2), ' '), end(size_t(indent), ' ');
    if (std::holds_alternative<std::nullptr_t>(FValue)) return "null";
    if (auto* b = std::get_if<bool>(&FValue)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int64_t>(&FValue)) return std::to_string(*i);
    if (auto* s = std::get_if<std::string>(&FValue)) return JsonQuote(*s);
    if (auto* a = std::get_if<TArray>(&FValue)) {
        if (a->empty()) return "[]";
        std::string out = "[\n";
        for (size_t k = 0; k < a->size(); ++k)
            out += pad + (*a)[k].Dump(indent + 2) + (k + 1 < a->size() ? ",\n" : "\n");
        return out + end + "]";
    }
    const TObject& o = std::get<TObject>(FValue);
    if (o.empty()) return "{}";
    std::string out = "{\n";
    for (size_t k = 0; k < o.size(); ++k)
        out += pad + JsonQuote(o[k].first) + ": " + o[k].second.Dump(indent + 2) +
               (k + 1 < o.size() ? ",\n" : "\n");
    return out + end + "}";
}
