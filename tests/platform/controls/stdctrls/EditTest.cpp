/*
 * Drives single-line edits, and one memo, with simulated keys, clicks and window messages, then
 * checks text, selection, clipboard and change events. NewEdit sets the control up before its
 * window is shown; the tests call ShowAndPaint and then SetFocus, because simulated keys go to the
 * focused control. Several tests take the same action both by key and by message, so the two
 * routes have to agree. Where the look matters, pixels of the painted control are read back.
 */
#include "StdCtrlsFixture.h"
#include "controls/Clipbrd.h"

namespace {
// The text goes in before the caller can hook OnChange, so the starting text is not counted as a
// change.
TEdit* NewEdit(TForm* form, const std::string& text = "") {
    TEdit* edit = TEdit::Create(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 150, 21);
    edit->SetText(text);
    return edit;
}
} // namespace

TEST_F(StdCtrlsTest, TypingHonoursMaxLength) {
    TForm* form = NewForm();
    TEdit* edit = NewEdit(form);
    edit->SetMaxLength(5);
    int changes = 0;
    // The three characters past the limit must raise no event, so the count tells accepted typing
    // from refused typing.
    edit->OnChange = [&](TObject*) { ++changes; };
    ShowAndPaint(form);
    edit->SetFocus();
    TInputSim::TypeText("abcdefgh");
    EXPECT_EQ(edit->Text(), "abcde");
    EXPECT_EQ(edit->SelStart(), 5);
    EXPECT_EQ(changes, 5); // one EN_CHANGE per accepted character
    // A selection frees room: the first character replaces it, the rest fill up to the limit.
    edit->SetSelStart(1);
    edit->SetSelLength(2);
    // "bc" is selected, which leaves room for two: X replaces it to give "aXde", Y makes "aXYde",
    // and Z is refused at five characters.
    TInputSim::TypeText("XYZ");
    EXPECT_EQ(edit->Text(), "aXYde");
    // Backspace and Delete make room again.
    TInputSim::PressKey(VK_BACK);
    // The caret stood after Y, so Backspace took Y and Delete takes the "d" behind it.
    TInputSim::PressKey(VK_DELETE);
    EXPECT_EQ(edit->Text(), "aXe");
    EXPECT_TRUE(edit->Modified());
}

TEST_F(StdCtrlsTest, ReadOnlyEditRefusesTypingCutAndPaste) {
    TForm* form = NewForm();
    TEdit* edit = NewEdit(form, "fixed");
    edit->SetReadOnly(true);
    ShowAndPaint(form);
    edit->SetFocus();
    EXPECT_EQ(edit->SelLength(), 5); // AutoSelect on entering
    // With the whole text selected, each of these keys would empty or replace it if it got
    // through.
    TInputSim::TypeText("x");
    TInputSim::PressKey(VK_BACK);
    TInputSim::PressKey(VK_DELETE);
    TInputSim::PressKey('X', {ssCtrl});
    EXPECT_EQ(edit->Text(), "fixed");
    // Copying is still allowed; pasting is not.
    TInputSim::PressKey('C', {ssCtrl});
    EXPECT_EQ(Clipboard()->AsText(), "fixed");
    // The clipboard must differ from the edit here: pasting "fixed" over the selected "fixed"
    // would leave no trace.
    Clipboard()->SetAsText("other");
    TInputSim::PressKey('V', {ssCtrl});
    edit->Perform(WM_PASTE, 0, 0);
    EXPECT_EQ(edit->Text(), "fixed");
    EXPECT_FALSE(edit->Modified());
}

TEST_F(StdCtrlsTest, CutAndPasteGoThroughTheClipboard) {
    TForm* form = NewForm();
    TEdit* edit = NewEdit(form, "hello world");
    ShowAndPaint(form);
    edit->SetFocus();
    TInputSim::PressKey(VK_HOME);
    TInputSim::PressKey(VK_RIGHT, {ssCtrl, ssShift}); // "hello "
    EXPECT_EQ(edit->SelText(), "hello ");
    TInputSim::PressKey('X', {ssCtrl});
    EXPECT_EQ(Clipboard()->AsText(), "hello ");
    EXPECT_EQ(edit->Text(), "world");
    TInputSim::PressKey(VK_END);
    TInputSim::PressKey('V', {ssCtrl});
    EXPECT_EQ(edit->Text(), "worldhello ");
    // The messages do the same; paste is cut to MaxLength.
    edit->SetMaxLength(13);
    // EM_SETSEL takes a start and an end, not a length: 0 to 5 picks "world" out of "worldhello ".
    edit->Perform(EM_SETSEL, 0, 5);
    edit->Perform(WM_CUT, 0, 0);
    EXPECT_EQ(Clipboard()->AsText(), "world");
    EXPECT_EQ(edit->Text(), "hello ");
    Clipboard()->SetAsText("0123456789");
    TInputSim::PressKey(VK_END);
    // "hello " holds 6 characters of the 13 allowed, so only the first 7 of the 10 digits fit.
    edit->Perform(WM_PASTE, 0, 0);
    EXPECT_EQ(edit->Text(), "hello 0123456");
}

