/*
 * Drives a two-halved spin button with simulated mouse input and a test clock, and checks its
 * click events, its look and its pixels. NewButton builds a shown button whose handlers log each
 * click with the time since Start, so a test presses, advances the clock and compares Events. The
 * drawing tests read the strip, a bitmap of four cells side by side indexed by the button's state,
 * and compare the screen with it. A left press starts a repeat timer, which must be gone once the
 * press ends.
 */
#include <set>
#include <stdexcept>
#include <utility>

#include "ControlsFixture.h"
#include "controls/pKVRSpinEdit.h"

namespace {
class SpinButtonTest : public EditorControlsTest {
protected:
    // The arrow size is set before the first paint, which builds the strip, so the arrows are in
    // it without a call to BuildBitmap. Settle runs before Start is taken, so event times count
    // from a finished setup.
    TKVRSpinButton* NewButton(int width = 20, int height = 20, Byte size = 3) {
        TForm* form = NewForm();
        TKVRSpinButton* b = TKVRSpinButton::Create(form);
        b->FTriangleSize = size;
        b->SetParent(form);
        b->SetBounds(10, 10, width, height);
        b->SetOnTopClick([this](TObject*) { Events.push_back({'T', Clock.NowMs() - Start}); });
        b->SetOnBottomClick([this](TObject*) { Events.push_back({'B', Clock.NowMs() - Start}); });
        Settle();
        Start = Clock.NowMs();
        return b;
    }
    // One entry per click: T for the upper half, B for the lower, with the milliseconds since
    // Start. A test that reuses the list clears it first.
    std::vector<std::pair<char, uint64_t>> Events;
    uint64_t Start = 0;
};

using TPixelSet = std::set<std::pair<int, int>>;

// The black pixels of one cell of the strip, inside the edges of both halves.
TPixelSet ArrowPixels(TKVRSpinButton* b, int cell) {
    TPixelSet black;
    const int W = b->Width(), H = b->Height();
    for (int y = 0; y < H; ++y)
        for (int x = 2; x < W - 2; ++x) {
            // For H = 20 this takes rows 2 to 7 and 12 to 17, leaving out two rows at each edge of
            // a half so that edge lines are not counted as arrow pixels.
            bool inner = (y >= 2 && y <= H / 2 - 3) || (y >= H / 2 + 2 && y <= H - 3);
            if (inner && b->Strip()->Canvas()->Pixels(cell * W + x, y) == clBlack)
                black.insert({x, y});
        }
    return black;
}

// Each tuple is a row, its first column and its last column, both included: {5, 8, 12} gives five
// pixels in row 5.
TPixelSet Rows(std::initializer_list<std::tuple<int, int, int>> rows) {
    TPixelSet s;
    for (auto [y, from, to] : rows)
        for (int x = from; x <= to; ++x)
            s.insert({x, y});
    return s;
}
} // namespace

TEST_F(SpinButtonTest, StartsAsTheSpinEditExpects) {
    TOwned<TKVRSpinButton> b(TKVRSpinButton::Create(nullptr));
    EXPECT_EQ(b->Width(), 20);
    EXPECT_EQ(b->Height(), 20);
    EXPECT_EQ(b->FInterval, 100);
    EXPECT_EQ(b->FTriangleSize, 0);
    EXPECT_EQ(b->State(), sbsNormal);
    EXPECT_EQ(b->RepeatTimer(), nullptr);
}

