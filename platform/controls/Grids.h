// Grids: cells in columns and rows, some of them fixed (headings that do not scroll).
//
//   TStringGrid* grid = TStringGrid::Create(form);
//   grid->SetParent(form);
//   grid->SetColCount(4);                       // fixed ones included (FixedCols, FixedRows)
//   grid->SetCells(1, 0, "Name");               // Cells, Objects, Rows(i), Cols(i) from code
//   grid->Rows(1)->SetCommaText(",Alice,42");
//   grid->SetColWidths(1, 120);                 // stored as ColWidths = (64 120 ...)
//   grid->SetOptions(grid->Options() + goEditing);
//   grid->OnSelectCell = [](TObject*, int col, int row, bool& canSelect) { ... };
//
// The user moves the current cell with a click or the keys (arrows, Home/End, Page Up/Down,
// Tab with goTabs), drags or Shift-clicks a range with goRangeSelect, drags the line between
// two fixed cells with goColSizing/goRowSizing, and edits a cell in place with goEditing (F2
// or typing starts, Enter keeps the text, Escape drops it). A TDrawGrid paints its cells by
// OnDrawCell; a TStringGrid holds texts and draws them.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "controls/StdCtrls.h"
#include "rtti/TypInfo.h"

KVR_ENUM(TGridOption, goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
         goDrawFocusSelected, goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs,
         goRowSelect, goAlwaysShowEditor, goThumbTracking)
KVR_SET(TGridOptions, TGridOption)

KVR_ENUM(TGridDrawStateFlag, gdSelected, gdFocused, gdFixed)
KVR_SET(TGridDrawState, TGridDrawStateFlag)

struct TGridCoord {
    int X = 0;
    int Y = 0;
    bool operator==(const TGridCoord&) const = default;
};

// Columns Left..Right and rows Top..Bottom, all inclusive.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TGridRect&) const = default;
    bool Contains(int col, int row) const {
        return col >= Left && col <= Right && row >= Top && row <= Bottom;
    }
};

KVR_EXCEPTION(EInvalidGridOperation, Exception);

KVR_EVENT(TDrawCellEvent, TObject*, int, int, TRect, TGridDrawState)
KVR_EVENT(TSelectCellEvent, TObject*, int, int, bool&)
KVR_EVENT(TGetEditEvent, TObject*, int, int, std::string&)
KVR_EVENT(TSetEditEvent, TObject*, int, int, const std::string&)
KVR_EVENT(TMovedEvent, TObject*, int, int)

class TCustomGrid;

// The edit a grid shows over its current cell while the user edits it.
class TInplaceEdit : public TCustomEdit {
    KVR_CLASS(TInplaceEdit, TCustomEdit)
public:
    explicit TInplaceEdit(TComponent* AOwner);
    ~TInplaceEdit() override;
    TCustomGrid* Grid() const { return FGrid; }

protected:
    void WndProc(TMessage& Message) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;

private:
    friend class TCustomGrid;
    TCustomGrid* FGrid = nullptr;
};

namespace kvr_detail {
// One direction of a grid: its cells' sizes, how many are fixed and the first scrolled one
// shown. Columns and rows keep the same arithmetic.
struct TGridAxis {
    int Count = 5;
    int Fixed = 1;
    int DefaultSize = 64;
    int First = 1;          // the first cell after the fixed ones that is shown
    std::vector<int> Sizes; // empty while every cell has the default size
    int Size(int i) const;
    void SetSize(int i, int size);
    bool HasOwnSizes() const;
    void Resize(int count);
};
} // namespace kvr_detail

class TCustomGrid : public TCustomControl {
    KVR_CLASS(TCustomGrid, TCustomControl)
public:
    explicit TCustomGrid(TComponent* AOwner);
    ~TCustomGrid() override;
    void BeforeDestruction() override;

