// Rectangles, system colours and metrics, 3-D edges, frame controls and system bitmaps.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "raster/codecs/ImageCodecs.h"
#include "winapi/WinGdiInternal.h"

using namespace kvr_detail;

// Paints the classic 3-D edges, buttons, check boxes, scroll arrows and caption glyphs in
// software, and supplies the fixed colours, metrics, rectangle arithmetic and system bitmaps
// around them. DrawEdge and DrawFrameControl trace the call in logical coordinates, then shift the
// rectangle to device coordinates. An edge is painted straight onto the DC's surface within its
// clip; a control is painted into an off-screen image, kept in a process-wide cache and copied
// from there. The colours come from a constant table, so cached images never go stale. LoadBitmap
// builds system bitmaps with the same painters and module bitmaps from decoded resources.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    // One operand is widened before the multiplication; a plain int product could overflow before
    // the division brings it back into range.
    const int64_t p = static_cast<int64_t>(a) * b;
    int64_t q = p / c;
    // Division truncates towards zero and the remainder takes the sign of p, hence the absolute
    // values and the separate sign test below. For -7 * 1 / 2, q is -3 and rem is -1; 2 * 1
    // reaches 2, so q becomes -4.
    const int64_t rem = p % c;
    // Half away from zero.
    if (2 * std::abs(rem) >= std::abs(static_cast<int64_t>(c))) q += ((p < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(q);
}

// ---- Rectangles.

BOOL SetRect(TRect* r, int left, int top, int right, int bottom) {
    if (!r) return FALSE;
    *r = {left, top, right, bottom};
    return TRUE;
}
BOOL SetRectEmpty(TRect* r) {
    return SetRect(r, 0, 0, 0, 0);
}
BOOL CopyRect(TRect* dst, const TRect* src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}
// Positive amounts grow the rectangle on both sides, negative ones shrink it: 0,0,20,10 with -2,-2
// gives 2,2,18,8. Shrinking too far leaves crossed edges (0,0,3,3 with -2,-2 gives 2,2,1,1), which
// IsRectEmpty reports as empty.
BOOL InflateRect(TRect* r, int dx, int dy) {
    if (!r) return FALSE;
    *r = {SubClamped(r->Left, dx), SubClamped(r->Top, dy), AddClamped(r->Right, dx),
          AddClamped(r->Bottom, dy)};
    return TRUE;
}
BOOL OffsetRect(TRect* r, int dx, int dy) {
    if (!r) return FALSE;
    *r = {AddClamped(r->Left, dx), AddClamped(r->Top, dy), AddClamped(r->Right, dx),
          AddClamped(r->Bottom, dy)};
    return TRUE;
}
// A null pointer counts as empty, and so does a rectangle with crossed edges, not just one of zero
// size.
BOOL IsRectEmpty(const TRect* r) {
    return !r || r->Right <= r->Left || r->Bottom <= r->Top;
}
BOOL IntersectRect(TRect* dst, const TRect* a, const TRect* b) {
    if (!dst || !a || !b) return FALSE;
    // Built in a local first, so dst may be the same rectangle as a or b.
    TRect r{std::max(a->Left, b->Left), std::max(a->Top, b->Top), std::min(a->Right, b->Right),
            std::min(a->Bottom, b->Bottom)};
    if (IsRectEmpty(&r)) {
        *dst = {};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}
// An empty operand is ignored rather than merged, so its coordinates cannot stretch the result:
// the union of 0,0,0,0 and 5,5,9,9 is 5,5,9,9. Two empty operands give the all-zero rectangle and
// FALSE.
BOOL UnionRect(TRect* dst, const TRect* a, const TRect* b) {
    if (!dst || !a || !b) return FALSE;
    if (IsRectEmpty(a)) {
        *dst = IsRectEmpty(b) ? TRect{} : *b;
    } else if (IsRectEmpty(b)) {
        *dst = *a;
    } else {
        *dst = {std::min(a->Left, b->Left), std::min(a->Top, b->Top), std::max(a->Right, b->Right),
                std::max(a->Bottom, b->Bottom)};
    }
    return !IsRectEmpty(dst);
}
// Compares the four coordinates only, so two empty rectangles at different places are unequal. A
// null on either side gives FALSE, even when both are null.
BOOL EqualRect(const TRect* a, const TRect* b) {
    return a && b && *a == *b;
}
// Left and top belong to the rectangle, right and bottom do not: 0,0,10,10 contains 9,9 but not
// 10,10.
BOOL PtInRect(const TRect* r, TPoint p) {
    return r && p.X >= r->Left && p.X < r->Right && p.Y >= r->Top && p.Y < r->Bottom;
}

// ---- System colours and metrics.

COLORREF GetSysColor(int index) {
    // Indexed directly by the COLOR_ constants, so the rows must stay in the order of that enum, 0
    // to 24. The control image cache relies on these values being constant; if they could change
    // at run time, it would have to be emptied.
    static const COLORREF table[SystemColorCount] = {
        RGB(192, 192, 192), // COLOR_SCROLLBAR
        RGB(0, 128, 128),   // COLOR_BACKGROUND
        RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
        RGB(128, 128, 128), // COLOR_INACTIVECAPTION
        RGB(192, 192, 192), // COLOR_MENU
        RGB(255, 255, 255), // COLOR_WINDOW
        RGB(0, 0, 0),       // COLOR_WINDOWFRAME
        RGB(0, 0, 0),       // COLOR_MENUTEXT
        RGB(0, 0, 0),       // COLOR_WINDOWTEXT
        RGB(255, 255, 255), // COLOR_CAPTIONTEXT
        RGB(192, 192, 192), // COLOR_ACTIVEBORDER
        RGB(192, 192, 192), // COLOR_INACTIVEBORDER
        RGB(128, 128, 128), // COLOR_APPWORKSPACE
        RGB(0, 0, 128),     // COLOR_HIGHLIGHT
        RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
        RGB(192, 192, 192), // COLOR_BTNFACE
        RGB(128, 128, 128), // COLOR_BTNSHADOW
        RGB(128, 128, 128), // COLOR_GRAYTEXT
        RGB(0, 0, 0),       // COLOR_BTNTEXT
        RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
        RGB(0, 0, 0),       // COLOR_3DDKSHADOW
        RGB(223, 223, 223), // COLOR_3DLIGHT
        RGB(0, 0, 0),       // COLOR_INFOTEXT
        RGB(255, 255, 225), // COLOR_INFOBK
    };
    return index >= 0 && index < SystemColorCount ? table[index] : 0;
}

// Fixed answers that do not depend on a real display; an index without a case gives 0.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return ScreenWidth;
    case SM_CYSCREEN:
        return ScreenHeight;
    // The screen height less a caption, 768 - 18 = 750. The 18 is the value returned for
    // SM_CYCAPTION, so the two belong together.
    case SM_CYFULLSCREEN:
        return ScreenHeight - 18;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return 16;
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 16;
    case SM_CYCAPTION:
        return 18;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 19;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CYSMCAPTION:
        return 15;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    default:
        return 0;
    }
}

