#include "StdCtrlsFixture.h"

TEST_F(StdCtrlsTest, PageControlChangesPageOnATabClickAndAsksFirst) {
    TForm* form = NewForm(300, 200);
    TPageControl* pages = TPageControl::Create(form);
    pages->SetParent(form);
    pages->SetBounds(10, 10, 280, 180);
    pages->SetHotTrack(true);
    TTabSheet* first = TTabSheet::Create(form);
    first->SetCaption("First");
    first->SetPageControl(pages);
    TTabSheet* second = TTabSheet::Create(form);
    second->SetCaption("Second");
    second->SetPageControl(pages);
    EXPECT_EQ(pages->ActivePage(), first);
    EXPECT_EQ(first->BoundsRect(), pages->DisplayRect()); // the sheet fills the page area
    bool allow = false;
    int changes = 0, asked = 0;
    pages->OnChanging = [&](TObject*, bool& ok) {
        ++asked;
        ok = allow;
    };
    pages->OnChange = [&](TObject*) { ++changes; };
    ShowAndPaint(form);
    TRect tab = pages->TabRect(1);
    TInputSim::Click(pages, tab.Left + 5, tab.Top + 5);
    EXPECT_EQ(pages->ActivePage(), first); // refused
    EXPECT_EQ(asked, 1);
    allow = true;
    TInputSim::Click(pages, tab.Left + 5, tab.Top + 5);
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_EQ(pages->TabIndex(), 1);
    EXPECT_TRUE(second->Visible());
    EXPECT_FALSE(first->Visible());
    EXPECT_EQ(changes, 1);
    // Freeing the active page takes it out and shows another one.
    second->Free();
    EXPECT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->ActivePage(), first);
    EXPECT_TRUE(first->Visible());
    first->Free();
    EXPECT_EQ(pages->PageCount(), 0);
    EXPECT_EQ(pages->ActivePage(), nullptr);
}

TEST_F(StdCtrlsTest, BevelShapesPaintTheirLines) {
    TForm* form = NewForm(200, 100);
    struct TCase {
        TBevelShape Shape;
        TPoint Dark;  // a pixel in the shadow colour
        TPoint Light; // a pixel in the highlight colour
    };
    const TCase cases[] = {
        {bsTopLine, {10, 0}, {10, 1}},  {bsBottomLine, {10, 28}, {10, 29}},
        {bsLeftLine, {0, 10}, {1, 10}}, {bsRightLine, {48, 10}, {49, 10}},
        {bsBox, {0, 10}, {49, 10}},
    };
    for (const TCase& c : cases) {
        TBevel* bevel = TBevel::Create(form);
        bevel->SetParent(form);
        bevel->SetBounds(20, 20, 50, 30);
        bevel->SetShape(c.Shape);
        ShowAndPaint(form);
        EXPECT_EQ(ControlPixel(form, 20 + c.Dark.X, 20 + c.Dark.Y), ColorToRGB(clBtnShadow))
            << c.Shape;
        EXPECT_EQ(ControlPixel(form, 20 + c.Light.X, 20 + c.Light.Y), ColorToRGB(clBtnHighlight))
            << c.Shape;
        EXPECT_EQ(ControlPixel(form, 20 + 25, 20 + 15), ColorToRGB(clBtnFace)) << c.Shape;
        bevel->SetStyle(bsRaised);
        kvr_detail::PaintPending();
        EXPECT_EQ(ControlPixel(form, 20 + c.Dark.X, 20 + c.Dark.Y), ColorToRGB(clBtnHighlight))
            << c.Shape;
        bevel->Free();
    }
}

TEST_F(StdCtrlsTest, LabelDrawsItsAcceleratorUnderlinedAndSizesItself) {
    TForm* form = NewForm(200, 60);
    TLabel* label = TLabel::Create(form);
    label->SetParent(form);
    label->SetLeft(10);
    label->SetTop(10);
    label->SetCaption("&Save && exit");
    int autoWidth = label->Width();
    EXPECT_GT(autoWidth, 30);
    EXPECT_EQ(label->Height(), 13);
    ShowAndPaint(form);
    // The underline of "S" is below the glyphs, at the bottom rows of the label.
    auto darkInRow = [&](int y) {
        int n = 0;
        for (int x = 0; x < label->Width(); ++x)
            if ((ControlPixel(form, 10 + x, 10 + y) & 0xFFFFFF) == 0) ++n;
        return n;
    };
    int underline = 0;
    for (int y = 10; y < 13; ++y)
        underline = std::max(underline, darkInRow(y));
    EXPECT_GT(underline, 3);
    label->SetShowAccelChar(false); // "&" shown as it stands: wider
    EXPECT_GT(label->Width(), autoWidth);
    label->SetAutoSize(false);
    label->SetWidth(150);
    label->SetAlignment(taRightJustify);
    kvr_detail::PaintPending();
    int leftmost = -1;
    for (int x = 0; x < 150 && leftmost < 0; ++x)
        for (int y = 0; y < 13; ++y)
            if ((ControlPixel(form, 10 + x, 10 + y) & 0xFFFFFF) == 0) {
                leftmost = x;
                break;
            }
    EXPECT_GT(leftmost, 150 - autoWidth - 20); // the text sits at the right edge
}

