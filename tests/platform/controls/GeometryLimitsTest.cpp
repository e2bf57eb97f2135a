// Geometry at the ends of the 32-bit range: stored as given, every sum taken without overflow.
#include <climits>

#include "ControlsFixtures.h"
#include "controls/ExtCtrls.h"

// Results that leave the int range stop at its nearest end instead of wrapping. Bounds at INT_MIN
// with a width of INT_MAX needs no such stop, since the sum is exactly -1.
TEST(GeometryLimits, RectangleArithmeticHoldsToTheIntRange) {
    struct Case {
        const char* Label;
        TRect Got, Expected;
    };
    // The rectangle is taken by value and returned after the comma, so each row of the table gets
    // its own changed copy. Deflating by INT_MIN turns -5 into INT_MAX - 4 and 5 into INT_MIN + 5:
    // the sides cross and are left crossed.
    auto inflated = [](TRect r, int dx, int dy) { return InflateRect(&r, dx, dy), r; };
    auto offset = [](TRect r, int dx, int dy) { return OffsetRect(&r, dx, dy), r; };
    const Case cases[] = {
        {"bounds past the right end",
         Bounds(INT_MAX, INT_MAX, INT_MAX, INT_MAX),
         {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
        {"bounds past the left end",
         Bounds(INT_MIN, INT_MIN, INT_MIN, -1),
         {INT_MIN, INT_MIN, INT_MIN, INT_MIN}},
        {"bounds that just fit", Bounds(INT_MIN, 0, INT_MAX, INT_MAX), {INT_MIN, 0, -1, INT_MAX}},
        {"inflated by the most",
         inflated({-5, -5, 5, 5}, INT_MAX, INT_MAX),
         {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {"deflated by the most",
         inflated({-5, -5, 5, 5}, INT_MIN, INT_MIN),
         {INT_MAX - 4, INT_MAX - 4, INT_MIN + 5, INT_MIN + 5}},
        {"inflated past both ends",
         inflated({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 1, 1),
         {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {"offset by the most",
         offset({1, 2, 3, 4}, INT_MAX, INT_MIN),
         {INT_MAX, INT_MIN + 2, INT_MAX, INT_MIN + 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Got, c.Expected) << c.Label;
    // The true width is 2^32 - 1, which no int can hold, so it stops at INT_MAX. The reversed
    // rectangle stops at INT_MIN in the same way.
    EXPECT_EQ(TRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}).Width(), INT_MAX);
    EXPECT_EQ(TRect({INT_MAX, INT_MAX, INT_MIN, INT_MIN}).Height(), INT_MIN);
}

TEST_F(ControlsTest, ExtremeBoundsAreStoredAsGivenAndMeasuredWithoutOverflow) {
    TForm* form = NewForm();
    struct Case {
        int Left, Top, Width, Height;
        TRect Bounds;
    } cases[] = {
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, {INT_MIN, INT_MIN, -1, -1}},
        {INT_MAX - 1, 0, 2, 1, {INT_MAX - 1, 0, INT_MAX, 1}},
        {INT_MIN, INT_MAX, 0, 0, {INT_MIN, INT_MAX, INT_MIN, INT_MAX}},
    };
    for (const Case& c : cases) {
        TOwned<TPanel> panel(TPanel::Create(form));
        panel->SetParent(form);
        panel->SetBounds(c.Left, c.Top, c.Width, c.Height);
        // Left and width come back as given even when their sum does not fit. At INT_MAX - 1 with
        // width 2 only the right edge of the rectangle is cut, to INT_MAX.
        EXPECT_EQ(panel->Left(), c.Left);
        EXPECT_EQ(panel->Width(), c.Width);
        EXPECT_EQ(panel->BoundsRect(), c.Bounds) << c.Left << "," << c.Width;
        // In that case the rectangle is just 1 wide, so setting it back need not restore the width
        // of 2. Only the rectangle has to stay the same.
        panel->SetBoundsRect(panel->BoundsRect());
        EXPECT_EQ(panel->BoundsRect(), c.Bounds);
    }
}

TEST_F(ControlsTest, ClientSizesAtTheLimitsKeepTheFrameWithinRange) {
    TForm* form = NewForm();
    // Measured on the form itself, so the last width check holds for any frame size.
    const int frameWidth = form->Width() - form->ClientWidth();
    ASSERT_GT(frameWidth, 0);
    form->SetClientSize(INT_MAX, INT_MAX);
    EXPECT_EQ(form->Width(), INT_MAX);
    EXPECT_EQ(form->Height(), INT_MAX);
    form->SetClientSize(INT_MIN, INT_MIN);
    EXPECT_EQ(form->Width(), 0); // no window is narrower than nothing
    // Back to ordinary numbers, to show that the extremes left no lasting damage to the relation
    // between client and outer size.
    form->SetBounds(0, 0, 400, 300);
    form->SetClientWidth(300);
    EXPECT_EQ(form->ClientWidth(), 300);
    EXPECT_EQ(form->Width(), 300 + frameWidth);

    // A panel whose border and bevels add up past the range aligns its child all the same.
    TOwned<TPanel> panel(TPanel::Create(form));
    panel->SetParent(form);
    panel->SetBounds(0, 0, 100, 100);
    panel->SetBorderWidth(INT_MAX);
    panel->SetBevelWidth(INT_MAX);
    TOwned<TPanel> inner(TPanel::Create(form));
    inner->SetParent(panel.get());
    inner->SetAlign(alClient);
    // The borders eat far more than 100 pixels, and the child must end at zero, not at a negative
    // or wrapped size.
    EXPECT_EQ(inner->Width(), 0);
    EXPECT_EQ(inner->Height(), 0);
}
