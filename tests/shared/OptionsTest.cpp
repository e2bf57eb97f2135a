/*
 * Checks the editor switches from their integer form to their effect, and the loading of JPEG
 * resources. A mask becomes a set of options, is then read from the registry file, and finally
 * decides which property editors Register adds to the installed table. The pure conversion and the
 * registry read share one list of masks, so both must interpret bits alike.
 */
#include <gtest/gtest.h>

#include "Registrations.h"
#include "SharedFixture.h"
#include "graphics/Jpeg.h"
#include "options/_KVRRegDsgnEnh.h"
#include "options/pKVRCom70.h"
#include "registry/Registry.h"

namespace {
using TOptions = TKVRDsgnGlobalEditorOptions;
// The full set, equal to mask 127 (1+2+4+8+16+32+64). It is also the expected result when no
// usable value is stored.
const TOptions All = {geoBrushEditor, geoCaptionEditor, geoHintEditor, geoStringEditor,
                      geoFontOI,      geoBooleanOI,     geoSetOI};

struct MaskCase {
    int32_t Mask;
    TOptions Options;
};
// Bit n stands for the option with ordinal n, and bits from 7 up are ignored. So 65 = 64 + 1 gives
// the first and last switch, 255 gives the same as 127, and INT32_MIN + 8 keeps just bit 3,
// geoStringEditor, because the sign bit is dropped.
const MaskCase MaskCases[] = {
    {0, {}},
    {1, {geoBrushEditor}},
    {65, {geoBrushEditor, geoSetOI}},
    {127, All},
    {128, {}}, // bit 7 carries nothing
    {255, All},
    {-1, All},
    {66, {geoCaptionEditor, geoSetOI}},
    {0x7FFFFF80, {}},
    {INT32_MIN + 8, {geoStringEditor}},
};
} // namespace

TEST(Options, TheTypesHoldOneByteAndNameTheSwitchesInOrder) {
    static_assert(sizeof(TKVRDsgnGlobalEditorOption) == 1);
    static_assert(sizeof(TKVRDsgnGlobalEditorOptions) == 1);
    PTypeInfo element = TypeInfo<TKVRDsgnGlobalEditorOption>();
    ASSERT_EQ(element->Kind, tkEnumeration);
    // The order matters beyond display: a name's position is its ordinal and therefore its bit in
    // the stored mask. Reordering the enumeration would change the meaning of values already
    // saved.
    EXPECT_EQ(
        GetTypeData(element)->NameList,
        (std::vector<std::string>{"geoBrushEditor", "geoCaptionEditor", "geoHintEditor",
                                  "geoStringEditor", "geoFontOI", "geoBooleanOI", "geoSetOI"}));
    PTypeInfo set = TypeInfo<TKVRDsgnGlobalEditorOptions>();
    EXPECT_EQ(set->Kind, tkSet);
    EXPECT_EQ(set->Name, "TKVRDsgnGlobalEditorOptions");
    EXPECT_EQ(GetTypeData(set)->CompType, element);
}

TEST(Options, IntToOptionsTakesTheLowSevenBits) {
    for (const MaskCase& c : MaskCases)
        EXPECT_EQ(KVRDsgnIntToOptions(c.Mask), c.Options) << c.Mask;
}

TEST(Options, OptionsToIntAndBack) {
    EXPECT_EQ(KVRDsgnOptionsToInt({geoCaptionEditor, geoSetOI}), 66);
    EXPECT_EQ(KVRDsgnOptionsToInt({}), 0);
    EXPECT_EQ(KVRDsgnOptionsToInt(All), 127);
    // Every set of the seven switches survives the round trip, and every mask 0..127 too.
    for (int32_t mask = 0; mask < 128; ++mask) {
        // Seven switches have 2^7 = 128 sets. As each of the 128 masks comes back unchanged, no
        // two masks share a set, so the loop reaches every set.
        TOptions options = KVRDsgnIntToOptions(mask);
        EXPECT_EQ(KVRDsgnOptionsToInt(options), mask);
        EXPECT_EQ(KVRDsgnIntToOptions(KVRDsgnOptionsToInt(options)), options);
    }
}

class GetOptionsTest : public RegistryTest {};

TEST_F(GetOptionsTest, NothingStoredGivesAllSeven) {
    EXPECT_EQ(KVRDsgnGetOptions(), All);
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(RegistryFile));
}

TEST_F(GetOptionsTest, TheStoredMaskIsReadAfreshOnEveryCall) {
    for (const MaskCase& c : MaskCases) {
        // The value is replaced between calls in one process, so a cached first result would fail
        // at the second row. The first row also separates a stored 0, which gives no options, from
        // a missing value, which gives all.
        Store(std::to_string(c.Mask));
        EXPECT_EQ(KVRDsgnGetOptions(), c.Options) << c.Mask;
    }
}

TEST_F(GetOptionsTest, WhatTheAboutDialogWritesIsRead) {
    {
        // The inner block destroys the writer before the options are read back.
        TOwned<TRegIniFile> registry(TRegIniFile::Create("SOFTWARE\\Tarvique\\Brixo 2003"));
        registry->WriteInteger("Shared", "EditorOptions", 65);
    }
    EXPECT_EQ(KVRDsgnGetOptions(), (TOptions{geoBrushEditor, geoSetOI}));
}

