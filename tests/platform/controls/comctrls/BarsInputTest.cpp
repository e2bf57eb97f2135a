// The bars driven as a user drives them: keys and the mouse through the window manager, held
// buttons by the virtual clock; what they show checked by pixels.
#include "ViewFixture.h"

#include "controls/StdCtrls.h"

namespace {

class BarsInputTest : public ViewTest {
protected:
    TTrackBar* NewTrackBar(int position = 5) {
        TForm* form = NewForm();
        TTrackBar* bar = TTrackBar::Create(form);
        bar->SetBounds(8, 8, 150, 45);
        bar->SetParent(form);
        bar->SetPosition(position);
        bar->OnChange = [this, bar](TObject*) { Log.push_back(std::to_string(bar->Position())); };
        Settle();
        return bar;
    }
    // The client point over the channel where the thumb stands for the given share (0..1)
    // of the way along it.
    static TPoint AlongChannel(TTrackBar* bar, double share) {
        const TRect c = bar->ChannelRect();
        return {c.Left + static_cast<int>(share * (c.Width() - 1)), (c.Top + c.Bottom) / 2};
    }
    static TPoint Centre(const TRect& r) {
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    struct TUpDownPair {
        TEdit* Edit;
        TUpDown* UpDown;
    };
    TUpDownPair NewUpDown(int min = 0, int max = 100, int position = 50) {
        TForm* form = NewForm();
        TEdit* edit = TEdit::Create(form);
        edit->SetBounds(8, 8, 121, 21);
        edit->SetParent(form);
        TUpDown* ud = TUpDown::Create(form);
        ud->SetParent(form);
        ud->SetMin(min);
        ud->SetMax(max);
        ud->SetPosition(position);
        ud->SetAssociate(edit);
        ud->OnChanging = [this, ud](TObject*, bool& allow) {
            Log.push_back("changing " + std::to_string(ud->Position()));
            allow = Allow;
        };
        ud->OnClick = [this, ud](TObject*, TUDBtnType button) {
            Log.push_back(std::string(button == btNext ? "next " : "prev ") +
                          std::to_string(ud->Position()));
        };
        Settle();
        return {edit, ud};
    }
    bool Allow = true;
};

TEST_F(BarsInputTest, TrackBarKeysMoveByLineAndPageToTheEnds) {
    struct TCase {
        WORD Key;
        int Expected;
    };
    // From 5 of 0..10, line 1, page 2.
    const TCase cases[] = {{VK_RIGHT, 6}, {VK_DOWN, 6},  {VK_LEFT, 4}, {VK_UP, 4},
                           {VK_NEXT, 7},  {VK_PRIOR, 3}, {VK_HOME, 0}, {VK_END, 10}};
    TTrackBar* bar = NewTrackBar();
    bar->SetFocus();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        bar->SetPosition(5);
        Log.clear();
        TInputSim::PressKey(c.Key);
        Settle();
        EXPECT_EQ(bar->Position(), c.Expected);
        EXPECT_EQ(Log, std::vector<std::string>{std::to_string(c.Expected)});
    }
    // At the end a key moves nothing and tells nothing.
    Log.clear();
    TInputSim::PressKey(VK_END);
    TInputSim::PressKey(VK_RIGHT);
    Settle();
    EXPECT_EQ(bar->Position(), 10);
    EXPECT_TRUE(Log.empty());
    // A vertical bar goes towards Min with Up as well.
    bar->SetOrientation(trVertical);
    TInputSim::PressKey(VK_UP);
    Settle();
    EXPECT_EQ(bar->Position(), 9);
}

TEST_F(BarsInputTest, TrackBarThumbFollowsTheDraggingMouse) {
    TTrackBar* bar = NewTrackBar(0);
    const TPoint grip = Centre(bar->ThumbRect());
    TInputSim::MouseDown(bar, mbLeft, grip.X, grip.Y);
    struct TStep {
        double Share;
        int Expected;
    };
    for (const TStep& s : {TStep{1.0, 10}, TStep{0.5, 5}, TStep{0.0, 0}, TStep{0.8, 8}}) {
        const TPoint to = AlongChannel(bar, s.Share);
        TInputSim::MouseMove(bar, to.X, grip.Y);
        Settle();
        EXPECT_EQ(bar->Position(), s.Expected) << s.Share;
    }
    // Past the end of the control the thumb stays at the end.
    TInputSim::MouseMove(bar, bar->Width() + 40, grip.Y);
    Settle();
    EXPECT_EQ(bar->Position(), 10);
    TInputSim::MouseMove(bar, AlongChannel(bar, 0.8).X, grip.Y);
    TInputSim::MouseUp(bar, mbLeft, AlongChannel(bar, 0.8).X, grip.Y);
    Settle();
    EXPECT_EQ(Log, (std::vector<std::string>{"10", "5", "0", "8", "10", "8"}));
    // The thumb is drawn where it went: its lit corner there, the bare face where it was.
    const TRect now = bar->ThumbRect();
    EXPECT_EQ(Pixel(bar, now.Left, now.Top), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Pixel(bar, grip.X - 5, now.Top), ColorToRGB(clBtnFace));
    // Moving the mouse after release drags nothing.
    TInputSim::MouseMove(bar, AlongChannel(bar, 0.1).X, grip.Y);
    Settle();
    EXPECT_EQ(bar->Position(), 8);
}

TEST_F(BarsInputTest, TrackBarPagesTowardsAHeldPointByTheClock) {
    TTrackBar* bar = NewTrackBar(0);
    const TPoint end = AlongChannel(bar, 1.0);
    TInputSim::MouseDown(bar, mbLeft, end.X, end.Y);
    Settle();
    EXPECT_EQ(Log, std::vector<std::string>{"2"});
    Clock.Advance(TUpDown::RepeatDelay - 1);
    EXPECT_EQ(bar->Position(), 2);
    Clock.Advance(1);
    EXPECT_EQ(bar->Position(), 4);
    Clock.Advance(TUpDown::RepeatInterval * 10);
    // It stops once the thumb is under the mouse.
    EXPECT_EQ(Log, (std::vector<std::string>{"2", "4", "6", "8", "10"}));
    TInputSim::MouseUp(bar, mbLeft, end.X, end.Y);
    Settle();
    // A click left of the thumb pages back once.
    Log.clear();
    const TPoint start = AlongChannel(bar, 0.0);
    TInputSim::Click(bar, start.X, start.Y);
    Settle();
    Clock.Advance(1000);
    EXPECT_EQ(Log, std::vector<std::string>{"8"});
}

TEST_F(BarsInputTest, UpDownButtonsStepTheAssociateAndAskFirst) {
    struct TCase {
        const char* Name;
        int Min, Max, Position;
        bool Wrap, Allow;
        bool Upper;
        int Expected;
        std::vector<std::string> Log;
    };
    const TCase cases[] = {
        {"up", 0, 100, 50, false, true, true, 51, {"changing 50", "next 51"}},
        {"down", 0, 100, 50, false, true, false, 49, {"changing 50", "prev 49"}},
        {"up at Max stays", 0, 100, 100, false, true, true, 100, {"changing 100"}},
        {"up at Max wraps", 0, 100, 100, true, true, true, 0, {"changing 100", "next 0"}},
        {"down at Min wraps", 0, 100, 0, true, true, false, 100, {"changing 0", "prev 100"}},
        {"refused", 0, 100, 50, false, false, true, 50, {"changing 50"}},
        {"thousands", 0, 5000, 999, false, true, true, 1000, {"changing 999", "next 1000"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto [edit, ud] = NewUpDown(c.Min, c.Max, c.Position);
        ud->SetWrap(c.Wrap);
        Allow = c.Allow;
        Log.clear();
        TInputSim::Click(ud, ud->Width() / 2, c.Upper ? 2 : ud->Height() - 3);
        Settle();
        EXPECT_EQ(ud->Position(), c.Expected);
        EXPECT_EQ(Log, c.Log);
        EXPECT_EQ(edit->Text(), c.Expected == 1000 ? "1,000" : std::to_string(c.Expected));
    }
}

TEST_F(BarsInputTest, UpDownHeldButtonRepeatsByTheClock) {
    auto [edit, ud] = NewUpDown();
    const TColor raised = Pixel(ud, 1, 1);
    TInputSim::MouseDown(ud, mbLeft, ud->Width() / 2, 2);
    Settle();
    EXPECT_EQ(ud->Position(), 51);
    // While held, the upper button is drawn pushed: its raised edge is gone.
    EXPECT_NE(Pixel(ud, 1, 1), raised);
    Clock.Advance(TUpDown::RepeatDelay - 1);
    EXPECT_EQ(ud->Position(), 51);
    Clock.Advance(1);
    EXPECT_EQ(ud->Position(), 52);
    Clock.Advance(TUpDown::RepeatInterval * 3);
    EXPECT_EQ(ud->Position(), 55);
    // Off the button it waits; back on, it goes on.
    TInputSim::MouseMove(ud, ud->Width() / 2, ud->Height() + 20);
    Settle();
    Clock.Advance(TUpDown::RepeatInterval * 2);
    EXPECT_EQ(ud->Position(), 55);
    TInputSim::MouseMove(ud, ud->Width() / 2, 2);
    Settle();
    Clock.Advance(TUpDown::RepeatInterval);
    EXPECT_EQ(ud->Position(), 56);
    TInputSim::MouseUp(ud, mbLeft, ud->Width() / 2, 2);
    Settle();
    Clock.Advance(1000);
    EXPECT_EQ(ud->Position(), 56);
    EXPECT_EQ(edit->Text(), "56");
    EXPECT_EQ(Pixel(ud, 1, 1), raised);
}

TEST_F(BarsInputTest, UpDownStartsFromWhatWasTypedAndTakesArrowKeys) {
    auto [edit, ud] = NewUpDown();
    edit->SetText("40");
    TInputSim::Click(ud, ud->Width() / 2, 2);
    Settle();
    EXPECT_EQ(ud->Position(), 41);
    EXPECT_EQ(edit->Text(), "41");
    edit->SetFocus();
    TInputSim::PressKey(VK_UP);
    TInputSim::PressKey(VK_UP);
    TInputSim::PressKey(VK_DOWN);
    Settle();
    EXPECT_EQ(ud->Position(), 42);
    EXPECT_EQ(edit->Text(), "42");
    // Without ArrowKeys the edit keeps its keys.
    ud->SetArrowKeys(false);
    TInputSim::PressKey(VK_UP);
    Settle();
    EXPECT_EQ(ud->Position(), 42);
    // Freeing the up-down gives the edit its own key handling back.
    ud->Free();
    TInputSim::PressKey(VK_UP);
    TInputSim::TypeText("7");
    Settle();
    EXPECT_NE(edit->Text().find('7'), std::string::npos);
}

TEST_F(BarsInputTest, UpDownStandsBesideItsAssociate) {
    struct TCase {
        TUDAlignButton Align;
        int EditLeft, UpDownLeft;
    };
    for (const TCase& c : {TCase{udRight, 8, 113}, TCase{udLeft, 24, 8}}) {
        SCOPED_TRACE(c.Align);
        TForm* form = NewForm();
        TEdit* edit = TEdit::Create(form);
        edit->SetBounds(8, 8, 121, 21);
        edit->SetParent(form);
        TUpDown* ud = TUpDown::Create(form);
        ud->SetParent(form);
        ud->SetAlignButton(c.Align);
        ud->SetAssociate(edit);
        EXPECT_EQ(edit->BoundsRect(), Rect(c.EditLeft, 8, c.EditLeft + 105, 29));
        EXPECT_EQ(ud->BoundsRect(), Rect(c.UpDownLeft, 8, c.UpDownLeft + 16, 29));
        EXPECT_EQ(edit->Text(), "0");
        // Freeing the associate leaves the up-down alone.
        edit->Free();
        EXPECT_EQ(ud->Associate(), nullptr);
        TInputSim::Click(ud, 8, 2);
        Settle();
        EXPECT_EQ(ud->Position(), 1);
    }
}

TEST_F(BarsInputTest, ProgressBarStepsAndFillsInBlocksOrSmoothly) {
    TForm* form = NewForm();
    TProgressBar* bar = TProgressBar::Create(form);
    bar->SetBounds(8, 8, 150, 16);
    bar->SetParent(form);
    struct TStep {
        std::function<void()> Do;
        int Expected;
    };
    const TStep steps[] = {
        {[&] { bar->StepIt(); }, 10},    {[&] { bar->StepBy(35); }, 45},
        {[&] { bar->StepBy(-100); }, 0}, {[&] { bar->SetPosition(95); }, 95},
        {[&] { bar->StepIt(); }, 5},     {[&] { bar->SetPosition(500); }, 100},
        {[&] { bar->SetMax(50); }, 50},  {[&] { bar->SetStep(-20); }, 50},
        {[&] { bar->StepIt(); }, 30},    {[&] { bar->SetMin(40); }, 40},
    };
    for (const TStep& s : steps) {
        s.Do();
        EXPECT_EQ(bar->Position(), s.Expected);
    }
    bar->SetMin(0);
    bar->SetMax(100);
    bar->SetPosition(50);
    // Half filled: the highlight at a quarter, the face at three quarters; between blocks the
    // face shows through, unless the bar is smooth.
    EXPECT_EQ(Pixel(bar, 4, 8), ColorToRGB(clHighlight));
    EXPECT_EQ(Pixel(bar, 112, 8), ColorToRGB(clBtnFace));
    int gaps = 0;
    for (int x = 2; x < 70; ++x)
        gaps += Pixel(bar, x, 8) == ColorToRGB(clBtnFace) ? 1 : 0;
    EXPECT_GT(gaps, 8);
    bar->SetSmooth(true);
    gaps = 0;
    for (int x = 2; x < 70; ++x)
        gaps += Pixel(bar, x, 8) == ColorToRGB(clBtnFace) ? 1 : 0;
    EXPECT_EQ(gaps, 0);
    // Upright, it fills from the bottom.
    bar->SetBounds(8, 8, 16, 150);
    bar->SetOrientation(pbVertical);
    EXPECT_EQ(Pixel(bar, 8, 140), ColorToRGB(clHighlight));
    EXPECT_EQ(Pixel(bar, 8, 10), ColorToRGB(clBtnFace));
}

TEST_F(BarsInputTest, StatusBarPanelsGripAndOwnerDrawing) {
    TForm* form = NewForm(300, 80);
    TStatusBar* bar = TStatusBar::Create(form);
    bar->SetParent(form);
    EXPECT_EQ(bar->Align(), alBottom);
    EXPECT_EQ(bar->BoundsRect(), Rect(0, 61, 300, 80));
    TStatusPanel* first = bar->Panels()->Add();
    first->SetWidth(100);
    first->SetText("Ready");
    TStatusPanel* drawn = bar->Panels()->Add();
    drawn->SetStyle(psOwnerDraw);
    drawn->SetWidth(60);
    std::vector<TRect> rects;
    bar->OnDrawPanel = [&](TStatusBar*, TStatusPanel* panel, const TRect& r) {
        EXPECT_EQ(panel, drawn);
        rects.push_back(r);
        bar->Canvas()->Brush()->SetColor(clRed);
        bar->Canvas()->FillRect(r);
    };
    Settle();
    // The last panel runs to the right edge; its drawing gets the area inside its bevel.
    EXPECT_EQ(bar->PanelRect(1), Rect(100, 2, 300, 19));
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects.back(), Rect(101, 3, 299, 18));
    EXPECT_EQ(Pixel(bar, 200, 10), ColorToRGB(clRed));
    // The lowered bevel of the first panel: dark above, light below.
    EXPECT_EQ(Pixel(bar, 50, 2), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Pixel(bar, 50, 18), ColorToRGB(clBtnHighlight));
    // A dialog frame cannot be sized: no grip. A sizeable one shows it over the corner.
    const TColor cornerBefore = Pixel(bar, 296, 14);
    form->SetBorderStyle(bsSizeable);
    form->SetClientSize(300, 80);
    Settle();
    EXPECT_TRUE(bar->ShowsSizeGrip());
    EXPECT_NE(Pixel(bar, 296, 14), cornerBefore);
    bar->SetSizeGrip(false);
    EXPECT_EQ(Pixel(bar, 296, 14), cornerBefore);
    // The simple panel hides the panels.
    bar->SetSimplePanel(true);
    bar->SetSimpleText("Saving");
    rects.clear();
    Settle();
    EXPECT_TRUE(rects.empty());
    EXPECT_NE(Pixel(bar, 200, 10), ColorToRGB(clRed));
}

// A pop-up menu that records where it was asked to open.
class TRecordingPopup : public TPopupMenu {
    KVR_CLASS(TRecordingPopup, TPopupMenu)
public:
    using TPopupMenu::TPopupMenu;
    std::vector<TPoint> Opened;
    void Popup(int X, int Y) override { Opened.push_back({X, Y}); }
};

} // namespace

KVR_IMPLEMENT_CLASS(TRecordingPopup, TPopupMenu) {}

namespace {

class ToolBarTest : public ViewTest {
protected:
    TToolBar* NewBar(int width = 200) {
        TForm* form = NewForm(width, 120);
        TToolBar* bar = TToolBar::Create(form);
        bar->SetParent(form);
        return bar;
    }
    TToolButton* Add(TToolBar* bar, const std::string& name, TToolButtonStyle style = tbsButton) {
        TToolButton* b = TToolButton::Create(bar->Owner());
        b->SetName(name);
        b->SetStyle(style);
        b->SetParent(bar);
        b->OnClick = [this, b](TObject*) { Log.push_back(b->Name()); };
        return b;
    }
};

TEST_F(ToolBarTest, ButtonsStandLeftToRightAndWrapIntoRows) {
    TToolBar* bar = NewBar(100);
    EXPECT_EQ(bar->Align(), alTop);
    EXPECT_EQ(bar->BoundsRect(), Rect(0, 0, 100, 29));
    TToolButton* a = Add(bar, "A");
    TToolButton* gap = Add(bar, "Gap", tbsSeparator);
    TToolButton* b = Add(bar, "B", tbsDropDown);
    TToolButton* c = Add(bar, "C");
    // Below the top edge; a separator 8 wide, a drop-down button with its arrow part.
    EXPECT_EQ(a->BoundsRect(), Rect(0, 2, 23, 24));
    EXPECT_EQ(gap->BoundsRect(), Rect(23, 2, 31, 24));
    EXPECT_EQ(b->BoundsRect(), Rect(31, 2, 69, 24));
    EXPECT_EQ(c->BoundsRect(), Rect(69, 2, 92, 24));
    EXPECT_EQ(bar->RowCount(), 1);
    // Narrower, the last button goes to a second row; with AutoSize the bar grows to it.
    bar->SetAlign(alNone);
    bar->SetAutoSize(true);
    bar->SetWidth(80);
    EXPECT_EQ(c->BoundsRect(), Rect(0, 24, 23, 46));
    EXPECT_EQ(bar->RowCount(), 2);
    EXPECT_EQ(bar->Height(), 46);
    // Not wrapable: one row, running past the edge.
    bar->SetWrapable(false);
    EXPECT_EQ(c->BoundsRect(), Rect(69, 2, 92, 24));
    EXPECT_EQ(bar->Height(), 24);
    // Wrap ends a row after its button; Indent moves every row in.
    a->SetWrap(true);
    bar->SetIndent(5);
    EXPECT_EQ(a->BoundsRect(), Rect(5, 2, 28, 24));
    EXPECT_EQ(gap->BoundsRect(), Rect(5, 24, 13, 46));
    // Bigger buttons; a wider separator moves those after it; a freed button leaves its gap.
    a->SetWrap(false);
    bar->SetButtonWidth(30);
    bar->SetButtonHeight(26);
    gap->SetWidth(12);
    EXPECT_EQ(b->BoundsRect(), Rect(47, 2, 92, 28));
    b->Free();
    EXPECT_EQ(c->BoundsRect(), Rect(47, 2, 77, 28));
    EXPECT_EQ(bar->ButtonCount(), 3);
    EXPECT_EQ(bar->Buttons(2), c);
}

TEST_F(ToolBarTest, ClicksPressCheckAndGroupButtons) {
    TToolBar* bar = NewBar();
    TToolButton* plain = Add(bar, "Plain");
    TToolButton* bold = Add(bar, "Bold", tbsCheck);
    Add(bar, "Gap", tbsSeparator);
    TToolButton* left = Add(bar, "Left", tbsCheck);
    TToolButton* centre = Add(bar, "Centre", tbsCheck);
    for (TToolButton* b : {left, centre})
        b->SetGrouped(true);
    Settle();
    auto click = [](TToolButton* b) {
        TInputSim::Click(b, 10, 10);
        Settle();
    };
    struct TStep {
        TToolButton* Button;
        std::vector<bool> Down; // bold, left, centre
    };
    const TStep steps[] = {
        {plain, {false, false, false}}, {bold, {true, false, false}},
        {bold, {false, false, false}},  {left, {false, true, false}},
        {centre, {false, false, true}}, {centre, {false, false, true}},
    };
    for (const TStep& s : steps) {
        click(s.Button);
        EXPECT_EQ((std::vector<bool>{bold->Down(), left->Down(), centre->Down()}), s.Down)
            << s.Button->Name();
    }
    EXPECT_EQ(Log, (std::vector<std::string>{"Plain", "Bold", "Bold", "Left", "Centre", "Centre"}));
    // AllowAllUp lets the group's last down button come up.
    centre->SetAllowAllUp(true);
    click(centre);
    EXPECT_FALSE(centre->Down());
    // Down set in code keeps the group, too.
    left->SetDown(true);
    centre->SetDown(true);
    EXPECT_FALSE(left->Down());
    // Pressed and released outside: no click. Disabled: no click.
    Log.clear();
    TInputSim::MouseDown(plain, mbLeft, 10, 10);
    Settle();
    EXPECT_TRUE(plain->Pressed());
    TInputSim::MouseMove(plain, 10, 60);
    TInputSim::MouseUp(plain, mbLeft, 10, 60);
    plain->SetEnabled(false);
    click(plain);
    EXPECT_TRUE(Log.empty());
}

TEST_F(ToolBarTest, TheArrowPartDropsTheMenuDownBelowTheButton) {
    TToolBar* bar = NewBar();
    auto* menu = TRecordingPopup::Create(bar->Owner());
    Add(bar, "First");
    TToolButton* open = Add(bar, "Open", tbsDropDown);
    open->SetDropdownMenu(menu);
    Settle();
    TInputSim::Click(open, open->Width() - 5, 10);
    Settle();
    const TPoint below = open->ClientToScreen(TPoint{0, open->Height()});
    EXPECT_EQ(menu->Opened, std::vector<TPoint>{below});
    EXPECT_EQ(menu->PopupComponent, open);
    EXPECT_TRUE(Log.empty());
    // The face part is an ordinary button.
    TInputSim::Click(open, 5, 10);
    Settle();
    EXPECT_EQ(Log, std::vector<std::string>{"Open"});
    EXPECT_EQ(menu->Opened.size(), 1u);
    // A freed menu is forgotten.
    menu->Free();
    EXPECT_EQ(open->DropdownMenu(), nullptr);
    TInputSim::Click(open, open->Width() - 5, 10);
    Settle();
}

TEST_F(ToolBarTest, FlatButtonsRiseUnderTheMouse) {
    TToolBar* bar = NewBar();
    bar->SetFlat(true);
    TToolButton* b = Add(bar, "B");
    Settle();
    // Flat: no frame until the mouse is over the button; non-flat: always raised.
    EXPECT_EQ(Pixel(bar, b->Left(), b->Top()), ColorToRGB(clBtnFace));
    TInputSim::MouseMove(b, 10, 10);
    Settle();
    EXPECT_TRUE(b->Hot());
    EXPECT_EQ(Pixel(bar, b->Left(), b->Top()), ColorToRGB(clBtnHighlight));
    TInputSim::MouseMove(bar, 150, 10);
    Settle();
    EXPECT_FALSE(b->Hot());
    EXPECT_EQ(Pixel(bar, b->Left(), b->Top()), ColorToRGB(clBtnFace));
    bar->SetFlat(false);
    EXPECT_EQ(Pixel(bar, b->Left(), b->Top()), ColorToRGB(cl3DLight));
    // Pressed, the frame turns sunken: dark at the top left.
    TInputSim::MouseDown(b, mbLeft, 10, 10);
    Settle();
    EXPECT_EQ(Pixel(bar, b->Left(), b->Top()), ColorToRGB(clBtnShadow));
    TInputSim::MouseUp(b, mbLeft, 10, 10);
    Settle();
}

} // namespace
