/*
 * Paints one page of the Object Inspector, or a single value cell, onto a canvas or a new bitmap.
 * PaintedRows picks the page's rows, InspectorGeometry turns their count into pixel positions, and
 * PaintWholeInspector draws each row as background, name, value, button and grid, in that order,
 * because later steps cover what editors spill. Editors share the canvas, so its state is set
 * again around their calls. PaintsCheckBox uses the single-cell path with a trace to see what an
 * editor draws.
 */
#include "InspectorPainter.h"

#include <algorithm>

#include "rtl/ScopeGuard.h"
#include "winapi/Windows.h"

void PrepareInspectorCanvas(TCanvas* canvas) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWindow);
    TFont* font = canvas->Font();
    font->SetName("MS Sans Serif");
    font->SetHeight(-11);
    font->SetStyle({});
    font->SetColor(clWindowText);
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
}

void PaintValueCell(TInspectorRow& row, TCanvas* canvas, const TRect& rect, bool selected) {
    PrepareInspectorCanvas(canvas);
    row.Editor()->PropDrawValue(canvas, rect, selected);
}

// With the default options and three rows, Pitch is 17, ValueLeft 112, Width 262 and Height 51. No
// rows count as one, so the height stays positive.
TInspectorGeometry InspectorGeometry(const TInspectorPaintOptions& options, int rowCount) {
    TInspectorGeometry g;
    g.Pitch = options.RowHeight + 1;
    g.ValueLeft = options.NameWidth + 2;
    g.Width = g.ValueLeft + options.ValueWidth;
    g.Height = std::max(rowCount, 1) * g.Pitch;
    return g;
}

std::vector<TInspectorRow*> PaintedRows(TObjectInspector& inspector,
                                        const TInspectorPaintOptions& options) {
    std::vector<TInspectorRow*> rows;
    for (TInspectorRow* r : inspector.VisibleRows()) {
        TInspectorRow* top = r;
        // The page is decided by the outermost ancestor, so sub-rows stay on the page of the row
        // they were expanded from, whatever their own editor is.
        while (top->Parent())
            top = top->Parent();
        const bool event = top->Editor()->Is<TMethodProperty>();
        if (event == (options.Page == TInspectorPage::Events)) rows.push_back(r);
    }
    return rows;
}

TRect InspectorValueRect(const TInspectorPaintOptions& options, int index, bool withButton) {
    // The row count affects only Height, which is not used here. For index 2 with a button, the
    // defaults give left 112, top 34, right 246 and bottom 50.
    TInspectorGeometry g = InspectorGeometry(options, index + 1);
    const int top = index * g.Pitch;
    const int right = g.Width - (withButton ? options.RowHeight : 0);
    return Rect(g.ValueLeft, top, right, top + options.RowHeight);
}

