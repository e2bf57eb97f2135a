/*
 * Checks that the shared font engine turns a request (name, height, style flags) into a usable
 * face, and that the face measures and draws text consistently. Cases build a request with Req,
 * get the face through FaceOf, then compare names, metrics, widths or the pixels left on a small
 * surface. The engine is one instance for the whole process, so faces and the file-load count
 * carry over and no case may rely on a fresh engine. Expected names and metrics assume installed
 * Liberation and DejaVu fonts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <set>

#include "raster/FontEngine.h"

namespace {

constexpr TPixel kWhite = 0xFFFFFF;
constexpr TPixel kBlack = 0x000000;

// A negative height is the em size, a positive one the whole cell, zero the default. Line styles
// are not set here; a case that needs them changes the returned request.
TFontRequest Req(const std::string& name, int height, bool bold = false, bool italic = false) {
    TFontRequest r;
    r.Name = name;
    r.Height = height;
    r.Bold = bold;
    r.Italic = italic;
    return r;
}

// The face comes back by reference and cases hold several at once, regular beside bold for
// instance, so a later request must not move or destroy a face handed out earlier.
const TFontFace& FaceOf(const TFontRequest& r) {
    return TFontEngine::Instance().Face(r);
}

// Counts a pixel that differs from the background at all, so the pale, partly covered edges of
// antialiased glyphs weigh as much as solid ink.
int CountInk(const TSurface& s, TPixel background) {
    int n = 0;
    for (TPixel p : s.Pixels)
        n += p != background;
    return n;
}

TEST(FontEngine, MsSansSerifResolvesToAnInstalledFace) {
    const TFontFace& f = FaceOf(Req("MS Sans Serif", -11));
    EXPECT_FALSE(f.FamilyName().empty());
    EXPECT_TRUE(std::filesystem::exists(f.FileName())) << f.FileName();
    EXPECT_EQ(f.FamilyName(), TFontEngine::Instance().SubstituteFamily("MS Sans Serif"));
    EXPECT_TRUE(f.FamilyName() == "Liberation Sans" || f.FamilyName() == "DejaVu Sans")
        << f.FamilyName();
    // The classic 8-point dialog font: a 13-pixel cell for an 11-pixel em.
    EXPECT_EQ(f.Metrics().Height, 13);
    // The em is the cell without its internal leading: 13 - 2 = 11, the size that -11 asked for.
    EXPECT_EQ(f.Metrics().InternalLeading, 2);
    EXPECT_EQ(f.Metrics().AveCharWidth, 5);
    EXPECT_EQ(f.Metrics().Height, f.Metrics().Ascent + f.Metrics().Descent);
}

TEST(FontEngine, WindowsFacesMapToMetricCompatibleFamilies) {
    struct {
        const char* Windows;
        const char* Expected;
    } cases[] = {
        {"Arial", "Liberation Sans"},       {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}, {"ms sans serif", "Liberation Sans"},
        {"Small Fonts", "Liberation Sans"}, {"MS Shell Dlg", "Liberation Sans"},
        {"Verdana", "DejaVu Sans"},         {"Liberation Serif", "Liberation Serif"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TFontEngine::Instance().SubstituteFamily(c.Windows), c.Expected) << c.Windows;
        EXPECT_EQ(FaceOf(Req(c.Windows, -12)).FamilyName(), c.Expected) << c.Windows;
    }
}

TEST(FontEngine, TextWidthGrowsWithSizeAndDiffersBetweenFaces) {
    const std::string text = "Object Inspector";
    int previous = 0;
    for (int h : {-8, -11, -14, -20, -32}) {
        const int w = FaceOf(Req("Arial", h)).TextWidth(text);
        EXPECT_GT(w, previous) << h;
        previous = w;
    }
    const int sans = FaceOf(Req("Arial", -11)).TextWidth(text);
    const int mono = FaceOf(Req("Courier New", -11)).TextWidth(text);
    const int serif = FaceOf(Req("Times New Roman", -11)).TextWidth(text);
    EXPECT_NE(sans, mono);
    EXPECT_NE(sans, serif);
    // A monospaced face: every character has the same advance.
    const TFontFace& m = FaceOf(Req("Courier New", -13));
    EXPECT_EQ(m.TextWidth("iiii"), m.TextWidth("WWWW"));
    EXPECT_EQ(m.TextWidth(""), 0);
}

// With h = 13 the first face has a cell of 13 pixels, while -13 gives a cell of 13 plus the
// internal leading. The em face must be strictly taller, so that leading is at least one pixel
// even at h = 8.
TEST(FontEngine, PositiveHeightIsTheCellNegativeIsTheEm) {
    for (int h : {8, 11, 13, 16, 20, 33}) {
        const TFontMetrics& cell = FaceOf(Req("Arial", h)).Metrics();
        EXPECT_EQ(cell.Height, h) << h;
        EXPECT_EQ(cell.Ascent + cell.Descent, h) << h;
        const TFontMetrics& em = FaceOf(Req("Arial", -h)).Metrics();
        EXPECT_EQ(em.Height - em.InternalLeading, h) << h;
        EXPECT_GT(em.Height, cell.Height) << h;
        EXPECT_GE(em.InternalLeading, 0);
    }
    // Zero asks for the default size.
    EXPECT_EQ(FaceOf(Req("Arial", 0)).Metrics().Height, FaceOf(Req("Arial", -11)).Metrics().Height);
}

TEST(FontEngine, MetricsAreSane) {
    const TFontMetrics& m = FaceOf(Req("MS Sans Serif", -11)).Metrics();
    EXPECT_GT(m.Ascent, m.Descent);
    EXPECT_GT(m.AveCharWidth, 2);
    EXPECT_LT(m.AveCharWidth, 11);
    EXPECT_GE(m.MaxCharWidth, FaceOf(Req("MS Sans Serif", -11)).TextWidth("W"));
    EXPECT_GE(m.ExternalLeading, 0);
}

TEST(FontEngine, BoldAndItalicUseTheirOwnFaces) {
    const TFontFace& regular = FaceOf(Req("Arial", -11));
    const TFontFace& bold = FaceOf(Req("Arial", -11, true));
    const TFontFace& italic = FaceOf(Req("Arial", -11, false, true));
    EXPECT_GT(bold.TextWidth("Object Inspector"), regular.TextWidth("Object Inspector"));
    EXPECT_NE(bold.FileName(), regular.FileName());
    EXPECT_NE(italic.FileName(), regular.FileName());
    EXPECT_NE(italic.FileName(), bold.FileName());
    EXPECT_EQ(bold.FamilyName(), regular.FamilyName());
}

TEST(FontEngine, MissingBoldAndItalicAreSynthesized) {
    // A family installed with its regular face only.
    const std::string family = "DejaVu Math TeX Gyre";
    const TFontFace& regular = FaceOf(Req(family, -14));
    // An absent family does not fail the lookup, it falls back to another face, so the name that
    // came back tells whether the font is installed.
    if (regular.FamilyName() != family) GTEST_SKIP() << family << " is not installed";
    const TFontFace& bold = FaceOf(Req(family, -14, true));
    const TFontFace& italic = FaceOf(Req(family, -14, false, true));
    // Sharing the regular face's file shows that no separate bold or italic file was used, so the
    // differences tested below must come from the engine's own emboldening and slanting.
    EXPECT_EQ(bold.FileName(), regular.FileName());
    EXPECT_EQ(italic.FileName(), regular.FileName());
    EXPECT_GT(bold.TextWidth("Inspector"), regular.TextWidth("Inspector"));
    const int h = regular.Metrics().Height; // a math face: a very tall cell
    TSurface r(60, h, kWhite), b(60, h, kWhite), i(60, h, kWhite);
    regular.DrawText(r, {0, 0, 60, h}, 2, 0, kBlack, "lIl");
    bold.DrawText(b, {0, 0, 60, h}, 2, 0, kBlack, "lIl");
    italic.DrawText(i, {0, 0, 60, h}, 2, 0, kBlack, "lIl");
    EXPECT_GT(CountInk(r, kWhite), 20);
    EXPECT_GT(CountInk(b, kWhite), CountInk(r, kWhite));
    EXPECT_NE(i.Pixels, r.Pixels);
}

TEST(FontEngine, DrawingReturnsTheAdvanceAndUsesTheColour) {
    const TFontFace& f = FaceOf(Req("Arial", -11));
    TSurface s(80, 20, kWhite);
    const TPixel red = 0xFF0000;
    const int advance = f.DrawText(s, {0, 0, 80, 20}, 2, 2, red, "Hello");
    EXPECT_EQ(advance, f.TextWidth("Hello"));
    bool full = false;
    for (TPixel p : s.Pixels) {
        // Coverage blends white toward red: green and blue fall together, red stays.
        ASSERT_EQ((p >> 16) & 0xFF, 0xFFu);
        ASSERT_EQ((p >> 8) & 0xFF, p & 0xFF);
        full |= p == red;
    }
    EXPECT_TRUE(full) << "the stem of an H is fully covered";
    // Ink stays within the cell, right of the origin.
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x)
            if (s.Row(y)[x] != kWhite) {
                EXPECT_GE(y, 2);
                EXPECT_LT(y, 2 + f.Metrics().Height);
                EXPECT_GE(x, 2);
                // The extra column leaves room for an antialiased right edge that spills past the
                // advance.
                EXPECT_LT(x, 2 + advance + 1);
            }
}

TEST(FontEngine, DrawingIsClippedToTheRectangleAndTheSurface) {
    const TFontFace& f = FaceOf(Req("Arial", -16, true));
    TSurface s(60, 30, kWhite);
    // Left and Top are inside the clip, Right and Bottom outside, so it covers 20 by 10 pixels.
    // The text starts at x = 4, y = 0 and runs past the right side, so glyphs are cut on several
    // sides.
    const TIntRect clip{10, 5, 30, 15};
    f.DrawText(s, clip, 4, 0, kBlack, "WWWWWWWW");
    int inside = 0;
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x) {
            const bool in = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
            if (in)
                inside += s.Row(y)[x] != kWhite;
            else
                ASSERT_EQ(s.Row(y)[x], kWhite) << x << "," << y;
        }
    EXPECT_GT(inside, 20);

    // Text running off every edge of the surface, and a clip larger than it.
    TSurface small(8, 8, kWhite);
    // These 42 draws (6 x 7 positions) share one surface that is not cleared. The loop itself
    // checks no pixels: it exercises glyphs cut at the edges or wholly beyond them, where a wrong
    // bound would touch memory outside the 64 pixels.
    for (int x : {-40, -3, 0, 5, 7, 100})
        for (int y : {-30, -8, -2, 0, 3, 7, 50})
            f.DrawText(small, {-100, -100, 100, 100}, x, y, kBlack, "Wg_|");
    EXPECT_GT(CountInk(small, kWhite), 0);
    // An empty or inverted clip draws nothing but still advances.
    TSurface none(20, 20, kWhite);
    // Right 5 is less than left 10. The advance must not depend on what is visible, or a caller
    // chaining draws would misplace the next text.
    EXPECT_EQ(f.DrawText(none, {10, 10, 5, 5}, 0, 0, kBlack, "W"), f.TextWidth("W"));
    EXPECT_EQ(CountInk(none, kWhite), 0);
}

TEST(FontEngine, ClippedPixelsMatchTheUnclippedDrawing) {
    // However a clip cuts a glyph, the pixels left inside it are blended exactly the same.
    const TFontFace& f = FaceOf(Req("Arial", -15, false, true));
    // Background 0x336699 and text 0xFFCC00 differ in all three channels, so a blending error in
    // any one of them shows.
    TSurface whole(70, 24, 0x336699);
    f.DrawText(whole, {0, 0, 70, 24}, 1, 2, 0xFFCC00, "Wavy fog");
    for (int left = 1; left < 9; ++left) {
        TSurface part(70, 24, 0x336699);
        // The clip slides with left: 1 gives {1, 4, 62, 20} and 8 gives {8, 5, 69, 20}. It stays
        // within the 70 by 24 surface while its left edge crosses the first glyph column by
        // column.
        const TIntRect clip{left, 3 + left % 3, 61 + left, 20};
        f.DrawText(part, clip, 1, 2, 0xFFCC00, "Wavy fog");
        for (int y = clip.Top; y < clip.Bottom; ++y)
            for (int x = clip.Left; x < clip.Right; ++x)
                ASSERT_EQ(part.Row(y)[x], whole.Row(y)[x]) << left << ": " << x << "," << y;
    }
}

// The pixels that differ between the text drawn plain and with a line style.
std::vector<std::pair<int, int>> LinePixels(bool underline, bool strike, const char* text) {
    TFontRequest plainReq = Req("Arial", -13);
    TFontRequest styled = plainReq;
    // The two requests differ only in the line flags, so glyph pixels cancel out in the
    // comparison. Where a line crosses ink that is already solid black the surfaces agree, and
    // that pixel is missing from the result.
    styled.Underline = underline;
    styled.StrikeOut = strike;
    TSurface a(60, 20, kWhite), b(60, 20, kWhite);
    FaceOf(plainReq).DrawText(a, {0, 0, 60, 20}, 3, 2, kBlack, text);
    FaceOf(styled).DrawText(b, {0, 0, 60, 20}, 3, 2, kBlack, text);
    std::vector<std::pair<int, int>> diff;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            if (a.Row(y)[x] != b.Row(y)[x]) diff.emplace_back(x, y);
    return diff;
}

TEST(FontEngine, UnderlineAndStrikeOutAreLinesAcrossTheText) {
    const TFontFace& f = FaceOf(Req("Arial", -13));
    const int baseline = 2 + f.Metrics().Ascent;
    const int width = f.TextWidth("ab c");

    auto under = LinePixels(true, false, "ab c");
    ASSERT_FALSE(under.empty());
    std::set<int> underCols;
    for (auto [x, y] : under) {
        EXPECT_GE(y, baseline) << "underline below the baseline";
        EXPECT_LT(y, 2 + f.Metrics().Height) << "and within the cell";
        underCols.insert(x);
    }
    // The columns add up to the full advance, blank included, because "ab c" has no descender to
    // hide part of the underline. A strike-out crosses letters, so its columns are not counted
    // below.
    EXPECT_EQ(static_cast<int>(underCols.size()), width);
    EXPECT_EQ(*underCols.begin(), 3);

    auto strike = LinePixels(false, true, "ab c");
    ASSERT_FALSE(strike.empty());
    for (auto [x, y] : strike) {
        EXPECT_LT(y, baseline) << "strike-out above the baseline";
        EXPECT_GT(y, 2);
    }
}

TEST(FontEngine, CachedFacesOpenNoFiles) {
    TFontEngine& engine = TFontEngine::Instance();
    const TFontFace& first = engine.Face(Req("Tahoma", -11));
    TSurface s(100, 20, kWhite);
    first.DrawText(s, {0, 0, 100, 20}, 0, 0, kBlack, "True");
    // Taken after a draw, so a file opened only when glyphs are first needed is already counted.
    // The number depends on which cases ran before, hence the later comparison with this value and
    // not with a constant.
    const int loads = engine.FileLoads();
    EXPECT_GT(loads, 0);
    const TFontFace& again = engine.Face(Req("Tahoma", -11));
    EXPECT_EQ(&again, &first);
    for (int i = 0; i < 10; ++i) {
        again.DrawText(s, {0, 0, 100, 20}, 0, 0, kBlack, "True False \x80\xE9");
        (void)again.TextWidth("Whatever");
    }
    EXPECT_EQ(engine.FileLoads(), loads);
    // Another size of the same face reuses the file already read.
    engine.Face(Req("Tahoma", -17)).DrawText(s, {0, 0, 100, 20}, 0, 0, kBlack, "True");
    EXPECT_EQ(engine.FileLoads(), loads);
    // Names are matched without regard to case.
    EXPECT_EQ(&engine.Face(Req("TAHOMA", -11)), &first);
}

TEST(FontEngine, UnknownFaceFallsBackToTheDefault) {
    for (const char* name : {"No Such Face 12345", "", "\xFF\x01weird"}) {
        const TFontFace& f = FaceOf(Req(name, -11));
        EXPECT_EQ(f.FamilyName(), TFontEngine::Instance().SubstituteFamily("MS Sans Serif"))
            << name;
        EXPECT_GT(f.TextWidth("abc"), 0);
        EXPECT_EQ(f.Request().Name, name);
    }
}

TEST(FontEngine, ExtremeHeightsAreClampedAndDrawOnlyWhatIsShown) {
    // The smallest int has no positive counterpart, so a height must be limited before its sign is
    // dropped.
    for (int h :
         {std::numeric_limits<int>::min(), -100000, -2000, 5000, std::numeric_limits<int>::max()}) {
        const TFontFace& f = FaceOf(Req("Arial", h));
        EXPECT_GT(f.Metrics().Height, 1000) << h;
        EXPECT_LT(f.Metrics().Height, 4000) << h;
        // A cell top at 30 - Ascent puts the baseline on row 30, so the surface shows the foot of
        // the H; moving left by an eighth of its width brings the stem into the 40 columns.
        TSurface s(40, 40, kWhite);
        // Only the part of the huge glyph inside the surface is blended.
        f.DrawText(s, {0, 0, 40, 40}, -f.TextWidth("H") / 8, 30 - f.Metrics().Ascent, kBlack, "H");
        EXPECT_GT(CountInk(s, kWhite), 0) << h;
    }
}

TEST(FontEngine, Windows1252HighBytesHaveGlyphs) {
    const TFontFace& f = FaceOf(Req("Arial", -13));
    // Euro sign, en dash, trademark, e acute.
    for (const char* text : {"\x80", "\x96", "\x99", "\xE9"}) {
        EXPECT_GT(f.TextWidth(text), 0);
        TSurface s(30, 20, kWhite);
        f.DrawText(s, {0, 0, 30, 20}, 2, 2, kBlack, text);
        EXPECT_GT(CountInk(s, kWhite), 3) << static_cast<int>(static_cast<uint8_t>(text[0]));
    }
    // The euro is not the notdef box that an unmapped C1 byte would show.
    TSurface euro(30, 20, kWhite), dash(30, 20, kWhite);
    f.DrawText(euro, {0, 0, 30, 20}, 2, 2, kBlack, "\x80");
    f.DrawText(dash, {0, 0, 30, 20}, 2, 2, kBlack, "\x96");
    EXPECT_NE(euro.Pixels, dash.Pixels);
}

} // namespace