TEST_F(SpinButtonTest, HoldingAHalfRepeatsAfterTheFirstLongerWait) {
    TKVRSpinButton* b = NewButton();
    TInputSim::MouseDown(b, mbLeft, 10, 15);
    EXPECT_EQ(b->State(), sbsBottomDown);
    Clock.Advance(550);
    using E = std::vector<std::pair<char, uint64_t>>;
    // With an interval of 100 the first repeat comes 300 after the press and the next ones 100
    // apart. The 550 advanced end before the tick due at 600.
    EXPECT_EQ(Events, (E{{'B', 0}, {'B', 300}, {'B', 400}, {'B', 500}}));
    TInputSim::MouseUp(b, mbLeft, 10, 15);
    EXPECT_EQ(b->State(), sbsNormal);
    EXPECT_EQ(b->RepeatTimer(), nullptr);
    Clock.Advance(1000);
    EXPECT_EQ(Events.size(), 4u);

    // The interval is read at each press and each tick.
    Events.clear();
    b->FInterval = 50;
    Start = Clock.NowMs();
    TInputSim::MouseDown(b, mbLeft, 10, 2);
    Clock.Advance(360);
    // The first wait is 200 longer than the interval here too: 200 + 50 = 250, then every 50. The
    // next tick would come at 400, past the 360 advanced.
    EXPECT_EQ(Events, (E{{'T', 0}, {'T', 250}, {'T', 300}, {'T', 350}}));
    TInputSim::MouseUp(b, mbLeft, 10, 2);
}

TEST_F(SpinButtonTest, ThePressShowsOnlyOverItsOwnHalf) {
    TKVRSpinButton* b = NewButton();
    TInputSim::MouseDown(b, mbLeft, 10, 3);
    ASSERT_EQ(Events.size(), 1u);
    TInputSim::MouseMove(b, 10, 16);
    EXPECT_EQ(b->State(), sbsNormal);
    // The ticks at 300, 400, 500 and 600 all fall into this span. The timer keeps running through
    // them, which is why a single interval is enough once the pointer is back.
    Clock.Advance(600);
    EXPECT_EQ(Events.size(), 1u); // the ticks fire nothing over the other half
    // Row 3 is in the pressed half, but column 30 lies beyond the width of 20, so the row alone
    // does not decide the look.
    TInputSim::MouseMove(b, 30, 3);
    EXPECT_EQ(b->State(), sbsNormal);
    TInputSim::MouseMove(b, 10, 3);
    EXPECT_EQ(b->State(), sbsTopDown);
    Clock.Advance(100); // the repeat resumes with the next tick
    ASSERT_EQ(Events.size(), 2u);
    EXPECT_EQ(Events[1].first, 'T');
    // Released outside: the tracking ends, the look stays as the last move left it.
    TInputSim::MouseMove(b, 30, 3);
    TInputSim::MouseUp(b, mbLeft, 30, 3);
    EXPECT_EQ(b->State(), sbsNormal);
    EXPECT_EQ(b->RepeatTimer(), nullptr); // freed with the end of the tracking
    Clock.Advance(500);
    EXPECT_EQ(Events.size(), 2u);
    // The next press starts over.
    TInputSim::MouseDown(b, mbLeft, 10, 16);
    EXPECT_EQ(b->State(), sbsBottomDown);
    EXPECT_NE(b->RepeatTimer(), nullptr);
    TInputSim::MouseUp(b, mbLeft, 10, 16);
    EXPECT_EQ(Events.size(), 3u);
}

TEST_F(SpinButtonTest, TheMiddleRowBelongsToTheUpperHalf) {
    struct TCase {
        int Height, Y;
        char Fired;
        Byte Look;
    };
    // 20 / 2 and 21 / 2 both give 10, and row 10 still fires the upper half, so the lower half
    // starts at H / 2 + 1 for even and odd heights alike.
    for (TCase c : {TCase{20, 10, 'T', sbsTopDown}, TCase{20, 11, 'B', sbsBottomDown},
                    TCase{21, 10, 'T', sbsTopDown}, TCase{21, 11, 'B', sbsBottomDown},
                    TCase{20, 0, 'T', sbsTopDown}, TCase{20, 19, 'B', sbsBottomDown}}) {
        SCOPED_TRACE(testing::Message() << "H " << c.Height << " y " << c.Y);
        Events.clear();
        TKVRSpinButton* b = NewButton(20, c.Height);
        TInputSim::MouseDown(b, mbLeft, 5, c.Y);
        ASSERT_EQ(Events.size(), 1u);
        EXPECT_EQ(Events[0].first, c.Fired);
        EXPECT_EQ(b->State(), c.Look);
        TInputSim::MouseUp(b, mbLeft, 5, c.Y);
    }
}

