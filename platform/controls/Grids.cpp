/*
 * Keeps a grid's two axes, current cell and scroll position consistent, and gives a drawing grid
 * its events and a string grid its cell storage. Columns and rows share the same TGridAxis
 * arithmetic, a bool telling which client size and line width apply. Setters that change counts,
 * sizes or options alter the axis and then run Layout, which clamps the scroll position, current
 * cell and anchor, fits the scroll bars and repaints. Scrolling goes through SetFirst. TStringGrid
 * stores its cells sparsely, and the lists from Cols and Rows are views that read and write those
 * same cells.
 */
#include "controls/Grids.h"

#include <algorithm>
#include <climits>

#include "classes/Reader.h"
#include "controls/PublishedProps.h"
#include "controls/WinManager.h"
#include "controls/WindowScroll.h"

using kvr_detail::AddProps;
using kvr_detail::CommonProps;
using kvr_detail::InputDefaults;
using kvr_detail::TGridAxis;

namespace {

// Beyond these a grid is refused: sizes add up in int and a form file could ask for anything.
constexpr int kMaxCells = 1000000;
constexpr int kMaxCellSize = 32767;

// The constructor starts from this set and GridProps declares it as the default of Options, so
// both follow a change here. It stands above GridsRegistered because constants in one file are
// initialized from the top down.
const TGridOptions kDefaultOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                   goRangeSelect};

// The published table both grids share: they differ only in how their cells get drawn.
template <class G> std::vector<TPropInfo> GridProps() {
    std::vector<TPropInfo> p = CommonProps({"Align", "Anchors", "BiDiMode"});
    AddProps(p, {Prop<&G::BorderStyle, &G::SetBorderStyle>("BorderStyle", TypeInfoTBorderStyle())
                     .WithDefault(bsSingle)});
    AddProps(p, CommonProps({"Color"}, InputDefaults));
    // ColCount comes ahead of FixedCols because SetFixedCols refuses a value that reaches the
    // count. With ColCount 10 and FixedCols 6 read the other way round, the 6 would be tested
    // against a count still at 5 and throw.
    AddProps(p, {Prop<&G::ColCount, &G::SetColCount>("ColCount").WithDefault(5)});
    AddProps(p, CommonProps({"Constraints", "Ctl3D"}));
    // The defaults 64 and 24 repeat what the constructor puts into the two axes; change them
    // together.
    AddProps(
        p,
        {
            Prop<&G::DefaultColWidth, &G::SetDefaultColWidth>("DefaultColWidth").WithDefault(64),
            Prop<&G::DefaultRowHeight, &G::SetDefaultRowHeight>("DefaultRowHeight").WithDefault(24),
            Prop<&G::DefaultDrawing, &G::SetDefaultDrawing>("DefaultDrawing").WithDefault(true),
        });
    AddProps(p, CommonProps({"DragCursor", "DragKind", "DragMode", "Enabled"}));
    AddProps(p, {
                    Prop<&G::FixedColor, &G::SetFixedColor>("FixedColor", TypeInfoTColor())
                        .WithDefault(clBtnFace),
                    Prop<&G::FixedCols, &G::SetFixedCols>("FixedCols").WithDefault(1),
                    // Read between the two, so that a file's FixedRows meets its RowCount.
                    Prop<&G::RowCount, &G::SetRowCount>("RowCount").WithDefault(5),
                    Prop<&G::FixedRows, &G::SetFixedRows>("FixedRows").WithDefault(1),
                });
    AddProps(p, CommonProps({"Font"}));
    AddProps(p, {
                    Prop<&G::GridLineWidth, &G::SetGridLineWidth>("GridLineWidth").WithDefault(1),
                    Prop<&G::Options, &G::SetOptions>("Options").WithDefault(kDefaultOptions),
                });
    AddProps(p, CommonProps({"ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
                             "ParentShowHint", "PopupMenu"},
                            InputDefaults));
    AddProps(p, {Prop<&G::ScrollBars, &G::SetScrollBars>("ScrollBars").WithDefault(ssBoth)});
    AddProps(p,
             CommonProps({"ShowHint", "TabOrder", "TabStop", "Visible", "OnClick"}, InputDefaults));
    // The events are plain members without a setter, so the same member pointer serves for reading
    // and for writing.
    AddProps(p, {Prop<&G::OnColumnMoved, &G::OnColumnMoved>("OnColumnMoved")});
    AddProps(p, CommonProps({"OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver"}));
    AddProps(p, {Prop<&G::OnDrawCell, &G::OnDrawCell>("OnDrawCell")});
    AddProps(p, CommonProps({"OnEndDock", "OnEndDrag", "OnEnter", "OnExit"}));
    AddProps(p, {
                    Prop<&G::OnGetEditMask, &G::OnGetEditMask>("OnGetEditMask"),
                    Prop<&G::OnGetEditText, &G::OnGetEditText>("OnGetEditText"),
                });
    AddProps(p, CommonProps({"OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove",
                             "OnMouseUp", "OnMouseWheelDown", "OnMouseWheelUp"}));
    AddProps(p, {
                    Prop<&G::OnRowMoved, &G::OnRowMoved>("OnRowMoved"),
                    Prop<&G::OnSelectCell, &G::OnSelectCell>("OnSelectCell"),
                    Prop<&G::OnSetEditText, &G::OnSetEditText>("OnSetEditText"),
                });
    AddProps(p, CommonProps({"OnStartDock", "OnStartDrag"}));
    AddProps(p, {Prop<&G::OnTopLeftChanged, &G::OnTopLeftChanged>("OnTopLeftChanged")});
    return p;
}

} // namespace

