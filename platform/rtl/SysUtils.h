// The run-time library: 8-bit strings, conversions, formatting, hint splitting and the
// exception classes every layer raises.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

using String = std::string;

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

#define KVR_EXCEPTION(Name, Base)                                                                  \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
    }

KVR_EXCEPTION(EAbort, Exception);
KVR_EXCEPTION(EConvertError, Exception);
KVR_EXCEPTION(EInvalidCast, Exception);
KVR_EXCEPTION(EAbstractError, Exception);
KVR_EXCEPTION(EInvalidOperation, Exception);
KVR_EXCEPTION(EListError, Exception);
KVR_EXCEPTION(EStringListError, EListError);
KVR_EXCEPTION(EStreamError, Exception);
KVR_EXCEPTION(EReadError, EStreamError);
KVR_EXCEPTION(EWriteError, EStreamError);
KVR_EXCEPTION(EFOpenError, EStreamError);
KVR_EXCEPTION(EFCreateError, EStreamError);
KVR_EXCEPTION(EResNotFound, Exception);
KVR_EXCEPTION(EClassNotFound, Exception);
KVR_EXCEPTION(EComponentError, Exception);
KVR_EXCEPTION(EPropertyError, Exception);
KVR_EXCEPTION(EOutOfResources, Exception);
KVR_EXCEPTION(EInvalidGraphic, Exception);
KVR_EXCEPTION(EInvalidGraphicOperation, Exception);
KVR_EXCEPTION(ERegistryException, Exception);
KVR_EXCEPTION(EPackageError, Exception);

// Coordinates read from a file may hold any 32-bit value: their sums and differences are
// taken wide and held to the int range.
constexpr int ClampToInt(int64_t value) {
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int>(value);
}
constexpr int AddClamped(int a, int b) {
    return ClampToInt(int64_t(a) + b);
}
constexpr int SubClamped(int a, int b) {
    return ClampToInt(int64_t(a) - b);
}

String IntToStr(int64_t value);
String IntToHex(int64_t value, int digits);
// Decimal, or hexadecimal after "$" or "0x"; blanks around are not allowed, as on the platform.
int32_t StrToInt(const String& text);
int32_t StrToIntDef(const String& text, int32_t fallback);
bool TryStrToInt(const String& text, int32_t& value);
double StrToFloat(const String& text);
String FloatToStr(double value);
namespace kvr_detail {
// The value of one hexadecimal digit (either case), -1 for any other character.
constexpr int HexDigitValue(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}
constexpr char AsciiUpperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// Hashing and equality of names that ignore ASCII case, for hashed lookups that need no
// upper-cased copy of the name looked up. Transparent: std::string_view keys find.
struct TTextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const {
        uint64_t h = 14695981039346656037ull; // FNV-1a
        for (char c : text)
            h = (h ^ static_cast<unsigned char>(AsciiUpperChar(c))) * 1099511628211ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};
struct TTextEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i] && AsciiUpperChar(a[i]) != AsciiUpperChar(b[i])) return false;
        return true;
    }
};
} // namespace kvr_detail

// printf-like: %s, %d, %u, %x, %X with width, precision and "-" as the platform's Format takes
// them; an argument of the wrong kind raises EConvertError.
struct TFormatArg {
    enum Kind { kInt, kString } kind;
    int64_t i = 0;
    std::string_view s;
    TFormatArg(int v) : kind(kInt), i(v) {}
    TFormatArg(long v) : kind(kInt), i(v) {}
    TFormatArg(long long v) : kind(kInt), i(v) {}
    TFormatArg(unsigned v) : kind(kInt), i(v) {}
    TFormatArg(unsigned long v) : kind(kInt), i(static_cast<int64_t>(v)) {}
    TFormatArg(const char* v) : kind(kString), s(v) {}
    TFormatArg(const std::string& v) : kind(kString), s(v) {}
    TFormatArg(std::string_view v) : kind(kString), s(v) {}
};
String Format(std::string_view format, std::initializer_list<TFormatArg> args);

// Drops characters of code 32 and below at both ends.
String Trim(const String& text);
// Outside input fit for a message: a run of more than `longest` non-blank characters keeps
// its start, marked cut, with its length ("999...  (5000 characters)"); the whole text is
// held to a few such widths the same way.
String ShortenForMessage(const String& text, size_t longest = 80);
String TrimLeft(const String& text);
String TrimRight(const String& text);
String UpperCase(const String& text);
String LowerCase(const String& text);
int CompareText(const String& a, const String& b);
bool SameText(const String& a, const String& b);
// 1-based position of sub in text, 0 when absent.
int Pos(const String& sub, const String& text);
String StringReplaceAll(const String& text, const String& from, const String& to);

// The Unicode code point of a Windows-1252 byte: texts are 8-bit in that code page.
uint32_t Cp1252ToUnicode(uint8_t byte);

// A hint's short part is the text before the first "|" (all of it without one); the long
// part is the text after it (empty without one).
String GetShortHint(const String& hint);
String GetLongHint(const String& hint);

#pragma GCC visibility pop
