// The GDI's integer rules, hatches, edges and frame controls, checked by pixels.
#include <gtest/gtest.h>

#include "PixelArt.h"
#include "graphics/Graphics.h"

namespace {

// Surface pixels are 0xRRGGBB, while a COLORREF keeps red in its low byte: RGB(255, 0, 0) is
// 0x0000FF. These constants therefore compare with At and Count, not with what GetPixel returns.
constexpr TPixel kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000;

// A white surface with a DC that draws on it. S is declared before DC because the DC is created
// from its address, and the destructor deletes the DC while S still exists.
struct TSurfaceDC {
    TSurface S;
    HDC DC;
    TSurfaceDC(int w, int h, TPixel fill = kWhite) : S(w, h, fill), DC(CreateSurfaceDC(&S)) {}
    ~TSurfaceDC() { DeleteDC(DC); }
    TPixel At(int x, int y) const { return S.Row(y)[x]; }
    // Counts over the whole surface, so a stray pixel outside the expected shape changes the
    // result too.
    int Count(TPixel p) const {
        int n = 0;
        for (TPixel q : S.Pixels)
            n += q == p;
        return n;
    }
};

// Deletes its brush at the end of the scope. The tests declare it after the TSurfaceDC, so the
// brush goes before the DC does; a test that selects the brush first puts a stock brush back.
struct TBrushHandle {
    HBRUSH H;
    explicit TBrushHandle(HBRUSH h) : H(h) {}
    ~TBrushHandle() { DeleteObject(H); }
};

TEST(GdiRules, FillRectExcludesRightAndBottom) {
    TSurfaceDC d(8, 8);
    TBrushHandle black(CreateSolidBrush(RGB(0, 0, 0)));
    const TRect r{1, 1, 5, 5};
    FillRect(d.DC, &r, black.H);
    // Columns 1 to 4 and rows 1 to 4 are painted, 4 * 4 = 16 pixels; column 5 and row 5 stay
    // white.
    EXPECT_EQ(d.Count(kBlack), 16);
    pixelart::ExpectArt(d.S, "fillrect");
}

TEST(GdiRules, FrameRectIsOnePixelInsideTheRectangle) {
    TSurfaceDC d(8, 7);
    TBrushHandle black(CreateSolidBrush(0));
    const TRect r{1, 1, 7, 6};
    // With the right and bottom sides excluded, the frame runs along columns 1 and 6 and rows 1
    // and 5.
    FrameRect(d.DC, &r, black.H);
    pixelart::ExpectArt(d.S, "framerect");
}

TEST(GdiRules, LineToExcludesItsEndPoint) {
    // FirstExcluded is the end point itself. The line from (1,1) to (6,1) paints x = 1 to 5, five
    // pixels, and leaves (6,1) white. The last case runs leftwards, so there it is the left end
    // that stays out.
    struct TCase {
        int X0, Y0, X1, Y1;
        int Pixels;
        TPoint FirstExcluded;
    };
    const TCase cases[] = {
        {1, 1, 6, 1, 5, {6, 1}},
        {2, 0, 2, 4, 4, {2, 4}},
        {0, 0, 4, 4, 4, {4, 4}},
        {6, 6, 1, 6, 5, {1, 6}},
    };
    for (const TCase& c : cases) {
        // A new surface for each case, or Count would add up the lines of the earlier ones. No pen
        // is selected, so the DC's default black pen draws.
        TSurfaceDC d(8, 8);
        MoveToEx(d.DC, c.X0, c.Y0, nullptr);
        LineTo(d.DC, c.X1, c.Y1);
        EXPECT_EQ(d.Count(kBlack), c.Pixels)
            << c.X0 << "," << c.Y0 << " -> " << c.X1 << "," << c.Y1;
        EXPECT_EQ(d.At(c.X0, c.Y0), kBlack);
        EXPECT_EQ(d.At(c.FirstExcluded.X, c.FirstExcluded.Y), kWhite);
        TPoint pos;
        // MoveToEx hands back the position it replaces. LineTo moves the position to its end point
        // although it leaves that pixel unpainted, so a following LineTo starts there and paints
        // it.
        MoveToEx(d.DC, 0, 0, &pos);
        EXPECT_EQ(pos, (TPoint{c.X1, c.Y1}));
    }
}

TEST(GdiRules, ClipRectangleLimitsEveryCall) {
    TSurfaceDC d(8, 8);
    TBrushHandle black(CreateSolidBrush(0));
    IntersectClipRect(d.DC, 2, 2, 4, 5);
    const TRect all{0, 0, 8, 8};
    FillRect(d.DC, &all, black.H);
    MoveToEx(d.DC, 0, 6, nullptr);
    LineTo(d.DC, 8, 6);
    SetPixel(d.DC, 7, 7, 0);
    // The clip is 2 columns by 3 rows, so 6 pixels of the fill remain. The line on row 6 and the
    // pixel at (7,7) lie outside it and add nothing.
    EXPECT_EQ(d.Count(kBlack), 6);
    TRect box;
    EXPECT_EQ(GetClipBox(d.DC, &box), SIMPLEREGION);
    EXPECT_EQ(box, (TRect{2, 2, 4, 5}));
    // Reading obeys the clip as well: the pixel exists on the surface, but GetPixel reports it as
    // invalid.
    EXPECT_EQ(GetPixel(d.DC, 7, 7), CLR_INVALID);
    // A null region removes the clip, so the same fill now reaches all 8 * 8 = 64 pixels.
    SelectClipRgn(d.DC, nullptr);
    FillRect(d.DC, &all, black.H);
    EXPECT_EQ(d.Count(kBlack), 64);
}

TEST(GdiRules, ViewportOriginMovesLogicalCoordinates) {
    TSurfaceDC d(8, 8);
    TBrushHandle black(CreateSolidBrush(0));
    // Logical (0,0) now lands on device (3,2), so the 2 by 2 rectangle covers device columns 3 and
    // 4 and rows 2 and 3. At reads device positions, GetPixel logical ones.
    SetViewportOrgEx(d.DC, 3, 2, nullptr);
    const TRect r{0, 0, 2, 2};
    FillRect(d.DC, &r, black.H);
    EXPECT_EQ(d.Count(kBlack), 4);
    EXPECT_EQ(d.At(3, 2), kBlack);
    EXPECT_EQ(d.At(4, 3), kBlack);
    EXPECT_EQ(GetPixel(d.DC, 0, 0), RGB(0, 0, 0));
    // The clip box is reported in logical coordinates.
    TRect box;
    GetClipBox(d.DC, &box);
    // The device box 0,0,8,8 less the origin (3,2) gives -3,-2,5,6.
    EXPECT_EQ(box, (TRect{-3, -2, 5, 6}));
    // The window origin is subtracted before the viewport origin is added: x = 1 - 1 + 3 = 3 and y
    // = 0 - 0 + 2 = 2, so logical (1,0) is device (3,2).
    SetWindowOrgEx(d.DC, 1, 0, nullptr);
    SetPixel(d.DC, 1, 0, RGB(255, 0, 0));
    EXPECT_EQ(d.At(3, 2), kRed);
}

TEST(GdiRules, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    TSurfaceDC d(8, 7);
    TBrushHandle red(CreateSolidBrush(RGB(255, 0, 0)));
    SelectObject(d.DC, red.H);
    Rectangle(d.DC, 1, 1, 7, 6);
    // Deselects the red brush, because its TBrushHandle deletes it before the DC is deleted.
    SelectObject(d.DC, GetStockObject(WHITE_BRUSH));
    pixelart::ExpectArt(d.S, "rectangle");
}

TEST(GdiRules, PolygonFillsInsideAndOutlines) {
    TSurfaceDC d(9, 6);
    TBrushHandle red(CreateSolidBrush(RGB(255, 0, 0)));
    SelectObject(d.DC, red.H);
    // Only the three corners are given; Polygon itself draws the closing side from (4,4) back to
    // (0,0). The surface is 9 wide so that the corner at x = 8 still fits.
    const TPoint pts[] = {{0, 0}, {8, 0}, {4, 4}};
    Polygon(d.DC, pts, 3);
    SelectObject(d.DC, GetStockObject(WHITE_BRUSH));
    pixelart::ExpectArt(d.S, "polygon");
}

// One hatch style and the name of the picture it is compared with.
struct THatchCase {
    int Hatch;
    const char* Name;
};

TEST(GdiHatch, EachStyleShowsTheBackgroundColourInItsGaps) {
    const THatchCase cases[] = {
        {HS_HORIZONTAL, "hatch_horizontal"}, {HS_VERTICAL, "hatch_vertical"},
        {HS_FDIAGONAL, "hatch_fdiagonal"},   {HS_BDIAGONAL, "hatch_bdiagonal"},
        {HS_CROSS, "hatch_cross"},           {HS_DIAGCROSS, "hatch_diagcross"}};
    for (const THatchCase& c : cases) {
        TSurfaceDC d(10, 10);
        TBrushHandle hatch(CreateHatchBrush(c.Hatch, RGB(255, 0, 0)));
        // The background mode is left at its default, opaque, so the gaps between the red lines
        // are filled with this yellow. The one-pixel margin around the rectangle must stay white.
        SetBkColor(d.DC, RGB(255, 255, 0));
        const TRect r{1, 1, 9, 9};
        FillRect(d.DC, &r, hatch.H);
        pixelart::ExpectArt(d.S, c.Name);
    }
}

TEST(GdiHatch, TransparentModeLeavesTheGaps) {
    TSurfaceDC d(8, 8);
    TBrushHandle hatch(CreateHatchBrush(HS_CROSS, RGB(255, 0, 0)));
    SetBkColor(d.DC, RGB(255, 255, 0));
    SetBkMode(d.DC, TRANSPARENT);
    const TRect r{0, 0, 8, 8};
    FillRect(d.DC, &r, hatch.H);
    // In an 8 by 8 area the cross is one full row and one full column that share a pixel: 8 + 8 -
    // 1 = 15. The other 49 stay white, so the yellow background colour is not used.
    EXPECT_EQ(d.Count(kRed), 15);
    EXPECT_EQ(d.Count(kWhite), 64 - 15);
}

TEST(GdiHatch, PatternIsAnchoredToTheOrigin) {
    TSurfaceDC whole(16, 16), part(16, 16);
    TBrushHandle hatch(CreateHatchBrush(HS_DIAGCROSS, RGB(255, 0, 0)));
    const TRect all{0, 0, 16, 16}, sub{3, 5, 13, 11};
    FillRect(whole.DC, &all, hatch.H);
    // This fill starts at (3,5). If the pattern began at the rectangle's corner instead of the
    // DC's origin, its diagonals would be shifted against those of the whole fill.
    FillRect(part.DC, &sub, hatch.H);
    // Compares only inside sub, since the rest of part was never filled.
    for (int y = sub.Top; y < sub.Bottom; ++y)
        for (int x = sub.Left; x < sub.Right; ++x)
            ASSERT_EQ(whole.At(x, y), part.At(x, y)) << x << "," << y;
}

// The two halves of a spin button, drawn as its raised and sunken looks.
void DrawRaised(HDC dc, TRect r) {
    // BF_ADJUST shrinks r by the line just drawn, so the second call draws its right and bottom
    // lines one pixel further in. r is a copy, and the caller's rectangle does not change.
    DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_RECT | BF_SOFT | BF_ADJUST);
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM);
}
void DrawSunken(HDC dc, TRect r) {
    // Without BF_ADJUST r stays as it is, so the second call works on the same rectangle. The
    // order matters: its left and top lines go over those of the first call.
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    DrawEdge(dc, &r, BDR_SUNKENINNER, BF_LEFT | BF_TOP);
}