KVR_IMPLEMENT_CLASS(TInplaceEdit, TCustomEdit) {}
KVR_IMPLEMENT_CLASS(TCustomGrid, TCustomControl) {}
KVR_IMPLEMENT_CLASS(TCustomDrawGrid, TCustomGrid) {}
// Only the concrete grids publish properties; the custom classes above them leave their tables
// empty.
KVR_IMPLEMENT_CLASS(TDrawGrid, TCustomDrawGrid) {
    info.Properties = GridProps<TDrawGrid>();
}
KVR_IMPLEMENT_CLASS(TStringGridStrings, TStrings) {}
KVR_IMPLEMENT_CLASS(TStringGrid, TCustomDrawGrid) {
    info.Properties = GridProps<TStringGrid>();
}

// ---- One axis.

namespace kvr_detail {

// The size used for layout: a stored -1 counts as 0 here, while ColWidths and RowHeights hand back
// the -1 itself. An index outside the table gets the default size.
int TGridAxis::Size(int i) const {
    if (Sizes.empty() || i < 0 || i >= static_cast<int>(Sizes.size())) return DefaultSize;
    return std::max(0, Sizes[static_cast<size_t>(i)]);
}

// The table of sizes is made only when a cell first departs from the default, so a large uniform
// grid stores none. The index isn't checked here; SetColWidths and SetRowHeights do that before
// calling.
void TGridAxis::SetSize(int i, int size) {
    if (Sizes.empty()) {
        if (size == DefaultSize) return;
        Sizes.assign(static_cast<size_t>(Count), DefaultSize);
    }
    Sizes[static_cast<size_t>(i)] = size;
}

bool TGridAxis::HasOwnSizes() const {
    // Looks at the values rather than at whether a table exists, because the table stays after
    // each cell has been set back to the default size.
    return std::any_of(Sizes.begin(), Sizes.end(), [this](int s) { return s != DefaultSize; });
}

void TGridAxis::Resize(int count) {
    Count = count;
    // Cells added to an existing table start at the default size; cells cut off lose theirs, so
    // growing again doesn't bring them back.
    if (!Sizes.empty()) Sizes.resize(static_cast<size_t>(count), DefaultSize);
}

} // namespace kvr_detail

// ---- Sizes as form files store them: `ColWidths = (64 120 64)`, one value per column.

namespace {

// Goes through the public setters, so each size that differs from the current one runs Layout.
// Sizes set before a bad item is met stay set when the exception leaves.
void ReadSizes(TCustomGrid* grid, bool columns, const TFormValue& value) {
    if (value.Kind != TFormValueKind::List) throw EReadError("expected a list of sizes");
    const int count = columns ? grid->ColCount() : grid->RowCount();
    if (const TFormStringList* strings = value.StringItems(); strings && !strings->Strings.Empty())
        throw EReadError("expected sizes from -1 to " + IntToStr(kMaxCellSize));
    for (size_t i = 0; i < value.Items().size(); ++i) {
        const TFormValue& item = value.Items()[i];
        // The range is tested on the wide value before it is narrowed to int, and before the count
        // is looked at, so a bad size beyond the last cell is an error too.
        if (item.Kind != TFormValueKind::Integer || item.Int < -1 || item.Int > kMaxCellSize)
            throw EReadError("expected sizes from -1 to " + IntToStr(kMaxCellSize));
        if (static_cast<int>(i) >= count) continue; // more than the grid has: the rest go
        if (columns)
            grid->SetColWidths(static_cast<int>(i), static_cast<int>(item.Int));
        else
            grid->SetRowHeights(static_cast<int>(i), static_cast<int>(item.Int));
    }
}

bool WriteSizes(const TCustomGrid* grid, bool columns, TFormValue& value) {
    // Returning false leaves the value untouched when each size is the default. One differing size
    // is enough to write them all, since a size's place in the list is its index: five columns
    // with the second at 120 give (64 120 64 64 64).
    if (!(columns ? grid->HasOwnColWidths() : grid->HasOwnRowHeights())) return false;
    value.Kind = TFormValueKind::List;
    const int count = columns ? grid->ColCount() : grid->RowCount();
    for (int i = 0; i < count; ++i)
        value.Items().push_back(
            TFormValue::MakeInteger(columns ? grid->ColWidths(i) : grid->RowHeights(i)));
    return true;
}

// The axis is a template argument because the registration takes plain function pointers, which
// can't carry it. The cast relies on the properties being registered for TCustomGrid.
template <bool Columns> void ReadGridSizes(TObject* instance, const TFormValue& value) {
    ReadSizes(static_cast<TCustomGrid*>(instance), Columns, value);
}
template <bool Columns> bool WriteGridSizes(const TObject* instance, TFormValue& value) {
    return WriteSizes(static_cast<const TCustomGrid*>(instance), Columns, value);
}

// Initializing this constant is what performs the registration. The sizes are registered once, on
// TCustomGrid, and so serve both grid classes.
const bool GridsRegistered = [] {
    RegisterDefinedProperty(TCustomGrid::StaticClass(), "ColWidths", &ReadGridSizes<true>,
                            &WriteGridSizes<true>);
    RegisterDefinedProperty(TCustomGrid::StaticClass(), "RowHeights", &ReadGridSizes<false>,
                            &WriteGridSizes<false>);
    RegisterClasses({TDrawGrid::StaticClass(), TStringGrid::StaticClass()});
    return true;
}();

// Tests only the upper limit; the callers have already raised the value to at least 1. It runs
// before they change anything, so a refused count leaves the grid as it was.
void CheckCount(int value, const char* what) {
    if (value > kMaxCells)
        throw EInvalidGridOperation(std::string("Grid too large for operation (") + what + " " +
                                    IntToStr(value) + ", at most " + IntToStr(kMaxCells) + ")");
}

} // namespace

