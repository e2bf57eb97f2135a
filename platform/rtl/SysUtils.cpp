/*
 * Converts between numbers and text, fills in message formats, and trims, folds, compares,
 * searches and cuts 8-bit strings. The functions share no state and hand back new strings, so they
 * can be called in any order. Integer parsing rests on TryStrToInt, which reports failure through
 * its result; StrToInt turns that into EConvertError and StrToIntDef into a fallback. Letter case
 * is folded by hand for ASCII only, so the locale plays no part in it and bytes from 128 up stay
 * as they are.
 */
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

String IntToStr(int64_t value) {
    return std::to_string(value);
}

String IntToHex(int64_t value, int digits) {
    char buffer[32];
    // The digit count is a minimum, filled with zeros. A negative value shows all 64 bits, so -1
    // gives sixteen F's; a caller wanting 32 bits casts to uint32_t first, as Format does.
    std::snprintf(buffer, sizeof buffer, "%0*llX", digits, static_cast<unsigned long long>(value));
    return buffer;
}

// The output is written only on success; on failure the caller's variable keeps what it held.
bool TryStrToInt(const String& text, int32_t& value) {
    std::string_view s(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // The sign has been taken before the base prefix, so "-$10" reads as -16 while "$-10" fails. A
    // lone "0" stays decimal, and a bare "$" or "0x" leaves nothing to read and is refused below.
    int base = 10;
    if (!s.empty() && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return false;
    uint64_t magnitude = 0;
    // from_chars skips no blanks and takes no sign for an unsigned type. The end test refuses
    // trailing characters, as in "12a", and the error code covers values beyond 64 bits.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    // Unsigned hexadecimal is taken as a 32-bit pattern, so "$FFFFFFFF" gives -1, whereas the same
    // number in decimal is out of range.
    if (base == 16 && !negative && magnitude <= 0xFFFFFFFFull) {
        value = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
        return true;
    }
    int64_t signed_value =
        negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    // The magnitude needs its own test because the cast can wrap: 18446744073709551615 would pass
    // as -1. The limit still lets "-2147483648" through, while the positive 2147483648 fails
    // against INT32_MAX.
    if (magnitude > 0x80000000ull || signed_value < INT32_MIN || signed_value > INT32_MAX)
        return false;
    value = static_cast<int32_t>(signed_value);
    return true;
}

int32_t StrToInt(const String& text) {
    int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

int32_t StrToIntDef(const String& text, int32_t fallback) {
    int32_t value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

double StrToFloat(const String& text) {
    // strtod would skip leading blanks, and on empty text its end pointer would match the end of
    // the string and yield 0, so both are refused beforehand.
    if (!text.empty() && !std::isspace(static_cast<unsigned char>(text[0]))) {
        // strtod sets errno on a range error but does not clear it on success, so an old value
        // would spoil the test below.
        errno = 0;
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        if (errno == 0 && end == text.c_str() + text.size()) return value;
    }
    throw EConvertError("'" + text + "' is not a valid floating point value");
}

String FloatToStr(double value) {
    char buffer[64];
    // Fifteen significant digits keep 0.1 as "0.1" instead of showing its binary rounding error;
    // some values therefore do not read back exactly.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

// Arguments are taken in order, one for each specifier; "%%" takes none, and arguments left over
// are ignored. For example "%-8.3d" with 42 gives width 8 and precision 3, so "042" followed by
// five spaces.
String Format(std::string_view format, std::initializer_list<TFormatArg> args) {
    String out;
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // Keeps the position of the percent sign, so that the error for an unknown specifier can
        // quote the format from there on.
        size_t start = i++;
        bool left = false;
        if (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        int width = -1, precision = -1;
        // Leaves the target alone when no digit follows: a missing width stays -1, and a bare "."
        // keeps the precision at 0.
        auto number = [&](int& target) {
            if (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
                target = 0;
                while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
                    target = target * 10 + (format[i++] - '0');
            }
        };
        number(width);
        if (i < format.size() && format[i] == '.') {
            ++i;
            precision = 0;
            number(precision);
        }
        if (i >= format.size())
            throw EConvertError("Format '" + String(format) +
                                "' invalid or incompatible with argument");
        char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
        if (next == args.end())
            throw EConvertError("Format '" + String(format) +
                                "' invalid or incompatible with argument");
        const TFormatArg& arg = *next++;
        String piece;
        switch (kind) {
        case 'd':
        case 'u':
        case 'x': {
            if (arg.kind != TFormatArg::kInt)
                throw EConvertError("Format '" + String(format) +
                                    "' invalid or incompatible with argument");
            if (kind == 'x') {
                // The platform writes hexadecimal in capitals whichever case the format uses.
                piece = IntToHex(static_cast<uint32_t>(arg.i), 1);
            } else {
                // For 'u' the low 32 bits are read as unsigned, so -1 prints as 4294967295; 'd'
                // keeps the full 64-bit value.
                piece = std::to_string(
                    kind == 'u' ? static_cast<int64_t>(static_cast<uint32_t>(arg.i)) : arg.i);
            }
            // The platform's precision for integers is a minimum digit count.
            bool negative = !piece.empty() && piece[0] == '-';
            // The sign is set aside so that the zeros go after it: -5 with precision 3 becomes
            // "-005".
            String digits = negative ? piece.substr(1) : piece;
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            piece = negative ? "-" + digits : digits;
            break;
        }
        case 's':
            if (arg.kind != TFormatArg::kString)
                throw EConvertError("Format '" + String(format) +
                                    "' invalid or incompatible with argument");
            piece = String(arg.s);
            // For strings the precision is a maximum length, counted in bytes.
            if (precision >= 0 && static_cast<int>(piece.size()) > precision)
                piece.resize(static_cast<size_t>(precision));
            break;
        default:
            throw EConvertError("Format '" + String(format.substr(start)) +
                                "' invalid or incompatible with argument");
        }
        // Width only pads; a longer piece goes out whole.
        if (width > static_cast<int>(piece.size())) {
            size_t pad = static_cast<size_t>(width) - piece.size();
            piece = left ? piece + String(pad, ' ') : String(pad, ' ') + piece;
        }
        out += piece;
    }
    return out;
}

static bool IsBlank(char c) {
    // Without the unsigned cast, bytes from 128 up would be negative where char is signed, and
    // count as blanks.
    return static_cast<unsigned char>(c) <= 32;
}

namespace {
String CutWithLength(const String& text, size_t keep) {
    return text.substr(0, keep) + "... (" + IntToStr(static_cast<int64_t>(text.size())) +
           " characters)";
}
} // namespace

String ShortenForMessage(const String& text, size_t longest) {
    String out;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        // Only a space or a newline ends a run; a tab counts as part of the word.
        while (end < text.size() && text[end] != ' ' && text[end] != '\n')
            ++end;
        const String word = text.substr(i, end - i);
        out += word.size() > longest ? CutWithLength(word, longest * 3 / 4) : word;
        // Copies the separator and steps past it, which keeps the loop moving when separators
        // follow one another.
        if (end < text.size()) out += text[end++];
        i = end;
    }
    // With the default of 80, a long word keeps 60 characters, and a result over 480 keeps 360.
    // The length in this last note is that of the text after its words were cut.
    const size_t whole = longest * 6;
    return out.size() > whole ? CutWithLength(out, whole * 3 / 4) : out;
}

String Trim(const String& text) {
    return TrimLeft(TrimRight(text));
}

String TrimLeft(const String& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    // For text that is all blanks i equals the size, which substr accepts, giving an empty string.
    return text.substr(i);
}

String TrimRight(const String& text) {
    size_t n = text.size();
    while (n > 0 && IsBlank(text[n - 1]))
        --n;
    return text.substr(0, n);
}

String UpperCase(const String& text) {
    String out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

String LowerCase(const String& text) {
    String out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Returns an unsigned byte so that CompareText orders bytes from 128 up after ASCII.
static unsigned char AsciiUpper(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

int CompareText(const String& a, const String& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = AsciiUpper(a[i]), y = AsciiUpper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // When one text is the start of the other, the shorter sorts first: "ab" comes before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(const String& a, const String& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

int Pos(const String& sub, const String& text) {
    size_t at = text.find(sub);
    // An empty sub is found at offset 0, so the result is 1.
    return at == String::npos ? 0 : static_cast<int>(at) + 1;
}

String StringReplaceAll(const String& text, const String& from, const String& to) {
    // An empty pattern would match without moving forward, and the loop would never end.
    if (from.empty()) return text;
    String out;
    size_t at = 0;
    // The search runs over the source, not the output, so inserted text is not searched again: "a"
    // replaced by "aa" ends normally. Matches do not overlap: "aaa" with "aa" replaced by "b"
    // gives "ba".
    for (size_t hit; (hit = text.find(from, at)) != String::npos; at = hit + from.size())
        out += text.substr(at, hit - at) + to;
    return out + text.substr(at);
}

uint32_t Cp1252ToUnicode(uint8_t byte) {
    // Only 0x80-0x9F differ from Latin-1; the five unassigned bytes keep their C1 values.
    static constexpr uint16_t High[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // The table starts at 0x80, so 0x85 takes entry 5, 0x2026.
    return byte >= 0x80 && byte <= 0x9F ? High[byte - 0x80] : byte;
}

String GetShortHint(const String& hint) {
    size_t bar = hint.find('|');
    return bar == String::npos ? hint : hint.substr(0, bar);
}

String GetLongHint(const String& hint) {
    size_t bar = hint.find('|');
    // Only the first bar splits; later ones stay in the long part.
    return bar == String::npos ? String() : hint.substr(bar + 1);
}
