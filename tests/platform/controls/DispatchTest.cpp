/*
 * Drives controls on a form and checks what their window procedure receives and what state is left
 * behind. A table pairs an action with the message it must cause, and one parameterized test
 * builds two controls, forgets the messages seen so far, runs the action, pumps the queue and
 * searches the recorded messages. The other tests stand alone and read the shared log, the real
 * window handle or the stored bounds. They cover command reflection, disabled input, window
 * recreation, ownership, alignment, size limits and inherited font and colour.
 */
#include "ControlsFixtures.h"

// Each case does something to a control on a shown form and names the message the control's
// WndProc must have seen because of it.
struct TDispatchCase {
    const char* Name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Whatever a
    // case needs must come from its two arguments, which are siblings on the same form.
    void (*Act)(TTestControl* c, TTestControl* other);
    UINT Expected;
};

// Each name also becomes part of the generated test name, so it must be unique and hold only
// letters, digits or underscores. In the ParentFont case nothing touches a font: moving the
// control to another parent is enough to cause the message.
const TDispatchCase DispatchCases[] = {
    {"Enabled", [](TTestControl* c, TTestControl*) { c->SetEnabled(false); }, CM_ENABLEDCHANGED},
    {"Visible", [](TTestControl* c, TTestControl*) { c->SetVisible(false); }, CM_VISIBLECHANGED},
    {"Text", [](TTestControl* c, TTestControl*) { c->SetText("changed"); }, CM_TEXTCHANGED},
    {"Font", [](TTestControl* c, TTestControl*) { c->Font()->SetHeight(-20); }, CM_FONTCHANGED},
    {"Color", [](TTestControl* c, TTestControl*) { c->SetColor(clYellow); }, CM_COLORCHANGED},
    {"ParentFont", [](TTestControl* c, TTestControl* o) { c->SetParent(o); }, CM_PARENTFONTCHANGED},
    {"Size", [](TTestControl* c, TTestControl*) { c->SetWidth(c->Width() + 5); }, WM_SIZE},
    {"Move", [](TTestControl* c, TTestControl*) { c->SetLeft(c->Left() + 5); }, WM_MOVE},
    {"Recreate", [](TTestControl* c, TTestControl*) { c->RecreateWnd(); }, CM_RECREATEWND},
    {"Paint", [](TTestControl* c, TTestControl*) { c->Repaint(); }, WM_PAINT},
    {"Focus",
     [](TTestControl* c, TTestControl* o) {
         // The form may already have given c the focus when it was shown, and focusing it again
         // would then change nothing. Parking the focus on the other control first makes the last
         // call a real entry.
         o->SetTabStop(true);
         o->SetFocus();
         c->SetFocus();
     },
     CM_ENTER},
    {"Command",
     [](TTestControl* c, TTestControl*) {
         // Child windows report to their parent, so the command goes to the parent's handle with
         // the child's handle in lParam. The control must then get it back as CN_COMMAND.
         SendMessage(c->Parent()->Handle(), WM_COMMAND, MAKEWPARAM(7, EN_CHANGE),
                     reinterpret_cast<LPARAM>(c->Handle()));
     },
     CN_COMMAND},
};

class DispatchTest : public ControlsTest, public ::testing::WithParamInterface<TDispatchCase> {};

TEST_P(DispatchTest, MessageReachesTheControl) {
    TForm* form = NewForm();
    TTestControl* c = AddControl(form, "C", 10, 10);
    TTestControl* other = AddControl(form, "Other", 100, 10);
    c->SetTabStop(true);
    form->Show();
    // Showing the form can itself size, paint and focus the control. Without this a case could
    // pass on a message that its action never caused.
    c->Messages.clear();
    GetParam().Act(c, other);
    // Delivers what the action only posted or left pending, so that it counts as well.
    Application->ProcessMessages();
    EXPECT_TRUE(c->Received(GetParam().Expected)) << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DispatchTest, ::testing::ValuesIn(DispatchCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ControlsTest, CommandIsReflectedWithTheSameParameters) {
    TForm* form = NewForm();
    TTestControl* c = AddControl(form, "C", 10, 10);
    form->Show();
    // The low word is the id and the high word the notification: 9 and 1 give 65545. The log line
    // must carry that same number, so reflection may change the message but neither parameter.
    WPARAM w = MAKEWPARAM(9, CBN_SELCHANGE);
    auto l = reinterpret_cast<LPARAM>(c->Handle());
    SendMessage(form->Handle(), WM_COMMAND, w, l);
    EXPECT_TRUE(Log().Has("C:CN_COMMAND " + std::to_string(w) + "," + std::to_string(l)));
}

TEST_F(ControlsTest, DisabledControlDropsInputInWndProc) {
    TForm* form = NewForm();
    TTestControl* c = AddControl(form, "C", 10, 10);
    c->SetEnabled(false);
    // Perform hands the message straight to the control, so Windows' own refusal to send input to
    // disabled windows plays no part. The control itself has to drop it.
    c->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParamPoint(2, 2));
    c->Perform(WM_KEYDOWN, 'A', 0);
    EXPECT_FALSE(Log().Has("C:Down 2,2"));
    EXPECT_FALSE(Log().Has("C:KeyDown 65"));
    EXPECT_FALSE(c->ControlState().Contains(csLButtonDown));
}

