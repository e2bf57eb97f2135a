// What the user does to a grid: moving the current cell, selecting a range, sizing and moving
// columns and rows by their fixed cells, and editing a cell in place.
#include <algorithm>

#include "controls/Grids.h"
#include "controls/WinManager.h"
#include "controls/WindowScroll.h"

using kvr_detail::TGridAxis;

namespace {
// Identifies the timer that keeps a range selection scrolling. SelectingAt starts it, WndProc
// picks its ticks out of WM_TIMER by this number, and StopAutoScroll ends it.
constexpr UINT_PTR kAutoScrollTimer = 1;
} // namespace

// ---- The current cell and the selection.

TGridRect TCustomGrid::Selection() const {
    // The anchor can lie on either side of the current cell, so the corners are sorted: an anchor
    // of (4, 7) with the current cell at (2, 3) gives Left 2, Top 3, Right 4, Bottom 7.
    TGridRect r{std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y),
                std::max(FAnchor.X, FCurrent.X), std::max(FAnchor.Y, FCurrent.Y)};
    // Selecting whole rows widens the result to all scrolling columns, whatever columns the anchor
    // and the current cell are in.
    if (FOptions.Contains(goRowSelect)) {
        r.Left = FCols.Fixed;
        r.Right = FCols.Count - 1;
    }
    return r;
}

// Makes the top-left corner the anchor and the bottom-right corner the current cell, both clamped
// into the grid. SelectCell is not asked and Click is not called, unlike a move through
// MoveCurrent.
void TCustomGrid::SetSelection(const TGridRect& value) {
    HideEditor(true);
    FAnchor = ClampCell(value.Left, value.Top);
    FCurrent = ClampCell(value.Right, value.Bottom);
    // Without range selection, or with whole rows, the anchor must equal the current cell, so a
    // wider rectangle shrinks to its bottom-right corner.
    if (!FOptions.Contains(goRangeSelect) || FOptions.Contains(goRowSelect)) FAnchor = FCurrent;
    ClampInView();
    Invalidate();
}

void TCustomGrid::SetCol(int value) {
    MoveCurrent(value, FCurrent.Y, false);
}

void TCustomGrid::SetRow(int value) {
    MoveCurrent(FCurrent.X, value, false);
}

bool TCustomGrid::SelectCell(int /*col*/, int /*row*/) {
    return true;
}

// The common path of keyboard, mouse and property moves. Fixed or missing cells throw, so callers
// with a free target clamp it first. Returns false when SelectCell refuses or when a handler
// destroyed the grid; after false a caller must not touch members unless it checks its own alive
// token.
bool TCustomGrid::MoveCurrent(int col, int row, bool extend, bool click) {
    if (col < FCols.Fixed || col >= FCols.Count || row < FRows.Fixed || row >= FRows.Count)
        throw EInvalidGridOperation("Grid index out of range");
    auto alive = AliveToken();
    // SelectCell is asked before the editor closes, so a refused move leaves the edit open and its
    // text not yet written.
    if (!SelectCell(col, row) || !*alive) return false;
    // Ends the edit while the old cell is still current. Writing the text back can run code that
    // frees the grid, hence the second check.
    HideEditor(true);
    if (!*alive) return false;
    const bool moved = FCurrent.X != col || FCurrent.Y != row;
    FCurrent = {col, row};
    // Only an extending move in a range-selecting grid leaves the anchor behind; otherwise the
    // selection collapses onto the new cell.
    if (!extend || !FOptions.Contains(goRangeSelect) || FOptions.Contains(goRowSelect))
        FAnchor = FCurrent;
    Invalidate();
    ClampInView();
    if (FOptions.Contains(goAlwaysShowEditor)) ShowEditor();
    // Click comes last because its handler may destroy the grid, which the return value then
    // reports. Mouse code passes click as false and calls Click itself at the right moment.
    if (moved && click && *alive) Click();
    return *alive;
}

