// The per-user registry store: a REGEDIT4 text file, read under a shared lock and replaced
// atomically under an exclusive one.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvr_detail {

// The largest registry file read; a store is a few KiB.
constexpr uint64_t kMaxRegistryFileSize = 16 * (uint64_t(1) << 20);

enum class TRegValueKind { String, Dword, Hex };

struct TRegValue {
    std::string Name; // "" is the key's default value, written "@"
    TRegValueKind Kind = TRegValueKind::String;
    std::string Text;                  // String
    uint32_t Dword = 0;                // Dword
    int HexType = -1;                  // Hex: -1 for "hex:", n for "hex(n):"
    std::vector<uint8_t> Bytes;        // Hex
    std::vector<std::string> Comments; // ";" lines before it, kept on rewrite
};

struct TRegKey {
    std::string Path; // "HKEY_CURRENT_USER\SOFTWARE\...", in its first spelling
    std::vector<TRegValue> Values;
    std::vector<std::string> Comments;
};

struct TRegDocument {
    std::vector<TRegKey> Keys; // in file order
    std::vector<std::string> TrailingComments;

    // Keys and value names compare without regard to case.
    TRegKey* FindKey(const std::string& path);
    const TRegKey* FindKey(const std::string& path) const;
    // True for a key of its own and for one that only has sub-keys.
    bool KeyExists(const std::string& path) const;
    // Finds or adds the key; a new one goes after its nearest ancestor's sub-keys.
    TRegKey& CreateKey(const std::string& path);
    // Removes the key and all below it; false when there was none.
    bool DeleteKey(const std::string& path);
    // Names of the direct sub-keys, in file order.
    std::vector<std::string> SubKeyNames(const std::string& path) const;
};

TRegValue* FindValue(TRegKey& key, const std::string& name);
const TRegValue* FindValue(const TRegKey& key, const std::string& name);
bool SamePath(const std::string& a, const std::string& b);
// "HKEY_CURRENT_USER" and the like; false for any other first part.
bool IsRootKeyName(const std::string& name);

// Raises ERegistryException "<path>:<line>: <what was expected>" for text it cannot read.
TRegDocument ParseRegedit(const std::string& text, const std::string& path);
std::string FormatRegedit(const TRegDocument& document);

// The file: $KVR_REGISTRY, else $XDG_CONFIG_HOME/kvride/registry.reg, else
// ~/.config/kvride/registry.reg. Looked up on every use.
std::string RegistryStorePath();
// The store as it is now; a missing file is an empty store.
TRegDocument ReadRegistryStore();
// Under the exclusive lock: re-reads the file, applies the change and replaces the file. A
// change that returns false leaves the file alone.
void ModifyRegistryStore(const std::function<bool(TRegDocument&)>& change);

} // namespace kvr_detail

#pragma GCC visibility pop
