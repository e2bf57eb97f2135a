/*
 * Checks how simulated mouse and keyboard input is routed: hit testing, capture, enter and leave,
 * focus, tab order and modal disabling. The fixture builds one small form whose controls write
 * their events to a shared log, and the tests search that log by text such as "B:Click". Since the
 * log only grows, a test clears it between phases so that an earlier event cannot satisfy or spoil
 * a later check.
 */
#include "ControlsFixtures.h"

class InputTest : public ControlsTest {
protected:
    // Builds A and B side by side, Inner inside A, and the graphic control G below them. The form
    // is shown and its messages are handled before the log is cleared, so a test starts without
    // the events of creation and showing.
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm(300, 200);
        a = AddControl(form, "A", 10, 10, 60, 20);
        b = AddControl(form, "B", 100, 10, 60, 20);
        g = TTestGraphic::Create(form);
        g->SetName("G");
        g->SetBounds(10, 100, 40, 40);
        g->SetParent(form);
        inner = AddControl(a, "Inner", 5, 5, 20, 10);
        form->Show();
        Application->ProcessMessages();
        Log().Clear();
    }
    TForm* form = nullptr;
    TTestControl *a = nullptr, *b = nullptr, *inner = nullptr;
    TTestGraphic* g = nullptr;
};

TEST_F(InputTest, ClickHitsTheDeepestControlUnderThePoint) {
    TInputSim::Click(b, 3, 4);
    EXPECT_TRUE(Log().Has("B:Down 3,4"));
    EXPECT_TRUE(Log().Has("B:Click"));
    EXPECT_FALSE(Log().Has("A:Click"));
    Log().Clear();
    TInputSim::Click(inner, 2, 2);
    EXPECT_TRUE(Log().Has("Inner:Click"));
    EXPECT_FALSE(Log().Has("A:Click"));
    Log().Clear();
    TInputSim::Click(g, 5, 6);
    EXPECT_TRUE(Log().Has("G:Down 5,6"));
    EXPECT_TRUE(Log().Has("G:Click"));
}

TEST_F(InputTest, ShiftStateArrivesWithTheMouse) {
    // Inner spans 5 to 25 across A, so x = 40 misses it and A itself gets the press.
    TInputSim::Click(a, 40, 4, mbLeft, {ssShift});
    EXPECT_TRUE(Log().Has("A:Down 40,4 shift"));
}

TEST_F(InputTest, DisabledChildLetsItsParentHaveTheClick) {
    inner->SetEnabled(false);
    // The point still lies over Inner, but a disabled child is passed over and the click lands on
    // its parent.
    TInputSim::Click(inner, 2, 2);
    EXPECT_FALSE(Log().Has("Inner:Click"));
    EXPECT_TRUE(Log().Has("A:Click"));
    g->SetEnabled(false);
    Log().Clear();
    TInputSim::Click(g, 5, 5);
    EXPECT_FALSE(Log().Has("G:Click"));
}

TEST_F(InputTest, CaptureKeepsTheMouseDuringADrag) {
    TInputSim::MouseMove(a, 30, 10);
    TInputSim::MouseDown(a, mbLeft, 30, 10);
    EXPECT_TRUE(a->ControlState().Contains(csLButtonDown));
    EXPECT_EQ(GetCapture(), a->Handle());
    Log().Clear();
    TInputSim::MouseMove(b, 5, 5); // over B, but A has the mouse
    // B's point in A's coordinates: by the bounds, 5,5 in B is 105,15 on the form and so 95,5 in
    // A. It is computed, not written out, so that it follows the layout.
    TPoint inA = a->ScreenToClient(TInputSim::ScreenPoint(b, 5, 5));
    EXPECT_TRUE(Log().Has("A:Move " + std::to_string(inA.X) + "," + std::to_string(inA.Y)));
    EXPECT_FALSE(Log().Has("B:Move 5,5"));
    TInputSim::MouseUp(b, mbLeft, 5, 5);
    EXPECT_TRUE(Log().Has("A:Up " + std::to_string(inA.X) + "," + std::to_string(inA.Y)));
    EXPECT_FALSE(Log().Has("A:Click")); // released outside
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(a->ControlState().Contains(csLButtonDown));
}

// A graphic control has no window of its own, so the capture is asked for with GetCaptureControl
// and not by comparing handles. The release over B must go to G, give no click, and end the
// capture.
TEST_F(InputTest, GraphicControlCapturesThroughItsParent) {
    TInputSim::MouseDown(g, mbLeft, 5, 5);
    EXPECT_EQ(GetCaptureControl(), g);
    TInputSim::MouseUp(b, mbLeft, 1, 1);
    EXPECT_FALSE(Log().Has("G:Click"));
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_FALSE(Log().Has("B:Up 1,1"));
}