void TCustomGrid::MoveBy(int dCol, int dRow, TShiftState shift) {
    TGridCoord target = ClampCell(FCurrent.X + dCol, FCurrent.Y + dRow);
    // A move that the clamping cancels, such as one past the last row, ends here: no SelectCell,
    // no Click, and a selected range stays as it is.
    if (target == FCurrent) return;
    MoveCurrent(target.X, target.Y, shift.Contains(ssShift));
}

// ---- The keyboard.

void TCustomGrid::KeyDown(Word& Key, TShiftState Shift) {
    auto alive = AliveToken();
    inherited::KeyDown(Key, Shift);
    // The inherited call comes first so that a handler can use up the key by setting it to 0. Keys
    // handled below are also set to 0 at the end, while the early returns leave them for others.
    if (!*alive || Key == 0 || ComponentState().Contains(csDesigning)) return;
    const bool rowSelect = FOptions.Contains(goRowSelect);
    const bool ctrl = Shift.Contains(ssCtrl);
    // At least one row, so that the page keys still move when no row fits whole.
    const int page = std::max(1, VisibleRowCount());
    const int lastShown = FRows.First + std::max(0, VisibleRowCount() - 1);
    switch (Key) {
    case VK_UP:
    case VK_DOWN: {
        const int step = Key == VK_UP ? -1 : 1;
        if (ctrl)
            SetTopRow(FRows.First + step); // the view alone
        else
            MoveBy(0, step, Shift);
        break;
    }
    case VK_LEFT:
    case VK_RIGHT: {
        const int step = Key == VK_LEFT ? -1 : 1;
        if (rowSelect) {
            SetLeftCol(FCols.First + step); // whole rows: sideways only scrolls
        } else if (ctrl) {
            // A page of columns, the view with it.
            const int cols = step * std::max(1, VisibleColCount());
            // The view scrolls before the cell moves, so the cell goes the same number of columns
            // as the view unless an edge stops either of them.
            SetLeftCol(FCols.First + cols);
            if (*alive) MoveBy(cols, 0, Shift);
        } else {
            MoveBy(step, 0, Shift);
        }
        break;
    }
    case VK_PRIOR:
    case VK_NEXT: {
        if (ctrl) {
            // To the first or the last row shown whole.
            const int row = Key == VK_PRIOR ? FRows.First : std::min(lastShown, FRows.Count - 1);
            // MoveBy takes a distance, so the target row is turned into one: from row 9 to a first
            // shown row 5 it is -4.
            MoveBy(0, row - FCurrent.Y, Shift);
            break;
        }
        const int step = Key == VK_PRIOR ? -page : page;
        // The page turns with the current cell, which keeps its place on the screen.
        SetTopRow(FRows.First + step);
        if (*alive) MoveBy(0, step, Shift);
        break;
    }
    case VK_HOME:
        if (ctrl || rowSelect)
            MoveCurrent(FCols.Fixed, FRows.Fixed, Shift.Contains(ssShift));
        else
            MoveCurrent(FCols.Fixed, FCurrent.Y, Shift.Contains(ssShift));
        break;
    case VK_END:
        if (ctrl || rowSelect)
            MoveCurrent(FCols.Count - 1, FRows.Count - 1, Shift.Contains(ssShift));
        else
            MoveCurrent(FCols.Count - 1, FCurrent.Y, Shift.Contains(ssShift));
        break;
    case VK_TAB: {
        // Returning with Key unchanged leaves Tab to whatever else handles it.
        if (!FOptions.Contains(goTabs) || Shift.Contains(ssAlt)) return;
        // Along the row, on to the next one, round from the last cell to the first.
        TGridCoord c = FCurrent;
        // With columns 1 to 4 and rows 1 to 9 scrolling, Tab on (4, 9) runs past both ends and
        // lands on (1, 1); Shift+Tab on (1, 1) goes back to (4, 9). Shift only sets the direction
        // here and never extends the range.
        if (Shift.Contains(ssShift)) {
            if (--c.X < FCols.Fixed) {
                c.X = FCols.Count - 1;
                if (--c.Y < FRows.Fixed) c.Y = FRows.Count - 1;
            }
        } else if (++c.X >= FCols.Count) {
            c.X = FCols.Fixed;
            if (++c.Y >= FRows.Count) c.Y = FRows.Fixed;
        }
        MoveCurrent(c.X, c.Y, false);
        break;
    }
    case VK_F2:
        if (!FOptions.Contains(goEditing)) return;
        SetEditorMode(true);
        break;
    default:
        return;
    }
    Key = 0;
}