// ---- TCustomGrid: state.

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner), FOptions(kDefaultOptions) {
    // No click events of its own: a grid reports a click when the current cell moves.
    SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks});
    // Written straight to the axes, since the setters would run Layout for each.
    FCols.DefaultSize = 64;
    FRows.DefaultSize = 24;
    FTabStop = true;
    FParentColor = false;
    FColor = clWindow;
    SetBounds(Left(), Top(), 320, 120);
}

TCustomGrid::~TCustomGrid() {
    // Layout and UpdateScrollBars return at once when this is set. BeforeDestruction has normally
    // set it already; here it also covers a teardown that didn't pass through there.
    FDestroying = true;
}

void TCustomGrid::BeforeDestruction() {
    // The editor goes with the grid; what it tells the grid from here on finds none.
    FDestroying = true;
    FEditorMode = false;
    if (FEditor) FEditor->FGrid = nullptr;
    FEditor = nullptr; // freed as the grid's component
    inherited::BeforeDestruction();
}

void TCustomGrid::SetColCount(int value) {
    value = std::max(1, value);
    CheckCount(value, "columns");
    if (value == FCols.Count) return;
    const int oldCols = FCols.Count;
    // Fixed must stay below Count, or ClampCell would call std::clamp with its bounds reversed.
    // Going from 5 columns to 1 with one fixed therefore leaves none fixed.
    if (value <= FCols.Fixed) FCols.Fixed = value - 1;
    FCols.Resize(value);
    // Called once the axis has its new count, because TStringGrid's override reads ColCount and
    // RowCount to decide which cells to drop. Layout follows, when the cells already match the new
    // size.
    SizeChanged(oldCols, FRows.Count);
    Layout();
}

void TCustomGrid::SetRowCount(int value) {
    value = std::max(1, value);
    CheckCount(value, "rows");
    if (value == FRows.Count) return;
    const int oldRows = FRows.Count;
    if (value <= FRows.Fixed) FRows.Fixed = value - 1;
    FRows.Resize(value);
    SizeChanged(FCols.Count, oldRows);
    Layout();
}

void TCustomGrid::SetFixedCols(int value) {
    if (value < 0) throw EInvalidGridOperation("Fixed column count must not be negative");
    // Unlike SetColCount, which adjusts the fixed columns to fit, this refuses a value that would
    // leave no column to scroll.
    if (value >= FCols.Count)
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    if (value == FCols.Fixed) return;
    FCols.Fixed = value;
    Layout();
}

void TCustomGrid::SetFixedRows(int value) {
    if (value < 0) throw EInvalidGridOperation("Fixed row count must not be negative");
    if (value >= FRows.Count)
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    if (value == FRows.Fixed) return;
    FRows.Fixed = value;
    Layout();
}

void TCustomGrid::SetDefaultColWidth(int value) {
    value = std::clamp(value, 0, kMaxCellSize);
    // An unchanged default still has work to do when columns have widths of their own, since
    // setting the default discards them all.
    if (value == FCols.DefaultSize && FCols.Sizes.empty()) return;
    FCols.DefaultSize = value;
    FCols.Sizes.clear();
    Layout();
}

void TCustomGrid::SetDefaultRowHeight(int value) {
    value = std::clamp(value, 0, kMaxCellSize);
    if (value == FRows.DefaultSize && FRows.Sizes.empty()) return;
    FRows.DefaultSize = value;
    FRows.Sizes.clear();
    Layout();
}

// Returns the stored width, -1 included, so that a form file gets back exactly what was set.
// Outside the grid it answers with the default instead of throwing, unlike SetColWidths.
int TCustomGrid::ColWidths(int col) const {
    if (col < 0 || col >= FCols.Count) return FCols.DefaultSize;
    return FCols.Sizes.empty() ? FCols.DefaultSize : FCols.Sizes[static_cast<size_t>(col)];
}

int TCustomGrid::RowHeights(int row) const {
    if (row < 0 || row >= FRows.Count) return FRows.DefaultSize;
    return FRows.Sizes.empty() ? FRows.DefaultSize : FRows.Sizes[static_cast<size_t>(row)];
}

void TCustomGrid::SetColWidths(int col, int value) {
    if (col < 0 || col >= FCols.Count) throw EInvalidGridOperation("Grid index out of range");
    value = std::clamp(value, -1, kMaxCellSize);
    if (value == ColWidths(col)) return;
    FCols.SetSize(col, value);
    Layout();
}

