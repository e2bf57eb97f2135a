// The palette bitmaps of the package: one per component class, all of one format.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "SysFixture.h"
#include "classes/Resources.h"
#include "raster/codecs/ImageCodecs.h"
#include "rtl/SysUtils.h"

namespace {

uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

// The standard 16-colour palette in its index order (red, green, blue).
const uint8_t StandardPalette[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {128, 128, 128}, {192, 192, 192}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

} // namespace

TEST(PaletteBitmaps, EveryClassHasOneInTheFormatOfThePalette) {
    TSysLibrary library;
    const HMODULE module = library.Module();
    ASSERT_NE(module, 0u);
    std::set<std::vector<uint8_t>> pictures;
    for (const char* className : VantorPaletteClasses()) {
        SCOPED_TRACE(className);
        const std::string name = UpperCase(className);
        HRSRC resource = FindResource(module, name, RT_BITMAP);
        ASSERT_NE(resource, nullptr);
        ASSERT_EQ(SizeofResource(module, resource), 392u);
        const auto* bytes =
            static_cast<const uint8_t*>(LockResource(LoadResource(module, resource)));
        // The 40-byte header: 24 x 24, rows bottom-up (a positive height), 1 plane, 4 bits, no
        // compression, 288 bytes of pixels.
        EXPECT_EQ(U32(bytes), 40u);
        EXPECT_EQ(U32(bytes + 4), 24u);
        EXPECT_EQ(U32(bytes + 8), 24u);
        EXPECT_EQ(bytes[12] | bytes[13] << 8, 1);
        EXPECT_EQ(bytes[14] | bytes[15] << 8, 4);
        EXPECT_EQ(U32(bytes + 16), 0u);
        EXPECT_EQ(U32(bytes + 20), 288u);
        for (int i = 0; i < 16; ++i) {
            const uint8_t* entry = bytes + 40 + 4 * i; // blue, green, red, 0
            EXPECT_EQ(entry[2], StandardPalette[i][0]) << "palette entry " << i;
            EXPECT_EQ(entry[1], StandardPalette[i][1]) << "palette entry " << i;
            EXPECT_EQ(entry[0], StandardPalette[i][2]) << "palette entry " << i;
            EXPECT_EQ(entry[3], 0) << "palette entry " << i;
        }
        // The bottom-left pixel, decoded as the IDE reads the bitmap.
        const TDecodedImage image = DecodeBmp(bytes, 392, false);
        ASSERT_EQ(image.Pixels.Width, 24);
        ASSERT_EQ(image.Pixels.Height, 24);
        const bool listView = name == "TKVRSYSINFOLISTVIEW";
        EXPECT_EQ(image.Pixels.Row(23)[0] & 0xFFFFFF,
                  listView ? RGBToPixel(192, 192, 192) : RGBToPixel(255, 0, 255));
        // The first stored byte is the bottom row's first two pixels: fuchsia is index 13.
        EXPECT_EQ(bytes[104] >> 4, listView ? 8 : 13);
        // A picture, not a blank: a good part of it is not background.
        int drawn = 0;
        for (TPixel p : image.Pixels.Pixels)
            drawn += (p & 0xFFFFFF) != RGBToPixel(255, 0, 255);
        EXPECT_GT(drawn, 24 * 24 / 8);
        pictures.insert(std::vector<uint8_t>(bytes + 104, bytes + 392));
    }
    EXPECT_EQ(pictures.size(), 27u) << "two classes share a picture";

    // And no other bitmap: each belongs to a class on the palette.
    const TModuleDescriptor* descriptor = FindModuleDescriptor(module);
    ASSERT_NE(descriptor, nullptr);
    std::set<std::string> bitmaps, expected;
    for (size_t i = 0; i < descriptor->ResourceCount; ++i)
        if (std::strcmp(descriptor->Resources[i].Type, RT_BITMAP) == 0)
            bitmaps.insert(descriptor->Resources[i].Name);
    for (const char* className : VantorPaletteClasses())
        expected.insert(UpperCase(className));
    EXPECT_EQ(bitmaps, expected);
}