void TCustomGrid::KeyPress(char& Key) {
    auto alive = AliveToken();
    inherited::KeyPress(Key);
    if (!*alive || Key == 0 || FEditorMode || !CanEditShow()) return;
    // Control characters such as Backspace or Enter do not open the editor. The cast keeps
    // character codes above 127 from turning negative, and so below the space, where char is
    // signed.
    if (static_cast<unsigned char>(Key) < ' ') return;
    // The typed character replaces the cell's text.
    const std::string first(1, Key);
    // The character is used up here because ShowEditor sends its copy to the editor as WM_CHAR;
    // left set, it would go on to be handled a second time.
    Key = 0;
    ShowEditor(&first);
}

// ---- The mouse.

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    auto alive = AliveToken();
    if (Button == mbLeft && !ComponentState().Contains(csDesigning)) {
        if (HandleAllocated() && GetFocus() != Handle() && CanFocus()) {
            // The editor's own WM_KILLFOCUS handling does not end the edit when the focus goes to
            // the grid, so a click on the grid has to end it here, before taking the focus.
            HideEditor(true);
            if (*alive) SetFocus();
            if (!*alive) return;
        }
        // The second press of a double click starts no selection, sizing or move.
        if (Shift.Contains(ssDouble)) {
            DblClick();
            if (*alive) inherited::MouseDown(Button, Shift, X, Y);
            return;
        }
        const bool inFixedRows = Y < FixedExtent(FRows, false);
        const bool inFixedCols = X < FixedExtent(FCols, true);
        int sizing = -1;
        // Sizing is tried before moving, so a press on a line between two columns sizes even where
        // goColMoving is set too. SizingLineAt gives a negative index when no line is near.
        if (FOptions.Contains(goColSizing) && inFixedRows &&
            (sizing = SizingLineAt(FCols, X, true)) >= 0) {
            FState = TGridState::ColSizing;
            FSizingIndex = sizing;
            // Keeps the distance between the mouse and the line, so the line does not jump on the
            // press. For a column from 100 to 164 pressed at 162 the offset is -2; dragging to 180
            // puts the line at 182, a width of 82.
            FSizingOffset = X - (CellStart(FCols, sizing, true) + FCols.Size(sizing));
            FSizingPos = X - FSizingOffset;
            Invalidate();
        } else if (FOptions.Contains(goRowSizing) && inFixedCols &&
                   (sizing = SizingLineAt(FRows, Y, false)) >= 0) {
            FState = TGridState::RowSizing;
            FSizingIndex = sizing;
            FSizingOffset = Y - (CellStart(FRows, sizing, false) + FRows.Size(sizing));
            FSizingPos = Y - FSizingOffset;
            Invalidate();
        } else {
            TGridCoord cell = MouseCoord(X, Y);
            const bool scrolledCol = cell.X >= FCols.Fixed, scrolledRow = cell.Y >= FRows.Fixed;
            if (cell.X < 0) {
                // Outside the cells nothing happens.
            } else if (FOptions.Contains(goColMoving) && !scrolledRow && scrolledCol) {
                FState = TGridState::ColMoving;
                // While moving, the sizing fields hold cell indexes instead of pixels:
                // FSizingIndex the line picked up, FSizingPos the place to drop it. They start
                // equal, so a plain click moves nothing.
                FSizingIndex = FSizingPos = cell.X;
            } else if (FOptions.Contains(goRowMoving) && !scrolledCol && scrolledRow) {
                FState = TGridState::RowMoving;
                FSizingIndex = FSizingPos = cell.Y;
            } else if (scrolledCol && scrolledRow && FOptions.Contains(goEditing)) {
                // An editing grid: a click on the current cell edits it, elsewhere moves.
                if (cell == FCurrent)
                    ShowEditor();
                else if (!MoveCurrent(cell.X, cell.Y, false, false))
                    return;
                if (!*alive) return;
                // FState stays Normal on this path, so MouseUp adds no second Click.
                Click();
            } else if (scrolledCol && scrolledRow) {
                // Click is held back until MouseUp, when the range is complete. Shift keeps the
                // old anchor and extends from it.
                if (!MoveCurrent(cell.X, cell.Y, Shift.Contains(ssShift), false)) return;
                if (FOptions.Contains(goRangeSelect) && !FOptions.Contains(goRowSelect))
                    FState = TGridState::Selecting;
                else
                    FState = TGridState::Clicking;
            }
        }
    }
    if (*alive) inherited::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
    auto alive = AliveToken();
    switch (FState) {
    case TGridState::Selecting:
        SelectingAt(X, Y);
        break;
    case TGridState::ColSizing:
    case TGridState::RowSizing: {
        const bool columns = FState == TGridState::ColSizing;
        const TGridAxis& axis = columns ? FCols : FRows;
        // The edge never goes left of (above) the cell's start.
        const int start = CellStart(axis, FSizingIndex, columns);
        FSizingPos = std::max(start, (columns ? X : Y) - FSizingOffset);
        Invalidate();
        break;
    }
    case TGridState::ColMoving:
    case TGridState::RowMoving: {
        const bool columns = FState == TGridState::ColMoving;
        const TGridAxis& axis = columns ? FCols : FRows;
        const int client = columns ? ClientWidth() : ClientHeight();
        // A mouse outside the client area counts as being at its nearest edge. The inner max keeps
        // the upper bound from falling below 0, which std::clamp does not allow.
        const int at =
            CellAt(axis, std::clamp(columns ? X : Y, 0, std::max(0, client - 1)), columns);
        // Over the fixed cells the last valid target stands, so a line can never be dropped among
        // them.
        if (at >= axis.Fixed) FSizingPos = at;
        break;
    }
    case TGridState::Normal:
    case TGridState::Clicking:
        break;
    }
    if (*alive) inherited::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    auto alive = AliveToken();
    // The state is copied and reset before anything else runs, so handlers called below find the
    // grid no longer dragging and may start something new.
    const TGridState state = FState;
    FState = TGridState::Normal;
    StopAutoScroll();
    switch (state) {
    case TGridState::Selecting:
    case TGridState::Clicking:
        Click(); // after the range is chosen
        break;
    case TGridState::ColSizing:
    case TGridState::RowSizing: {
        const bool columns = state == TGridState::ColSizing;
        const TGridAxis& axis = columns ? FCols : FRows;
        Invalidate();
        // The count may have shrunk during the drag, so the index is checked again before use.
        if (FSizingIndex < axis.Count) {
            const int size = std::max(0, FSizingPos - CellStart(axis, FSizingIndex, columns));
            if (columns)
                SetColWidths(FSizingIndex, size);
            else
                SetRowHeights(FSizingIndex, size);
        }
        break;
    }
    case TGridState::ColMoving:
    case TGridState::RowMoving: {
        const bool columns = state == TGridState::ColMoving;
        TGridAxis& axis = columns ? FCols : FRows;
        const int from = FSizingIndex, to = FSizingPos;
        if (from != to && from < axis.Count && to < axis.Count) {
            HideEditor(true);
            // An empty list has no sizes to reorder. Otherwise moving 1 to 3 turns sizes A B C D
            // into A C D B, and moving 3 to 1 turns them into A D B C.
            if (!axis.Sizes.empty()) {
                auto begin = axis.Sizes.begin();
                if (from < to)
                    std::rotate(begin + from, begin + from + 1, begin + to + 1);
                else
                    std::rotate(begin + to, begin + from, begin + from + 1);
            }
            // The current cell stays on what it showed when that moved.
            int& current = columns ? FCurrent.X : FCurrent.Y;
            // The lines between the two places shift by one to fill the gap. Moving 1 to 3 takes a
            // current index of 1 to 3, 2 to 1 and 3 to 2; moving 3 to 1 takes 1 to 2 and 2 to 3.
            // Indexes outside that span stay.
            if (current == from)
                current = to;
            else if (current > std::min(from, to) && current <= std::max(from, to) && from < to)
                --current;
            else if (current >= std::min(from, to) && current < std::max(from, to) && from > to)
                ++current;
            // A range would no longer cover the same lines after the move, so it collapses to the
            // current cell.
            FAnchor = FCurrent;
            Layout();
            if (columns)
                ColumnMoved(from, to);
            else
                RowMoved(from, to);
        }
        break;
    }
    default:
        break;
    }
    if (*alive) inherited::MouseUp(Button, Shift, X, Y);
}

