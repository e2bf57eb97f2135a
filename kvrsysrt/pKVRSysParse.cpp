/*
 * Turns the text of system files into plain records, one function per format. Most of them pull
 * lines from TLines, cut these into words or key and value, and append a record after checking the
 * item count. TBlockBuilder adds the grouping for formats whose records are parted by blank lines.
 * Malformed input ends in KVRSysFail with the path and line number, so a caller gets a complete
 * result or none; Syslog is the lenient one and keeps lines it cannot take apart as bare messages.
 * Parsers() lists the functions by name behind one common signature.
 */
#include "pKVRSysParse.h"

#include <charconv>
#include <cstdio>
#include <deque>

#include "pKVRSysSoftware.h"
#include "rtl/SysUtils.h"

namespace KVRSysParse {

namespace {

// The lines of a text with their numbers; a line past the bound is an error.
class TLines {
public:
    // Keeps a reference, and Next hands out views into the same text, so the text must outlive
    // both this object and the views.
    explicit TLines(const TKVRSysText& text) : FText(text) {}
    bool Next(std::string_view& line) {
        const std::string& t = FText.Text;
        // FPos ends one past the text when the last line has no newline, hence >= and not ==. A
        // final newline adds no empty line: "a\n" is one line, and so is "a".
        if (FPos >= t.size()) return false;
        size_t end = t.find('\n', FPos);
        if (end == std::string::npos) end = t.size();
        line = std::string_view(t).substr(FPos, end - FPos);
        // Drops the carriage return of a CR LF line end, so it neither counts towards the length
        // nor ends up in values.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        FPos = end + 1;
        // Counted before the length check so that the error names the offending line.
        ++FLine;
        if (line.size() > MaxLineLength) Fail("line longer than 65536 characters");
        return true;
    }
    int Line() const { return FLine; }
    [[noreturn]] void Fail(const std::string& what) const { KVRSysFail(FText.Path, FLine, what); }
    // Counts an item and fails past the bound.
    void Count(size_t items) const {
        // The message spells the bound out, so changing MaxItems means changing the text as well;
        // the same holds for MaxLineLength above.
        if (items > MaxItems) Fail("more than 200000 entries");
    }

private:
    const TKVRSysText& FText;
    size_t FPos = 0;
    int FLine = 0;
};

// Fields gathered into blocks that blank lines part.
class TBlockBuilder {
public:
    // Takes line numbers and the item bound from the reader, which must therefore outlive the
    // builder.
    explicit TBlockBuilder(const TLines& lines) : FLines(lines) {}
    // Only marks the block as closed. The next one is created by the first field that follows, so
    // repeated blank lines make no empty blocks and every block holds at least one field.
    void EndBlock() { FOpen = false; }
    bool InBlock() const { return FOpen; }
    // Adds a field to the open block, opening one first if a blank line closed the last.
    void Add(std::string_view key, std::string_view value) {
        if (!FOpen) {
            Blocks.emplace_back();
            FOpen = true;
        }
        // FFields runs on across blocks, so the bound applies to the whole text and not to a
        // single block.
        FLines.Count(++FFields);
        Blocks.back().push_back({std::string(key), std::string(value), FLines.Line()});
    }
    std::vector<TBlock> Blocks;

private:
    const TLines& FLines;
    bool FOpen = false;
    size_t FFields = 0;
};

// Newline is missing because TLines has already split on it. A fixed list also keeps the result
// independent of the locale.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// Returns a narrower view of the same characters, so the result lives no longer than its source.
std::string_view TrimView(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Runs of blanks count as one separator and blanks at the ends produce nothing, so no word is ever
// empty and a blank line gives an empty list.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i]))
            ++i;
        size_t start = i;
        while (i < s.size() && !IsSpace(s[i]))
            ++i;
        if (i > start) words.emplace_back(s.substr(start, i - start));
    }
    return words;
}

// Each character of marks starts a comment by itself: "#;" means '#' or ';', not the pair.
std::string_view StripComment(std::string_view line, const char* marks = "#") {
    const size_t hash = line.find_first_of(marks);
    return hash == std::string_view::npos ? line : line.substr(0, hash);
}

// Makes file content fit for an error message: at most 40 bytes, with control characters shown as
// '?' so that the message stays on one line.
std::string Quoted(std::string_view s) {
    std::string text = "'";
    for (char c : s.substr(0, 40))
        text += (static_cast<unsigned char>(c) < 32) ? '?' : c;
    return text + (s.size() > 40 ? "...'" : "'");
}

// Succeeds only if the whole string is a number: "12x", "-1", " 12", a "0x" prefix and values
// beyond 64 bits all fail. After "12x" the value has been written anyway, so callers must test the
// result before using it.
bool ParseUnsigned(std::string_view s, uint64_t& value, int base = 10) {
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    return ec == std::errc() && end == s.data() + s.size();
}

bool IsIdentifier(std::string_view s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

} // namespace

// The first field with exactly this key wins. A missing field and an empty value both give an
// empty string.
std::string FieldValue(const TBlock& block, const std::string& key) {
    for (const TField& field : block)
        if (field.Key == key) return field.Value;
    return "";
}

// Splits at the first colon, so a value may contain more of them. "model name : X: Y" gives the
// key "model name" and the value "X: Y".
std::vector<TBlock> ColonBlocks(const TKVRSysText& text) {
    TLines lines(text);
    TBlockBuilder blocks(lines);
    std::string_view line;
    while (lines.Next(line)) {
        if (TrimView(line).empty()) {
            blocks.EndBlock();
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            lines.Fail("expected 'name: value', found " + Quoted(line));
        const std::string_view key = TrimView(line.substr(0, colon));
        if (key.empty()) lines.Fail("a field without a name");
        blocks.Add(key, TrimView(line.substr(colon + 1)));
    }
    // A return statement does not move a member of a local object by itself; without std::move all
    // blocks would be copied.
    return std::move(blocks.Blocks);
}

std::vector<std::pair<std::string, uint64_t>> Meminfo(const TKVRSysText& text) {
    std::vector<std::pair<std::string, uint64_t>> values;
    TLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        if (TrimView(line).empty()) continue;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            lines.Fail("expected 'Name: value kB', found " + Quoted(line));
        const std::string key(TrimView(line.substr(0, colon)));
        std::string_view value = TrimView(line.substr(colon + 1));
        // The unit is removed but never converted, and it is optional, so lines that hold a plain
        // count are accepted too. "MemTotal: 2048 kB" gives 2048.
        if (value.size() >= 2 && value.substr(value.size() - 2) == "kB")
            value = TrimView(value.substr(0, value.size() - 2));
        uint64_t number = 0;
        if (!ParseUnsigned(value, number))
            lines.Fail("expected a number of kilobytes after '" + key + ":', found " +
                       Quoted(value));
        lines.Count(values.size() + 1);
        values.emplace_back(key, number);
    }
    return values;
}

// Reads shell-style assignments without running a shell: quotes and backslashes are resolved,
// while '$' is kept as an ordinary character and nothing is expanded.
std::vector<TField> Assignments(const TKVRSysText& text) {
    std::vector<TField> fields;
    TLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const std::string_view trimmed = TrimView(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const size_t eq = trimmed.find('=');
        if (eq == std::string_view::npos)
            lines.Fail("expected NAME=value, found " + Quoted(trimmed));
        const std::string_view key = trimmed.substr(0, eq);
        // The key is not trimmed, so "NAME =x" and "export NAME=x" are both errors.
        if (!IsIdentifier(key)) lines.Fail("not a variable name: " + Quoted(key));
        const std::string_view raw = trimmed.substr(eq + 1);
        std::string value;
        size_t i = 0;
        // Each pass consumes one quoted run, one escaped character or one plain character. Pieces
        // that touch are joined as in a shell: "a b"c gives a b c without the last blank.
        while (i < raw.size()) {
            const char c = raw[i];
            if (c == '\'' || c == '"') {
                ++i;
                bool closed = false;
                while (i < raw.size()) {
                    if (raw[i] == c) {
                        closed = true;
                        break;
                    }
                    // Between double quotes a backslash is dropped only before a quote, backslash,
                    // dollar sign or backquote; before anything else it stays. Between single
                    // quotes it has no special meaning at all.
                    if (c == '"' && raw[i] == '\\' && i + 1 < raw.size() &&
                        std::string_view("\"\\$`").find(raw[i + 1]) != std::string_view::npos)
                        ++i;
                    value += raw[i++];
                }
                // Quotes must close on the same line, since the next line is read as a new
                // assignment.
                if (!closed) lines.Fail(std::string("missing closing ") + c);
                ++i;
            } else if (c == '\\' && i + 1 < raw.size()) {
                value += raw[i + 1];
                i += 2;
            } else if (IsSpace(c)) {
                // An unquoted blank ends the value, and only a comment may follow it. A '#' inside
                // a word never gets here, so a#b stays whole.
                if (!TrimView(raw.substr(i)).empty() && TrimView(raw.substr(i))[0] != '#')
                    lines.Fail("a value with blanks must be quoted: " + Quoted(raw));
                break;
            } else {
                value += c;
                ++i;
            }
        }
        lines.Count(fields.size() + 1);
        fields.push_back({std::string(key), value, lines.Line()});
    }
    return fields;
}

// Reads "Field: value" stanzas parted by blank lines, where an indented line continues the field
// above it.
std::vector<TBlock> ControlStanzas(const TKVRSysText& text) {
    TLines lines(text);
    TBlockBuilder stanzas(lines);
    std::string_view line;
    while (lines.Next(line)) {
        if (TrimView(line).empty()) {
            stanzas.EndBlock();
            continue;
        }
        // Tested before the '#' check, so an indented line that starts with '#' is part of the
        // value and only a '#' in the first column makes a comment.
        if (IsSpace(line[0])) {
            if (!stanzas.InBlock()) lines.Fail("a continuation line outside a field");
            // An open block always has a field, so both back() calls have an element to return.
            std::string& value = stanzas.Blocks.back().back().Value;
            // The size is tested before appending, so a value can pass the limit by one line.
            // Later continuation lines are dropped without an error.
            if (value.size() < MaxLineLength * 4) {
                value += '\n';
                value += TrimView(line);
            }
            continue;
        }
        if (line[0] == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            lines.Fail("expected 'Field: value', found " + Quoted(line));
        const std::string_view key = line.substr(0, colon);
        for (char c : key)
            if (IsSpace(c)) lines.Fail("a field name with a blank: " + Quoted(key));
        stanzas.Add(key, TrimView(line.substr(colon + 1)));
    }
    return std::move(stanzas.Blocks);
}

// A device is a run of "X: ..." lines that ends at a blank line. Letters not handled below still
// open a device, so one that begins with such a line is recorded from there.
std::vector<TInputDevice> InputDevices(const TKVRSysText& text) {
    std::vector<TInputDevice> devices;
    TLines lines(text);
    std::string_view line;
    bool open = false;
    while (lines.Next(line)) {
        if (TrimView(line).empty()) {
            open = false;
            continue;
        }
        if (line.size() < 2 || !std::isupper(static_cast<unsigned char>(line[0])) || line[1] != ':')
            lines.Fail("expected 'X: ...', found " + Quoted(line));
        if (!open) {
            lines.Count(devices.size() + 1);
            devices.emplace_back();
            devices.back().Line = lines.Line();
            open = true;
        }
        TInputDevice& device = devices.back();
        const std::string_view rest = TrimView(line.substr(2));
        // Cut at the first '=' only, so a quoted name that contains '=' keeps the rest.
        const size_t eq = rest.find('=');
        const std::string_view key = eq == std::string_view::npos ? rest : rest.substr(0, eq);
        std::string value(eq == std::string_view::npos ? "" : rest.substr(eq + 1));
        switch (line[0]) {
        case 'N':
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            device.Name = value;
            break;
        case 'P':
            device.Phys = value;
            break;
        case 'S':
            device.Sysfs = value;
            break;
        case 'H':
            device.Handlers = Words(value);
            break;
        case 'B':
            // One device has several B lines, told apart by the key before '='. The value stays as
            // hexadecimal words for InputBit to test.
            device.Bits[std::string(key)] = value;
            break;
        default:
            break;
        }
    }
    return devices;
}

// Tests one bit in a bitmap written as hexadecimal words, highest word first. With 64-bit longs,
// bit 272 is bit 16 of word 4, counted from the last word.
bool InputBit(const std::string& words, int bit) {
    if (bit < 0) return false;
    const std::vector<std::string> parts = Words(words);
    // The kernel groups these bitmaps by its own long, so this works when the program and the
    // kernel use the same word size.
    const int wordBits = static_cast<int>(sizeof(long) * 8);
    const size_t index = static_cast<size_t>(bit / wordBits);
    // Leading zero words are not printed, so a word that is absent means the bit is clear, not
    // that the text is malformed.
    if (index >= parts.size()) return false;
    uint64_t word = 0;
    if (!ParseUnsigned(parts[parts.size() - 1 - index], word, 16)) return false;
    return (word >> (bit % wordBits)) & 1;
}

namespace {
// Undoes the escapes that keep blanks out of mount fields: "my\040disk" becomes "my disk", as
// octal 40 is 32. A backslash without three octal digits, or with a code above 255, is copied
// unchanged.
std::string DecodeOctal(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size()) {
            const std::string_view digits = std::string_view(s).substr(i + 1, 3);
            uint64_t code = 0;
            if (digits.size() == 3 && ParseUnsigned(digits, code, 8) && code < 256) {
                out += static_cast<char>(code);
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}
} // namespace

std::vector<TMount> Mounts(const TKVRSysText& text) {
    std::vector<TMount> mounts;
    TLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const std::vector<std::string> words = Words(StripComment(line));
        if (words.empty()) continue;
        if (words.size() < 4)
            lines.Fail("expected device, mount point, type and options, found " + Quoted(line));
        // Decoding has to follow the split into words, or a decoded blank would cut a path in two.
        TMount mount{DecodeOctal(words[0]), DecodeOctal(words[1]), words[2], {}};
        size_t start = 0;
        const std::string& options = words[3];
        // When no comma is left, comma becomes the length and start one more, which ends the loop.
        // Empty pieces are skipped, so "rw,,noatime" gives two options.
        while (start <= options.size()) {
            size_t comma = options.find(',', start);
            if (comma == std::string::npos) comma = options.size();
            if (comma > start) mount.Options.push_back(options.substr(start, comma - start));
            start = comma + 1;
        }
        lines.Count(mounts.size() + 1);
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

// Unknown keywords are ignored, and a later "domain" or "search" line replaces an earlier one,
// while name servers add up.
TResolvConf ResolvConf(const TKVRSysText& text) {
    TResolvConf conf;
    TLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const std::vector<std::string> words = Words(StripComment(line, "#;"));
        if (words.empty()) continue;
        const std::string& keyword = words[0];
        if (keyword == "nameserver") {
            if (words.size() != 2) lines.Fail("expected one address after 'nameserver'");
            // Servers past the 64th are dropped quietly instead of failing the file.
            if (conf.NameServers.size() < 64) conf.NameServers.push_back(words[1]);
        } else if (keyword == "domain") {
            if (words.size() != 2) lines.Fail("expected one name after 'domain'");
            conf.Domain = words[1];
        } else if (keyword == "search") {
            if (words.size() < 2) lines.Fail("expected names after 'search'");
            // Copies words 1 to 64 at most: the end is word 65 or the end of the line, whichever
            // comes first.
            conf.Search.assign(words.begin() + 1,
                               words.begin() + std::min<size_t>(words.size(), 65));
        }
    }
    return conf;
}

std::vector<TRoute> Routes(const TKVRSysText& text) {
    std::vector<TRoute> routes;
    TLines lines(text);
    std::string_view line;
    // An empty text means no routes; the heading is required only once there is a line.
    if (!lines.Next(line)) return routes;
    // The columns below are taken by position, so the heading confirms that this is the expected
    // table.
    if (Words(line).empty() || Words(line)[0] != "Iface")
        lines.Fail("expected the heading 'Iface Destination Gateway ...'");
    while (lines.Next(line)) {
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        if (words.size() < 8) lines.Fail("expected at least 8 columns, found " + Quoted(line));
        // Parsed as 64 bits and then checked against 32, so an oversized number is an error and is
        // not cut down by the casts.
        uint64_t destination = 0, gateway = 0, flags = 0, mask = 0;
        if (!ParseUnsigned(words[1], destination, 16) || !ParseUnsigned(words[2], gateway, 16) ||
            !ParseUnsigned(words[3], flags, 16) || !ParseUnsigned(words[7], mask, 16) ||
            destination > 0xFFFFFFFFu || gateway > 0xFFFFFFFFu || mask > 0xFFFFFFFFu ||
            flags > 0xFFFFFFFFu)
            lines.Fail("expected hexadecimal addresses, found " + Quoted(line));
        lines.Count(routes.size() + 1);
        routes.push_back({words[0], static_cast<uint32_t>(destination),
                          static_cast<uint32_t>(gateway), static_cast<uint32_t>(mask),
                          static_cast<uint32_t>(flags)});
    }
    return routes;
}

std::string Ipv4Text(uint32_t networkOrder) {
    // The kernel prints the address as a host-order number of network-order bytes; on the
    // little-endian machines we run on, the first octet is the low byte.
    char text[20];
    // 0x0100007F starts with 127, its low byte 0x7F, and ends with 1, its high byte. The longest
    // result has 15 characters, which fits the buffer with its terminator.
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", networkOrder & 0xFF, (networkOrder >> 8) & 0xFF,
                  (networkOrder >> 16) & 0xFF, networkOrder >> 24);
    return text;
}

// The first word is the media type and the rest are its extensions. A type without extensions is
// kept with an empty list.
std::vector<TMimeType> MimeTypes(const TKVRSysText& text) {
    std::vector<TMimeType> types;
    TLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        std::vector<std::string> words = Words(StripComment(line));
        if (words.empty()) continue;
        const size_t slash = words[0].find('/');
        // Both sides of the slash need text, so "/plain" and "text/" are refused.
        if (slash == std::string::npos || slash == 0 || slash + 1 == words[0].size())
            lines.Fail("expected a media type such as 'text/plain', found " + Quoted(words[0]));
        lines.Count(types.size() + 1);
        types.push_back({words[0], {words.begin() + 1, words.end()}});
    }
    return types;
}

std::vector<THostEntry> Hosts(const TKVRSysText& text) {
    std::vector<THostEntry> hosts;
    TLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        std::vector<std::string> words = Words(StripComment(line));
        if (words.empty()) continue;
        // Ensures that each entry has at least one name; the network enumerator takes the first
        // one without checking.
        if (words.size() < 2) lines.Fail("expected an address and a name, found " + Quoted(line));
        lines.Count(hosts.size() + 1);
        hosts.push_back({words[0], {words.begin() + 1, words.end()}});
    }
    return hosts;
}