TEST(GdiEdges, SpinButtonRaisedAndSunkenHalves) {
    // Filled with the button face grey, because these edge calls draw lines only and leave the
    // middle alone. The halves take rows 1 to 5 and 7 to 12; rows 0 and 6 stay untouched.
    TSurfaceDC d(10, 13, 0xC0C0C0);
    DrawRaised(d.DC, {0, 1, 10, 6});
    DrawSunken(d.DC, {0, 7, 10, 13});
    pixelart::ExpectArt(d.S, "edge_spin");
}

TEST(GdiEdges, RaisedAndSunkenEdgesOfEveryKind) {
    struct TCase {
        UINT Edge, Flags;
        const char* Name;
    };
    const TCase cases[] = {{EDGE_RAISED, BF_RECT, "edge_raised"},
                           {EDGE_SUNKEN, BF_RECT, "edge_sunken"},
                           {EDGE_RAISED, BF_RECT | BF_SOFT, "edge_raised_soft"},
                           {EDGE_ETCHED, BF_RECT, "edge_etched"},
                           {EDGE_BUMP, BF_RECT | BF_MIDDLE, "edge_bump_middle"}};
    for (const TCase& c : cases) {
        // The red fill shows which pixels DrawEdge leaves alone. An edge with an outer and an
        // inner line takes 2 pixels on each side, so 6 - 4 leaves a 2 by 2 middle, which only the
        // BF_MIDDLE case asks to fill.
        TSurfaceDC d(6, 6, kRed);
        TRect r{0, 0, 6, 6};
        DrawEdge(d.DC, &r, c.Edge, c.Flags);
        pixelart::ExpectArt(d.S, c.Name);
    }
}

