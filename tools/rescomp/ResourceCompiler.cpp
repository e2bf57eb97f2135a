/*
 * Turns a folder of resource files into C++ source that holds them as byte arrays. CompileFolder
 * picks a compiler for each file by its name or extension and gathers Resource records of type,
 * name, bytes and source path, sorted and free of duplicates. GenerateModuleSource then writes
 * those records as arrays and a table into a template. The string table and version compilers read
 * their lines through LineParser, while pictures are read letter by letter. Problems found in the
 * input are thrown as Error by way of Fail.
 */
#include "ResourceCompiler.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace rescomp {
namespace {

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A line of 0 means the problem concerns the whole file, and the number is left out: "a.txt:3:
// text" against "a.txt: text".
[[noreturn]] void Fail(const std::string& path, int line, const std::string& what) {
    throw Error(path + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what);
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path.string(), 0, "cannot open the file");
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// Writes the low byte first, so 0x1234 becomes 34 12. Higher bits are dropped without notice,
// which is why callers limit lengths and counts to 65535 beforehand.
void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Splits text into lines, dropping a "\r" before each "\n".
std::vector<std::string> Lines(const std::string& text) {
    // Empty lines are kept, so index + 1 is the line number shown in messages. "a\r\nb" gives "a"
    // and "b"; a newline at the very end adds no further line.
    std::vector<std::string> lines;
    std::string current;
    for (char c : text) {
        if (c == '\n') {
            if (!current.empty() && current.back() == '\r') current.pop_back();
            lines.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        if (current.back() == '\r') current.pop_back();
        lines.push_back(current);
    }
    return lines;
}

// A cursor over one line of a text resource file.
class LineParser {
public:
    LineParser(const std::string& line, const std::string& path, int number)
        : FLine(line), FPath(path), FNumber(number) {}

    void SkipBlanks() {
        while (FPos < FLine.size() && (FLine[FPos] == ' ' || FLine[FPos] == '\t'))
            ++FPos;
    }
    // True at the end of the line or at a trailing "//" comment.
    bool AtEnd() {
        // The size test must come first, then compare may look at fewer than two characters near
        // the end of the line without matching.
        SkipBlanks();
        return FPos >= FLine.size() || FLine.compare(FPos, 2, "//") == 0;
    }
    // Moves past blanks but not past c itself, so a caller can test for several characters in
    // turn.
    bool Peek(char c) {
        SkipBlanks();
        return FPos < FLine.size() && FLine[FPos] == c;
    }
    // Gives an empty string, without failing, when no letter, digit or underscore follows.
    std::string Word() {
        SkipBlanks();
        size_t start = FPos;
        while (FPos < FLine.size() &&
               (std::isalnum(static_cast<unsigned char>(FLine[FPos])) || FLine[FPos] == '_'))
            ++FPos;
        return FLine.substr(start, FPos - start);
    }
    // A decimal or 0x hexadecimal number up to max.
    uint32_t Number(uint32_t max, const std::string& what) {
        SkipBlanks();
        int base = 10;
        // The prefix is skipped before start is taken, so "0x" with no digit after it is reported
        // as a missing number.
        if (FLine.compare(FPos, 2, "0x") == 0 || FLine.compare(FPos, 2, "0X") == 0) {
            base = 16;
            FPos += 2;
        }
        size_t start = FPos;
        uint64_t value = 0;
        while (FPos < FLine.size()) {
            int digit = Digit(FLine[FPos], base);
            if (digit < 0) break;
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
            // Checked after every digit, so value never exceeds max before the next multiplication
            // and the 64-bit sum cannot overflow however long the number is.
            if (value > max)
                Fail(FPath, FNumber, what + " out of range (0-" + std::to_string(max) + ")");
            ++FPos;
        }
        // Reading stops at the first character that is not a digit: "12ab" gives 12 and leaves
        // "ab" for the caller to accept or reject.
        if (FPos == start) Fail(FPath, FNumber, "expected " + what);
        return static_cast<uint32_t>(value);
    }
    // A quoted string with C escapes; with join, adjacent ones are joined as in C.
    std::string Quoted(const std::string& what, bool join = true) {
        if (!Peek('"')) Fail(FPath, FNumber, "expected " + what + " in double quotes");
        std::string result;
        // Peek skips the blanks between strings, so "ab" "cd" gives abcd. Without join the loop
        // ends after the first string and leaves the second unread.
        for (bool first = true; Peek('"') && (first || join); first = false) {
            ++FPos;
            // Everything up to the closing quote belongs to the text, including "//", since
            // comments are looked for only in AtEnd.
            for (;;) {
                if (FPos >= FLine.size())
                    Fail(FPath, FNumber, "unterminated string (missing closing \")");
                char c = FLine[FPos++];
                if (c == '"') break;
                if (c == '\\')
                    result += Escape();
                else
                    result += c;
            }
        }
        return result;
    }
    void Expect(char c, const std::string& what) {
        if (!Peek(c)) Fail(FPath, FNumber, "expected " + what);
        ++FPos;
    }
    void ExpectEnd() {
        if (!AtEnd())
            Fail(FPath, FNumber,
                 "unexpected text \"" + FLine.substr(FPos) + "\" at the end of the line");
    }

private:
    // Gives -1 for a character that is no digit in this base: 'a' is worth 10, which is valid in
    // base 16 but not in base 10.
    static int Digit(char c, int base) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        return d < base ? d : -1;
    }
    // Expects FPos just behind the backslash and leaves it behind the last character of the
    // escape.
    char Escape() {
        if (FPos >= FLine.size()) Fail(FPath, FNumber, "unterminated string (missing closing \")");
        char c = FLine[FPos++];
        switch (c) {
        case '\\':
            return '\\';
        case '"':
            return '"';
        case '\'':
            return '\'';
        case '?':
            return '?';
        case 'a':
            return '\a';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'v':
            return '\v';
        case 'x': {
            int value = 0, digits = 0;
            // Takes at most two digits, where C would take as many as follow: \x41B is 'A' and
            // then 'B'.
            while (digits < 2 && FPos < FLine.size() && Digit(FLine[FPos], 16) >= 0) {
                value = value * 16 + Digit(FLine[FPos++], 16);
                ++digits;
            }
            if (digits == 0) Fail(FPath, FNumber, "expected hexadecimal digits after \\x");
            return static_cast<char>(value);
        }
        default:
            if (c >= '0' && c <= '7') {
                int value = c - '0', digits = 1;
                while (digits < 3 && FPos < FLine.size() && FLine[FPos] >= '0' &&
                       FLine[FPos] <= '7') {
                    value = value * 8 + (FLine[FPos++] - '0');
                    ++digits;
                }
                // Three octal digits can exceed a byte: \377 is 255 and passes, \400 is 256 and
                // fails.
                if (value > 255) Fail(FPath, FNumber, "octal escape out of range");
                return static_cast<char>(value);
            }
            Fail(FPath, FNumber, std::string("unknown escape \\") + c);
        }
    }

    // Both are references, so the line and the path must outlive the parser. The callers keep them
    // in their own list of lines and path parameter.
    const std::string& FLine;
    const std::string& FPath;
    int FNumber;
    size_t FPos = 0;
};

// Blank lines count as comments too. The npos test has to stay first, as the later ones index the
// line with i.
bool IsComment(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    return i == std::string::npos || line[i] == '#' || line.compare(i, 2, "//") == 0 ||
           line[i] == ';';
}

std::string NameFromStem(const std::string& stem) {
    if (!stem.empty() &&
        std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // The length is tested first, so std::stoul sees no more than five digits and cannot
        // overflow.
        if (stem.size() > 5 || std::stoul(stem) > 65535)
            Fail(stem, 0, "a numbered resource takes an identifier from 0 to 65535");
        // Converting to a number and back drops leading zeros, so "007" and "7" both become "#7"
        // and are caught as duplicates in CompileFolder.
        return "#" + std::to_string(std::stoul(stem));
    }
    return Upper(stem);
}

void Append(std::string& out, const std::string& text) {
    out += text;
}

std::string CString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 32 || u >= 127) {
            // Three octal digits are written even for small values, because a C octal escape ends
            // after three. Byte 1 followed by the character 2 becomes \0012, which reads back as
            // those two characters. Four characters and the terminator fit the buffer.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03o", u);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

std::vector<Resource> CompileStringTable(const std::string& text, const std::string& path) {
    // The map keeps ids in ascending order, which the grouping into blocks relies on; lineOf
    // serves only the message about a repeated id.
    std::map<uint32_t, std::string> strings;
    std::map<uint32_t, int> lineOf;
    std::vector<std::string> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        int number = static_cast<int>(i + 1);
        if (IsComment(lines[i])) continue;
        LineParser p(lines[i], path, number);
        uint32_t id = p.Number(65535, "a string id");
        std::string value = p.Quoted("the text");
        p.ExpectEnd();
        // The length is stored in 16 bits and counts bytes, not characters.
        if (value.size() > 65535) Fail(path, number, "the text is longer than 65535 bytes");
        if (strings.count(id))
            Fail(path, number,
                 "string id " + std::to_string(id) + " is already defined on line " +
                     std::to_string(lineOf[id]));
        strings[id] = value;
        lineOf[id] = number;
    }
    // Windows groups a string table by blocks of 16; a block is one resource.
    std::vector<Resource> result;
    for (auto it = strings.begin(); it != strings.end();) {
        uint32_t block = it->first / 16;
        // Block names count from 1: id 35 lies in block 2, which covers ids 32 to 47 and is named
        // "#3".
        Resource r{"STRING", "#" + std::to_string(block + 1), {}, path};
        // All 16 slots are written, a missing id as length 0, because an id is known only by its
        // position in the block. An id defined with empty text therefore looks the same as a
        // missing one.
        for (uint32_t id = block * 16; id < block * 16 + 16; ++id) {
            auto found = strings.find(id);
            const std::string value = found == strings.end() ? std::string() : found->second;
            PutU16(r.Data, static_cast<uint32_t>(value.size()));
            r.Data.insert(r.Data.end(), value.begin(), value.end());
        }
        result.push_back(std::move(r));
        // Skips the ids just written. The first one always belongs to the block, so the outer loop
        // advances on each pass.
        while (it != strings.end() && it->first / 16 == block)
            ++it;
    }
    return result;
}

