/*
 * Checks the BMP and ICO decoders on files that the fixtures build in memory. Each BMP format is a
 * case that pairs a TDib, holding raw stored values, with a function giving the colours expected
 * after decoding, and the same cases drive both the reading test and the truncation test. Icon
 * tests wrap such bitmaps, or a PNG, in an icon directory and check which entry wins and how
 * transparency turns into a mask. Bad input has to end in EInvalidGraphic, often with a given
 * message.
 */
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "raster/codecs/ImageCodecs.h"
#include "rtl/SysUtils.h"

using namespace fixtures;

namespace {

// Rows count from the top of the decoded image, whatever order the file stored them in.
TPixel At(const TDecodedImage& img, int x, int y) {
    return img.Pixels.Row(y)[x];
}

// The 24 x 24 4-bit picture: the bottom-left pixel is red, the top-left blue, the rest a
// pattern of all sixteen colours.
uint32_t Pattern4(int x, int y) {
    // The two left corners are set apart so that a decoder which forgets to flip the rows swaps
    // red and blue. The plain pattern would give 7 and 0 there.
    if (x == 0 && y == 23) return 9; // bright red
    if (x == 0 && y == 0) return 12; // bright blue
    return static_cast<uint32_t>((x + y) % 16);
}

TEST(Bmp, FourBitWithTheStandardPaletteIsReadBottomUp) {
    TDib d;
    d.Width = d.Height = 24;
    d.Bpp = 4;
    d.Palette = Vga16();
    d.Value = Pattern4;
    const TBytes file = BmpFile(d);
    const TDecodedImage img = DecodeBmp(file.data(), file.size());
    ASSERT_EQ(img.Pixels.Width, 24);
    ASSERT_EQ(img.Pixels.Height, 24);
    EXPECT_EQ(img.BitsPerPixel, 4);
    EXPECT_EQ(img.Palette, Vga16());
    EXPECT_EQ(At(img, 0, 23), 0xFF0000u); // bottom-left
    EXPECT_EQ(At(img, 0, 0), 0x0000FFu);  // top-left
    // (5 + 3) % 16 is 8, the grey entry.
    EXPECT_EQ(At(img, 5, 3), Vga16()[8]);
    EXPECT_EQ(At(img, 23, 23), Vga16()[(23 + 23) % 16]);
    EXPECT_TRUE(img.Mask.empty());

    // The same bitmap as a resource: no file header.
    const TBytes dib = DibBytes(d);
    // The pixel offset is part of the file header, so here the decoder must work out the start of
    // the pixels from the DIB header and the palette.
    const TDecodedImage res = DecodeBmp(dib.data(), dib.size(), false);
    EXPECT_EQ(res.Pixels.Pixels, img.Pixels.Pixels);
}

// Dib.Value speaks in stored bits and Expect in decoded 0xRRGGBB, both with y counted from the
// top, so a case needs no knowledge of the row order in the file.
struct TFormatCase {
    const char* Name;
    TDib Dib;
    // Expected colour of (x, y) in the decoded image.
    std::function<TPixel(int x, int y)> Expect;
    // When set, the pixel at x = 0 must have alpha 0 and the one at x = 1 alpha 255, because
    // ReadsEveryFormat looks at just those two mask bytes.
    bool HasMask = false;
};

std::vector<TFormatCase> FormatCases() {
    std::vector<TFormatCase> cases;
    auto checker = [](int x, int y) { return static_cast<uint32_t>((x + y) & 1); };
    {
        TFormatCase c{"1 bit", {}, nullptr};
        c.Dib.Width = 13; // rows of 2 bytes padded to 4
        c.Dib.Height = 5;
        c.Dib.Bpp = 1;
        // ColorsUsed stays 0, which in a BMP stands for a full palette: 2 entries at 1 bit.
        c.Dib.Palette = {0x102030, 0xF0E0D0};
        c.Dib.Value = checker;
        c.Expect = [](int x, int y) { return (x + y) & 1 ? 0xF0E0D0u : 0x102030u; };
        cases.push_back(c);
    }
    {
        TFormatCase c{"8 bit, short palette", {}, nullptr};
        c.Dib.Width = 7;
        c.Dib.Height = 3;
        c.Dib.Bpp = 8;
        c.Dib.Palette = {0x111111, 0x222222, 0x333333};
        // Without this count the header would promise 256 palette entries while only 3 are
        // written.
        c.Dib.ColorsUsed = 3;
        c.Dib.Value = [](int x, int) { return static_cast<uint32_t>(x % 4); };
        // Index 3 lies past the palette: black.
        c.Expect = [](int x, int) { return x % 4 == 3 ? 0u : 0x111111u * (x % 4 + 1); };
        cases.push_back(c);
    }
    {
        TFormatCase c{"8 bit, top-down", {}, nullptr};
        c.Dib.Width = 3;
        // A negative height marks rows stored top first. The image is 4 high, and its rows take
        // palette entries 9 to 12 from top to bottom.
        c.Dib.Height = -4;
        c.Dib.Bpp = 8;
        c.Dib.Palette = Vga16();
        c.Dib.ColorsUsed = 16;
        c.Dib.Value = [](int, int y) { return static_cast<uint32_t>(y + 9); };
        c.Expect = [](int, int y) { return Vga16()[y + 9]; };
        cases.push_back(c);
    }
    {
        TFormatCase c{"16 bit 555", {}, nullptr};
        c.Dib.Width = 3;
        c.Dib.Height = 2;
        c.Dib.Bpp = 16;
        // Without masks, 16 bits mean five bits for each channel. A full channel of 31 must widen
        // to 255, not to the 248 that a shift alone would give.
        c.Dib.Value = [](int x, int) { return x == 0 ? 0x7C00u : x == 1 ? 0x03E0u : 0x001Fu; };
        c.Expect = [](int x, int) { return x == 0 ? 0xFF0000u : x == 1 ? 0x00FF00u : 0x0000FFu; };
        cases.push_back(c);
    }
    {
        TFormatCase c{"16 bit 565 bit fields", {}, nullptr};
        c.Dib.Width = 3;
        c.Dib.Height = 2;
        c.Dib.Bpp = 16;
        c.Dib.Compression = 3;
        c.Dib.Masks = {0xF800, 0x07E0, 0x001F};
        // The middle values test the scaling: green 32 of 63 becomes 130 (0x82) and blue 16 of 31
        // becomes 132 (0x84), where a bare shift would give 128 for both.
        c.Dib.Value = [](int x, int) { return x == 0 ? 0xF800u : x == 1 ? 0x0400u : 0x0010u; };
        c.Expect = [](int x, int) { return x == 0 ? 0xFF0000u : x == 1 ? 0x008200u : 0x000084u; };
        cases.push_back(c);
    }
    {
        TFormatCase c{"24 bit", {}, nullptr};
        c.Dib.Width = 5; // 15-byte rows padded to 16
        c.Dib.Height = 3;
        c.Dib.Bpp = 24;
        // Red reaches 160 and blue 120, so neither spills into another channel. Stored as blue,
        // green, red from the low byte up, the raw value equals the decoded pixel.
        c.Dib.Value = [](int x, int y) { return static_cast<uint32_t>(x * 40 << 16 | y * 60); };
        c.Expect = [](int x, int y) { return static_cast<TPixel>(x * 40 << 16 | y * 60); };
        cases.push_back(c);
    }
    {
        TFormatCase c{"32 bit, alpha all zero: opaque", {}, nullptr};
        c.Dib.Width = 2;
        c.Dib.Height = 2;
        c.Dib.Bpp = 32;
        // If zero alpha were taken at its word here, the whole picture would vanish. With every
        // alpha byte zero, the fourth byte counts as unused and no mask is expected.
        c.Dib.Value = [](int x, int y) { return x ? 0x00ABCDEFu : 0x00123456u + y; };
        c.Expect = [](int x, int y) { return x ? 0xABCDEFu : 0x123456u + y; };
        cases.push_back(c);
    }
    {
        TFormatCase c{"32 bit with alpha", {}, nullptr};
        c.Dib.Width = 2;
        c.Dib.Height = 2;
        c.Dib.Bpp = 32;
        // One pixel with a non-zero alpha is enough for the fourth byte to count, so the red pixel
        // at x = 0 becomes transparent.
        c.Dib.Value = [](int x, int) { return x ? 0xFF00FF00u : 0x00FF0000u; };
        c.Expect = [](int x, int) { return x ? 0x00FF00u : 0xFF0000u; };
        c.HasMask = true;
        cases.push_back(c);
    }
    {
        TFormatCase c{"32 bit V5 header with masks", {}, nullptr};
        c.Dib.HeaderSize = 124;
        c.Dib.Width = 2;
        c.Dib.Height = 1;
        c.Dib.Bpp = 32;
        c.Dib.Compression = 3;
        // Red sits in the low byte here, so the raw value 0x000000FF decodes to red; a decoder
        // that ignored the masks would give blue. The fourth mask, for alpha, is 0, so no mask is
        // expected.
        c.Dib.Masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0};
        c.Dib.Value = [](int x, int) { return x ? 0x000000FFu : 0x00FF0000u; };
        c.Expect = [](int x, int) { return x ? 0xFF0000u : 0x0000FFu; };
        cases.push_back(c);
    }
    {
        TFormatCase c{"OS/2 core header, 8 bit", {}, nullptr};
        // This header holds 16-bit sizes, has no colour count and is followed by three-byte
        // palette entries. Only 16 of the 256 possible entries are written, so the pixel offset in
        // the file header has to tell where the pixels start.
        c.Dib.HeaderSize = 12;
        c.Dib.Width = 3;
        c.Dib.Height = 2;
        c.Dib.Bpp = 8;
        c.Dib.Palette = Vga16();
        c.Dib.Value = [](int x, int y) { return static_cast<uint32_t>(x + 3 * y); };
        c.Expect = [](int x, int y) { return Vga16()[x + 3 * y]; };
        cases.push_back(c);
    }
    {
        TFormatCase c{"RLE8", {}, nullptr};
        c.Dib.Width = 4;
        c.Dib.Height = 2;
        c.Dib.Bpp = 8;
        c.Dib.Compression = 1;
        c.Dib.Palette = Vga16();
        c.Dib.ColorsUsed = 16;
        // Bottom row: a run of three 9s, then an absolute run "12"; top row: delta skips 2.
        c.Dib.Rle = {3, 9, 0, 3, 12, 12, 12, 0, 0, 0, 0, 2, 2, 0, 2, 10, 0, 1};
        c.Expect = [](int x, int y) {
            if (y == 1) return x < 3 ? 0xFF0000u : 0x0000FFu;
            return x < 2 ? 0u : 0x00FF00u;
        };
        cases.push_back(c);
    }
    {
        TFormatCase c{"RLE4", {}, nullptr};
        c.Dib.Width = 5;
        c.Dib.Height = 1;
        c.Dib.Bpp = 4;
        c.Dib.Compression = 2;
        c.Dib.Palette = Vga16();
        c.Dib.Rle = {5, 0x9C, 0, 1};
        // The run 5,0x9C alternates its two halves over five pixels: 9, 12, 9, 12, 9, so even
        // columns are red and odd ones blue.
        c.Expect = [](int x, int) { return x % 2 ? 0x0000FFu : 0xFF0000u; };
        cases.push_back(c);
    }
    return cases;
}

