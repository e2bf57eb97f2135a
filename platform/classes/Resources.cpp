/*
 * Looks resources up in the table of a module's descriptor and decodes two of the stored
 * encodings, the string blocks and the version record. Lookups end in FindResource, which walks
 * the table and returns a pointer into it, so there is no handle to release. LoadStr and
 * GetVersionInfo turn that pointer into an address and a size, then walk the bytes, checking the
 * room left before each length and each text.
 */
#include "classes/Resources.h"

#include <cstring>

namespace {
// "#0123" and "#123" are the same numbered name; string names compare without case.
std::string NormalName(const std::string& name) {
    if (name.size() > 1 && name[0] == '#') {
        size_t i = 1;
        uint64_t value = 0;
        // Stopping once the value passes 32 bits keeps the 64-bit sum from overflowing. Such a
        // name, like "#12a" with its trailing letter, is then compared as plain text.
        while (i < name.size() && name[i] >= '0' && name[i] <= '9' && value <= 0xFFFFFFFFu)
            value = value * 10 + static_cast<unsigned>(name[i++] - '0');
        if (i == name.size() && value <= 0xFFFFFFFFu) return "#" + std::to_string(value);
    }
    return UpperCase(name);
}

uint16_t ReadU16(const uint8_t* p) {
    // Low byte first, and byte by byte, because a field that follows a text of odd length is not
    // aligned.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
} // namespace

std::string MAKEINTRESOURCE(int id) {
    return "#" + std::to_string(id);
}

HRSRC FindResource(HMODULE module, const std::string& name, const std::string& type) {
    const TModuleDescriptor* descriptor = FindModuleDescriptor(module);
    if (!descriptor) return nullptr;
    // Both sides must be normalised the same way, so that a table entry "#007" matches
    // MAKEINTRESOURCE(7). With duplicates the first entry wins.
    const std::string wantedName = NormalName(name);
    const std::string wantedType = NormalName(type);
    for (size_t i = 0; i < descriptor->ResourceCount; ++i) {
        const TResourceEntry& entry = descriptor->Resources[i];
        if (NormalName(entry.Type) == wantedType && NormalName(entry.Name) == wantedName)
            return &entry;
    }
    return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    if (!resource) return nullptr;
    // An empty resource still has an address, so that callers can tell it from a failure.
    static const uint8_t empty = 0;
    return resource->Data ? resource->Data : &empty;
}

uint32_t SizeofResource(HMODULE, HRSRC resource) {
    return resource ? static_cast<uint32_t>(resource->Size) : 0;
}

const void* LockResource(HGLOBAL data) {
    return data;
}

std::string LoadStr(HMODULE module, unsigned id) {
    // Also catches negative identifiers: TResourceString casts -1 to 0xFFFFFFFF, which yields "".
    if (id > 0xFFFF) return {};
    // Id 100 is in block 100 / 16 + 1 = 7, which holds ids 96 to 111, at index 100 % 16 = 4.
    HRSRC block = FindResource(module, MAKEINTRESOURCE(static_cast<int>(id / 16 + 1)), RT_STRING);
    if (!block) return {};
    const uint8_t* p = static_cast<const uint8_t*>(LockResource(LoadResource(module, block)));
    const uint8_t* end = p + SizeofResource(module, block);
    // The strings vary in length, so the earlier ones have to be stepped over. A block that ends
    // too soon gives "", like a missing one.
    for (unsigned i = 0; i < 16; ++i) {
        if (end - p < 2) return {};
        size_t length = ReadU16(p);
        p += 2;
        if (static_cast<size_t>(end - p) < length) return {};
        if (i == id % 16) return std::string(reinterpret_cast<const char*>(p), length);
        p += length;
    }
    return {};
}

TResourceString::operator std::string() const {
    // The handle is read through the pointer at each conversion, so the object can be a
    // compile-time constant.
    return LoadStr(Module ? *Module : 0, static_cast<unsigned>(Identifier));
}

std::string LoadResString(PResStringRec resString) {
    return resString ? std::string(*resString) : std::string();
}

// ---- Version information

std::string TVersionInfo::VersionText(const std::array<uint16_t, 4>& version) {
    return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." +
           std::to_string(version[2]) + "." + std::to_string(version[3]);
}

std::string TVersionInfo::Value(const std::string& key) const {
    for (const auto& [k, v] : Strings)
        if (SameText(k, key)) return v;
    return {};
}

bool TVersionInfo::HasValue(const std::string& key) const {
    // Tells an absent key from one stored with an empty text; Value returns "" for both.
    for (const auto& entry : Strings)
        if (SameText(entry.first, key)) return true;
    return false;
}

std::optional<TVersionInfo> kvr_detail::DecodeVersionInfo(const uint8_t* data, size_t size) {
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    // 22 bytes: the tag, eight version numbers and the count. Checking them together lets the
    // reads down to the count go unchecked.
    if (size < 4 + 16 + 2 || std::memcmp(p, "KVRV", 4) != 0) return std::nullopt;
    p += 4;
    TVersionInfo info;
    for (auto& part : info.FileVersion) {
        part = ReadU16(p);
        p += 2;
    }
    for (auto& part : info.ProductVersion) {
        part = ReadU16(p);
        p += 2;
    }
    size_t count = ReadU16(p);
    p += 2;
    auto text = [&](std::string& out) {
        if (end - p < 2) return false;
        size_t length = ReadU16(p);
        p += 2;
        if (static_cast<size_t>(end - p) < length) return false;
        out.assign(reinterpret_cast<const char*>(p), length);
        p += length;
        return true;
    };
    for (size_t i = 0; i < count; ++i) {
        std::string key, value;
        if (!text(key) || !text(value)) return std::nullopt;
        info.Strings.emplace_back(std::move(key), std::move(value));
    }
    // Bytes left after the last pair count as damage too.
    if (p != end) return std::nullopt;
    return info;
}

std::optional<TVersionInfo> GetVersionInfo(HMODULE module) {
    HRSRC resource = FindResource(module, MAKEINTRESOURCE(1), RT_VERSION);
    if (!resource) return std::nullopt;
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, resource)));
    auto info = kvr_detail::DecodeVersionInfo(data, SizeofResource(module, resource));
    if (!info) {
        const TModuleDescriptor* descriptor = FindModuleDescriptor(module);
        throw EResNotFound(std::string("Damaged version resource in module ") +
                           (descriptor ? descriptor->Name : "?"));
    }
    return info;
}