Resource CompileVersionInfo(const std::string& text, const std::string& path) {
    uint32_t fileVersion[4] = {0, 0, 0, 0}, productVersion[4] = {0, 0, 0, 0};
    bool haveFile = false, haveProduct = false;
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        int number = static_cast<int>(i + 1);
        if (IsComment(lines[i])) continue;
        LineParser p(lines[i], path, number);
        std::string keyword = Upper(p.Word());
        if (keyword == "FILEVERSION" || keyword == "PRODUCTVERSION") {
            // A reference, so setting seen marks the right keyword for the duplicate check and for
            // the tests after the loop.
            bool& seen = keyword == "FILEVERSION" ? haveFile : haveProduct;
            if (seen) Fail(path, number, keyword + " is given twice");
            seen = true;
            uint32_t* parts = keyword == "FILEVERSION" ? fileVersion : productVersion;
            for (int k = 0; k < 4; ++k) {
                if (k > 0) {
                    // Either separator is accepted, even mixed. Expect cannot fail after a
                    // successful Peek, hence its empty message.
                    if (p.Peek('.') || p.Peek(','))
                        p.Expect(p.Peek('.') ? '.' : ',', "");
                    else
                        Fail(path, number, "expected a version of four numbers a.b.c.d");
                }
                parts[k] = p.Number(65535, "a version number");
            }
            p.ExpectEnd();
        } else if (keyword == "VALUE") {
            // Joining is off because the comma is optional: in VALUE "Name" "text" the name would
            // otherwise swallow the text.
            std::string key = p.Quoted("the value name", false);
            if (p.Peek(',')) p.Expect(',', "");
            std::string value = p.Quoted("the value text");
            p.ExpectEnd();
            if (key.empty()) Fail(path, number, "the value name is empty");
            if (key.size() > 65535 || value.size() > 65535)
                Fail(path, number, "the value is longer than 65535 bytes");
            // Names are compared without regard to case but stored as written, in the order of the
            // file.
            for (const auto& existing : values)
                if (Upper(existing.first) == Upper(key))
                    Fail(path, number, "value \"" + key + "\" is given twice");
            values.emplace_back(key, value);
        } else {
            Fail(path, number,
                 "expected FILEVERSION a.b.c.d, PRODUCTVERSION a.b.c.d or VALUE \"Name\" \"text\"");
        }
    }
    if (!haveFile) Fail(path, 0, "FILEVERSION is missing");
    // Without a PRODUCTVERSION line the product takes the file version; FILEVERSION itself is
    // required.
    if (!haveProduct)
        std::copy(std::begin(fileVersion), std::end(fileVersion), std::begin(productVersion));
    if (values.size() > 65535) Fail(path, 0, "too many values");
    // The layout is a four-byte tag, eight 16-bit version parts, a 16-bit count and then the names
    // and texts, each behind its 16-bit length. With no values that makes 4 + 16 + 2 = 22 bytes.
    Resource r{"VERSION", "#1", {'K', 'V', 'R', 'V'}, path};
    for (uint32_t part : fileVersion)
        PutU16(r.Data, part);
    for (uint32_t part : productVersion)
        PutU16(r.Data, part);
    PutU16(r.Data, static_cast<uint32_t>(values.size()));
    for (const auto& [key, value] : values) {
        PutU16(r.Data, static_cast<uint32_t>(key.size()));
        r.Data.insert(r.Data.end(), key.begin(), key.end());
        PutU16(r.Data, static_cast<uint32_t>(value.size()));
        r.Data.insert(r.Data.end(), value.begin(), value.end());
    }
    return r;
}