namespace {
bool IsMonth(std::string_view s) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (const char* m : months)
        if (s == m) return true;
    return false;
}
} // namespace

// Returns the last keep events, oldest first. The form of a line never causes an error here, only
// its length does.
std::vector<TKVRSysEvent> Syslog(const TKVRSysText& text, size_t keep) {
    std::deque<TKVRSysEvent> events;
    TLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        if (TrimView(line).empty()) continue;
        // Only the start of the line is split, as just the stamp and host are needed from the
        // words; the message is cut from the full line later.
        std::vector<std::string> words = Words(line.substr(0, 512));
        TKVRSysEvent event;
        size_t used = 0; // words taken by the time stamp
        // The classic stamp is month, day and an eight-character time such as "12:34:56". The size
        // test comes first so that index 2 exists.
        if (words.size() >= 3 && IsMonth(words[0]) && words[2].size() == 8 && words[2][2] == ':') {
            event.Time = words[0] + " " + words[1] + " " + words[2];
            // Otherwise an ISO stamp is tried, a single word of the form YYYY-MM-DDTHH:MM:SS with
            // an optional fraction or zone. Nineteen characters cover the positions tested.
            used = 3;
        } else if (!words.empty() && words[0].size() >= 19 &&
                   std::isdigit(static_cast<unsigned char>(words[0][0])) && words[0][4] == '-' &&
                   words[0][10] == 'T') {
            event.Time = words[0];
            used = 1;
        }
        // Needs the host and at least one word after it.
        if (used > 0 && words.size() > used + 1) {
            event.Host = words[used];
            // Skip the time stamp and host in the original line to keep the message's spacing.
            size_t pos = 0;
            // Runs over the stamp words and the host, as used is the host's index. Searching from
            // pos keeps a word from matching an earlier spot, and none can be missed since all
            // came from this line in this order.
            for (size_t w = 0; w <= used; ++w) {
                pos = line.find(words[w], pos) + words[w].size();
            }
            std::string_view rest = TrimView(line.substr(pos));
            const size_t colon = rest.find(": ");
            const size_t blank = rest.find(' ');
            // The colon must end the first word for it to be a source. "cron[7]: done" has its
            // colon at 7 and blank at 8, so the source is "cron[7]"; in "disk full: sda" the blank
            // comes first and all of it is message.
            if (colon != std::string_view::npos && colon <= blank) {
                event.Source = std::string(rest.substr(0, colon));
                rest = TrimView(rest.substr(colon + 1));
            }
            event.Message = std::string(rest);
        } else {
            // Clears a time that was recognised on a line with too few words after it, since the
            // whole line becomes the message.
            event = TKVRSysEvent{};
            event.Message = std::string(TrimView(line));
        }
        events.push_back(std::move(event));
        // Trimming after each line holds memory to keep events however long the log is, which is
        // why no item count is checked.
        if (events.size() > keep) events.pop_front();
    }
    return {events.begin(), events.end()};
}

