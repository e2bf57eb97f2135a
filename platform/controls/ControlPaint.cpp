#include "ControlPaint.h"

#include <algorithm>

namespace kvr_detail {

void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
    TPen* pen = canvas->Pen();
    pen->SetWidth(1);
    pen->SetStyle(psSolid);
    for (int i = 0; i < width; ++i) {
        rect.Right -= 1;
        rect.Bottom -= 1;
        pen->SetColor(topColor);
        canvas->Polyline({{rect.Left, rect.Bottom}, {rect.Left, rect.Top}, {rect.Right, rect.Top}});
        pen->SetColor(bottomColor);
        canvas->Polyline(
            {{rect.Right, rect.Top}, {rect.Right, rect.Bottom}, {rect.Left - 1, rect.Bottom}});
        InflateRect(&rect, -1, -1);
        rect.Right += 1;
        rect.Bottom += 1;
    }
}

void DrawControlText(TCanvas* canvas, const std::string& text, TRect rect, UINT format,
                     bool enabled) {
    HDC dc = canvas->Handle();
    canvas->Brush()->SetStyle(bsClear);
    canvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
    SetBkMode(dc, TRANSPARENT);
    if (enabled) {
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(canvas->Font()->Color())));
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
        return;
    }
    TRect shadow = rect;
    OffsetRect(&shadow, 1, 1);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &shadow, format);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

void DrawPushButton(TCanvas* canvas, const TRect& rect, const std::string& caption, bool pressed,
                    bool isDefault, bool focused, bool enabled) {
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
        TRect edge = r;
        DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    TRect text = r;
    if (pressed) OffsetRect(&text, 1, 1);
    canvas->Font()->SetColor(clBtnText);
    DrawControlText(canvas, caption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
    if (focused) {
        TRect focus = r;
        InflateRect(&focus, -3, -3);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->DrawFocusRect(focus);
    }
}

int ScrollBarSize() {
    return GetSystemMetrics(SM_CXVSCROLL);
}

void DrawScrollBar(TCanvas* canvas, const TRect& rect, bool vertical, bool enabled, double position,
                   double page) {
    HDC dc = canvas->Handle();
    const int size = vertical ? rect.Width() : rect.Height();
    const int length = vertical ? rect.Height() : rect.Width();
    const int button = std::min(size, length / 2);
    TRect first = vertical ? Rect(rect.Left, rect.Top, rect.Right, rect.Top + button)
                           : Rect(rect.Left, rect.Top, rect.Left + button, rect.Bottom);
    TRect second = vertical ? Rect(rect.Left, rect.Bottom - button, rect.Right, rect.Bottom)
                            : Rect(rect.Right - button, rect.Top, rect.Right, rect.Bottom);
    // The track: the classic checker of face and highlight.
    TRect track = vertical ? Rect(rect.Left, first.Bottom, rect.Right, second.Top)
                           : Rect(first.Right, rect.Top, second.Left, rect.Bottom);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(cl3DLight);
    canvas->FillRect(track);
    UINT inactive = enabled ? 0u : static_cast<UINT>(DFCS_INACTIVE);
    DrawFrameControl(dc, &first, DFC_SCROLL,
                     (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
    DrawFrameControl(dc, &second, DFC_SCROLL,
                     (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
    const int trackLength = vertical ? track.Height() : track.Width();
    if (!enabled || page >= 1 || trackLength < 8) return;
    int thumb = std::max(8, static_cast<int>(trackLength * page));
    thumb = std::min(thumb, trackLength);
    int offset = static_cast<int>((trackLength - thumb) * std::clamp(position, 0.0, 1.0));
    TRect t = vertical
                  ? Rect(track.Left, track.Top + offset, track.Right, track.Top + offset + thumb)
                  : Rect(track.Left + offset, track.Top, track.Left + offset + thumb, track.Bottom);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(t);
    DrawEdge(dc, &t, EDGE_RAISED, BF_RECT);
}

} // namespace kvr_detail
