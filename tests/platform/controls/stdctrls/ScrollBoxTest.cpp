// Scroll boxes: the sunken border, the bars their controls need, and scrolling by the bars'
// arrows and track, the wheel, and ranges of their own without AutoScroll.
#include "StdCtrlsFixture.h"

#include "controls/ControlPaint.h"

namespace {

// A screen point on the box's vertical bar: `fromBottom` pixels above its lower end.
TPoint VerticalBarPoint(TScrollBox* box, int fromBottom) {
    TRect w;
    GetWindowRect(box->Handle(), &w);
    const int bar = kvr_detail::ScrollBarSize();
    return {w.Right - 2 - bar / 2, w.Bottom - 2 - fromBottom};
}

bool HasStyle(TWinControl* c, DWORD bit) {
    return (static_cast<DWORD>(GetWindowLong(c->Handle(), GWL_STYLE)) & bit) != 0;
}

} // namespace

TEST_F(StdCtrlsTest, ScrollBoxShowsTheBarsItsControlsNeedAndScrollsThem) {
    TForm* form = NewForm(300, 200);
    TScrollBox* box = TScrollBox::Create(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 150, 104);
    TButton* low = TButton::Create(form);
    low->SetParent(box);
    low->SetBounds(20, 200, 75, 25);
    TPanel* top = TPanel::Create(form);
    top->SetParent(box);
    top->SetAlign(alTop);
    top->SetHeight(20);
    ShowAndPaint(form);
    // Only the height is exceeded: a vertical bar, no horizontal one.
    EXPECT_TRUE(HasStyle(box, WS_VSCROLL));
    EXPECT_FALSE(HasStyle(box, WS_HSCROLL));
    EXPECT_EQ(box->ClientWidth(), 150 - 4 - kvr_detail::ScrollBarSize());
    EXPECT_EQ(top->Width(), box->ClientWidth()); // aligned to the client left by the bar
    // The sunken edge: shadow outside at the top left, highlight at the bottom right.
    TSurface picture = RenderControlToSurface(box);
    EXPECT_EQ(PixelColor(picture.Row(0)[0]), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelColor(picture.Row(103)[149]), ColorToRGB(clBtnHighlight));

    struct TStep {
        const char* What;
        std::function<void()> Do;
        int Top; // where the button is after
    };
    const TStep steps[] = {
        {"the down arrow: one increment", [&] { TInputSim::Click(VerticalBarPoint(box, 4)); }, 192},
        {"the wheel towards the user: three increments",
         [&] { TInputSim::MouseWheel(box, -WHEEL_DELTA); }, 168},
        {"the track below the thumb: a page, no further than the end",
         [&] { TInputSim::Click(VerticalBarPoint(box, kvr_detail::ScrollBarSize() + 3)); },
         box->ClientHeight() - 25},
        {"the wheel far away: back at the start",
         [&] { TInputSim::MouseWheel(box, 20 * WHEEL_DELTA); }, 200},
    };
    for (const TStep& s : steps) {
        s.Do();
        kvr_detail::PaintPending();
        EXPECT_EQ(low->Top(), s.Top) << s.What;
        EXPECT_EQ(top->Top(), 0) << s.What << ": aligned controls stay";
        EXPECT_EQ(box->VertScrollBar()->Position(), 200 - s.Top) << s.What;
    }
    // A larger increment makes larger steps.
    box->VertScrollBar()->SetIncrement(30);
    TInputSim::Click(VerticalBarPoint(box, 4));
    EXPECT_EQ(low->Top(), 170);
    // The control brought into view from below.
    box->VertScrollBar()->SetPosition(0);
    box->ScrollInView(low);
    EXPECT_EQ(low->Top() + low->Height(), box->ClientHeight());
}

TEST_F(StdCtrlsTest, ScrollBoxWithoutAutoScrollScrollsOverItsOwnRange) {
    TForm* form = NewForm(300, 200);
    TScrollBox* box = TScrollBox::Create(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 150, 100);
    box->SetBorderStyle(bsNone);
    TButton* button = TButton::Create(form);
    button->SetParent(box);
    button->SetBounds(10, 10, 75, 25);
    ShowAndPaint(form);
    EXPECT_FALSE(HasStyle(box, WS_VSCROLL)); // everything fits
    EXPECT_EQ(box->ClientWidth(), 150);      // no border
    box->SetAutoScroll(false);
    box->VertScrollBar()->SetRange(400);
    box->HorzScrollBar()->SetRange(600);
    EXPECT_TRUE(HasStyle(box, WS_VSCROLL));
    EXPECT_TRUE(HasStyle(box, WS_HSCROLL));
    box->HorzScrollBar()->SetVisible(false);
    EXPECT_FALSE(HasStyle(box, WS_HSCROLL));
    box->VertScrollBar()->SetPosition(1000); // beyond the range: its end
    EXPECT_EQ(box->VertScrollBar()->Position(), 400 - box->ClientHeight());
    EXPECT_EQ(button->Top(), 10 - (400 - box->ClientHeight()));
    // AutoScroll again: measured from the controls, back at the start.
    box->SetAutoScroll(true);
    EXPECT_EQ(button->Top(), 10);
    EXPECT_FALSE(HasStyle(box, WS_VSCROLL));
}