TEST_F(GetOptionsTest, ATextThatIsNoIntegerReadsAsTheDefault) {
    Store("lots");
    EXPECT_EQ(KVRDsgnGetOptions(), All);
}

TEST_F(GetOptionsTest, ARegistryErrorPassesToTheCaller) {
    const std::string broken = "REGEDIT4\n\nnot a key\n";
    Write(broken);
    try {
        KVRDsgnGetOptions();
        FAIL() << "no error";
    } catch (const ERegistryException& e) {
        EXPECT_NE(std::string(e.what()).find(RegistryFile + ":3"), std::string::npos) << e.what();
    }
    // A failed read leaves the file byte for byte as it was.
    EXPECT_EQ(Read(), broken);
}

class RegisterTest : public RegistryTest {
protected:
    void SetUp() override {
        // An override replaces the base SetUp, so it has to be called explicitly for the registry
        // part of the fixture to be prepared.
        RegistryTest::SetUp();
        Table.Install();
    }
    TRegistrationTable Table;
};

TEST_F(RegisterTest, RegisterMakesTheRegistrationsOfTheSwitchesThatAreOn) {
    // Each row of the table is made exactly when its switch is on, in table order.
    for (int32_t mask : {127, 0, 1, 65}) {
        Store(std::to_string(mask));
        // Registrations pile up in one Table across the masks, so each round looks only at those
        // from this index on.
        size_t before = Table.Registrations().size();
        KVRRegDsgnEnh::Register();
        std::vector<const KVRRegDsgnEnh::TEnhancement*> expected;
        for (const auto& e : KVRRegDsgnEnh::Enhancements())
            if (mask & (1 << e.Option)) expected.push_back(&e);
        // Besides checking the count, this keeps the index before + i within the registrations
        // below.
        ASSERT_EQ(Table.Registrations().size() - before, expected.size()) << mask;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(Table.Registrations()[before + i].EditorClass, expected[i]->EditorClass());
    }
}

TEST_F(RegisterTest, TheMasksMakeTheTablesRegistrations) {
    // 18 registrations of the platform's types, and the brush editor first when its switch is on.
    struct Case {
        int32_t mask;
        size_t count;
        const char* first;
    } cases[] = {{127, 19, "TKVRBrushProperty"}, {0, 0, nullptr},
                 {1, 1, "TKVRBrushProperty"},    {65, 11, "TKVRBrushProperty"},
                 {64, 10, "TKVRSetProperty"},    {128, 0, nullptr},
                 {8, 1, "TKVRStringProperty"},   {255, 19, "TKVRBrushProperty"}};
    for (const Case& c : cases) {
        Store(std::to_string(c.mask));
        size_t before = Table.Registrations().size();
        KVRRegDsgnEnh::Register();
        ASSERT_EQ(Table.Registrations().size() - before, c.count) << c.mask;
        // A null first marks masks that register nothing, where index before would lie past the
        // end.
        if (c.first) {
            EXPECT_STREQ(Table.Registrations()[before].EditorClass->Name, c.first) << c.mask;
        }
    }
}

TEST_F(RegisterTest, ARegistryErrorInRegisterRegistersNothing) {
    Write("REGEDIT4\n[broken\n");
    EXPECT_THROW(KVRRegDsgnEnh::Register(), ERegistryException);
    // The error has to surface before the first registration, so no partial set is left behind.
    EXPECT_TRUE(Table.Registrations().empty());
}

TEST(JPEGResource, LoadsTheNamedJPEGOfTheModuleIntoThePicture) {
    TOwned<TPicture> picture(TPicture::Create());
    KVRDsgnGetJPEGResource(HInstance, "BANNER", picture.get());
    ASSERT_NE(picture->Graphic(), nullptr);
    EXPECT_TRUE(picture->Graphic()->Is<TJPEGImage>());
    EXPECT_GT(picture->Width(), 0);
    EXPECT_GT(picture->Height(), 0);
}

TEST(JPEGResource, EmptyMissingAndBrokenResourcesLeaveThePictureAsItWas) {
    TOwned<TPicture> picture(TPicture::Create());
    // A good picture is loaded first, so that "unchanged" has a graphic and a width to be compared
    // with.
    KVRDsgnGetJPEGResource(HInstance, "BANNER", picture.get());
    TGraphic* before = picture->Graphic();
    const int width = picture->Width();

    KVRDsgnGetJPEGResource(HInstance, "EMPTY", picture.get()); // 0 bytes: nothing, no error
    EXPECT_EQ(picture->Graphic(), before);
    // A missing name and undecodable data raise different exception types, so callers can tell
    // them apart.
    EXPECT_THROW(KVRDsgnGetJPEGResource(HInstance, "NOSUCHNAME", picture.get()), EResNotFound);
    EXPECT_THROW(KVRDsgnGetJPEGResource(HInstance, "BROKEN", picture.get()), EInvalidGraphic);
    EXPECT_EQ(picture->Graphic(), before);
    // The same pointer alone would not reveal a graphic altered in place; the width helps to catch
    // that.
    EXPECT_EQ(picture->Width(), width);
}