void TCustomGrid::SetRowHeights(int row, int value) {
    if (row < 0 || row >= FRows.Count) throw EInvalidGridOperation("Grid index out of range");
    value = std::clamp(value, -1, kMaxCellSize);
    if (value == RowHeights(row)) return;
    FRows.SetSize(row, value);
    Layout();
}

void TCustomGrid::SetGridLineWidth(int value) {
    value = std::clamp(value, 0, kMaxCellSize);
    if (value == FGridLineWidth) return;
    FGridLineWidth = value;
    Layout();
}

void TCustomGrid::SetOptions(TGridOptions value) {
    if (value == FOptions) return;
    FOptions = value;
    // The editor can't stay when editing is off or whole rows are selected.
    if (!FOptions.Contains(goEditing) || FOptions.Contains(goRowSelect)) HideEditor(true);
    // Where no range can be selected, the anchor falls back onto the current cell, so the
    // selection's two corners meet.
    if (FOptions.Contains(goRowSelect) || !FOptions.Contains(goRangeSelect)) FAnchor = FCurrent;
    // The options decide in LineWidth whether lines take room, so every position may shift. The
    // editor is shown only after this, when the cells have their final places.
    Layout();
    if (FOptions.Contains(goAlwaysShowEditor) && HandleAllocated() && GetFocus() == Handle())
        ShowEditor();
}

void TCustomGrid::SetScrollBars(TScrollStyle value) {
    if (value == FScrollBars) return;
    FScrollBars = value;
    Layout();
}

void TCustomGrid::SetFixedColor(TColor value) {
    if (value == FFixedColor) return;
    FFixedColor = value;
    Invalidate();
}

void TCustomGrid::SetBorderStyle(TBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    // The border is part of the window styles that CreateParams sets, so the window has to be made
    // anew.
    RecreateWnd();
}

void TCustomGrid::SetDefaultDrawing(bool value) {
    if (value == FDefaultDrawing) return;
    FDefaultDrawing = value;
    Invalidate();
}

void TCustomGrid::SizeChanged(int /*oldColCount*/, int /*oldRowCount*/) {}

// ---- Geometry.

int TCustomGrid::LineWidth(bool columns) const {
    // Either option is enough to reserve the room, for fixed and other cells alike, so spacing is
    // even along the axis. With only goFixedVertLine set the other columns keep the gap too, and
    // PaintLines fills it with the cell colour.
    const bool lines = columns
                           ? FOptions.Contains(goVertLine) || FOptions.Contains(goFixedVertLine)
                           : FOptions.Contains(goHorzLine) || FOptions.Contains(goFixedHorzLine);
    return lines ? FGridLineWidth : 0;
}

int TCustomGrid::Extent(const TGridAxis& axis, int i, bool columns) const {
    return axis.Size(i) + LineWidth(columns);
}

int TCustomGrid::FixedExtent(const TGridAxis& axis, bool columns) const {
    int x = 0;
    // Stops well short of the int limit; a single cell adds too little to get from there to an
    // overflow.
    for (int i = 0; i < axis.Fixed && x < INT_MAX / 2; ++i)
        x += Extent(axis, i, columns);
    return x;
}

int TCustomGrid::TotalExtent(const TGridAxis& axis, bool columns) const {
    // Added up in 64 bits, as a million cells of the largest size come to more than 32 billion.
    // The result is capped at half the int range, which leaves callers room to add to it. Without
    // own sizes one multiplication replaces the loop.
    long long total = 0;
    if (axis.Sizes.empty()) {
        total = static_cast<long long>(axis.Count) * (axis.DefaultSize + LineWidth(columns));
    } else {
        for (int i = 0; i < axis.Count; ++i)
            total += Extent(axis, i, columns);
    }
    return static_cast<int>(std::min<long long>(total, INT_MAX / 2));
}

// The cell's left or top edge in client coordinates, or -1 if it isn't on screen. Fixed cells
// count from 0; scrolled ones start after the fixed extent with cell First, so those before First
// have no place.
int TCustomGrid::CellStart(const TGridAxis& axis, int i, bool columns) const {
    if (i < 0 || i >= axis.Count) return -1;
    const int client = columns ? ClientWidth() : ClientHeight();
    int x = 0;
    if (i < axis.Fixed) {
        for (int k = 0; k < i; ++k)
            x += Extent(axis, k, columns);
        return x;
    }
    if (i < axis.First) return -1;
    x = FixedExtent(axis, columns);
    for (int k = axis.First; k < i; ++k) {
        x += Extent(axis, k, columns);
        if (x >= client) return -1; // past the client: not shown
    }
    return x;
}

// A cell owns the line after it: with 64 wide columns and a line of 1, position 64 still belongs
// to column 0 and 65 is the first of the next one shown. Beyond the last cell or outside the
// client the answer is -1.
int TCustomGrid::CellAt(const TGridAxis& axis, int pos, bool columns) const {
    if (pos < 0) return -1;
    const int client = columns ? ClientWidth() : ClientHeight();
    if (pos >= client) return -1;
    int x = 0;
    for (int k = 0; k < axis.Fixed; ++k) {
        x += Extent(axis, k, columns);
        if (pos < x) return k;
    }
    for (int k = axis.First; k < axis.Count && x < client; ++k) {
        x += Extent(axis, k, columns);
        if (pos < x) return k;
    }
    return -1;
}

