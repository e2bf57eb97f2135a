// Decodes arbitrary bytes as PNG: only EInvalidGraphic may come out.
#include <cstddef>
#include <cstdint>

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
