// The palette bitmaps of the package: one per component class, all of one format.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "ExpectedImage.h"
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

using PaletteCommandTest = HostTest;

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

TEST_F(PaletteCommandTest, TheVantorPageListsItsClassesInOrderWithTheirBitmaps) {
    const std::string folder = (Temp.Path / "palette").string();
    TKvrideResult r = RunKvrideHere({"palette", "--png", folder, "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const TJsonValue json = r.Json();
    const TJsonValue* page = nullptr;
    for (const TJsonValue& p : json["pages"].Items)
        if (p["name"].S == "KVR Sys Info") page = &p;
    ASSERT_NE(page, nullptr);
    const auto& classes = VantorPaletteClasses();
    ASSERT_EQ((*page)["classes"].Items.size(), classes.size());
    for (size_t i = 0; i < classes.size(); ++i) {
        const TJsonValue& c = (*page)["classes"][i];
        SCOPED_TRACE(classes[i]);
        EXPECT_EQ(c["class"].S, classes[i]);
        EXPECT_EQ(c["package"].S, "kvrsysdsgn");
        const TJsonValue& b = c["bitmap"];
        ASSERT_FALSE(b.IsNull());
        EXPECT_EQ(b["resource"].S, UpperCase(classes[i]));
        EXPECT_EQ(b["bytes"].N, 392);
        EXPECT_EQ(b["width"].N, 24);
        EXPECT_EQ(b["height"].N, 24);
        EXPECT_EQ(b["bitsPerPixel"].N, 4);
        EXPECT_EQ(b["bottomLeft"].S,
                  b["resource"].S == "TKVRSYSINFOLISTVIEW" ? "#C0C0C0" : "#FF00FF");
        // The PNG holds the bitmap as stored; the enlarged copy makes each pixel a 4 x 4 square.
        const TSurface small = ReadPngFile(b["png"].S);
        const TSurface large = ReadPngFile(b["enlargedPng"].S);
        ASSERT_EQ(small.Width, 24);
        ASSERT_EQ(large.Width, 96);
        ASSERT_EQ(large.Height, 96);
        int mismatches = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
                mismatches += (large.Row(y)[x] & 0xFFFFFF) != (small.Row(y / 4)[x / 4] & 0xFFFFFF);
        EXPECT_EQ(mismatches, 0);
    }
    // On the page the bitmaps' fuchsia lets the button face through: none of it is left.
    const TSurface strip = ReadPngFile((*page)["png"].S);
    ASSERT_GT(strip.Width, 27 * 24);
    int fuchsia = 0;
    for (TPixel p : strip.Pixels)
        fuchsia += (p & 0xFFFFFF) == RGBToPixel(255, 0, 255);
    EXPECT_EQ(fuchsia, 0);
    EXPECT_TRUE(MatchesExpectedImage(strip,
                                     std::string(KVR_TEST_DATA) + "/expected/VantorPalette.png",
                                     std::string(KVR_TEST_OUTPUT) + "/VantorPalette.png"));
}