namespace {

// The standard 16-colour palette, in its index order, with the letter that names each colour
// in a picture file; "." names fuchsia too, the colour a palette bitmap shows through.
struct PictureColour {
    char Letter;
    uint8_t R, G, B;
};
// The position in this table is the pixel value and also the place in the palette written to the
// bitmap, so reordering it changes the pixels' meaning. Index 13 must remain fuchsia, since
// PictureIndex returns it for ".".
constexpr PictureColour PictureColours[16] = {
    {'k', 0, 0, 0},       {'m', 128, 0, 0},   {'g', 0, 128, 0},   {'o', 128, 128, 0},
    {'n', 0, 0, 128},     {'p', 128, 0, 128}, {'t', 0, 128, 128}, {'d', 128, 128, 128},
    {'s', 192, 192, 192}, {'r', 255, 0, 0},   {'l', 0, 255, 0},   {'y', 255, 255, 0},
    {'b', 0, 0, 255},     {'f', 255, 0, 255}, {'c', 0, 255, 255}, {'w', 255, 255, 255},
};

// Letters are case-sensitive, and -1 marks an unknown one; CompilePicture rejects those before it
// packs any pixel.
int PictureIndex(char letter) {
    if (letter == '.') return 13;
    for (int i = 0; i < 16; ++i)
        if (PictureColours[i].Letter == letter) return i;
    return -1;
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

} // namespace

// Checks the rows first and then writes an uncompressed 4-bit bitmap without a file header, the
// same form CompileFolder keeps of a .bmp file. The name is left empty for the caller to fill in.
Resource CompilePicture(const std::string& text, const std::string& path) {
    std::vector<std::string> rows;
    std::vector<int> rowLines;
    const std::vector<std::string> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        // Only a # in the first column starts a comment, and blank lines are skipped, so they do
        // not split the picture.
        if (line.empty() || line[0] == '#') continue;
        const int number = static_cast<int>(i + 1);
        for (size_t k = 0; k < line.size(); ++k)
            if (PictureIndex(line[k]) < 0)
                Fail(path, number,
                     std::string("unknown colour letter '") + line[k] + "' in column " +
                         std::to_string(k + 1) + " (expected one of .kmgonptdsrlybfcw)");
        if (!rows.empty() && line.size() != rows[0].size())
            Fail(path, number,
                 "a row of " + std::to_string(line.size()) + " pixels (the first row has " +
                     std::to_string(rows[0].size()) + ")");
        if (line.size() > 1024) Fail(path, number, "a row wider than 1024 pixels");
        rows.push_back(line);
        rowLines.push_back(number);
    }
    if (rows.empty()) Fail(path, 0, "no picture rows");
    // Index 1024 is the first row over the limit, and it exists whenever this test holds.
    if (rows.size() > 1024) Fail(path, rowLines[1024], "more than 1024 rows");

