// The registry: TRegistry and the INI-style TRegIniFile over the per-user store, a REGEDIT4
// text file (see RegistryStore.h). Keys and value names ignore case, as Windows has them.
//
// Each call reads the file afresh and each change replaces it atomically under a lock, so two
// processes see each other's values and never a half-written file.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/System.h"

class TStrings;

using HKEY = uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;
inline constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004u;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;
inline constexpr HKEY HKEY_DYN_DATA = 0x80000006u;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TRegistry : public TObject {
    KVR_CLASS(TRegistry, TObject)
public:
    TRegistry() = default;

    HKEY RootKey() const { return FRootKey; }
    // Changing the root closes the open key.
    void SetRootKey(HKEY Value);
    // The open key below the root, "" when none is open (calls then work on the root).
    const std::string& CurrentPath() const { return FCurrentPath; }
    bool LazyWrite() const { return FLazyWrite; }
    void SetLazyWrite(bool Value) { FLazyWrite = Value; } // every write is immediate anyway

    // A key starting with "\" is taken from the root, any other from the open key. With
    // CanCreate a missing key is made; without it OpenKey gives false for a missing key.
    bool OpenKey(const std::string& Key, bool CanCreate);
    bool OpenKeyReadOnly(const std::string& Key);
    void CloseKey();
    bool CreateKey(const std::string& Key);
    // Removes the key with everything below it.
    bool DeleteKey(const std::string& Key);
    bool KeyExists(const std::string& Key);
    bool HasSubKeys();
    void GetKeyNames(TStrings* Strings);
    std::vector<std::string> KeyNames();

    bool ValueExists(const std::string& Name);
    bool DeleteValue(const std::string& Name);
    void GetValueNames(TStrings* Strings);
    std::vector<std::string> ValueNames();
    TRegDataType GetDataType(const std::string& Name);

    // ERegistryException for a missing value ("Failed to get data for 'X'") or one of another
    // type ("Invalid data type for 'X'"); ReadString gives "" for a missing value.
    int32_t ReadInteger(const std::string& Name);
    void WriteInteger(const std::string& Name, int32_t Value);
    std::string ReadString(const std::string& Name);
    void WriteString(const std::string& Name, const std::string& Value);
    void WriteExpandString(const std::string& Name, const std::string& Value);
    bool ReadBool(const std::string& Name) { return ReadInteger(Name) != 0; }
    void WriteBool(const std::string& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }
    std::vector<uint8_t> ReadBinaryData(const std::string& Name);
    void WriteBinaryData(const std::string& Name, const std::vector<uint8_t>& Data);

protected:
    // The full store path of a key argument: "HKEY_CURRENT_USER\SOFTWARE\...".
    std::string FullPath(const std::string& Key) const;
    std::string CurrentFullPath() const { return FullPath("\\" + FCurrentPath); }
    // Makes the key the open one, whether or not it exists.
    void SetCurrentKey(const std::string& Key);

private:
    HKEY FRootKey = HKEY_CURRENT_USER;
    std::string FCurrentPath;
    bool FLazyWrite = true;
};

// Sections are sub-keys of the key it is created on; values are read and written as text, as
// an INI file has them.
class TRegIniFile : public TRegistry {
    KVR_CLASS(TRegIniFile, TRegistry)
public:
    // Opens the key under the current user; it is made by the first write.
    explicit TRegIniFile(const std::string& FileName);
    const std::string& FileName() const { return FFileName; }

    using TRegistry::DeleteKey;
    using TRegistry::ReadBool;
    using TRegistry::ReadInteger;
    using TRegistry::ReadString;
    using TRegistry::WriteBool;
    using TRegistry::WriteInteger;
    using TRegistry::WriteString;

    std::string ReadString(const std::string& Section, const std::string& Ident,
                           const std::string& Default);
    void WriteString(const std::string& Section, const std::string& Ident,
                     const std::string& Value);
    // A stored text that is not an integer reads as the default; a DWORD value is taken too.
    int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default);
    // Stored as text, as the INI-style class does.
    void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value);
    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default);
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value);
    void ReadSection(const std::string& Section, TStrings* Strings);
    void ReadSections(TStrings* Strings);
    void EraseSection(const std::string& Section);
    // Removes the value Ident of the section.
    void DeleteKey(const std::string& Section, const std::string& Ident);

private:
    std::string SectionPath(const std::string& Section) const;
    std::string FFileName;
};

// The whole store as REGEDIT4 text (an empty store gives just the header).
std::string RegistryExport();
// The file that holds the store.
std::string RegistryFileName();

#pragma GCC visibility pop
