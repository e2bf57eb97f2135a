/*
 * Drives combo boxes, list boxes and check lists with simulated keys, clicks and typing, then
 * checks their state, the events and notifications they report, and in places the pixels they
 * paint. Each test builds its controls on a form from the fixture and calls ShowAndPaint before it
 * sends input or reads pixels. The counting event handlers are lambdas that hold references to
 * locals of the test, so they must not run after the test body ends. Row positions are mostly
 * taken from ItemRect at the moment of use, which keeps the clicks right after scrolling.
 */
#include <algorithm>

#include "StdCtrlsFixture.h"

namespace {
// An owner-drawn combo box that records the reflected notifications it receives and the clip
// of the canvas each DrawItem gets.
class TLoggingCombo : public TComboBox {
    KVR_CLASS(TLoggingCombo, TComboBox)
public:
    explicit TLoggingCombo(TComponent* AOwner) : TComboBox(AOwner) {}
    // Notify codes in the order they arrived. The tests never clear it, so a comparison of the
    // whole vector covers everything since the combo was created.
    std::vector<int> Notifications;
    // DrawItem adds one entry here and one to DrawClips per call, so equal positions describe the
    // same draw as long as both are cleared together.
    std::vector<TRect> DrawRects;
    std::vector<TRect> DrawClips;
    std::vector<int> DrawIndexes;

protected:
    void WndProc(TMessage& m) override {
        // Recorded before the inherited handling, so the code is already in the list when that
        // handling raises an event.
        if (m.Msg == CN_COMMAND) Notifications.push_back(TWMCommand(m).NotifyCode);
        inherited::WndProc(m);
    }
    void DrawItem(int index, TRect rect, TOwnerDrawState state) override {
        DrawIndexes.push_back(index);
        DrawRects.push_back(rect);
        // Read before the inherited drawing, so this is the clip DrawItem was called with.
        DrawClips.push_back(Canvas()->ClipRect());
        inherited::DrawItem(index, rect, state);
    }
};
KVR_IMPLEMENT_CLASS(TLoggingCombo, TComboBox) {}

// Carries no data: the items are told apart by the addresses of these objects alone.
struct TNamed : TObject {};
} // namespace

