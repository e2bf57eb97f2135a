// Decodes arbitrary bytes as a BMP file and as a bitmap resource: only EInvalidGraphic may come
// out.
#include <cstddef>
#include <cstdint>

#include "raster/codecs/ImageCodecs.h"
#include "rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool fileHeader : {true, false}) {
        try {
            (void)DecodeBmp(data, size, fileHeader);
        } catch (const EInvalidGraphic&) {
        }
    }
    return 0;
}
