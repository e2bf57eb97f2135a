// Painting the Object Inspector: a name column and a value column, one row per visible row.
//
// Each row's background is filled with the inspector's brush (clWindow); the name is written
// by the editor's PropDrawName after an expand box for rows with sub-properties; the value
// cell is handed to the editor's PropDrawValue. Before every cell the canvas gets the
// inspector's own brush (clWindow, solid) and font ("MS Sans Serif", height -11,
// clWindowText, no style) back, because editors leave the canvas as they used it. Rows are
// separated by a clBtnFace line, the columns by a clBtnShadow line.
#pragma once

#include <string>

#include "Inspector.h"

struct TInspectorLayout {
    int Width = 300;
    int NameWidth = 120;      // the name column, the divider included
    int RowHeight = 16;       // the cell height; one more pixel for the line below it
    int Indent = 10;          // per depth level, also the width of the expand box area
    std::string SelectedPath; // the row painted as selected ("" for none)
};

// The inspector's own canvas state, as each cell receives it.
void PrepareInspectorCanvas(TCanvas* canvas);

// The value cell of a row alone: the inspector's canvas state, then PropDrawValue.
void PaintValueCell(TInspectorRow& row, TCanvas* canvas, const TRect& rect, bool selected = false);

// Every visible row; the canvas must cover Width x (rows * (RowHeight + 1)).
void PaintInspector(TObjectInspector& inspector, TCanvas* canvas, const TInspectorLayout& layout);
// The height PaintInspector needs.
int InspectorHeight(TObjectInspector& inspector, const TInspectorLayout& layout);
// A bitmap of the whole inspector, e.g. for a PNG. The caller owns it.
TBitmap* RenderInspector(TObjectInspector& inspector, const TInspectorLayout& layout);
