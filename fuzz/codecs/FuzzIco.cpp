// Decodes arbitrary bytes as ICO: only EInvalidGraphic may come out.
#include <cstddef>
#include <cstdint>

#include "raster/codecs/ImageCodecs.h"
#include "rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)DecodeIco(data, size);
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