TEST(GdiEdges, AdjustShrinksByTheDrawnSidesOnly) {
    TSurfaceDC d(20, 20);
    TRect r{2, 3, 18, 15};
    DrawEdge(d.DC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // EDGE_SUNKEN has two lines, so each side moves in by 2: 2 + 2 = 4, 3 + 2 = 5, 18 - 2 = 16, 15
    // - 2 = 13.
    EXPECT_EQ(r, (TRect{4, 5, 16, 13}));
    r = {2, 3, 18, 15};
    DrawEdge(d.DC, &r, BDR_RAISEDOUTER, BF_LEFT | BF_BOTTOM | BF_ADJUST);
    // One line on two sides: the left goes from 2 to 3 and the bottom from 15 to 14, while the top
    // and right, which are not drawn, keep their values.
    EXPECT_EQ(r, (TRect{3, 3, 18, 14}));
    r = {2, 3, 18, 15};
    DrawEdge(d.DC, &r, EDGE_RAISED, BF_RECT);
    EXPECT_EQ(r, (TRect{2, 3, 18, 15})) << "without BF_ADJUST the rectangle stays";
}

TEST(GdiEdges, SoftChangesTheRaisedOuterHighlight) {
    TSurfaceDC hard(4, 4), soft(4, 4);
    TRect r{0, 0, 4, 4};
    DrawEdge(hard.DC, &r, BDR_RAISEDOUTER, BF_RECT);
    DrawEdge(soft.DC, &r, BDR_RAISEDOUTER, BF_RECT | BF_SOFT);
    EXPECT_EQ(hard.At(0, 0), 0xDFDFDFu); // cl3DLight
    EXPECT_EQ(soft.At(0, 0), 0xFFFFFFu); // clBtnHighlight
    // The last corner belongs to the dark right and bottom sides, which BF_SOFT leaves unchanged;
    // only the light sides differ.
    EXPECT_EQ(hard.At(3, 3), 0x000000u);
    EXPECT_EQ(soft.At(3, 3), 0x000000u);
}

TEST(GdiFrameControl, CheckBoxUncheckedAndChecked) {
    struct TCase {
        UINT State;
        const char* Name;
    };
    const TCase cases[] = {
        {DFCS_BUTTONCHECK, "checkbox_unchecked"},
        {DFCS_BUTTONCHECK | DFCS_CHECKED, "checkbox_checked"},
        {DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE, "checkbox_checked_inactive"}};
    for (const TCase& c : cases) {
        TSurfaceDC d(15, 15, kRed);
        // A 13 by 13 box with one red pixel around it, so that drawing past the cell would show in
        // the picture.
        TRect r{1, 1, 14, 14};
        DrawFrameControl(d.DC, &r, DFC_BUTTON, c.State);
        pixelart::ExpectArt(d.S, c.Name);
    }
}

TEST(GdiFrameControl, CheckBoxIsNotClippedToTheCellButToTheDC) {
    TSurfaceDC d(15, 10, kRed);
    // The cell reaches down to row 13 but the surface ends at row 9. The box keeps its full size
    // and is cut off, so column 12, one in from its right side, is still the inner edge on the
    // last row.
    TRect r{1, 1, 14, 14};
    DrawFrameControl(d.DC, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    EXPECT_EQ(d.At(1, 1), 0x808080u);
    EXPECT_EQ(d.At(12, 9), 0xDFDFDFu); // the light inner right edge, rows past the cell
}

TEST(GdiFrameControl, ScrollArrowsPointTheirWay) {
    TSurfaceDC d(16, 16);
    TRect r{0, 0, 16, 16};
    DrawFrameControl(d.DC, &r, DFC_SCROLL, DFCS_SCROLLUP);
    pixelart::ExpectArt(d.S, "scroll_up");
    // Drawn over the first button without clearing, so anything this call left unpainted would
    // still show the up arrow's button.
    DrawFrameControl(d.DC, &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_PUSHED);
    pixelart::ExpectArt(d.S, "scroll_combo_pushed");
}

TEST(GdiFrameControl, CaptionCloseButtonShowsAnX) {
    TSurfaceDC d(16, 14);
    TRect r{0, 0, 16, 14};
    DrawFrameControl(d.DC, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    pixelart::ExpectArt(d.S, "caption_close");
}

TEST(GdiBitmaps, CheckBoxStripHasFourColumnsAndThreeRows) {
    // A name of the form "#number" asks for a resource by its integer id.
    HBITMAP strip = LoadBitmap(0, "#32759");
    ASSERT_NE(strip, nullptr);
    BITMAP bm;
    // GetObject returns the number of bytes it stored, so equality means the whole structure was
    // filled.
    ASSERT_EQ(GetObject(strip, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth / 4, 13);
    EXPECT_EQ(bm.bmHeight / 3, 13);
    // The second cell of the first row is the checked box DrawFrameControl draws.
    TSurfaceDC d(13, 13);
    TRect r{0, 0, 13, 13};
    DrawFrameControl(d.DC, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    // A reference into the bitmap's own pixels, so the strip may be deleted only after the
    // comparison below.
    const TSurface& s = *GetBitmapSurface(strip);
    // The offset 13,0 skips one 13-pixel cell and picks the second cell of the top row.
    EXPECT_EQ(pixelart::Art(s, 13, 0, 13, 13), pixelart::Art(d.S));
    EXPECT_TRUE(DeleteObject(strip));
    EXPECT_EQ(LoadBitmap(0, "#1"), nullptr);
}

TEST(GdiBitmaps, StretchBltIsNearestNeighbour) {
    TSurfaceDC dst(4, 4);
    HDC mem = CreateCompatibleDC(nullptr);
    const TPixel src[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};
    HBITMAP bmp = CreateBitmap(2, 2, 1, 32, src);
    HGDIOBJ old = SelectObject(mem, bmp);
    StretchBlt(dst.DC, 0, 0, 4, 4, mem, 0, 0, 2, 2, SRCCOPY);
    // Each source pixel becomes a 2 by 2 block with no blending in between. Green comes out as
    // '?', while red, blue and black have letters of their own.
    EXPECT_EQ(pixelart::Art(dst.S), "rr??\nrr??\nbbkk\nbbkk\n");
    // The same source copied one to one at (1,1), so its four pixels land at (1,1), (2,1), (1,2)
    // and (2,2).
    BitBlt(dst.DC, 1, 1, 2, 2, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.At(1, 1), 0xFF0000u);
    EXPECT_EQ(dst.At(2, 1), 0x00FF00u);
    EXPECT_EQ(dst.At(1, 2), 0x0000FFu);
    // Takes the bitmap out of the memory DC first, so that the DeleteObject below can free it at
    // once.
    SelectObject(mem, old);
    DeleteDC(mem);
    EXPECT_TRUE(DeleteObject(bmp));
}

TEST(GdiObjects, DeletingASelectedObjectWaitsUntilItIsDeselected) {
    TSurfaceDC d(4, 4);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(d.DC, red);
    // Reports success although the brush is still selected; the DC keeps it alive, and the PatBlt
    // below still paints with it.
    EXPECT_TRUE(DeleteObject(red));
    const TRect r{0, 0, 4, 4};
    PatBlt(d.DC, 0, 0, 4, 4, PATCOPY); // still usable while selected
    EXPECT_EQ(d.At(0, 0), kRed);
    (void)r;
    SelectObject(d.DC, GetStockObject(WHITE_BRUSH)); // freed here; LeakSanitizer checks
    // Stock objects do not belong to the caller, so DeleteObject refuses them, and it refuses null
    // as well.
    EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_FALSE(DeleteObject(nullptr));
}

TEST(GdiScreen, ScreenDCWorksWithoutADisplay) {
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    TSurface* s = GetDCSurface(dc);
    ASSERT_NE(s, nullptr);
    // The screen DC is backed by a surface in memory whose size has to agree with the system
    // metrics.
    EXPECT_EQ(s->Width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(s->Height, GetSystemMetrics(SM_CYSCREEN));
    TEXTMETRIC tm;
    EXPECT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
}

TEST(GdiMetrics, ClassicValues) {
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CYBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 18);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    // GetSysColor returns a COLORREF, hence the comparison with RGB values rather than with
    // surface pixels.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
}

TEST(GdiMath, MulDivRoundsHalfAwayFromZero) {
    // -11 * 72 / 96 is -8.25 and rounds to -8; back again, 8 * 96 / 72 is 10.67 and rounds to 11.
    // That is the step between font heights in pixels and sizes in points at 96 dpi.
    EXPECT_EQ(MulDiv(-11, 72, 96), -8);
    EXPECT_EQ(MulDiv(8, 96, 72), 11);
    EXPECT_EQ(MulDiv(1, 1, 2), 1);
    EXPECT_EQ(MulDiv(-1, 1, 2), -1);
    EXPECT_EQ(MulDiv(1, 1, 3), 0);
    // A zero divisor gives -1 instead of a division fault.
    EXPECT_EQ(MulDiv(5, 7, 0), -1);
    // The product is 2 to the 32nd, too large for 32 bits, so the multiplication has to be done in
    // a wider type before dividing by 8.
    EXPECT_EQ(MulDiv(0x40000000, 4, 8), 0x20000000);
}

TEST(GdiRects, InflateOffsetIntersectAndPtInRect) {
    TRect r{0, 0, 10, 10};
    // Negative amounts shrink on both sides: x goes from 0..10 to 1..9 and y from 0..10 to 2..8.
    InflateRect(&r, -1, -2);
    EXPECT_EQ(r, (TRect{1, 2, 9, 8}));
    OffsetRect(&r, 2, 1);
    EXPECT_EQ(r, (TRect{3, 3, 11, 9}));
    TRect out;
    // a ends at x = 5, where c begins. As the right side is excluded they share no pixel, and the
    // intersection is empty.
    const TRect a{0, 0, 5, 5}, b{3, 3, 8, 8}, c{5, 0, 9, 9};
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_EQ(out, (TRect{3, 3, 5, 5}));
    EXPECT_FALSE(IntersectRect(&out, &a, &c));
    // out still held 3,3,5,5 from the call before, so a failed intersection has to overwrite it.
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_TRUE(PtInRect(&a, {0, 0}));
    EXPECT_TRUE(PtInRect(&a, {4, 4}));
    EXPECT_FALSE(PtInRect(&a, {5, 4}));
    EXPECT_FALSE(PtInRect(&a, {4, 5}));
}

} // namespace
