// Colours, cursors, fonts, pens and brushes, and their type information.
#include <gtest/gtest.h>

#include "graphics/Graphics.h"

namespace {

// Turns colours and cursors into text and back, and checks that fonts, pens and brushes keep their
// settings consistent. The conversions are tried through plain functions and through the
// converters found by type record. The object tests set values by direct call or by property name
// and watch the linked effects: a font size that follows from the height, a change callback that
// runs once for a whole Assign, a font handle that reflects later changes.
TEST(Colors, ToStringNamesKnownColoursAndWritesOthersInHex) {
    EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
    EXPECT_EQ(ColorToString(clRed), "clRed");
    // A plain value gets the plain name, although clBtnFace resolves to the same RGB.
    EXPECT_EQ(ColorToString(0x00C0C0C0), "clSilver");
    EXPECT_EQ(ColorToString(0x00123456), "$00123456");
    EXPECT_EQ(ColorToString(clNone), "clNone");
    EXPECT_EQ(ColorToString(static_cast<TColor>(0xFF000000)), "$FF000000");
}

TEST(Colors, StringToColorTakesIdentifiersAndNumbers) {
    struct TCase {
        const char* Text;
        TColor Value;
    };
    // Names match in either letter case and $ marks hex. -2147483633 is 0x8000000F read as a
    // signed 32-bit number, which is clBtnFace.
    const TCase cases[] = {
        {"clWindow", clWindow},    {"CLWINDOW", clWindow}, {"clMoneyGreen", clMoneyGreen},
        {"$00FF8040", 0x00FF8040}, {"255", 255},           {"-2147483633", clBtnFace}};
    for (const TCase& c : cases)
        EXPECT_EQ(StringToColor(c.Text), c.Value) << c.Text;
    // Text is neither trimmed nor read in part: the leading space and the letters after 12 both
    // make it fail.
    for (const char* bad : {"", "clNoSuchColour", "$xyz", "12ab", " clRed"})
        EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
}

TEST(Colors, ColorToRGBResolvesSystemColours) {
    EXPECT_EQ(ColorToRGB(clBtnFace), 0x00C0C0C0);
    EXPECT_EQ(ColorToRGB(clWindow), 0x00FFFFFF);
    // The result has blue in the high byte and red in the low one, so 0x00800000 is navy and
    // 0x00E1FFFF a pale yellow.
    EXPECT_EQ(ColorToRGB(clHighlight), 0x00800000);
    EXPECT_EQ(ColorToRGB(clInfoBk), 0x00E1FFFF);
    EXPECT_EQ(ColorToRGB(clGrayText), 0x00808080);
    EXPECT_EQ(ColorToRGB(clRed), clRed);
}

TEST(Colors, GetColorValuesStartsWithTheStandardSixteenAndHasNoneAndDefault) {
    std::vector<std::string> names;
    GetColorValues([&](const std::string& n) { names.push_back(n); });
    const std::vector<std::string> first16{
        "clBlack",  "clMaroon", "clGreen", "clOlive",  "clNavy", "clPurple",  "clTeal", "clGray",
        "clSilver", "clRed",    "clLime",  "clYellow", "clBlue", "clFuchsia", "clAqua", "clWhite"};
    // Asserted first, because taking sixteen names from a shorter list would run past its end.
    ASSERT_GE(names.size(), 16u + 25u + 2u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 16), first16);
    for (const char* n :
         {"clNone", "clDefault", "clBtnFace", "clInfoBk", "cl3DLight", "clScrollBar"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    // Every identifier converts and names its value back (aliases aside, none here).
    for (const std::string& n : names)
        EXPECT_EQ(ColorToString(StringToColor(n)), n);
}

TEST(Colors, TypeRecordCarriesTheIdentifierMaps) {
    PTypeInfo t = TypeInfoTColor();
    EXPECT_EQ(t->Kind, tkInteger);
    EXPECT_EQ(t->Name, "TColor");
    TIdentToInt toInt = FindIdentToInt(t);
    TIntToIdent toIdent = FindIntToIdent(t);
    ASSERT_TRUE(toInt);
    ASSERT_TRUE(toIdent);
    int32_t v = 0;
    EXPECT_TRUE(toInt("clBtnFace", v));
    EXPECT_EQ(v, clBtnFace);
    std::string ident;
    EXPECT_TRUE(toIdent(clInfoBk, ident));
    EXPECT_EQ(ident, "clInfoBk");
    // A colour without a name returns false, which leaves the caller to write the number, as
    // ColorToString does in hex.
    EXPECT_FALSE(toIdent(0x123456, ident));
}

TEST(Cursors, IdentifiersAndNumbers) {
    EXPECT_EQ(CursorToString(crHandPoint), "crHandPoint");
    EXPECT_EQ(CursorToString(crDefault), "crDefault");
    // A cursor without a name is written in decimal, where a colour would be in hex.
    EXPECT_EQ(CursorToString(5), "5");
    EXPECT_EQ(StringToCursor("crArrow"), crArrow);
    EXPECT_EQ(StringToCursor("-21"), crHandPoint);
    EXPECT_THROW(StringToCursor("crPointer"), EConvertError);
    // 40000 is beyond 32767, the top of a signed 16-bit cursor number.
    EXPECT_THROW(StringToCursor("40000"), EConvertError);
    PTypeInfo t = TypeInfoTCursor();
    EXPECT_EQ(t->Name, "TCursor");
    int32_t v = 0;
    ASSERT_TRUE(FindIdentToInt(t));
    EXPECT_TRUE(FindIdentToInt(t)("crIBeam", v));
    EXPECT_EQ(v, crIBeam);
}

TEST(Font, SizeAndHeightRoundAsThePlatformDoes) {
    TOwned<TFont> f(TFont::Create());
    EXPECT_EQ(f->Name(), "MS Sans Serif");
    EXPECT_EQ(f->Height(), -11);
    EXPECT_EQ(f->Size(), 8);
    struct TCase {
        int Size, Height;
    };
    // The height is -size * 96 / 72, rounded: size 8 gives 10.67 and so -11, size 10 gives 13.33
    // and so -13. Reading back reverses it: 13 * 72 / 96 = 9.75, which rounds to 10.
    for (const TCase c : {TCase{8, -11}, TCase{9, -12}, TCase{10, -13}, TCase{12, -16},
                          TCase{24, -32}, TCase{7, -9}}) {
        f->SetSize(c.Size);
        EXPECT_EQ(f->Height(), c.Height) << c.Size;
        EXPECT_EQ(f->Size(), c.Size);
    }
    f->SetHeight(-15);
    EXPECT_EQ(f->Size(), 11); // 11.25 rounds down
    f->SetHeight(14);         // a cell height: negative size
    // 14 * 72 / 96 is 10.5, and the half rounds away from zero.
    EXPECT_EQ(f->Size(), -11);
}

TEST(Font, ChangesAreNotifiedOnceAndAssignCopiesEverything) {
    TOwned<TFont> a(TFont::Create()), b(TFont::Create());
    int changes = 0;
    b->OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, b.get());
        ++changes;
    };
    a->SetName("Arial");
    a->SetSize(12);
    a->SetStyle({fsBold, fsUnderline});
    a->SetColor(clRed);
    a->SetCharset(ANSI_CHARSET);
    b->Assign(a.get());
    // Several settings differ, yet Assign reports them as one change, so a listener does not run
    // once for each.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b->Name(), "Arial");
    EXPECT_EQ(b->Height(), -16);
    EXPECT_EQ(b->Style(), (TFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(b->Color(), clRed);
    EXPECT_EQ(b->Charset(), ANSI_CHARSET);
    b->SetColor(clRed);
    EXPECT_EQ(changes, 1) << "setting the same value is no change";
    TOwned<TPen> pen(TPen::Create());
    // Pens and fonts both have a colour, but Assign raises instead of copying the part they share.
    EXPECT_THROW(b->Assign(pen.get()), EConvertError);
}

TEST(Font, RequestFollowsTheFont) {
    TOwned<TFont> f(TFont::Create());
    f->SetStyle({fsItalic, fsStrikeOut});
    f->SetHeight(-13);
    const TFontRequest r = f->Request();
    EXPECT_EQ(r.Name, "MS Sans Serif");
    EXPECT_EQ(r.Height, -13);
    EXPECT_FALSE(r.Bold);
    EXPECT_TRUE(r.Italic);
    EXPECT_TRUE(r.StrikeOut);
    HFONT h = f->Handle();
    LOGFONT log;
    // GetObject returns the number of bytes it wrote, so the full size means the whole record was
    // filled.
    ASSERT_EQ(GetObject(h, sizeof log, &log), static_cast<int>(sizeof log));
    EXPECT_EQ(log.lfHeight, -13);
    EXPECT_EQ(log.lfItalic, 1);
    f->SetSize(20);
    LOGFONT after;
    // The handle is asked for again, because the earlier one describes the old height. Size 20
    // gives 20 * 96 / 72 = 26.67, hence -27.
    GetObject(f->Handle(), sizeof after, &after);
    EXPECT_EQ(after.lfHeight, -27);
}

TEST(PublishedProperties, FontPenAndBrushAreReachableByName) {
    TOwned<TFont> f(TFont::Create());
    const TPropInfo* style = GetPropInfo(f.get(), "Style");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->PropType->Name, "TFontStyles");
    // A set is written as an ordinal, so ToOrd turns it into its number first.
    SetOrdProp(f.get(), style, TFontStyles{fsBold}.ToOrd());
    EXPECT_TRUE(f->Style().Contains(fsBold));
    EXPECT_EQ(GetPropInfo(f.get(), "Color")->PropType->Name, "TColor");
    EXPECT_EQ(GetPropInfo(f.get(), "Name")->PropType->Name, "TFontName");
    EXPECT_EQ(GetPropInfo(f.get(), "Charset")->PropType->Name, "TFontCharset");
    // Size is not stored because Height already carries the same setting; below, setting Size to
    // 10 arrives in Height as -13.
    EXPECT_FALSE(GetPropInfo(f.get(), "Size")->IsStored(f.get()));
    SetOrdProp(f.get(), "Size", 10);
    EXPECT_EQ(f->Height(), -13);
    SetStrProp(f.get(), "Name", "Arial");
    EXPECT_EQ(f->Name(), "Arial");
    std::vector<std::string> names;
    for (const TPropInfo* p : GetPropInfos(TFont::StaticClass()))
        names.push_back(p->Name);
    // The properties are expected in alphabetical order.
    EXPECT_EQ(names, (std::vector<std::string>{"Charset", "Color", "Height", "Name", "Pitch",
                                               "Size", "Style"}));

    TOwned<TBrush> b(TBrush::Create());
    const TPropInfo* brushStyle = GetPropInfo(b.get(), "Style");
    ASSERT_NE(brushStyle, nullptr);
    EXPECT_EQ(GetEnumName(brushStyle->PropType, bsDiagCross), "bsDiagCross");
    EXPECT_EQ(GetEnumName(brushStyle->PropType, 1), "bsClear");
    SetOrdProp(b.get(), "Color", clBtnFace);
    EXPECT_EQ(b->Color(), clBtnFace);
    EXPECT_EQ(GetPropInfo(b.get(), "Color")->Default, clWhite);

    TOwned<TPen> p(TPen::Create());
    EXPECT_EQ(GetOrdProp(p.get(), "Mode"), pmCopy);
    EXPECT_EQ(GetOrdProp(p.get(), "Width"), 1);
    EXPECT_EQ(GetEnumName(GetPropInfo(p.get(), "Style")->PropType, psInsideFrame), "psInsideFrame");
}

TEST(Brush, AssignCopiesColourStyleAndBitmap) {
    TOwned<TBrush> a(TBrush::Create()), b(TBrush::Create());
    TOwned<TBitmap> pattern(TBitmap::Create());
    pattern->SetSize(8, 8);
    a->SetColor(clNavy);
    a->SetStyle(bsBDiagonal);
    a->SetBitmap(pattern.get());
    int changes = 0;
    b->OnChange = [&](TObject*) { ++changes; };
    b->Assign(a.get());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b->Color(), clNavy);
    EXPECT_EQ(b->Style(), bsBDiagonal);
    // Colour and style are copied as values, but the bitmap is the same object in both brushes.
    EXPECT_EQ(b->Bitmap(), pattern.get());
    b->SetBitmap(nullptr);
}

TEST(Brush, ColouringAClearBrushMakesItSolid) {
    TOwned<TBrush> b(TBrush::Create());
    b->SetStyle(bsClear);
    // Setting the colour alone moves the style to bsSolid, so code that wants a clear brush must
    // set the style last.
    b->SetColor(clRed);
    EXPECT_EQ(b->Style(), bsSolid);
}

} // namespace
