// The drawing calls: fills, lines, shapes, pixels and blits.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "winapi/GdiPrivate.h"

using namespace kvr_detail;
using namespace kvr_gdi;

namespace kvr_gdi {

// Renders the drawing calls in software, straight into the pixel rows of a device context's
// surface. A typical call checks its DC, writes a trace line if tracing is on, maps logical to
// device coordinates and intersects with DeviceClip. The row writes do no bounds checks of their
// own and rely on that clip lying inside the surface. Areas go through FillBrush and lines through
// PenLine and PlotPen, with Rop2 mixing pen pixels and BlitOp mixing blitted ones. Rectangles are
// half-open, with right and bottom excluded, and Rectangle and Ellipse need a pen and a brush in
// the DC.
TPixel Rop2(int mode, TPixel dst, TPixel pen) {
    TPixel r;
    switch (mode) {
    case R2_BLACK:
        r = 0;
        break;
    case R2_WHITE:
        r = 0xFFFFFF;
        break;
    case R2_NOP:
        r = dst;
        break;
    case R2_NOT:
        r = ~dst;
        break;
    case R2_NOTCOPYPEN:
        r = ~pen;
        break;
    case R2_XORPEN:
        r = dst ^ pen;
        break;
    case R2_NOTXORPEN:
        r = ~(dst ^ pen);
        break;
    case R2_MASKPEN:
        r = dst & pen;
        break;
    case R2_NOTMASKPEN:
        r = ~(dst & pen);
        break;
    case R2_MERGEPEN:
        r = dst | pen;
        break;
    case R2_NOTMERGEPEN:
        r = ~(dst | pen);
        break;
    case R2_MASKNOTPEN:
        r = dst & ~pen;
        break;
    case R2_MASKPENNOT:
        r = pen & ~dst;
        break;
    case R2_MERGENOTPEN:
        r = dst | ~pen;
        break;
    case R2_MERGEPENNOT:
        r = pen | ~dst;
        break;
    // R2_COPYPEN lands here, as does a mode with no case of its own.
    default:
        r = pen;
        break;
    }
    // The complements set bits above the 24 colour bits. R2_NOT on 0x0000FF must give 0xFFFF00,
    // and a stray top byte would break later pixel comparisons.
    return r & 0xFFFFFF;
}

// The 8 x 8 hatch patterns: bit x of row y set where the hatch line is.
uint8_t HatchRow(int hatch, int y) {
    // Expects y in 0 to 7; FillBrush masks it first. For example, HS_FDIAGONAL at y = 2 gives
    // 0x04, so the line passes through x = 2, while HS_BDIAGONAL gives 0x20, x = 5.
    switch (hatch) {
    case HS_HORIZONTAL:
        return y == 7 ? 0xFF : 0x00;
    case HS_VERTICAL:
        return 0x80;
    case HS_FDIAGONAL:
        return static_cast<uint8_t>(1u << y);
    case HS_BDIAGONAL:
        return static_cast<uint8_t>(1u << (7 - y));
    case HS_CROSS:
        return y == 7 ? 0xFF : 0x80;
    case HS_DIAGCROSS:
        return static_cast<uint8_t>((1u << y) | (1u << (7 - y)));
    default:
        return 0;
    }
}

// Does no clipping, so r must already lie inside the surface. The max keeps an inverted rectangle
// from turning into a huge unsigned count.
void FillSolid(TSurface& s, const TRect& r, TPixel p) {
    for (int y = r.Top; y < r.Bottom; ++y) {
        FillPixels(s.Row(y) + r.Left, static_cast<size_t>(std::max(0, r.Right - r.Left)), p);
    }
}

// Fills the device rectangle (already clipped) with a brush.
void FillBrush(HDC dc, const TRect& r, const TGdiBrush* brush) {
    if (!brush || Empty(r)) return;
    TSurface& s = *dc->Surface;
    switch (brush->Style) {
    case BS_SOLID:
        FillSolid(s, r, ColorRefToPixel(brush->Color));
        break;
    case BS_HATCHED: {
        const TPixel fg = ColorRefToPixel(brush->Color);
        const TPixel bg = ColorRefToPixel(dc->BkColor);
        const bool opaque = dc->BkMode == OPAQUE;
        for (int y = r.Top; y < r.Bottom; ++y) {
            // The pattern is anchored at BrushOrg, not at the rectangle, so neighbouring fills
            // join without a seam. Masking with 7 also wraps negative offsets: -1 becomes 7.
            const uint8_t bits = HatchRow(brush->Hatch, (y - dc->BrushOrg.Y) & 7);
            TPixel* row = s.Row(y);
            for (int x = r.Left; x < r.Right; ++x) {
                if ((bits >> ((x - dc->BrushOrg.X) & 7)) & 1)
                    row[x] = fg;
                else if (opaque)
                    row[x] = bg;
            }
        }
        break;
    }
    case BS_PATTERN: {
        const TSurface& p = brush->Pattern;
        // An empty pattern has nothing to tile and would make the remainders below divide by zero.
        if (p.Width <= 0 || p.Height <= 0) break;
        for (int y = r.Top; y < r.Bottom; ++y) {
            int py = (y - dc->BrushOrg.Y) % p.Height;
            // The remainder keeps the sign of the offset, so left of or above the origin it needs
            // lifting: with height 8, -3 becomes row 5.
            if (py < 0) py += p.Height;
            const TPixel* prow = p.Row(py);
            TPixel* row = s.Row(y);
            for (int x = r.Left; x < r.Right; ++x) {
                int px = (x - dc->BrushOrg.X) % p.Width;
                if (px < 0) px += p.Width;
                row[x] = prow[px];
            }
        }
        break;
    }
    default:
        break; // BS_NULL
    }
}

// Entry for callers whose rectangle is in device coordinates but not yet clipped, since FillBrush
// writes without a bounds check.
void FillBrushClipped(HDC dc, const TRect& device, const TGdiBrush* brush) {
    FillBrush(dc, Intersect(device, dc->DeviceClip()), brush);
}

// Stamps a width x width square around the point. Width 3 at x = 10 covers 9 to 11; an even width
// puts the extra pixel to the right and below, so width 4 covers 9 to 12.
void PlotPen(HDC dc, const TRect& clip, int x, int y, int width, TPixel color) {
    TRect r{x - (width - 1) / 2, y - (width - 1) / 2, 0, 0};
    r.Right = r.Left + width;
    r.Bottom = r.Top + width;
    r = Intersect(r, clip);
    TSurface& s = *dc->Surface;
    for (int py = r.Top; py < r.Bottom; ++py) {
        TPixel* row = s.Row(py);
        // Plain copying can fill a run at once; the other modes need the old value of each pixel.
        if (dc->Rop2 == R2_COPYPEN)
            FillPixels(row + r.Left, static_cast<size_t>(std::max(0, r.Right - r.Left)), color);
        else
            for (int px = r.Left; px < r.Right; ++px)
                row[px] = Rop2(dc->Rop2, row[px], color);
    }
}

// Dash patterns of the styled pens, on and off lengths in pixels.
const std::vector<int>& DashPattern(int style) {
    // Even positions are drawn and odd ones are gaps. Each list has an even length, so a repeat
    // starts with a drawn part again. The vectors are static because callers receive a reference.
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3}, solid{};
    switch (style) {
    case PS_DASH:
        return dash;
    case PS_DOT:
        return dot;
    case PS_DASHDOT:
        return dashDot;
    case PS_DASHDOTDOT:
        return dashDotDot;
    default:
        return solid;
    }
}