// The range follows the cell under the mouse; beyond the cells shown it follows the nearest
// one, and the timer scrolls on towards the mouse.
void TCustomGrid::SelectingAt(int X, int Y) {
    // Kept for the timer, whose message brings no mouse position: AutoScroll goes on in this
    // direction while the mouse rests outside.
    FDragPoint = {X, Y};
    const int left = FixedExtent(FCols, true), top = FixedExtent(FRows, false);
    // The inner max keeps the bounds in order for std::clamp when the client area is no wider than
    // the fixed columns.
    const int x = std::clamp(X, left, std::max(left, ClientWidth() - 1));
    const int y = std::clamp(Y, top, std::max(top, ClientHeight() - 1));
    TGridCoord cell = MouseCoord(x, y);
    // Where no cell lies under the point, as past the last column, the current coordinate is kept,
    // so the other direction can still follow the mouse.
    if (cell.X < 0) cell.X = FCurrent.X;
    if (cell.Y < 0) cell.Y = FCurrent.Y;
    cell = ClampCell(cell.X, cell.Y);
    // Extends from the anchor fixed on the press. False means refused or destroyed, and either way
    // the timer must not be touched afterwards.
    if (!(cell == FCurrent) && !MoveCurrent(cell.X, cell.Y, true, false)) return;
    const bool outside = X < left || X >= ClientWidth() || Y < top || Y >= ClientHeight();
    // The flag keeps further mouse moves from setting the timer again. It is true only if SetTimer
    // succeeded, so a failure is tried again on the next move. Each tick comes after about 60 ms.
    if (outside && !FAutoScrolling && HandleAllocated()) {
        FAutoScrolling = SetTimer(Handle(), kAutoScrollTimer, 60, nullptr) != 0;
    } else if (!outside) {
        StopAutoScroll();
    }
}

