/*
 * Gives access to named keys and values over a text-file store, either from an open key or, in the
 * derived class, by section and identifier with a default. FullPath cleans a key argument and
 * joins it to the root name and the open path, and the result is what the store is searched with.
 * Reads parse a fresh document with ReadRegistryStore and pick a value out of it. Changes run as a
 * callback of ModifyRegistryStore, whose bool result decides whether the file is written. The
 * objects hold no store data beyond the root and the open path, so SetRootKey and OpenKey decide
 * where later calls work.
 */
#include "registry/Registry.h"

#include "classes/Strings.h"
#include "registry/RegistryStore.h"
#include "rtti/TypInfo.h"

using namespace kvr_detail;

KVR_IMPLEMENT_CLASS(TRegistry, TObject) {}
KVR_IMPLEMENT_CLASS(TRegIniFile, TRegistry) {}

namespace {

std::string RootName(HKEY root) {
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER:
        return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE:
        return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS:
        return "HKEY_USERS";
    case HKEY_PERFORMANCE_DATA:
        return "HKEY_PERFORMANCE_DATA";
    case HKEY_CURRENT_CONFIG:
        return "HKEY_CURRENT_CONFIG";
    case HKEY_DYN_DATA:
        return "HKEY_DYN_DATA";
    default:
        throw ERegistryException("Invalid root key " + IntToHex(root, 8));
    }
}

// "a\\b\" -> "a\b": no empty parts, no backslash at either end.
std::string CleanKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

std::string Join(const std::string& a, const std::string& b) {
    // An empty side adds no backslash, so a root with nothing below it stays "HKEY_USERS", the
    // form the store knows as a root key.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + "\\" + b;
}

const TRegValue* Lookup(const TRegDocument& doc, const std::string& keyPath,
                        const std::string& name) {
    // The result points into doc, so the caller must keep the document alive while using it. A
    // missing key and a missing value both give null.
    const TRegKey* key = doc.FindKey(keyPath);
    return key ? FindValue(*key, name) : nullptr;
}

// Hex forms of the string types hold the bytes and a terminating zero.
std::string HexText(const TRegValue& v) {
    std::string text(v.Bytes.begin(), v.Bytes.end());
    // Takes off one zero at most: bytes 61 62 00 give "ab", and data without the terminator is
    // taken whole.
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

bool IsStringType(const TRegValue& v) {
    return v.Kind == TRegValueKind::String ||
           (v.Kind == TRegValueKind::Hex && (v.HexType == 1 || v.HexType == 2));
}

bool IsDwordType(const TRegValue& v) {
    // The size check is what lets DwordOf index four bytes; hex(4) data of another length is not a
    // DWORD here and reads as binary.
    return v.Kind == TRegValueKind::Dword ||
           (v.Kind == TRegValueKind::Hex && v.HexType == 4 && v.Bytes.size() == 4);
}

uint32_t DwordOf(const TRegValue& v) {
    if (v.Kind == TRegValueKind::Dword) return v.Dword;
    // The hex form is little-endian: bytes 01 02 00 00 give 0x00000201, which is 513.
    return static_cast<uint32_t>(v.Bytes[0]) | static_cast<uint32_t>(v.Bytes[1]) << 8 |
           static_cast<uint32_t>(v.Bytes[2]) << 16 | static_cast<uint32_t>(v.Bytes[3]) << 24;
}

bool SameValue(const TRegValue& a, const TRegValue& b) {
    // Name and Comments are left out, since StoreValue keeps those of the stored value anyway. The
    // same text held as String and as Hex counts as different.
    return a.Kind == b.Kind && a.Text == b.Text && a.Dword == b.Dword && a.HexType == b.HexType &&
           a.Bytes == b.Bytes;
}

// Puts the value into the key, making the key when it is missing.
void StoreValue(const std::string& keyPath, const std::string& name, TRegValue value) {
    ModifyRegistryStore([&](TRegDocument& doc) {
        // The reference points into the document's key list, so no other key may be created or
        // deleted while it is in use.
        TRegKey& key = doc.CreateKey(keyPath);
        if (TRegValue* existing = FindValue(key, name)) {
            if (SameValue(*existing, value)) return false; // nothing changes, nothing to write
            value.Name = existing->Name;                   // the first spelling stays
            // Without this the comment lines above the value would vanish from the file when it is
            // overwritten.
            value.Comments = std::move(existing->Comments);
            *existing = std::move(value);
        } else {
            value.Name = name;
            key.Values.push_back(std::move(value));
        }
        return true;
    });
}

void FillStrings(TStrings* strings, const std::vector<std::string>& names) {
    kvr_detail::WithUpdate(*strings, [&] {
        // The names arrive as a finished list, so a failed read of the store throws before the
        // caller's strings are cleared.
        strings->Clear();
        for (const std::string& n : names)
            strings->Add(n);
    });
}

} // namespace

