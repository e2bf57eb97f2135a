// The platform's ToolWin unit: a window with 3-D edges on the sides it names, the base of
// tool bars.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include "controls/Controls.h"

KVR_ENUM(TEdgeBorder, ebLeft, ebTop, ebRight, ebBottom)
KVR_SET(TEdgeBorders, TEdgeBorder)
KVR_ENUM(TEdgeStyle, esNone, esRaised, esLowered)

class TToolWindow : public TCustomControl {
    KVR_CLASS(TToolWindow, TCustomControl)
public:
    explicit TToolWindow(TComponent* AOwner);

    TEdgeBorders EdgeBorders() const { return FEdgeBorders; }
    void SetEdgeBorders(TEdgeBorders value);
    TEdgeStyle EdgeInner() const { return FEdgeInner; }
    void SetEdgeInner(TEdgeStyle value);
    TEdgeStyle EdgeOuter() const { return FEdgeOuter; }
    void SetEdgeOuter(TEdgeStyle value);
    // The edges' thickness on each side: the client area less them.
    TRect EdgeRect() const;

    void AdjustClientRect(TRect& Rect) override;

protected:
    // Draws the edges on the canvas (the control's background is painted first).
    void PaintEdges();
    virtual void EdgesChanged();

private:
    TEdgeBorders FEdgeBorders{ebLeft, ebTop, ebRight, ebBottom};
    TEdgeStyle FEdgeInner = esRaised;
    TEdgeStyle FEdgeOuter = esLowered;
};

#pragma GCC visibility pop
