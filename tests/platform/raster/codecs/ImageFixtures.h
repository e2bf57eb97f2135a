// Builds small BMP and ICO files byte by byte, the way a file writer lays them out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "raster/Surface.h"

namespace fixtures {

using TBytes = std::vector<uint8_t>;

// Writes the low byte first and drops bits above the sixteenth, so a negative int passed in keeps
// its two's complement form.
inline void Put16(TBytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(TBytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Overwrites four bytes in place and does not grow the vector, so at + 3 must lie inside it.
inline void Set32(TBytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The sixteen colours of the standard VGA palette, as RGB.
inline const std::vector<TPixel>& Vga16() {
    // The tests rely on the order: 9 is red, 10 green, 12 blue and 15 white.
    static const std::vector<TPixel> p = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return p;
}

// The defaults describe one black 24-bit pixel. Nothing checks that the fields agree with each
// other, and Bpp may be 0 only when Rle holds data.
struct TDib {
    int Width = 1, Height = 1; // Height < 0: top-down rows
    int Bpp = 24;
    uint32_t Compression = 0;
    uint32_t HeaderSize = 40;
    std::vector<TPixel> Palette; // written as RGBQUADs (RGBTRIPLEs for a 12-byte header)
    uint32_t ColorsUsed = 0;     // biClrUsed
    std::vector<uint32_t> Masks; // for bit fields: after a 40-byte header, inside larger ones
    // The raw value of pixel (x, y), y counted from the top of the image.
    std::function<uint32_t(int x, int y)> Value = [](int, int) { return 0u; };
    TBytes Rle; // compressed data instead of rows
};

// A non-zero storedHeight goes into the header in place of d.Height, while the number of rows
// written still follows d.Height. Icons need this difference.
inline TBytes DibBytes(const TDib& d, int storedHeight = 0) {
    TBytes b;
    const int absH = d.Height < 0 ? -d.Height : d.Height;
    const int hField = storedHeight ? storedHeight : d.Height;
    Put32(b, d.HeaderSize);
    if (d.HeaderSize == 12) {
        Put16(b, d.Width);
        Put16(b, hField);
        Put16(b, 1);
        Put16(b, d.Bpp);
    } else {
        Put32(b, d.Width);
        Put32(b, static_cast<uint32_t>(hField));
        Put16(b, 1);
        Put16(b, d.Bpp);
        Put32(b, d.Compression);
        Put32(b, static_cast<uint32_t>(d.Rle.size()));
        Put32(b, 2835);
        Put32(b, 2835);
        Put32(b, d.ColorsUsed);
        Put32(b, 0);
        // Larger headers keep four masks from byte 40 on, and zeros fill the rest up to
        // HeaderSize. After a 40-byte header the masks are extra bytes outside it, which is why
        // BmpFile adds them to the pixel offset separately.
        if (d.HeaderSize > 40) {
            for (size_t i = 0; i < 4; ++i)
                Put32(b, i < d.Masks.size() ? d.Masks[i] : 0);
            while (b.size() < d.HeaderSize)
                b.push_back(0);
        } else {
            for (uint32_t m : d.Masks)
                Put32(b, m);
        }
    }
    // Palette entries are stored blue, green, red, with a fourth zero byte except after the
    // 12-byte header.
    for (TPixel p : d.Palette) {
        b.push_back(static_cast<uint8_t>(p));
        b.push_back(static_cast<uint8_t>(p >> 8));
        b.push_back(static_cast<uint8_t>(p >> 16));
        if (d.HeaderSize != 12) b.push_back(0);
    }
    // Ready-made data replaces the rows, so Value is not called at all.
    if (!d.Rle.empty()) {
        b.insert(b.end(), d.Rle.begin(), d.Rle.end());
        return b;
    }
    // Rows are rounded up to whole groups of 4 bytes: 5 pixels at 24 bits are 120 bits, giving a
    // stride of 16.
    const size_t stride = ((static_cast<size_t>(d.Width) * d.Bpp + 31) / 32) * 4;
    for (int row = 0; row < absH; ++row) {
        const int y = d.Height < 0 ? row : absH - 1 - row; // file order to image row
        TBytes line(stride, 0);
        for (int x = 0; x < d.Width; ++x) {
            const uint32_t v = d.Value(x, y);
            if (d.Bpp < 8) {
                const int perByte = 8 / d.Bpp;
                // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0. A value wider than Bpp would spill into the pixel to its left.
                const int shift = 8 - d.Bpp * (x % perByte + 1);
                line[x / perByte] |= static_cast<uint8_t>(v << shift);
            } else {
                for (int i = 0; i < d.Bpp / 8; ++i)
                    line[x * (d.Bpp / 8) + i] = static_cast<uint8_t>(v >> (8 * i));
            }
        }
        b.insert(b.end(), line.begin(), line.end());
    }
    return b;
}

inline TBytes BmpFile(const TDib& d) {
    TBytes dib = DibBytes(d);
    TBytes b = {'B', 'M'};
    Put32(b, static_cast<uint32_t>(14 + dib.size()));
    Put32(b, 0);
    const size_t palette = d.Palette.size() * (d.HeaderSize == 12 ? 3 : 4);
    // Only masks behind a 40-byte header move the pixels; larger headers already count them in
    // HeaderSize.
    const size_t masks = d.HeaderSize == 40 ? d.Masks.size() * 4 : 0;
    // For the 24 x 24 picture at 4 bits this is 14 + 40 + 0 + 64 = 118.
    Put32(b, static_cast<uint32_t>(14 + d.HeaderSize + masks + palette));
    b.insert(b.end(), dib.begin(), dib.end());
    return b;
}

// An icon entry: the colour bitmap (height doubled in its header), then the AND mask rows.
inline TBytes IconEntry(const TDib& d, const std::function<bool(int x, int y)>& transparent) {
    // The doubled height covers the colour rows and the mask rows together. d.Height must be
    // positive, since the mask loop below counts up to it.
    TBytes b = DibBytes(d, d.Height * 2);
    // The mask has one bit per pixel with the same 4-byte rounding, so a 16-pixel row uses 2 of
    // its 4 bytes.
    const size_t stride = ((static_cast<size_t>(d.Width) + 31) / 32) * 4;
    for (int row = 0; row < d.Height; ++row) {
        const int y = d.Height - 1 - row;
        TBytes line(stride, 0);
        for (int x = 0; x < d.Width; ++x)
            if (transparent(x, y)) line[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        b.insert(b.end(), line.begin(), line.end());
    }
    return b;
}

// The first three fields go only into the directory and are not compared with Data, which is an
// IconEntry result or a whole PNG file.
struct TIconImage {
    int Width, Height, Bpp;
    TBytes Data;
};

inline TBytes IcoFile(const std::vector<TIconImage>& images) {
    TBytes b;
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(images.size()));
    // Image data starts after the 6-byte header and 16 bytes per entry, at 54 for three images.
    // Each offset is right only because the second loop appends the data in the same order.
    size_t offset = 6 + 16 * images.size();
    for (const TIconImage& i : images) {
        // The directory has one byte for each size, so 256 is stored as 0, which is how the format
        // writes it.
        b.push_back(static_cast<uint8_t>(i.Width & 0xFF));
        b.push_back(static_cast<uint8_t>(i.Height & 0xFF));
        b.push_back(0);
        b.push_back(0);
        Put16(b, 1);
        Put16(b, i.Bpp);
        Put32(b, static_cast<uint32_t>(i.Data.size()));
        Put32(b, static_cast<uint32_t>(offset));
        offset += i.Data.size();
    }
    for (const TIconImage& i : images)
        b.insert(b.end(), i.Data.begin(), i.Data.end());
    return b;
}

} // namespace fixtures
