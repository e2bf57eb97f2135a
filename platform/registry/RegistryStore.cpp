/*
 * Keeps a tree of keys and values as a flat, ordered list of full paths, and moves it between
 * memory and a REGEDIT4 text file. Parser turns the text into a document and FormatRegedit writes
 * it back, with comment lines carried along on the key or value they precede. ReadRegistryStore
 * takes a shared lock if it can and parses the file. ModifyRegistryStore holds an exclusive lock
 * while it reads, lets a callback change the document, and replaces the file if the callback
 * returns true. Nothing is cached between calls, and failures in the format or the file operations
 * surface as ERegistryException.
 */
#include "registry/RegistryStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rtl/FileAccess.h"
#include "rtl/SysUtils.h"

namespace kvr_detail {
using kvr_detail::HexDigitValue;

namespace {

const char* const RootNames[] = {
    "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};

bool IsUnder(const std::string& path, const std::string& ancestor) {
    // The backslash test keeps siblings apart: HKEY_USERS\ab is not under HKEY_USERS\a, because
    // the character after the shared part is b. A path is not under itself, and the size test
    // keeps the index in range.
    return path.size() > ancestor.size() && path[ancestor.size()] == '\\' &&
           SameText(path.substr(0, ancestor.size()), ancestor);
}

std::string ParentPath(const std::string& path) {
    // A\B\C gives A\B, and a name without a backslash gives "", which ends the loops that climb
    // through the ancestors.
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// ---- Parsing

class Parser {
public:
    // Both strings are held by reference and must outlive the parser; path is used just in error
    // messages.
    Parser(const std::string& text, const std::string& path) : FText(text), FPath(path) {}

    TRegDocument Parse() {
        TRegDocument doc;
        std::string line;
        // An empty file is an empty store.
        if (FText.find_first_not_of(" \t\r\n") == std::string::npos) return doc;
        // Skips a UTF-8 byte order mark, which would otherwise make the header comparison fail.
        if (FText.compare(0, 3, "\xEF\xBB\xBF") == 0) FPos = 3;
        NextLine(line);
        // Only the first line is tried, so a blank line or a comment above the header is an error.
        // Spaces after it are accepted.
        if (TrimRight(line) != "REGEDIT4") Fail("expected the header line REGEDIT4");
        std::vector<std::string> comments;
        TRegKey* key = nullptr;
        while (NextLine(line)) {
            std::string trimmed = Trim(line);
            if (trimmed.empty()) continue;
            if (trimmed[0] == ';') {
                // NextLine has already removed one carriage return; this removes further ones. The
                // loop ends at the semicolon at the latest. The untrimmed line is kept, so
                // indentation survives.
                while (line.back() == '\r')
                    line.pop_back(); // "\r\r\n" would not read back
                comments.push_back(line);
            } else if (trimmed[0] == '[') {
                // The pointer goes into the document's key list, which may move when a key is
                // added. It holds because keys are added just here, where it is set again.
                key = &KeyLine(doc, trimmed);
                // A key given twice yields the same entry, so its comments add up and its values
                // merge.
                key->Comments.insert(key->Comments.end(), comments.begin(), comments.end());
                comments.clear();
            } else if (trimmed[0] == '"' || trimmed[0] == '@') {
                if (!key) Fail("expected a [key] line before the first value");
                TRegValue value = ValueLine(trimmed);
                value.Comments = std::move(comments);
                // A moved-from vector has no promised content, so it is emptied before the next
                // comments are gathered.
                comments.clear();
                // A value given twice: the later one holds, as an import has it.
                if (TRegValue* existing = FindValue(*key, value.Name)) {
                    // The entry keeps its place, its first spelling and its earlier comments,
                    // followed by the new ones; just the data comes from the later line.
                    value.Name = existing->Name;
                    value.Comments.insert(value.Comments.begin(), existing->Comments.begin(),
                                          existing->Comments.end());
                    *existing = std::move(value);
                } else {
                    key->Values.push_back(std::move(value));
                }
            } else {
                Fail("expected a value line \"Name\"=... or a [key] line");
            }
        }
        // Comments with no key or value after them belong to the document, and FormatRegedit
        // writes them last.
        doc.TrailingComments = std::move(comments);
        return doc;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        // The form is path:line: message. FLine is the line last read, so an error in wrapped hex
        // data names the continuation line.
        throw ERegistryException(FPath + ":" + std::to_string(FLine) + ": " + what);
    }

    bool NextLine(std::string& line) {
        if (FPos >= FText.size()) return false;
        size_t end = FText.find('\n', FPos);
        // A last line without a newline is still returned, and a newline at the end of the text
        // adds no empty line after it.
        if (end == std::string::npos) end = FText.size();
        line = FText.substr(FPos, end - FPos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        FPos = end + 1;
        ++FLine;
        return true;
    }

    TRegKey& KeyLine(TRegDocument& doc, const std::string& line) {
        std::string body = TrimRight(line);
        if (body.size() < 2 || body.back() != ']') Fail("expected ] at the end of the key line");
        std::string path = body.substr(1, body.size() - 2);
        if (!path.empty() && path[0] == '-')
            Fail("key deletions ([-key]) are not allowed in the store");
        // A backslash before the closing bracket is accepted and dropped, so [HKEY_USERS\a\] and
        // [HKEY_USERS\a] are the same key.
        while (!path.empty() && path.back() == '\\')
            path.pop_back();
        if (path.empty()) Fail("expected a key name between [ and ]");
        // An empty part would make a path that ParentPath and SubKeyNames split into a nameless
        // key.
        if (path.find("\\\\") != std::string::npos)
            Fail("expected a key name without an empty part (\\\\)");
        std::string root = path.substr(0, path.find('\\'));
        if (!IsRootKeyName(root))
            Fail("expected a key under a root key such as HKEY_CURRENT_USER, not \"" + root + "\"");
        return doc.CreateKey(path);
    }

    // `"..."` with \\ and \" from position i; i ends after the closing quote.
    std::string Quoted(const std::string& line, size_t& i) {
        std::string out;
        // i must stand on the opening quote. For "a\\b" in the file the result is a\b, and i ends
        // just behind the closing quote.
        ++i;
        for (;;) {
            if (i >= line.size()) Fail("expected \" at the end of the string");
            char c = line[i++];
            if (c == '"') return out;
            if (c == '\\') {
                if (i >= line.size()) Fail("expected \" at the end of the string");
                char e = line[i++];
                if (e != '\\' && e != '"')
                    Fail(std::string("unknown escape \\") + e +
                         " in a string (expected \\\\ or \\\")");
                out += e;
            } else {
                out += c;
            }
        }
    }

    TRegValue ValueLine(const std::string& first) {
        TRegValue value;
        size_t i = 0;
        if (first[0] == '@') {
            // The name stays empty for @, and FormatRegedit writes an empty name as @ again.
            i = 1;
        } else {
            value.Name = Quoted(first, i);
        }
        while (i < first.size() && (first[i] == ' ' || first[i] == '\t'))
            ++i;
        if (i >= first.size() || first[i] != '=') Fail("expected = after the value name");
        ++i;
        while (i < first.size() && (first[i] == ' ' || first[i] == '\t'))
            ++i;
        std::string rest = first.substr(i);
        if (!rest.empty() && rest[0] == '"') {
            size_t k = 0;
            value.Kind = TRegValueKind::String;
            value.Text = Quoted(rest, k);
            // Text after the closing quote is an error, so a comment cannot share the line with a
            // value.
            if (!Trim(rest.substr(k)).empty())
                Fail("expected the end of the line after the string");
        } else if (rest.compare(0, 6, "dword:") == 0) {
            std::string digits = TrimRight(rest.substr(6));
            // Eight digits fill the 32 bits exactly, so the sum below cannot overflow; dword:1f
            // gives 1 * 16 + 15 = 31.
            if (digits.empty() || digits.size() > 8)
                Fail("expected dword: and 1 to 8 hexadecimal digits");
            uint32_t n = 0;
            for (char c : digits) {
                if (HexDigitValue(c) < 0) Fail("expected dword: and 1 to 8 hexadecimal digits");
                n = n * 16 + static_cast<uint32_t>(HexDigitValue(c));
            }
            value.Kind = TRegValueKind::Dword;
            value.Dword = n;
        } else if (rest.compare(0, 3, "hex") == 0) {
            value.Kind = TRegValueKind::Hex;
            size_t k = 3;
            if (k < rest.size() && rest[k] == '(') {
                size_t close = rest.find(')', k);
                // With the parenthesis at k, a closing one at k + 1 means no digits and one beyond
                // k + 9 means more than eight, which could overflow type.
                if (close == std::string::npos || close == k + 1 || close > k + 9)
                    Fail("expected hex(type): with a hexadecimal type");
                uint32_t type = 0;
                for (size_t d = k + 1; d < close; ++d) {
                    if (HexDigitValue(rest[d]) < 0)
                        Fail("expected hex(type): with a hexadecimal type");
                    type = type * 16 + static_cast<uint32_t>(HexDigitValue(rest[d]));
                }
                // The type must fit a non-negative int, because FormatRegedit takes a negative
                // HexType to mean plain hex: without a type.
                if (type > 0x7FFFFFFF) Fail("expected hex(type): with a hexadecimal type");
                value.HexType = static_cast<int>(type);
                k = close + 1;
            }
            if (k >= rest.size() || rest[k] != ':') Fail("expected : after hex");
            HexBytes(rest.substr(k + 1), value.Bytes);
        } else {
            Fail("expected a value after =: \"text\", dword:XXXXXXXX or hex:XX,XX,...");
        }
        return value;
    }

    // "01,02,\" continued on following lines.
    void HexBytes(std::string text, std::vector<uint8_t>& bytes) {
        // Each round takes one line. For "01,02,\" followed by "03", the first adds two bytes and
        // asks for more, and the second adds the last byte and returns.
        for (;;) {
            std::string t = Trim(text);
            bool more = !t.empty() && t.back() == '\\';
            // The backslash goes before the bytes are read, since it is neither a digit nor a
            // comma.
            if (more) t.pop_back();
            size_t i = 0;
            while (i < t.size()) {
                while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
                    ++i;
                if (i >= t.size()) break;
                if (i + 1 >= t.size() || HexDigitValue(t[i]) < 0 || HexDigitValue(t[i + 1]) < 0)
                    Fail("expected two hexadecimal digits per byte in hex: data");
                bytes.push_back(
                    static_cast<uint8_t>(HexDigitValue(t[i]) * 16 + HexDigitValue(t[i + 1])));
                i += 2;
                while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
                    ++i;
                if (i < t.size()) {
                    // A comma at the end of the line is accepted, as wrapped lines end with one;
                    // two commas in a row fail at the digit test above. No data at all gives an
                    // empty value.
                    if (t[i] != ',') Fail("expected , between the bytes of hex: data");
                    ++i;
                }
            }
            if (!more) return;
            if (!NextLine(text))
                Fail("expected more hex: data after the \\ at the end of the line");
        }
    }

    const std::string& FText;
    const std::string& FPath;
    size_t FPos = 0;
    int FLine = 0;
};

// ---- Formatting

std::string QuoteText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Escapes just the two characters that Quoted can unescape; any other escape would be
        // rejected on the next read.
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Texts that a quoted line cannot carry go out as hex(1), the string type in hex form.
bool NeedsHex(const std::string& text) {
    // The explicit length 3 makes the zero part of the search set; a plain literal would end
    // before it. A line break must not go out quoted, because NextLine would split the value.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

void AppendHex(std::string& out, const std::string& lead, const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    size_t column = lead.size();
    out += lead;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Wrap as the registry editor does, keeping lines within 80 columns.
        if (i > 0 && column + 4 > 80) {
            out += "\\\n  ";
            column = 2;
        }
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
        column += 2;
        if (i + 1 < bytes.size()) {
            out += ',';
            ++column;
        }
    }
    out += '\n';
}

} // namespace

bool SamePath(const std::string& a, const std::string& b) {
    return SameText(a, b);
}

bool IsRootKeyName(const std::string& name) {
    for (const char* root : RootNames)
        if (SameText(name, root)) return true;
    return false;
}

TRegValue* FindValue(TRegKey& key, const std::string& name) {
    for (TRegValue& v : key.Values)
        if (SameText(v.Name, name)) return &v;
    return nullptr;
}

const TRegValue* FindValue(const TRegKey& key, const std::string& name) {
    // The cast lets both overloads share one search; the search changes nothing, and the result is
    // const again.
    return FindValue(const_cast<TRegKey&>(key), name);
}

TRegKey* TRegDocument::FindKey(const std::string& path) {
    for (TRegKey& k : Keys)
        if (SamePath(k.Path, path)) return &k;
    return nullptr;
}

const TRegKey* TRegDocument::FindKey(const std::string& path) const {
    return const_cast<TRegDocument*>(this)->FindKey(path);
}

bool TRegDocument::KeyExists(const std::string& path) const {
    // Root keys exist without being stored.
    if (path.find('\\') == std::string::npos && IsRootKeyName(path)) return true;
    for (const TRegKey& k : Keys)
        if (SamePath(k.Path, path) || IsUnder(k.Path, path)) return true;
    return false;
}

TRegKey& TRegDocument::CreateKey(const std::string& path) {
    if (TRegKey* existing = FindKey(path)) return *existing;
    // The end of the list is the place when no ancestor is known.
    size_t at = Keys.size();
    for (std::string ancestor = ParentPath(path); !ancestor.empty();
         ancestor = ParentPath(ancestor)) {
        size_t last = Keys.size();
        for (size_t i = 0; i < Keys.size(); ++i)
            if (SamePath(Keys[i].Path, ancestor) || IsUnder(Keys[i].Path, ancestor)) last = i;
        if (last != Keys.size()) {
            at = last + 1;
            break;
        }
    }
    // Spell the part of the new key that the store already has as the store spells it.
    std::string known;
    for (const TRegKey& k : Keys)
        for (std::string prefix = k.Path; prefix.size() > known.size(); prefix = ParentPath(prefix))
            if (SamePath(prefix, path) || IsUnder(path, prefix)) {
                known = prefix;
                break;
            }
    // With HKEY_USERS\Soft\x stored, creating hkey_users\SOFT\y gives HKEY_USERS\Soft\y. Prefix
    // and path match apart from case, so the rest of path starts at known.size().
    std::string spelled = known + path.substr(known.size());
    TRegKey key;
    key.Path = spelled;
    Keys.insert(Keys.begin() + static_cast<long>(at), std::move(key));
    // The reference lasts until the next key is added or removed.
    return Keys[at];
}

bool TRegDocument::DeleteKey(const std::string& path) {
    size_t before = Keys.size();
    // Entries below the path go even when the path has no entry itself, and their comments go with
    // them.
    std::erase_if(
        Keys, [&](const TRegKey& k) { return SamePath(k.Path, path) || IsUnder(k.Path, path); });
    return Keys.size() != before;
}

std::vector<std::string> TRegDocument::SubKeyNames(const std::string& path) const {
    std::vector<std::string> names;
    for (const TRegKey& k : Keys) {
        if (!IsUnder(k.Path, path)) continue;
        // For HKEY_USERS\a\b\c below HKEY_USERS\a the rest is b\c, and the name is b.
        std::string rest = k.Path.substr(path.size() + 1);
        std::string name = rest.substr(0, rest.find('\\'));
        bool seen = false;
        for (const std::string& n : names)
            seen = seen || SameText(n, name);
        // Several stored paths can share one direct sub-key; it is listed once, in its first
        // spelling.
        if (!seen) names.push_back(name);
    }
    return names;
}

TRegDocument ParseRegedit(const std::string& text, const std::string& path) {
    return Parser(text, path).Parse();
}

std::string FormatRegedit(const TRegDocument& document) {
    std::string out = "REGEDIT4\n\n";
    for (const TRegKey& key : document.Keys) {
        // Comments go out directly above their key or value, which is how Parse attaches them
        // again.
        for (const std::string& c : key.Comments)
            out += c + "\n";
        out += "[" + key.Path + "]\n";
        for (const TRegValue& v : key.Values) {
            for (const std::string& c : v.Comments)
                out += c + "\n";
            std::string lead = v.Name.empty() ? "@=" : QuoteText(v.Name) + "=";
            switch (v.Kind) {
            case TRegValueKind::String:
                if (NeedsHex(v.Text)) {
                    std::vector<uint8_t> bytes(v.Text.begin(), v.Text.end());
                    // The terminating zero makes this the form HexText expects. The value reads
                    // back as Hex of type 1, which still counts as a string.
                    bytes.push_back(0);
                    AppendHex(out, lead + "hex(1):", bytes);
                } else {
                    out += lead + QuoteText(v.Text) + "\n";
                }
                break;
            case TRegValueKind::Dword: {
                char digits[16];
                // Always eight digits, so 31 is written as 0000001f.
                std::snprintf(digits, sizeof digits, "%08x", v.Dword);
                out += lead + "dword:" + digits + "\n";
                break;
            }
            case TRegValueKind::Hex: {
                char type[24] = "hex:";
                // A negative type means none was given and leaves the plain hex: prefix.
                if (v.HexType >= 0)
                    std::snprintf(type, sizeof type, "hex(%x):", static_cast<unsigned>(v.HexType));
                AppendHex(out, lead + type, v.Bytes);
                break;
            }
            }
        }
        out += "\n";
    }
    for (const std::string& c : document.TrailingComments)
        out += c + "\n";
    return out;
}

// ---- The file

namespace {

[[noreturn]] void FileError(const std::string& what, const std::string& path) {
    // Reads errno, so it must be called before another system call can change it.
    throw ERegistryException(what + " " + path + ": " + std::strerror(errno));
}

std::string ConfigHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the result would depend on the working directory.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.config";
    // The account's home folder from the user database serves when HOME is unset or empty.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return std::string(pw->pw_dir) + "/.config";
    throw ERegistryException(
        "Cannot find the registry file: neither KVR_REGISTRY, XDG_CONFIG_HOME nor HOME is set");
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // /a gives /, /a/b gives /a, and a bare file name gives the working directory.
    return slash == 0 ? "/" : path.substr(0, slash);
}

void MakeDirectories(const std::string& dir) {
    struct stat info {};
    if (dir.empty() || dir == "/" || dir == "." || ::stat(dir.c_str(), &info) == 0) return;
    // Parents are made first; the recursion ends at a folder that exists, at / or at the working
    // directory.
    MakeDirectories(DirectoryOf(dir));
    // EEXIST means another process made the folder after the check above, which is as good. New
    // folders are open to the owner alone.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        FileError("Cannot create the folder", dir);
}

// The file routines' errors, raised as the registry's own.
template <typename F> auto AsRegistryError(F&& f) {
    try {
        // Passes the callable's result through; exceptions other than EStreamError go on
        // unchanged.
        return f();
    } catch (const EStreamError& e) {
        throw ERegistryException(e.Message());
    }
}

// The whole file, or false when there is none; a device, a folder or a file beyond the limit
// is refused before anything is read.
bool ReadWholeFile(const std::string& path, std::string& text) {
    return AsRegistryError(
        [&] { return TryReadFileLimited(path, kMaxRegistryFileSize, text, "registry file"); });
}

// flock on "<file>.lock" beside the store; released when it goes out of scope.
class FileLock {
public:
    FileLock(const std::string& storePath, bool exclusive) {
        // The lock sits on a file of its own because flock belongs to the opened file: once the
        // store is replaced, a lock on the old one would no longer keep out processes opening the
        // new one.
        std::string lockPath = storePath + ".lock";
        // Readers make nothing: without a lock file (no write yet, or a folder they may not
        // write) they read unlocked, which is still safe, as writers replace the file by
        // rename and so it is always a whole one.
        FHandle = exclusive ? ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)
                            : ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (FHandle < 0) {
            if (!exclusive) return;
            FileError("Cannot create the registry lock file", lockPath);
        }
        while (::flock(FHandle, exclusive ? LOCK_EX : LOCK_SH) != 0) {
            // A signal can interrupt the wait; the lock is then asked for again.
            if (errno == EINTR) continue;
            // close may change errno, and the message must give the reason flock failed. The close
            // is done by hand because a throwing constructor runs no destructor.
            int saved = errno;
            ::close(FHandle);
            errno = saved;
            FileError("Cannot lock the registry file", lockPath);
        }
    }
    ~FileLock() {
        if (FHandle >= 0) ::close(FHandle); // closing releases the lock
    }
    // A copy would close the same descriptor a second time and drop the lock early.
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    // Stays -1 for a reader that found no lock file, and the destructor then has nothing to close.
    int FHandle = -1;
};

void ReplaceFile(const std::string& path, const std::string& text) {
    AsRegistryError([&] { ReplaceFileContents(path, text, 0600, "registry file"); });
}

} // namespace

std::string RegistryStorePath() {
    const char* overridden = std::getenv("KVR_REGISTRY");
    // Taken as the complete file path; an empty variable counts as unset. The environment is read
    // on each call, so a change takes effect with the next one.
    if (overridden && overridden[0]) return overridden;
    return ConfigHome() + "/kvride/registry.reg";
}

TRegDocument ReadRegistryStore() {
    const std::string path = RegistryStorePath();
    std::string text;
    struct stat info {};
    if (::stat(DirectoryOf(path).c_str(), &info) != 0) return {}; // no folder, no store
    // Held until the function returns. Where a lock file can be opened, this waits for a writer to
    // finish.
    FileLock lock(path, false);
    // A missing file is an empty store, while a file that cannot be parsed throws.
    if (!ReadWholeFile(path, text)) return {};
    return ParseRegedit(text, path);
}

void ModifyRegistryStore(const std::function<bool(TRegDocument&)>& change) {
    const std::string path = RegistryStorePath();
    // Before a lock file is made beside it.
    AsRegistryError([&] { CheckNoSpecialFile(path, "registry file"); });
    // The folder must exist before the lock file can be created in it.
    MakeDirectories(DirectoryOf(path));
    // Held from the read to the replacement, so no other writer's change falls between them and
    // gets lost. The callback must not call ReadRegistryStore or ModifyRegistryStore: each opens
    // the lock file anew and would wait for this lock without end.
    FileLock lock(path, true);
    std::string text;
    TRegDocument doc;
    if (ReadWholeFile(path, text)) doc = ParseRegedit(text, path); // a broken file stays as it is
    // False leaves the file untouched, whatever was done to the document. An exception from the
    // callback has the same effect, and the lock is released either way.
    if (!change(doc)) return;
    ReplaceFile(path, FormatRegedit(doc));
}

} // namespace kvr_detail
