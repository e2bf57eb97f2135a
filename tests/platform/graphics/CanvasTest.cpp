// TCanvas over bitmaps and surface DCs: fills, text, clipping, drawing graphics, the trace.
#include <gtest/gtest.h>

#include "PixelArt.h"
#include "graphics/Graphics.h"

namespace {

// Draws through canvases and reads the result back, either as pixels of the surface beneath or as
// lines of a recorded trace. Most pixel tests start from a white bitmap, so another colour marks
// what was painted. Surface pixels hold red in the high byte, while colour values hold it in the
// low one. Trace tests attach a recorder before drawing, and it also hears calls made straight on
// the canvas handle.
TOwned<TBitmap> WhiteBitmap(int w, int h) {
    TOwned<TBitmap> b(TBitmap::Create());
    b->SetSize(w, h);
    return b;
}

// Counts the pixels that differ from p on one side of the rectangle: beyond it when outside is
// true, within it when false. PtInRect leaves out the right and bottom edges, so a rectangle
// ending at 30 has 29 as its last column.
int CountNot(const TSurface& s, TPixel p, const TRect& inside, bool outside) {
    int n = 0;
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x) {
            const bool in = PtInRect(&inside, {x, y});
            if (in != outside && s.Row(y)[x] != p) ++n;
        }
    return n;
}

TEST(Canvas, BitmapCanvasFillsWithItsBrush) {
    TOwned<TBitmap> b = WhiteBitmap(8, 8);
    EXPECT_EQ(b->Surface().Row(7)[7], 0xFFFFFFu) << "a new bitmap is white";
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clBtnFace);
    // The right and bottom edges are excluded: 1 to 5 paints columns and rows 1 to 4 and leaves
    // (5,5) white.
    c->FillRect(Rect(1, 1, 5, 5));
    EXPECT_EQ(c->Pixels(1, 1), 0xC0C0C0);
    EXPECT_EQ(c->Pixels(4, 4), 0xC0C0C0);
    EXPECT_EQ(c->Pixels(5, 5), clWhite);
    c->SetPixels(7, 0, clRed);
    EXPECT_EQ(b->Surface().Row(0)[7], 0xFF0000u);
    EXPECT_EQ(c->Pixels(-1, 0), -1);
}

TEST(Canvas, ResizingTheBitmapKeepsTheCanvasWorking) {
    TOwned<TBitmap> b = WhiteBitmap(4, 4);
    b->Canvas()->Brush()->SetColor(clBlack);
    b->Canvas()->FillRect(Rect(0, 0, 4, 4));
    // Growing keeps the old pixels at the top left and makes the new area white. The canvas also
    // keeps its black brush, as the fill below shows without setting a colour.
    b->SetSize(8, 6);
    EXPECT_EQ(b->Surface().Row(3)[3], 0u);
    EXPECT_EQ(b->Surface().Row(5)[7], 0xFFFFFFu);
    b->Canvas()->FillRect(Rect(6, 4, 8, 6));
    EXPECT_EQ(b->Surface().Row(5)[7], 0u);
}

