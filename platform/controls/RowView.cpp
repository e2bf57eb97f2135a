/*
 * Keeps the scroll position of a control made of equal rows, a top row index and a sideways pixel
 * offset, and turns scroll bars, wheel and keys into changes of it. Descendants supply the row
 * count, heights, content width and focus row, and the geometry is worked out from those whenever
 * it is needed. Input left over by the events reaches DefaultHandler and ends in SetTopIndex or
 * SetScrollX, which clamp, refresh the bars and repaint. Nothing here notices that rows were added
 * or removed, so a descendant has to call UpdateScrollBars after such a change.
 */
#include "controls/RowView.h"

#include <algorithm>

#include "controls/ControlPaint.h"
#include "controls/ControlsPrivate.h"
#include "controls/PublishedProps.h"
#include "controls/WinManager.h"
#include "controls/WindowScroll.h"

KVR_IMPLEMENT_CLASS(TCustomRowView, TCustomControl) {}

namespace kvr_detail {

TShiftState ShiftKeysDown() {
    return KeyboardShiftState();
}

} // namespace kvr_detail

TCustomRowView::TCustomRowView(TComponent* AOwner) : TCustomControl(AOwner) {
    // csOpaque promises that painting covers the whole client area; a descendant keeps that
    // promise by calling PaintBackground first.
    SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
    FTabStop = true;
    FParentColor = false;
    FColor = clWindow;
}

void TCustomRowView::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    kvr_detail::AddBorderStyle(params, FBorderStyle, Ctl3D());
}

void TCustomRowView::SetBorderStyle(TBorderStyle value) {
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    // The border is part of the window styles set in CreateParams, so a new one needs a new
    // window.
    RecreateWnd();
}

void TCustomRowView::DrawRowText(TCanvas* canvas, const std::string& text, TRect r, UINT format,
                                 TColor color) {
    if (r.Right <= r.Left || text.empty()) return;
    HDC dc = canvas->Handle();
    canvas->RequiredState({csHandleValid, csFontValid});
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(color)));
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r,
             format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

bool TCustomRowView::PaintBackground(TCanvas* canvas) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    return HandleAllocated() && GetFocus() == Handle();
}

void TCustomRowView::DrawRowFocus(TCanvas* canvas, const TRect& r) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->DrawFocusRect(r);
}

int TCustomRowView::FontHeight() const {
    if (FFontHeight > 0) return FFontHeight;
    // Zero marks the height as not measured, so the result is kept at one or more.
    FFontHeight = std::max(kvr_detail::ScreenFontHeight(Font()), 1);
    return FFontHeight;
}

TRect TCustomRowView::RowsArea() const {
    TRect client = ClientRect();
    // A header taller than the client leaves an empty area, not one of negative height.
    client.Top = std::min(client.Bottom, client.Top + HeaderHeight());
    return client;
}

int TCustomRowView::VisibleRowCount() const {
    // A row cut off at the bottom does not count: 105 pixels with rows of 20 give 5.
    return std::max(1, RowsArea().Height() / std::max(1, RowHeight()));
}

TRect TCustomRowView::RowRect(int row) const {
    TRect area = RowsArea();
    int h = RowHeight();
    // With a header of 20, rows of 16 and top index 3, row 5 starts at 20 + 2 * 16 = 52. Rows
    // scrolled off get coordinates outside the area; nothing is clipped here.
    int top = area.Top + (row - FTopIndex) * h;
    return Rect(area.Left, top, area.Right, top + h);
}

int TCustomRowView::RowAt(int y) const {
    TRect area = RowsArea();
    if (y < area.Top || y >= area.Bottom) return -1;
    int row = FTopIndex + (y - area.Top) / std::max(1, RowHeight());
    return row < RowCount() ? row : -1;
}

int TCustomRowView::MaxTopIndex() const {
    // 12 rows with 5 visible give 7, so the last page shows rows 7 to 11.
    return std::max(0, RowCount() - VisibleRowCount());
}

int TCustomRowView::MaxScrollX() const {
    return std::max(0, ContentWidth() - ClientWidth());
}

void TCustomRowView::SetTopIndex(int value) {
    value = std::clamp(value, 0, MaxTopIndex());
    if (value == FTopIndex) return;
    FTopIndex = value;
    UpdateScrollBars();
    Invalidate();
}

void TCustomRowView::SetScrollX(int value) {
    value = std::clamp(value, 0, MaxScrollX());
    if (value == FScrollX) return;
    FScrollX = value;
    UpdateScrollBars();
    Invalidate();
}

// Scrolls no further than needed: with rows 2 to 6 showing, row 9 makes the top index 9 - 5 + 1 =
// 5.
void TCustomRowView::MakeRowVisible(int row) {
    if (row < 0 || row >= RowCount()) return;
    if (row < FTopIndex)
        SetTopIndex(row);
    else if (row >= FTopIndex + VisibleRowCount())
        SetTopIndex(row - VisibleRowCount() + 1);
}

