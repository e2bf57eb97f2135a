// Resources, text calls on DCs, pattern brushes and pens.
#include <gtest/gtest.h>

#include "PixelArt.h"
#include "graphics/Graphics.h"

namespace {

TEST(BitmapResources, LoadBitmapReadsTheModulesBitmapResource) {
    HBITMAP h = LoadBitmap(HInstance, "PAL4");
    // Must stop here on null, because the next line reads through the surface pointer.
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetBitmapSurface(h)->Width, 24);
    DeleteObject(h);
    EXPECT_EQ(LoadBitmap(HInstance, "MISSING"), nullptr);
    TOwned<TBitmap> b(TBitmap::Create());
    // The same resource in lower case: the lookup ignores case.
    b->LoadFromResourceName(HInstance, "pal4");
    EXPECT_EQ(b->Height(), 24);
    EXPECT_EQ(b->Canvas()->Pixels(0, 23), clRed);
}

TEST(DCText, SelectingAFontChangesTheTextMetrics) {
    HDC dc = GetDC(nullptr);
    TEXTMETRIC system, small, big;
    ASSERT_TRUE(GetTextMetrics(dc, &system));
    TOwned<TFont> f(TFont::Create());
    f->SetSize(8);
    HGDIOBJ old = SelectObject(dc, f->Handle());
    GetTextMetrics(dc, &small);
    TOwned<TFont> g(TFont::Create());
    g->SetSize(20);
    SelectObject(dc, g->Handle());
    GetTextMetrics(dc, &big);
    // Puts the first font back before the DC is released and before f and g, which own the
    // selected handles, are destroyed.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_GT(small.tmHeight, 0);
    EXPECT_GT(big.tmHeight, small.tmHeight);
    // The height is made up of ascent and descent, with no extra leading counted in.
    EXPECT_EQ(small.tmHeight, small.tmAscent + small.tmDescent);
}

TEST(DCText, DrawTextAlignsAndMeasures) {
    TSurface s(60, 20, 0xFFFFFF);
    HDC dc = CreateSurfaceDC(&s);
    SetBkMode(dc, TRANSPARENT);
    TRect calc{0, 0, 0, 0};
    // DT_CALCRECT draws nothing; it writes the size into calc and returns the height. As calc
    // starts at 0, its bottom must equal that height. The length -1 means the text ends at its
    // null character.
    const int h = DrawText(dc, "Wide", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_GT(calc.Right, 0);
    EXPECT_EQ(calc.Bottom, h);
    TRect r{0, 0, 60, 20};
    DrawText(dc, "Wide", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Start values that no pixel can give. If nothing was drawn, maxX stays below minX and the
    // ASSERT stops before a meaningless centre is worked out.
    int minX = 60, maxX = -1;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            if (s.Row(y)[x] != 0xFFFFFF) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GE(maxX, minX);
    // The middle of the inked columns should be near 30, half of 60. Two pixels of tolerance cover
    // the integer division and the blank space at the sides of the glyphs.
    EXPECT_LE(std::abs((minX + maxX) / 2 - 30), 2) << "centred";
    TRect two{0, 0, 200, 0};
    // Without DT_SINGLELINE the newline breaks the text, so two lines measure twice the height of
    // one.
    EXPECT_EQ(DrawText(dc, "a\nb", -1, &two, DT_CALCRECT), 2 * h);
    DeleteDC(dc);
}

TEST(DCText, ExtTextOutClipsToItsRectangle) {
    TSurface s(40, 16, 0xFFFFFF);
    HDC dc = CreateSurfaceDC(&s);
    const TRect r{5, 2, 12, 14};
    SetBkColor(dc, RGB(255, 255, 0));
    // The text starts at (0,0), outside the rectangle, and is far wider than it, so both the start
    // and the end must be cut. ETO_OPAQUE fills the rectangle with the background colour first.
    ExtTextOut(dc, 0, 0, ETO_CLIPPED | ETO_OPAQUE, &r, "WWWWWWWW", 8, nullptr);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x)
            if (!PtInRect(&r, {x, y})) {
                ASSERT_EQ(s.Row(y)[x], 0xFFFFFFu) << x << "," << y;
            }
    // Column 11 and row 13 are the last ones inside, since 12 and 14 are excluded; the yellow must
    // reach that corner.
    EXPECT_EQ(s.Row(13)[11], 0xFFFF00u);
    DeleteDC(dc);
}

TEST(Brushes, BrushBitmapIsTiledFromTheOrigin) {
    TOwned<TBitmap> pattern(TBitmap::Create());
    pattern->SetSize(2, 2);
    pattern->Canvas()->SetPixels(0, 0, clRed);
    pattern->Canvas()->SetPixels(1, 1, clBlue);
    TOwned<TBitmap> dst(TBitmap::Create());
    dst->SetSize(5, 4);
    dst->Canvas()->Brush()->SetBitmap(pattern.get());
    // The fill starts at x = 1, but the tiling counts from 0: (1,0) takes the pattern's white
    // (1,0) and (2,0) its red (0,0). Column 0 is not filled and stays white.
    dst->Canvas()->FillRect(Rect(1, 0, 5, 4));
    // Takes the pattern off the brush while the pattern bitmap still exists.
    dst->Canvas()->Brush()->SetBitmap(nullptr);
    EXPECT_EQ(pixelart::Art(dst->Surface()), "wwrwr\nwbwbw\nwwrwr\nwbwbw\n");
}

TEST(Pens, WidthStyleAndMode) {
    TOwned<TBitmap> b(TBitmap::Create());
    b->SetSize(9, 5);
    TCanvas* c = b->Canvas();
    c->Pen()->SetWidth(3);
    c->Pen()->SetColor(clRed);
    c->MoveTo(1, 2);
    c->LineTo(8, 2);
    // The pen, 3 wide and centred on row 2, covers rows 1 to 3. It also reaches past the ends of
    // the line, so columns 0 and 8 are painted although the line runs from 1 to 8.
    EXPECT_EQ(pixelart::Art(b->Surface()),
              "wwwwwwwww\nrrrrrrrrr\nrrrrrrrrr\nrrrrrrrrr\nwwwwwwwww\n");
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(clWhite);
    c->Pen()->SetMode(pmXor);
    c->MoveTo(0, 2);
    // The end point x = 9 is excluded and lies just off the bitmap, so all nine pixels of the row
    // are inverted: 0xFF0000 xor 0xFFFFFF is 0x00FFFF.
    c->LineTo(9, 2);
    EXPECT_EQ(c->Pixels(0, 2), clAqua); // red xor white
    EXPECT_EQ(c->Pixels(8, 2), clAqua);
    EXPECT_EQ(c->Pixels(8, 1), clRed);
    // Back to copy mode, or the lines that follow would still be combined with what is below them.
    c->Pen()->SetMode(pmCopy);
    c->Pen()->SetStyle(psClear);
    c->MoveTo(0, 0);
    c->LineTo(9, 0);
    EXPECT_EQ(pixelart::Art(b->Surface(), 0, 0, 9, 1), "wwwwwwwww\n");
    c->Pen()->SetStyle(psDot);
    c->Pen()->SetColor(clBlack);
    // With a clear brush the gaps of the dotted line are left as they are. Dots and gaps come out
    // three pixels long each.
    c->Brush()->SetStyle(bsClear);
    c->MoveTo(0, 4);
    c->LineTo(9, 4);
    EXPECT_EQ(pixelart::Art(b->Surface(), 0, 4, 9, 1), "kkkwwwkkk\n");
}

TEST(Rectangles, EllipseStaysInsideItsBox) {
    TOwned<TBitmap> b(TBitmap::Create());
    b->SetSize(12, 10);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clRed);
    // The right and bottom sides are excluded, so the ellipse may touch columns 1 to 10 and rows 1
    // to 8 only.
    c->Ellipse(1, 1, 11, 9);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            if (x < 1 || x >= 11 || y < 1 || y >= 9) {
                ASSERT_EQ(b->Surface().Row(y)[x], 0xFFFFFFu) << x << "," << y;
            }
    EXPECT_EQ(b->Surface().Row(5)[6], 0xFF0000u);
    EXPECT_EQ(b->Surface().Row(1)[1], 0xFFFFFFu) << "corners stay out";
    EXPECT_EQ(b->Surface().Row(5)[1], 0x000000u) << "the pen outlines";
}

} // namespace