// ---- TRegistry

void TRegistry::SetRootKey(HKEY Value) {
    // Throws before anything is assigned, so a refused root leaves the old root and the open key
    // in place.
    RootName(Value); // refuses an unknown root
    FRootKey = Value;
    CloseKey();
}

std::string TRegistry::FullPath(const std::string& Key) const {
    // With "Software" open, "x" gives HKEY_CURRENT_USER\Software\x, "\x" gives
    // HKEY_CURRENT_USER\x, and "" gives the open key itself.
    std::string relative =
        !Key.empty() && Key[0] == '\\' ? CleanKey(Key) : Join(FCurrentPath, CleanKey(Key));
    return Join(RootName(FRootKey), relative);
}

void TRegistry::SetCurrentKey(const std::string& Key) {
    const std::string full = FullPath(Key);
    // Cuts off the root name and its backslash: HKEY_CURRENT_USER is 17 characters, so the path
    // starts at 18. With no key below the root the string ends at 17, and the minimum keeps substr
    // from throwing.
    FCurrentPath = full.substr(std::min(full.size(), RootName(FRootKey).size() + 1));
}

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) {
    const std::string full = FullPath(Key);
    // Looks without the exclusive lock first, so opening an existing key neither waits as a writer
    // nor rewrites the file.
    if (!ReadRegistryStore().KeyExists(full)) {
        if (!CanCreate) return false;
        ModifyRegistryStore([&](TRegDocument& doc) {
            // Another process may have made the key since the read above; false then skips the
            // write.
            if (doc.KeyExists(full)) return false;
            doc.CreateKey(full);
            return true;
        });
    }
    // Reached once the key is known to exist, so a failed open leaves the previously open key in
    // place.
    SetCurrentKey(Key);
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& Key) {
    return OpenKey(Key, false);
}

void TRegistry::CloseKey() {
    FCurrentPath.clear();
}

bool TRegistry::CreateKey(const std::string& Key) {
    const std::string full = FullPath(Key);
    ModifyRegistryStore([&](TRegDocument& doc) {
        if (doc.KeyExists(full)) return false;
        doc.CreateKey(full);
        return true;
    });
    return true;
}

bool TRegistry::DeleteKey(const std::string& Key) {
    const std::string full = FullPath(Key);
    if (full.find('\\') == std::string::npos) return false; // a root key stays
    bool deleted = false;
    // The assignment is also the callback's result, so the file is rewritten just when some key
    // was removed.
    ModifyRegistryStore([&](TRegDocument& doc) { return deleted = doc.DeleteKey(full); });
    return deleted;
}

bool TRegistry::KeyExists(const std::string& Key) {
    return ReadRegistryStore().KeyExists(FullPath(Key));
}

bool TRegistry::HasSubKeys() {
    return !KeyNames().empty();
}

std::vector<std::string> TRegistry::KeyNames() {
    // The names come from stored paths below the open key, so they are found even when the open
    // key has no entry of its own.
    return ReadRegistryStore().SubKeyNames(CurrentFullPath());
}

void TRegistry::GetKeyNames(TStrings* Strings) {
    FillStrings(Strings, KeyNames());
}

bool TRegistry::ValueExists(const std::string& Name) {
    // The temporary document lives until the comparison is done; the pointer must not be kept
    // beyond this statement.
    return Lookup(ReadRegistryStore(), CurrentFullPath(), Name) != nullptr;
}

