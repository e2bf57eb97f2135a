/*
 * Keeps and draws up to two one-pixel 3-D lines, an outer and an inner one, along the chosen sides
 * of a window. A change of border or style ends in EdgesChanged, which lays the children out again
 * and repaints. AdjustClientRect takes the edges off the area for aligned children, while
 * PaintEdges draws on the canvas when a descendant calls it.
 */
#include "controls/ToolWin.h"

TToolWindow::TToolWindow(TComponent* AOwner) : TCustomControl(AOwner) {}

void TToolWindow::SetEdgeBorders(TEdgeBorders value) {
    if (FEdgeBorders == value) return;
    FEdgeBorders = value;
    EdgesChanged();
}

void TToolWindow::SetEdgeInner(TEdgeStyle value) {
    if (FEdgeInner == value) return;
    FEdgeInner = value;
    EdgesChanged();
}

void TToolWindow::SetEdgeOuter(TEdgeStyle value) {
    if (FEdgeOuter == value) return;
    FEdgeOuter = value;
    EdgesChanged();
}

// Realign comes in because the edges' thickness is part of the area that AdjustClientRect leaves
// to the children.
void TToolWindow::EdgesChanged() {
    Realign();
    Invalidate();
}

TRect TToolWindow::EdgeRect() const {
    // Both styles set make 2 pixels: with all four borders a client area of 100 by 30 gives (2, 2,
    // 98, 28).
    const int thick = (FEdgeInner != esNone ? 1 : 0) + (FEdgeOuter != esNone ? 1 : 0);
    TRect r = inherited::ClientRect();
    if (FEdgeBorders.Contains(ebLeft)) r.Left += thick;
    if (FEdgeBorders.Contains(ebTop)) r.Top += thick;
    if (FEdgeBorders.Contains(ebRight)) r.Right -= thick;
    if (FEdgeBorders.Contains(ebBottom)) r.Bottom -= thick;
    return r;
}

void TToolWindow::AdjustClientRect(TRect& Rect) {
    inherited::AdjustClientRect(Rect);
    const TRect edges = EdgeRect();
    const TRect client = inherited::ClientRect();
    // Takes off the edges' thickness as differences, so whatever the base class already took from
    // Rect stays taken.
    Rect.Left += edges.Left - client.Left;
    Rect.Top += edges.Top - client.Top;
    Rect.Right -= client.Right - edges.Right;
    Rect.Bottom -= client.Bottom - edges.Bottom;
}

void TToolWindow::PaintEdges() {
    TCanvas* canvas = Canvas();
    TRect r = inherited::ClientRect();
    // Outer line first, then the inner one inside it: each lowered line is dark at the top
    // and left, each raised one light there.
    auto line = [&](TEdgeStyle style) {
        if (style == esNone) return;
        const TColor topLeft = style == esLowered ? clBtnShadow : clBtnHighlight;
        const TColor bottomRight = style == esLowered ? clBtnHighlight : clBtnShadow;
        canvas->Brush()->SetStyle(bsSolid);
        if (FEdgeBorders.Contains(ebTop)) {
            canvas->Brush()->SetColor(topLeft);
            canvas->FillRect(Rect(r.Left, r.Top, r.Right, r.Top + 1));
        }
        if (FEdgeBorders.Contains(ebLeft)) {
            canvas->Brush()->SetColor(topLeft);
            canvas->FillRect(Rect(r.Left, r.Top, r.Left + 1, r.Bottom));
        }
        if (FEdgeBorders.Contains(ebBottom)) {
            canvas->Brush()->SetColor(bottomRight);
            canvas->FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
        }
        if (FEdgeBorders.Contains(ebRight)) {
            canvas->Brush()->SetColor(bottomRight);
            canvas->FillRect(Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
        }
        // Shrinks r past the line just drawn, so the next call lands inside it; with esNone
        // outside, the inner line takes the outermost pixels.
        if (FEdgeBorders.Contains(ebLeft)) ++r.Left;
        if (FEdgeBorders.Contains(ebTop)) ++r.Top;
        if (FEdgeBorders.Contains(ebRight)) --r.Right;
        if (FEdgeBorders.Contains(ebBottom)) --r.Bottom;
    };
    line(FEdgeOuter);
    line(FEdgeInner);
}

KVR_IMPLEMENT_CLASS(TToolWindow, TCustomControl) {}
