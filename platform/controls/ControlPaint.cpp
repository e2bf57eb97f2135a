/*
 * Draws the classic 3-D look of frames, button faces, captions and scroll bars, mixing canvas
 * calls with direct GDI calls on the canvas's DC. A push button is built in layers: face and edge,
 * then the caption through the shared text routine, then the focus rectangle. Scroll bar geometry
 * comes from one helper that serves both the drawing and the thumb query, so the two agree for
 * equal arguments. The button and text routines leave the canvas's brush changed, so later drawing
 * has to set its own.
 */
#include "controls/ControlPaint.h"

#include <algorithm>

namespace kvr_detail {

void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
    TPen* pen = canvas->Pen();
    pen->SetWidth(1);
    pen->SetStyle(psSolid);
    for (int i = 0; i < width; ++i) {
        // Right and Bottom are exclusive, so they step in by one to name the last pixels to draw.
        // A rect of {0,0,10,10} draws its lines at 0 and 9.
        rect.Right -= 1;
        rect.Bottom -= 1;
        pen->SetColor(topColor);
        canvas->Polyline({{rect.Left, rect.Bottom}, {rect.Left, rect.Top}, {rect.Right, rect.Top}});
        pen->SetColor(bottomColor);
        // A polyline leaves out its end point. This one therefore covers the top right corner the
        // first line stopped short of, and runs to Left - 1 to include the bottom left corner.
        canvas->Polyline(
            {{rect.Right, rect.Top}, {rect.Right, rect.Bottom}, {rect.Left - 1, rect.Bottom}});
        // Together with the two additions below, this moves each side in by one pixel and makes
        // Right and Bottom exclusive again: {0,0,9,9} becomes {1,1,8,8}, then {1,1,9,9}.
        InflateRect(&rect, -1, -1);
        rect.Right += 1;
        rect.Bottom += 1;
    }
}

void DrawControlText(TCanvas* canvas, const std::string& text, TRect rect, UINT format,
                     bool enabled) {
    HDC dc = canvas->Handle();
    canvas->Brush()->SetStyle(bsClear);
    // The font must be selected into the DC before DrawText. The text colours are then set on the
    // DC itself, so the canvas's font keeps its own colour.
    canvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
    SetBkMode(dc, TRANSPARENT);
    if (enabled) {
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(canvas->Font()->Color())));
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
        return;
    }
    // The highlight copy goes down first, one pixel right and down, so that the shadow-coloured
    // text lies over it and only its lower right rim shows.
    TRect shadow = rect;
    OffsetRect(&shadow, 1, 1);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &shadow, format);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