// A line in device coordinates from (x0, y0) up to but excluding (x1, y1).
void PenLine(HDC dc, int x0, int y0, int x1, int y1) {
    // Walks the line with Bresenham's integer error term, stamping the pen at each step. A null
    // pen or PS_NULL draws nothing.
    const TGdiPen* pen = dc->Pen;
    if (!pen || pen->Style == PS_NULL) return;
    const TRect clip = dc->DeviceClip();
    if (Empty(clip)) return;
    const TPixel color = ColorRefToPixel(pen->Color);
    const TPixel bk = ColorRefToPixel(dc->BkColor);
    const int width = std::max(1, pen->Width);
    // Only pens one pixel wide are dashed; a wider pen is drawn solid whatever its style.
    const std::vector<int>& dashes = width == 1 ? DashPattern(pen->Style) : DashPattern(PS_SOLID);
    int total = 0;
    for (int d : dashes)
        total += d;
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // One step per pixel of the longer axis, with the end point left out, so a line whose ends
    // coincide draws nothing. Joined segments therefore plot their shared point once.
    const int steps = std::max(dx, dy);
    int err = dx - dy;
    int x = x0, y = y0;
    for (int i = 0; i < steps; ++i) {
        bool on = true;
        // Finds which dash part step i falls in. For PS_DASH, step 20 exceeds the 18 drawn pixels,
        // leaving phase 2 in segment 1, a gap. The count starts anew with each call, so each
        // segment of a polyline restarts its pattern.
        if (total) {
            int phase = i % total, segment = 0;
            while (phase >= dashes[static_cast<size_t>(segment)])
                phase -= dashes[static_cast<size_t>(segment++)];
            on = segment % 2 == 0;
        }
        // Points outside the clip still take a step, which keeps the dash phase and the slope
        // independent of clipping.
        if (on)
            PlotPen(dc, clip, x, y, width, color);
        else if (dc->BkMode == OPAQUE)
            PlotPen(dc, clip, x, y, 1, bk);
        // Both tests must see the same error value, hence the copy before err changes. From (0,0)
        // to (4,2) the plotted points are (0,0), (1,0), (2,1) and (3,1).
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}
// Combines one pixel for a raster operation. The complemented results are cut to 24 bits, as in
// Rop2, and a code without a case acts like SRCCOPY.
TPixel BlitOp(DWORD rop, TPixel dst, TPixel src, TPixel pat) {
    switch (rop) {
    case SRCCOPY:
        return src;
    case SRCPAINT:
        return dst | src;
    case SRCAND:
        return dst & src;
    case SRCINVERT:
        return dst ^ src;
    case SRCERASE:
        return src & ~dst & 0xFFFFFF;
    case NOTSRCCOPY:
        return ~src & 0xFFFFFF;
    case NOTSRCERASE:
        return ~(dst | src) & 0xFFFFFF;
    case MERGEPAINT:
        return (dst | ~src) & 0xFFFFFF;
    case PATCOPY:
        return pat;
    case PATINVERT:
        return dst ^ pat;
    case DSTINVERT:
        return ~dst & 0xFFFFFF;
    case BLACKNESS:
        return 0;
    case WHITENESS:
        return 0xFFFFFF;
    default:
        return src;
    }
}
} // namespace kvr_gdi