int TCustomGrid::VisibleCount(const TGridAxis& axis, bool columns) const {
    const int client = columns ? ClientWidth() : ClientHeight();
    int x = FixedExtent(axis, columns);
    int n = 0;
    for (int k = axis.First; k < axis.Count; ++k) {
        // Only cells that fit whole are counted, and the line after the last one may fall outside,
        // hence Size here and Extent below.
        if (x + axis.Size(k) > client) break;
        x += Extent(axis, k, columns);
        ++n;
    }
    return n;
}

// The furthest useful scroll position: the smallest First from which the last cell still shows
// whole. In a client 320 wide with five columns of 64, lines of 1 and one fixed column, the room
// is 320 - 65 = 255. Columns 4, 3 and 2 use 64 + 65 + 65 = 194, and column 1 would make 259, so
// the answer is 2.
int TCustomGrid::MaxFirst(const TGridAxis& axis, bool columns) const {
    const int room = (columns ? ClientWidth() : ClientHeight()) - FixedExtent(axis, columns);
    int first = axis.Count - 1;
    int used = axis.Size(first);
    // A last cell larger than the room can't fit whole; it then becomes the first one shown.
    if (used > room) return std::max(axis.Fixed, first);
    for (int k = first - 1; k >= axis.Fixed; --k) {
        const int more = Extent(axis, k, columns);
        if (used + more > room) break;
        used += more;
        first = k;
    }
    // Not below Fixed, as callers pass the result to std::clamp as the upper bound with Fixed as
    // the lower.
    return std::max(axis.Fixed, first);
}

int TCustomGrid::SizingLineAt(const TGridAxis& axis, int pos, bool columns) const {
    const int client = columns ? ClientWidth() : ClientHeight();
    const int line = LineWidth(columns);
    int found = -1;
    auto test = [&](int k, int start) {
        const int edge = start + axis.Size(k);
        // The grip reaches two pixels before the line and two past it: a 64 wide column at 0 with
        // a line of 1 answers from 62 to 66. Letting the later cell win means a column of width 0
        // can still be caught and widened, as its grip overlaps that of the column before.
        if (pos >= edge - 2 && pos <= edge + line + 1) found = k; // the later one wins
    };
    int x = 0;
    for (int k = 0; k < axis.Fixed; ++k) {
        test(k, x);
        x += Extent(axis, k, columns);
    }
    for (int k = axis.First; k < axis.Count && x < client; ++k) {
        test(k, x);
        x += Extent(axis, k, columns);
    }
    return found;
}

int TCustomGrid::VisibleColCount() const {
    return VisibleCount(FCols, true);
}

int TCustomGrid::VisibleRowCount() const {
    return VisibleCount(FRows, false);
}

TRect TCustomGrid::CellRect(int col, int row) const {
    const int x = CellStart(FCols, col, true);
    const int y = CellStart(FRows, row, false);
    // A cell that isn't shown gives an empty rectangle, which InvalidateCell relies on. For a
    // shown one the lines are left out, and the far edges may lie beyond the client.
    if (x < 0 || y < 0) return Rect(0, 0, 0, 0);
    return Rect(x, y, x + FCols.Size(col), y + FRows.Size(row));
}