TRect DrawPushButtonFace(TCanvas* canvas, const TRect& rect, bool pressed, bool isDefault) {
    TRect r = rect;
    HDC dc = canvas->Handle();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(r);
    if (isDefault) {
        canvas->Brush()->SetColor(clWindowFrame);
        canvas->FrameRect(r);
        InflateRect(&r, -1, -1);
    }
    if (pressed) {
        // The pressed default look: a single shadow frame.
        canvas->Brush()->SetColor(clBtnShadow);
        canvas->FrameRect(r);
    } else {
        // The edge is drawn on a copy, inside the rectangle returned. Only the default frame
        // shrinks the result: a default button of {0,0,75,25} returns {1,1,74,24}, any other the
        // full rectangle.
        TRect edge = r;
        DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    return r;
}

void DrawPushButton(TCanvas* canvas, const TRect& rect, const std::string& caption, bool pressed,
                    bool isDefault, bool focused, bool enabled) {
    TRect r = DrawPushButtonFace(canvas, rect, pressed, isDefault);
    TRect text = r;
    // Only the caption shifts when pressed; the focus rectangle below stays put because it is
    // taken from r.
    if (pressed) OffsetRect(&text, 1, 1);
    canvas->Font()->SetColor(clBtnText);
    DrawControlText(canvas, caption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
    if (focused) {
        TRect focus = r;
        InflateRect(&focus, -3, -3);
        // Drawing the caption left the brush clear, so it is made solid again before the focus
        // rectangle.
        canvas->Brush()->SetStyle(bsSolid);
        canvas->DrawFocusRect(focus);
    }
}

int ScrollBarSize() {
    return GetSystemMetrics(SM_CXVSCROLL);
}

namespace {
struct TScrollParts {
    TRect First, Second, Track, Thumb;
};

TScrollParts ScrollParts(const TRect& rect, bool vertical, bool enabled, double position,
                         double page) {
    TScrollParts parts;
    const int size = vertical ? rect.Width() : rect.Height();
    const int length = vertical ? rect.Height() : rect.Width();
    // Capping at half the length keeps the two arrow buttons from overlapping on a very short bar.
    const int button = std::min(size, length / 2);
    parts.First = vertical ? Rect(rect.Left, rect.Top, rect.Right, rect.Top + button)
                           : Rect(rect.Left, rect.Top, rect.Left + button, rect.Bottom);
    parts.Second = vertical ? Rect(rect.Left, rect.Bottom - button, rect.Right, rect.Bottom)
                            : Rect(rect.Right - button, rect.Top, rect.Right, rect.Bottom);
    const TRect& track = parts.Track =
        vertical ? Rect(rect.Left, parts.First.Bottom, rect.Right, parts.Second.Top)
                 : Rect(parts.First.Right, rect.Top, parts.Second.Left, rect.Bottom);
    const int trackLength = vertical ? track.Height() : track.Width();
    // The thumb is left as TRect's initial value here, which callers test as empty. Below 8 pixels
    // of track the minimum thumb would not fit.
    if (!enabled || page >= 1 || trackLength < 8) return parts;
    // The thumb is at least half a button long, as the classic one.
    int thumb = std::max(std::max(8, size / 2), static_cast<int>(trackLength * page));
    // The minimum can exceed the track: a bar 40 thick and 90 long has a track of 10 but a minimum
    // thumb of 20, cut to 10 here.
    thumb = std::min(thumb, trackLength);
    // Position spreads over the space the thumb leaves free, rounded to the nearest pixel. A
    // vertical bar 16 by 100 with page 0.25 and position 0.5 has a track of 68, a thumb of 17 and
    // an offset of 26, so the thumb spans 42 to 59 from the top.
    int offset = static_cast<int>((trackLength - thumb) * std::clamp(position, 0.0, 1.0) + 0.5);
    parts.Thumb =
        vertical ? Rect(track.Left, track.Top + offset, track.Right, track.Top + offset + thumb)
                 : Rect(track.Left + offset, track.Top, track.Left + offset + thumb, track.Bottom);
    return parts;
}
} // namespace

TRect ScrollBarThumb(const TRect& rect, bool vertical, bool enabled, double position, double page) {
    return ScrollParts(rect, vertical, enabled, position, page).Thumb;
}

void DrawScrollBar(HDC dc, const TRect& rect, bool vertical, bool enabled, double position,
                   double page) {
    const TScrollParts parts = ScrollParts(rect, vertical, enabled, position, page);
    // The track: the classic checker of face and highlight, aligned to the device so that
    // neighbouring bars continue the pattern.
    const TPixel face = ColorRefToPixel(static_cast<COLORREF>(ColorToRGB(clBtnFace)));
    const TPixel light = ColorRefToPixel(static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
    const TPixel checker[4] = {light, face, face, light};
    HBITMAP pattern = CreateBitmap(2, 2, 1, 32, checker);
    HBRUSH brush = CreatePatternBrush(pattern);
    FillRect(dc, &parts.Track, brush);
    DeleteObject(brush);
    DeleteObject(pattern);
    UINT inactive = enabled ? 0u : static_cast<UINT>(DFCS_INACTIVE);
    // DrawFrameControl takes a non-const rectangle, hence the copies of the const parts.
    TRect first = parts.First, second = parts.Second;
    DrawFrameControl(dc, &first, DFC_SCROLL,
                     (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
    DrawFrameControl(dc, &second, DFC_SCROLL,
                     (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
    if (IsRectEmpty(&parts.Thumb)) return;
    TRect t = parts.Thumb;
    DrawEdge(dc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

void DrawScrollBar(TCanvas* canvas, const TRect& rect, bool vertical, bool enabled, double position,
                   double page) {
    canvas->RequiredState({csHandleValid});
    DrawScrollBar(canvas->Handle(), rect, vertical, enabled, position, page);
}

int ScreenFontHeight(TFont* font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font->Handle());
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    // The font's handle belongs to the TFont, so it is deselected before the screen DC is given
    // back.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight;
}

} // namespace kvr_detail