void TCustomGrid::AutoScroll() {
    // A tick can still arrive after the selection has ended; it only stops the timer.
    if (FState != TGridState::Selecting) {
        StopAutoScroll();
        return;
    }
    const int left = FixedExtent(FCols, true), top = FixedExtent(FRows, false);
    const int dCol = FDragPoint.X < left ? -1 : FDragPoint.X >= ClientWidth() ? 1 : 0;
    const int dRow = FDragPoint.Y < top ? -1 : FDragPoint.Y >= ClientHeight() ? 1 : 0;
    // One cell a tick in each direction: with the mouse below and to the right of the cells, (3,
    // 8) becomes (4, 9). MoveCurrent then scrolls the new cell into view. At the edge of the grid
    // the target equals the current cell and nothing happens.
    TGridCoord target = ClampCell(FCurrent.X + dCol, FCurrent.Y + dRow);
    if (!(target == FCurrent)) MoveCurrent(target.X, target.Y, true, false);
}

void TCustomGrid::StopAutoScroll() {
    if (!FAutoScrolling) return;
    FAutoScrolling = false;
    if (HandleAllocated()) KillTimer(Handle(), kAutoScrollTimer);
}

// The drop in MouseUp reorders the sizes and adjusts the current cell, but no cell contents; these
// calls, made after Layout, tell of the move.
void TCustomGrid::ColumnMoved(int /*from*/, int /*to*/) {}
void TCustomGrid::RowMoved(int /*from*/, int /*to*/) {}