    int ColCount() const { return FCols.Count; }
    void SetColCount(int value);
    int RowCount() const { return FRows.Count; }
    void SetRowCount(int value);
    // EInvalidGridOperation unless below the column (row) count.
    int FixedCols() const { return FCols.Fixed; }
    void SetFixedCols(int value);
    int FixedRows() const { return FRows.Fixed; }
    void SetFixedRows(int value);
    // Setting a default gives every column (row) that size again.
    int DefaultColWidth() const { return FCols.DefaultSize; }
    void SetDefaultColWidth(int value);
    int DefaultRowHeight() const { return FRows.DefaultSize; }
    void SetDefaultRowHeight(int value);
    int ColWidths(int col) const;
    void SetColWidths(int col, int value);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int value);
    // Whether a column (row) has a size other than the default: then they are all stored.
    bool HasOwnColWidths() const { return FCols.HasOwnSizes(); }
    bool HasOwnRowHeights() const { return FRows.HasOwnSizes(); }
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int value);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool value);

    // The current cell; setting it asks SelectCell first, as a user's move does.
    int Col() const { return FCurrent.X; }
    void SetCol(int value);
    int Row() const { return FCurrent.Y; }
    void SetRow(int value);
    TGridRect Selection() const;
    void SetSelection(const TGridRect& value);
    // The first scrolled column and row shown.
    int LeftCol() const { return FCols.First; }
    void SetLeftCol(int value);
    int TopRow() const { return FRows.First; }
    void SetTopRow(int value);
    // Scrolled columns (rows) that are shown whole.
    int VisibleColCount() const;
    int VisibleRowCount() const;
    // A cell's rectangle without its grid lines, client coordinates; empty when not shown.
    TRect CellRect(int col, int row) const;
    // The cell at a client point, -1 for each coordinate outside the cells.
    void MouseToCell(int X, int Y, int& col, int& row) const;
    TGridCoord MouseCoord(int X, int Y) const;

    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool value);
    TInplaceEdit* InplaceEditor() const { return FEditor; }

    void Paint() override;

protected:
    // Draws one cell (text and all) in its rectangle; the background is already filled when
    // DefaultDrawing is on.
    virtual void DrawCell(int col, int row, const TRect& rect, TGridDrawState state);
    // Whether the user may move to a cell.
    virtual bool SelectCell(int col, int row);
    virtual std::string GetEditText(int col, int row);
    virtual void SetEditText(int col, int row, const std::string& value);
    virtual bool CanEditShow() const;
    virtual void TopLeftChanged();
    virtual void ColumnMoved(int from, int to);
    virtual void RowMoved(int from, int to);
    // After the counts changed; cells outside them are gone.
    virtual void SizeChanged(int oldColCount, int oldRowCount);

    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& Message) override;
    void WMSetCursor(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    // Repaints one cell.
    void InvalidateCell(int col, int row);

private:
    friend class TInplaceEdit;
    enum class TGridState {
        Normal,
        Clicking, // pressed on a cell, no range to drag
        Selecting,
        ColSizing,
        RowSizing,
        ColMoving,
        RowMoving
    };

    // ---- Geometry (GridLayout): positions along one axis, client pixels.
    int LineWidth(bool columns) const;
    int Extent(const kvr_detail::TGridAxis& axis, int i, bool columns) const;
    int FixedExtent(const kvr_detail::TGridAxis& axis, bool columns) const;
    // The client position where a cell starts, -1 when it is scrolled out of view.
    int CellStart(const kvr_detail::TGridAxis& axis, int i, bool columns) const;
    int CellAt(const kvr_detail::TGridAxis& axis, int pos, bool columns) const;
    int VisibleCount(const kvr_detail::TGridAxis& axis, bool columns) const;
    int MaxFirst(const kvr_detail::TGridAxis& axis, bool columns) const;
    int TotalExtent(const kvr_detail::TGridAxis& axis, bool columns) const;
    // The cell whose far line is within a few pixels of pos, in the fixed cells; -1 if none.
    int SizingLineAt(const kvr_detail::TGridAxis& axis, int pos, bool columns) const;
    void SetFirst(kvr_detail::TGridAxis& axis, int value, bool columns);
    void UpdateScrollBars();
    void ScrollByCode(bool vertical, int code, int thumb);
    // Scrolls so that the current cell is shown whole.
    void ClampInView();
    void Layout(); // after sizes or counts changed

    // ---- Selection and editing (GridInput).
    // Moves the current cell as the user does: SelectCell first, the anchor with it unless
    // the range is extended, then a click when it moved (the mouse reports its own); false
    // when refused (or the grid went).
    bool MoveCurrent(int col, int row, bool extend, bool click = true);
    void MoveBy(int dCol, int dRow, TShiftState shift);
    TGridCoord ClampCell(int col, int row) const;
    void ShowEditor(const std::string* firstText = nullptr);
    // Keeps (or drops) what the editor holds and hides it.
    void HideEditor(bool keep);
    void PlaceEditor();
    void EditorKey(Word key, TShiftState shift);
    // While a range is dragged beyond the cells shown, a timer scrolls it on.
    void SelectingAt(int X, int Y);
    void AutoScroll();
    void StopAutoScroll();

    // ---- Painting (GridPaint).
    void PaintCell(TCanvas* canvas, int col, int row, const TRect& r, bool focused);
    void PaintLines(TCanvas* canvas, int col, int row, const TRect& r);
    void PaintSizingLine(TCanvas* canvas);

    kvr_detail::TGridAxis FCols;
    kvr_detail::TGridAxis FRows;
    int FGridLineWidth = 1;
    TGridOptions FOptions;
    TScrollStyle FScrollBars = ssBoth;
    TColor FFixedColor = clBtnFace;
    TBorderStyle FBorderStyle = bsSingle;
    bool FDefaultDrawing = true;
    TGridCoord FCurrent{1, 1};
    TGridCoord FAnchor{1, 1};
    TGridState FState = TGridState::Normal;
    int FSizingIndex = -1; // the column (row) being sized or moved
    int FSizingPos = 0;    // where the line is dragged to, or the moved cell's target
    int FSizingOffset = 0; // from the press to the line
    TPoint FDragPoint;     // the mouse while a range is dragged
    bool FAutoScrolling = false;
    bool FEditorMode = false;
    bool FHidingEditor = false; // the focus goes back from a closing editor
    TGridCoord FEditCell;       // the cell the editor shows
    std::string FEditText;      // what it held when the edit began
    bool FDestroying = false;
    bool FUpdatingBars = false;
    TInplaceEdit* FEditor = nullptr;
};

