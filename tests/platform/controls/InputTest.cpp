/*
 * Plays mouse and keyboard input against a small form and checks which control gets it, in which
 * order and in whose coordinates. The fixture builds the same layout for each test, shows it and
 * empties the log, so the log then holds only what the test caused. Simulated input goes through
 * hit testing, capture, focus and dialog keys before a control writes its log line. Some tests
 * step in along that path with a form hook, a replaced window procedure or a modal driver.
 */
#include "ControlsFixtures.h"
#include "controls/StdCtrls.h"

class InputTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm(300, 200);
        a = AddControl(form, "A", 10, 10, 60, 20);
        b = AddControl(form, "B", 100, 10, 60, 20);
        g = TTestGraphic::Create(form);
        g->SetName("G");
        g->SetBounds(10, 100, 40, 40);
        g->SetParent(form);
        // Placed in A, not in the form, so it covers 5 to 25 across and 5 to 15 down in A's own
        // coordinates. Clicks meant for A have to avoid that area.
        inner = AddControl(a, "Inner", 5, 5, 20, 10);
        form->Show();
        Application->ProcessMessages();
        // Showing the form can log lines of its own, such as focus changes, which must not count
        // in a test.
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
    TInputSim::Click(a, 40, 4, mbLeft, {ssShift});
    EXPECT_TRUE(Log().Has("A:Down 40,4 shift"));
}

TEST_F(InputTest, DisabledChildLetsItsParentHaveTheClick) {
    inner->SetEnabled(false);
    // The point is still inside Inner, but a disabled child is skipped in the search, so its
    // parent is hit instead.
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
    // The point is translated to A, which holds the capture: 5,5 in B is 105,15 on the form and so
    // 95,5 in A. Coordinates beyond a control's own width are normal while it is dragging.
    TPoint inA = a->ScreenToClient(TInputSim::ScreenPoint(b, 5, 5));
    EXPECT_TRUE(Log().Has("A:Move " + std::to_string(inA.X) + "," + std::to_string(inA.Y)));
    EXPECT_FALSE(Log().Has("B:Move 5,5"));
    TInputSim::MouseUp(b, mbLeft, 5, 5);
    EXPECT_TRUE(Log().Has("A:Up " + std::to_string(inA.X) + "," + std::to_string(inA.Y)));
    EXPECT_FALSE(Log().Has("A:Click")); // released outside
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(a->ControlState().Contains(csLButtonDown));
}

TEST_F(InputTest, GraphicControlCapturesThroughItsParent) {
    TInputSim::MouseDown(g, mbLeft, 5, 5);
    // A graphic control has no window to capture with, so the holder is asked for as a control and
    // not as a handle.
    EXPECT_EQ(GetCaptureControl(), g);
    TInputSim::MouseUp(b, mbLeft, 1, 1);
    EXPECT_FALSE(Log().Has("G:Click"));
    EXPECT_EQ(GetCaptureControl(), nullptr);
    // The release happened over B, but the capture was still on when it came, so B must not see
    // it.
    EXPECT_FALSE(Log().Has("B:Up 1,1"));
}

TEST_F(InputTest, MouseEnterAndLeaveFollowTheMouse) {
    TInputSim::MouseMove(a, 40, 15);
    TInputSim::MouseMove(b, 5, 5);
    TInputSim::MouseMove(g, 5, 5);
    std::vector<std::string> expected = {"A:MouseEnter", "A:MouseLeave", "B:MouseEnter",
                                         "B:MouseLeave", "G:MouseEnter"};
    std::vector<std::string> seen;
    // Picks out enter and leave lines in log order. Plain moves are logged as Move and do not
    // match, and the leave must come before the next control's enter.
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
    // A negative delta means the wheel was turned towards the user, which raises the down event.
    TInputSim::MouseWheel(a, -WHEEL_DELTA);
    EXPECT_TRUE(down);
}

TEST_F(InputTest, KeysGoToTheFocusedControl) {
    b->SetFocus();
    TInputSim::TypeText("hi");
    // A key down carries the key code, 72 for the H key whatever its case. The character arrives
    // separately as a key press with the small h.
    EXPECT_TRUE(Log().Has("B:KeyDown 72"));
    EXPECT_TRUE(Log().Has("B:KeyPress h"));
    EXPECT_TRUE(Log().Has("B:KeyPress i"));
    EXPECT_FALSE(Log().Has("A:KeyPress h"));
    Log().Clear();
    form->SetKeyPreview(true);
    Word seen = 0;
    form->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
        seen = key;
        key = 0; // eaten by the form
    };
    TInputSim::PressKey('X');
    // With key preview the form sees the key before the focused control. Zeroing it there ends its
    // journey, so B never logs 88.
    EXPECT_EQ(seen, 'X');
    EXPECT_FALSE(Log().Has("B:KeyDown 88"));
}

