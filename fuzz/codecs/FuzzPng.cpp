// Decodes arbitrary bytes as PNG: only EInvalidGraphic may come out.
//
// A mutated PNG almost never keeps its chunk checksums, so the decoder would stop at the first
// chunk; under libFuzzer the mutator recomputes every chunk's CRC after mutating, and the
// inputs reach the chunk contents.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "raster/codecs/ImageCodecs.h"
#include "rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const TDecodedImage img = DecodePng(data, size);
        (void)EncodePng(img.Pixels, img.Mask.empty() ? nullptr : &img.Mask);
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}

#ifdef KVR_LIBFUZZER
namespace {

uint32_t Crc32(const uint8_t* p, size_t n) {
    static uint32_t table[256];
    static const bool ready = [] {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        return true;
    }();
    (void)ready;
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t Big32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// After the signature: length, type, data, CRC over type and data, chunk after chunk.
void FixChecksums(uint8_t* data, size_t size) {
    size_t at = 8;
    while (at + 12 <= size) {
        const uint32_t length = Big32(data + at);
        if (length > size - at - 12) break;
        const uint32_t crc = Crc32(data + at + 4, 4 + size_t(length));
        uint8_t* out = data + at + 8 + length;
        out[0] = uint8_t(crc >> 24);
        out[1] = uint8_t(crc >> 16);
        out[2] = uint8_t(crc >> 8);
        out[3] = uint8_t(crc);
        at += 12 + size_t(length);
    }
}

} // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    FixChecksums(data, size);
    return size;
}
#endif