TEST(Bmp, ReadsEveryFormat) {
    for (const TFormatCase& c : FormatCases()) {
        SCOPED_TRACE(c.Name);
        const TBytes file = BmpFile(c.Dib);
        const TDecodedImage img = DecodeBmp(file.data(), file.size());
        // The decoded height is positive even when the file stores its rows top-down.
        const int h = c.Dib.Height < 0 ? -c.Dib.Height : c.Dib.Height;
        ASSERT_EQ(img.Pixels.Width, c.Dib.Width);
        ASSERT_EQ(img.Pixels.Height, h);
        EXPECT_EQ(img.BitsPerPixel, c.Dib.Bpp);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < c.Dib.Width; ++x)
                EXPECT_EQ(At(img, x, y), c.Expect(x, y)) << x << "," << y;
        EXPECT_EQ(img.Mask.empty(), !c.HasMask);
        if (c.HasMask) {
            EXPECT_EQ(img.Mask[0], 0);
            EXPECT_EQ(img.Mask[1], 255);
        }
    }
}

// Passes when decoding throws EInvalidGraphic with a message that starts with prefix: rfind from
// position 0 can only match at the start. An exception of another type is not caught here and
// fails the test.
void ExpectInvalid(const TBytes& bytes, const std::string& prefix, size_t size) {
    try {
        (void)DecodeBmp(bytes.data(), size);
        ADD_FAILURE() << "accepted " << size << " bytes";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
    }
}