void TCustomGrid::MouseToCell(int X, int Y, int& col, int& row) const {
    TGridCoord c = MouseCoord(X, Y);
    col = c.X;
    row = c.Y;
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const {
    TGridCoord c{CellAt(FCols, X, true), CellAt(FRows, Y, false)};
    // A miss on one axis makes both -1, so a caller need test only one of them.
    if (c.X < 0 || c.Y < 0) return {-1, -1};
    return c;
}

// ---- Scrolling.

void TCustomGrid::SetFirst(TGridAxis& axis, int value, bool columns) {
    value = std::clamp(value, axis.Fixed, MaxFirst(axis, columns));
    // Scrolling to where the grid already stands ends here, without a repaint and without
    // TopLeftChanged.
    if (value == axis.First) return;
    axis.First = value;
    UpdateScrollBars();
    Invalidate();
    PlaceEditor();
    TopLeftChanged();
}

void TCustomGrid::SetLeftCol(int value) {
    SetFirst(FCols, value, true);
}

void TCustomGrid::SetTopRow(int value) {
    SetFirst(FRows, value, false);
}

void TCustomGrid::TopLeftChanged() {}

void TCustomGrid::UpdateScrollBars() {
    // Showing or hiding a bar changes the client size, which can lead back here while the bars are
    // being fitted; FUpdatingBars stops such a nested call.
    if (!HandleAllocated() || FUpdatingBars || FDestroying) return;
    FUpdatingBars = true;
    HWND wnd = Handle();
    const bool horz = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    const bool vert = FScrollBars == ssVertical || FScrollBars == ssBoth;
    kvr_detail::FitWindowScrollBars(wnd, horz ? TotalExtent(FCols, true) : 0,
                                    vert ? TotalExtent(FRows, false) : 0);
    // The bars took room: what is shown, and how far it can scroll, may have changed.
    FCols.First = std::clamp(FCols.First, FCols.Fixed, MaxFirst(FCols, true));
    FRows.First = std::clamp(FRows.First, FRows.Fixed, MaxFirst(FRows, false));
    // Positions count scrolled cells; the page is what the last position shows.
    auto set = [&](int bar, const TGridAxis& axis, bool columns) {
        // With five columns, one fixed and MaxFirst 2, the range is 4 and the page 3, so the thumb
        // can stand at 0 or 1, matching First at 1 or 2.
        kvr_detail::SetWindowScrollRange(wnd, bar, axis.Count - axis.Fixed,
                                         axis.Count - MaxFirst(axis, columns),
                                         axis.First - axis.Fixed);
    };
    if (horz) set(SB_HORZ, FCols, true);
    if (vert) set(SB_VERT, FRows, false);
    FUpdatingBars = false;
}

// Works in scroll positions, where 0 is the first cell after the fixed ones, and converts back to
// a cell at the end. The axis helpers ask for columns, hence the negated vertical.
void TCustomGrid::ScrollByCode(bool vertical, int code, int thumb) {
    TGridAxis& axis = vertical ? FRows : FCols;
    const int pos = axis.First - axis.Fixed;
    const int maxPos = MaxFirst(axis, !vertical) - axis.Fixed;
    int next = pos;
    // Without goThumbTracking, dragging the thumb leaves the grid in place until it is let go. The
    // end-of-scroll code changes nothing either.
    if (code == SB_THUMBPOSITION || (code == SB_THUMBTRACK && FOptions.Contains(goThumbTracking)))
        next = std::clamp(thumb, 0, std::max(0, maxPos));
    else if (code != SB_THUMBTRACK && code != SB_ENDSCROLL)
        next = kvr_detail::ScrolledPosition(code, pos, 1,
                                            std::max(1, VisibleCount(axis, !vertical)), maxPos);
    SetFirst(axis, axis.Fixed + next, !vertical);
}

// Scrolls no further than needed to show the current cell whole; fixed cells are always in view
// and are skipped.
void TCustomGrid::ClampInView() {
    auto show = [&](TGridAxis& axis, int i, bool columns) {
        if (i < axis.Fixed || i >= axis.Count) return;
        if (i < axis.First) {
            SetFirst(axis, i, columns);
            return;
        }
        const int client = columns ? ClientWidth() : ClientHeight();
        const int start = CellStart(axis, i, columns);
        if (start >= 0 && start + axis.Size(i) <= client) return;
        // The first cell from which i still fits whole.
        const int room = client - FixedExtent(axis, columns);
        // Walks back from the cell while its predecessors fit. With a room of 255 and columns of
        // 64 plus a line, going to column 4 while First is 1 ends at First 2. A cell larger than
        // the room becomes the first itself.
        int used = axis.Size(i);
        int first = i;
        for (int k = i - 1; k >= axis.Fixed; --k) {
            const int more = Extent(axis, k, columns);
            if (used + more > room) break;
            used += more;
            first = k;
        }
        SetFirst(axis, first, columns);
    };
    show(FCols, FCurrent.X, true);
    show(FRows, FCurrent.Y, false);
}

void TCustomGrid::Layout() {
    if (FDestroying) return;
    // A first, rough clamp to cells that exist, as the count or the fixed part may have changed.
    // The exact limit from MaxFirst waits until the bars have been fitted, since they take client
    // room.
    FCols.First = std::clamp(FCols.First, FCols.Fixed, std::max(FCols.Fixed, FCols.Count - 1));
    FRows.First = std::clamp(FRows.First, FRows.Fixed, std::max(FRows.Fixed, FRows.Count - 1));
    TGridCoord current = ClampCell(FCurrent.X, FCurrent.Y);
    TGridCoord anchor = ClampCell(FAnchor.X, FAnchor.Y);
    // The editor is hidden while FCurrent still names the old cell; only then does the current
    // cell move.
    if (!(current == FCurrent)) HideEditor(true);
    FCurrent = current;
    FAnchor = anchor;
    UpdateScrollBars();
    // Repeated here because UpdateScrollBars returns early without a window handle and then leaves
    // First unclamped.
    FCols.First = std::clamp(FCols.First, FCols.Fixed, MaxFirst(FCols, true));
    FRows.First = std::clamp(FRows.First, FRows.Fixed, MaxFirst(FRows, false));
    PlaceEditor();
    Invalidate();
}

TGridCoord TCustomGrid::ClampCell(int col, int row) const {
    // The current cell and the anchor never lie among the fixed cells. The bounds are in order
    // because the setters keep Fixed below Count.
    return {std::clamp(col, FCols.Fixed, FCols.Count - 1),
            std::clamp(row, FRows.Fixed, FRows.Count - 1)};
}

void TCustomGrid::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    kvr_detail::AddBorderStyle(params, FBorderStyle, Ctl3D());
}

void TCustomGrid::InvalidateCell(int col, int row) {
    if (!HandleAllocated()) return;
    TRect r = CellRect(col, row);
    if (r.Right <= r.Left) return;
    // CellRect leaves out the lines, but PaintLines draws them together with the cell, so they are
    // added to the area.
    r.Right += LineWidth(true);
    r.Bottom += LineWidth(false);
    InvalidateRect(Handle(), &r, FALSE);
}