TEST_F(StdCtrlsTest, MemoLinesFollowEditingAndArrowKeysMoveBetweenLines) {
    TForm* form = NewForm(300, 200);
    TMemo* memo = TMemo::Create(form);
    memo->SetParent(form);
    memo->SetBounds(10, 10, 200, 100);
    // Lines of one letter, so that the caret's x position and its column agree.
    memo->Lines()->Add("nnnnn");
    memo->Lines()->Add("be");
    memo->Lines()->Add("nnnnnnn");
    EXPECT_EQ(memo->Text(), "nnnnn\r\nbe\r\nnnnnnnn\r\n");
    ShowAndPaint(form);
    memo->SetFocus();
    TInputSim::PressKey(VK_HOME, {ssCtrl});
    TInputSim::PressKey(VK_END);  // end of the first line
    TInputSim::PressKey(VK_DOWN); // "be" is shorter: its end
    EXPECT_EQ(memo->CaretPos(), (TPoint{2, 1}));
    TInputSim::PressKey(VK_DOWN); // back to column 5 on the third line
    EXPECT_EQ(memo->CaretPos(), (TPoint{5, 2}));
    TInputSim::TypeText("!");
    TInputSim::PressKey(VK_RETURN); // WantReturns: a new line
    TInputSim::TypeText("delta");
    EXPECT_EQ(memo->Lines()->Count(), 4);
    EXPECT_EQ(memo->Lines()->Strings(2), "nnnnn!");
    EXPECT_EQ(memo->Lines()->Strings(3), "deltann");
    EXPECT_EQ(memo->Lines()->Count(), 4);
    memo->Lines()->Delete(0);
    EXPECT_EQ(memo->Lines()->Strings(0), "be");
    memo->Lines()->Put(0, "BE");
    EXPECT_EQ(memo->Text(), "BE\r\nnnnnn!\r\ndeltann\r\n");
    EXPECT_TRUE(GetWindowLong(memo->Handle(), GWL_STYLE) & ES_MULTILINE);
}

TEST_F(StdCtrlsTest, CheckBoxTogglesByClickAndSpaceAndRadioButtonsExcludeEachOther) {
    TForm* form = NewForm(300, 100);
    TCheckBox* check = TCheckBox::Create(form);
    check->SetParent(form);
    check->SetBounds(10, 10, 100, 17);
    check->SetCaption("&Check");
    check->SetAllowGrayed(true);
    TRadioButton* r1 = TRadioButton::Create(form);
    r1->SetParent(form);
    r1->SetBounds(10, 40, 100, 17);
    TRadioButton* r2 = TRadioButton::Create(form);
    r2->SetParent(form);
    r2->SetBounds(10, 60, 100, 17);
    int clicks = 0;
    check->OnClick = [&](TObject*) { ++clicks; };
    ShowAndPaint(form);
    TInputSim::Click(check);
    EXPECT_EQ(check->State(), cbChecked);
    TInputSim::PressKey(VK_SPACE);
    EXPECT_EQ(check->State(), cbGrayed);
    TInputSim::PressKey(VK_SPACE);
    EXPECT_EQ(check->State(), cbUnchecked);
    EXPECT_EQ(clicks, 3);
    TInputSim::Click(r1);
    EXPECT_TRUE(r1->Checked());
    TInputSim::Click(r2);
    EXPECT_TRUE(r2->Checked());
    EXPECT_FALSE(r1->Checked());
}

