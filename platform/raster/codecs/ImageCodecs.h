// Image file codecs below the graphic classes: decoding into 32-bit surfaces, encoding PNG.
// Broken or truncated data raises EInvalidGraphic with a message that says what was wrong;
// it never reads outside the given bytes.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "raster/Surface.h"

struct TDecodedImage {
    TSurface Pixels;
    // Icons and 32-bit images with alpha: one byte per pixel, 0 = transparent, 255 = opaque.
    // Empty when the image is fully opaque.
    std::vector<uint8_t> Mask;
    int BitsPerPixel = 32;       // as stored in the file
    std::vector<TPixel> Palette; // the file's palette, when it has one
};

// A BMP file ("BM" header) or, with fileHeader false, a resource's bitmap (BITMAPINFOHEADER
// first): 1, 4, 8, 24 and 32 bits per pixel, palettes, bottom-up and top-down rows.
TDecodedImage DecodeBmp(const uint8_t* data, size_t size, bool fileHeader = true);
// An ICO file: the largest image it holds (BMP or PNG entries), with its mask.
TDecodedImage DecodeIco(const uint8_t* data, size_t size);
// Baseline and progressive JPEG through libjpeg-turbo.
TDecodedImage DecodeJpeg(const uint8_t* data, size_t size);
// A PNG file (as an ICO entry may hold one).
TDecodedImage DecodePng(const uint8_t* data, size_t size);
// 24-bit PNG of a surface (with alpha when a mask is given).
std::vector<uint8_t> EncodePng(const TSurface& surface, const std::vector<uint8_t>* mask = nullptr);

#pragma GCC visibility pop
