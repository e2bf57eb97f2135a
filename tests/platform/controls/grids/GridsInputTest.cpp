// Grids driven as a user drives them: keys, clicks and drags through the window manager.
#include "GridsFixture.h"

namespace {

struct TKeyCase {
    const char* Label;
    TGridOptions Extra; // added to the default options
    TGridCoord Start;
    std::vector<std::pair<WORD, TShiftState>> Keys;
    TGridCoord End;
    TGridRect Selection;
};

} // namespace

// A 10 x 20 grid of 60 x 20 cells in 260 x 110: 3 scrolled columns and 3 rows shown whole
// beside and under the bars.
TEST_F(GridTest, KeysMoveTheCurrentCellAndExtendTheRange) {
    const TGridOptions none;
    const TKeyCase cases[] = {
        {"arrows",
         none,
         {1, 1},
         {{VK_RIGHT, {}}, {VK_RIGHT, {}}, {VK_DOWN, {}}},
         {3, 2},
         {3, 2, 3, 2}},
        {"arrows stop at the fixed cells",
         none,
         {1, 1},
         {{VK_LEFT, {}}, {VK_UP, {}}},
         {1, 1},
         {1, 1, 1, 1}},
        {"arrows stop at the last cell",
         none,
         {9, 19},
         {{VK_RIGHT, {}}, {VK_DOWN, {}}},
         {9, 19},
         {9, 19, 9, 19}},
        {"Home and End along the row", none, {4, 3}, {{VK_END, {}}}, {9, 3}, {9, 3, 9, 3}},
        {"Home", none, {4, 3}, {{VK_HOME, {}}}, {1, 3}, {1, 3, 1, 3}},
        {"Ctrl+End to the last cell", none, {4, 3}, {{VK_END, {ssCtrl}}}, {9, 19}, {9, 19, 9, 19}},
        {"Ctrl+Home to the first", none, {4, 6}, {{VK_HOME, {ssCtrl}}}, {1, 1}, {1, 1, 1, 1}},
        {"Page Down by the rows shown", none, {2, 1}, {{VK_NEXT, {}}}, {2, 4}, {2, 4, 2, 4}},
        {"Page Up", none, {2, 12}, {{VK_PRIOR, {}}}, {2, 9}, {2, 9, 2, 9}},
        {"Shift extends the range",
         none,
         {2, 2},
         {{VK_RIGHT, {ssShift}}, {VK_DOWN, {ssShift}}},
         {3, 3},
         {2, 2, 3, 3}},
        {"Shift without goRangeSelect only moves",
         none,
         {2, 2},
         {{VK_RIGHT, {ssShift}}},
         {3, 2},
         {3, 2, 3, 2}},
        {"Tab with goTabs goes along and round",
         TGridOptions{goTabs},
         {8, 1},
         {{VK_TAB, {}}, {VK_TAB, {}}, {VK_TAB, {}}},
         {2, 2},
         {2, 2, 2, 2}},
        {"Shift+Tab back to the row before",
         TGridOptions{goTabs},
         {1, 3},
         {{VK_TAB, {ssShift}}},
         {9, 2},
         {9, 2, 9, 2}},
        {"row select: whole rows",
         TGridOptions{goRowSelect},
         {3, 2},
         {{VK_DOWN, {}}},
         {3, 3},
         {1, 3, 9, 3}},
    };
    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TStringGrid* grid = NewGrid(260, 110, false);
        grid->SetColCount(10);
        grid->SetRowCount(20);
        grid->SetDefaultColWidth(60);
        grid->SetDefaultRowHeight(20);
        TGridOptions options = grid->Options() + c.Extra;
        if (std::string(c.Label).find("without goRangeSelect") != std::string::npos)
            options.Exclude(goRangeSelect);
        grid->SetOptions(options);
        grid->SetFocus();
        grid->SetSelection({c.Start.X, c.Start.Y, c.Start.X, c.Start.Y});
        SettleWindows();
        for (const auto& [key, shift] : c.Keys)
            TInputSim::PressKey(key, shift);
        EXPECT_EQ(Cell(grid), IntToStr(c.End.X) + "," + IntToStr(c.End.Y));
        EXPECT_EQ(grid->Selection(), c.Selection);
        // The current cell is always in view, whole.
        TRect r = grid->CellRect(grid->Col(), grid->Row());
        EXPECT_GT(r.Right, r.Left);
        EXPECT_LE(r.Bottom, grid->ClientHeight());
        EXPECT_LE(r.Right, grid->ClientWidth());
        EXPECT_TRUE(grid->Focused());
    }
}