TEST(Bmp, TruncatedFilesAreRejected) {
    for (const TFormatCase& c : FormatCases()) {
        SCOPED_TRACE(c.Name);
        const TBytes file = BmpFile(c.Dib);
        // Only the last row's padding may be missing.
        const size_t rowBytes = (static_cast<size_t>(c.Dib.Width) * c.Dib.Bpp + 7) / 8;
        // A 13-pixel row at 1 bit uses 2 bytes of its 4, so the last 2 bytes of that file may be
        // absent. Compressed data has no row padding, and there even the loss of the last byte of
        // the end mark must be noticed.
        const size_t padding = c.Dib.Rle.empty() ? (4 - rowBytes % 4) % 4 : 0;
        for (size_t n = 0; n + padding < file.size(); ++n) {
            // The copy is exactly n bytes long, so a read past the cut leaves the heap block
            // instead of finding the rest of the file.
            std::vector<uint8_t> copy(file.begin(), file.begin() + n); // ASan sees overreads
            ExpectInvalid(copy, "Bitmap image is not valid", n);
        }
    }
}

TEST(Bmp, BrokenHeadersGiveClearErrors) {
    TDib d;
    d.Width = 2;
    d.Height = 2;
    d.Bpp = 24;
    const TBytes good = BmpFile(d);
    // Each case spoils one field of a good file. Offsets count from the start of the file, whose
    // header takes 14 bytes, so width is at 18, height at 22, bit count at 28 and compression at
    // 30. The height 0x80000000 is the lowest signed value, and its negation does not fit in 32
    // bits.
    struct {
        const char* Name;
        size_t Offset;
        uint32_t Value;
        const char* Message;
    } cases[] = {
        {"signature", 0, 0x4D41, "not a BMP file"},
        {"pixel offset past the end", 10, 100000, "truncated pixel data"},
        {"header size", 14, 7, "unknown header size"},
        {"zero width", 18, 0, "invalid dimensions"},
        {"huge width", 18, 1u << 30, "too large"},
        {"huge height", 22, 0x80000000u, "too large"},
        {"bit count", 28, 7, "unsupported bit count"},
        {"compression", 30, 9, "unsupported compression"},
        {"RLE for 24 bits", 30, 1, "compression does not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBytes bad = good;
        // These two fields are 16 bits wide. Four bytes written at 28 would also change the
        // compression at 30, and the test would no longer isolate the bit count.
        if (c.Offset == 0 || c.Offset == 28)
            bad[c.Offset] = static_cast<uint8_t>(c.Value), bad[c.Offset + 1] = 0;
        else
            Set32(bad, c.Offset, c.Value);
        try {
            (void)DecodeBmp(bad.data(), bad.size());
            ADD_FAILURE() << "accepted";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
    }
    // Empty input must be refused with and without a file header, before the null pointer is read.
    EXPECT_THROW(DecodeBmp(nullptr, 0), EInvalidGraphic);
    EXPECT_THROW(DecodeBmp(nullptr, 0, false), EInvalidGraphic);
}

TEST(Bmp, ZeroPixelOffsetMeansAfterThePalette) {
    TDib d;
    d.Width = d.Height = 2;
    d.Bpp = 8;
    d.Palette = Vga16();
    d.ColorsUsed = 16;
    d.Value = [](int x, int) { return x ? 15u : 9u; };
    TBytes file = BmpFile(d);
    // With the offset zeroed, the decoder has to find the pixels at 14 + 40 + 16 * 4 = 118 by
    // itself.
    Set32(file, 10, 0);
    const TDecodedImage img = DecodeBmp(file.data(), file.size());
    EXPECT_EQ(At(img, 0, 0), 0xFF0000u);
    EXPECT_EQ(At(img, 1, 1), 0xFFFFFFu);
}

TEST(Bmp, EmbeddedPngIsDecoded) {
    TSurface s(3, 2, 0x336699);
    const std::vector<uint8_t> png = EncodePng(s);
    TDib d;
    d.Width = 3;
    d.Height = 2;
    // The depth is 0 because the PNG carries its own. This works only with a non-empty Rle, which
    // makes DibBytes return before the row loop, where it would divide by Bpp.
    d.Bpp = 0;
    d.Compression = 5;
    d.Rle = png; // stored as the image data
    const TBytes file = BmpFile(d);
    const TDecodedImage img = DecodeBmp(file.data(), file.size());
    EXPECT_EQ(img.Pixels.Pixels, s.Pixels);
}

// An icon of 16 x 16 at 4 bits whose left half is transparent, and one of 32 x 32 at 32 bits
// with an alpha ramp: the larger one is chosen.
TDib Icon4() {
    TDib d;
    d.Width = d.Height = 16;
    d.Bpp = 4;
    d.Palette = Vga16();
    // Blue above and green below, so an icon read upside down shows. Transparency is not set here;
    // it comes from the function each test passes to IconEntry.
    d.Value = [](int, int y) { return y < 8 ? 12u : 10u; };
    return d;
}

TEST(Ico, TransparentRegionGivesAMask) {
    const TBytes ico = IcoFile({{16, 16, 4, IconEntry(Icon4(), [](int x, int) { return x < 8; })}});
    const TDecodedImage img = DecodeIco(ico.data(), ico.size());
    ASSERT_EQ(img.Pixels.Width, 16);
    ASSERT_EQ(img.Pixels.Height, 16);
    // The mask has one byte per pixel, row by row, so (7, 15) is at 15 * 16 + 7 = 247. Its sense
    // is the reverse of the stored AND bits: a set bit becomes 0, a clear one 255.
    ASSERT_EQ(img.Mask.size(), 256u);
    EXPECT_EQ(img.Mask[0], 0);              // top-left: transparent
    EXPECT_EQ(img.Mask[15 * 16 + 15], 255); // bottom-right: opaque
    EXPECT_EQ(img.Mask[15 * 16 + 7], 0);
    EXPECT_EQ(img.Mask[8], 255);
    EXPECT_EQ(At(img, 12, 2), 0x0000FFu);
    EXPECT_EQ(At(img, 12, 12), 0x00FF00u);

    // Fully opaque icons have no mask.
    const TBytes opaque =
        IcoFile({{16, 16, 4, IconEntry(Icon4(), [](int, int) { return false; })}});
    EXPECT_TRUE(DecodeIco(opaque.data(), opaque.size()).Mask.empty());
}

TEST(Ico, ChoosesTheLargestDeepestEntry) {
    TDib big;
    big.Width = big.Height = 32;
    big.Bpp = 32;
    // Alpha is x * 8, from 0 in the first column to 248 in the last, over one constant orange.
    big.Value = [](int x, int) { return (static_cast<uint32_t>(x * 8) << 24) | 0x00FF8000u; };
    TDib small24 = Icon4();
    small24.Bpp = 24;
    // A palette left in place would be written between the header and the 24-bit pixels, and the
    // pixels would no longer start where the decoder expects them.
    small24.Palette.clear();
    small24.Value = [](int, int) { return 0x0000FFu; };
    // The largest entry stands in the middle, so taking simply the first or the last would fail.
    // Its directory depth is 0, so the 32 bits reported below must come from the bitmap's own
    // header.
    const TBytes ico = IcoFile({{16, 16, 4, IconEntry(Icon4(), [](int, int) { return false; })},
                                {32, 32, 0, IconEntry(big, [](int, int) { return false; })},
                                {16, 16, 24, IconEntry(small24, [](int, int) { return false; })}});
    const TDecodedImage img = DecodeIco(ico.data(), ico.size());
    ASSERT_EQ(img.Pixels.Width, 32);
    EXPECT_EQ(img.BitsPerPixel, 32);
    EXPECT_EQ(At(img, 3, 3), 0xFF8000u);
    ASSERT_EQ(img.Mask.size(), 32u * 32);
    EXPECT_EQ(img.Mask[0], 0);
    // The AND mask is all clear, so these values come from the alpha channel: column 31 gives 31 *
    // 8 = 248.
    EXPECT_EQ(img.Mask[31], 248);

    // Of two entries of one size, the deeper wins.
    const TBytes two = IcoFile({{16, 16, 4, IconEntry(Icon4(), [](int, int) { return false; })},
                                {16, 16, 24, IconEntry(small24, [](int, int) { return false; })}});
    EXPECT_EQ(DecodeIco(two.data(), two.size()).BitsPerPixel, 24);
}

TEST(Ico, PngEntriesAreDecoded) {
    TSurface s(48, 48, 0x123456);
    std::vector<uint8_t> mask(48 * 48, 255);
    // One transparent pixel is enough to make the decoder return a mask. A PNG entry has no AND
    // rows, so it can only come from the PNG's alpha.
    mask[0] = 0;
    const std::vector<uint8_t> png = EncodePng(s, &mask);
    const TBytes ico = IcoFile(
        {{16, 16, 4, IconEntry(Icon4(), [](int, int) { return false; })}, {48, 48, 32, png}});
    const TDecodedImage img = DecodeIco(ico.data(), ico.size());
    EXPECT_EQ(img.Pixels.Width, 48);
    EXPECT_EQ(img.Pixels.Pixels, s.Pixels);
    EXPECT_EQ(img.Mask, mask);
}

TEST(Ico, TruncatedAndBrokenFilesAreRejected) {
    const TBytes ico = IcoFile({{16, 16, 4, IconEntry(Icon4(), [](int x, int) { return x < 8; })}});
    // Unlike the BMP test, this one makes no allowance for padding: the size in the directory
    // entry counts the padding of the last AND row too.
    for (size_t n = 0; n < ico.size(); ++n) {
        std::vector<uint8_t> copy(ico.begin(), ico.begin() + n);
        EXPECT_THROW(DecodeIco(copy.data(), copy.size()), EInvalidGraphic) << n;
    }
    TBytes bad = ico;
    // Byte 2 holds the file type, where 1 is an icon and 2 a cursor.
    bad[2] = 3; // not an icon or cursor
    EXPECT_THROW(DecodeIco(bad.data(), bad.size()), EInvalidGraphic);
    bad = ico;
    bad[4] = 0; // no entries
    EXPECT_THROW(DecodeIco(bad.data(), bad.size()), EInvalidGraphic);
    bad = ico;
    // The offset field lies 12 bytes into the entry that follows the 6-byte header. The entry is
    // 296 bytes long, so offset plus size in 32-bit arithmetic would wrap to 280, which looks to
    // be inside this 318-byte file.
    Set32(bad, 6 + 12, 0xFFFFFFF0u); // entry offset far outside
    try {
        (void)DecodeIco(bad.data(), bad.size());
        ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(std::string(e.what()), "Icon image is not valid: truncated image data");
    }
}

} // namespace