TEST_F(StdCtrlsTest, PanelPaintsBevelsAndCentredCaption) {
    TForm* form = NewForm(200, 80);
    TPanel* panel = TPanel::Create(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 120, 40);
    panel->SetCaption("Centre");
    panel->SetBevelInner(bvLowered);
    ShowAndPaint(form);
    // Outer raised: highlight top-left, shadow bottom-right; inner lowered: the reverse.
    EXPECT_EQ(ControlPixel(panel, 0, 5), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(ControlPixel(panel, 119, 5), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ControlPixel(panel, 1, 5), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ControlPixel(panel, 118, 5), ColorToRGB(clBtnHighlight));
    TRect client;
    panel->AdjustClientRect(client = panel->ClientRect());
    EXPECT_EQ(client, (TRect{2, 2, 118, 38}));
    // The caption's ink lies around the middle.
    int minX = 1000, maxX = -1;
    for (int y = 10; y < 30; ++y)
        for (int x = 2; x < 118; ++x)
            if ((ControlPixel(panel, x, y) & 0xFFFFFF) == 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GE(maxX, 0);
    EXPECT_LE(std::abs((minX + maxX) / 2 - 60), 3);
}

TEST_F(StdCtrlsTest, ImagePlacesItsPictureByCenterStretchAndProportional) {
    TForm* form = NewForm(200, 200);
    TImage* image = TImage::Create(form);
    image->SetParent(form);
    image->SetBounds(0, 0, 100, 80);
    TOwned<TBitmap> bitmap(TBitmap::Create());
    bitmap->SetSize(40, 20);
    image->Picture()->SetGraphic(bitmap.get());
    struct TCase {
        bool Center, Stretch, Proportional;
        TRect Expected;
    };
    const TCase cases[] = {
        {false, false, false, {0, 0, 40, 20}}, {true, false, false, {30, 30, 70, 50}},
        {false, true, false, {0, 0, 100, 80}}, {false, true, true, {0, 0, 100, 50}},
        {true, true, true, {0, 15, 100, 65}},
    };
    for (const TCase& c : cases) {
        image->SetCenter(c.Center);
        image->SetStretch(c.Stretch);
        image->SetProportional(c.Proportional);
        EXPECT_EQ(image->DestRect(), c.Expected) << c.Center << c.Stretch << c.Proportional;
    }
    image->SetAutoSize(true);
    EXPECT_EQ(image->Width(), 40);
    EXPECT_EQ(image->Height(), 20);
    // A picture painted where it belongs: red pixels inside, the form's face outside.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            bitmap->ScanLine(y)[x] = 0xFF0000;
    image->SetAutoSize(false);
    image->SetBounds(10, 10, 100, 80);
    image->SetStretch(false);
    image->SetCenter(true);
    image->Picture()->SetGraphic(bitmap.get());
    ShowAndPaint(form);
    EXPECT_EQ(ControlPixel(form, 10 + 50, 10 + 40), clRed);
    EXPECT_EQ(ControlPixel(form, 10 + 5, 10 + 5), ColorToRGB(clBtnFace));
}

TEST_F(StdCtrlsTest, ShapeFillsWithItsBrushAndOutlinesWithItsPen) {
    TForm* form = NewForm(200, 100);
    TShape* shape = TShape::Create(form);
    shape->SetParent(form);
    shape->SetBounds(10, 10, 60, 40);
    shape->Brush()->SetColor(clLime);
    shape->Pen()->SetColor(clBlue);
    ShowAndPaint(form);
    EXPECT_EQ(ControlPixel(form, 10 + 30, 10 + 20), clLime);
    EXPECT_EQ(ControlPixel(form, 10, 10 + 20), clBlue);
    shape->SetShape(stCircle); // a 40 x 40 circle in the middle: the corners stay bare
    kvr_detail::PaintPending();
    EXPECT_EQ(ControlPixel(form, 10 + 11, 10 + 1), ColorToRGB(clBtnFace));
    EXPECT_EQ(ControlPixel(form, 10 + 30, 10 + 20), clLime);
}

TEST_F(StdCtrlsTest, MemoScrollsByWheelAndScrollBarWithoutMovingTheCaret) {
    TForm* form = NewForm(300, 200);
    TMemo* memo = TMemo::Create(form);
    memo->SetParent(form);
    memo->SetBounds(10, 10, 200, 4 * 13 + 4);
    memo->SetScrollBars(ssVertical);
    for (int i = 0; i < 20; ++i)
        memo->Lines()->Add("line " + IntToStr(i));
    ShowAndPaint(form);
    EXPECT_TRUE(GetWindowLong(memo->Handle(), GWL_STYLE) & WS_VSCROLL);
    TInputSim::MouseWheel(memo, -WHEEL_DELTA);
    EXPECT_EQ(memo->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    EXPECT_EQ(memo->SelStart(), 0);
    // The down arrow at the bottom of the scroll bar, right of the client area.
    TRect window;
    GetWindowRect(memo->Handle(), &window);
    TInputSim::Click(Point(window.Right - 4, window.Bottom - 5));
    EXPECT_EQ(memo->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 4);
    memo->Perform(WM_VSCROLL, 6 /* SB_TOP */, 0);
    EXPECT_EQ(memo->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    // Moving the caret below the last visible line scrolls to it.
    memo->SetFocus();
    TInputSim::PressKey(VK_END, {ssCtrl});
    EXPECT_GE(memo->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 16);
}

namespace {
// The thumb of a window's vertical scroll bar, window rows: in the bar's middle column between
// the arrows, the run of button face (the track is a checker of face and highlight) and the
// raised edge's two rows on either side.
std::pair<int, int> ThumbRows(TWinControl* control) {
    TRect window;
    GetWindowRect(control->Handle(), &window);
    TForm* form = static_cast<TForm*>(GetParentForm(control));
    TRect formWindow;
    GetWindowRect(form->Handle(), &formWindow);
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    const int x = window.Right - formWindow.Left - 2 - arrow / 2;
    int first = -1, last = -1;
    for (int y = window.Top - formWindow.Top + 2 + arrow;
         y < window.Bottom - formWindow.Top - 2 - arrow; ++y) {
        TColor above = SurfacePixel(form, x, y), below = SurfacePixel(form, x, y + 1);
        if (above == ColorToRGB(clBtnFace) && below == ColorToRGB(clBtnFace)) {
            if (first < 0) first = y;
            last = y + 2;
        }
    }
    if (first < 0) return {-1, -1};
    return {first - 2, last + 2};
}
} // namespace

TEST_F(StdCtrlsTest, MemoScrollBarShowsAThumbThatFollowsTheTopLine) {
    TForm* form = NewForm(300, 200);
    TMemo* memo = TMemo::Create(form);
    memo->SetParent(form);
    memo->SetBounds(10, 10, 200, 8 * 13 + 4);
    memo->SetScrollBars(ssVertical);
    memo->Lines()->Add("only line");
    ShowAndPaint(form);
    // Everything fits: a track without a thumb.
    EXPECT_EQ(ThumbRows(memo).first, -1);
    for (int i = 0; i < 31; ++i)
        memo->Lines()->Add("line " + IntToStr(i));
    kvr_detail::PaintPending();
    auto [top, bottom] = ThumbRows(memo);
    ASSERT_GE(top, 0);
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    const int track = memo->Height() - 4 - 2 * arrow;
    // The bar knows the lines and the page; the thumb is the page's share of the track.
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(memo->Handle(), SB_VERT, &si));
    EXPECT_EQ(si.nMax, 32); // 33 lines: the last line break starts an empty one
    EXPECT_EQ(si.nPos, 0);
    EXPECT_GE(si.nPage, 7u);
    EXPECT_NEAR(bottom - top, track * static_cast<int>(si.nPage) / 33, 2);
    // The wheel scrolls by three lines; the thumb moves down with the top line.
    TInputSim::MouseWheel(memo, -WHEEL_DELTA);
    auto [top2, bottom2] = ThumbRows(memo);
    EXPECT_GT(top2, top);
    EXPECT_EQ(bottom2 - top2, bottom - top);
    // A click on the track below the thumb pages down, above it pages up.
    TRect window;
    GetWindowRect(memo->Handle(), &window);
    TInputSim::Click(Point(window.Right - 4, window.Bottom - arrow - 4));
    EXPECT_EQ(memo->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 3 + static_cast<int>(si.nPage));
    TInputSim::Click(Point(window.Right - 4, window.Top + 2 + arrow + 1));
    EXPECT_EQ(memo->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    // At the end the thumb touches the lower arrow.
    memo->Perform(WM_VSCROLL, 7 /* SB_BOTTOM */, 0);
    TRect formWindow;
    GetWindowRect(form->Handle(), &formWindow);
    const int trackEnd = window.Bottom - formWindow.Top - 2 - arrow;
    EXPECT_NEAR(ThumbRows(memo).second, trackEnd, 3);
    // A disabled memo shows no thumb.
    memo->SetEnabled(false);
    kvr_detail::PaintPending();
    EXPECT_EQ(ThumbRows(memo).first, -1);
}