// The wheel moves the current cell a row, as the Up and Down keys do.
bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    if (inherited::DoMouseWheelDown(Shift, MousePos)) return true;
    // The empty shift state means the wheel never extends a range, even with Shift held. The
    // result is true at the last row too, so the message counts as used.
    MoveBy(0, 1, {});
    return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (inherited::DoMouseWheelUp(Shift, MousePos)) return true;
    MoveBy(0, -1, {});
    return true;
}

void TCustomGrid::WMSetCursor(TMessage& Message) {
    // WParam names the window under the mouse, so the sizing cursors stay off the child editor.
    if (LOWORD(Message.LParam) == HTCLIENT && HandleAllocated() &&
        reinterpret_cast<HWND>(Message.WParam) == Handle() &&
        !ComponentState().Contains(csDesigning)) {
        TPoint p;
        GetCursorPos(&p);
        p = ScreenToClient(p);
        TCursor cursor = crDefault;
        // During a drag the cursor stays even when the mouse leaves the line; otherwise the mouse
        // must be over a line in the fixed cells, the same test as in MouseDown.
        if (FState == TGridState::ColSizing ||
            (FState == TGridState::Normal && FOptions.Contains(goColSizing) &&
             p.Y < FixedExtent(FRows, false) && SizingLineAt(FCols, p.X, true) >= 0))
            cursor = crHSplit;
        else if (FState == TGridState::RowSizing ||
                 (FState == TGridState::Normal && FOptions.Contains(goRowSizing) &&
                  p.X < FixedExtent(FCols, true) && SizingLineAt(FRows, p.Y, false) >= 0))
            cursor = crVSplit;
        if (cursor != crDefault) {
            ::SetCursor(cursor);
            // A nonzero result tells Windows the cursor is set, so default handling does not put
            // another one in its place.
            Message.Result = 1;
            return;
        }
    }
    inherited::WMSetCursor(Message);
}

void TCustomGrid::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Claims the arrow keys, which a dialog would otherwise use to move between controls. Tab
        // and characters are claimed only when the options use them and whole rows are not
        // selected.
        Message.Result = DLGC_WANTARROWS;
        if (!FOptions.Contains(goRowSelect)) {
            if (FOptions.Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
            if (FOptions.Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
        }
        return;
    case WM_SIZE:
        // The inherited handling goes first so that Layout works with the new size.
        inherited::WndProc(Message);
        Layout();
        return;
    case WM_SETFOCUS:
        inherited::WndProc(Message);
        Invalidate();
        // An editor always shown opens as the grid gets the focus (not while one closes).
        if (!FHidingEditor && FOptions.Contains(goAlwaysShowEditor)) ShowEditor();
        return;
    case WM_KILLFOCUS:
    case CM_FONTCHANGED:
    case CM_ENABLEDCHANGED:
        inherited::WndProc(Message);
        Invalidate();
        return;
    case WM_TIMER:
        if (Message.WParam == kAutoScrollTimer) {
            AutoScroll();
            Message.Result = 0;
            return;
        }
        break;
    case WM_CANCELMODE:
        // A cancelled drag is dropped without applying its size or move: with the state back to
        // Normal, a later MouseUp finds nothing to finish.
        StopAutoScroll();
        if (FState != TGridState::Normal) {
            FState = TGridState::Normal;
            Invalidate();
        }
        break;
    case WM_VSCROLL:
    case WM_HSCROLL:
        ScrollByCode(Message.Msg == WM_VSCROLL, static_cast<int>(LOWORD(Message.WParam)),
                     static_cast<int>(HIWORD(Message.WParam)));
        Message.Result = 0;
        return;
    case WM_NCLBUTTONDOWN: {
        int bar = 0, code = 0;
        if (HandleAllocated() && kvr_detail::ScrollBarClick(Handle(), Message, bar, code)) {
            // A press on a scroll bar becomes the matching scroll message, so it takes the same
            // path through ScrollByCode as any other scrolling.
            Perform(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code), 0);
            Message.Result = 0;
            return;
        }
        break;
    }
    default:
        break;
    }
    inherited::WndProc(Message);
}