TEST_F(StdCtrlsTest, ShiftArrowsSelectAndEmSetSelReadsBack) {
    TForm* form = NewForm();
    TEdit* edit = NewEdit(form, "abcdef");
    ShowAndPaint(form);
    edit->SetFocus();
    TInputSim::PressKey(VK_END);
    TInputSim::PressKey(VK_LEFT, {ssShift});
    TInputSim::PressKey(VK_LEFT, {ssShift});
    EXPECT_EQ(edit->SelStart(), 4);
    EXPECT_EQ(edit->SelLength(), 2);
    DWORD start = 0, end = 0;
    // The message reports both ends through pointers, the end being one past the last selected
    // character: start 4 and length 2 read back as 4 and 6.
    edit->Perform(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(end, 6u);
    TInputSim::PressKey(VK_HOME, {ssShift}); // the anchor stays at 6
    EXPECT_EQ(edit->SelText(), "abcdef");
    edit->Perform(EM_SETSEL, 2, 3);
    EXPECT_EQ(edit->SelText(), "c");
}

TEST_F(StdCtrlsTest, RecreateWndKeepsTextAndSelection) {
    TForm* form = NewForm();
    TEdit* edit = NewEdit(form, "keep me");
    ShowAndPaint(form);
    edit->SetSelStart(2);
    edit->SetSelLength(3);
    // Kept to prove below that a new window was really made.
    HWND before = edit->Handle();
    edit->SetCharCase(ecUpperCase); // a window style: the window is made again
    edit->RecreateWnd();
    kvr_detail::PaintPending();
    EXPECT_NE(edit->Handle(), before);
    EXPECT_EQ(edit->Text(), "KEEP ME");
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(edit->SelLength(), 3);
    EXPECT_TRUE(GetWindowLong(edit->Handle(), GWL_STYLE) & ES_UPPERCASE);
    // Typing goes on where the selection was.
    edit->Perform(WM_CHAR, 'q', 0);
    // The selection covered characters 2 to 4, "EP ", so the typed letter stands between "KE" and
    // "ME". The upper-case style turns "q" into "Q".
    EXPECT_EQ(edit->Text(), "KEQME");
}

TEST_F(StdCtrlsTest, FormattingRectangleMovesTextAndHitTesting) {
    TForm* form = NewForm();
    TEdit* edit = NewEdit(form, "WWWW");
    ShowAndPaint(form);
    TRect r{40, 1, 140, 16};
    // EM_SETRECTNP changes the rectangle without redrawing, so the edit is invalidated before its
    // pixels are read.
    edit->Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
    TRect back;
    edit->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(back, r);
    // A click left of the formatting rectangle puts the caret at the start.
    TInputSim::Click(edit, 20, 8);
    EXPECT_EQ(edit->SelStart(), 0);
    // One pixel inside the right edge at 140 and past the four letters, so the caret goes to the
    // end.
    TInputSim::Click(edit, 139, 8);
    EXPECT_EQ(edit->SelStart(), 4);
    // Nothing is painted left of the rectangle: the text moved.
    edit->Invalidate();
    bool inkLeft = false, inkRight = false;
    for (int y = 2; y < 15; ++y)
        for (int x = 0; x < 60; ++x) {
            TColor c = ControlPixel(edit, x, y);
            // Only pure black counts as ink; columns 0 to 39 lie left of the rectangle, 40 to 59
            // inside it.
            if (c != clNone && (c & 0xFFFFFF) == 0) (x < 40 ? inkLeft : inkRight) = true;
        }
    EXPECT_FALSE(inkLeft);
    EXPECT_TRUE(inkRight);
}

TEST_F(StdCtrlsTest, OnChangeFiresOnceForTextSetInCodeAndForEachTypedCharacter) {
    TForm* form = NewForm();
    TEdit* edit = NewEdit(form);
    TMemo* memo = TMemo::Create(form);
    memo->SetParent(form);
    memo->SetBounds(10, 40, 150, 60);
    int editChanges = 0, memoChanges = 0;
    edit->OnChange = [&](TObject*) { ++editChanges; };
    memo->OnChange = [&](TObject*) { ++memoChanges; };
    edit->SetText("before the window"); // no window yet: reported directly
    EXPECT_EQ(editChanges, 1);
    ShowAndPaint(form);
    edit->SetText("one");    // EN_CHANGE, reflected as CN_COMMAND
    edit->SetText("one");    // unchanged: nothing
    memo->SetText("a\r\nb"); // a multi-line window reports it through CM_TEXTCHANGED
    // One from the call before the window existed and one from the first "one".
    EXPECT_EQ(editChanges, 2);
    EXPECT_EQ(memoChanges, 1);
    memo->SetFocus();
    TInputSim::TypeText("xy");
    // One for the text set in code, then one for each of the two typed characters.
    EXPECT_EQ(memoChanges, 3);
    EXPECT_EQ(memo->Lines()->Strings(0), "xya"); // the caret starts at the beginning
}

TEST_F(StdCtrlsTest, DisabledEditKeepsItsColourAndGreysItsText) {
    TForm* form = NewForm();
    TEdit* edit = NewEdit(form, "WWWW");
    edit->SetEnabled(false);
    ShowAndPaint(form);
    bool grey = false, black = false;
    for (int y = 2; y < 15; ++y)
        for (int x = 1; x < 40; ++x) {
            TColor c = ControlPixel(edit, x, y);
            // Grey has to turn up somewhere in the text area, while a single black pixel would
            // mean the text was drawn as enabled.
            grey = grey || c == ColorToRGB(clGrayText);
            black = black || c == 0;
        }
    // Column 100 lies beyond the text, so it shows the plain background.
    EXPECT_EQ(ControlPixel(edit, 100, 8), ColorToRGB(clWindow));
    EXPECT_TRUE(grey);
    EXPECT_FALSE(black);
}