// A grid whose cells the program draws (OnDrawCell).
class TCustomDrawGrid : public TCustomGrid {
    KVR_CLASS(TCustomDrawGrid, TCustomGrid)
public:
    explicit TCustomDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

    TMovedEvent OnColumnMoved;
    TDrawCellEvent OnDrawCell;
    TGetEditEvent OnGetEditMask; // published for forms that set it; masks are not applied
    TGetEditEvent OnGetEditText;
    TMovedEvent OnRowMoved;
    TSelectCellEvent OnSelectCell;
    TSetEditEvent OnSetEditText;
    TNotifyEvent OnTopLeftChanged;

protected:
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    bool SelectCell(int col, int row) override;
    std::string GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const std::string& value) override;
    void TopLeftChanged() override;
    void ColumnMoved(int from, int to) override;
    void RowMoved(int from, int to) override;
};

class TDrawGrid : public TCustomDrawGrid {
    KVR_CLASS(TDrawGrid, TCustomDrawGrid)
public:
    explicit TDrawGrid(TComponent* AOwner) : TCustomDrawGrid(AOwner) {}
};

class TStringGrid;

// A row or a column of a string grid as a string list: as many strings as the grid has
// columns (rows). Add fills the next cell; inserting or deleting raises
// EInvalidGridOperation, as the grid's size is its own.
class TStringGridStrings : public TStrings {
    KVR_CLASS(TStringGridStrings, TStrings)
public:
    TStringGridStrings(TStringGrid* grid = nullptr, bool row = true, int index = 0)
        : FGrid(grid), FRow(row), FIndex(index) {}
    int Count() const override;
    std::string Get(int index) const override;
    void Put(int index, const std::string& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    int Add(const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;

protected:
    void SetUpdateState(bool updating) override;

private:
    TGridCoord CellOf(int index) const;
    TStringGrid* FGrid;
    bool FRow;
    int FIndex;
    int FNextAdd = -1; // after Clear, where the next Add goes
};

class TStringGrid : public TCustomDrawGrid {
    KVR_CLASS(TStringGrid, TCustomDrawGrid)
public:
    explicit TStringGrid(TComponent* AOwner);
    ~TStringGrid() override;

    // Cells outside the grid read as empty; writing one raises EInvalidGridOperation.
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& value);
    // The program's own objects per cell; the grid never frees them.
    TObject* Objects(int col, int row) const;
    void SetObjects(int col, int row, TObject* value);
    // Lists over a column or a row (kept by the grid; EInvalidGridOperation outside it).
    TStrings* Cols(int index);
    TStrings* Rows(int index);
    void SetCols(int index, TStrings* value) { Cols(index)->Assign(value); }
    void SetRows(int index, TStrings* value) { Rows(index)->Assign(value); }

protected:
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    std::string GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const std::string& value) override;
    void ColumnMoved(int from, int to) override;
    void RowMoved(int from, int to) override;
    void SizeChanged(int oldColCount, int oldRowCount) override;

private:
    struct TCell {
        std::string Text;
        TObject* Object = nullptr;
    };
    using TKey = std::pair<int, int>; // (row, col): a row's cells lie together
    void CheckCell(int col, int row) const;
    void DropEmpty(std::map<TKey, TCell>::iterator it);
    // Moves the cells of one column (row) to another place, the ones between shifting over.
    void MoveCells(bool columns, int from, int to);
    std::map<TKey, TCell> FCells;
    std::map<int, TStringGridStrings*> FColLists;
    std::map<int, TStringGridStrings*> FRowLists;
};

#pragma GCC visibility pop