TEST_F(SpinButtonTest, ArrowPixelsOfTheNormalAndPressedCells) {
    TKVRSpinButton* b = NewButton();
    b->BuildBitmap();
    EXPECT_EQ(b->Strip()->Width(), 80);
    EXPECT_EQ(b->Strip()->Height(), 20);
    // Size 3 gives three rows of 1, 3 and 5 pixels centred on column 10. The lower arrow is the
    // same shape upside down.
    const TPixelSet up = Rows({{3, 10, 10}, {4, 9, 11}, {5, 8, 12}});
    const TPixelSet down = Rows({{13, 8, 12}, {14, 9, 11}, {15, 10, 10}});
    TPixelSet normal = up;
    normal.insert(down.begin(), down.end());
    EXPECT_EQ(ArrowPixels(b, sbsNormal), normal);
    // A pressed arrow moves one pixel right and one down: the tip goes from (10, 3) to (11, 4).
    // The arrow of the other half stays in place.
    TPixelSet topDown = Rows({{4, 11, 11}, {5, 10, 12}, {6, 9, 13}});
    topDown.insert(down.begin(), down.end());
    EXPECT_EQ(ArrowPixels(b, sbsTopDown), topDown);
    TPixelSet bottomDown = Rows({{14, 9, 13}, {15, 10, 12}, {16, 11, 11}});
    bottomDown.insert(up.begin(), up.end());
    EXPECT_EQ(ArrowPixels(b, sbsBottomDown), bottomDown);
    // The disabled cell draws grey arrows over a light shadow; no black at all.
    EXPECT_TRUE(ArrowPixels(b, sbsDisabled).empty());
    EXPECT_EQ(b->Strip()->Canvas()->Pixels(3 * 20 + 10, 3), Rgb(clGrayText));
    // The shadow is the arrow moved by one pixel each way. (11, 5) lies in both shapes and must be
    // grey, so the arrow is on top; (13, 6) lies in the shadow alone.
    EXPECT_EQ(b->Strip()->Canvas()->Pixels(3 * 20 + 11, 5), Rgb(clGrayText));
    EXPECT_EQ(b->Strip()->Canvas()->Pixels(3 * 20 + 13, 6), Rgb(clHighlightText));
    // Rows 0 and H div 2 keep the face colour.
    for (int x = 0; x < 80; ++x) {
        EXPECT_EQ(b->Strip()->Canvas()->Pixels(x, 0), Rgb(clBtnFace)) << x;
        EXPECT_EQ(b->Strip()->Canvas()->Pixels(x, 10), Rgb(clBtnFace)) << x;
    }
    // What the screen shows is the cell of the current look.
    EXPECT_EQ(ScreenPixel(b, 10, 3), clBlack);
    // (13, 6) is outside the normal arrow but is the right end of the pressed one, and (10, 3) is
    // the reverse, so the two pixels tell the looks apart.
    EXPECT_EQ(ScreenPixel(b, 13, 6), Rgb(clBtnFace));
    TInputSim::MouseDown(b, mbLeft, 10, 3);
    EXPECT_EQ(ScreenPixel(b, 13, 6), clBlack);
    EXPECT_EQ(ScreenPixel(b, 10, 3), Rgb(clBtnFace));
    TInputSim::MouseUp(b, mbLeft, 10, 3);
}

TEST_F(SpinButtonTest, ArrowSizesOutsideTwoToFifteenDrawNothing) {
    TKVRSpinButton* b = NewButton(30, 40);
    b->FTriangleSize = 0;
    b->BuildBitmap();
    // A copy of the strip without arrows is the baseline. It has to be a copy, since BuildBitmap
    // redraws the button's own strip below.
    TOwned<TBitmap> plain(TBitmap::Create());
    plain->Assign(b->Strip());
    for (int size : {1, 2, 15, 16}) {
        SCOPED_TRACE(size);
        b->FTriangleSize = static_cast<Byte>(size);
        // The size is written straight to the field, so the strip must be built by hand to take it
        // up.
        b->BuildBitmap();
        bool differs = false;
        for (int y = 0; y < 40 && !differs; ++y)
            for (int x = 0; x < 120 && !differs; ++x)
                differs = b->Strip()->Canvas()->Pixels(x, y) != plain->Canvas()->Pixels(x, y);
        EXPECT_EQ(differs, size == 2 || size == 15);
    }
}