TEST_F(StdCtrlsTest, ArrowKeysInAnOwnerDrawnComboMoveTheSelectionAndReportSelChange) {
    TForm* form = NewForm();
    TLoggingCombo* combo = TLoggingCombo::Create(form);
    combo->SetParent(form);
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetItemHeight(18);
    combo->SetBounds(10, 10, 150, 0);
    TNamed a, b, c;
    combo->Items()->BeginUpdate();
    combo->Items()->AddObject("Red", &a);
    combo->Items()->AddObject("Green", &b);
    combo->Items()->AddObject("Blue", &c);
    combo->Items()->EndUpdate();
    // The search goes by address: &b was added second, so it is found at index 1.
    EXPECT_EQ(combo->Items()->IndexOfObject(&b), 1);
    // SetBounds passed a height of 0; the closed control takes its height from the item height
    // instead, 18 + 6 = 24.
    EXPECT_EQ(combo->Height(), 18 + 6);
    int changes = 0, selects = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    combo->OnSelect = [&](TObject*) { ++selects; };
    ShowAndPaint(form);
    combo->SetFocus();
    combo->SetItemIndex(0);
    EXPECT_TRUE(combo->Notifications.empty()); // setting it in code does not notify

    TInputSim::PressKey(VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 1);
    // Fatal on failure, because the next line indexes the vector.
    ASSERT_EQ(combo->Notifications.size(), 1u);
    EXPECT_EQ(combo->Notifications[0], CBN_SELCHANGE);
    EXPECT_EQ(combo->Text(), "Green");
    TInputSim::PressKey(VK_END);
    TInputSim::PressKey(VK_DOWN); // already at the last item: nothing changes
    EXPECT_EQ(combo->ItemIndex(), 2);
    TInputSim::PressKey(VK_HOME);
    EXPECT_EQ(combo->ItemIndex(), 0);
    // Three of the four keys since the first Down, counting that one, moved the selection: Down
    // from 0 to 1, End from 1 to 2 and Home from 2 to 0. The Down at the last item adds no code.
    // The counts of 3 below also show that SetItemIndex raised neither event.
    EXPECT_EQ(combo->Notifications,
              (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(selects, 3);
    // The message must give the same index as the property.
    EXPECT_EQ(combo->Perform(CB_GETCURSEL, 0, 0), 0);

    // The closed control draws the selected item, the canvas clipped to it.
    combo->DrawRects.clear();
    // With both vectors emptied, back() below can only come from the repaint that follows.
    combo->DrawClips.clear();
    combo->Invalidate();
    // Invalidate only marks the control as needing paint; the drawing has to be carried out here,
    // before the checks read what DrawItem recorded.
    kvr_detail::PaintPending();
    ASSERT_FALSE(combo->DrawRects.empty());
    EXPECT_EQ(combo->DrawClips.back(), combo->DrawRects.back());
    // The item's own height, not the 24 of the whole control.
    EXPECT_EQ(combo->DrawRects.back().Height(), 18);
}

TEST_F(StdCtrlsTest, ComboDropsDownAndTakesAMouseSelection) {
    TForm* form = NewForm();
    TLoggingCombo* combo = TLoggingCombo::Create(form);
    combo->SetParent(form);
    combo->SetStyle(csDropDownList);
    combo->SetBounds(10, 10, 150, 0);
    // Filled by message instead of through Items(), so the later checks of Text and ItemIndex also
    // show that both ways lead to the same list.
    for (const char* s : {"one", "two", "three", "four"})
        combo->Perform(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    int drops = 0, closes = 0;
    combo->OnDropDown = [&](TObject*) { ++drops; };
    combo->OnCloseUp = [&](TObject*) { ++closes; };
    ShowAndPaint(form);
    TInputSim::Click(combo);
    EXPECT_TRUE(combo->DroppedDown());
    EXPECT_EQ(drops, 1);
    // The list opens below the control; its third row is "three".
    TPoint below = TInputSim::ScreenPoint(
        combo, 20, combo->Height() + 2 * combo->ItemHeight() + combo->ItemHeight() / 2);
    // With an item height of h the point lies 2.5 h below the control's bottom edge, in the middle
    // of the row with index 2. It is a screen point because the open list lies outside the combo's
    // own area.
    TInputSim::Click(below);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), "three");
    // CB_GETLBTEXT is not told the size of the buffer, so it must hold the item and its
    // terminating zero: "four" needs 5 bytes. The returned length of 4 leaves the zero out.
    char buffer[16] = {};
    EXPECT_EQ(combo->Perform(CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_STREQ(buffer, "four");
    // Alt+Down opens it from the keyboard, Enter closes it there, not the dialog.
    TInputSim::PressKey(VK_DOWN, {ssAlt});
    EXPECT_TRUE(combo->DroppedDown());
    // Up moves from row 2, left by the mouse, to row 1, and Enter keeps that row as it closes the
    // list.
    TInputSim::PressKey(VK_UP);
    TInputSim::PressKey(VK_RETURN);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST_F(StdCtrlsTest, CheckListRowTogglesByClickOnTheBoxAndBySpace) {
    TForm* form = NewForm();
    TCheckListBox* list = TCheckListBox::Create(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 150, 100);
    // Fixes the row height, so that an offset of 6 from a row's corner falls inside the row and on
    // its box.
    list->SetItemHeight(13);
    list->Items()->Add("first");
    list->Items()->Add("second");
    list->Items()->Add("third");
    int checks = 0;
    list->OnClickCheck = [&](TObject*) { ++checks; };
    ShowAndPaint(form);
    // A click on the second row's box.
    TRect row = list->ItemRect(1);
    TInputSim::Click(list, row.Left + 6, row.Top + 6);
    EXPECT_TRUE(list->Checked(1));
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(checks, 1);
    // A click on the text selects without toggling.
    TInputSim::Click(list, row.Left + 60, list->ItemRect(2).Top + 6);
    // The click was 60 pixels from the left edge, well to the right of the box, so it only moves
    // the selection.
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_FALSE(list->Checked(2));
    // Space toggles the current row, twice back again.
    TInputSim::PressKey(VK_SPACE);
    EXPECT_TRUE(list->Checked(2));
    TInputSim::PressKey(VK_SPACE);
    EXPECT_FALSE(list->Checked(2));
    // One click on a box and two presses of Space; the click on the text added none.
    EXPECT_EQ(checks, 3);
    // Grayed when allowed; a disabled item does not toggle.
    list->SetAllowGrayed(true);
    list->SetState(0, cbChecked);
    // Space acts on the current row, which is still row 2 from the click above.
    list->SetItemIndex(0);
    TInputSim::PressKey(VK_SPACE);
    // With grayed allowed, the step after checked is grayed rather than unchecked.
    EXPECT_EQ(list->State(0), cbGrayed);
    // Row 0 stays the current one, so the next Space is aimed at it and has to be ignored.
    list->SetItemEnabled(0, false);
    TInputSim::PressKey(VK_SPACE);
    EXPECT_EQ(list->State(0), cbGrayed);
}

TEST_F(StdCtrlsTest, CheckListPaintsItsBoxesWithDrawFrameControl) {
    TForm* form = NewForm();
    TCheckListBox* list = TCheckListBox::Create(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 150, 100);
    list->Items()->Add("a");
    list->Items()->Add("b");
    list->SetChecked(1, true);
    ShowAndPaint(form);
    // The check mark of row 1 is dark, row 0's box is empty (window colour inside).
    TRect r0 = list->ItemRect(0), r1 = list->ItemRect(1);
    // Counts the black pixels in a square of 7 by 7, from 4 to 10 pixels off the row's corner both
    // ways. The square has to stay clear of the box's frame and the item's text, or an empty box
    // would not count 0. The mask drops the top byte, leaving only the colour to compare.
    auto darkInside = [&](const TRect& r) {
        int dark = 0;
        for (int y = r.Top + 4; y < r.Top + 11; ++y)
            for (int x = r.Left + 4; x < r.Left + 11; ++x)
                if ((ControlPixel(list, x, y) & 0xFFFFFF) == 0) ++dark;
        return dark;
    };
    EXPECT_EQ(darkInside(r0), 0);
    // A lower bound only, so the exact shape of the mark may vary.
    EXPECT_GT(darkInside(r1), 5);
}

TEST_F(StdCtrlsTest, ListBoxKeysAndClicksReportSelChange) {
    TForm* form = NewForm();
    TListBox* list = TListBox::Create(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 120, 60);
    // Far more rows than fit into a height of 60, so End has to scroll.
    for (int i = 0; i < 20; ++i)
        list->Items()->Add("item " + IntToStr(i));
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    ShowAndPaint(form);
    TInputSim::Click(list, 10, list->ItemRect(2).Top + 2);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    TInputSim::PressKey(VK_END);
    EXPECT_EQ(list->ItemIndex(), 19);
    EXPECT_GT(list->TopIndex(), 0); // scrolled to show it
    // ItemRect is asked again because the scrolling moved the rows; the point taken from it must
    // lead back to the same item.
    EXPECT_EQ(list->ItemAtPos(Point(5, list->ItemRect(19).Top + 1), true), 19);
    // OnClick also fires when a key moves the selection: one mouse click and one End.
    EXPECT_EQ(clicks, 2);
}

TEST_F(StdCtrlsTest, VariableOwnerDrawListMeasuresEachItem) {
    TForm* form = NewForm();
    TListBox* list = TListBox::Create(form);
    list->SetParent(form);
    list->SetStyle(lbOwnerDrawVariable);
    list->SetBounds(10, 10, 120, 100);
    // Heights of 10, 15 and 20, so the rows start at 0, 10 and 25. The handler is set before the
    // items are added, so it is in place whenever they are measured.
    list->OnMeasureItem = [](TWinControl*, int index, int& height) { height = 10 + index * 5; };
    list->Items()->Add("a");
    list->Items()->Add("b");
    list->Items()->Add("c");
    ShowAndPaint(form);
    EXPECT_EQ(list->ItemRect(0).Height(), 10);
    EXPECT_EQ(list->ItemRect(2).Height(), 20);
    EXPECT_EQ(list->ItemRect(2).Top, 25);
    // Two pixels into row 2, which covers 25 up to 45.
    TInputSim::Click(list, 5, 27);
    EXPECT_EQ(list->ItemIndex(), 2);
}

TEST_F(StdCtrlsTest, RecreateWndKeepsItemsSelectionAndChecks) {
    TForm* form = NewForm();
    TComboBox* combo = TComboBox::Create(form);
    combo->SetParent(form);
    combo->SetBounds(10, 10, 120, 0);
    combo->SetStyle(csDropDownList);
    // The line break at the end closes the last item and starts no empty one, hence the count of 3
    // below.
    combo->Items()->SetText("a\r\nb\r\nc\r\n");
    combo->SetItemIndex(2);
    TCheckListBox* list = TCheckListBox::Create(form);
    list->SetParent(form);
    list->SetBounds(10, 40, 120, 80);
    list->Items()->SetText("x\r\ny\r\n");
    list->SetChecked(1, true);
    list->SetItemIndex(1);
    ShowAndPaint(form);
    // Kept from before the change: without a new handle the checks below would say nothing about a
    // window being made again.
    HWND comboBefore = combo->Handle(), listBefore = list->Handle();
    combo->SetStyle(csOwnerDrawFixed); // a window style: made again
    list->RecreateWnd();
    kvr_detail::PaintPending();
    EXPECT_NE(combo->Handle(), comboBefore);
    EXPECT_NE(list->Handle(), listBefore);
    EXPECT_EQ(combo->Items()->Count(), 3);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), "c");
    // Asks the new window itself, since the property would tell the new style even if it never
    // reached the window.
    EXPECT_TRUE(GetWindowLong(combo->Handle(), GWL_STYLE) & CBS_OWNERDRAWFIXED);
    EXPECT_TRUE(list->Checked(1));
    EXPECT_EQ(list->ItemIndex(), 1);
}

TEST_F(StdCtrlsTest, DropDownComboTakesTypedTextAndReportsEditChanges) {
    TForm* form = NewForm();
    TLoggingCombo* combo = TLoggingCombo::Create(form);
    combo->SetParent(form);
    combo->SetBounds(10, 10, 150, 0);
    combo->Items()->SetText("apple\r\nbanana\r\n");
    combo->SetMaxLength(6);
    int changes = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    ShowAndPaint(form);
    combo->SetFocus();
    TInputSim::TypeText("cherries");
    EXPECT_EQ(combo->Text(), "cherri"); // MaxLength holds
    // One change for each character taken; the last two of the eight are refused and report
    // nothing.
    EXPECT_EQ(changes, 6);
    // The typed text matches no item, so none is selected.
    EXPECT_EQ(combo->ItemIndex(), -1);
    TInputSim::PressKey(VK_DOWN); // the arrows still walk the list
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->Text(), "apple");
    EXPECT_EQ(combo->Notifications.back(), CBN_SELCHANGE);
    // The codes from typing come before the one from the Down key, so they are searched for rather
    // than read from the end.
    EXPECT_NE(std::find(combo->Notifications.begin(), combo->Notifications.end(), CBN_EDITCHANGE),
              combo->Notifications.end());
}

TEST_F(StdCtrlsTest, MultiSelectListSelectsRangesWithShiftAndSingleItemsWithCtrl) {
    TForm* form = NewForm();
    TListBox* list = TListBox::Create(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 120, 100);
    list->SetMultiSelect(true);
    for (const char* s : {"a", "b", "c", "d", "e"})
        list->Items()->Add(s);
    ShowAndPaint(form);
    // Returns only the y coordinate, two pixels into row i.
    auto rowPoint = [&](int i) { return list->ItemRect(i).Top + 2; };
    TInputSim::Click(list, 5, rowPoint(1));
    // Shift selects from the row clicked before, row 1, up to row 3: three rows.
    TInputSim::Click(list, 5, rowPoint(3), mbLeft, {ssShift});
    EXPECT_EQ(list->SelCount(), 3);
    EXPECT_TRUE(list->Selected(2));
    // Ctrl turns just this row over and leaves rows 1 and 3 selected.
    TInputSim::Click(list, 5, rowPoint(2), mbLeft, {ssCtrl});
    EXPECT_FALSE(list->Selected(2));
    EXPECT_EQ(list->SelCount(), 2);
    EXPECT_EQ(list->Perform(LB_GETSELCOUNT, 0, 0), 2);
    // A plain click drops the rest of the selection.
    TInputSim::Click(list, 5, rowPoint(4));
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_EQ(list->ItemIndex(), 4);
}

TEST_F(StdCtrlsTest, CheckListHeaderRowsHaveNoBoxAndDoNotToggle) {
    TForm* form = NewForm();
    TCheckListBox* list = TCheckListBox::Create(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 150, 100);
    list->Items()->SetText("Group\r\nmember\r\n");
    list->SetHeader(0, true);
    ShowAndPaint(form);
    TRect header = list->ItemRect(0);
    // The same offset at which a row with a box is toggled.
    TInputSim::Click(list, header.Left + 6, header.Top + 6);
    TInputSim::PressKey(VK_SPACE);
    EXPECT_FALSE(list->Checked(0));
    // clInfoBk is a system colour, so it has to be turned into its RGB value before it can equal a
    // pixel.
    EXPECT_EQ(ControlPixel(list, header.Left + 1, header.Top + 1), ColorToRGB(clInfoBk)); // no box
    EXPECT_EQ(ControlPixel(list, header.Right - 3, header.Top + 2), ColorToRGB(clInfoBk));
}

TEST_F(StdCtrlsTest, MultiColumnListRunsItemsDownThenAcross) {
    TForm* form = NewForm();
    TListBox* list = TListBox::Create(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 124, 5 * 13 + 4); // five rows
    list->SetColumns(3);
    for (int i = 0; i < 12; ++i)
        list->Items()->Add(IntToStr(i));
    ShowAndPaint(form);
    // With five rows, item i stands in column i / 5 and row i % 5: item 7 in column 1, item 2 in
    // column 0, both in row 2.
    TRect r7 = list->ItemRect(7), r2 = list->ItemRect(2);
    EXPECT_EQ(r7.Top, r2.Top); // same row, next column
    EXPECT_EQ(r7.Left, r2.Left + list->ClientWidth() / 3);
    TInputSim::Click(list, r7.Left + 3, r7.Top + 3);
    EXPECT_EQ(list->ItemIndex(), 7);
    // Left and Right move by a whole column, five items: 7 to 2.
    TInputSim::PressKey(VK_LEFT);
    EXPECT_EQ(list->ItemIndex(), 2);
    TInputSim::PressKey(VK_RIGHT);
    // From 2 to 7, then towards 12, which does not exist, so the selection stops at 11.
    TInputSim::PressKey(VK_RIGHT);
    EXPECT_EQ(list->ItemIndex(), 11); // the last one, in the third column
    EXPECT_EQ(list->ItemAtPos(Point(list->ItemRect(11).Left + 2, list->ItemRect(11).Top + 2), true),
              11);
    // The place below item 11 would be item 12; there is none, so the answer is -1 and not the
    // nearest item.
    EXPECT_EQ(
        list->ItemAtPos(Point(list->ItemRect(11).Left + 2, list->ItemRect(11).Bottom + 2), true),
        -1);
}

TEST_F(StdCtrlsTest, IntegralHeightListFitsWholeRowsOfItsNewFont) {
    // The height of a line of a font, measured with a font object of its own.
    auto lineHeight = [](int size) {
        TOwned<TFont> font(TFont::Create());
        font->SetSize(size);
        HDC dc = GetDC(nullptr);
        // The old font is kept to be selected back before the DC is released and the new font is
        // freed, as a font must not be deleted while a DC holds it.
        HGDIOBJ old = SelectObject(dc, font->Handle());
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return static_cast<int>(tm.tmHeight);
    };
    TForm* form = NewForm();
    TListBox* list = TListBox::Create(form);
    list->SetParent(form);
    list->SetIntegralHeight(true);
    // Enough items to fill the view at the smallest size too; otherwise the point at the bottom
    // edge would meet no row.
    for (int i = 0; i < 20; ++i)
        list->Items()->Add("item " + IntToStr(i));
    // The sizes go up and then down, so the list has to refit in both directions.
    for (int size : {8, 20, 11}) {
        SCOPED_TRACE(size);
        // Starts each round from 150 again, as fitting the rows may have changed the height in the
        // round before. The font is set after it, so the fit must follow the font.
        list->SetBounds(10, 10, 120, 150);
        list->Font()->SetSize(size);
        ShowAndPaint(form);
        const int line = lineHeight(size);
        ASSERT_GT(line, 0);
        EXPECT_EQ(list->ClientHeight() % line, 0) << list->ClientHeight();
        // A height of 0 would also pass the remainder check above.
        EXPECT_GE(list->ClientHeight(), line);
        EXPECT_EQ(list->ItemRect(1).Top, line);
        // The last row in view ends at the bottom edge: no half row below it.
        const int rows = list->ClientHeight() / line;
        // The last pixel row of the view: with 10 rows of 13, y = 129 belongs to row 9.
        EXPECT_EQ(list->ItemAtPos(Point(5, rows * line - 1), true), rows - 1);
    }
}