TEST(Canvas, PlainCanvasWithoutHandleRefusesToDraw) {
    TOwned<TCanvas> c(TCanvas::Create());
    EXPECT_THROW(c->FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
    TSurface s(4, 4, 0xFFFFFF);
    HDC dc = CreateSurfaceDC(&s);
    c->SetHandle(dc);
    c->Brush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(s.Row(1)[1], 0xFF0000u);
    // Detached before DeleteDC, since the canvas outlives the DC and would otherwise keep a dead
    // handle.
    c->SetHandle(nullptr);
    DeleteDC(dc);
}

TEST(Canvas, HatchedBrushShowsTheBackgroundColourSetOnTheDC) {
    TOwned<TBitmap> b = WhiteBitmap(8, 8);
    TCanvas* c = b->Canvas();
    TOwned<TBrush> hatch(TBrush::Create());
    hatch->SetStyle(bsCross);
    hatch->SetColor(clNavy);
    c->Brush()->Assign(hatch.get());
    // The gaps of a hatch take the DC's background colour, so it is set once the brush is in place
    // and before the fill.
    SetBkColor(c->Handle(), static_cast<COLORREF>(ColorToRGB(clSilver)));
    c->FillRect(Rect(0, 0, 8, 8));
    int navy = 0, silver = 0;
    for (TPixel p : b->Surface().Pixels) {
        navy += p == 0x000080;
        silver += p == 0xC0C0C0;
    }
    // One row and one column of the 8 by 8 pattern are lines: 8 + 8 - 1 shared pixel = 15, which
    // leaves 64 - 15 = 49 gaps.
    EXPECT_EQ(navy, 15);
    EXPECT_EQ(silver, 49);
}

TEST(Canvas, StretchDrawIsNearestNeighbour) {
    TOwned<TBitmap> src = WhiteBitmap(2, 2);
    src->Canvas()->SetPixels(0, 0, clRed);
    src->Canvas()->SetPixels(1, 1, clBlue);
    TOwned<TBitmap> dst = WhiteBitmap(5, 5);
    // Each source pixel becomes a 2 by 2 block with no blended colours between. Column 4 and row 4
    // lie outside the target and stay white.
    dst->Canvas()->StretchDraw(Rect(0, 0, 4, 4), src.get());
    EXPECT_EQ(pixelart::Art(dst->Surface()), "rrwww\nrrwww\nwwbbw\nwwbbw\nwwwww\n");
    dst->Canvas()->Draw(3, 3, src.get());
    EXPECT_EQ(pixelart::Art(dst->Surface(), 3, 3, 2, 2), "rw\nwb\n");
}

TEST(Canvas, CopyRectCopiesBetweenCanvases) {
    TOwned<TBitmap> src = WhiteBitmap(4, 4);
    src->Canvas()->Brush()->SetColor(clGreen);
    src->Canvas()->FillRect(Rect(2, 2, 4, 4));
    TOwned<TBitmap> dst = WhiteBitmap(4, 4);
    dst->Canvas()->CopyRect(Rect(0, 0, 2, 2), src->Canvas(), Rect(2, 2, 4, 4));
    EXPECT_EQ(pixelart::Art(dst->Surface()), "ggww\nggww\nwwww\nwwww\n");
}

TEST(Canvas, TextWidthGrowsWithSizeAndDiffersBetweenFaces) {
    TOwned<TBitmap> b = WhiteBitmap(10, 10);
    TCanvas* c = b->Canvas();
    const std::string text = "Object Inspector";
    int last = 0;
    for (int size : {6, 8, 10, 14, 20}) {
        c->Font()->SetSize(size);
        const int w = c->TextWidth(text);
        EXPECT_GT(w, last) << size;
        last = w;
    }
    c->Font()->SetSize(10);
    c->Font()->SetName("MS Sans Serif");
    // Ten narrow letters tell the faces apart: a proportional face sets them tight, a fixed-pitch
    // one gives each a full cell.
    const int sans = c->TextWidth("iiiiiiiiii");
    c->Font()->SetName("Courier New");
    const int mono = c->TextWidth("iiiiiiiiii");
    EXPECT_NE(sans, mono);
    EXPECT_GT(c->TextHeight("W"), 0);
    EXPECT_EQ(c->TextExtent("").cx, 0);
}

TEST(Canvas, MSSansSerifResolvesToAnInstalledFace) {
    TOwned<TFont> f(TFont::Create());
    const TFontFace& face = TFontEngine::Instance().Face(f->Request());
    EXPECT_FALSE(face.FamilyName().empty());
    EXPECT_FALSE(face.FileName().empty());
}

TEST(Canvas, TextRectPaintsNothingOutsideItsRectangle) {
    for (TBrushStyle style : {bsSolid, bsClear}) {
        TOwned<TBitmap> b = WhiteBitmap(60, 20);
        TCanvas* c = b->Canvas();
        c->Brush()->SetColor(clYellow);
        // The style has to follow the colour, because giving a clear brush a colour makes it
        // solid.
        c->Brush()->SetStyle(style);
        const TRect r{10, 3, 30, 15};
        // The text origin (5,1) lies left of and above the rectangle, so clipping is tried there
        // too and not just where the text runs on to the right.
        c->TextRect(r, 5, 1, "A long text that does not fit");
        EXPECT_EQ(CountNot(b->Surface(), 0xFFFFFF, r, true), 0) << "style " << int(style);
        // Keeps the test from passing when nothing is drawn: pixels inside that differ from the
        // background must belong to the text.
        EXPECT_GT(CountNot(b->Surface(), style == bsSolid ? 0xFFFF00 : 0xFFFFFF, r, false), 0);
        if (style == bsSolid) {
            EXPECT_EQ(b->Surface().Row(14)[29], 0xFFFF00u) << "the rectangle is filled";
        }
    }
}

TEST(Canvas, TextOutWithASolidBrushPaintsItsBackground) {
    TOwned<TBitmap> b = WhiteBitmap(60, 20);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
    c->TextOut(2, 2, "Wg");
    const int w = c->TextWidth("Wg"), h = c->TextHeight("Wg");
    EXPECT_EQ(b->Surface().Row(2)[2], 0x000080u);
    EXPECT_EQ(b->Surface().Row(2 + h - 1)[2 + w - 1], 0x000080u);
    EXPECT_EQ(b->Surface().Row(2 + h)[2], 0xFFFFFFu);
    EXPECT_EQ(c->PenPos(), (TPoint{2 + w, 2}));
    c->Brush()->SetStyle(bsClear);
    c->TextOut(2, 2 + h, "Wg");
    EXPECT_EQ(b->Surface().Row(2 + h)[2 + w - 1], 0xFFFFFFu)
        << "a clear brush leaves the background";
}

TEST(Canvas, ChangingTheFontAfterDrawingTakesEffect) {
    TOwned<TBitmap> b = WhiteBitmap(100, 40);
    TCanvas* c = b->Canvas();
    c->Font()->SetSize(8);
    const int small = c->TextWidth("Hello");
    c->TextOut(0, 0, "Hello");
    // The TextOut above has already put the small font to use, so a canvas that held on to it
    // would measure the old width.
    c->Font()->SetSize(16);
    EXPECT_GT(c->TextWidth("Hello"), small);
}

// The value cell an Object Inspector paints for a Boolean property.
void PaintBoolCell(TCanvas* c, const TRect& r, const std::string& value) {
    // The box is 13 pixels square and the text starts two pixels after it: for a cell at 0 the box
    // runs from 1 to 14 and the text begins at 16.
    const TRect box{r.Left + 1, r.Top + 1, r.Left + 14, r.Top + 14};
    c->FillRect(r);
    c->TextRect(r, box.Right + 2, r.Top + 1, value);
    TRect b = box;
    // Any value other than the exact text False ticks the box.
    DrawFrameControl(c->Handle(), &b, DFC_BUTTON,
                     DFCS_BUTTONCHECK | (value != "False" ? UINT(DFCS_CHECKED) : 0u));
}

TEST(DrawTrace, RecordsEveryCallOnceInOrder) {
    TOwned<TBitmap> b = WhiteBitmap(150, 16);
    TCanvas* c = b->Canvas();
    TDrawTrace trace;
    c->SetTrace(&trace);
    c->Brush()->SetColor(clWindow);
    c->Font()->SetColor(clWindowText);
    PaintBoolCell(c, Rect(0, 0, 150, 16), "True");
    c->TextOut(16, 1, "True");
    // Setting a colour adds no line of its own; it shows in the line of the call that uses it.
    ASSERT_EQ(trace.Lines.size(), 4u) << trace.Text();
    EXPECT_EQ(trace.Lines[0], "FillRect(0,0,150,16) brush=clWindow");
    EXPECT_EQ(
        trace.Lines[1],
        "ExtTextOut(16,1,ETO_CLIPPED|ETO_OPAQUE,(0,0,150,16),\"True\") font=\"MS Sans Serif\",-11 "
        "color=clWindowText bk=clWhite");
    EXPECT_EQ(trace.Lines[2],
              "DrawFrameControl(1,1,14,14,DFC_BUTTON,DFCS_BUTTONCHECK|DFCS_CHECKED)");
    EXPECT_EQ(trace.Lines[3],
              "TextOut(16,1,\"True\") font=\"MS Sans Serif\",-11 color=clWindowText bk=clWhite");
    c->SetTrace(nullptr);
    c->FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(trace.Lines.size(), 4u) << "detached";
}

TEST(DrawTrace, NamesEdgesHatchesAndPens) {
    TOwned<TBitmap> b = WhiteBitmap(20, 20);
    TCanvas* c = b->Canvas();
    TDrawTrace trace;
    c->SetTrace(&trace);
    TRect r{0, 0, 10, 10};
    // BF_ADJUST lets DrawEdge shrink r, yet the trace holds the rectangle as it was passed in.
    DrawEdge(c->Handle(), &r, BDR_RAISEDOUTER, BF_RECT | BF_SOFT | BF_ADJUST);
    c->Brush()->SetStyle(bsBDiagonal);
    c->Brush()->SetColor(clRed);
    c->FillRect(Rect(1, 2, 3, 4));
    c->Pen()->SetColor(clBtnShadow);
    // MoveTo leaves no line; its point is the first pair in the LineTo entry.
    c->MoveTo(0, 5);
    c->LineTo(9, 5);
    EXPECT_EQ(trace.Text(), "DrawEdge(0,0,10,10,BDR_RAISEDOUTER,BF_RECT|BF_SOFT|BF_ADJUST)\n"
                            "FillRect(1,2,3,4) brush=bsBDiagonal,clRed\n"
                            "LineTo(0,5,9,5) pen=clBtnShadow\n");
}

TEST(DrawTrace, ListsThePointsOfPolylinesAndPolygons) {
    TOwned<TBitmap> b = WhiteBitmap(20, 20);
    TCanvas* c = b->Canvas();
    TDrawTrace trace;
    c->SetTrace(&trace);
    c->Pen()->SetColor(clBtnShadow);
    c->Brush()->SetColor(clRed);
    // A polyline is recorded with its points alone, a polygon with its pen and brush as well.
    c->Polyline({{1, 2}, {3, 4}, {5, 6}});
    c->Polygon({{0, 0}, {5, 0}, {5, 5}});
    EXPECT_EQ(trace.Text(), "Polyline(1,2,3,4,5,6)\n"
                            "Polygon(0,0,5,0,5,5) pen=clBtnShadow brush=clRed\n");
}

} // namespace