// ---- TCustomDrawGrid: the program's events.

void TCustomDrawGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

bool TCustomDrawGrid::SelectCell(int col, int row) {
    // Without a handler any cell may be selected; a handler has to set the flag to false to refuse
    // one.
    bool can = true;
    if (OnSelectCell) OnSelectCell(this, col, row, can);
    return can;
}

std::string TCustomDrawGrid::GetEditText(int col, int row) {
    std::string value;
    if (OnGetEditText) OnGetEditText(this, col, row, value);
    return value;
}

void TCustomDrawGrid::SetEditText(int col, int row, const std::string& value) {
    if (OnSetEditText) OnSetEditText(this, col, row, value);
}

void TCustomDrawGrid::TopLeftChanged() {
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TCustomDrawGrid::ColumnMoved(int from, int to) {
    if (OnColumnMoved) OnColumnMoved(this, from, to);
}

void TCustomDrawGrid::RowMoved(int from, int to) {
    if (OnRowMoved) OnRowMoved(this, from, to);
}

// ---- TStringGrid.

TStringGrid::TStringGrid(TComponent* AOwner) : TCustomDrawGrid(AOwner) {}

// The grid owns the lists that Cols and Rows hand out, so such a pointer must not be used after
// the grid is gone.
TStringGrid::~TStringGrid() {
    for (auto& [index, list] : FColLists)
        list->Free();
    for (auto& [index, list] : FRowLists)
        list->Free();
}

void TStringGrid::CheckCell(int col, int row) const {
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        throw EInvalidGridOperation("Grid index out of range (" + IntToStr(col) + ", " +
                                    IntToStr(row) + ")");
}

std::string TStringGrid::Cells(int col, int row) const {
    // The key is row first, then column, the reverse of the parameters. A cell without an entry,
    // even one outside the grid, reads as empty text.
    auto it = FCells.find({row, col});
    return it == FCells.end() ? std::string() : it->second.Text;
}

void TStringGrid::DropEmpty(std::map<TKey, TCell>::iterator it) {
    // Keeps the map sparse: an entry exists only while it has text or an object. The iterator may
    // be invalid after this call.
    if (it->second.Text.empty() && !it->second.Object) FCells.erase(it);
}

void TStringGrid::SetCells(int col, int row, const std::string& value) {
    CheckCell(col, row);
    auto it = FCells.find({row, col});
    if (it == FCells.end()) {
        // Blanking a cell that has no entry must not create one, so clearing a large empty grid
        // stores nothing.
        if (value.empty()) return;
        it = FCells.emplace(TKey{row, col}, TCell{}).first;
    }
    if (it->second.Text == value) return;
    it->second.Text = value;
    DropEmpty(it);
    InvalidateCell(col, row);
}

TObject* TStringGrid::Objects(int col, int row) const {
    auto it = FCells.find({row, col});
    return it == FCells.end() ? nullptr : it->second.Object;
}

void TStringGrid::SetObjects(int col, int row, TObject* value) {
    CheckCell(col, row);
    auto it = FCells.find({row, col});
    if (it == FCells.end()) {
        if (!value) return;
        it = FCells.emplace(TKey{row, col}, TCell{}).first;
    }
    // The grid only holds the pointer: replacing it or dropping the entry doesn't free the object.
    // No repaint is needed, as DrawCell draws only the text.
    it->second.Object = value;
    DropEmpty(it);
}

TStrings* TStringGrid::Cols(int index) {
    if (index < 0 || index >= ColCount()) throw EInvalidGridOperation("Grid index out of range");
    // Made on first request and kept, so repeated calls return the same list. SizeChanged frees it
    // when its column goes.
    auto& list = FColLists[index];
    if (!list) list = TStringGridStrings::Create(this, false, index);
    return list;
}

TStrings* TStringGrid::Rows(int index) {
    if (index < 0 || index >= RowCount()) throw EInvalidGridOperation("Grid index out of range");
    auto& list = FRowLists[index];
    if (!list) list = TStringGridStrings::Create(this, true, index);
    return list;
}

void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    // The text is drawn before the event, so a handler paints over it. With default drawing off
    // the handler has to draw the text itself.
    if (DefaultDrawing()) {
        auto it = FCells.find({row, col});
        if (it != FCells.end() && !it->second.Text.empty())
            Canvas()->TextRect(rect, rect.Left + 2, rect.Top + 2, it->second.Text);
    }
    inherited::DrawCell(col, row, rect, state);
}

std::string TStringGrid::GetEditText(int col, int row) {
    std::string value = Cells(col, row);
    // Raises the event directly instead of calling inherited, which would start from an empty
    // string; the handler gets the cell's text and may change it.
    if (OnGetEditText) OnGetEditText(this, col, row, value);
    return value;
}

void TStringGrid::SetEditText(int col, int row, const std::string& value) {
    // SetCells throws beyond the last cell, so text for a cell the grid no longer has isn't
    // stored. The event is raised either way, after the cell has its new text.
    if (col < ColCount() && row < RowCount()) SetCells(col, row, value);
    inherited::SetEditText(col, row, value);
}