TEST_F(SpinButtonTest, DisablingDuringAPressShowsTheDisabledLookAndStopsTheRepeat) {
    TKVRSpinButton* b = NewButton();
    TInputSim::MouseDown(b, mbLeft, 10, 15);
    Clock.Advance(300);
    // One event from the press at 0 and one from the first repeat at 300, so the timer is known to
    // be running when the button is disabled.
    ASSERT_EQ(Events.size(), 2u);
    b->SetEnabled(false);
    EXPECT_EQ(b->State(), sbsDisabled);
    EXPECT_EQ(b->RepeatTimer(), nullptr);
    // (10, 15) is the tip of the lower arrow: grey in the disabled cell, black in the normal one.
    EXPECT_EQ(ScreenPixel(b, 10, 15), Rgb(clGrayText));
    Clock.Advance(1000);
    EXPECT_EQ(Events.size(), 2u);
    TInputSim::MouseUp(b, mbLeft, 10, 15);
    b->SetEnabled(true);
    EXPECT_EQ(b->State(), sbsNormal);
    EXPECT_EQ(ScreenPixel(b, 10, 15), clBlack);
}

TEST_F(SpinButtonTest, RightButtonIsIgnoredButItsReleaseEndsALeftPress) {
    TKVRSpinButton* b = NewButton();
    TInputSim::MouseDown(b, mbRight, 10, 15);
    TInputSim::MouseUp(b, mbRight, 10, 15);
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(b->State(), sbsNormal);

    TInputSim::MouseDown(b, mbLeft, 10, 15);
    ASSERT_EQ(Events.size(), 1u);
    TInputSim::MouseUp(b, mbRight, 10, 15);
    EXPECT_EQ(b->State(), sbsNormal);
    EXPECT_EQ(b->RepeatTimer(), nullptr);
    Clock.Advance(1000);
    EXPECT_EQ(Events.size(), 1u);
    TInputSim::MouseUp(b, mbLeft, 10, 15);
}

TEST_F(SpinButtonTest, AnErrorDuringARepeatStopsItAndReachesTheCaller) {
    TKVRSpinButton* b = NewButton();
    int calls = 0;
    b->SetOnBottomClick([&](TObject*) {
        // The first call comes from the press itself and the second from the tick at 300, so the
        // error leaves through Clock.Advance.
        if (++calls == 2) throw std::runtime_error("handler failed");
    });
    TInputSim::MouseDown(b, mbLeft, 10, 15);
    EXPECT_THROW(Clock.Advance(300), std::runtime_error);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(b->RepeatTimer(), nullptr);
    Clock.Advance(1000);
    EXPECT_EQ(calls, 2);
    TInputSim::MouseUp(b, mbLeft, 10, 15);
}

TEST_F(SpinButtonTest, TheStripIsBuiltOncePerSize) {
    TKVRSpinButton* b = NewButton();
    ASSERT_EQ(b->Strip()->Width(), 80); // built by the first paint
    // A mark in the strip shows on the next paints: they copy the strip, they do not rebuild it.
    b->Strip()->Canvas()->SetPixels(2, 3, clRed);
    b->Invalidate();
    Settle();
    EXPECT_EQ(ScreenPixel(b, 2, 3), clRed);
    TInputSim::MouseDown(b, mbLeft, 10, 3);
    TInputSim::MouseUp(b, mbLeft, 10, 3);
    EXPECT_EQ(ScreenPixel(b, 2, 3), clRed);
    // A new size builds it again.
    b->SetBounds(b->Left(), b->Top(), 24, 30);
    Settle();
    // Four cells of the new width: 4 * 24 = 96.
    EXPECT_EQ(b->Strip()->Width(), 96);
    EXPECT_EQ(b->Strip()->Height(), 30);
    EXPECT_NE(ScreenPixel(b, 2, 3), clRed);
}