TEST_F(InputTest, TabMovesFocusInTabOrderAndExitPrecedesEnter) {
    for (TTestControl* c : {a, b, inner})
        c->SetTabStop(true);
    b->SetTabOrder(0); // order: B, A (with Inner inside)
    // Moving B to the front pushes A from 0 to 1 without a call on A.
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
    // Leaving runs from the inside out, Inner before A. Entering runs from the outside in, as the
    // last check shows for the way back.
    EXPECT_LT(Log().Index("Inner:Exit"), Log().Index("A:Exit"));
    Log().Clear();
    TInputSim::PressKey(VK_TAB, {ssShift});
    EXPECT_EQ(GetFocus(), inner->Handle());
    EXPECT_LT(Log().Index("B:Exit"), Log().Index("A:Enter"));
    EXPECT_LT(Log().Index("A:Enter"), Log().Index("Inner:Enter"));
}

TEST_F(InputTest, ControlThatWantsTabKeepsIt) {
    a->SetTabStop(true);
    b->SetTabStop(true);
    // This is the control's answer when asked which keys it wants. Tab then reaches it as key 9
    // and the focus stays.
    a->DlgCode = DLGC_WANTTAB;
    a->SetFocus();
    TInputSim::PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), a->Handle());
    EXPECT_TRUE(Log().Has("A:KeyDown 9"));
}

TEST_F(InputTest, ClickOnAWindowDisabledByADialogBeeps) {
    TForm* dialog = NewForm(100, 50);
    // While the dialog is modal the other form's window is disabled, so the click reaches no
    // control and gives a single beep.
    SetModalDriver([&](TCustomForm&) { TInputSim::Click(b, 5, 5); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_FALSE(Log().Has("B:Click"));
    ASSERT_EQ(GetBeeps().size(), 1u);
    // The record of beeps is shared, so it is emptied for whatever runs next.
    ClearBeeps();
    EXPECT_TRUE(GetBeeps().empty());
    EXPECT_TRUE(IsWindowEnabled(form->Handle())); // enabled again afterwards
}

TEST_F(InputTest, FreeingTheFocusedControlLeavesNothingBehind) {
    a->SetTabStop(true);
    b->SetTabStop(true);
    a->SetFocus();
    EXPECT_EQ(form->ActiveControl(), a);
    a->Free(); // takes Inner with it
    EXPECT_EQ(form->ActiveControl(), nullptr);
    // The focus falls back to the form's window, so the next Tab has a live place to start from.
    // The mouse and active control must likewise not point to the freed A or Inner.
    EXPECT_EQ(GetFocus(), form->Handle());
    TInputSim::PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), b->Handle());
    TInputSim::MouseMove(form, 15, 15); // where A was
    EXPECT_EQ(kvr_detail::MouseControl(), form);
}

TEST_F(InputTest, TopOfTheZOrderGetsTheClick) {
    TTestControl* over = AddControl(form, "Over", 20, 5, 60, 30); // covers part of A and B
    // Worked out once, at 60,20 on the form, and used for both clicks. Only the stacking order
    // changes between them, so it alone decides who is hit.
    TPoint p = TInputSim::ScreenPoint(over, 40, 15);              // over A, clear of Inner
    TInputSim::Click(p);
    EXPECT_TRUE(Log().Has("Over:Click"));
    Log().Clear();
    over->SendToBack();
    TInputSim::Click(p);
    EXPECT_TRUE(Log().Has("A:Click"));
    EXPECT_FALSE(Log().Has("Over:Click"));
}

TEST_F(InputTest, AltKeyReachesTheFormAsDialogChar) {
    WPARAM seen = 0;
    // B does not have the focus, yet it gets to claim the Alt key, because the form offers the
    // character to its controls in turn. Taking it keeps A from seeing a key press.
    b->WindowProc = [this, &seen](TMessage& m) {
        if (m.Msg == CM_DIALOGCHAR) {
            seen = m.WParam;
            m.Result = 1;
            return;
        }
        b->WndProc(m);
    };
    a->SetTabStop(true);
    a->SetFocus();
    TInputSim::PressKey('S', {ssAlt});
    EXPECT_EQ(seen, static_cast<WPARAM>('s'));
    EXPECT_FALSE(Log().Has("A:KeyPress s"));
}