namespace kvr_detail {

// Draws part of a surface into dst, scaled by nearest neighbour, with an optional per-pixel alpha
// mask and an optional transparent colour. A null traceName suppresses the trace line; otherwise
// the call is traced even when nothing ends up visible.
void DrawSurface(HDC dc, const TRect& dst, const TSurface& src, const TRect& srcRect,
                 const std::vector<uint8_t>* mask, const TPixel* transparentColor,
                 const char* traceName) {
    if (!dc) return;
    if (traceName && Traced(dc))
        TraceLine(dc, std::string(traceName) + "(" + R4(dst.Left, dst.Top, dst.Right, dst.Bottom) +
                          ")");
    // The scale uses these logical sizes against device offsets, so it relies on ToDevice keeping
    // the size of a rectangle.
    const int w = dst.Right - dst.Left, h = dst.Bottom - dst.Top;
    const int sw = srcRect.Right - srcRect.Left, sh = srcRect.Bottom - srcRect.Top;
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    const TRect d = ToDevice(dc, dst);
    const TRect clip = Intersect(d, dc->DeviceClip());
    if (Empty(clip)) return;
    // The mask holds one byte per source pixel and is indexed by source position. One of another
    // size is ignored and the image drawn as if there were no mask.
    const bool useMask = mask && mask->size() == src.Pixels.size();
    TSurface& out = *dc->Surface;
    for (int y = clip.Top; y < clip.Bottom; ++y) {
        // Measured from d.Top rather than clip.Top, so clipping doesn't shift the picture. Ten
        // rows showing five source rows map offset 7 to 7 * 5 / 10 = 3. The 64-bit product can't
        // overflow for large sizes.
        const int sy = srcRect.Top + static_cast<int>(static_cast<int64_t>(y - d.Top) * sh / h);
        // Rows that fall outside the source leave the destination untouched.
        if (sy < 0 || sy >= src.Height) continue;
        const TPixel* srow = src.Row(sy);
        const uint8_t* mrow =
            useMask ? mask->data() + static_cast<size_t>(sy) * src.Width : nullptr;
        TPixel* row = out.Row(y);
        // Equal widths are enough for a straight row copy, as vertical scaling has already picked
        // the source row.
        if (sw == w && !mrow && !transparentColor) {
            int x0 = clip.Left, sx0 = srcRect.Left + (clip.Left - d.Left);
            int x1 = clip.Right;
            // A source start left of the surface moves the destination start right by the same
            // amount: sx0 = -3 skips three pixels.
            if (sx0 < 0) {
                x0 -= sx0;
                sx0 = 0;
            }
            // Stops where the source row ends. If the start is already past that end, x1 drops to
            // x0 or below and nothing is copied.
            x1 = std::min(x1, x0 + (src.Width - sx0));
            if (x1 > x0)
                std::memcpy(row + x0, srow + sx0, static_cast<size_t>(x1 - x0) * sizeof(TPixel));
            continue;
        }
        for (int x = clip.Left; x < clip.Right; ++x) {
            const int sx =
                srcRect.Left + static_cast<int>(static_cast<int64_t>(x - d.Left) * sw / w);
            if (sx < 0 || sx >= src.Width) continue;
            if (mrow) {
                const unsigned a = mrow[sx];
                if (a == 0) continue;
                // Partial alpha is blended and done with here, so the transparent colour is tested
                // only for fully opaque mask values or when no mask is used.
                if (a < 255) {
                    const TPixel s = srow[sx], o = row[x];
                    auto mix = [a](TPixel s, TPixel o, int shift) {
                        const unsigned sc = (s >> shift) & 0xFF, oc = (o >> shift) & 0xFF;
                        // Adding 127 before dividing by 255 rounds to nearest. Source 200 over 100
                        // with alpha 128 gives (25600 + 12700 + 127) / 255 = 150.
                        return ((sc * a + oc * (255 - a) + 127) / 255) << shift;
                    };
                    row[x] = mix(s, o, 16) | mix(s, o, 8) | mix(s, o, 0);
                    continue;
                }
            }
            if (transparentColor && srow[sx] == *transparentColor) continue;
            row[x] = srow[sx];
        }
    }
}
} // namespace kvr_detail

