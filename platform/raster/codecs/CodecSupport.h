// Shared by the image decoders: bounds-checked little-endian reads and the size limits every
// decoder applies before it allocates anything.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstddef>
#include <cstdint>
#include <string>

#include "rtl/SysUtils.h"

namespace kvr_detail {

// Larger images are refused: no form or resource needs them, and a forged header must not
// make a few bytes of input allocate gigabytes.
constexpr int64_t kMaxImageDimension = 32768;
constexpr int64_t kMaxImagePixels = int64_t(1) << 25;

[[noreturn]] inline void InvalidImage(const char* kind, const std::string& what) {
    throw EInvalidGraphic(std::string(kind) + " image is not valid: " + what);
}

inline void CheckImageSize(const char* kind, int64_t width, int64_t height) {
    if (width <= 0 || height <= 0)
        InvalidImage(kind, "invalid dimensions " + std::to_string(width) + " x " +
                               std::to_string(height));
    if (width > kMaxImageDimension || height > kMaxImageDimension ||
        width * height > kMaxImagePixels)
        InvalidImage(kind, "dimensions " + std::to_string(width) + " x " + std::to_string(height) +
                               " are too large");
}

class TByteReader {
public:
    TByteReader(const uint8_t* data, size_t size, const char* kind)
        : FData(data), FSize(data ? size : 0), FKind(kind) {}

    size_t Size() const { return FSize; }
    const uint8_t* Data() const { return FData; }
    bool Has(size_t offset, size_t count) const {
        return offset <= FSize && count <= FSize - offset;
    }
    void Need(size_t offset, size_t count, const char* what) const {
        if (!Has(offset, count)) InvalidImage(FKind, std::string("truncated ") + what);
    }
    uint8_t U8(size_t offset) const {
        Need(offset, 1, "header");
        return FData[offset];
    }
    uint16_t U16(size_t offset) const {
        Need(offset, 2, "header");
        return static_cast<uint16_t>(FData[offset] | (FData[offset + 1] << 8));
    }
    uint32_t U32(size_t offset) const {
        Need(offset, 4, "header");
        return static_cast<uint32_t>(FData[offset]) |
               (static_cast<uint32_t>(FData[offset + 1]) << 8) |
               (static_cast<uint32_t>(FData[offset + 2]) << 16) |
               (static_cast<uint32_t>(FData[offset + 3]) << 24);
    }
    int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }

private:
    const uint8_t* FData;
    size_t FSize;
    const char* FKind;
};

// A device-independent bitmap inside a BMP file, a resource or an icon entry.
struct TDibOptions {
    // Icons store the colour bitmap and the AND mask one above the other: the header's height
    // is twice the image's.
    bool IconHalves = false;
    const char* Kind = "Bitmap";
};

} // namespace kvr_detail

#pragma GCC visibility pop
