/*
 * Paints the rows of an Object Inspector from top to bottom, letting each row's editor draw its
 * name and value and then laying the grid over them. All steps share one canvas whose brush, font
 * and pen anyone may change, so the state is reset before each cell. RenderInspector takes the
 * bitmap's height from InspectorHeight, which must use the same row pitch as PaintInspector.
 */
#include "InspectorPaint.h"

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

int InspectorHeight(TObjectInspector& inspector, const TInspectorLayout& layout) {
    int rows = static_cast<int>(inspector.VisibleRows().size());
    // An inspector without rows still gets the height of one, so the bitmap is never empty: with
    // RowHeight 16, no rows give 17 pixels and three give 51.
    return std::max(rows, 1) * (layout.RowHeight + 1);
}

namespace {
void PaintExpandBox(TCanvas* canvas, int left, int top, int rowHeight, bool expanded) {
    // A 9x9 box centred in the row, with a minus, or a plus when collapsed.
    int y = top + (rowHeight - 9) / 2;
    canvas->Pen()->SetColor(clBtnShadow);
    canvas->Brush()->SetColor(clWindow);
    canvas->Rectangle(left, y, left + 9, y + 9);
    canvas->Pen()->SetColor(clWindowText);
    canvas->MoveTo(left + 2, y + 4);
    // LineTo leaves out its end point, so this covers the five pixels left + 2 to left + 6,
    // centred in the box.
    canvas->LineTo(left + 7, y + 4);
    if (!expanded) {
        canvas->MoveTo(left + 4, y + 2);
        canvas->LineTo(left + 4, y + 7);
    }
}
} // namespace

void PaintInspector(TObjectInspector& inspector, TCanvas* canvas, const TInspectorLayout& layout) {
    int top = 0;
    for (TInspectorRow* row : inspector.VisibleRows()) {
        const bool selected =
            !layout.SelectedPath.empty() && SameText(row->Path(), layout.SelectedPath);
        const int bottom = top + layout.RowHeight;
        PrepareInspectorCanvas(canvas);
        canvas->FillRect(Rect(0, top, layout.Width, bottom + 1));

        // Name column: indent, expand box, the editor's name painting.
        const int indent = row->Depth() * layout.Indent;
        if (row->Expandable())
            PaintExpandBox(canvas, indent + 1, top, layout.RowHeight, row->Expanded());
        PrepareInspectorCanvas(canvas);
        // Only the name gets the highlight colours: PaintValueCell resets them, and the value's
        // editor learns of the selection from its argument.
        if (selected) {
            canvas->Brush()->SetColor(clHighlight);
            canvas->Font()->SetColor(clHighlightText);
        }
        // The name starts one indent step further in even without an expand box, so names of equal
        // depth line up. At depth 1 with Indent 10 the box starts at 11 and the name at 20.
        TRect nameRect = Rect(indent + layout.Indent, top, layout.NameWidth - 1, bottom);
        row->Editor()->PropDrawName(canvas, nameRect, selected);

        // Value column: the editor paints it on the inspector's canvas state.
        TRect valueRect = Rect(layout.NameWidth + 1, top, layout.Width, bottom);
        PaintValueCell(*row, canvas, valueRect, selected);

        // Grid: the divider between the columns and the line under the row.
        canvas->Pen()->SetStyle(psSolid);
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetColor(clBtnShadow);
        canvas->MoveTo(layout.NameWidth - 1, top);
        canvas->LineTo(layout.NameWidth - 1, bottom);
        canvas->Pen()->SetColor(clBtnHighlight);
        canvas->MoveTo(layout.NameWidth, top);
        canvas->LineTo(layout.NameWidth, bottom);
        canvas->Pen()->SetColor(clBtnFace);
        canvas->MoveTo(0, bottom);
        canvas->LineTo(layout.Width, bottom);
        top = bottom + 1;
    }
}

TBitmap* RenderInspector(TObjectInspector& inspector, const TInspectorLayout& layout) {
    // The owner frees the bitmap if an editor throws while painting; release hands it to the
    // caller on success.
    TOwned<TBitmap> bitmap(TBitmap::Create());
    bitmap->SetSize(layout.Width, InspectorHeight(inspector, layout));
    PrepareInspectorCanvas(bitmap->Canvas());
    bitmap->Canvas()->FillRect(Rect(0, 0, layout.Width, bitmap->Height()));
    PaintInspector(inspector, bitmap->Canvas(), layout);
    return bitmap.release();
}
