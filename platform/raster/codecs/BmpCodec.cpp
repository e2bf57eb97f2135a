// BMP files and device-independent bitmaps (also the colour part of icon entries).
#include <algorithm>
#include <bit>

#include "raster/codecs/BmpCodec.h"
#include "raster/codecs/CodecSupport.h"
#include "raster/codecs/ImageCodecs.h"

namespace kvr_detail {
namespace {

// Turns a device-independent bitmap into a 32-bit surface, with its palette and an alpha mask
// where the image has them. DecodeBmp checks the BMP file header and hands over to DecodeDib,
// which icon entries call directly. DecodeDib moves one position through header, masks, palette
// and pixel rows, in that order because the length of each part decides where the next starts.
// Embedded JPEG or PNG data then goes to its own decoder, run-length data to DecodeRle, and plain
// rows are unpacked by DecodeDib itself. Bad input leaves through InvalidImage, which throws.
enum : uint32_t {
    BI_RGB = 0,
    BI_RLE8 = 1,
    BI_RLE4 = 2,
    BI_BITFIELDS = 3,
    BI_JPEG = 4,
    BI_PNG = 5,
    BI_ALPHABITFIELDS = 6
};

// Extracts a channel given by a mask and widens it to 8 bits.
struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    // The mask moved down to bit 0, which is the largest value the channel can take: 0x7C00 gives
    // Shift 10 and Max 31. Zero marks an absent channel.
    uint32_t Max = 0;

    explicit TChannel(uint32_t mask = 0) : Mask(mask) {
        if (mask) {
            Shift = std::countr_zero(mask);
            Max = mask >> Shift;
        }
    }
    uint32_t Get(uint32_t v) const {
        if (!Max) return 0;
        const uint32_t c = (v & Mask) >> Shift;
        // Rounds to nearest, so Max itself becomes 255: with Max 31, a stored 16 gives (16 * 255 +
        // 15) / 31 = 132. The product needs 64 bits because a mask may cover up to 32.
        return Max == 255 ? c : static_cast<uint32_t>((uint64_t(c) * 255 + Max / 2) / Max);
    }
};

TPixel PaletteColor(const std::vector<TPixel>& palette, uint32_t index) {
    // An index past a short palette shows black rather than reading beyond it.
    return index < palette.size() ? palette[index] : 0;
}

// Run-length encoded 4- and 8-bit data, bottom-up. Pixels a delta skips keep colour 0.
void DecodeRle(const TByteReader& r, size_t pos, size_t end, int bpp, TDecodedImage& img,
               const char* kind) {
    const int w = img.Pixels.Width, h = img.Pixels.Height;
    int x = 0, y = 0; // y counts rows from the bottom
    auto put = [&](uint32_t index) {
        // Pixels past the right edge are dropped while x still advances, so a run that is too long
        // doesn't wrap into the next row.
        if (x < w && y < h) img.Pixels.Row(h - 1 - y)[x] = PaletteColor(img.Palette, index);
        ++x;
    };
    while (true) {
        // pos never exceeds end here, which keeps end - pos below from wrapping. Data may stop
        // without an end-of-bitmap code only once y has moved past the top row.
        if (pos + 2 > end) InvalidImage(kind, "truncated compressed pixel data");
        const uint8_t count = r.Data()[pos], code = r.Data()[pos + 1];
        pos += 2;
        if (count > 0) {
            // In 4-bit data the two colours in the byte alternate, high half first: count 3 with
            // code 0x12 gives 1, 2, 1.
            for (int i = 0; i < count; ++i)
                put(bpp == 8 ? code : (i & 1) ? (code & 0x0F) : (code >> 4));
        } else if (code == 0) { // end of line
            x = 0;
            ++y;
        } else if (code == 1) { // end of bitmap
            return;
        } else if (code == 2) { // delta
            if (pos + 2 > end) InvalidImage(kind, "truncated compressed pixel data");
            x += r.Data()[pos];
            y += r.Data()[pos + 1];
            pos += 2;
        } else { // absolute run, padded to a word
            // A 4-bit run of 5 pixels takes 3 bytes and is padded to 4; skipping only 3 would read
            // the next code from the padding.
            const size_t bytes = bpp == 8 ? code : (code + 1u) / 2;
            const size_t padded = (bytes + 1) & ~size_t(1);
            if (padded > end - pos) InvalidImage(kind, "truncated compressed pixel data");
            const uint8_t* p = r.Data() + pos;
            for (int i = 0; i < code; ++i)
                put(bpp == 8 ? p[i] : (i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4));
            pos += padded;
        }
        if (y >= h) return; // runs past the top are dropped
        x = std::min(x, w); // a stream of runs past the edge must not overflow the counter
    }
}

} // namespace