// ---- Editing in place.

bool TCustomGrid::CanEditShow() const {
    return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && HandleAllocated() &&
           !ComponentState().Contains(csDesigning) && FCurrent.X >= FCols.Fixed &&
           FCurrent.Y >= FRows.Fixed;
}

std::string TCustomGrid::GetEditText(int /*col*/, int /*row*/) {
    return {};
}

void TCustomGrid::SetEditText(int /*col*/, int /*row*/, const std::string& /*value*/) {}

void TCustomGrid::SetEditorMode(bool value) {
    if (value)
        ShowEditor();
    else
        HideEditor(true);
}

void TCustomGrid::ShowEditor(const std::string* firstText) {
    if (FEditorMode || !CanEditShow()) return;
    auto alive = AliveToken();
    const std::string text = GetEditText(FCurrent.X, FCurrent.Y);
    // GetEditText can run code that frees the grid or changes its options or current cell, so both
    // conditions are tested again before any state changes.
    if (!*alive || !CanEditShow()) return;
    // One editor is made on first use and then reused for every cell.
    if (!FEditor) {
        FEditor = TInplaceEdit::Create(this);
        FEditor->FGrid = this;
        FEditor->SetParent(this);
    }
    // The cell and its starting text are remembered apart from FCurrent: HideEditor writes back to
    // this cell, and only if the text differs from this one.
    FEditCell = FCurrent;
    FEditText = text;
    // Must be set before PlaceEditor, which does nothing while no edit is running.
    FEditorMode = true;
    FEditor->SetText(text);
    FEditor->SetModified(false);
    PlaceEditor();
    FEditor->SetFocus();
    FEditor->SelectAll();
    InvalidateCell(FCurrent.X, FCurrent.Y);
    // Sent after SelectAll, so the first character replaces the old text, and through the normal
    // character message, so the editor's own key handling sees it.
    if (firstText && FEditor->HandleAllocated())
        for (char c : *firstText)
            FEditor->Perform(WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
}

// Ends the edit; with keep the text goes back to the cell, without it the typing is dropped.
// Calling it with no edit running does nothing.
void TCustomGrid::HideEditor(bool keep) {
    if (!FEditorMode || !FEditor) return;
    FEditorMode = false; // first: the focus moves below, and the editor's exit comes back here
    auto alive = AliveToken();
    const std::string text = FEditor->Text();
    // Read before the editor is hidden, since hiding can take the focus away from it.
    const bool hadFocus = FEditor->HandleAllocated() && GetFocus() == FEditor->Handle();
    FEditor->SetVisible(false);
    if (hadFocus && HandleAllocated() && !FDestroying) {
        // Tells WM_SETFOCUS not to reopen an always shown editor while this one is still closing.
        // If the grid dies during SetFocus, the return skips the reset, as the flag is gone with
        // it.
        FHidingEditor = true;
        SetFocus();
        if (!*alive) return;
        FHidingEditor = false;
    }
    InvalidateCell(FEditCell.X, FEditCell.Y);
    // The cell may have been removed during the edit, so its indexes are checked against the
    // counts. This is the last step because SetEditText may free the grid.
    if (keep && text != FEditText && FEditCell.X < FCols.Count && FEditCell.Y < FRows.Count)
        SetEditText(FEditCell.X, FEditCell.Y, text);
}

void TCustomGrid::PlaceEditor() {
    if (!FEditorMode || !FEditor) return;
    TRect r = CellRect(FEditCell.X, FEditCell.Y);
    const bool editorFocused = FEditor->HandleAllocated() && GetFocus() == FEditor->Handle();
    // An empty rectangle means the cell is out of view. FEditorMode stays set, and the editor's
    // WM_KILLFOCUS handling lets the edit live because the focus goes to the grid.
    if (r.Right <= r.Left || r.Bottom <= r.Top) {
        // Scrolled away: the edit goes on, the grid holding the focus until it is back.
        if (editorFocused && HandleAllocated()) SetFocus();
        FEditor->SetVisible(false);
        return;
    }
    FEditor->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    FEditor->SetVisible(true);
    // The text where the cell draws it.
    if (FEditor->HandleAllocated()) {
        // Leaves a margin of 2 pixels on the left, top and right. In a cell 3 wide the right edge
        // would be 1, left of the start, so max holds it at 2.
        TRect text = Rect(2, 2, std::max(2, r.Width() - 2), r.Height());
        FEditor->Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&text));
    }
    // Focus returns to the editor only from the grid itself; a control elsewhere that has the
    // focus keeps it.
    if (!editorFocused && HandleAllocated() && GetFocus() == Handle()) FEditor->SetFocus();
}