    const uint32_t width = static_cast<uint32_t>(rows[0].size());
    const uint32_t height = static_cast<uint32_t>(rows.size());
    // Rows are padded to a multiple of 4 bytes. A width of 9 needs 36 bits: (36 + 31) / 32 = 2
    // units of 4 bytes, so 8 bytes.
    const uint32_t stride = (width * 4 + 31) / 32 * 4;
    Resource r{"BITMAP", "", {}, path};
    std::vector<uint8_t>& out = r.Data;
    PutU32(out, 40); // BITMAPINFOHEADER
    PutU32(out, width);
    PutU32(out, height); // positive: rows stored bottom-up
    PutU16(out, 1);      // planes
    PutU16(out, 4);      // bits per pixel
    PutU32(out, 0);      // no compression
    PutU32(out, stride * height);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 16); // colours used
    PutU32(out, 0);
    // Palette entries are stored as blue, green, red and a zero byte, the reverse of the table's
    // order.
    for (const PictureColour& c : PictureColours) {
        out.push_back(c.B);
        out.push_back(c.G);
        out.push_back(c.R);
        out.push_back(0);
    }
    // Writes the last row first, as the positive height demands. Testing before the decrement lets
    // the unsigned y reach 0 and stop there.
    for (uint32_t y = height; y-- > 0;) {
        std::vector<uint8_t> row(stride, 0);
        // Two pixels share a byte, with the left one in the high half: "rl" has indexes 9 and 10
        // and becomes 0x9A. With an odd width the last low half stays 0.
        for (uint32_t x = 0; x < width; ++x)
            row[x / 2] |= static_cast<uint8_t>(PictureIndex(rows[y][x]) << (x % 2 ? 0 : 4));
        out.insert(out.end(), row.begin(), row.end());
    }
    return r;
}