bool TRegistry::DeleteValue(const std::string& Name) {
    const std::string full = CurrentFullPath();
    bool deleted = false;
    ModifyRegistryStore([&](TRegDocument& doc) {
        // Searches and does not create, so deleting from a missing key leaves no empty key behind.
        TRegKey* key = doc.FindKey(full);
        if (!key) return false;
        deleted = std::erase_if(key->Values,
                                [&](const TRegValue& v) { return SameText(v.Name, Name); }) > 0;
        return deleted;
    });
    return deleted;
}

std::vector<std::string> TRegistry::ValueNames() {
    std::vector<std::string> names;
    // Held in a local because key points into it throughout the loop. The unnamed value is listed
    // as "".
    TRegDocument doc = ReadRegistryStore();
    if (const TRegKey* key = doc.FindKey(CurrentFullPath()))
        for (const TRegValue& v : key->Values)
            names.push_back(v.Name);
    return names;
}

void TRegistry::GetValueNames(TStrings* Strings) {
    FillStrings(Strings, ValueNames());
}

TRegDataType TRegistry::GetDataType(const std::string& Name) {
    TRegDocument doc = ReadRegistryStore();
    const TRegValue* v = Lookup(doc, CurrentFullPath(), Name);
    if (!v) return rdUnknown;
    // Must come before the IsStringType test, which also accepts type 2 and would report it as
    // rdString.
    if (v->Kind == TRegValueKind::Hex && v->HexType == 2) return rdExpandString;
    if (IsStringType(*v)) return rdString;
    if (IsDwordType(*v)) return rdInteger;
    return rdBinary;
}

int32_t TRegistry::ReadInteger(const std::string& Name) {
    TRegDocument doc = ReadRegistryStore();
    const TRegValue* v = Lookup(doc, CurrentFullPath(), Name);
    if (!v) throw ERegistryException("Failed to get data for '" + Name + "'");
    if (!IsDwordType(*v)) throw ERegistryException("Invalid data type for '" + Name + "'");
    // The stored 32 bits are read as signed, so dword:ffffffff gives -1, matching the cast in
    // WriteInteger.
    return static_cast<int32_t>(DwordOf(*v));
}

void TRegistry::WriteInteger(const std::string& Name, int32_t Value) {
    TRegValue v;
    v.Kind = TRegValueKind::Dword;
    v.Dword = static_cast<uint32_t>(Value);
    StoreValue(CurrentFullPath(), Name, std::move(v));
}

std::string TRegistry::ReadString(const std::string& Name) {
    TRegDocument doc = ReadRegistryStore();
    const TRegValue* v = Lookup(doc, CurrentFullPath(), Name);
    if (!v) return {};
    if (!IsStringType(*v)) throw ERegistryException("Invalid data type for '" + Name + "'");
    return v->Kind == TRegValueKind::String ? v->Text : HexText(*v);
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value) {
    TRegValue v;
    v.Kind = TRegValueKind::String;
    v.Text = Value;
    StoreValue(CurrentFullPath(), Name, std::move(v));
}

void TRegistry::WriteExpandString(const std::string& Name, const std::string& Value) {
    TRegValue v;
    v.Kind = TRegValueKind::Hex;
    v.HexType = 2;
    // Stored as the text's bytes plus a zero, so "ab" becomes hex(2):61,62,00 and HexText takes
    // the zero off again on reading.
    v.Bytes.assign(Value.begin(), Value.end());
    v.Bytes.push_back(0);
    StoreValue(CurrentFullPath(), Name, std::move(v));
}

std::vector<uint8_t> TRegistry::ReadBinaryData(const std::string& Name) {
    TRegDocument doc = ReadRegistryStore();
    const TRegValue* v = Lookup(doc, CurrentFullPath(), Name);
    if (!v) throw ERegistryException("Failed to get data for '" + Name + "'");
    // Hex data that counts as a string or a DWORD is refused, so what this accepts is what
    // GetDataType reports as rdBinary.
    if (v->Kind != TRegValueKind::Hex || IsStringType(*v) || IsDwordType(*v))
        throw ERegistryException("Invalid data type for '" + Name + "'");
    return v->Bytes;
}