TEST_F(InputTest, ExceptionsOfHandlersReachTheCallerOrOnException) {
    a->OnClick = [](TObject*) { throw EConvertError("bad click"); };
    // With no OnException handler the error travels out through the simulated click to the caller.
    // Once one is set, the same click returns normally and the handler gets the text.
    EXPECT_THROW(TInputSim::Click(a), EConvertError);
    std::string reported;
    Application->OnException = [&](TObject*, const std::exception& e) { reported = e.what(); };
    TInputSim::Click(a);
    // The application object outlives this test, and the handler refers to a local string.
    Application->OnException = nullptr;
    EXPECT_EQ(reported, "bad click");
}

TEST_F(InputTest, DesignerSeesMessagesOfDesignedControlsFirst) {
    std::vector<std::string> seen;
    form->DesignHook = [&](TControl* sender, TMessage& m) {
        if (m.Msg != WM_LBUTTONDOWN) return false;
        seen.push_back(sender->Name());
        // True means the designer took the message and the control does not see it, while false
        // lets it go on as usual.
        return true;
    };
    TInputSim::Click(b, 5, 5);
    EXPECT_TRUE(seen.empty()); // not designing: the hook is not asked
    Log().Clear();
    form->SetDesigning(true);
    TInputSim::Click(b, 5, 5);
    // This press arrives at the form's window, yet the hook must be given the graphic control as
    // the sender.
    TInputSim::Click(g, 5, 5);
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "G"}));
    EXPECT_FALSE(Log().Has("B:Down 5,5")); // the designer took the presses
    form->SetDesigning(false);
    // The hook captures a local list by reference, and the form lives longer than that list.
    form->DesignHook = nullptr;
}

TEST_F(InputTest, ADesignedButtonIsNotPressedWhenTheDesignerTakesTheMouse) {
    TButton* button = TButton::Create(form);
    button->SetName("Btn");
    button->SetBounds(200, 100, 75, 25);
    button->SetParent(form);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    std::vector<std::string> seen;
    form->DesignHook = [&](TControl* sender, TMessage& m) {
        // Takes the whole range of mouse messages and not just the press. The button's window then
        // sees neither press nor release and cannot turn them into a click.
        if (m.Msg < WM_MOUSEFIRST || m.Msg > WM_MOUSELAST) return false;
        if (m.Msg == WM_LBUTTONDOWN) seen.push_back(sender->Name());
        return true;
    };
    form->SetDesigning(true);
    TInputSim::Click(button);
    EXPECT_EQ(seen, std::vector<std::string>{"Btn"});
    EXPECT_EQ(clicks, 0);
    form->SetDesigning(false);
    form->DesignHook = nullptr;
    // The same click counts once design mode is off, which shows that the hook held it back and
    // not the button's state.
    TInputSim::Click(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ShiftStatesComeFromTheKeysHeldAndTheMessage) {
    struct TCase {
        std::vector<int> Held;
        LPARAM KeyData;
        TShiftState Keyboard;
        TShiftState FromKeyData;
    };
    // Bit 29 of a key message's data, set while Alt is held.
    const LPARAM altContext = 0x20000000;
    const TCase cases[] = {
        {{}, 0, {}, {}},
        {{VK_SHIFT}, 0, {ssShift}, {ssShift}},
        {{VK_CONTROL, VK_SHIFT}, 0, {ssShift, ssCtrl}, {ssShift, ssCtrl}},
        // Alt held: the keyboard says so, a key message says what its context bit says.
        {{VK_MENU}, 0, {ssAlt}, {}},
        {{}, altContext, {}, {ssAlt}},
        {{VK_CONTROL, VK_MENU}, altContext, {ssCtrl, ssAlt}, {ssCtrl, ssAlt}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Held.size());
        for (int vk : c.Held)
            kvr_detail::SetKeyDown(vk, true);
        // The first call reads all three keys from the keyboard. The second takes Shift and Ctrl
        // from there but Alt only from the message, so a held Alt with data 0 gives an empty set.
        EXPECT_EQ(KeyboardShiftState(), c.Keyboard);
        EXPECT_EQ(KeyDataToShiftState(c.KeyData), c.FromKeyData);
        // Key state is global, so a key left down would add its shift state to the next case.
        for (int vk : c.Held)
            kvr_detail::SetKeyDown(vk, false);
    }
}