TEST_F(GridTest, TabLeavesTheGridUnlessGoTabs) {
    TStringGrid* grid = NewGrid();
    TEdit* next = TEdit::Create(grid->Owner());
    next->SetBounds(8, 200, 80, 21);
    next->SetParent(static_cast<TForm*>(grid->Owner()));
    grid->SetFocus();
    TInputSim::PressKey(VK_TAB);
    EXPECT_TRUE(next->Focused());
    EXPECT_EQ(Cell(grid), "1,1");
}

TEST_F(GridTest, ClicksSelectAndTheProgramMayRefuse) {
    TStringGrid* grid = NewGrid();
    int clicks = 0;
    grid->OnClick = [&](TObject*) { ++clicks; };
    ClickCell(grid, 2, 3);
    EXPECT_TRUE(grid->Focused());
    EXPECT_EQ(Cell(grid), "2,3");
    EXPECT_EQ(clicks, 1);
    // A fixed cell, or the current one again, does not move it; a cell clicked is a click.
    ClickCell(grid, 0, 2);
    ClickCell(grid, 2, 0);
    EXPECT_EQ(clicks, 1);
    ClickCell(grid, 2, 3);
    EXPECT_EQ(Cell(grid), "2,3");
    EXPECT_EQ(clicks, 2);
    // A double click is the program's, not a second click.
    int doubles = 0;
    grid->OnDblClick = [&](TObject*) { ++doubles; };
    TPoint p = In(grid, 2, 3);
    TInputSim::DoubleClick(grid, p.X, p.Y);
    EXPECT_EQ(doubles, 1);
    // (the double click's first press was a click on the cell too)
    EXPECT_EQ(Log, (Strings{"select 2,3", "select 2,3", "select 2,3"}));
    // OnSelectCell says no: nothing moves, by mouse or keys.
    RefusedCol = 3;
    RefusedRow = 3;
    ClickCell(grid, 3, 3);
    EXPECT_EQ(Cell(grid), "2,3");
    TInputSim::PressKey(VK_RIGHT);
    EXPECT_EQ(Cell(grid), "2,3");
    TInputSim::PressKey(VK_DOWN);
    EXPECT_EQ(Cell(grid), "2,4");
    // Code asks the same.
    RefusedCol = 1;
    RefusedRow = 4;
    grid->SetCol(1);
    EXPECT_EQ(Cell(grid), "2,4");
    grid->SetRow(1);
    EXPECT_EQ(Cell(grid), "2,1");
    EXPECT_THROW(grid->SetCol(0), EInvalidGridOperation);
}

TEST_F(GridTest, DraggingAndShiftClickingSelectARange) {
    TStringGrid* grid = NewGrid();
    TPoint a = In(grid, 1, 1), b = In(grid, 3, 3);
    TInputSim::MouseDown(grid, mbLeft, a.X, a.Y);
    TInputSim::MouseMove(grid, b.X, b.Y, {ssLeft});
    // Below the cells the range follows the last row shown.
    TInputSim::MouseMove(grid, b.X, grid->ClientHeight() + 30, {ssLeft});
    TInputSim::MouseUp(grid, mbLeft, b.X, grid->ClientHeight() + 30);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 3}));
    EXPECT_EQ(Cell(grid), "3,3");
    TRect inside = grid->CellRect(2, 2);
    EXPECT_EQ(Pixel(grid, inside.Left + 40, inside.Top + 10), ColorToRGB(clHighlight));
    ClickCell(grid, 2, 2, {ssShift});
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 2}));
    ClickCell(grid, 1, 2);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 2, 1, 2}));

    // Without goRangeSelect a drag only moves the current cell.
    grid->SetOptions(grid->Options() - TGridOptions{goRangeSelect});
    TInputSim::MouseDown(grid, mbLeft, a.X, a.Y);
    TInputSim::MouseMove(grid, b.X, b.Y, {ssLeft});
    TInputSim::MouseUp(grid, mbLeft, b.X, b.Y);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 1, 1}));
}

