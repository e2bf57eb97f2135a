// How a grid looks: fixed cells in the fixed colour, raised, parted by dark lines; the other
// cells in the control's colour parted by light ones; the selection in the highlight colour
// and the current cell, while the grid has the focus, in a dotted frame.
#include <algorithm>
#include <vector>

#include "controls/Grids.h"
#include "controls/WinManager.h"

namespace {

struct TShown {
    int Index;
    int Start;
};

// The cells of an axis on screen: the fixed ones, then the scrolled ones from the first shown.
std::vector<TShown> ShownCells(const kvr_detail::TGridAxis& axis, int lineWidth, int client) {
    std::vector<TShown> out;
    int x = 0;
    for (int k = 0; k < axis.Fixed && x < client; ++k) {
        out.push_back({k, x});
        x += axis.Size(k) + lineWidth;
    }
    for (int k = axis.First; k < axis.Count && x < client; ++k) {
        out.push_back({k, x});
        x += axis.Size(k) + lineWidth;
    }
    return out;
}

void Fill(TCanvas* canvas, const TRect& r, TColor color) {
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    canvas->FillRect(r);
}

} // namespace

void TCustomGrid::DrawCell(int /*col*/, int /*row*/, const TRect& /*rect*/,
                           TGridDrawState /*state*/) {}

void TCustomGrid::Paint() {
    TCanvas* canvas = Canvas();
    const HWND focus = GetFocus();
    const bool focused = HandleAllocated() &&
                         (focus == Handle() ||
                          (FEditor && FEditor->HandleAllocated() && focus == FEditor->Handle()));
    const int lineV = LineWidth(true), lineH = LineWidth(false);
    const std::vector<TShown> cols = ShownCells(FCols, lineV, ClientWidth());
    const std::vector<TShown> rows = ShownCells(FRows, lineH, ClientHeight());
    int right = 0, bottom = 0;
    for (const TShown& r : rows) {
        for (const TShown& c : cols) {
            TRect cell = Rect(c.Start, r.Start, c.Start + FCols.Size(c.Index),
                              r.Start + FRows.Size(r.Index));
            PaintCell(canvas, c.Index, r.Index, cell, focused);
            PaintLines(canvas, c.Index, r.Index, cell);
            right = std::max(right, cell.Right + lineV);
            bottom = std::max(bottom, cell.Bottom + lineH);
        }
    }
    // Beyond the last cells: the control's colour.
    Fill(canvas, Rect(right, 0, ClientWidth(), ClientHeight()), Color());
    Fill(canvas, Rect(0, bottom, right, ClientHeight()), Color());
    PaintSizingLine(canvas);
}

void TCustomGrid::PaintCell(TCanvas* canvas, int col, int row, const TRect& r, bool focused) {
    const bool fixed = col < FCols.Fixed || row < FRows.Fixed;
    TGridDrawState state;
    if (fixed) {
        state.Include(gdFixed);
    } else {
        if (focused && col == FCurrent.X && row == FCurrent.Y) state.Include(gdFocused);
        if (Selection().Contains(col, row)) state.Include(gdSelected);
    }
    const bool designing = ComponentState().Contains(csDesigning);
    canvas->SetFont(Font());
    if (FDefaultDrawing || designing) {
        TColor back = Color();
        if (fixed) {
            back = FFixedColor;
        } else if (state.Contains(gdSelected) &&
                   (!state.Contains(gdFocused) || FOptions.Contains(goDrawFocusSelected) ||
                    FOptions.Contains(goRowSelect))) {
            back = clHighlight;
            canvas->Font()->SetColor(clHighlightText);
        }
        Fill(canvas, r, back);
    } else {
        canvas->Brush()->SetColor(fixed ? FFixedColor : Color());
    }
    // Under the editor the cell is the editor's.
    if (FEditorMode && FEditor && FEditor->Visible() && col == FCurrent.X && row == FCurrent.Y)
        return;
    DrawCell(col, row, r, state);
    if (!FDefaultDrawing) return;
    if (fixed && Ctl3D() && FOptions.Contains(goFixedVertLine) &&
        FOptions.Contains(goFixedHorzLine)) {
        TRect edge = r;
        DrawEdge(canvas->Handle(), &edge, BDR_RAISEDINNER, BF_RECT);
    }
    if (state.Contains(gdFocused) && !designing && !FOptions.Contains(goRowSelect) &&
        !(FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor))) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color());
        canvas->DrawFocusRect(r);
    }
}

// The line to a cell's right and the one under it; where the options leave a line out, its
// room keeps the cell's colour.
void TCustomGrid::PaintLines(TCanvas* canvas, int col, int row, const TRect& r) {
    const int lineV = LineWidth(true), lineH = LineWidth(false);
    if (lineV == 0 && lineH == 0) return;
    const bool fixed = col < FCols.Fixed || row < FRows.Fixed;
    const bool vert = FOptions.Contains(fixed ? goFixedVertLine : goVertLine);
    const bool horz = FOptions.Contains(fixed ? goFixedHorzLine : goHorzLine);
    TColor line = clBlack;
    if (!fixed) line = ColorToRGB(Color()) == ColorToRGB(clSilver) ? clGray : clSilver;
    const TColor back = fixed ? FFixedColor : Color();
    Fill(canvas, Rect(r.Left, r.Bottom, r.Right + lineV, r.Bottom + lineH), horz ? line : back);
    Fill(canvas, Rect(r.Right, r.Top, r.Right + lineV, r.Bottom + lineH), vert ? line : back);
}

// While a column (row) is sized, an inverted line shows where its edge would go.
void TCustomGrid::PaintSizingLine(TCanvas* canvas) {
    if (FState != TGridState::ColSizing && FState != TGridState::RowSizing) return;
    const bool columns = FState == TGridState::ColSizing;
    const int width = std::max(1, LineWidth(columns));
    TRect r = columns ? Rect(FSizingPos, 0, FSizingPos + width, ClientHeight())
                      : Rect(0, FSizingPos, ClientWidth(), FSizingPos + width);
    InvertRect(canvas->Handle(), &r);
}