// A card takes two lines: a numbered one with id, driver and name, then an indented one with the
// long name.
std::vector<TSoundCard> SoundCards(const TKVRSysText& text) {
    std::vector<TSoundCard> cards;
    TLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const std::string_view trimmed = TrimView(line);
        if (trimmed.empty() || trimmed == "--- no soundcards ---") continue;
        if (std::isdigit(static_cast<unsigned char>(trimmed[0]))) {
            // " 0 [PCH            ]: HDA-Intel - HDA Intel PCH"
            const size_t open = trimmed.find('[');
            const size_t close = trimmed.find("]:");
            uint64_t index = 0;
            // The number is whatever stands before '['. Its upper limit also keeps the cast to int
            // in range.
            if (open == std::string_view::npos || close == std::string_view::npos || close < open ||
                !ParseUnsigned(TrimView(trimmed.substr(0, open)), index) || index > 1000)
                lines.Fail("expected 'N [id]: driver - name', found " + Quoted(trimmed));
            TSoundCard card;
            card.Index = static_cast<int>(index);
            card.Id = std::string(TrimView(trimmed.substr(open + 1, close - open - 1)));
            const std::string_view rest = TrimView(trimmed.substr(close + 2));
            // The blanks around the dash matter: "HDA-Intel - HDA Intel PCH" splits into
            // "HDA-Intel" and "HDA Intel PCH", leaving the hyphen in the driver alone.
            const size_t dash = rest.find(" - ");
            card.Driver = std::string(dash == std::string_view::npos ? rest : rest.substr(0, dash));
            card.Name =
                dash == std::string_view::npos ? "" : std::string(TrimView(rest.substr(dash + 3)));
            lines.Count(cards.size() + 1);
            cards.push_back(std::move(card));
        } else if (!cards.empty() && IsSpace(line[0]) && cards.back().LongName.empty()) {
            cards.back().LongName = std::string(trimmed);
        } else {
            lines.Fail("expected 'N [id]: driver - name', found " + Quoted(trimmed));
        }
    }
    return cards;
}

