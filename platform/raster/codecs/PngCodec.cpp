// PNG through libpng's simplified interface, which reports errors as results (it keeps its
// own setjmp inside), so nothing here longjmps across C++ frames.
#include <png.h>

#include <algorithm>
#include <memory>

#include "raster/codecs/CodecSupport.h"
#include "raster/codecs/ImageCodecs.h"

namespace {

using namespace kvr_detail;

// Converts between PNG data in memory and 32-bit surfaces. DecodePng reads the header, checks the
// size, has libpng write straight into the surface, then splits the alpha byte off into a mask.
// EncodePng goes the other way, packing surface and mask into bytes for libpng. Both hold the
// png_image in a guard and turn a failed libpng call into an exception.
constexpr const char* kPng = "PNG";

// Frees libpng's state on each way out, including when InvalidImage throws. It holds a reference,
// so the png_image must be declared before it.
struct TImageGuard {
    png_image& Image;
    ~TImageGuard() { png_image_free(&Image); }
};

} // namespace

TDecodedImage DecodePng(const uint8_t* data, size_t size) {
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        InvalidImage(kPng, size < 8 ? "truncated header" : "not a PNG file");
    // libpng expects the structure zeroed, with version set, before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    TImageGuard guard{image};
    if (!png_image_begin_read_from_memory(&image, data, size)) InvalidImage(kPng, image.message);
    CheckImageSize(kPng, image.width, image.height);
    // Saved first because the next line replaces it with the format wanted for output.
    const png_uint_32 stored = image.format;
    image.format = PNG_FORMAT_BGRA;
    TDecodedImage img;
    img.Pixels = TSurface(static_cast<int>(image.width), static_cast<int>(image.height));
    const int channels = PNG_IMAGE_SAMPLE_CHANNELS(stored);
    const int depth = PNG_IMAGE_SAMPLE_COMPONENT_SIZE(stored) * 8;
    // An 8-bit RGB file gives 3 * 8 = 24; a palette file reports 8.
    img.BitsPerPixel = (stored & PNG_FORMAT_FLAG_COLORMAP) ? 8 : channels * depth;
    // TPixel is 0x00RRGGBB: in memory B, G, R and then the byte that takes the alpha.
    if (!png_image_finish_read(&image, nullptr, img.Pixels.Pixels.data(), 0, nullptr))
        InvalidImage(kPng, image.message);
    // Unlike in DecodeDib, alpha that is zero everywhere counts as real and yields a fully
    // transparent mask.
    bool translucent = false;
    for (TPixel p : img.Pixels.Pixels)
        translucent |= (p >> 24) != 0xFF;
    if (translucent) {
        img.Mask.resize(img.Pixels.Pixels.size());
        std::transform(img.Pixels.Pixels.begin(), img.Pixels.Pixels.end(), img.Mask.begin(),
                       [](TPixel p) { return static_cast<uint8_t>(p >> 24); });
    }
    // Comes after the mask is filled, since it clears the alpha that the mask is copied from.
    for (TPixel& p : img.Pixels.Pixels)
        p &= 0x00FFFFFF;
    return img;
}

std::vector<uint8_t> EncodePng(const TSurface& surface, const std::vector<uint8_t>* mask) {
    if (surface.Width <= 0 || surface.Height <= 0 ||
        surface.Pixels.size() != static_cast<size_t>(surface.Width) * surface.Height)
        throw EInvalidGraphic("Cannot save an empty image as PNG");
    // A mask whose size doesn't match the surface is ignored and the image is written without
    // alpha.
    const bool alpha = mask && mask->size() == surface.Pixels.size();
    const int channels = alpha ? 4 : 3;
    std::vector<uint8_t> rgb(surface.Pixels.size() * channels);
    for (size_t i = 0; i < surface.Pixels.size(); ++i) {
        const TPixel p = surface.Pixels[i];
        uint8_t* out = rgb.data() + i * channels;
        out[0] = static_cast<uint8_t>(p >> 16);
        out[1] = static_cast<uint8_t>(p >> 8);
        out[2] = static_cast<uint8_t>(p);
        if (alpha) out[3] = (*mask)[i];
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.Width);
    image.height = static_cast<png_uint_32>(surface.Height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    TImageGuard guard{image};
    // The first call gets no buffer and only reports the size needed; the second writes into a
    // buffer of that size.
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, rgb.data(), 0, nullptr))
        throw EInvalidGraphic(std::string("Cannot encode PNG: ") + image.message);
    std::vector<uint8_t> out(bytes);
    if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, rgb.data(), 0, nullptr))
        throw EInvalidGraphic(std::string("Cannot encode PNG: ") + image.message);
    out.resize(bytes);
    return out;
}