TDecodedImage DecodeDib(const uint8_t* data, size_t size, size_t header, size_t pixelOffset,
                        const TDibOptions& options, size_t* dataEnd) {
    const char* kind = options.Kind;
    TByteReader r(data, size, kind);
    const uint32_t headerSize = r.U32(header);
    // 12 is the core header with 16-bit sizes. From 16 bytes on, width, height and bit count lie
    // inside the header, so field() below can't zero them.
    if (headerSize < 12 || (headerSize > 12 && headerSize < 16) || headerSize > 1024)
        InvalidImage(kind, "unknown header size " + std::to_string(headerSize));
    r.Need(header, headerSize, "header");

    int64_t width = 0, height = 0;
    int bpp = 0;
    uint32_t compression = BI_RGB, colorsUsed = 0, imageSize = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    bool core = headerSize == 12;
    if (core) {
        width = r.U16(header + 4);
        height = r.U16(header + 6);
        bpp = r.U16(header + 10);
    } else {
        // OS/2 2.x headers may stop anywhere after 16 bytes: the missing fields are zero.
        auto field = [&](size_t at, int bytes) -> uint32_t {
            if (at + bytes > headerSize) return 0;
            return bytes == 2 ? r.U16(header + at) : r.U32(header + at);
        };
        width = static_cast<int32_t>(field(4, 4));
        // The signed cast keeps a negative height, and the 64-bit variable lets even the lowest
        // one be negated without overflow.
        height = static_cast<int32_t>(field(8, 4));
        bpp = static_cast<int>(field(14, 2));
        compression = field(16, 4);
        imageSize = field(20, 4);
        colorsUsed = field(32, 4);
        if (headerSize == 64 && compression == BI_BITFIELDS && bpp == 1)
            InvalidImage(kind, "unsupported compression");
        for (int i = 0; i < 4; ++i)
            masks[i] = field(40 + 4 * i, 4);
    }
    const bool topDown = height < 0;
    height = topDown ? -height : height;
    // Must come before the size check: a stated height of 1 becomes 0 here and is then refused.
    if (options.IconHalves) height /= 2;
    CheckImageSize(kind, width, height);
    // An embedded stream states its own depth, so the header's bit count isn't checked for it.
    const bool embedded = !core && (compression == BI_JPEG || compression == BI_PNG);
    if (!embedded && ((bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) ||
                      (core && (bpp == 16 || bpp == 32))))
        InvalidImage(kind, "unsupported bit count " + std::to_string(bpp));

    size_t pos = header + headerSize;
    if (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) {
        if (bpp != 16 && bpp != 32) InvalidImage(kind, "bit fields need 16 or 32 bits per pixel");
        // Headers of 52 bytes or more hold these masks at offset 40, read above. Here they lie
        // outside the header, so pos must move past them too.
        if (headerSize == 40) { // the masks follow a plain info header
            const int n = compression == BI_ALPHABITFIELDS ? 4 : 3;
            for (int i = 0; i < n; ++i)
                masks[i] = r.U32(pos + 4 * i);
            pos += 4 * n;
        }
    } else if (compression == BI_RLE8 || compression == BI_RLE4) {
        if ((compression == BI_RLE8) != (bpp == 8) || (compression == BI_RLE4) != (bpp == 4))
            InvalidImage(kind, "compression does not match the bit count");
    } else if (compression == BI_JPEG || compression == BI_PNG) {
        const size_t at = pixelOffset ? pixelOffset : pos;
        // Without a stated size the stream is taken to reach the end of the data. An offset past
        // the end gives length 0, which Need still refuses because the offset itself is out of
        // range.
        const size_t length = imageSize ? imageSize : (at <= size ? size - at : 0);
        r.Need(at, length, "embedded image");
        TDecodedImage inner =
            compression == BI_PNG ? DecodePng(data + at, length) : DecodeJpeg(data + at, length);
        if (dataEnd) *dataEnd = at + length;
        return inner;
    } else if (compression != BI_RGB) {
        InvalidImage(kind, "unsupported compression " + std::to_string(compression));
    }

    TDecodedImage img;
    img.BitsPerPixel = bpp;
    // The palette: biClrUsed entries, or all 2^bpp when it is zero; only 2^bpp are used.
    uint64_t paletteCount = colorsUsed;
    if (bpp <= 8 && paletteCount == 0) paletteCount = 1u << bpp;
    const size_t entry = core ? 3 : 4;
    const bool offsetValid = pixelOffset >= header + headerSize;
    if (bpp <= 8) {
        // With biClrUsed zero, an 8-bit file with a 40-byte header and pixels at offset 118 has
        // its palette at 54, so (118 - 54) / 4 = 16 entries are read, not 256.
        size_t used = std::min<uint64_t>(paletteCount, 1u << bpp);
        // Without biClrUsed (never in a core header) the pixel offset tells how many
        // entries were written.
        if (colorsUsed == 0 && offsetValid && pixelOffset >= pos)
            used = std::min<size_t>(used, (pixelOffset - pos) / entry);
        r.Need(pos, used * entry, "palette");
        img.Palette.resize(used);
        for (size_t i = 0; i < used; ++i) {
            const uint8_t* p = data + pos + i * entry;
            img.Palette[i] = RGBToPixel(p[2], p[1], p[0]);
        }
    }
    // An offset that points into the headers is ignored; the rows then follow the palette
    // (a palette beside a true-colour image is only a hint for palette devices: skipped).
    if (offsetValid) {
        pos = pixelOffset;
    } else {
        // Skips the stated count, not just the entries kept: a 4-bit image that states 20 colours
        // keeps 16 but its rows start 80 bytes on. The sum is 64-bit because the count comes
        // straight from the header.
        const uint64_t next = uint64_t(pos) + paletteCount * entry;
        if (next > size) InvalidImage(kind, "truncated pixel data");
        pos = static_cast<size_t>(next);
    }
    // The length checks below subtract pos from size, which would wrap if pos were larger.
    if (pos > size) InvalidImage(kind, "truncated pixel data");

    const int w = static_cast<int>(width), h = static_cast<int>(height);
    img.Pixels = TSurface(w, h);

    if (compression == BI_RLE8 || compression == BI_RLE4) {
        // A stated size that is zero or too large is ignored and the data may then run to the end
        // of the input.
        const size_t end = imageSize && imageSize <= size - pos ? pos + imageSize : size;
        DecodeRle(r, pos, end, bpp, img, kind);
        if (dataEnd) *dataEnd = end;
        return img;
    }

    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, so lastRow is 15 bytes and
    // stride 16.
    const uint64_t stride = ((uint64_t(w) * bpp + 31) / 32) * 4;
    const uint64_t lastRow = (uint64_t(w) * bpp + 7) / 8;
    // The last row's padding may be missing; its pixels may not.
    if (stride * (h - 1) + lastRow > size - pos) InvalidImage(kind, "truncated pixel data");
    if (dataEnd) *dataEnd = static_cast<size_t>(std::min<uint64_t>(size, pos + stride * h));

    TChannel red, green, blue, alpha;
    if (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) {
        red = TChannel(masks[0]);
        green = TChannel(masks[1]);
        blue = TChannel(masks[2]);
        alpha = TChannel(masks[3]);
    } else if (bpp == 16) {
        // Five bits per channel; the top bit belongs to no mask and is ignored.
        red = TChannel(0x7C00);
        green = TChannel(0x03E0);
        blue = TChannel(0x001F);
    } else if (bpp == 32) {
        red = TChannel(0x00FF0000);
        green = TChannel(0x0000FF00);
        blue = TChannel(0x000000FF);
        // Plain 32-bit data doesn't promise alpha in its top byte, so the values are collected and
        // judged after the last row.
        alpha = TChannel(0xFF000000);
    }
    // Moved into img.Mask only if some value is above 0 and some value is below 255. Otherwise
    // Mask stays empty, and for an icon that makes DecodeEntry turn to the AND mask.
    std::vector<uint8_t> alphas;
    bool anyAlpha = false;
    if (alpha.Max) alphas.resize(static_cast<size_t>(w) * h);
    // 16 and 32 bits per pixel: the channels through their masks.
    const auto putMasked = [&](TPixel* dst, int x, int y, uint32_t v) {
        dst[x] = RGBToPixel(red.Get(v), green.Get(v), blue.Get(v));
        if (!alpha.Max) return;
        const uint8_t a = static_cast<uint8_t>(alpha.Get(v));
        // y is the surface row, not the file row, so the mask lines up with the pixels in
        // bottom-up images as well.
        alphas[static_cast<size_t>(y) * w + x] = a;
        anyAlpha |= a != 0;
    };

    for (int row = 0; row < h; ++row) {
        const uint8_t* src = data + pos + stride * row;
        const int y = topDown ? row : h - 1 - row;
        TPixel* dst = img.Pixels.Row(y);
        switch (bpp) {
        case 1:
        case 4:
        case 8: {
            const int perByte = 8 / bpp;
            const uint32_t valueMask = (1u << bpp) - 1;
            for (int x = 0; x < w; ++x) {
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                const int shift = 8 - bpp * (x % perByte + 1);
                dst[x] = PaletteColor(img.Palette, (src[x / perByte] >> shift) & valueMask);
            }
            break;
        }
        case 16:
            for (int x = 0; x < w; ++x)
                putMasked(dst, x, y, src[2 * x] | (src[2 * x + 1] << 8));
            break;
        case 24:
            for (int x = 0; x < w; ++x)
                dst[x] = RGBToPixel(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        case 32:
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = src + 4 * x;
                // The last byte is widened first, since shifting 128 or more by 24 doesn't fit a
                // signed int.
                putMasked(dst, x, y, p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
            }
            break;
        }
    }
    // An alpha channel that is zero everywhere was never written: the image is opaque.
    if (anyAlpha && std::any_of(alphas.begin(), alphas.end(), [](uint8_t a) { return a != 255; }))
        img.Mask = std::move(alphas);
    return img;
}

} // namespace kvr_detail

TDecodedImage DecodeBmp(const uint8_t* data, size_t size, bool fileHeader) {
    using namespace kvr_detail;
    TByteReader r(data, size, "Bitmap");
    if (!fileHeader) return DecodeDib(data, size, 0, 0, {}, nullptr);
    // The reader counts null data as size 0, so this throws before data[0] is touched.
    r.Need(0, 14, "file header");
    if (data[0] != 'B' || data[1] != 'M') InvalidImage("Bitmap", "not a BMP file");
    const uint32_t offBits = r.U32(10);
    if (offBits > size) InvalidImage("Bitmap", "truncated pixel data");
    // offBits counts from the start of the file, so the whole buffer is passed with the header at
    // 14. An offset of 0 makes the rows follow the palette.
    return DecodeDib(data, size, 14, offBits, {}, nullptr);
}
