// The device-independent bitmap reader that BMP files, bitmap resources and icons share.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include "raster/codecs/CodecSupport.h"
#include "raster/codecs/ImageCodecs.h"

namespace kvr_detail {

// Decodes the bitmap whose header starts at `header`. pixelOffset is where the pixel rows
// start (0: right after the header, masks and palette). dataEnd, when given, receives the
// offset just past the pixel rows (where an icon's AND mask starts).
TDecodedImage DecodeDib(const uint8_t* data, size_t size, size_t header, size_t pixelOffset,
                        const TDibOptions& options, size_t* dataEnd);

} // namespace kvr_detail

#pragma GCC visibility pop
