// Resources: run-time lookup of a module's resources by type and name, in the Win32 manner,
// the string table, resource strings and the version resource.
//
// Names are case-insensitive; a numeric identifier is the name "#<id>" (MAKEINTRESOURCE).
// The resource compiler (tools/rescomp) builds each module's table.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rtl/Modules.h"

// Standard resource types.
inline constexpr const char* RT_RCDATA = "RCDATA";
inline constexpr const char* RT_BITMAP = "BITMAP";
inline constexpr const char* RT_ICON = "ICON";
inline constexpr const char* RT_STRING = "STRING";
inline constexpr const char* RT_VERSION = "VERSION";
inline constexpr const char* RT_JPEG = "JPEG";

using HRSRC = const TResourceEntry*;
using HGLOBAL = const void*;

// "#<id>", the name of a numbered resource.
std::string MAKEINTRESOURCE(int id);
// The resource of that type and name in the module, or 0 (nullptr).
HRSRC FindResource(HMODULE module, const std::string& name, const std::string& type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
uint32_t SizeofResource(HMODULE module, HRSRC resource);
// The resource's bytes; they stay valid while the module is loaded and must not be written.
const void* LockResource(HGLOBAL data);

// A string of the module's string table; "" when the table has no such string.
std::string LoadStr(HMODULE module, unsigned id);

// A resource string: an exported object naming a string of its module's table. Every use
// loads the text anew from the table; nothing is kept.
class TResourceString {
public:
    constexpr TResourceString(const HMODULE* module, int identifier)
        : Module(module), Identifier(identifier) {}
    operator std::string() const;
    std::string Text() const { return *this; }

    const HMODULE* Module; // the handle of the module that declares it
    int Identifier;
};
using TResStringRec = TResourceString;
using PResStringRec = const TResourceString*;

std::string LoadResString(PResStringRec resString);

// In a header: declares an exported resource string.
#define KVR_RESOURCESTRING_DECL(Name)                                                              \
    extern __attribute__((visibility("default"))) const TResourceString Name
// In the module's source: defines it on the string of that identifier in the module's table.
#define KVR_RESOURCESTRING(Name, Id)                                                               \
    extern __attribute__((visibility("default"))) const TResourceString Name;                      \
    constinit const TResourceString Name(&HInstance, Id)

// The version resource of a module.
struct TVersionInfo {
    std::array<uint16_t, 4> FileVersion{}; // major, minor, release, build
    std::array<uint16_t, 4> ProductVersion{};
    std::vector<std::pair<std::string, std::string>> Strings; // in the order compiled

    // "7.0.0.50"
    static std::string VersionText(const std::array<uint16_t, 4>& version);
    // The string value of that key (case-insensitive), "" when absent.
    std::string Value(const std::string& key) const;
    bool HasValue(const std::string& key) const;
};

// The version information of the module; none when it has no version resource. A damaged
// resource raises EResNotFound naming the module.
std::optional<TVersionInfo> GetVersionInfo(HMODULE module);

namespace kvr_detail {
// The encodings the resource compiler writes and the lookup reads (little-endian):
//  STRING "#<block>": 16 strings for ids (block-1)*16 .. block*16-1, each u16 length + bytes.
//  VERSION "#1": "KVRV", u16 x4 file version, u16 x4 product version, u16 count, then per
//  value u16 key length + key, u16 text length + text.
std::optional<TVersionInfo> DecodeVersionInfo(const uint8_t* data, size_t size);
} // namespace kvr_detail

#pragma GCC visibility pop