TEST_F(GridTest, ColumnsAreSizedByTheirLineInTheFixedRow) {
    TStringGrid* grid = NewGrid();
    grid->SetOptions(grid->Options() + TGridOptions{goColSizing, goRowSizing});
    SettleWindows();
    const TRect head = grid->CellRect(1, 0);
    // Over the line the cursor says so; in the scrolled cells it does not.
    TInputSim::MouseMove(grid, head.Right, head.Top + 5);
    EXPECT_EQ(GetCursor(), crHSplit);
    TInputSim::MouseMove(grid, head.Right, grid->CellRect(1, 2).Top + 5);
    EXPECT_NE(GetCursor(), crHSplit);
    // While dragging an inverted line follows; the width changes on release.
    TInputSim::MouseDown(grid, mbLeft, head.Right, head.Top + 5);
    TInputSim::MouseMove(grid, head.Right + 30, head.Top + 5, {ssLeft});
    EXPECT_EQ(grid->ColWidths(1), 64);
    EXPECT_EQ(Pixel(grid, head.Right + 30, grid->CellRect(1, 2).Top + 5),
              ColorToRGB(clBlack)); // the window colour inverted
    TInputSim::MouseUp(grid, mbLeft, head.Right + 30, head.Top + 5);
    EXPECT_EQ(grid->ColWidths(1), 94);
    EXPECT_EQ(grid->CellRect(2, 0).Left, head.Right + 31);
    EXPECT_EQ(Cell(grid), "1,1"); // sizing selects nothing
    // Dragged past the cell's start the column closes to nothing.
    TInputSim::MouseDown(grid, mbLeft, grid->CellRect(1, 0).Right, head.Top + 5);
    TInputSim::MouseMove(grid, head.Left - 40, head.Top + 5, {ssLeft});
    TInputSim::MouseUp(grid, mbLeft, head.Left - 40, head.Top + 5);
    EXPECT_EQ(grid->ColWidths(1), 0);
    // Rows by their line in the fixed column.
    const TRect side = grid->CellRect(0, 1);
    TInputSim::MouseDown(grid, mbLeft, side.Left + 5, side.Bottom);
    TInputSim::MouseMove(grid, side.Left + 5, side.Bottom + 10, {ssLeft});
    TInputSim::MouseUp(grid, mbLeft, side.Left + 5, side.Bottom + 10);
    EXPECT_EQ(grid->RowHeights(1), 34);

    // Without goColSizing the line is only a line, and a press there selects nothing.
    grid->SetOptions(grid->Options() - TGridOptions{goColSizing});
    const TRect head2 = grid->CellRect(2, 0);
    TInputSim::MouseDown(grid, mbLeft, head2.Right, head2.Top + 5);
    TInputSim::MouseMove(grid, head2.Right + 30, head2.Top + 5, {ssLeft});
    TInputSim::MouseUp(grid, mbLeft, head2.Right + 30, head2.Top + 5);
    EXPECT_EQ(grid->ColWidths(2), 64);
}

TEST_F(GridTest, ColumnsMoveByTheirFixedCellWithGoColMoving) {
    TStringGrid* grid = NewGrid();
    grid->SetOptions(grid->Options() + TGridOptions{goColMoving});
    grid->SetColWidths(1, 40);
    Strings moved;
    grid->OnColumnMoved = [&](TObject*, int from, int to) {
        moved.push_back(IntToStr(from) + ">" + IntToStr(to));
    };
    TPoint from = In(grid, 1, 0), to = In(grid, 3, 0);
    TInputSim::MouseDown(grid, mbLeft, from.X, from.Y);
    TInputSim::MouseMove(grid, to.X, to.Y, {ssLeft});
    TInputSim::MouseUp(grid, mbLeft, to.X, to.Y);
    EXPECT_EQ(moved, (Strings{"1>3"}));
    EXPECT_EQ(grid->Rows(1)->CommaText(), "\"0,1\",\"2,1\",\"3,1\",\"1,1\",\"4,1\"");
    EXPECT_EQ(grid->ColWidths(3), 40);
    EXPECT_EQ(grid->ColWidths(1), 64);
}

