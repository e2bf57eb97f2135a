/*
 * Checks painting by reading single pixels, paint counts and clip rectangles. Some tests read a
 * shown form's surface, where client positions must be shifted by the client insets; others render
 * a form or control to a surface of its own, which starts at that control's corner. Repaints are
 * collected until PaintPending runs, so counts are taken after it.
 */
#include "ControlsFixtures.h"
#include <unistd.h>

#include <cstdio>

#include "classes/Reader.h"

TEST_F(ControlsTest, CustomControlPaintsTranslatedAndClippedToItself) {
    TForm* form = NewForm(200, 100);
    TTestControl* c = AddControl(form, "C", 20, 30, 40, 10);
    c->PaintColor = clRed;
    form->Show();
    // SurfacePixel counts from the outer corner of the window, while the control's position counts
    // from the client area, so the insets are added to each point.
    TRect client = kvr_detail::GetClientInsets(form->Handle());
    int ox = client.Left, oy = client.Top;
    EXPECT_EQ(SurfacePixel(form, ox + 20, oy + 30), clRed);
    // The control starts at 20, 30 and is 40 by 10, so its last pixel is 59, 39. Columns 60 and 19
    // are the first ones outside it and must show the form's colour.
    EXPECT_EQ(SurfacePixel(form, ox + 59, oy + 39), clRed);
    EXPECT_EQ(SurfacePixel(form, ox + 60, oy + 30), static_cast<TColor>(ColorToRGB(clBtnFace)));
    EXPECT_EQ(SurfacePixel(form, ox + 19, oy + 30), static_cast<TColor>(ColorToRGB(clBtnFace)));
    // Stops the test here if nothing was painted, since back() on an empty vector is undefined.
    ASSERT_FALSE(c->PaintClips.empty());
    // The clip is in the control's own coordinates, so it starts at 0, 0 and not at 20, 30.
    EXPECT_EQ(c->PaintClips.back(), Rect(0, 0, 40, 10));
}

TEST_F(ControlsTest, ChildrenAreClippedByTheirParent) {
    TForm* form = NewForm(200, 100);
    TTestControl* panel = AddControl(form, "Panel", 10, 10, 50, 50);
    panel->PaintColor = clLime;
    TTestControl* child = AddControl(panel, "Child", 30, 30, 40, 40); // sticks out of the panel
    child->PaintColor = clRed;
    TTestGraphic* g = TTestGraphic::Create(form);
    g->SetBounds(100, 10, 20, 20);
    g->SetParent(form);
    form->Show();
    TRect in = kvr_detail::GetClientInsets(form->Handle());
    auto px = [&](int x, int y) { return SurfacePixel(form, in.Left + x, in.Top + y); };
    // The child begins at 30 in the panel and would reach 70, but the panel ends at 50. Its
    // visible part is 30 to 49, and the point at 50 lies within the child's bounds yet shows the
    // form.
    EXPECT_EQ(px(10 + 30, 10 + 30), clRed); // the child inside the panel
    EXPECT_EQ(px(10 + 49, 10 + 49), clRed);
    EXPECT_EQ(px(10 + 50, 10 + 45),
              static_cast<TColor>(ColorToRGB(clBtnFace))); // outside the panel
    EXPECT_EQ(px(10 + 5, 10 + 5), clLime);
    EXPECT_EQ(px(105, 15), clBlue); // the graphic control, painted by the form
}

TEST_F(ControlsTest, InvalidatedControlRepaintsAlone) {
    TForm* form = NewForm(200, 100);
    TTestControl* a = AddControl(form, "A", 10, 10, 20, 20);
    TTestControl* b = AddControl(form, "B", 100, 10, 20, 20);
    form->Show();
    // Finishes the painting caused by Show, so that the counts saved next are a steady base for
    // the single repaint expected later.
    kvr_detail::PaintPending();
    int paintsA = a->Paints, paintsB = b->Paints;
    b->PaintColor = clYellow;
    b->Invalidate();
    kvr_detail::PaintPending();
    EXPECT_EQ(a->Paints, paintsA);
    EXPECT_EQ(b->Paints, paintsB + 1);
    TRect in = kvr_detail::GetClientInsets(form->Handle());
    EXPECT_EQ(SurfacePixel(form, in.Left + 105, in.Top + 15), clYellow);
}

TEST_F(ControlsTest, FormRendersWithCaptionBarAndFrame) {
    TForm* form = NewForm(120, 60);
    form->SetCaption("Picture");
    AddControl(form, "C", 10, 10, 30, 10);
    TSurface s = RenderControlToSurface(form);
    EXPECT_EQ(s.Width, form->Width());
    EXPECT_EQ(s.Height, form->Height());
    // Caption bar starts navy on the left, frame is raised (white-ish highlight at top-left).
    TPixel captionLeft =
        s.Row(GetSystemMetrics(SM_CYDLGFRAME) + 2)[GetSystemMetrics(SM_CXDLGFRAME)];
    EXPECT_EQ(captionLeft, RGBToPixel(0, 0, 128));
    // The point is near the bottom of the form, well below the child, which ends at client row 20,
    // so the plain face colour is expected.
    TPixel clientPixel = s.Row(form->Height() - 5)[form->Width() / 2];
    COLORREF face = static_cast<COLORREF>(ColorToRGB(clBtnFace));
    EXPECT_EQ(clientPixel, RGBToPixel(GetRValue(face), GetGValue(face), GetBValue(face)));
    // The process id keeps test runs going on at the same time from writing to the same file.
    std::string path = ::testing::TempDir() + "controls_form-" + std::to_string(getpid()) + ".png";
    RenderControlToPNG(form, path);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    // A PNG file starts with a signature whose second to fourth bytes are the letters PNG, so
    // index 1 holds the P.
    EXPECT_EQ(sig[1], 'P');
    std::remove(path.c_str());
}

TEST_F(ControlsTest, ChildControlRendersAlone) {
    TForm* form = NewForm(120, 60);
    TTestControl* c = AddControl(form, "C", 10, 10, 30, 10);
    c->PaintColor = clRed;
    TSurface s = RenderControlToSurface(c);
    ASSERT_EQ(s.Width, 30);
    ASSERT_EQ(s.Height, 10);
    // Row 5, column 15 is the middle of the 30 by 10 surface. No insets are added because the
    // surface holds the control alone.
    EXPECT_EQ(s.Row(5)[15], RGBToPixel(255, 0, 0));
}

TEST_F(ControlsTest, HugeSizesFromAFormFileAreClippedNotAllocated) {
    TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
    // The reader must accept sizes of two thousand million; the limit shows only when surfaces are
    // made for them.
    ReadComponentFromText(
        "object F: TForm\n  ClientWidth = 2000000000\n  ClientHeight = 40\n"
        "  object A: TTestControl\n    Width = 2000000000\n    Height = 9\n  end\nend\n",
        form.get(), nullptr, "huge.dfm");
    form->Show();
    TSurface s = RenderControlToSurface(form.get());
    EXPECT_LE(s.Width, kvr_detail::MaxSurfaceSize);
    // The height was an ordinary 40 plus the frame and caption, so cutting the width must not blow
    // up the other side.
    EXPECT_LT(s.Height, 100);
    TSurface a = RenderControlToSurface(form->Controls(0));
    EXPECT_LE(a.Width, kvr_detail::MaxSurfaceSize);
}