// ---- Edges.

namespace {

// A COLORREF keeps red in its lowest byte, so the channels are taken apart and repacked as a
// surface pixel instead of being cast.
TPixel SysPixel(int index) {
    const COLORREF c = GetSysColor(index);
    return RGBToPixel(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Pixel painting on a surface within a clip, in device coordinates.
struct TPainter {
    // Held by reference: the surface must outlive the painter.
    TSurface& S;
    // Must lie within the surface. Fill and Plot check coordinates against this rectangle alone
    // before they write through Row. It is a copy, so a caller may go on shrinking the rectangle
    // it was made from.
    TRect Clip;
    void Fill(int l, int t, int r, int b, TPixel p) const {
        l = std::max(l, Clip.Left);
        t = std::max(t, Clip.Top);
        r = std::min(r, Clip.Right);
        b = std::min(b, Clip.Bottom);
        // When the area lies wholly left or right of the clip, r ends up below l; the max with 0
        // keeps that negative width from turning into a huge size_t.
        for (int y = t; y < b; ++y)
            FillPixels(S.Row(y) + l, static_cast<size_t>(std::max(0, r - l)), p);
    }
    void Plot(int x, int y, TPixel p) const {
        if (x >= Clip.Left && x < Clip.Right && y >= Clip.Top && y < Clip.Bottom) S.Row(y)[x] = p;
    }
};

// One ring of an edge: light colour top and left, dark colour right and bottom; the dark
// sides own the top-right and bottom-left corners.
void Ring(const TPainter& p, TRect& r, UINT flags, TPixel tl, TPixel br) {
    // A previous ring may have used up a thin rectangle: one that is 1 pixel wide has Left beyond
    // Right after the shrinking below, and the next ring then paints nothing.
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    // The top line stops one pixel short only when a right side is drawn too, so without one it
    // runs to the full width. The left side treats the bottom in the same way.
    if (flags & BF_TOP)
        p.Fill(r.Left, r.Top, (flags & BF_RIGHT) ? r.Right - 1 : r.Right, r.Top + 1, tl);
    if (flags & BF_LEFT)
        p.Fill(r.Left, r.Top, r.Left + 1, (flags & BF_BOTTOM) ? r.Bottom - 1 : r.Bottom, tl);
    if (flags & BF_BOTTOM) p.Fill(r.Left, r.Bottom - 1, r.Right, r.Bottom, br);
    if (flags & BF_RIGHT) p.Fill(r.Right - 1, r.Top, r.Right, r.Bottom, br);
    // Only the sides that were drawn move inwards, so the next ring or the middle fill starts
    // right beside them and reaches the border on the others.
    if (flags & BF_LEFT) ++r.Left;
    if (flags & BF_TOP) ++r.Top;
    if (flags & BF_RIGHT) --r.Right;
    if (flags & BF_BOTTOM) --r.Bottom;
}

// The colours of up to two nested rings, each with a top-left and a bottom-right colour. The flags
// decide whether a ring is drawn, since BF_MONO and BF_FLAT set colours for both rings regardless.
struct TEdgeColors {
    bool HasOuter = false, HasInner = false;
    TPixel OuterTL = 0, OuterBR = 0, InnerTL = 0, InnerBR = 0;
};

// Picks the ring colours from the BDR_ bits. If both the raised and the sunken bit of a ring are
// set, raised wins. BF_SOFT changes only the top-left colours.
TEdgeColors EdgeColors(UINT edge, UINT flags) {
    TEdgeColors c;
    const bool soft = flags & BF_SOFT;
    if (edge & BDR_RAISEDOUTER) {
        c.HasOuter = true;
        c.OuterTL = SysPixel(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT);
        c.OuterBR = SysPixel(COLOR_3DDKSHADOW);
    } else if (edge & BDR_SUNKENOUTER) {
        c.HasOuter = true;
        c.OuterTL = SysPixel(soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW);
        c.OuterBR = SysPixel(COLOR_BTNHIGHLIGHT);
    }
    if (edge & BDR_RAISEDINNER) {
        c.HasInner = true;
        c.InnerTL = SysPixel(soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT);
        c.InnerBR = SysPixel(COLOR_BTNSHADOW);
    } else if (edge & BDR_SUNKENINNER) {
        c.HasInner = true;
        c.InnerTL = SysPixel(soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW);
        c.InnerBR = SysPixel(COLOR_3DLIGHT);
    }
    // These replace the colours chosen above but leave HasOuter and HasInner alone, so the number
    // of rings stays the same. BF_MONO takes precedence over BF_FLAT.
    if (flags & BF_MONO) {
        c.OuterTL = c.OuterBR = SysPixel(COLOR_WINDOWFRAME);
        c.InnerTL = c.InnerBR = SysPixel(COLOR_WINDOW);
    } else if (flags & BF_FLAT) {
        c.OuterTL = c.OuterBR = SysPixel(COLOR_BTNSHADOW);
        c.InnerTL = c.InnerBR = SysPixel(COLOR_BTNFACE);
    }
    return c;
}

// Draws the edge into the device rectangle r and leaves r as the interior.
void PaintEdge(const TPainter& p, TRect& r, UINT edge, UINT flags) {
    const TEdgeColors c = EdgeColors(edge, flags);
    // The diagonal case returns early: no rings, no BF_MIDDLE fill, and r keeps its full size.
    if (flags & BF_DIAGONAL) {
        // A diagonal edge: a one-pixel line across the rectangle in the outer dark colour.
        const int n = std::min(r.Right - r.Left, r.Bottom - r.Top);
        // The line rises from bottom left to top right when the flags name either the top and
        // right or the bottom and left sides; other combinations run down from the top left. It
        // moves one pixel each way per step, so it ends after the shorter side of the rectangle.
        const bool rising = (flags & (BF_TOP | BF_RIGHT)) == (BF_TOP | BF_RIGHT) ||
                            (flags & (BF_BOTTOM | BF_LEFT)) == (BF_BOTTOM | BF_LEFT);
        for (int i = 0; i < n; ++i)
            p.Plot(r.Left + i, rising ? r.Bottom - 1 - i : r.Top + i,
                   c.HasOuter ? c.OuterBR : c.InnerBR);
        return;
    }
    // The order matters, because each Ring shrinks r: the outer ring comes first, the inner one
    // fits inside it, and the fill covers what remains. With both rings and BF_RECT, a 10 x 10
    // rectangle leaves a 6 x 6 interior.
    if (c.HasOuter) Ring(p, r, flags, c.OuterTL, c.OuterBR);
    if (c.HasInner) Ring(p, r, flags, c.InnerTL, c.InnerBR);
    if (flags & BF_MIDDLE)
        p.Fill(r.Left, r.Top, r.Right, r.Bottom,
               SysPixel((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
}

// Spells a bit set as names joined by "|". A name matches only if all its bits are still present,
// and its bits are then removed, so combined values must stand before their parts in the list.
std::string FlagNames(UINT value, std::initializer_list<std::pair<UINT, const char*>> names,
                      const char* zero) {
    std::string out;
    for (const auto& [bits, name] : names)
        if (bits && (value & bits) == bits) {
            out += (out.empty() ? "" : "|") + std::string(name);
            value &= ~bits;
        }
    // Bits that no name covered are kept as a hex number, so the trace does not hide them. The
    // zero text is used only if nothing was written at all.
    if (value) out += (out.empty() ? "$" : "|$") + IntToHex(value, 4);
    return out.empty() ? zero : out;
}

// The four EDGE_ pairs precede the single BDR_ bits: 5 reads "EDGE_RAISED" rather than its two
// halves, while 3 matches no pair and reads "BDR_RAISEDOUTER|BDR_SUNKENOUTER".
std::string EdgeName(UINT edge) {
    return FlagNames(edge,
                     {{EDGE_RAISED, "EDGE_RAISED"},
                      {EDGE_SUNKEN, "EDGE_SUNKEN"},
                      {EDGE_ETCHED, "EDGE_ETCHED"},
                      {EDGE_BUMP, "EDGE_BUMP"},
                      {BDR_RAISEDOUTER, "BDR_RAISEDOUTER"},
                      {BDR_SUNKENOUTER, "BDR_SUNKENOUTER"},
                      {BDR_RAISEDINNER, "BDR_RAISEDINNER"},
                      {BDR_SUNKENINNER, "BDR_SUNKENINNER"}},
                     "0");
}

// BF_RECT comes first so that four sides read as one name; the single sides appear only when at
// least one is missing.
std::string EdgeFlagsName(UINT flags) {
    return FlagNames(flags,
                     {{BF_RECT, "BF_RECT"},
                      {BF_LEFT, "BF_LEFT"},
                      {BF_TOP, "BF_TOP"},
                      {BF_RIGHT, "BF_RIGHT"},
                      {BF_BOTTOM, "BF_BOTTOM"},
                      {BF_DIAGONAL, "BF_DIAGONAL"},
                      {BF_MIDDLE, "BF_MIDDLE"},
                      {BF_SOFT, "BF_SOFT"},
                      {BF_ADJUST, "BF_ADJUST"},
                      {BF_FLAT, "BF_FLAT"},
                      {BF_MONO, "BF_MONO"}},
                     "0");
}

std::string R4(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
           "," + std::to_string(r.Bottom);
}

// Logical to device coordinates by the DC's origins. This is a pure shift, so the size is
// unchanged: with a window origin of 10,0 and a viewport origin of 0,0, a left edge at 12 lands at
// 2.
TRect DeviceRect(HDC dc, const TRect& r) {
    return {r.Left + dc->Dx(), r.Top + dc->Dy(), r.Right + dc->Dx(), r.Bottom + dc->Dy()};
}

} // namespace

BOOL DrawEdge(HDC dc, TRect* r, UINT edge, UINT flags) {
    if (!dc || !r) return FALSE;
    // Traced before painting, while r still holds the caller's rectangle; BF_ADJUST may change it
    // below.
    if (dc->Trace)
        TraceLine(dc,
                  "DrawEdge(" + R4(*r) + "," + EdgeName(edge) + "," + EdgeFlagsName(flags) + ")");
    TRect d = DeviceRect(dc, *r);
    PaintEdge(TPainter{*dc->Surface, dc->DeviceClip()}, d, edge, flags);
    // PaintEdge left the interior in d, in device coordinates, so the origins are taken off again
    // for the caller. EDGE_RAISED with BF_RECT turns 0,0,10,10 into 2,2,8,8. A diagonal edge has
    // no interior to report.
    if ((flags & BF_ADJUST) && !(flags & BF_DIAGONAL))
        *r = {d.Left - dc->Dx(), d.Top - dc->Dy(), d.Right - dc->Dx(), d.Bottom - dc->Dy()};
    return TRUE;
}

// ---- Frame controls.

namespace {

// The classic check mark, 7 x 7.
const char* const CheckMark[7] = {
    "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
};

// A control painted off screen at its own origin, ready to be copied by BlitImage.
struct TControlImage {
    TSurface Pixels;
    std::vector<uint8_t> Mask; // empty: fully opaque
};

// Paints a square box of side s: a two-pixel sunken edge, the inside, then the mark. The image has
// no mask, so it covers its whole square.
void PaintCheckBox(TControlImage& img, int s, UINT state) {
    img.Pixels = TSurface(s, s, SysPixel(COLOR_BTNFACE));
    TPainter p{img.Pixels, {0, 0, s, s}};
    TRect r{0, 0, s, s};
    UINT flags = BF_RECT;
    if (state & DFCS_FLAT) flags |= BF_FLAT;
    if (state & DFCS_MONO) flags |= BF_MONO;
    PaintEdge(p, r, EDGE_SUNKEN, flags);
    const bool threeState = (state & 0x1F) == DFCS_BUTTON3STATE;
    // A grey inside marks a box that is disabled or held down, and also the checked state of a
    // three-state box, whose mark is grey as well.
    const bool grey =
        (state & (DFCS_INACTIVE | DFCS_PUSHED)) || (threeState && (state & DFCS_CHECKED));
    p.Fill(r.Left, r.Top, r.Right, r.Bottom, SysPixel(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    if (!(state & DFCS_CHECKED)) return;
    const TPixel mark =
        SysPixel((state & DFCS_INACTIVE) || threeState ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
    // The mark starts 3 pixels in and is scaled by nearest neighbour to s - 6. At the usual 13
    // that is 7, so the 7 x 7 pattern maps one to one; at 20 it is 14, and each pattern pixel
    // becomes a 2 x 2 block.
    const int m = std::max(1, s - 6);
    for (int y = 0; y < m; ++y)
        for (int x = 0; x < m; ++x)
            if (CheckMark[y * 7 / m][x * 7 / m] == '#') p.Plot(3 + x, 3 + y, mark);
}

// Classifies every pixel by its distance from the centre: outer ring, inner ring, dot or inside.
// Pixels beyond the radius keep mask 0, so the background shows round the circle when the image is
// copied.
void PaintRadio(TControlImage& img, int s, UINT state) {
    img.Pixels = TSurface(s, s, 0);
    img.Mask.assign(static_cast<size_t>(s) * s, 0);
    // Pixel centres lie at whole coordinates, hence the (s - 1) / 2. For s = 13 the centre is 6
    // and the radius 6.5; the outer ring covers distances above 5.5, the inner one those above
    // 4.5, and the dot reaches about 2.17.
    const double c = (s - 1) / 2.0, ro = s / 2.0;
    const bool grey = state & (DFCS_INACTIVE | DFCS_PUSHED);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const double d = std::hypot(x - c, y - c);
            // The anti-diagonal splits the rings into a dark upper-left and a light lower-right
            // half, which makes the circle look sunken.
            const bool topLeft = x + y < s - 1;
            TPixel px;
            if (d > ro) continue;
            if (d > ro - 1)
                px = SysPixel(topLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
            else if (d > ro - 2)
                px = SysPixel(topLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT);
            else if ((state & DFCS_CHECKED) && d <= s / 6.0)
                px = SysPixel((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
            else
                px = SysPixel(grey ? COLOR_BTNFACE : COLOR_WINDOW);
            img.Pixels.Row(y)[x] = px;
            img.Mask[static_cast<size_t>(y) * s + x] = 255;
        }
}

// Paints a push button's edge and face and leaves r as the interior. Checked looks the same as
// pushed; a glyph, if there is one, is the caller's job.
void PaintButtonFace(const TPainter& p, TRect& r, UINT state) {
    if (state & (DFCS_PUSHED | DFCS_CHECKED)) {
        if (state & DFCS_FLAT) {
            PaintEdge(p, r, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_MIDDLE);
        } else {
            // A pressed button has the same dark colour on all four sides of each ring, unlike the
            // two-tone edges of PaintEdge, so the rings are drawn directly.
            Ring(p, r, BF_RECT, SysPixel(COLOR_3DDKSHADOW), SysPixel(COLOR_3DDKSHADOW));
            Ring(p, r, BF_RECT, SysPixel(COLOR_BTNSHADOW), SysPixel(COLOR_BTNSHADOW));
            p.Fill(r.Left, r.Top, r.Right, r.Bottom, SysPixel(COLOR_BTNFACE));
        }
    } else {
        PaintEdge(p, r, EDGE_RAISED,
                  BF_RECT | BF_SOFT | BF_MIDDLE | ((state & DFCS_FLAT) ? UINT(BF_FLAT) : 0u));
    }
}

// A filled triangle of height t pointing in a direction, its base 2t - 1 wide.
void Arrow(const TPainter& p, int cx, int cy, int t, UINT direction, TPixel color) {
    // Each step paints one row, or one column for left and right. Up and left start at the tip and
    // widen, the others start at the base and narrow: up with t = 4 gives rows 1, 3, 5 and 7
    // pixels wide.
    for (int i = 0; i < t; ++i) {
        const int half =
            (direction == DFCS_SCROLLUP || direction == DFCS_SCROLLLEFT) ? i : t - 1 - i;
        switch (direction) {
        case DFCS_SCROLLUP:
        case DFCS_SCROLLDOWN:
        case DFCS_SCROLLCOMBOBOX:
            p.Fill(cx - half, cy + i, cx + half + 1, cy + i + 1, color);
            break;
        default:
            p.Fill(cx + i, cy - half, cx + i + 1, cy + half + 1, color);
            break;
        }
    }
}

void PaintScroll(TControlImage& img, int w, int h, UINT state) {
    img.Pixels = TSurface(w, h, SysPixel(COLOR_BTNFACE));
    TPainter p{img.Pixels, {0, 0, w, h}};
    TRect r{0, 0, w, h};
    const UINT direction = state & 0xFF;
    // The grip has no button face: pairs of diagonals, one light and one shadow, cut across the
    // bottom-right corner and repeat every 4 pixels. Plot drops what falls outside the image.
    if (direction == DFCS_SCROLLSIZEGRIP) {
        for (int i = 0; i < std::min(w, h); i += 4) {
            for (int k = 0; k < 2; ++k)
                for (int j = 0; j <= i + k && j < w; ++j)
                    p.Plot(w - 1 - j, h - 1 - (i + k) + j,
                           SysPixel(k ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
        }
        return;
    }
    PaintButtonFace(p, r, state);
    // At 16 x 16 this gives t = 4, and a vertical arrow has its tip column at 7 and its first row
    // at 6. The lower limit of 1 keeps an arrow visible on tiny buttons.
    const int t = std::max(1, (std::min(w, h) - 4) / 3);
    const int shift = (state & DFCS_PUSHED) ? 1 : 0;
    const bool vertical = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLDOWN ||
                          direction == DFCS_SCROLLCOMBOBOX;
    int cx, cy;
    if (vertical) {
        cx = (w - 1) / 2;
        cy = (h - t) / 2;
    } else {
        cx = (w - t) / 2;
        cy = (h - 1) / 2;
    }
    // The disabled look is embossed: a light copy one pixel down and right, then the grey arrow
    // over it. Reversing the order would let the light copy cover the grey one.
    if (state & DFCS_INACTIVE) {
        Arrow(p, cx + 1, cy + 1, t, direction, SysPixel(COLOR_BTNHIGHLIGHT));
        Arrow(p, cx, cy, t, direction, SysPixel(COLOR_GRAYTEXT));
    } else {
        Arrow(p, cx + shift, cy + shift, t, direction, SysPixel(COLOR_BTNTEXT));
    }
}

// The glyphs of caption buttons: close (an X), minimise (a bar), maximise (a window), restore
// (two windows).
void PaintCaption(TControlImage& img, int w, int h, UINT state) {
    img.Pixels = TSurface(w, h, SysPixel(COLOR_BTNFACE));
    TPainter p{img.Pixels, {0, 0, w, h}};
    TRect r{0, 0, w, h};
    PaintButtonFace(p, r, state);
    const int shift = (state & DFCS_PUSHED) ? 1 : 0;
    // The glyph is a square, centred in the button and moved by one pixel while pushed. A 16 x 14
    // button has s = 8, placed at 4,3.
    const int s = std::max(2, std::min(w, h) - 6); // glyph size
    const int x0 = (w - s) / 2 + shift, y0 = (h - s) / 2 + shift;
    // Draws the glyph at an offset in one colour, so that the disabled look below can draw it
    // twice.
    auto draw = [&](int dx, int dy, TPixel c) {
        const int x = x0 + dx, y = y0 + dy;
        switch (state & 0xFF) {
        case DFCS_CAPTIONCLOSE:
            // Two strokes, each 2 pixels wide in every row, so the X is s + 1 wide and s high.
            for (int i = 0; i < s; ++i) {
                p.Fill(x + i, y + i, x + i + 2, y + i + 1, c);
                p.Fill(x + s - 1 - i, y + i, x + s + 1 - i, y + i + 1, c);
            }
            break;
        case DFCS_CAPTIONMIN:
            p.Fill(x + 1, y + s - 2, x + s - 1, y + s, c);
            break;
        case DFCS_CAPTIONMAX:
            p.Fill(x, y, x + s, y + 2, c);
            p.Fill(x, y, x + 1, y + s, c);
            p.Fill(x + s - 1, y, x + s, y + s, c);
            p.Fill(x, y + s - 1, x + s, y + s, c);
            break;
        case DFCS_CAPTIONRESTORE: {
            // Two square outlines of two thirds of the glyph size, one in the upper right and one
            // in the lower left. With s = 8, q is 5 and they start at 3,0 and 0,3, which together
            // fill the 8 x 8 glyph.
            const int q = s * 2 / 3;
            for (const TPoint o : {TPoint{s - q, 0}, TPoint{0, s - q}}) {
                p.Fill(x + o.X, y + o.Y, x + o.X + q, y + o.Y + 2, c);
                p.Fill(x + o.X, y + o.Y, x + o.X + 1, y + o.Y + q, c);
                p.Fill(x + o.X + q - 1, y + o.Y, x + o.X + q, y + o.Y + q, c);
                p.Fill(x + o.X, y + o.Y + q - 1, x + o.X + q, y + o.Y + q, c);
            }
            break;
        }
        default:
            break;
        }
    };
    if (state & DFCS_INACTIVE) {
        draw(1, 1, SysPixel(COLOR_BTNHIGHLIGHT));
        draw(0, 0, SysPixel(COLOR_GRAYTEXT));
    } else {
        draw(0, 0, SysPixel(COLOR_BTNTEXT));
    }
}

// Everything that the painters' output depends on. A new input to them has to be added here, or
// images that differ would share one entry.
struct TImageKey {
    UINT Type, State;
    int W, H;
    bool operator==(const TImageKey&) const = default;
};

// Frame controls are drawn once per size and state and then copied.
const TControlImage& ControlImage(UINT type, UINT state, int w, int h) {
    // Kept for the process (never destroyed, so painting at exit still works).
    static auto* cache = new std::vector<std::pair<TImageKey, std::unique_ptr<TControlImage>>>;
    const TImageKey key{type, state, w, h};
    // The images sit behind unique_ptr, so a returned reference survives growth of the vector. It
    // does not survive eviction: use it at once and do not keep it across later calls.
    for (const auto& [k, img] : *cache)
        if (k == key) return *img;
    auto owned = std::make_unique<TControlImage>();
    TControlImage* img = owned.get();
    if (type == DFC_BUTTON) {
        const UINT kind = state & 0x1F;
        if (kind == DFCS_BUTTONRADIO || kind == DFCS_BUTTONRADIOIMAGE ||
            kind == DFCS_BUTTONRADIOMASK)
            PaintRadio(*img, std::min(w, h), state);
        else if (kind == DFCS_BUTTONPUSH) {
            img->Pixels = TSurface(w, h, SysPixel(COLOR_BTNFACE));
            TRect r{0, 0, w, h};
            // The painter takes its copy of r as the clip before PaintButtonFace starts shrinking
            // r.
            PaintButtonFace(TPainter{img->Pixels, r}, r, state);
        } else
            PaintCheckBox(*img, std::min(w, h), state);
    } else if (type == DFC_SCROLL) {
        PaintScroll(*img, w, h, state);
    } else if (type == DFC_CAPTION) {
        PaintCaption(*img, w, h, state);
    } else {
        img->Pixels = TSurface(w, h, SysPixel(COLOR_BTNFACE));
        TRect r{0, 0, w, h};
        PaintButtonFace(TPainter{img->Pixels, r}, r, state);
    }
    // Evicts the entry added longest ago, whether or not it is still in use. The new image is not
    // in the list yet, so it cannot be the one removed.
    if (cache->size() > 256) cache->erase(cache->begin()); // sizes that come and go
    // Ownership moves into the cache; img still points at the same object, which stays where it is
    // on the heap.
    cache->emplace_back(key, std::move(owned));
    return *img;
}

// Copies an image to device position x,y. The visible part is worked out first, and the same
// offset (x0 - x, py - y) is then applied to the pixels and the mask so that they stay aligned.
void BlitImage(HDC dc, const TControlImage& img, int x, int y) {
    const TRect clip = dc->DeviceClip();
    const int x0 = std::max(x, clip.Left), x1 = std::min(x + img.Pixels.Width, clip.Right);
    const int y0 = std::max(y, clip.Top), y1 = std::min(y + img.Pixels.Height, clip.Bottom);
    // The row copy turns the width into a size_t, so a negative one must not get that far. An
    // empty height needs no test, as the loop simply does not run.
    if (x1 <= x0) return;
    for (int py = y0; py < y1; ++py) {
        const TPixel* src = img.Pixels.Row(py - y) + (x0 - x);
        TPixel* dst = dc->Surface->Row(py) + x0;
        if (img.Mask.empty()) {
            std::memcpy(dst, src, static_cast<size_t>(x1 - x0) * sizeof(TPixel));
        } else {
            const uint8_t* m =
                img.Mask.data() + static_cast<size_t>(py - y) * img.Pixels.Width + (x0 - x);
            for (int i = 0; i < x1 - x0; ++i)
                if (m[i]) dst[i] = src[i];
        }
    }
}

std::string DfcTypeName(UINT type) {
    switch (type) {
    case DFC_CAPTION:
        return "DFC_CAPTION";
    case DFC_MENU:
        return "DFC_MENU";
    case DFC_SCROLL:
        return "DFC_SCROLL";
    case DFC_BUTTON:
        return "DFC_BUTTON";
    default:
        return std::to_string(type);
    }
}

std::string DfcStateName(UINT type, UINT state) {
    std::string kind;
    // The low bits are a number, not flags: five bits for buttons, eight for the other types. The
    // same split is used when the control is painted.
    const UINT low = type == DFC_BUTTON ? (state & 0x1F) : (state & 0xFF);
    if (type == DFC_BUTTON) {
        switch (low) {
        case DFCS_BUTTONCHECK:
            kind = "DFCS_BUTTONCHECK";
            break;
        case DFCS_BUTTONRADIOIMAGE:
            kind = "DFCS_BUTTONRADIOIMAGE";
            break;
        case DFCS_BUTTONRADIOMASK:
            kind = "DFCS_BUTTONRADIOMASK";
            break;
        case DFCS_BUTTONRADIO:
            kind = "DFCS_BUTTONRADIO";
            break;
        case DFCS_BUTTON3STATE:
            kind = "DFCS_BUTTON3STATE";
            break;
        case DFCS_BUTTONPUSH:
            kind = "DFCS_BUTTONPUSH";
            break;
        default:
            kind = "$" + IntToHex(low, 2);
        }
    } else if (type == DFC_SCROLL) {
        switch (low) {
        case DFCS_SCROLLUP:
            kind = "DFCS_SCROLLUP";
            break;
        case DFCS_SCROLLDOWN:
            kind = "DFCS_SCROLLDOWN";
            break;
        case DFCS_SCROLLLEFT:
            kind = "DFCS_SCROLLLEFT";
            break;
        case DFCS_SCROLLRIGHT:
            kind = "DFCS_SCROLLRIGHT";
            break;
        case DFCS_SCROLLCOMBOBOX:
            kind = "DFCS_SCROLLCOMBOBOX";
            break;
        case DFCS_SCROLLSIZEGRIP:
            kind = "DFCS_SCROLLSIZEGRIP";
            break;
        default:
            kind = "$" + IntToHex(low, 2);
        }
    } else {
        kind = "$" + IntToHex(low, 2);
    }
    // The remaining bits are real flags. The empty zero text lets a plain state stand without a
    // trailing "|": a button with 0x0400 reads "DFCS_BUTTONCHECK|DFCS_CHECKED", with 0 just
    // "DFCS_BUTTONCHECK".
    const std::string rest = FlagNames(state & ~(type == DFC_BUTTON ? 0x1Fu : 0xFFu),
                                       {{DFCS_INACTIVE, "DFCS_INACTIVE"},
                                        {DFCS_PUSHED, "DFCS_PUSHED"},
                                        {DFCS_CHECKED, "DFCS_CHECKED"},
                                        {DFCS_ADJUSTRECT, "DFCS_ADJUSTRECT"},
                                        {DFCS_FLAT, "DFCS_FLAT"},
                                        {DFCS_MONO, "DFCS_MONO"}},
                                       "");
    return rest.empty() ? kind : kind + "|" + rest;
}

} // namespace

BOOL DrawFrameControl(HDC dc, TRect* r, UINT type, UINT state) {
    if (!dc || !r) return FALSE;
    // Comes before the test for an empty rectangle, so a call that paints nothing is still traced,
    // and with the rectangle as passed in.
    if (dc->Trace)
        TraceLine(dc, "DrawFrameControl(" + R4(*r) + "," + DfcTypeName(type) + "," +
                          DfcStateName(type, state) + ")");
    const int w = r->Right - r->Left, h = r->Bottom - r->Top;
    if (w <= 0 || h <= 0) return TRUE;
    // DFCS_ADJUSTRECT affects only the caller's rectangle, not the pixels; leaving it in the key
    // would cache the same image twice.
    const UINT key = state & ~DFCS_ADJUSTRECT;
    const TRect d = DeviceRect(dc, *r);
    // In a 20 x 14 rectangle the side is 14 and the box starts 3 pixels in from the left.
    if (type == DFC_BUTTON && (state & 0x1F) != DFCS_BUTTONPUSH) {
        // Check boxes and radio buttons are square, centred in the rectangle.
        const int s = std::min(w, h);
        BlitImage(dc, ControlImage(type, key, s, s), d.Left + (w - s) / 2, d.Top + (h - s) / 2);
    } else {
        BlitImage(dc, ControlImage(type, key, w, h), d.Left, d.Top);
        // Takes off the two-pixel edge. r is still in logical coordinates, so the origins play no
        // part.
        if (state & DFCS_ADJUSTRECT) InflateRect(r, -2, -2);
    }
    return TRUE;
}

// ---- System bitmaps and bitmap resources.

namespace {
// Wraps finished pixels in a bitmap handle: an empty bitmap is created and its surface replaced.
// The surface is taken by value, so passing a cached one copies it and a temporary can be moved
// in. The handle belongs to the caller.
HBITMAP NewBitmap(TSurface surface) {
    HBITMAP handle = CreateBitmap(0, 0, 1, 32, nullptr);
    AsBitmap(handle)->Surface = std::move(surface);
    return handle;
}

// Lays out the 13 x 13 boxes in a 52 x 39 strip: the rows are check box, radio button and
// three-state box, the columns are plain, checked, pushed, and both.
TSurface DrawCheckBoxStrip() {
    constexpr int s = 13;
    TSurface strip(4 * s, 3 * s, SysPixel(COLOR_BTNFACE));
    const UINT kinds[3] = {DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE};
    const UINT states[4] = {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // The radio images have a mask; their outside pixels are skipped and keep the
            // button-face colour of the strip. The reference is used up before the next
            // ControlImage call.
            const TControlImage& img = ControlImage(DFC_BUTTON, kinds[row] | states[col], s, s);
            for (int y = 0; y < s; ++y)
                for (int x = 0; x < s; ++x)
                    if (img.Mask.empty() || img.Mask[static_cast<size_t>(y) * s + x])
                        strip.Row(row * s + y)[col * s + x] = img.Pixels.Row(y)[x];
        }
    return strip;
}

// The 12 images are drawn once per process; every bitmap loaded gets a copy.
const TSurface& CheckBoxStripImages() {
    static const TSurface* const images = new TSurface(DrawCheckBoxStrip());
    return *images;
}

HBITMAP CheckBoxStrip() {
    return NewBitmap(CheckBoxStripImages());
}

// The new bitmap gets its own copy of the pixels, so drawing on it leaves the cached image alone.
HBITMAP ScrollBitmap(UINT direction) {
    const TControlImage& img = ControlImage(DFC_SCROLL, direction, 16, 16);
    return NewBitmap(img.Pixels);
}

// "#32759" or "32759" as a number; -1 for a name.
int ResourceId(const std::string& name) {
    // An empty name or a lone "#" has no digits and gives -1, which matches no OBM_ case in
    // LoadBitmap.
    std::string digits = !name.empty() && name[0] == '#' ? name.substr(1) : name;
    int value = 0;
    return !digits.empty() && TryStrToInt(digits, value) ? value : -1;
}
} // namespace

HBITMAP LoadBitmap(HINSTANCE instance, const std::string& name) {
    if (instance == 0) {
        switch (ResourceId(name)) {
        case OBM_CHECKBOXES:
            return CheckBoxStrip();
        case OBM_UPARROW:
            return ScrollBitmap(DFCS_SCROLLUP);
        case OBM_DNARROW:
            return ScrollBitmap(DFCS_SCROLLDOWN);
        case OBM_LFARROW:
            return ScrollBitmap(DFCS_SCROLLLEFT);
        case OBM_RGARROW:
            return ScrollBitmap(DFCS_SCROLLRIGHT);
        case OBM_COMBO:
            return ScrollBitmap(DFCS_SCROLLCOMBOBOX);
        // Painted into a local image instead of the cache, so its pixels can be moved out rather
        // than copied.
        case OBM_CHECK: {
            TControlImage img;
            PaintCheckBox(img, 13, DFCS_CHECKED);
            return NewBitmap(std::move(img.Pixels));
        }
        default:
            return nullptr;
        }
    }
    // With a module, the name is looked up among its RT_BITMAP resources and the data decoded; the
    // decoded pixels are then moved into the new bitmap.
    HRSRC res = FindResource(instance, name, RT_BITMAP);
    if (!res) return nullptr;
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(instance, res)));
    TDecodedImage image = DecodeBmp(data, SizeofResource(instance, res), false);
    return NewBitmap(std::move(image.Pixels));
}
