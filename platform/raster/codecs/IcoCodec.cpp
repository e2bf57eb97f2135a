// ICO (and CUR) files: the largest, deepest entry, as a bitmap with its AND mask or as PNG.
#include <algorithm>
#include <cstring>

#include "raster/codecs/BmpCodec.h"
#include "raster/codecs/CodecSupport.h"
#include "raster/codecs/ImageCodecs.h"

namespace {

using namespace kvr_detail;

constexpr const char* kIcon = "Icon";
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct TEntry {
    size_t Offset = 0;
    size_t Size = 0;
    int64_t Area = 0;
    int Depth = 0;
    bool Png = false;
};

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The size and depth an entry really has: directories often state them wrongly (0 bits).
TEntry Inspect(const TByteReader& r, size_t offset, size_t size, int dirWidth, int dirHeight,
               int dirDepth) {
    TEntry e;
    e.Offset = offset;
    e.Size = size;
    e.Area = int64_t(dirWidth) * dirHeight;
    e.Depth = dirDepth;
    const uint8_t* p = r.Data() + offset;
    if (size >= 8 && std::memcmp(p, kPngSignature, 8) == 0) {
        e.Png = true;
        if (size >= 26) { // IHDR: width, height, bit depth, colour type
            // Clamped so that forged sizes compare as huge without overflowing.
            const int64_t w = std::min<uint32_t>(BigEndian32(p + 16), 1u << 20);
            const int64_t h = std::min<uint32_t>(BigEndian32(p + 20), 1u << 20);
            e.Area = w * h;
            const int channels[] = {1, 0, 3, 1, 2, 0, 4};
            const uint8_t type = p[25];
            e.Depth = p[24] * (type < 7 ? channels[type] : 0);
        }
    } else if (size >= 16) {
        const uint32_t header = r.U32(offset);
        if (header == 12) {
            e.Area = int64_t(r.U16(offset + 4)) * (r.U16(offset + 6) / 2);
            e.Depth = r.U16(offset + 10);
        } else if (header >= 16) {
            const int64_t h = r.I32(offset + 8);
            e.Area = int64_t(r.I32(offset + 4)) * ((h < 0 ? -h : h) / 2);
            e.Depth = r.U16(offset + 14);
        }
    }
    return e;
}

TDecodedImage DecodeEntry(const TByteReader& r, const TEntry& e) {
    const uint8_t* data = r.Data() + e.Offset;
    if (e.Png) return DecodePng(data, e.Size);
    TDibOptions options;
    options.IconHalves = true;
    options.Kind = kIcon;
    size_t colourEnd = 0;
    TDecodedImage img = DecodeDib(data, e.Size, 0, 0, options, &colourEnd);
    const int w = img.Pixels.Width, h = img.Pixels.Height;
    if (!img.Mask.empty())
        return img; // 32-bit entries carry their own alpha; the AND mask is only a fallback
    // The AND mask: 1 bit per pixel, bottom-up rows padded to 4 bytes, 1 = transparent.
    const uint64_t stride = ((uint64_t(w) + 31) / 32) * 4;
    if (colourEnd > e.Size || stride * h > e.Size - colourEnd) {
        if (img.BitsPerPixel == 32) return img; // alpha-only entries without a mask are opaque
        InvalidImage(kIcon, "truncated mask");
    }
    std::vector<uint8_t> mask(static_cast<size_t>(w) * h, 255);
    bool transparent = false;
    for (int row = 0; row < h; ++row) {
        const uint8_t* bits = data + colourEnd + stride * row;
        uint8_t* out = mask.data() + static_cast<size_t>(h - 1 - row) * w;
        for (int x = 0; x < w; ++x)
            if (bits[x >> 3] & (0x80 >> (x & 7))) {
                out[x] = 0;
                transparent = true;
            }
    }
    if (transparent) img.Mask = std::move(mask);
    return img;
}

} // namespace

TDecodedImage DecodeIco(const uint8_t* data, size_t size) {
    TByteReader r(data, size, kIcon);
    r.Need(0, 6, "header");
    const uint16_t type = r.U16(2);
    const uint16_t count = r.U16(4);
    if (r.U16(0) != 0 || (type != 1 && type != 2)) InvalidImage(kIcon, "not an icon file");
    if (count == 0) InvalidImage(kIcon, "the file holds no image");
    r.Need(6, size_t(count) * 16, "directory");
    TEntry best;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        const size_t at = 6 + size_t(i) * 16;
        const int w = r.U8(at) ? r.U8(at) : 256;
        const int h = r.U8(at + 1) ? r.U8(at + 1) : 256;
        const int depth = type == 1 ? r.U16(at + 6) : 0;
        const size_t bytes = r.U32(at + 8);
        const size_t offset = r.U32(at + 12);
        r.Need(offset, bytes, "image data");
        TEntry e = Inspect(r, offset, bytes, w, h, depth);
        if (!found || e.Area > best.Area || (e.Area == best.Area && e.Depth > best.Depth)) {
            best = e;
            found = true;
        }
    }
    return DecodeEntry(r, best);
}