// Reads sections such as <Printer name> ... </Printer>, which may not nest. While inside is true,
// closing holds the open tag and the last printer is the one being filled. Classes are listed as
// printers too.
std::vector<TPrinter> CupsPrinters(const TKVRSysText& text) {
    std::vector<TPrinter> printers;
    TLines lines(text);
    std::string_view line;
    bool inside = false;
    std::string closing;
    while (lines.Next(line)) {
        const std::string_view trimmed = TrimView(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        if (trimmed[0] == '<') {
            // A lone "<" fails here as well, so the text has at least two characters when the
            // brackets are cut off.
            if (trimmed.back() != '>') lines.Fail("expected '>' at the end of " + Quoted(trimmed));
            const std::string_view inner = TrimView(trimmed.substr(1, trimmed.size() - 2));
            if (!inner.empty() && inner[0] == '/') {
                // The end tag must repeat the opening one exactly: <DefaultPrinter x> is closed by
                // </DefaultPrinter>, not by </Printer>.
                if (!inside || inner.substr(1) != closing)
                    lines.Fail("unexpected " + Quoted(trimmed));
                inside = false;
                continue;
            }
            if (inside) lines.Fail("expected </" + closing + "> before " + Quoted(trimmed));
            const size_t blank = inner.find_first_of(" \t");
            const std::string tag(inner.substr(0, blank));
            if (blank == std::string_view::npos)
                lines.Fail("expected a name in " + Quoted(trimmed));
            if (tag != "Printer" && tag != "DefaultPrinter" && tag != "Class" &&
                tag != "DefaultClass")
                lines.Fail("unknown section " + Quoted(tag));
            lines.Count(printers.size() + 1);
            TPrinter printer;
            printer.Name = std::string(TrimView(inner.substr(blank)));
            // rfind with position 0 looks only at the start of the tag, so this is a prefix test.
            printer.Default = tag.rfind("Default", 0) == 0;
            printers.push_back(std::move(printer));
            inside = true;
            closing = tag;
            continue;
        }
        if (!inside) lines.Fail("a setting outside a printer: " + Quoted(trimmed));
        const size_t blank = trimmed.find_first_of(" \t");
        const std::string key(trimmed.substr(0, blank));
        const std::string value(blank == std::string_view::npos ? ""
                                                                : TrimView(trimmed.substr(blank)));
        // Settings not named below are ignored, and a repeated one overwrites the earlier value.
        TPrinter& printer = printers.back();
        if (key == "Info")
            printer.Info = value;
        else if (key == "Location")
            printer.Location = value;
        else if (key == "DeviceURI")
            printer.Device = value;
        else if (key == "State")
            printer.State = value;
    }
    // A text that stops inside a section is an error, so a truncated file does not pass as a
    // shorter list.
    if (inside) lines.Fail("missing </" + closing + "> at the end");
    return printers;
}

// Only the first word counts. A missing or malformed number leaves -1, which the range check below
// turns into the error.
double Uptime(const TKVRSysText& text) {
    const std::vector<std::string> words = Words(std::string_view(text.Text).substr(0, 256));
    double seconds = -1;
    if (!words.empty()) {
        const std::string& w = words[0];
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), seconds);
        if (ec != std::errc() || end != w.data() + w.size()) seconds = -1;
    }
    // from_chars also accepts "inf" and "nan". Writing the test as a negated range refuses both,
    // because every comparison with NaN is false.
    if (!(seconds >= 0 && seconds < 1e12))
        KVRSysFail(text.Path, 1, "expected the seconds since boot");
    return seconds;
}

