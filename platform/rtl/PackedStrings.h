// Many strings end to end in one buffer, with where each ends: a long list of lines costs two
// allocations, not one per line.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TPackedStrings {
public:
    size_t Count() const { return FEnds.size(); }
    bool Empty() const { return FEnds.empty(); }
    // The bytes of all strings together.
    size_t TotalSize() const { return FChars.size(); }

    std::string_view operator[](size_t index) const {
        size_t start = index == 0 ? 0 : FEnds[index - 1];
        return std::string_view(FChars).substr(start, FEnds[index] - start);
    }

    void Add(std::string_view s) {
        if (FChars.size() + s.size() > UINT32_MAX) throw std::length_error("strings too long");
        FChars.append(s);
        FEnds.push_back(static_cast<uint32_t>(FChars.size()));
    }
    // The last string grows by s.
    void AppendToLast(std::string_view s) {
        if (FEnds.empty()) throw std::logic_error("no string to append to");
        if (FChars.size() + s.size() > UINT32_MAX) throw std::length_error("strings too long");
        FChars.append(s);
        FEnds.back() = static_cast<uint32_t>(FChars.size());
    }
    void Reserve(size_t count, size_t bytes) {
        FEnds.reserve(count);
        FChars.reserve(bytes);
    }
    void Clear() {
        FChars.clear();
        FEnds.clear();
    }

private:
    std::string FChars;
    std::vector<uint32_t> FEnds;
};

#pragma GCC visibility pop