void TCustomRowView::UpdateScrollBars() {
    FTopIndex = std::clamp(FTopIndex, 0, MaxTopIndex());
    FScrollX = std::clamp(FScrollX, 0, MaxScrollX());
    // The clamping above also serves a control without a window. Fitting the bars can change the
    // client size and bring a WM_SIZE back here, which the flag stops.
    if (!HandleAllocated() || FUpdatingBars) return;
    FUpdatingBars = true;
    HWND wnd = Handle();
    kvr_detail::FitWindowScrollBars(wnd, ContentWidth(),
                                    HeaderHeight() + RowCount() * std::max(1, RowHeight()));
    // The bars may just have changed the client size, and with it both limits.
    FTopIndex = std::clamp(FTopIndex, 0, MaxTopIndex());
    FScrollX = std::clamp(FScrollX, 0, MaxScrollX());
    kvr_detail::SetWindowScrollRange(wnd, SB_VERT, RowCount(), VisibleRowCount(), FTopIndex);
    kvr_detail::SetWindowScrollRange(wnd, SB_HORZ, ContentWidth(), ClientWidth(), FScrollX);
    FUpdatingBars = false;
}

void TCustomRowView::ScrollByCode(int bar, int code) {
    if (bar == SB_VERT) {
        SetTopIndex(
            kvr_detail::ScrolledPosition(code, FTopIndex, 1, VisibleRowCount(), MaxTopIndex()));
        return;
    }
    // Sideways a line is a few pixels, a page the client width.
    SetScrollX(kvr_detail::ScrolledPosition(code, FScrollX, std::max(1, FontHeight() / 2 + 2),
                                            ClientWidth(), MaxScrollX()));
}

bool TCustomRowView::RowKey(WORD key, TShiftState /*shift*/) {
    if (key == VK_LEFT || key == VK_RIGHT) {
        ScrollByCode(SB_HORZ, key == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT);
        return true;
    }
    return false;
}

void TCustomRowView::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Keeps dialog navigation from taking the arrow keys to move between controls.
        Message.Result = DLGC_WANTARROWS;
        return;
    case CM_FONTCHANGED:
        // Has to come before UpdateScrollBars, whose row height may rest on the font height.
        FFontHeight = 0;
        [[fallthrough]];
    case WM_SIZE:
        inherited::WndProc(Message);
        UpdateScrollBars();
        Invalidate();
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_ENABLEDCHANGED:
        inherited::WndProc(Message);
        Invalidate();
        return;
    default:
        break;
    }
    inherited::WndProc(Message);
}

void TCustomRowView::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_VSCROLL:
    case WM_HSCROLL:
        ScrollByCode(Message.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ,
                     static_cast<int>(LOWORD(Message.WParam)));
        Message.Result = 0;
        return;
    case WM_NCLBUTTONDOWN: {
        int bar = 0, code = 0;
        if (HandleAllocated() && kvr_detail::ScrollBarClick(Handle(), Message, bar, code)) {
            // Sent on as an ordinary scroll message, so a click on the bar takes the same path as
            // the rest.
            Perform(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code), 0);
            Message.Result = 0;
            return;
        }
        break;
    }
    case WM_MOUSEWHEEL: {
        // What OnMouseWheel left: three rows a notch.
        TWMMouseWheel m(Message);
        // Multiplying first keeps part notches: a delta of 40 gives 40 * 3 / 120 = 1 row.
        SetTopIndex(FTopIndex - m.WheelDelta * 3 / WHEEL_DELTA);
        Message.Result = 0;
        return;
    }
    case WM_KEYDOWN: {
        // What OnKeyDown left; moving the focus row may run events that free the control.
        auto alive = AliveToken();
        WORD key = static_cast<WORD>(Message.WParam);
        TShiftState shift = KeyboardShiftState();
        int current = FocusRow();
        int target = -2;
        int page = std::max(1, VisibleRowCount() - 1);
        if (!kvr_ctl::ListKeyTarget(key, current, page, RowCount(), target)) {
            RowKey(key, shift);
            Message.Result = 0;
            return;
        }
        // Without rows the clamp below would have an upper limit under its lower one.
        if (RowCount() > 0) {
            target = std::clamp(target, 0, RowCount() - 1);
            if (target != current) GoToRow(target, shift);
            // Runs even when the row stays the same, which brings a focus row scrolled out of
            // sight back. FocusRow is asked again because GoToRow decides where the focus ends up.
            if (*alive) MakeRowVisible(FocusRow());
        }
        Message.Result = 0;
        return;
    }
    default:
        break;
    }
    inherited::DefaultHandler(Message);
}