// ---- Drawing.

int FillRect(HDC dc, const TRect* r, HBRUSH brush) {
    // Zero reports a missing DC or rectangle only; a null brush or a fully clipped rectangle still
    // returns 1.
    if (!dc || !r) return 0;
    TGdiBrush* b = static_cast<TGdiBrush*>(brush);
    if (Traced(dc))
        TraceLine(dc, "FillRect(" + R4(r->Left, r->Top, r->Right, r->Bottom) +
                          ") brush=" + TraceBrush(b));
    FillBrushClipped(dc, ToDevice(dc, *r), b);
    return 1;
}

int FrameRect(HDC dc, const TRect* r, HBRUSH brush) {
    if (!dc || !r) return 0;
    TGdiBrush* b = static_cast<TGdiBrush*>(brush);
    if (Traced(dc))
        TraceLine(dc, "FrameRect(" + R4(r->Left, r->Top, r->Right, r->Bottom) +
                          ") brush=" + TraceBrush(b));
    const TRect d = ToDevice(dc, *r);
    if (Empty(d)) return 1;
    // The top and bottom rows take the corners, and the sides run between them. A 10 x 5 frame at
    // the origin fills rows 0 and 4, then columns 0 and 9 for rows 1 to 3.
    FillBrushClipped(dc, {d.Left, d.Top, d.Right, d.Top + 1}, b);
    FillBrushClipped(dc, {d.Left, d.Bottom - 1, d.Right, d.Bottom}, b);
    FillBrushClipped(dc, {d.Left, d.Top + 1, d.Left + 1, d.Bottom - 1}, b);
    FillBrushClipped(dc, {d.Right - 1, d.Top + 1, d.Right, d.Bottom - 1}, b);
    return 1;
}

