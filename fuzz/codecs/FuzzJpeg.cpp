// Decodes arbitrary bytes as JPEG: only EInvalidGraphic may come out.
//
// Under libFuzzer a frame larger than kFuzzPixels is skipped: decoding a huge but valid image
// teaches nothing the small ones do not, and costs thousands of small inputs' time.
#include <cstddef>
#include <cstdint>

#include "raster/codecs/ImageCodecs.h"
#include "rtl/SysUtils.h"

namespace {

constexpr uint64_t kFuzzPixels = 1u << 18;
#ifdef KVR_LIBFUZZER
constexpr bool kCapFrames = true;
#else
constexpr bool kCapFrames = false; // the corpus replay decodes every input
#endif

// Width times height of the first frame header (SOFn), 0 when the markers end before one.
uint64_t FramePixels(const uint8_t* p, size_t size) {
    size_t at = 2; // after SOI
    while (at + 4 <= size && p[at] == 0xFF) {
        const uint8_t marker = p[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        const size_t length = size_t(p[at + 2]) << 8 | p[at + 3];
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && at + 9 <= size) {
            const uint64_t height = uint64_t(p[at + 5]) << 8 | p[at + 6];
            const uint64_t width = uint64_t(p[at + 7]) << 8 | p[at + 8];
            return width * height;
        }
        if (marker == 0xDA || length < 2) return 0; // scan data: no frame before it
        at += 2 + length;
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (kCapFrames && FramePixels(data, size) > kFuzzPixels) return 0;
    try {
        (void)DecodeJpeg(data, size);
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