void TStringGrid::SizeChanged(int /*oldColCount*/, int /*oldRowCount*/) {
    // The counts are already the new ones here. Cells cut off are lost for good, and growing the
    // grid again shows blanks.
    for (auto it = FCells.begin(); it != FCells.end();)
        if (it->first.first >= RowCount() || it->first.second >= ColCount())
            it = FCells.erase(it);
        else
            ++it;
    // Lists over columns (rows) that are gone go with them.
    auto drop = [](std::map<int, TStringGridStrings*>& lists, int count) {
        // The map is ordered by index, so everything from count onwards is what went. Pointers a
        // program kept to these lists are dead afterwards.
        for (auto it = lists.lower_bound(count); it != lists.end(); it = lists.erase(it))
            it->second->Free();
    };
    drop(FColLists, ColCount());
    drop(FRowLists, RowCount());
}

// Renumbers the cells as if one column or row were taken out and put back at its new place. Moving
// 1 to 3 turns 1 into 3, 2 into 1 and 3 into 2; moving 3 to 1 shifts 1 and 2 up by one.
void TStringGrid::MoveCells(bool columns, int from, int to) {
    std::map<TKey, TCell> moved;
    const int low = std::min(from, to), high = std::max(from, to);
    for (auto& [key, cell] : FCells) {
        int row = key.first, col = key.second;
        // Refers to the local copy of whichever coordinate moves, as the keys of a map can't be
        // changed. Building a second map also avoids collisions with cells not yet renumbered.
        int& i = columns ? col : row;
        if (i == from)
            i = to;
        else if (i >= low && i <= high)
            i += from < to ? -1 : 1;
        moved.emplace(TKey{row, col}, std::move(cell));
    }
    FCells = std::move(moved);
    Invalidate();
}

void TStringGrid::ColumnMoved(int from, int to) {
    // The cells move before the event, so a handler already finds them in the new order. Lists
    // from Cols and Rows stay with their index and show whatever cells are there now.
    MoveCells(true, from, to);
    inherited::ColumnMoved(from, to);
}

void TStringGrid::RowMoved(int from, int to) {
    MoveCells(false, from, to);
    inherited::RowMoved(from, to);
}

// ---- TStringGridStrings.

TGridCoord TStringGridStrings::CellOf(int index) const {
    // FIndex is the coordinate that stays fixed: in the list for row 2, index 4 is the cell at
    // column 4, row 2.
    return FRow ? TGridCoord{index, FIndex} : TGridCoord{FIndex, index};
}

int TStringGridStrings::Count() const {
    // Without a grid the count is 0, so the index tests in the methods below throw before FGrid is
    // used.
    return FGrid ? (FRow ? FGrid->ColCount() : FGrid->RowCount()) : 0;
}

std::string TStringGridStrings::Get(int index) const {
    if (index < 0 || index >= Count()) throw EStringListError("List index out of bounds");
    TGridCoord c = CellOf(index);
    return FGrid->Cells(c.X, c.Y);
}

void TStringGridStrings::Put(int index, const std::string& s) {
    if (index < 0 || index >= Count()) throw EStringListError("List index out of bounds");
    TGridCoord c = CellOf(index);
    FGrid->SetCells(c.X, c.Y, s);
}

TObject* TStringGridStrings::GetObject(int index) const {
    if (index < 0 || index >= Count()) throw EStringListError("List index out of bounds");
    TGridCoord c = CellOf(index);
    return FGrid->Objects(c.X, c.Y);
}

void TStringGridStrings::PutObject(int index, TObject* object) {
    if (index < 0 || index >= Count()) throw EStringListError("List index out of bounds");
    TGridCoord c = CellOf(index);
    FGrid->SetObjects(c.X, c.Y, object);
}

// After a Clear the lines go in one after another; otherwise after the last cell in use.
// Past the last cell there is no room: -1.
int TStringGridStrings::Add(const std::string& s) {
    // A negative FNextAdd means the place has to be searched for. Gaps aren't filled: in a column
    // of five with cells 0 and 2 in use, the text goes to 3.
    int at = FNextAdd;
    if (at < 0) {
        at = Count();
        while (at > 0 && Get(at - 1).empty() && !GetObject(at - 1))
            --at;
    }
    if (at >= Count()) return -1;
    Put(at, s);
    // Remembered so that an empty line keeps its place; a search from the end would pass over it
    // and reuse the cell.
    FNextAdd = at + 1;
    return at;
}

void TStringGridStrings::SetUpdateState(bool updating) {
    if (!updating) FNextAdd = -1; // a batch of Adds after a Clear has ended
}

void TStringGridStrings::Insert(int /*index*/, const std::string& /*s*/) {
    // The list's length is the grid's column or row count, so a line can't be added or removed
    // through it.
    throw EInvalidGridOperation("Cannot insert or delete rows from grid");
}

void TStringGridStrings::Delete(int /*index*/) {
    throw EInvalidGridOperation("Cannot insert or delete rows from grid");
}

void TStringGridStrings::Clear() {
    // Blanks the cells and leaves the count alone. Both text and object must go before DropEmpty
    // removes an entry.
    for (int i = 0; i < Count(); ++i) {
        TGridCoord c = CellOf(i);
        FGrid->SetCells(c.X, c.Y, "");
        FGrid->SetObjects(c.X, c.Y, nullptr);
    }
    FNextAdd = 0;
}