TEST_F(ControlsTest, TextLivesInTheWindowAndSurvivesRecreation) {
    TForm* form = NewForm();
    TTestControl* c = AddControl(form, "C", 10, 10);
    c->SetText("before");
    form->Show();
    HWND first = c->Handle();
    EXPECT_EQ(GetWindowText(first), "before");
    // Three changes made after the window exists. Recreation must carry all of them to the new
    // window, not just the values it was first created with.
    c->SetText("kept");
    c->SetEnabled(false);
    c->SetTabStop(true);
    c->RecreateWnd();
    HWND second = c->Handle();
    // The old handle is dead after recreation, so a handle must be fetched again and not kept
    // across RecreateWnd.
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(second));
    EXPECT_EQ(c->Text(), "kept");
    EXPECT_EQ(GetWindowText(second), "kept");
    EXPECT_FALSE(IsWindowEnabled(second));
    EXPECT_TRUE(GetWindowLong(second, GWL_STYLE) & WS_TABSTOP);
    TRect r;
    GetWindowRect(second, &r);
    EXPECT_EQ(r.Width(), 60);
}

TEST_F(ControlsTest, ParentFreesChildrenAndChildLeavesParent) {
    TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
    // This control has a parent but no owner, so only the parent can free it. The next one has the
    // form as both.
    auto* unowned = TTestControl::Create(nullptr);
    unowned->SetParent(form.get());
    auto* owned = TTestControl::Create(form.get());
    owned->SetParent(form.get());
    EXPECT_EQ(form->ControlCount(), 2);
    // Freed by hand, it must leave the lists of the form at once, or the reset below would free it
    // a second time.
    owned->Free();
    EXPECT_EQ(form->ControlCount(), 1);
    EXPECT_EQ(form->Controls(0), unowned);
    form.reset(); // frees `unowned` too; the sanitizer build would report a leak otherwise
}

TEST_F(ControlsTest, AlignAndAnchorsFollowTheParent) {
    TForm* form = NewForm(200, 100);
    TTestControl* top = AddControl(form, "Top", 0, 0, 50, 20);
    top->SetAlign(alTop);
    TTestControl* client = AddControl(form, "Client", 0, 0, 10, 10);
    client->SetAlign(alClient);
    // The top control keeps its height of 20 and takes the full width of 200. The client control
    // gets what is left, from 20 down to 100.
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 200, 20));
    EXPECT_EQ(client->BoundsRect(), Rect(0, 20, 200, 100));
    TTestControl* pinned = AddControl(form, "Pinned", 150, 10, 40, 20);
    pinned->SetAlign(alNone);
    pinned->SetAnchors({akRight, akTop});
    form->Show();
    form->SetClientSize(260, 140);
    EXPECT_EQ(client->BoundsRect(), Rect(0, 20, 260, 140));
    // The form grew by 60 and only the right edge is anchored, so the control moves from 150 to
    // 210 and keeps its width of 40.
    EXPECT_EQ(pinned->Left(), 210);
    // New anchors count from the size the form has now, 260 by 140. Growing by 40 and 10 then
    // stretches the control to 80 by 30 while its left and top stay put.
    pinned->SetAnchors({akLeft, akRight, akTop, akBottom});
    form->SetClientSize(300, 150);
    EXPECT_EQ(pinned->BoundsRect(), Rect(210, 10, 290, 40));
}

TEST_F(ControlsTest, ConstraintsLimitTheSize) {
    TForm* form = NewForm();
    TTestControl* c = AddControl(form, "C", 0, 0, 50, 20);
    // A limit applies to the present size at once: the width of 50 drops to 40 with no further
    // call.
    c->Constraints()->SetMaxWidth(40);
    EXPECT_EQ(c->Width(), 40);
    c->Constraints()->SetMinHeight(30);
    c->SetHeight(5);
    EXPECT_EQ(c->Height(), 30);
}

TEST_F(ControlsTest, ParentFontAndColorFlowToChildren) {
    TForm* form = NewForm();
    TTestControl* c = AddControl(form, "C", 0, 0);
    form->Font()->SetName("Arial");
    EXPECT_EQ(c->Font()->Name(), "Arial");
    EXPECT_TRUE(c->ParentFont());
    // Changing the control's own font cuts the link to the parent, so the later switch to Courier
    // New no longer reaches it. Setting a colour of its own does the same for colour below.
    c->Font()->SetHeight(-20);
    EXPECT_FALSE(c->ParentFont());
    form->Font()->SetName("Courier New");
    EXPECT_EQ(c->Font()->Name(), "Arial");
    form->SetColor(clAqua);
    EXPECT_EQ(c->Color(), clAqua);
    c->SetColor(clRed);
    form->SetColor(clLime);
    EXPECT_EQ(c->Color(), clRed);
}

TEST_F(ControlsTest, LayoutWithoutWindowsMakesNoWindows) {
    TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
    auto* panel = TTestControl::Create(form.get());
    panel->SetParent(form.get());
    panel->SetAlign(alClient);
    auto* inner = TTestControl::Create(form.get());
    inner->SetParent(panel);
    inner->SetAlign(alTop);
    form->SetClientSize(120, 80);
    // Alignment works on stored bounds alone: the width of 120 passes from the form through the
    // panel to the inner control. Asking for a Handle anywhere on this path would create windows
    // and fail the checks below.
    EXPECT_EQ(inner->BoundsRect(), Rect(0, 0, 120, inner->Height()));
    EXPECT_FALSE(form->HandleAllocated());
    EXPECT_FALSE(panel->HandleAllocated());
}