BOOL InvertRect(HDC dc, const TRect* r) {
    if (!dc || !r) return FALSE;
    if (Traced(dc)) TraceLine(dc, "InvertRect(" + R4(r->Left, r->Top, r->Right, r->Bottom) + ")");
    // Complementing is its own inverse, so a second call with the same rectangle and clip restores
    // the pixels.
    const TRect c = Intersect(ToDevice(dc, *r), dc->DeviceClip());
    for (int y = c.Top; y < c.Bottom; ++y) {
        TPixel* row = dc->Surface->Row(y);
        for (int x = c.Left; x < c.Right; ++x)
            row[x] = ~row[x] & 0xFFFFFF;
    }
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const TRect* r) {
    if (!dc || !r) return FALSE;
    if (Traced(dc))
        TraceLine(dc, "DrawFocusRect(" + R4(r->Left, r->Top, r->Right, r->Bottom) + ")");
    const TRect d = ToDevice(dc, *r);
    const TRect c = dc->DeviceClip();
    // Clips pixel by pixel, so the dot pattern below can be worked out from the whole rectangle.
    // As in InvertRect, drawing the frame a second time removes it.
    auto flip = [&](int x, int y) {
        if (x >= c.Left && x < c.Right && y >= c.Top && y < c.Bottom) {
            TPixel& p = dc->Surface->Row(y)[x];
            p = ~p & 0xFFFFFF;
        }
    };
    // A dotted frame drawn by inverting every other pixel.
    for (int x = d.Left; x < d.Right; ++x) {
        // A pixel is flipped when its column and row offsets from the top left corner add up to an
        // even number, which keeps the dots alternating round the corners. In a frame 5 wide and 4
        // high the top row flips columns 0, 2 and 4, the bottom row 1 and 3.
        if (((x - d.Left) & 1) == 0) flip(x, d.Top);
        // In a rectangle one row high the bottom edge is the top edge, and a second flip would
        // undo the first. The right edge has the same guard for one column.
        if (((x - d.Left + d.Bottom - 1 - d.Top) & 1) == 0 && d.Bottom - 1 > d.Top)
            flip(x, d.Bottom - 1);
    }
    // The corner rows belong to the loop above; including them here would flip the corners back.
    for (int y = d.Top + 1; y < d.Bottom - 1; ++y) {
        if (((y - d.Top) & 1) == 0) flip(d.Left, y);
        if (((y - d.Top + d.Right - 1 - d.Left) & 1) == 0 && d.Right - 1 > d.Left)
            flip(d.Right - 1, y);
    }
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    if (!dc) return FALSE;
    if (Traced(dc))
        TraceLine(dc, "Rectangle(" + R4(left, top, right, bottom) +
                          ") pen=" + TraceColor(dc->Pen->Color, dc->Pen->Named, dc->Pen->Name) +
                          " brush=" + TraceBrush(dc->Brush));
    TRect d = ToDevice(dc, {left, top, right, bottom});
    // Corners may come in either order; the code below needs left before right and top before
    // bottom.
    if (d.Right < d.Left) std::swap(d.Left, d.Right);
    if (d.Bottom < d.Top) std::swap(d.Top, d.Bottom);
    const TGdiPen* pen = dc->Pen;
    // Without an outline the fill stops one pixel short at the right and bottom, as GDI does with
    // a null pen.
    if (pen->Style == PS_NULL) {
        FillBrushClipped(dc, {d.Left, d.Top, d.Right - 1, d.Bottom - 1}, dc->Brush);
        return TRUE;
    }
    const int w = std::max(1, pen->Width);
    // The outline lies wholly inside the rectangle, so the brush gets what remains after w pixels
    // on each side.
    FillBrushClipped(dc, {d.Left + w, d.Top + w, d.Right - w, d.Bottom - w}, dc->Brush);
    if (Empty(d)) return TRUE;
    if (w == 1) {
        // The edges run round in one direction, each leaving out its end point, which the next one
        // draws. In a rectangle at least two pixels each way a corner is thus plotted once, which
        // matters for modes such as R2_XORPEN.
        PenLine(dc, d.Left, d.Top, d.Right - 1, d.Top);
        PenLine(dc, d.Right - 1, d.Top, d.Right - 1, d.Bottom - 1);
        PenLine(dc, d.Right - 1, d.Bottom - 1, d.Left, d.Bottom - 1);
        PenLine(dc, d.Left, d.Bottom - 1, d.Left, d.Top);
        // In a 1 x 1 rectangle the four edges have length zero and plot nothing; this line
        // supplies the pixel.
        if (d.Right - d.Left == 1 || d.Bottom - d.Top == 1)
            PenLine(dc, d.Left, d.Top, d.Left + 1, d.Top);
    } else {
        const TRect clip = dc->DeviceClip();
        const TPixel color = ColorRefToPixel(pen->Color);
        auto band = [&](TRect b) {
            b = Intersect(b, clip);
            for (int y = b.Top; y < b.Bottom; ++y)
                for (int x = b.Left; x < b.Right; ++x) {
                    TPixel& p = dc->Surface->Row(y)[x];
                    p = Rop2(dc->Rop2, p, color);
                }
        };
        // The bands don't overlap, so Rop2 is applied once per pixel. For 20 x 10 and w = 3 they
        // are rows 0 to 2, rows 7 to 9, then columns 0 to 2 and 17 to 19 for rows 3 to 6. The min
        // and max keep this true when the rectangle is thinner than two pen widths.
        band({d.Left, d.Top, d.Right, std::min(d.Bottom, d.Top + w)});
        band({d.Left, std::max(d.Top + w, d.Bottom - w), d.Right, d.Bottom});
        band({d.Left, d.Top + w, std::min(d.Right, d.Left + w), d.Bottom - w});
        band({std::max(d.Left + w, d.Right - w), d.Top + w, d.Right, d.Bottom - w});
    }
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    if (!dc) return FALSE;
    if (Traced(dc)) TraceLine(dc, "Ellipse(" + R4(left, top, right, bottom) + ")");
    TRect d = ToDevice(dc, {left, top, right, bottom});
    if (d.Right < d.Left) std::swap(d.Left, d.Right);
    if (d.Bottom < d.Top) std::swap(d.Top, d.Bottom);
    if (Empty(d)) return TRUE;
    // Width 0 stands for no outline: the inner ellipse then equals the outer one and the brush
    // fills the full span.
    const int w = dc->Pen->Style == PS_NULL ? 0 : std::max(1, dc->Pen->Width);
    const double cx = (d.Left + d.Right) / 2.0, cy = (d.Top + d.Bottom) / 2.0;
    const double rx = (d.Right - d.Left) / 2.0, ry = (d.Bottom - d.Top) / 2.0;
    const TRect clip = dc->DeviceClip();
    const TPixel pen = ColorRefToPixel(dc->Pen->Color);
    // Gives the pixels a up to but excluding b whose centres lie inside the ellipse at height dy
    // from its centre. With c = 5 and half = 5 the result is 0 to 10. It returns false when the
    // row misses the ellipse or the pen has used up a radius.
    auto span = [](double c, double r, double rr, double dy, int& a, int& b) {
        if (r <= 0 || rr <= 0 || std::abs(dy) >= rr) {
            a = b = 0;
            return false;
        }
        const double half = r * std::sqrt(1.0 - (dy / rr) * (dy / rr));
        a = static_cast<int>(std::ceil(c - half - 0.5));
        b = static_cast<int>(std::ceil(c + half - 0.5));
        return b > a;
    };
    for (int y = std::max(d.Top, clip.Top); y < std::min(d.Bottom, clip.Bottom); ++y) {
        const double dy = y + 0.5 - cy;
        int oa, ob, ia, ib;
        if (!span(cx, rx, ry, dy, oa, ob)) continue;
        const bool inner = span(cx, rx - w, ry - w, dy, ia, ib);
        // Where the row misses the inner ellipse, both ends meet in the middle: the brush gets an
        // empty span and the two pen bands cover the row. In a 10 x 10 ellipse with a pen of width
        // 1, row 0 spans 3 to 7 and is all pen.
        if (!inner) ia = ib = (oa + ob) / 2;
        FillBrush(dc, Intersect({ia, y, ib, y + 1}, clip), dc->Brush);
        if (w) {
            for (const TRect& band : {TRect{oa, y, ia, y + 1}, TRect{ib, y, ob, y + 1}}) {
                const TRect b = Intersect(band, clip);
                for (int x = b.Left; x < b.Right; ++x) {
                    TPixel& p = dc->Surface->Row(y)[x];
                    p = Rop2(dc->Rop2, p, pen);
                }
            }
        }
    }
    return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, TPoint* previous) {
    if (!dc) return FALSE;
    if (previous) *previous = dc->Pos;
    // The position stays in logical coordinates; LineTo adds the DC's offset when it draws.
    dc->Pos = {x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    if (!dc) return FALSE;
    if (Traced(dc))
        TraceLine(dc, "LineTo(" + R4(dc->Pos.X, dc->Pos.Y, x, y) +
                          ") pen=" + TraceColor(dc->Pen->Color, dc->Pen->Named, dc->Pen->Name));
    PenLine(dc, dc->Pos.X + dc->Dx(), dc->Pos.Y + dc->Dy(), x + dc->Dx(), y + dc->Dy());
    // The end point isn't plotted but becomes the start of the next LineTo, which draws it.
    dc->Pos = {x, y};
    return TRUE;
}

BOOL Polyline(HDC dc, const TPoint* points, int count) {
    if (!dc || !points || count < 2) return FALSE;
    if (Traced(dc)) TraceLine(dc, "Polyline(" + TracePoints(points, count) + ")");
    // Each joint is drawn by the segment that starts there, and the very last point is left out.
    // The DC's current position is neither read nor moved.
    for (int i = 0; i + 1 < count; ++i)
        PenLine(dc, points[i].X + dc->Dx(), points[i].Y + dc->Dy(), points[i + 1].X + dc->Dx(),
                points[i + 1].Y + dc->Dy());
    return TRUE;
}

BOOL Polygon(HDC dc, const TPoint* points, int count) {
    if (!dc || !points || count < 2) return FALSE;
    if (Traced(dc))
        TraceLine(dc, "Polygon(" + TracePoints(points, count) +
                          ") pen=" + TraceColor(dc->Pen->Color, dc->Pen->Named, dc->Pen->Name) +
                          " brush=" + TraceBrush(dc->Brush));
    const int ox = dc->Dx(), oy = dc->Dy();
    int minY = points[0].Y, maxY = points[0].Y;
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, points[i].Y);
        maxY = std::max(maxY, points[i].Y);
    }
    const TRect clip = dc->DeviceClip();
    std::vector<double> xs;
    if (dc->Brush->Style != BS_NULL) {
        for (int y = std::max(minY + oy, clip.Top); y < std::min(maxY + oy, clip.Bottom); ++y) {
            // Sampling at the pixel's centre means yc never equals a whole-numbered vertex Y.
            // Horizontal edges are never crossed, and a closed outline yields an even number of
            // crossings.
            const double yc = y - oy + 0.5;
            xs.clear();
            for (int i = 0; i < count; ++i) {
                const TPoint& a = points[i];
                const TPoint& b = points[(i + 1) % count];
                if ((a.Y <= yc && yc < b.Y) || (b.Y <= yc && yc < a.Y))
                    xs.push_back(a.X + (yc - a.Y) * (b.X - a.X) / static_cast<double>(b.Y - a.Y));
            }
            // Crossings arrive in vertex order. Sorted and taken in pairs they give the even-odd
            // rule, so a doubly enclosed area stays unfilled.
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                // Keeps pixels whose centres lie between the crossings: 0 and 4 give columns 0 to
                // 3.
                const int x0 = static_cast<int>(std::ceil(xs[i] - 0.5)) + ox;
                const int x1 = static_cast<int>(std::ceil(xs[i + 1] - 0.5)) + ox;
                FillBrush(dc, Intersect({x0, y, x1, y + 1}, clip), dc->Brush);
            }
        }
    }
    // The outline comes after the fill so that the brush can't cover it. The modulo joins the last
    // point to the first.
    for (int i = 0; i < count; ++i) {
        const TPoint& a = points[i];
        const TPoint& b = points[(i + 1) % count];
        PenLine(dc, a.X + ox, a.Y + oy, b.X + ox, b.Y + oy);
    }
    return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    if (!dc) return FALSE;
    if (Traced(dc))
        TraceLine(dc, "PatBlt(" + R4(x, y, width, height) + "," + BlitRopName(rop) + ")");
    TRect d = ToDevice(dc, {x, y, x + width, y + height});
    // A negative width or height extends the area left or up from the starting point.
    if (d.Right < d.Left) std::swap(d.Left, d.Right);
    if (d.Bottom < d.Top) std::swap(d.Top, d.Bottom);
    d = Intersect(d, dc->DeviceClip());
    // FillBrush handles this case because it knows hatches and transparent backgrounds; the loop
    // below uses only a flat colour or a pattern tile.
    if (rop == PATCOPY) {
        FillBrush(dc, d, dc->Brush);
        return TRUE;
    }
    const TPixel pat = ColorRefToPixel(dc->Brush->Color);
    // A pattern brush's pixels tile from the brush origin, as FillBrush lays them.
    const TSurface* tile = dc->Brush->Style == BS_PATTERN && dc->Brush->Pattern.Width > 0 &&
                                   dc->Brush->Pattern.Height > 0
                               ? &dc->Brush->Pattern
                               : nullptr;
    // Gives a remainder from 0 to n - 1 for negative offsets too: wrap(-3, 8) is 5.
    auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    for (int py = d.Top; py < d.Bottom; ++py) {
        TPixel* row = dc->Surface->Row(py);
        const TPixel* tileRow = tile ? tile->Row(wrap(py - dc->BrushOrg.Y, tile->Height)) : nullptr;
        // With no source DC, the old pixel stands in for the source as well, so SRCCOPY leaves the
        // area unchanged.
        for (int px = d.Left; px < d.Right; ++px)
            row[px] = BlitOp(rop, row[px], row[px],
                             tileRow ? tileRow[wrap(px - dc->BrushOrg.X, tile->Width)] : pat);
    }
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    if (!dc) return CLR_INVALID;
    if (Traced(dc))
        TraceLine(dc, "SetPixel(" + std::to_string(x) + "," + std::to_string(y) + "," +
                          TraceColor(color, false, 0) + ")");
    const int dx = x + dc->Dx(), dy = y + dc->Dy();
    const TRect c = dc->DeviceClip();
    // A point outside the clip is reported as CLR_INVALID and nothing is written. Inside it the
    // colour replaces the pixel directly, without the pen's Rop2 mode.
    if (dx < c.Left || dy < c.Top || dx >= c.Right || dy >= c.Bottom) return CLR_INVALID;
    dc->Surface->Row(dy)[dx] = ColorRefToPixel(color);
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    if (!dc) return CLR_INVALID;
    const int dx = x + dc->Dx(), dy = y + dc->Dy();
    const TRect c = dc->DeviceClip();
    // Reading obeys the clip too, so a pixel that exists on the surface but is clipped away gives
    // CLR_INVALID.
    if (dx < c.Left || dy < c.Top || dx >= c.Right || dy >= c.Bottom) return CLR_INVALID;
    return PixelToColorRef(dc->Surface->Row(dy)[dx]);
}