std::vector<Resource> CompileFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    if (!fs::is_directory(folder)) Fail(folder.string(), 0, "not a folder");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the same folder report the same first error.
    std::sort(files.begin(), files.end());

    std::vector<Resource> result;
    for (const fs::path& file : files) {
        const std::string path = file.string();
        const std::string fileName = file.filename().string();
        const std::string stem = file.stem().string();
        const std::string ext = Upper(file.extension().string());
        // Hidden files and .md notes may lie in the folder without becoming resources. Subfolders
        // were already left out, as only regular files are collected.
        if (fileName[0] == '.' || ext == ".MD") continue;
        // These two names must match exactly, whereas extensions are compared in upper case.
        // "Strings.txt" is therefore refused as an unknown kind.
        if (fileName == "strings.txt") {
            std::vector<uint8_t> bytes = ReadFile(file);
            for (Resource& r : CompileStringTable(std::string(bytes.begin(), bytes.end()), path))
                result.push_back(std::move(r));
        } else if (fileName == "version.txt") {
            std::vector<uint8_t> bytes = ReadFile(file);
            result.push_back(CompileVersionInfo(std::string(bytes.begin(), bytes.end()), path));
        } else if (ext == ".DFM") {
            result.push_back({"RCDATA", NameFromStem(stem), ReadFile(file), path});
        } else if (ext == ".BMP") {
            std::vector<uint8_t> bytes = ReadFile(file);
            // Bitmap resources hold the file without its 14-byte file header.
            if (bytes.size() < 14 + 12 || bytes[0] != 'B' || bytes[1] != 'M')
                Fail(path, 0, "not a BMP file (no \"BM\" file header)");
            // The size test above guarantees that 12 bytes or more remain after the cut.
            bytes.erase(bytes.begin(), bytes.begin() + 14);
            result.push_back({"BITMAP", NameFromStem(stem), std::move(bytes), path});
        } else if (ext == ".PIX") {
            std::vector<uint8_t> bytes = ReadFile(file);
            Resource r = CompilePicture(std::string(bytes.begin(), bytes.end()), path);
            r.Name = NameFromStem(stem);
            result.push_back(std::move(r));
        } else if (ext == ".JPG" || ext == ".JPEG") {
            result.push_back({"JPEG", NameFromStem(stem), ReadFile(file), path});
        } else if (ext == ".ICO") {
            std::vector<uint8_t> bytes = ReadFile(file);
            // The four bytes are two little-endian words, 0 and then 1, which marks an icon; a
            // cursor file has 2 there. The file is kept whole, directory included.
            if (bytes.size() < 6 || bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 1 ||
                bytes[3] != 0)
                Fail(path, 0, "not an icon file (no icon directory header)");
            result.push_back({"ICON", NameFromStem(stem), std::move(bytes), path});
        } else {
            // An unexpected file is an error rather than skipped, so a misspelt extension cannot
            // quietly lose a resource.
            Fail(path, 0,
                 "unknown kind of resource file (expected strings.txt, version.txt, *.dfm, *.bmp, "
                 "*.pix, *.jpg or *.ico)");
        }
    }
    // Names are compared as text, so "#10" comes before "#2". The order also brings equal type and
    // name pairs side by side for the check that follows.
    std::sort(result.begin(), result.end(), [](const Resource& a, const Resource& b) {
        return a.Type != b.Type ? a.Type < b.Type : a.Name < b.Name;
    });
    // Catches clashes between different files, such as logo.bmp and LOGO.pix, which both make
    // BITMAP LOGO.
    for (size_t i = 1; i < result.size(); ++i)
        if (result[i].Type == result[i - 1].Type && result[i].Name == result[i - 1].Name)
            Fail(result[i].Source, 0,
                 "resource " + result[i].Type + " " + result[i].Name + " is also made by " +
                     result[i - 1].Source);
    return result;
}