// Keys the editor leaves to the grid: they end the edit, keeping the text, and move on.
void TCustomGrid::EditorKey(Word key, TShiftState shift) {
    // KeyDown sets the key to 0 once used, so it gets a copy and the editor's own Key is left for
    // the editor to clear.
    Word k = key;
    KeyDown(k, shift);
}

// ---- TInplaceEdit.

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    SetBorderStyle(bsNone);
    SetTabStop(false);
    SetVisible(false);
}

TInplaceEdit::~TInplaceEdit() {
    // The grid drops its pointer, so a later ShowEditor makes a new editor instead of using a
    // freed one.
    if (FGrid) FGrid->FEditor = nullptr;
}

void TInplaceEdit::WndProc(TMessage& Message) {
    if (Message.Msg == WM_GETDLGCODE) {
        // Without these flags a dialog would take Enter and Escape for its buttons before the
        // editor could end the edit with them.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
        if (FGrid && FGrid->Options().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
        return;
    }
    if (Message.Msg == WM_KILLFOCUS && FGrid) {
        inherited::WndProc(Message);
        // Leaving for another control keeps what was typed.
        HWND to = reinterpret_cast<HWND>(Message.WParam);
        // WParam is the window getting the focus, null when there is none, which counts as leaving
        // too. Focus going to the grid is excepted: HideEditor and PlaceEditor cause that
        // themselves.
        if (!FGrid->HandleAllocated() || to != FGrid->Handle()) FGrid->HideEditor(true);
        return;
    }
    inherited::WndProc(Message);
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
    auto alive = AliveToken();
    inherited::KeyDown(Key, Shift);
    if (!*alive || Key == 0 || !FGrid) return;
    const int length = static_cast<int>(Text().size());
    switch (Key) {
    case VK_RETURN:
    case VK_ESCAPE: {
        // Ending the edit can destroy the grid and this editor with it, so the pointer and the
        // grid's own token are kept in locals that outlive both.
        TCustomGrid* grid = FGrid;
        auto gridAlive = grid->AliveToken();
        grid->HideEditor(Key == VK_RETURN);
        // Always shown, the editor opens again on the text as it now is.
        if (*gridAlive && grid->Options().Contains(goAlwaysShowEditor)) grid->ShowEditor();
        break;
    }
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        FGrid->EditorKey(Key, Shift);
        break;
    case VK_TAB:
        if (!FGrid->Options().Contains(goTabs)) return;
        FGrid->EditorKey(Key, Shift);
        break;
    // Left and Right leave the cell from its ends, as long as nothing is selected.
    case VK_LEFT:
        // A selection or Shift keeps the key in the text. In "abc" with nothing selected, Left
        // moves to the next cell only from position 0 and Right only from position 3.
        if (SelStart() != 0 || SelLength() != 0 || Shift.Contains(ssShift)) return;
        FGrid->EditorKey(Key, Shift);
        break;
    case VK_RIGHT:
        if (SelStart() != length || SelLength() != 0 || Shift.Contains(ssShift)) return;
        FGrid->EditorKey(Key, Shift);
        break;
    default:
        return;
    }
    Key = 0;
}

void TInplaceEdit::KeyPress(char& Key) {
    inherited::KeyPress(Key);
    // Enter, Escape and Tab were keys for the grid, not characters for the text.
    if (Key == '\r' || Key == '\x1b' || Key == '\t') Key = 0;
}