namespace {

void Line(TCanvas* canvas, TColor color, int x1, int y1, int x2, int y2) {
    canvas->Pen()->SetColor(color);
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
}

// "+" or "-", 7 pixels wide, centred on the row: the IDE draws the sign alone, without a box.
void PaintExpandGlyph(TCanvas* canvas, int left, int top, int rowHeight, bool expanded) {
    // Both strokes cross at (left + 3, cy) and are seven pixels long, since LineTo omits the end
    // point: left to left + 6 across, cy - 3 to cy + 3 down.
    const int cy = top + rowHeight / 2;
    Line(canvas, clBtnText, left, cy, left + 7, cy);
    if (!expanded) Line(canvas, clBtnText, left + 3, cy - 3, left + 3, cy + 4);
}

void PaintButton(TCanvas* canvas, const TRect& r, bool dialog) {
    // DrawFrameControl takes a writable rectangle, so it gets a copy.
    TRect box = r;
    if (!dialog) {
        DrawFrameControl(canvas->Handle(), &box, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
        return;
    }
    DrawFrameControl(canvas->Handle(), &box, DFC_BUTTON, DFCS_BUTTONPUSH);
    // Three 2x2 dots, centred, on the bottom third as the IDE's ellipsis sits.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBtnText);
    // For a 16 x 16 button at (246, 0), cx is 254 and y is 9, so the dots start at x = 249, 253
    // and 257 and fill pixel rows 9 and 10.
    const int cx = (r.Left + r.Right) / 2, y = r.Top + (r.Bottom - r.Top) / 2 + 1;
    for (int dx : {-4, 0, 4})
        canvas->FillRect(Rect(cx + dx - 1, y, cx + dx + 1, y + 2));
}

} // namespace

void PaintWholeInspector(TObjectInspector& inspector, TCanvas* canvas,
                         const TInspectorPaintOptions& options) {
    const std::vector<TInspectorRow*> rows = PaintedRows(inspector, options);
    const TInspectorGeometry g = InspectorGeometry(options, static_cast<int>(rows.size()));

    PrepareInspectorCanvas(canvas);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(Rect(0, 0, options.NameWidth, g.Height));
    canvas->Brush()->SetColor(clWindow);
    canvas->FillRect(Rect(g.ValueLeft, 0, g.Width, g.Height));

    for (size_t i = 0; i < rows.size(); ++i) {
        TInspectorRow* row = rows[i];
        const int top = static_cast<int>(i) * g.Pitch;
        const int bottom = top + options.RowHeight;
        const bool selected =
            !options.SelectedPath.empty() && SameText(row->Path(), options.SelectedPath);
        const TPropertyAttributes attributes = row->Attributes();

        // Name column.
        PrepareInspectorCanvas(canvas);
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(Rect(0, top, options.NameWidth, bottom));
        const int indent = row->Depth() * options.Indent;
        if (row->Expandable())
            PaintExpandGlyph(canvas, indent + 2, top, options.RowHeight, row->Expanded());
        PrepareInspectorCanvas(canvas);
        canvas->Brush()->SetColor(clBtnFace);
        canvas->Font()->SetColor(clBtnText);
        // The name's text is drawn over the fill made above without a background of its own.
        canvas->Brush()->SetStyle(bsClear);
        row->Editor()->PropDrawName(
            canvas, Rect(indent + options.Indent, top, options.NameWidth - 1, bottom), selected);

        // Value column: the button first takes its place, the editor paints the rest.
        const bool dialog = attributes.Contains(paDialog);
        const bool list = attributes.Contains(paValueList);
        // Only the selected row shows a button, and when the editor has both attributes the dialog
        // button wins.
        const bool button = selected && (dialog || list);
        PrepareInspectorCanvas(canvas);
        // The fill runs to the right edge, under the button too, because the editor's rectangle
        // stops short of it.
        canvas->FillRect(Rect(g.ValueLeft, top, g.Width, bottom));
        PaintValueCell(*row, canvas, InspectorValueRect(options, static_cast<int>(i), button),
                       selected);
        PrepareInspectorCanvas(canvas);
        if (button)
            PaintButton(canvas, Rect(g.Width - options.RowHeight, top, g.Width, bottom), dialog);

        // Grid: the row's line below it (over what an editor painted beyond its cell), the
        // divider, and the sunken frame of the selected name.
        PrepareInspectorCanvas(canvas);
        Line(canvas, clBtnFace, g.ValueLeft, bottom, g.Width, bottom);
        Line(canvas, clBtnShadow, 0, bottom, options.NameWidth, bottom);
        Line(canvas, clBtnShadow, options.NameWidth, top, options.NameWidth, bottom + 1);
        Line(canvas, clBtnHighlight, options.NameWidth + 1, top, options.NameWidth + 1, bottom + 1);
        if (selected) {
            // The upper edge lies on the line of the row before, which is already painted. The
            // first row has none, so its edge falls on its own top pixel row.
            const int above = std::max(top - 1, 0);
            Line(canvas, clBtnShadow, 0, above, options.NameWidth, above);
            // Replaces the shadow line drawn just above. The next row's fill starts one pixel
            // lower and leaves it in place.
            Line(canvas, clBtnHighlight, 0, bottom, options.NameWidth, bottom);
        }
    }
}

TBitmap* RenderWholeInspector(TObjectInspector& inspector, const TInspectorPaintOptions& options) {
    // The rows are gathered here for the size and again while painting, so the inspector must not
    // change in between.
    const TInspectorGeometry g =
        InspectorGeometry(options, static_cast<int>(PaintedRows(inspector, options).size()));
    TOwned<TBitmap> bitmap(TBitmap::Create());
    bitmap->SetSize(g.Width, g.Height);
    PaintWholeInspector(inspector, bitmap->Canvas(), options);
    return bitmap.release();
}

TBitmap* RenderValueCell(TInspectorRow& row, int width, int height, bool selected,
                         TDrawTrace* trace) {
    if (width <= 0 || height <= 0)
        throw EInvalidOperation("A value cell needs a positive size, not " + std::to_string(width) +
                                "x" + std::to_string(height));
    TOwned<TBitmap> bitmap(TBitmap::Create());
    bitmap->SetSize(width, height);
    TCanvas* canvas = bitmap->Canvas();
    PrepareInspectorCanvas(canvas);
    canvas->FillRect(Rect(0, 0, width, height));
    PrepareInspectorCanvas(canvas);
    // The trace is attached after the background fill, which keeps that fill out of the record.
    if (trace) canvas->SetTrace(trace);
    // Runs on return and on an exception alike, so the canvas does not keep a pointer to the
    // caller's trace. Being declared after the bitmap, it runs before the bitmap could be freed.
    auto restore = ScopeExit([&] { canvas->SetTrace(nullptr); });
    row.Editor()->PropDrawValue(canvas, Rect(0, 0, width, height), selected);
    return bitmap.release();
}

bool PaintsCheckBox(TInspectorRow& row, const TInspectorPaintOptions& options) {
    // The cell is really painted, unselected and off screen; the bitmap is then dropped and only
    // the recorded calls matter.
    TDrawTrace trace;
    TOwned<TBitmap> cell(
        RenderValueCell(row, options.ValueWidth, options.RowHeight, false, &trace));
    return std::any_of(trace.Lines.begin(), trace.Lines.end(), [](const std::string& line) {
        // The first test ties the match to the start of the line; the second accepts further state
        // flags after the check box style.
        return line.rfind("DrawFrameControl(", 0) == 0 &&
               line.find(",DFC_BUTTON,DFCS_BUTTONCHECK") != std::string::npos;
    });
}
