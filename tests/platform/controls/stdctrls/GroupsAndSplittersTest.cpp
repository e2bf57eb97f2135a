// Group boxes, radio groups and splitters driven as a user drives them.
#include "StdCtrlsFixture.h"

namespace {

// The count of pixels of the colour in a column of a control's client area.
int PixelsInColumn(TWinControl* control, int x, int top, int bottom, TColor color) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        if (ControlPixel(control, x, y) == ColorToRGB(color)) ++n;
    return n;
}

} // namespace

TEST_F(StdCtrlsTest, GroupBoxFrameRunsThroughTheCaptionAndAlignsChildrenBelowIt) {
    TForm* form = NewForm(240, 160);
    TGroupBox* box = TGroupBox::Create(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 200, 120);
    box->SetCaption("&Options");
    TPanel* inside = TPanel::Create(form);
    inside->SetParent(box);
    inside->SetAlign(alClient);
    TEdit* edit = TEdit::Create(form);
    edit->SetParent(inside);
    ShowAndPaint(form);
    const int h = 13; // the line of the form's font
    // Children fill what is below the caption and inside the etched frame.
    EXPECT_EQ(inside->BoundsRect(), (TRect{2, h + 2, 198, 118}));
    // The etched frame: shadow then highlight on each edge, its top edge at mid caption.
    EXPECT_EQ(ControlPixel(box, 0, 60), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ControlPixel(box, 1, 60), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(ControlPixel(box, 198, 60), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ControlPixel(box, 199, 60), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(ControlPixel(box, 150, h / 2 - 1), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ControlPixel(box, 150, h / 2), ColorToRGB(clBtnHighlight));
    // The caption interrupts the top edge and has ink of its own there.
    auto shadowInRow = [&](int from, int to) {
        int n = 0;
        for (int x = from; x < to; ++x)
            n += ControlPixel(box, x, h / 2 - 1) == ColorToRGB(clBtnShadow);
        return n;
    };
    EXPECT_EQ(shadowInRow(100, 140), 40);
    EXPECT_LT(shadowInRow(8, 48), 10);
    int ink = 0;
    for (int x = 8; x < 50; ++x)
        ink += PixelsInColumn(box, x, 0, h, clBlack);
    EXPECT_GT(ink, 20);
    // The caption's accelerator focuses the first control inside.
    TButton* other = TButton::Create(form);
    other->SetParent(form);
    other->SetBounds(10, 135, 75, 20);
    other->SetFocus();
    TInputSim::PressKey('O', {ssAlt});
    EXPECT_EQ(GetFocus(), edit->Handle());
    // A bigger font moves the client area down.
    box->Font()->SetHeight(-20);
    SettleWindows();
    EXPECT_GT(inside->Top(), h + 2);
}

TEST_F(StdCtrlsTest, RadioGroupLaysButtonsOutInColumnsAndChoosesByClickAndArrows) {
    TForm* form = NewForm(300, 200);
    TRadioGroup* group = TRadioGroup::Create(form);
    group->SetParent(form);
    group->SetBounds(10, 10, 210, 105);
    group->SetCaption("Mode");
    for (const char* item : {"One", "Two", "Three", "Four", "Five"})
        group->Items()->Add(item);
    int clicks = 0;
    group->OnClick = [&](TObject*) { ++clicks; };
    ASSERT_EQ(group->ButtonCount(), 5);
    EXPECT_EQ(group->ItemIndex(), -1);
    // One column: each button a row of (105 - 13 - 5) / 5 pixels, left 8, 200 wide.
    EXPECT_EQ(group->Buttons(0)->BoundsRect(), (TRect{8, 15, 208, 32}));
    EXPECT_EQ(group->Buttons(4)->BoundsRect(), (TRect{8, 83, 208, 100}));
    group->SetColumns(2);
    // Two columns filled top to bottom: three rows in the first, two in the second.
    struct TCell {
        int Index;
        TRect Bounds;
    };
    for (const TCell& c : {TCell{0, {8, 14, 108, 43}}, TCell{2, {8, 72, 108, 101}},
                           TCell{3, {108, 14, 208, 43}}, TCell{4, {108, 43, 208, 72}}})
        EXPECT_EQ(group->Buttons(c.Index)->BoundsRect(), c.Bounds) << c.Index;
    ShowAndPaint(form);

    TInputSim::Click(group->Buttons(3));
    EXPECT_EQ(group->ItemIndex(), 3);
    EXPECT_TRUE(group->Buttons(3)->Checked());
    EXPECT_EQ(clicks, 1);
    TInputSim::Click(group->Buttons(3)); // already chosen: nothing changes
    EXPECT_EQ(clicks, 1);
    // The arrows move to the next button and choose it, as a dialog's radio buttons do.
    TInputSim::PressKey(VK_DOWN);
    EXPECT_EQ(group->ItemIndex(), 4);
    EXPECT_EQ(GetFocus(), group->Buttons(4)->Handle());
    EXPECT_FALSE(group->Buttons(3)->Checked());
    TInputSim::PressKey(VK_UP);
    TInputSim::PressKey(VK_UP);
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_EQ(clicks, 4);
    // Only the chosen button is a tab stop: Tab into the group lands on it.
    EXPECT_TRUE(group->Buttons(2)->TabStop());
    EXPECT_FALSE(group->Buttons(0)->TabStop());
    // ItemIndex set in code checks the button (and clicks, as the platform does).
    group->SetItemIndex(0);
    EXPECT_TRUE(group->Buttons(0)->Checked());
    EXPECT_FALSE(group->Buttons(2)->Checked());
    EXPECT_EQ(clicks, 5);
    group->SetItemIndex(99); // out of range: the last one
    EXPECT_EQ(group->ItemIndex(), 4);
    // Fewer items: the buttons follow, the index stays within them.
    group->Items()->Delete(4);
    group->Items()->Delete(3);
    EXPECT_EQ(group->ButtonCount(), 3);
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_TRUE(group->Buttons(2)->Checked());
    group->Items()->Put(1, "Deux");
    EXPECT_EQ(group->Buttons(1)->Caption(), "Deux");
    group->SetEnabled(false);
    EXPECT_FALSE(group->Buttons(0)->Enabled());
}

TEST_F(StdCtrlsTest, SplitterDragShowsAPatternLineThenResizesItsNeighbour) {
    struct TCase {
        TAlign Align;
        TResizeStyle Style;
        TPoint Drag;  // how far the mouse moves
        int Expected; // the neighbour's size after
    };
    const TCase cases[] = {
        {alLeft, rsPattern, {40, 0}, 120},   {alLeft, rsLine, {-50, 5}, 30},
        {alLeft, rsPattern, {-70, 0}, 0},    {alRight, rsPattern, {30, 0}, 50},
        {alTop, rsUpdate, {0, 20}, 80},      {alBottom, rsPattern, {0, -300}, 267},
        {alLeft, rsPattern, {1000, 0}, 367},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << int(c.Align) << " style " << int(c.Style));
        TForm* form = NewForm(400, 300);
        TPanel* side = TPanel::Create(form);
        side->SetParent(form);
        side->SetAlign(c.Align);
        side->SetWidth(80);
        side->SetHeight(60);
        TSplitter* splitter = TSplitter::Create(form);
        splitter->SetParent(form);
        splitter->SetAlign(c.Align);
        splitter->SetResizeStyle(c.Style);
        if (c.Align == alTop || c.Align == alBottom) splitter->SetHeight(3);
        // Placed beyond the panel, alignment puts it beside it.
        if (c.Align == alLeft) splitter->SetLeft(200);
        if (c.Align == alTop) splitter->SetTop(200);
        TPanel* rest = TPanel::Create(form);
        rest->SetParent(form);
        rest->SetAlign(alClient);
        int moved = 0;
        splitter->OnMoved = [&](TObject*) { ++moved; };
        ShowAndPaint(form);
        const bool across = c.Align == alTop || c.Align == alBottom;
        EXPECT_EQ(splitter->Cursor(), across ? crVSplit : crHSplit);
        const int before = across ? side->Height() : side->Width();
        TInputSim::MouseDown(splitter, mbLeft, 1, 1);
        EXPECT_EQ(splitter->ResizedControl(), side);
        TInputSim::MouseMove(splitter, 1 + c.Drag.X, 1 + c.Drag.Y);
        const int size = c.Style == rsUpdate ? c.Expected : before;
        EXPECT_EQ(across ? side->Height() : side->Width(), size);
        if (c.Style == rsPattern || c.Style == rsLine) {
            // The line stands where the bar will go: the face there is inverted (every
            // other pixel for the pattern), and the bar itself still stands.
            TPoint at{splitter->Left(), splitter->Top()};
            const int shift = c.Expected - before;
            const int sign = c.Align == alLeft || c.Align == alTop ? 1 : -1;
            if (across)
                at.Y += sign * shift;
            else
                at.X += sign * shift;
            at.X += across ? 100 : 1;
            at.Y += across ? 1 : 100;
            const TColor inverted = ColorToRGB(clBtnFace) ^ 0xFFFFFF;
            const TColor a = ControlPixel(form, at.X, at.Y);
            const TColor b = ControlPixel(form, at.X + (across ? 1 : 0), at.Y + (across ? 0 : 1));
            if (c.Style == rsLine) {
                EXPECT_EQ(a, inverted);
                EXPECT_EQ(b, inverted);
            } else {
                EXPECT_NE(a, b);
                EXPECT_TRUE(a == inverted || b == inverted);
            }
        }
        TInputSim::MouseUp(splitter, mbLeft, 1 + c.Drag.X, 1 + c.Drag.Y);
        kvr_detail::PaintPending();
        EXPECT_EQ(across ? side->Height() : side->Width(), c.Expected);
        EXPECT_EQ(splitter->ResizedControl(), nullptr);
        EXPECT_EQ(moved, c.Expected == before ? 0 : 1);
        // The bar stays beside the panel, and the line is gone from the face.
        if (c.Align == alLeft) {
            EXPECT_EQ(splitter->Left(), side->Width());
        }
        if (c.Align == alTop) {
            EXPECT_EQ(splitter->Top(), side->Height());
        }
        for (int x = 0; x < 400; x += 7)
            EXPECT_NE(ControlPixel(form, x, 298), ColorToRGB(clBtnFace) ^ 0xFFFFFF) << x;
        Forms.pop_back();
    }
}

TEST_F(StdCtrlsTest, SplitterRefusedByItsHandlerOrBelowItsMinSizeStopsThere) {
    TForm* form = NewForm(400, 300);
    TPanel* side = TPanel::Create(form);
    side->SetParent(form);
    side->SetAlign(alLeft);
    side->SetWidth(100);
    TSplitter* splitter = TSplitter::Create(form);
    splitter->SetParent(form);
    splitter->SetLeft(150);
    splitter->SetMinSize(50);
    splitter->SetAutoSnap(false);
    splitter->OnCanResize = [](TObject*, int& size, bool& accept) { accept = size <= 150; };
    ShowAndPaint(form);
    TInputSim::MouseDown(splitter, mbLeft, 1, 1);
    TInputSim::MouseMove(splitter, 41, 1);  // 140: accepted
    TInputSim::MouseMove(splitter, 101, 1); // 200: refused, the line stays at 140
    TInputSim::MouseUp(splitter, mbLeft, 101, 1);
    EXPECT_EQ(side->Width(), 140);
    // Without AutoSnap, the smallest is MinSize.
    TInputSim::MouseDown(splitter, mbLeft, 1, 1);
    TInputSim::MouseMove(splitter, -200, 1);
    TInputSim::MouseUp(splitter, mbLeft, -200, 1);
    EXPECT_EQ(side->Width(), 50);
}
