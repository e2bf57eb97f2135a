// The whole Object Inspector as the IDE shows it, painted onto a canvas.
//
// Layout (pixels): a name column of NameWidth on clBtnFace, a two-pixel divider (clBtnShadow,
// then clBtnHighlight), a value column of ValueWidth on clWindow. Each row is RowHeight high
// with a one-pixel line below it (clBtnShadow under the names, clBtnFace under the values), so
// row i starts at y = i * (RowHeight + 1). A row of depth d has its expand glyph ("+" or "-",
// for paSubProperties rows) at x = d * Indent + 2 and its name cell from (d + 1) * Indent.
// The selected row's name cell is sunken (clBtnShadow above, clBtnHighlight below); its value
// cell carries a button at the right, RowHeight square: "..." for paDialog, a drop-down arrow
// for paValueList, and the editor paints the rest of the cell.
//
// Every value cell is handed to the row's PropDrawValue on the inspector's own canvas state
// (brush clWindow, font "MS Sans Serif" height -11 clWindowText, black pen), set again before
// each cell because editors leave the canvas as they used it. Cells are not clipped: an editor
// that paints beyond its cell is painted over by the rows after it, as in the IDE.
#pragma once

#include <string>

#include "Inspector.h"

// The IDE shows properties and events on two pages; rows of method properties are events.
enum class TInspectorPage { Properties, Events };

struct TInspectorPaintOptions {
    int NameWidth = 110;
    int ValueWidth = 150;
    int RowHeight = 16;
    int Indent = 10;
    std::string SelectedPath; // "" paints no row as selected
    TInspectorPage Page = TInspectorPage::Properties;
};

// The rows the page shows, top to bottom: the inspector's visible rows of that page.
std::vector<TInspectorRow*> PaintedRows(TObjectInspector& inspector,
                                        const TInspectorPaintOptions& options);

struct TInspectorGeometry {
    int Width = 0;
    int Height = 0;
    int ValueLeft = 0; // first pixel of the value column
    int Pitch = 0;     // RowHeight + 1
};
TInspectorGeometry InspectorGeometry(const TInspectorPaintOptions& options, int rowCount);

// The value cell of row `index` (0-based among the painted rows), without the button.
TRect InspectorValueRect(const TInspectorPaintOptions& options, int index, bool withButton);

void PaintWholeInspector(TObjectInspector& inspector, TCanvas* canvas,
                         const TInspectorPaintOptions& options);
// The inspector's own canvas state, as each cell receives it.
void PrepareInspectorCanvas(TCanvas* canvas);
// One value cell on the inspector's canvas state: PropDrawValue of the row's editor.
void PaintValueCell(TInspectorRow& row, TCanvas* canvas, const TRect& rect, bool selected = false);

// A bitmap of the whole inspector (at least one row high); the caller owns it.
TBitmap* RenderWholeInspector(TObjectInspector& inspector, const TInspectorPaintOptions& options);

// One value cell alone, at (0, 0) of a width x height bitmap, on the inspector's canvas state.
// With a trace, the drawing calls of PropDrawValue (and only those) are recorded in it.
TBitmap* RenderValueCell(TInspectorRow& row, int width, int height, bool selected = false,
                         TDrawTrace* trace = nullptr);

// True when the row's editor paints a check box into its value cell, as the enhanced editors
// of boolean values and set elements do: the host learns it from the cell's drawing calls,
// the one thing every editor shows it.
bool PaintsCheckBox(TInspectorRow& row, const TInspectorPaintOptions& options);