// The wrappers discard the results, so a caller learns only whether a text is accepted or throws.
// A new parser has to be added here to be reachable by name.
const std::vector<TParser>& Parsers() {
    static const std::vector<TParser> parsers = {
        {"colonblocks", [](const TKVRSysText& t) { ColonBlocks(t); }},
        {"meminfo", [](const TKVRSysText& t) { Meminfo(t); }},
        {"assignments", [](const TKVRSysText& t) { Assignments(t); }},
        {"controlstanzas", [](const TKVRSysText& t) { ControlStanzas(t); }},
        {"inputdevices", [](const TKVRSysText& t) { InputDevices(t); }},
        {"mounts", [](const TKVRSysText& t) { Mounts(t); }},
        {"resolvconf", [](const TKVRSysText& t) { ResolvConf(t); }},
        {"routes", [](const TKVRSysText& t) { Routes(t); }},
        {"mimetypes", [](const TKVRSysText& t) { MimeTypes(t); }},
        {"hosts", [](const TKVRSysText& t) { Hosts(t); }},
        {"syslog", [](const TKVRSysText& t) { Syslog(t, 1000); }},
        {"soundcards", [](const TKVRSysText& t) { SoundCards(t); }},
        {"cupsprinters", [](const TKVRSysText& t) { CupsPrinters(t); }},
        {"uptime", [](const TKVRSysText& t) { Uptime(t); }},
    };
    return parsers;
}

} // namespace KVRSysParse