void TRegistry::WriteBinaryData(const std::string& Name, const std::vector<uint8_t>& Data) {
    TRegValue v;
    v.Kind = TRegValueKind::Hex;
    v.Bytes = Data;
    StoreValue(CurrentFullPath(), Name, std::move(v));
}

// ---- TRegIniFile

TRegIniFile::TRegIniFile(const std::string& FileName) : FFileName(FileName) {
    // Reading must not write: the key is opened whether or not it exists yet, and the first
    // write makes it.
    SetRootKey(HKEY_CURRENT_USER);
    SetCurrentKey(FileName);
}

std::string TRegIniFile::SectionPath(const std::string& Section) const {
    // An empty section gives the key the object was created on; one starting with a backslash is
    // taken from the root instead.
    return FullPath(Section);
}

std::string TRegIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                    const std::string& Default) {
    TRegDocument doc = ReadRegistryStore();
    const TRegValue* v = Lookup(doc, SectionPath(Section), Ident);
    if (!v) return Default;
    if (IsStringType(*v)) return v->Kind == TRegValueKind::String ? v->Text : HexText(*v);
    // A DWORD is given as signed decimal text, so dword:ffffffff reads as "-1". Other binary data
    // falls through to the default.
    if (IsDwordType(*v)) return IntToStr(static_cast<int32_t>(DwordOf(*v)));
    return Default;
}

void TRegIniFile::WriteString(const std::string& Section, const std::string& Ident,
                              const std::string& Value) {
    TRegValue v;
    v.Kind = TRegValueKind::String;
    v.Text = Value;
    StoreValue(SectionPath(Section), Ident, std::move(v));
}

int32_t TRegIniFile::ReadInteger(const std::string& Section, const std::string& Ident,
                                 int32_t Default) {
    TRegDocument doc = ReadRegistryStore();
    const TRegValue* v = Lookup(doc, SectionPath(Section), Ident);
    if (!v) return Default;
    if (IsDwordType(*v)) return static_cast<int32_t>(DwordOf(*v));
    if (IsStringType(*v))
        return StrToIntDef(v->Kind == TRegValueKind::String ? v->Text : HexText(*v), Default);
    return Default;
}

void TRegIniFile::WriteInteger(const std::string& Section, const std::string& Ident,
                               int32_t Value) {
    // Goes through the three-argument WriteString, so a DWORD stored under this name is replaced
    // by text, which both read methods accept.
    WriteString(Section, Ident, IntToStr(Value));
}

bool TRegIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
    // The default travels as 1 or 0, so a missing value or a text that is no integer gives it
    // back; otherwise nonzero means true.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
    WriteString(Section, Ident, Value ? "1" : "0");
}

void TRegIniFile::ReadSection(const std::string& Section, TStrings* Strings) {
    std::vector<std::string> names;
    TRegDocument doc = ReadRegistryStore();
    if (const TRegKey* key = doc.FindKey(SectionPath(Section)))
        for (const TRegValue& v : key->Values)
            names.push_back(v.Name);
    FillStrings(Strings, names);
}

void TRegIniFile::ReadSections(TStrings* Strings) {
    // Sections are the direct sub-keys of the open key, so opening another key changes which
    // sections are listed.
    FillStrings(Strings, KeyNames());
}

void TRegIniFile::EraseSection(const std::string& Section) {
    // The one-argument form removes a key with all below it, unlike DeleteKey(Section, Ident). An
    // empty section means the open key itself, which then goes with all its sections.
    TRegistry::DeleteKey(Section);
}

void TRegIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
    const std::string full = SectionPath(Section);
    ModifyRegistryStore([&](TRegDocument& doc) {
        TRegKey* key = doc.FindKey(full);
        // A missing section or value gives false, so the file is not rewritten.
        return key && std::erase_if(key->Values, [&](const TRegValue& v) {
                          return SameText(v.Name, Ident);
                      }) > 0;
    });
}

// ---- The whole store

std::string RegistryExport() {
    // The text is formatted anew from the parsed document, so blank lines and hex wrapping may
    // differ from those in the file.
    return FormatRegedit(ReadRegistryStore());
}

std::string RegistryFileName() {
    return RegistryStorePath();
}
