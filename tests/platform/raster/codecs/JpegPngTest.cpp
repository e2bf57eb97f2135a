/*
 * Checks the JPEG and PNG decoders on fixture files, on a CMYK JPEG made in memory with libjpeg,
 * and on PNGs written by EncodePng. JPEG loses detail, so its colours are compared within a
 * tolerance, while PNG pixels and masks must come back exactly. Both decoders are also given
 * shortened copies of good files and must answer with EInvalidGraphic and a message that names the
 * format.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

#include "raster/codecs/ImageCodecs.h"
#include "rtl/SysUtils.h"

namespace {

std::vector<uint8_t> ReadData(const char* name) {
    std::ifstream in(std::string(KVR_TEST_DATA) + "/data/" + name, std::ios::binary);
    // A missing file is reported by name, but the test goes on with an empty vector. Binary mode
    // keeps line-end bytes unchanged.
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Channel(TPixel p, int shift) {
    return static_cast<int>((p >> shift) & 0xFF);
}

// Within a JPEG's loss of the colour expected.
void ExpectNear(TPixel got, TPixel want, int tolerance = 40) {
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(Channel(got, shift), Channel(want, shift), tolerance)
            << std::hex << got << " vs " << want;
}

// The fixtures are 40 x 30: red top-left quarter, blue bottom-right quarter, white elsewhere.
TEST(Jpeg, BaselineProgressiveAndGrayFixturesRead) {
    for (const char* name : {"baseline.jpg", "progressive.jpg"}) {
        SCOPED_TRACE(name);
        const auto bytes = ReadData(name);
        const TDecodedImage img = DecodeJpeg(bytes.data(), bytes.size());
        ASSERT_EQ(img.Pixels.Width, 40);
        ASSERT_EQ(img.Pixels.Height, 30);
        EXPECT_EQ(img.BitsPerPixel, 24);
        EXPECT_TRUE(img.Mask.empty());
        // The points sampled lie well away from the borders at x = 20 and y = 15, where
        // compression blurs neighbouring colours into each other.
        ExpectNear(img.Pixels.Row(5)[5], 0xFF0000);
        ExpectNear(img.Pixels.Row(25)[35], 0x0000FF);
        ExpectNear(img.Pixels.Row(25)[5], 0xFFFFFF);
        // The top byte must stay clear, because pixels are compared as plain 0xRRGGBB values.
        for (TPixel p : img.Pixels.Pixels)
            ASSERT_EQ(p >> 24, 0u);
    }
    const auto bytes = ReadData("gray.jpg");
    const TDecodedImage gray = DecodeJpeg(bytes.data(), bytes.size());
    ASSERT_EQ(gray.Pixels.Width, 40);
    // The depth reported is that of the file, 8 bits, although each pixel is widened to three
    // equal channels.
    EXPECT_EQ(gray.BitsPerPixel, 8);
    const TPixel p = gray.Pixels.Row(5)[5];
    EXPECT_EQ(Channel(p, 16), Channel(p, 8));
    EXPECT_EQ(Channel(p, 8), Channel(p, 0));
    ExpectNear(gray.Pixels.Row(25)[5], 0xFFFFFF, 8);
}

// Writes a 16 x 8 CMYK JPEG (as Adobe applications do, with inverted inks) whose left half is
// pure cyan and right half pure black.
std::vector<uint8_t> CmykJpeg() {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The standard handler ends the process on a libjpeg error, so a mistake in this setup stops
    // the whole test run.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // Starting from null and 0 makes jpeg_mem_dest allocate the buffer itself, and it is then
    // freed here with std::free.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = 16;
    c.image_height = 8;
    c.input_components = 4;
    c.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&c);
    // This must follow jpeg_set_defaults, which would otherwise leave the file in plain CMYK
    // instead of YCCK.
    jpeg_set_colorspace(&c, JCS_YCCK);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(16 * 4);
    for (int x = 0; x < 16; ++x) {
        // Inverted: 255 means no ink.
        const bool cyan = x < 8;
        // Cyan pixels are 0,255,255,255 and black ones 255,255,255,0: the single zero is the one
        // ink at full strength.
        row[x * 4 + 0] = cyan ? 0 : 255;
        row[x * 4 + 1] = 255;
        row[x * 4 + 2] = 255;
        row[x * 4 + 3] = cyan ? 255 : 0;
    }
    // jpeg_write_scanlines advances next_scanline, so the same row is written 8 times.
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // out and size are final only after jpeg_finish_compress, and the bytes must be copied before
    // the buffer is freed.
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

TEST(Jpeg, CmykIsConvertedToRgb) {
    const auto bytes = CmykJpeg();
    const TDecodedImage img = DecodeJpeg(bytes.data(), bytes.size());
    ASSERT_EQ(img.Pixels.Width, 16);
    EXPECT_EQ(img.BitsPerPixel, 32);
    // Full cyan ink takes away red alone, leaving 0x00FFFF. Columns 2 and 13 keep clear of the
    // edge at x = 8.
    ExpectNear(img.Pixels.Row(4)[2], 0x00FFFF);
    ExpectNear(img.Pixels.Row(4)[13], 0x000000);
}

TEST(Jpeg, TruncatedAndBrokenDataIsRejected) {
    for (const char* name : {"baseline.jpg", "progressive.jpg"}) {
        SCOPED_TRACE(name);
        const auto bytes = ReadData(name);
        for (size_t n = 0; n < bytes.size(); ++n) {
            // An exact copy of the first n bytes, from none up to all but one, keeps the decoder
            // from finding the rest of the file in memory.
            std::vector<uint8_t> copy(bytes.begin(), bytes.begin() + n);
            try {
                (void)DecodeJpeg(copy.data(), copy.size());
                ADD_FAILURE() << "accepted " << n << " bytes";
            } catch (const EInvalidGraphic& e) {
                ASSERT_EQ(std::string(e.what()).rfind("JPEG image is not valid: ", 0), 0u)
                    << e.what();
            }
        }
    }
    auto bytes = ReadData("baseline.jpg");
    // A frame header claiming 65000 x 65000 pixels.
    for (size_t i = 0; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            // After the marker come two length bytes and one precision byte, then height at i + 5
            // and width at i + 7, high byte first. 0xFDE8 is 65000.
            bytes[i + 5] = bytes[i + 7] = 0xFD;
            bytes[i + 6] = bytes[i + 8] = 0xE8;
            break;
        }
    EXPECT_THROW(DecodeJpeg(bytes.data(), bytes.size()), EInvalidGraphic);
    // The data opens with a correct start-of-image marker, so looking at the first two bytes alone
    // would not refuse it.
    const uint8_t garbage[] = {0xFF, 0xD8, 0xFF, 0x00, 0x12, 0x34};
    EXPECT_THROW(DecodeJpeg(garbage, sizeof garbage), EInvalidGraphic);
    EXPECT_THROW(DecodeJpeg(nullptr, 0), EInvalidGraphic);
}

TEST(Png, EncodeDecodeRoundTrip) {
    TSurface s(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            s.Row(y)[x] = RGBToPixel(static_cast<uint8_t>(x * 36), static_cast<uint8_t>(y * 60),
                                     static_cast<uint8_t>(255 - x * y));
    // The largest products are 216 and 240 and the lowest blue is 231, so no channel wraps and the
    // pixels differ enough to show a swapped row or channel.
    const std::vector<uint8_t> png = EncodePng(s);
    const TDecodedImage back = DecodePng(png.data(), png.size());
    EXPECT_EQ(back.Pixels.Width, 7);
    EXPECT_EQ(back.Pixels.Height, 5);
    EXPECT_EQ(back.Pixels.Pixels, s.Pixels);
    EXPECT_TRUE(back.Mask.empty());
    EXPECT_EQ(back.BitsPerPixel, 24);

    // One byte for each of the 7 * 5 pixels. The 128 checks that partial alpha survives and is not
    // rounded to 0 or 255.
    std::vector<uint8_t> mask(35, 255);
    mask[3] = 0;
    mask[20] = 128;
    const std::vector<uint8_t> withAlpha = EncodePng(s, &mask);
    const TDecodedImage a = DecodePng(withAlpha.data(), withAlpha.size());
    EXPECT_EQ(a.Mask, mask);
    EXPECT_EQ(a.BitsPerPixel, 32);
    EXPECT_EQ(a.Pixels.Row(0)[0], s.Row(0)[0]);

    // A surface without pixels cannot be encoded and is refused with an exception, not with an
    // empty result.
    EXPECT_THROW(EncodePng(TSurface()), EInvalidGraphic);
}

TEST(Png, TruncatedAndBrokenDataIsRejected) {
    TSurface s(9, 9, 0x808080);
    s.Row(4)[4] = 0xFF0000;
    const std::vector<uint8_t> png = EncodePng(s);
    // The IEND chunk carries no data: a file that lacks it decodes whole.
    for (size_t n = 0; n + 12 < png.size(); ++n) {
        // The closing chunk takes 12 bytes: length, type and checksum of 4 each. The longest copy
        // tried therefore lacks just the last byte of the chunk before it.
        std::vector<uint8_t> copy(png.begin(), png.begin() + n);
        try {
            (void)DecodePng(copy.data(), copy.size());
            ADD_FAILURE() << "accepted " << n << " bytes";
        } catch (const EInvalidGraphic& e) {
            ASSERT_EQ(std::string(e.what()).rfind("PNG image is not valid: ", 0), 0u) << e.what();
        }
    }
    std::vector<uint8_t> bad = png;
    // The width follows 8 signature bytes and the 4-byte length and type of the first chunk, high
    // byte first, so changing byte 16 turns 9 into 0x7F000009.
    bad[16] = 0x7F; // width of 2 billion
    EXPECT_THROW(DecodePng(bad.data(), bad.size()), EInvalidGraphic);
    bad = png;
    // Byte 1 is the P of the PNG signature.
    bad[1] = 'X';
    EXPECT_THROW(DecodePng(bad.data(), bad.size()), EInvalidGraphic);
}

} // namespace
