// A small JSON value for the host's machine-readable output: objects keep their key order, so
// the output is stable.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class TJson {
public:
    using TArray = std::vector<TJson>;
    using TObject = std::vector<std::pair<std::string, TJson>>;

    TJson() = default; // null
    TJson(std::nullptr_t) {}
    TJson(bool value) : FValue(value) {}
    TJson(int value) : FValue(int64_t(value)) {}
    TJson(int64_t value) : FValue(value) {}
    TJson(uint32_t value) : FValue(int64_t(value)) {}
    TJson(const char* value) : FValue(value ? std::string(value) : std::string()) {}
    TJson(std::string value) : FValue(std::move(value)) {}
    static TJson Array(TArray items = {}) { return TJson(std::move(items)); }
    static TJson Object(TObject members = {}) { return TJson(std::move(members)); }
    static TJson Strings(const std::vector<std::string>& items);
    // A string, or null for an empty one.
    static TJson StringOrNull(const std::string& text);

    TJson& Add(TJson item);                          // arrays
    TJson& Set(const std::string& key, TJson value); // objects: adds or replaces

    // Two-space indentation, one member per line; strings escaped as JSON requires (bytes of
    // 0x80 and above pass through).
    std::string Dump(int indent = 0) const;

private:
    explicit TJson(TArray items) : FValue(std::move(items)) {}
    explicit TJson(TObject members) : FValue(std::move(members)) {}
    std::variant<std::nullptr_t, bool, int64_t, std::string, TArray, TObject> FValue = nullptr;
};

std::string JsonQuote(const std::string& text);