namespace {

TEST(DCState, SaveAndRestoreBringBackObjectsColoursAndClip) {
    TSurface s(6, 6, 0xFFFFFF);
    HDC dc = CreateSurfaceDC(&s);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Everything set below belongs to the state on top of this one, and a single RestoreDC with
    // this number drops it all.
    const int saved = SaveDC(dc);
    SelectObject(dc, red);
    SetBkColor(dc, RGB(1, 2, 3));
    IntersectClipRect(dc, 0, 0, 2, 2);
    SetViewportOrgEx(dc, 1, 1, nullptr);
    ASSERT_TRUE(RestoreDC(dc, saved));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    TRect box;
    GetClipBox(dc, &box);
    // Also shows that the viewport origin is back: with the origin still at (1,1) the full box
    // would read -1,-1,5,5.
    EXPECT_EQ(box, (TRect{0, 0, 6, 6}));
    EXPECT_FALSE(RestoreDC(dc, saved)) << "each state restores once";
    EXPECT_TRUE(DeleteObject(red));
    DeleteDC(dc);
}

TEST(DCState, ExcludeClipRectCutsABand) {
    TSurface s(6, 4, 0xFFFFFF);
    HDC dc = CreateSurfaceDC(&s);
    // The cut runs over the full height, so what remains is a single rectangle and the box can
    // shrink to it. A cut of only some rows would leave the box at full width.
    ExcludeClipRect(dc, 0, 0, 2, 4);
    TRect box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box, (TRect{2, 0, 6, 4}));
    DeleteDC(dc);
}

TEST(BitmapHandle, CanvasKeepsDrawingAfterTheHandleIsReplaced) {
    TOwned<TBitmap> b(TBitmap::Create());
    b->SetSize(4, 4);
    b->Canvas()->Brush()->SetColor(clRed);
    b->Canvas()->FillRect(Rect(0, 0, 4, 4));
    // The bitmap takes over the new handle, so the test does not delete it. The old red pixels go
    // with the old handle, and the canvas must draw on the new 3 by 2 one.
    b->SetHandle(CreateBitmap(3, 2, 1, 32, nullptr));
    EXPECT_EQ(b->Width(), 3);
    EXPECT_EQ(b->Canvas()->Pixels(0, 0), clBlack) << "the new bitmap's own pixels";
    b->Canvas()->FillRect(Rect(0, 0, 3, 2));
    EXPECT_EQ(b->Canvas()->Pixels(2, 1), clRed);
    // ReleaseHandle hands ownership to the caller and leaves the bitmap empty, hence the
    // DeleteObject below.
    HBITMAP released = b->ReleaseHandle();
    EXPECT_TRUE(b->Empty());
    EXPECT_TRUE(DeleteObject(released));
}

} // namespace
