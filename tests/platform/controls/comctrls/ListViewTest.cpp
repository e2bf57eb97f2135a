/*
 * Drives a TListView on a form with simulated mouse and keyboard input and checks selection,
 * scrolling, column widths, stored form text and painted pixels. NewList builds a two-column
 * report, hooks handlers that append to Log, and settles before a test begins; the tests then
 * compare Log with the exact sequence of events. Click points come from the rows' current
 * rectangles, while header positions rest on the fixed column widths of 90 and 120. Two tests go
 * another way: one reads and writes form text, and one paints into a traced device context to see
 * the order of the drawing calls. The storing of default values is checked for the tree view here
 * too.
 */
#include "ViewFixture.h"

#include <functional>

#include "classes/Reader.h"
#include "classes/Writer.h"

namespace {

// Log is not declared here but comes with ViewFixture.h. The handlers capture this in order to
// write to it, so one Log gathers the events of every list a test creates.
class ListViewTest : public ViewTest {
protected:
    // A report with two columns and `count` items "Item i" / "value i" on a shown form.
    TListView* NewList(int count, int width = 240, int height = 120) {
        TForm* form = NewForm();
        TListView* lv = TListView::Create(form);
        lv->SetBounds(8, 8, width, height);
        lv->SetParent(form);
        lv->SetViewStyle(vsReport);
        TListColumn* name = lv->Columns()->Add();
        name->SetCaption("Name");
        // 90 and 120 make 210 pixels of columns. The tests count on it: the divider is grabbed at
        // x = 90, x = 130 falls in "Value", and the furthest sideways scroll is 210 less the
        // client width.
        name->SetWidth(90);
        TListColumn* value = lv->Columns()->Add();
        value->SetCaption("Value");
        value->SetWidth(120);
        // Adding between BeginUpdate and EndUpdate lets the view refresh once for the whole batch
        // instead of after each item.
        lv->Items()->BeginUpdate();
        for (int i = 0; i < count; ++i) {
            TListItem* item = lv->Items()->Add();
            item->SetCaption("Item " + IntToStr(i));
            // Subitem 0 is the text of the second column; the caption fills the first.
            item->SubItems()->Add("value " + IntToStr(i));
        }
        lv->Items()->EndUpdate();
        // Hooked after the items are in, so nothing that happens while filling can reach Log.
        lv->OnSelectItem = [this](TObject*, TListItem* item, bool selected) {
            Log.push_back(item->Caption() + (selected ? " on" : " off"));
        };
        lv->OnColumnClick = [this](TObject*, TListColumn* column) {
            Log.push_back("column " + column->Caption());
        };
        Settle();
        return lv;
    }
    // The middle of an item's row, a little into its first column.
    static TPoint RowPoint(TListView* lv, int index) {
        // The rectangle is that of the moment, so the row has to be in view and the point must be
        // taken anew after scrolling. x = 12 lies on the label, whose text starts at 4, so a click
        // hits the item even without RowSelect.
        TRect r = lv->Items()->Item(index)->DisplayRect();
        return {12, (r.Top + r.Bottom) / 2};
    }
    static void ClickRow(TListView* lv, int index, TShiftState shift = {}) {
        TPoint p = RowPoint(lv, index);
        TInputSim::Click(lv, p.X, p.Y, mbLeft, shift);
    }
    // Walks the items by index, so the result is ascending whatever order they were selected in,
    // and empty when none is.
    static std::vector<int> SelectedIndexes(TListView* lv) {
        std::vector<int> out;
        for (int i = 0; i < lv->Items()->Count(); ++i)
            if (lv->Items()->Item(i)->Selected()) out.push_back(i);
        return out;
    }
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(ListViewTest, ReportRendersInTheClassicLook) {
    TListView* lv = NewList(5);
    lv->Items()->Item(1)->SubItems()->Put(0, "a value too long for its column to hold");
    lv->Columns()->Items(1)->SetAlignment(taLeftJustify);
    // The highlight colour needs the focus; an unfocused list marks its selection differently, as
    // the next test shows.
    lv->SetFocus();
    ClickRow(lv, 2);
    EXPECT_TRUE(LooksLike(lv, "ListViewReport"));

    // The selected label is highlighted while the list has the focus, and only the label.
    TPoint p = RowPoint(lv, 2);
    EXPECT_EQ(Pixel(lv, 3, p.Y), ColorToRGB(clHighlight));
    // x = 85 is still inside the first column, which ends at 90, but past the end of the short
    // label, so it must keep the window colour.
    EXPECT_EQ(Pixel(lv, 85, p.Y), ColorToRGB(clWindow));
    EXPECT_EQ(Pixel(lv, 3, RowPoint(lv, 1).Y), ColorToRGB(clWindow));
    // The header: a raised button face over each column.
    EXPECT_EQ(Pixel(lv, 40, 1), ColorToRGB(clBtnHighlight));
    // y = 1 lies on the light line of the raised edge and y = 5 below it, on the face itself.
    EXPECT_EQ(Pixel(lv, 40, 5), ColorToRGB(clBtnFace));
}

TEST_F(ListViewTest, RowSelectGridLinesAndScrollBarsRenderInTheClassicLook) {
    // 180 pixels less a 2 pixel border on each side leave 176 for 210 pixels of columns, and 12
    // rows do not fit in 110, so both scroll bars are needed.
    TListView* lv = NewList(12, 180, 110);
    lv->SetRowSelect(true);
    lv->SetGridLines(true);
    lv->SetHideSelection(false);
    // Selected from code and without SetFocus, because this test is about the unfocused look.
    lv->SetItemIndex(3);
    Settle();
    EXPECT_NE(Style(lv) & WS_VSCROLL, 0u);
    EXPECT_NE(Style(lv) & WS_HSCROLL, 0u); // 210 pixels of columns in 176
    EXPECT_TRUE(LooksLike(lv, "ListViewRowSelect"));
    // Without the focus and with HideSelection off the whole row stays marked, in button face.
    TPoint p = RowPoint(lv, 3);
    // x = 150 lies in the second column, which runs from 90 to 210, so button face there shows
    // that the mark spans the row and not just the label.
    EXPECT_EQ(Pixel(lv, 150, p.Y - 2), ColorToRGB(clBtnFace));

    // With HideSelection on, an unfocused list paints the row like any other.
    lv->SetHideSelection(true);
    EXPECT_EQ(Pixel(lv, 150, p.Y - 2), ColorToRGB(clWindow));
}

TEST_F(ListViewTest, ClicksSelectAndReportTheChange) {
    TListView* lv = NewList(5);
    std::vector<std::string> changes;
    // OnChange reports several kinds of change; the filter keeps those of an item's state, which
    // selection belongs to.
    lv->OnChange = [&](TObject*, TListItem* item, TItemChange change) {
        if (change == ctState) changes.push_back(item->Caption());
    };
    ClickRow(lv, 1);
    EXPECT_TRUE(lv->Focused());
    EXPECT_EQ(lv->ItemIndex(), 1);
    EXPECT_EQ(lv->Selected(), lv->Items()->Item(1));
    ClickRow(lv, 3);
    // The old item goes off before the new one comes on.
    EXPECT_EQ(Log, (Strings{"Item 1 on", "Item 1 off", "Item 3 on"}));
    // One entry per change of state: "Item 1" appears twice, once when selected and once when
    // deselected.
    EXPECT_EQ(changes, (Strings{"Item 1", "Item 1", "Item 3"}));
    EXPECT_TRUE(lv->Items()->Item(3)->Focused());

    // The same item again changes nothing; the empty space below the items clears.
    Log.clear();
    ClickRow(lv, 3);
    EXPECT_TRUE(Log.empty());
    // Three pixels above the bottom of the client is below the last row, as five rows do not fill
    // a list 120 high.
    TInputSim::Click(lv, 20, lv->ClientHeight() - 3);
    EXPECT_EQ(Log, (Strings{"Item 3 off"}));
    EXPECT_EQ(lv->Selected(), nullptr);

    int dbl = 0;
    lv->OnDblClick = [&](TObject*) { ++dbl; };
    TPoint p = RowPoint(lv, 4);
    // A double click selects its row as well as firing OnDblClick, and it fires that once.
    TInputSim::DoubleClick(lv, p.X, p.Y);
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(lv->ItemIndex(), 4);
}

// Follows one selection through a chain of clicks and keys, each step starting from the result of
// the one before, so the steps cannot be reordered.
TEST_F(ListViewTest, MultiSelectionWithCtrlShiftAndCtrlA) {
    TListView* lv = NewList(8);
    lv->SetMultiSelect(true);
    ClickRow(lv, 1);
    ClickRow(lv, 3, {ssCtrl});
    EXPECT_EQ(SelectedIndexes(lv), (std::vector<int>{1, 3}));
    // Row 1 loses its selection but becomes the anchor for the next Shift-click.
    ClickRow(lv, 1, {ssCtrl}); // toggles off
    EXPECT_EQ(SelectedIndexes(lv), (std::vector<int>{3}));
    // The range runs from the anchor 1 to 6 and replaces the old selection, so row 1 is selected
    // again.
    ClickRow(lv, 6, {ssShift}); // from the last Ctrl-click
    EXPECT_EQ(SelectedIndexes(lv), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The moving end goes from 6 to 5 while the anchor stays at 1, so the range shrinks by one
    // row.
    TInputSim::PressKey(VK_UP, {ssShift});
    EXPECT_EQ(SelectedIndexes(lv), (std::vector<int>{1, 2, 3, 4, 5}));
    TInputSim::PressKey('A', {ssCtrl});
    EXPECT_EQ(lv->SelCount(), 8);
    // A click without a modifier drops the other seven and starts afresh.
    ClickRow(lv, 0);
    EXPECT_EQ(SelectedIndexes(lv), (std::vector<int>{0}));
    // Leaving multi-selection keeps only the first selected item.
    ClickRow(lv, 4, {ssCtrl});
    lv->SetMultiSelect(false);
    EXPECT_EQ(SelectedIndexes(lv), (std::vector<int>{0}));
}

TEST_F(ListViewTest, KeysMoveTheSelectionAndKeepItInView) {
    // Start is the row selected before the key; Selected and Top are the row and the first visible
    // row expected after it.
    struct Case {
        const char* Name;
        int Start; // -1: nothing selected
        WORD Key;
        int Selected;
        int Top;
    };
    // 30 items; the rows area shows a whole number of them (found below).
    TListView* probe = NewList(30);
    // The expected values are worked out from the measured row count, so they hold for whatever
    // font height the system gives. The probe has the same size and item count as the lists in the
    // loop.
    const int visible = probe->VisibleRowCount();
    ASSERT_GT(visible, 3);
    ASSERT_LT(visible, 30);
    // A page is visible - 1 rows, so one row stays as context. With 6 visible rows, page down goes
    // from 0 to 5 without scrolling, then to 10 with row 5 on top; End puts 24 on top, and page up
    // from 29 lands on 24 without scrolling.
    const Case cases[] = {
        {"down from nothing", -1, VK_DOWN, 0, 0},
        {"down", 4, VK_DOWN, 5, 0},
        {"up at the top stays", 0, VK_UP, 0, 0},
        {"end", 0, VK_END, 29, 30 - visible},
        {"home", 29, VK_HOME, 0, 0},
        {"page down", 0, VK_NEXT, visible - 1, 0},
        {"page down again scrolls", visible - 1, VK_NEXT, 2 * (visible - 1), visible - 1},
        {"down past the page scrolls one", visible - 1, VK_DOWN, visible, 1},
        {"page up from the end", 29, VK_PRIOR, 29 - (visible - 1), 30 - visible},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new list for each case, so no scroll position or selection carries over.
        TListView* lv = NewList(30);
        lv->SetFocus();
        if (c.Start >= 0) {
            lv->SetItemIndex(c.Start);
            // Top assumes that the start row is in view: for row 29 the list must already be
            // scrolled to 30 - visible before the key.
            lv->Items()->Item(c.Start)->MakeVisible();
        }
        TInputSim::PressKey(c.Key);
        EXPECT_EQ(lv->ItemIndex(), c.Selected);
        EXPECT_EQ(lv->TopIndex(), c.Top);
        EXPECT_TRUE(lv->Items()->Item(c.Selected)->Focused());
    }
}

TEST_F(ListViewTest, WheelScrollBarAndSideKeysScroll) {
    TListView* lv = NewList(30, 180, 120);
    // The last scroll position shows the final row at the bottom, with no empty space below it.
    const int maxTop = 30 - lv->VisibleRowCount();
    lv->SetFocus();
    // A negative delta turns the wheel towards the user, which scrolls down, three rows a notch.
    TInputSim::MouseWheel(lv, -WHEEL_DELTA);
    EXPECT_EQ(lv->TopIndex(), 3);
    // Twenty notches would be 60 rows, more than there are, so the position stops at maxTop.
    TInputSim::MouseWheel(lv, -WHEEL_DELTA * 20);
    EXPECT_EQ(lv->TopIndex(), maxTop);
    TInputSim::MouseWheel(lv, WHEEL_DELTA * 2);
    EXPECT_EQ(lv->TopIndex(), maxTop - 6);

    // The vertical bar of the window frame: arrows a row, the track a page.
    lv->SetTopIndex(0);
    TRect window;
    // The scroll bars belong to the window frame, outside the client area, so these clicks use
    // screen coordinates instead of points in the list.
    GetWindowRect(lv->Handle(), &window);
    const int barX = window.Right - 2 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    const int barTop = window.Top + 2;
    // A horizontal bar takes its height from the bottom of the vertical one; without this the
    // click meant for the down arrow would land below it.
    const int hbar = (Style(lv) & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    const int barBottom = window.Bottom - 2 - hbar;
    TInputSim::Click(TPoint{barX, barBottom - 3});
    EXPECT_EQ(lv->TopIndex(), 1);
    TInputSim::Click(TPoint{barX, barBottom - 3});
    EXPECT_EQ(lv->TopIndex(), 2);
    // Just above the down arrow, so on the track below the thumb: one page on, which here is the
    // full count of visible rows.
    TInputSim::Click(TPoint{barX, barBottom - GetSystemMetrics(SM_CYVSCROLL) - 4});
    EXPECT_EQ(lv->TopIndex(), 2 + lv->VisibleRowCount());
    // Just below the up arrow. The thumb has moved down by now, so this is the track above it and
    // takes the page back.
    TInputSim::Click(TPoint{barX, barTop + GetSystemMetrics(SM_CYVSCROLL) + 2});
    EXPECT_EQ(lv->TopIndex(), 2);
    TInputSim::Click(TPoint{barX, barTop + 3});
    EXPECT_EQ(lv->TopIndex(), 1);
    TInputSim::Click(TPoint{barX, barTop + 3});
    TInputSim::Click(TPoint{barX, barTop + 3}); // at the top already
    EXPECT_EQ(lv->TopIndex(), 0);
    lv->SetTopIndex(2);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(lv->Handle(), SB_VERT, &si);
    EXPECT_EQ(si.nPos, 2);
    // nMax is the last row's index, not the row count. Together with nPage it gives the highest
    // position, nMax - nPage + 1, which equals maxTop.
    EXPECT_EQ(si.nMax, 29);
    EXPECT_EQ(si.nPage, static_cast<UINT>(lv->VisibleRowCount()));

    // 210 pixels of columns in a narrower client: Right and Left scroll sideways, the header too.
    ASSERT_NE(Style(lv) & WS_HSCROLL, 0u);
    // x = 88 lies on the right edge of the first header button, which ends at 90, so its colour
    // changes once the header scrolls along.
    TColor headerAt100 = Pixel(lv, 88, 1);
    TInputSim::PressKey(VK_RIGHT);
    EXPECT_GT(lv->ScrollX(), 0);
    // The step is measured rather than assumed; the later checks are multiples of it.
    int step = lv->ScrollX();
    // End moves the selection to the last row and must leave the sideways position alone, so the
    // next Right arrives at exactly two steps.
    TInputSim::PressKey(VK_END);
    TInputSim::PressKey(VK_RIGHT);
    EXPECT_EQ(lv->ScrollX(), 2 * step);
    // Many more presses than needed, to show that the position stops where the last column's right
    // edge meets the client's.
    for (int i = 0; i < 50; ++i)
        TInputSim::PressKey(VK_RIGHT);
    EXPECT_EQ(lv->ScrollX(), 210 - lv->ClientWidth());
    EXPECT_NE(Pixel(lv, 88, 1), headerAt100); // a divider moved under the point
    TInputSim::PressKey(VK_LEFT);
    EXPECT_EQ(lv->ScrollX(), 210 - lv->ClientWidth() - step);
}

TEST_F(ListViewTest, HeaderClicksAndDividerDrags) {
    TListView* lv = NewList(3);
    // y = 4 is in the header, and x = 130 falls between 90 and 210, the span of "Value".
    TInputSim::Click(lv, 130, 4);
    EXPECT_EQ(Log, (Strings{"column Value"}));
    // Pressed, then moved off the column before the release: no click.
    Log.clear();
    TInputSim::MouseDown(lv, mbLeft, 40, 4);
    EXPECT_EQ(Pixel(lv, 40, 0), ColorToRGB(clBtnShadow)); // pressed look
    // y = 60 is down among the rows, well below the header.
    TInputSim::MouseMove(lv, 40, 60);
    TInputSim::MouseUp(lv, mbLeft, 40, 60);
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(lv->ItemIndex(), -1); // nor did it select the row it was released over

    // The divider at the right edge of "Name" drags its width, never below nothing.
    TInputSim::MouseDown(lv, mbLeft, 90, 4);
    TInputSim::MouseMove(lv, 120, 4);
    TInputSim::MouseUp(lv, mbLeft, 120, 4);
    // The mouse went 30 to the right, so 90 becomes 120. A drag of the divider must not count as a
    // click on the column either.
    EXPECT_EQ(lv->Columns()->Items(0)->Width(), 120);
    EXPECT_TRUE(Log.empty());
    TInputSim::MouseDown(lv, mbLeft, 120, 4);
    TInputSim::MouseMove(lv, 0, 4);
    TInputSim::MouseUp(lv, mbLeft, 0, 4);
    EXPECT_EQ(lv->Columns()->Items(0)->Width(), 0);
    // A column at nothing can still be widened from its divider.
    TInputSim::MouseDown(lv, mbLeft, 1, 4);
    TInputSim::MouseMove(lv, 31, 4);
    TInputSim::MouseUp(lv, mbLeft, 31, 4);
    // The width changes by the distance moved, not to the mouse's position: grabbed at 1 and
    // released at 31, a width of 0 becomes 30.
    EXPECT_EQ(lv->Columns()->Items(0)->Width(), 30);
}

TEST_F(ListViewTest, ItemsKeepTheirDataAndLeaveTheSelectionWhenDeleted) {
    TListView* lv = NewList(4);
    int payload = 7;
    lv->Items()->Item(2)->Data = &payload;
    // Inserting at 0 pushes the later items down by one, so the item with the payload moves from 2
    // to 3 and its Index follows.
    TListItem* inserted = lv->Items()->Insert(0);
    inserted->SetCaption("first");
    EXPECT_EQ(lv->Items()->Item(3)->Data, &payload);
    EXPECT_EQ(lv->Items()->Item(3)->Index(), 3);
    EXPECT_EQ(lv->Items()->IndexOf(inserted), 0);

    ClickRow(lv, 3);
    EXPECT_EQ(lv->Selected()->Data, &payload);
    lv->Items()->Item(3)->Delete();
    // Deleting the selected item does not pass the selection or the focus on to a neighbour.
    EXPECT_EQ(lv->Selected(), nullptr);
    EXPECT_EQ(lv->ItemFocused(), nullptr);
    // Four items, one inserted and one deleted, leave 4, so the valid indexes are 0 to 3.
    EXPECT_EQ(lv->Items()->Count(), 4);
    EXPECT_THROW(lv->Items()->Item(4), EListError);
    EXPECT_THROW(lv->Items()->Insert(9), EListError);

    // A selection handler that clears the list: the click stops there, nothing is left over.
    lv->OnSelectItem = [&](TObject*, TListItem*, bool selected) {
        // The item being reported is destroyed inside its own event, so after the handler returns
        // the view must not touch it again. The check on selected leaves out the calls for items
        // going off.
        if (selected) lv->Items()->Clear();
    };
    ClickRow(lv, 1);
    EXPECT_EQ(lv->Items()->Count(), 0);
    EXPECT_EQ(lv->Selected(), nullptr);
    // A handler that frees the list view itself.
    TListView* doomed = NewList(3);
    // Here the view is destroyed in the middle of its own click. The test does not use doomed
    // after that; Settle gives messages still waiting the chance to run without it.
    doomed->OnSelectItem = [&](TObject*, TListItem*, bool) { doomed->Free(); };
    ClickRow(doomed, 1);
    Settle();
}

TEST_F(ListViewTest, ColumnsRoundTripThroughFormText) {
    // The third column is an empty item: its width of 50 is the default, so the writer leaves it
    // out. The text ends in a newline, which the indenting loop below relies on.
    const std::string text = R"(object lvInfo: TListView
  Left = 8
  Top = 8
  Width = 200
  Height = 120
  Columns = <
    item
      Caption = 'Name'
      Width = 90
    end
    item
      Alignment = taRightJustify
      Caption = 'Value'
      Width = 100
    end
    item
    end>
  GridLines = True
  RowSelect = True
  TabOrder = 0
  ViewStyle = vsReport
end
)";
    // Read onto a form, as a form file holds it; written back, its node prints the same.
    TForm* form = NewForm();
    std::string indented;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        indented += "  " + text.substr(start, end - start + 1);
        start = end + 1;
    }
    ReadComponentFromText("object Form1: TForm\n" + indented + "end\n", form, nullptr, "lv.dfm");
    ASSERT_EQ(form->ComponentCount(), 1);
    auto* lv = form->Components(0)->As<TListView>();
    ASSERT_EQ(lv->Columns()->Count(), 3);
    EXPECT_EQ(lv->Columns()->Items(1)->Caption(), "Value");
    EXPECT_EQ(lv->Columns()->Items(1)->Alignment(), taRightJustify);
    EXPECT_EQ(lv->Columns()->Items(2)->Width(), 50);
    EXPECT_EQ(lv->ViewStyle(), vsReport);
    // The path joins the component's name and the property's name.
    EXPECT_EQ(lv->Columns()->GetNamePath(), "lvInfo.Columns");
    TFormObjectNode tree = WriteComponentTree(form);
    ASSERT_EQ(tree.Children.size(), 1u);
    EXPECT_EQ(PrintFormText(tree.Children[0]), text);
}

TEST_F(ListViewTest, AFreshViewStoresItsOwnColourAndTabStopOnlyWhenChanged) {
    // Pairs a label with a factory, so one body tests both kinds of view.
    struct TCase {
        const char* Label;
        std::function<TWinControl*(TComponent*)> Create;
    };
    const TCase views[] = {
        {"list view", [](TComponent* owner) { return TListView::Create(owner); }},
        {"tree view", [](TComponent* owner) { return TTreeView::Create(owner); }},
    };
    for (const TCase& c : views) {
        SCOPED_TRACE(c.Label);
        TForm* form = NewForm();
        TWinControl* view = c.Create(form);
        view->SetName("View1");
        view->SetParent(form);
        // These are the views' own starting values, and the writer has to compare against them: a
        // fresh view must store none of the three.
        EXPECT_TRUE(view->TabStop());
        EXPECT_FALSE(view->ParentColor());
        EXPECT_EQ(view->Color(), clWindow);
        // If the form writes anything but one child the result is empty, and the searches for
        // changed lines below then fail.
        auto written = [&] {
            TFormObjectNode tree = WriteComponentTree(form);
            return tree.Children.size() == 1 ? PrintFormText(tree.Children[0]) : std::string();
        };
        const std::string fresh = written();
        // The two leading spaces and the " = " pin down the whole property name; otherwise "Color"
        // would also be found within "ParentColor".
        for (const char* line : {"ParentColor", "TabStop", "Color"})
            EXPECT_EQ(fresh.find(std::string("  ") + line + " = "), std::string::npos)
                << line << " in\n"
                << fresh;
        // Changed, each one is stored; a colour taken from the parent is not stored as well.
        view->SetTabStop(false);
        view->SetColor(clRed);
        std::string changed = written();
        EXPECT_NE(changed.find("  TabStop = False\n"), std::string::npos) << changed;
        EXPECT_NE(changed.find("  Color = clRed\n"), std::string::npos) << changed;
        EXPECT_EQ(changed.find("  ParentColor = "), std::string::npos) << changed;
        // Once the colour comes from the parent, ParentColor is stored and Color is not, so the
        // two never appear together here.
        view->SetParentColor(true);
        changed = written();
        EXPECT_NE(changed.find("  ParentColor = True\n"), std::string::npos) << changed;
        EXPECT_EQ(changed.find("  Color = "), std::string::npos) << changed;
    }
}

TEST_F(ListViewTest, TraceShowsTheHeaderButtonsAndEachTextInItsColumn) {
    TListView* lv = NewList(2);
    lv->Columns()->Items(1)->SetAlignment(taRightJustify);
    TSurface surface(lv->ClientWidth(), lv->ClientHeight());
    HDC dc = CreateSurfaceDC(&surface);
    TDrawTrace trace;
    SetDrawTrace(dc, &trace);
    // Perform runs the paint at once, and the device context in wParam sends the drawing to the
    // traced surface instead of the screen.
    lv->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    // The trace is taken off before the device context goes; its lines stay in the local variable.
    SetDrawTrace(dc, nullptr);
    DeleteDC(dc);
    const std::vector<std::string>& lines = trace.Lines;
    // Gives the first traced line that begins with the text, or -1. As the lines stand in drawing
    // order, comparing two results tells what was painted first.
    auto indexOf = [&](const std::string& start) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i);
        return -1;
    };
    // One raised button per column and one for the rest of the header, drawn over the rows.
    const std::string header = IntToStr(lv->Items()->Item(0)->DisplayRect().Top);
    int name = indexOf("DrawEdge(0,0,90," + header + ",EDGE_RAISED,BF_RECT)");
    int value = indexOf("DrawEdge(90,0,210," + header + ",EDGE_RAISED,BF_RECT)");
    int rest = indexOf("DrawEdge(210,0,");
    // Once name is known to be found, the two comparisons below also prove that value and rest
    // were, since -1 could not be greater.
    ASSERT_GE(name, 0) << trace.Text();
    EXPECT_LT(name, value);
    EXPECT_LT(value, rest);
    EXPECT_GT(name, indexOf("DrawText(4," + header + ",88,"));
    // Each text inside its own column less the margins; the right-aligned one says so.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TRect row = lv->Items()->Item(i)->DisplayRect();
        const std::string span = IntToStr(row.Top) + ",";
        // The first column runs from 0 to 90 and its text from 4 to 88.
        int item = indexOf("DrawText(4," + span + "88," + IntToStr(row.Bottom) + ",\"Item " +
                           IntToStr(i) + "\"");
        // The second column runs from 90 to 210; 6 pixels off either side give 96 to 204.
        int sub = indexOf("DrawText(96," + span + "204," + IntToStr(row.Bottom) + ",\"value " +
                          IntToStr(i) + "\"");
        ASSERT_GE(item, 0) << trace.Text();
        ASSERT_GE(sub, 0) << trace.Text();
        size_t flags = lines[static_cast<size_t>(sub)].find(",$");
        ASSERT_NE(flags, std::string::npos);
        // The format flags follow ",$" in hexadecimal; + 2 skips that mark. The bits are then
        // tested one by one, so other flags may be set as well.
        int format = std::stoi(lines[static_cast<size_t>(sub)].substr(flags + 2), nullptr, 16);
        EXPECT_NE(format & DT_RIGHT, 0);
        EXPECT_NE(format & DT_END_ELLIPSIS, 0);
    }
}

TEST_F(ListViewTest, ALargerFontMakesTallerRowsAndHeader) {
    TListView* lv = NewList(3);
    TRect before = lv->Items()->Item(0)->DisplayRect();
    int visible = lv->VisibleRowCount();
    lv->Font()->SetSize(16);
    Settle();
    TRect after = lv->Items()->Item(0)->DisplayRect();
    EXPECT_GT(after.Height(), before.Height());
    EXPECT_GT(after.Top, before.Top); // the header grew too
    // The list keeps its height, so taller rows and a taller header leave room for fewer rows.
    EXPECT_LT(lv->VisibleRowCount(), visible);
}