TEST_F(GridTest, EditingInPlace) {
    TStringGrid* grid = NewGrid();
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->SetFocus();
    // F2 opens the editor over the cell with its text; Enter keeps the change.
    TInputSim::PressKey(VK_F2);
    ASSERT_TRUE(grid->EditorMode());
    TInplaceEdit* editor = grid->InplaceEditor();
    EXPECT_TRUE(editor->Focused());
    EXPECT_EQ(editor->Text(), "1,1");
    TRect cell = grid->CellRect(1, 1);
    EXPECT_EQ(editor->BoundsRect(), cell);
    EXPECT_TRUE(LooksLike(grid, "StringGridEditing"));
    TInputSim::PressKey(VK_END);
    TInputSim::TypeText("!");
    EXPECT_EQ(grid->Cells(1, 1), "1,1"); // not until it is kept
    TInputSim::PressKey(VK_RETURN);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(1, 1), "1,1!");
    EXPECT_EQ(Log, (Strings{"set 1,1 '1,1!'"}));
    EXPECT_TRUE(grid->Focused());
    // Typing starts an edit that replaces the text; Escape drops it.
    Log.clear();
    TInputSim::TypeText("xy");
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(editor->Text(), "xy");
    TInputSim::PressKey(VK_ESCAPE);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(1, 1), "1,1!");
    EXPECT_TRUE(Log.empty());
    // Down keeps the text and moves on; so does a click elsewhere.
    TInputSim::TypeText("new");
    TInputSim::PressKey(VK_DOWN);
    EXPECT_EQ(Cell(grid), "1,2");
    EXPECT_EQ(grid->Cells(1, 1), "new");
    TInputSim::TypeText("z");
    ClickCell(grid, 3, 3); // (an editing grid has no ranges to drag: a click moves at once)
    EXPECT_EQ(grid->Cells(1, 2), "z");
    // The click ends the edit before it moves.
    EXPECT_EQ(Log, (Strings{"select 1,2", "set 1,1 'new'", "set 1,2 'z'", "select 3,3"}));
    EXPECT_FALSE(grid->EditorMode());
    // A click on the current cell edits it.
    ClickCell(grid, 3, 3);
    EXPECT_TRUE(grid->EditorMode());
    TInputSim::PressKey(VK_ESCAPE);
    // Unchanged text sets nothing.
    Log.clear();
    TInputSim::PressKey(VK_F2);
    TInputSim::PressKey(VK_RETURN);
    EXPECT_TRUE(Log.empty());
    // OnGetEditText gives the editor its text.
    grid->OnGetEditText = [](TObject*, int, int, std::string& value) { value = "=" + value; };
    TInputSim::PressKey(VK_F2);
    EXPECT_EQ(editor->Text(), "=3,3");
    TInputSim::PressKey(VK_ESCAPE);

    // Without goEditing typing and F2 do nothing.
    grid->SetOptions(grid->Options() - TGridOptions{goEditing});
    TInputSim::TypeText("q");
    TInputSim::PressKey(VK_F2);
    EXPECT_FALSE(grid->EditorMode());
}

TEST_F(GridTest, ScrollBarsFollowTheCellsAndScrollByCells) {
    TStringGrid* grid = NewGrid();
    // 5 columns of 65 pixels in 336: no bars yet.
    EXPECT_EQ(Style(grid) & (WS_VSCROLL | WS_HSCROLL), 0u);
    grid->SetRowCount(30);
    SettleWindows();
    EXPECT_NE(Style(grid) & WS_VSCROLL, 0u);
    grid->SetColCount(8);
    SettleWindows();
    EXPECT_NE(Style(grid) & WS_HSCROLL, 0u);
    EXPECT_TRUE(LooksLike(grid, "StringGridScrollBars"));
    // The bar's arrow a row, the wheel the current cell.
    Log.clear();
    grid->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(grid->TopRow(), 2);
    EXPECT_EQ(Log, (Strings{"topleft"}));
    grid->Perform(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(grid->TopRow(), 30 - grid->VisibleRowCount());
    grid->Perform(WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_GT(grid->LeftCol(), 1);
    // The thumb dragged moves only with goThumbTracking; let go, it always does.
    grid->Perform(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), 0);
    EXPECT_EQ(grid->TopRow(), 30 - grid->VisibleRowCount());
    grid->Perform(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
    EXPECT_EQ(grid->TopRow(), 4);
    // Moving the current cell out of view brings it back into view.
    grid->SetFocus();
    TInputSim::MouseWheel(grid, -WHEEL_DELTA);
    EXPECT_EQ(Cell(grid), "1,2");
    EXPECT_EQ(grid->TopRow(), 2);
    // No bars when the grid is told so.
    grid->SetScrollBars(ssNone);
    SettleWindows();
    EXPECT_EQ(Style(grid) & (WS_VSCROLL | WS_HSCROLL), 0u);
}

TEST_F(GridTest, ARangeDraggedBeyondTheGridScrollsOnByTheClock) {
    TStringGrid* grid = NewGrid();
    grid->SetRowCount(30);
    SettleWindows();
    TPoint a = In(grid, 2, 1);
    TInputSim::MouseDown(grid, mbLeft, a.X, a.Y);
    TInputSim::MouseMove(grid, a.X, grid->ClientHeight() + 20, {ssLeft});
    // At once the range reaches the last row shown, brought whole into view.
    const int shown = grid->Row(), top = grid->TopRow();
    EXPECT_LE(grid->CellRect(2, shown).Bottom, grid->ClientHeight());
    // Each tick a row further, the view with it.
    Clock.Advance(60 * 5);
    SettleWindows();
    EXPECT_EQ(grid->Row(), shown + 5);
    EXPECT_EQ(grid->TopRow(), top + 5);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 1, 2, shown + 5}));
    // Back inside the scrolling stops; let go, it stays where it is.
    TInputSim::MouseMove(grid, a.X, In(grid, 2, top + 5).Y, {ssLeft});
    Clock.Advance(60 * 5);
    SettleWindows();
    EXPECT_EQ(grid->Row(), top + 5);
    TInputSim::MouseMove(grid, a.X, grid->ClientHeight() + 20, {ssLeft});
    TInputSim::MouseUp(grid, mbLeft, a.X, grid->ClientHeight() + 20);
    const int last = grid->Row();
    Clock.Advance(60 * 5);
    SettleWindows();
    EXPECT_EQ(grid->Row(), last);
    EXPECT_EQ(grid->Selection().Top, 1);
}