std::string GenerateModuleSource(const std::string& templateText, const std::string& moduleName,
                                 const std::vector<Resource>& resources) {
    std::string data;
    Append(data, "namespace {\n");
    for (size_t i = 0; i < resources.size(); ++i) {
        const Resource& r = resources[i];
        // C++ has no arrays of length zero, so an empty resource gets none and its table entry
        // holds nullptr and size 0.
        if (r.Data.empty()) continue;
        Append(data, "// " + r.Type + " " + r.Name + "\n");
        // The array is numbered by its index in resources, and the table below rebuilds the same
        // name from it; skipped entries just leave gaps.
        Append(data, "alignas(8) const uint8_t Data" + std::to_string(i) + "[" +
                         std::to_string(r.Data.size()) + "] = {");
        for (size_t k = 0; k < r.Data.size(); ++k) {
            if (k % 20 == 0) Append(data, "\n    ");
            Append(data, std::to_string(r.Data[k]) + ",");
        }
        Append(data, "\n};\n");
    }
    // With no resources no table is written either, and the template receives nullptr with a count
    // of 0.
    std::string table = "nullptr";
    if (!resources.empty()) {
        table = "Resources";
        Append(data, "const TResourceEntry Resources[] = {\n");
        for (size_t i = 0; i < resources.size(); ++i) {
            const Resource& r = resources[i];
            std::string pointer = r.Data.empty() ? "nullptr" : "Data" + std::to_string(i);
            Append(data, "    {" + CString(r.Type) + ", " + CString(r.Name) + ", " + pointer +
                             ", " + std::to_string(r.Data.size()) + "},\n");
        }
        Append(data, "};\n");
    }
    Append(data, "} // namespace\n");

    const std::pair<std::string, std::string> fills[] = {
        {"@KVR_MODULE_NAME@", moduleName},
        {"@KVR_MODULE_RESOURCES@", data},
        {"@KVR_MODULE_TABLE@", table},
        {"@KVR_MODULE_COUNT@", std::to_string(resources.size())},
    };
    std::string out = templateText;
    // The search resumes behind the inserted value, so a value containing its own key cannot loop
    // forever. A key may occur several times in the template or not at all.
    for (const auto& [key, value] : fills)
        for (size_t at = out.find(key); at != std::string::npos;
             at = out.find(key, at + value.size()))
            out.replace(at, key.size(), value);
    return out;
}

} // namespace rescomp