namespace {
// Shared body of BitBlt and StretchBlt. It turns signed sizes into a plain rectangle plus flip
// flags, then maps each visible destination pixel back to a source pixel. The caller has already
// checked dst.
BOOL Blit(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
          int srcHeight, DWORD rop) {
    // These five operations never look at source pixels, so src may be null for them; others fail
    // without a source surface.
    const bool usesSource = rop != PATCOPY && rop != PATINVERT && rop != DSTINVERT &&
                            rop != BLACKNESS && rop != WHITENESS;
    if (usesSource && (!src || !src->Surface)) return FALSE;
    if (width == 0 || height == 0) return TRUE;
    // Mirroring by negative sizes on either side.
    const bool flipX = (width < 0) != (srcWidth < 0);
    // Negative sizes on both sides cancel out, so only differing signs mirror the image.
    const bool flipY = (height < 0) != (srcHeight < 0);
    TRect d{x, y, x + width, y + height};
    if (width < 0) std::swap(d.Left, d.Right);
    if (height < 0) std::swap(d.Top, d.Bottom);
    int sx0 = srcX, sy0 = srcY;
    // A negative source size extends back from srcX, so the start moves to the low edge: srcX = 10
    // with width -4 reads columns 6 to 9.
    if (srcWidth < 0) sx0 += srcWidth;
    if (srcHeight < 0) sy0 += srcHeight;
    const int sw = std::abs(srcWidth), sh = std::abs(srcHeight);
    const int w = d.Right - d.Left, h = d.Bottom - d.Top;
    d = ToDevice(dst, d);
    const TRect clip = Intersect(d, dst->DeviceClip());
    if (Empty(clip) || sw == 0 || sh == 0) return TRUE;
    const int sdx = usesSource ? src->Dx() : 0, sdy = usesSource ? src->Dy() : 0;
    const TPixel pat = ColorRefToPixel(dst->Brush->Color);
    TSurface& out = *dst->Surface;
    const bool straight = sw == w && sh == h && !flipX && !flipY;
    // Blitting a surface onto itself with overlap copies from a snapshot.
    TSurface snapshot;
    const TSurface* in = usesSource ? src->Surface : nullptr;
    // Surfaces are compared rather than DCs, so two DCs sharing one surface are caught too.
    // Without the copy, later rows could read pixels already overwritten.
    if (in == &out) {
        snapshot = out;
        in = &snapshot;
    }
    for (int py = clip.Top; py < clip.Bottom; ++py) {
        int ry = py - d.Top;
        // Mirroring happens in destination steps before scaling: with h = 4, row 0 takes the place
        // of row 3.
        if (flipY) ry = h - 1 - ry;
        const int sy = sy0 + sdy + static_cast<int>(static_cast<int64_t>(ry) * sh / h);
        TPixel* row = out.Row(py);
        if (!usesSource) {
            for (int px = clip.Left; px < clip.Right; ++px)
                row[px] = BlitOp(rop, row[px], 0, pat);
            continue;
        }
        if (sy < 0 || sy >= in->Height) continue;
        const TPixel* srow = in->Row(sy);
        if (straight && rop == SRCCOPY) {
            int a = clip.Left, b = clip.Right;
            // Clipping on the left skips as many source columns as destination ones. The trimming
            // that follows keeps the copy inside the source row, and destination pixels without a
            // source stay as they are.
            int sa = sx0 + sdx + (a - d.Left);
            if (sa < 0) {
                a -= sa;
                sa = 0;
            }
            b = std::min(b, a + (in->Width - sa));
            if (b > a) std::memcpy(row + a, srow + sa, static_cast<size_t>(b - a) * sizeof(TPixel));
            continue;
        }
        for (int px = clip.Left; px < clip.Right; ++px) {
            int rx = px - d.Left;
            if (flipX) rx = w - 1 - rx;
            // Scales the offset within the destination: with w = 8 and sw = 4, offsets 6 and 7
            // both read source column 3.
            const int sx = sx0 + sdx + static_cast<int>(static_cast<int64_t>(rx) * sw / w);
            if (sx < 0 || sx >= in->Width) continue;
            row[px] = BlitOp(rop, row[px], srow[sx], pat);
        }
    }
    return TRUE;
}
} // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    if (!dst) return FALSE;
    if (Traced(dst))
        TraceLine(dst, "BitBlt(" + R4(x, y, width, height) + "," + std::to_string(srcX) + "," +
                           std::to_string(srcY) + "," + BlitRopName(rop) + ")");
    // Passing the same size for both sides keeps the scale at 1:1, and a negative size then shifts
    // the area without mirroring it.
    return Blit(dst, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop) {
    if (!dst) return FALSE;
    if (Traced(dst))
        TraceLine(dst, "StretchBlt(" + R4(x, y, width, height) + "," +
                           R4(srcX, srcY, srcWidth, srcHeight) + "," + BlitRopName(rop) + ")");
    // Here the signs may differ: width -10 with srcWidth 10 draws the image mirrored, its leftmost
    // pixel coming from column srcX + 9.
    return Blit(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
}