TEST_F(InputTest, MouseEnterAndLeaveFollowTheMouse) {
    TInputSim::MouseMove(a, 40, 15);
    TInputSim::MouseMove(b, 5, 5);
    TInputSim::MouseMove(g, 5, 5);
    std::vector<std::string> expected = {"A:MouseEnter", "A:MouseLeave", "B:MouseEnter",
                                         "B:MouseLeave", "G:MouseEnter"};
    std::vector<std::string> seen;
    // Keeps the enter and leave lines only; "A:Move" does not contain "Mouse". The whole sequence
    // is then compared, so an extra or swapped event fails the test.
    for (const auto& l : Log().Lines)
        if (l.find("Mouse") != std::string::npos) seen.push_back(l);
    EXPECT_EQ(seen, expected);
}

TEST_F(InputTest, DoubleClickAndWheel) {
    TInputSim::DoubleClick(a, 30, 5);
    int clicks = 0;
    for (const auto& l : Log().Lines)
        clicks += l == "A:Click";
    EXPECT_EQ(clicks, 1); // the second press is a double click, not a click
    bool down = false;
    a->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& handled) {
        down = handled = true;
    };
    a->SetFocus();
    // A negative delta is a turn towards the user, which raises the wheel-down event.
    TInputSim::MouseWheel(a, -WHEEL_DELTA);
    EXPECT_TRUE(down);
}

TEST_F(InputTest, KeysGoToTheFocusedControl) {
    b->SetFocus();
    TInputSim::TypeText("hi");
    // Key-down carries the virtual key, which is 72 ('H') for a small h too; only key-press
    // carries the typed character.
    EXPECT_TRUE(Log().Has("B:KeyDown 72"));
    EXPECT_TRUE(Log().Has("B:KeyPress h"));
    EXPECT_TRUE(Log().Has("B:KeyPress i"));
    EXPECT_FALSE(Log().Has("A:KeyPress h"));
    Log().Clear();
    form->SetKeyPreview(true);
    Word seen = 0;
    form->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
        seen = key;
        // A zeroed key stops here: 'X' is 88, and B must not log that key-down.
        key = 0; // eaten by the form
    };
    TInputSim::PressKey('X');
    EXPECT_EQ(seen, 'X');
    EXPECT_FALSE(Log().Has("B:KeyDown 88"));
}

TEST_F(InputTest, TabMovesFocusInTabOrderAndExitPrecedesEnter) {
    for (TTestControl* c : {a, b, inner})
        c->SetTabStop(true);
    // Putting B first pushes A from 0 to 1. Tab then goes B, A, Inner and back to B, since a
    // control's children follow it.
    b->SetTabOrder(0); // order: B, A (with Inner inside)
    EXPECT_EQ(a->TabOrder(), 1);
    b->SetFocus();
    Log().Clear();
    TInputSim::PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), a->Handle());
    ASSERT_GE(Log().Index("A:Enter"), 0);
    EXPECT_LT(Log().Index("B:Exit"), Log().Index("A:Enter"));
    TInputSim::PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), inner->Handle());
    EXPECT_FALSE(Log().Has("A:Exit")); // Inner lies inside A: A is not left
    TInputSim::PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), b->Handle()); // wraps around
    EXPECT_LT(Log().Index("Inner:Exit"), Log().Index("A:Exit"));
    Log().Clear();
    // Backwards from B wraps to the last stop, Inner. Focus enters from the outside in, so A's
    // enter comes before Inner's although A never gets the focus itself.
    TInputSim::PressKey(VK_TAB, {ssShift});
    EXPECT_EQ(GetFocus(), inner->Handle());
    EXPECT_LT(Log().Index("B:Exit"), Log().Index("A:Enter"));
    EXPECT_LT(Log().Index("A:Enter"), Log().Index("Inner:Enter"));
}

TEST_F(InputTest, ControlThatWantsTabKeepsIt) {
    a->SetTabStop(true);
    b->SetTabStop(true);
    // This dialog code claims the Tab key for the control, so it arrives as an ordinary key-down
    // (9) and the focus stays, although B is a tab stop.
    a->DlgCode = DLGC_WANTTAB;
    a->SetFocus();
    TInputSim::PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), a->Handle());
    EXPECT_TRUE(Log().Has("A:KeyDown 9"));
}

TEST_F(InputTest, ClickOnAWindowDisabledByADialogBeeps) {
    TForm* dialog = NewForm(100, 50);
    // The driver runs while the dialog is modal and the main form is disabled. It never closes the
    // dialog, which therefore ends with mrCancel.
    SetModalDriver([&](TCustomForm&) { TInputSim::Click(b, 5, 5); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_FALSE(Log().Has("B:Click"));
    ASSERT_EQ(GetBeeps().size(), 1u);
    ClearBeeps();
    EXPECT_TRUE(GetBeeps().empty());
    EXPECT_TRUE(IsWindowEnabled(form->Handle())); // enabled again afterwards
}