TEST_F(GridTest, TheEditorFollowsItsCellWhenTheGridScrolls) {
    TStringGrid* grid = NewGrid();
    grid->SetRowCount(30);
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->SetFocus();
    TInputSim::PressKey(VK_F2);
    TInputSim::TypeText("x");
    TInplaceEdit* editor = grid->InplaceEditor();
    ASSERT_TRUE(editor->Visible());
    // Scrolled out of view the editor goes with its cell, and comes back with it.
    grid->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_FALSE(editor->Visible());
    grid->Perform(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_TRUE(editor->Visible());
    EXPECT_EQ(editor->BoundsRect(), grid->CellRect(1, 1));
    grid->SetColWidths(1, 100);
    EXPECT_EQ(editor->BoundsRect(), grid->CellRect(1, 1));
    TInputSim::PressKey(VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 1), "x");
}

TEST_F(GridTest, AGridFreedWhileEditingTakesItsEditorAlong) {
    for (bool wholeForm : {false, true}) {
        SCOPED_TRACE(wholeForm ? "the form" : "the grid");
        TStringGrid* grid = NewGrid();
        grid->SetOptions(grid->Options() + TGridOptions{goEditing});
        grid->SetFocus();
        TInputSim::TypeText("abc");
        ASSERT_TRUE(grid->InplaceEditor()->Focused());
        if (wholeForm)
            Forms.clear();
        else
            grid->Free();
        SettleWindows();
    }
}

TEST_F(GridTest, AnEditorAlwaysShownOpensWithTheFocusAndStays) {
    TStringGrid* grid = NewGrid();
    grid->SetOptions(grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
    EXPECT_FALSE(grid->EditorMode());
    grid->SetFocus();
    ASSERT_TRUE(grid->EditorMode());
    TInplaceEdit* editor = grid->InplaceEditor();
    EXPECT_TRUE(editor->Focused());
    EXPECT_EQ(editor->Text(), "1,1");
    // Enter keeps the text, Escape drops it; the editor stays either way.
    TInputSim::TypeText("a");
    TInputSim::PressKey(VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 1), "a");
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_TRUE(editor->Focused());
    TInputSim::TypeText("b");
    TInputSim::PressKey(VK_ESCAPE);
    EXPECT_EQ(grid->Cells(1, 1), "a");
    EXPECT_EQ(editor->Text(), "a");
    EXPECT_TRUE(grid->EditorMode());
    // Moving on takes it to the next cell.
    TInputSim::PressKey(VK_DOWN);
    EXPECT_EQ(Cell(grid), "1,2");
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(editor->Text(), "1,2");
    EXPECT_EQ(editor->BoundsRect(), grid->CellRect(1, 2));
    EXPECT_EQ(Log, (Strings{"set 1,1 'a'", "select 1,2"}));
}
