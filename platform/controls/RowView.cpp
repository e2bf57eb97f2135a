#include "controls/RowView.h"

#include <algorithm>

#include "controls/ControlPaint.h"
#include "controls/WinManager.h"

KVR_IMPLEMENT_CLASS(TCustomRowView, TCustomControl) {}

namespace kvr_detail {

int ScrollBarClickCode(HWND window, int bar, TPoint screen) {
    TPoint p = screen;
    ::ScreenToClient(window, &p);
    TRect client;
    GetClientRect(window, &client);
    const bool vertical = bar == SB_VERT;
    // Along the bar: a client y for the vertical one, a client x for the horizontal one.
    const int along = vertical ? p.Y : p.X;
    const int length = vertical ? client.Height() : client.Width();
    if (along < 0 || along >= length) return -1;
    const int arrow = vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
    if (along < arrow) return SB_LINEUP;
    if (along >= length - arrow) return SB_LINEDOWN;
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &si);
    const double range = static_cast<double>(si.nMax) - si.nMin + 1;
    const double room = range - std::max<UINT>(si.nPage, 1);
    const int thickness =
        vertical ? GetSystemMetrics(SM_CXVSCROLL) : GetSystemMetrics(SM_CYHSCROLL);
    TRect track = vertical ? Rect(0, 0, thickness, length) : Rect(0, 0, length, thickness);
    TRect thumb = ScrollBarThumb(track, vertical, true, room > 0 ? (si.nPos - si.nMin) / room : 0,
                                 si.nPage / range);
    int middle = IsRectEmpty(&thumb) ? length / 2
                 : vertical          ? (thumb.Top + thumb.Bottom) / 2
                                     : (thumb.Left + thumb.Right) / 2;
    return along < middle ? SB_PAGEUP : SB_PAGEDOWN;
}

TShiftState ShiftKeysDown() {
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) & 0x8000) shift.Include(ssShift);
    if (GetKeyState(VK_CONTROL) & 0x8000) shift.Include(ssCtrl);
    if (GetKeyState(VK_MENU) & 0x8000) shift.Include(ssAlt);
    return shift;
}

} // namespace kvr_detail

TCustomRowView::TCustomRowView(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
    FTabStop = true;
    FParentColor = false;
    FColor = clWindow;
}

void TCustomRowView::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    if (FBorderStyle == bsSingle) {
        if (Ctl3D())
            params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            params.Style |= WS_BORDER;
    }
}

void TCustomRowView::SetBorderStyle(TBorderStyle value) {
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    RecreateWnd();
}

int TCustomRowView::FontHeight() const {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return std::max<int>(tm.tmHeight, 1);
}

TRect TCustomRowView::RowsArea() const {
    TRect client = ClientRect();
    client.Top = std::min(client.Bottom, client.Top + HeaderHeight());
    return client;
}

int TCustomRowView::VisibleRowCount() const {
    return std::max(1, RowsArea().Height() / std::max(1, RowHeight()));
}

TRect TCustomRowView::RowRect(int row) const {
    TRect area = RowsArea();
    int h = RowHeight();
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
    if (!HandleAllocated() || FUpdatingBars) return;
    FUpdatingBars = true;
    HWND wnd = Handle();
    const DWORD style = static_cast<DWORD>(GetWindowLong(wnd, GWL_STYLE));
    const int vbar = GetSystemMetrics(SM_CXVSCROLL), hbar = GetSystemMetrics(SM_CYHSCROLL);
    // What the client would be without either bar; each bar takes from it what it needs.
    TRect client = ClientRect();
    const int fullW = client.Width() + ((style & WS_VSCROLL) ? vbar : 0);
    const int fullH = client.Height() + ((style & WS_HSCROLL) ? hbar : 0);
    const int rowH = std::max(1, RowHeight());
    bool needV = false, needH = false;
    for (int pass = 0; pass < 2; ++pass) {
        int rowsH = fullH - HeaderHeight() - (needH ? hbar : 0);
        needV = RowCount() > std::max(1, rowsH / rowH);
        needH = ContentWidth() > fullW - (needV ? vbar : 0);
    }
    DWORD want = (style & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL)) |
                 (needV ? static_cast<DWORD>(WS_VSCROLL) : 0u) |
                 (needH ? static_cast<DWORD>(WS_HSCROLL) : 0u);
    if (want != style) {
        SetWindowLong(wnd, GWL_STYLE, static_cast<LONG>(want));
        SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    FTopIndex = std::clamp(FTopIndex, 0, MaxTopIndex());
    FScrollX = std::clamp(FScrollX, 0, MaxScrollX());
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = std::max(0, RowCount() - 1);
    si.nPage = static_cast<UINT>(VisibleRowCount());
    si.nPos = FTopIndex;
    SetScrollInfo(wnd, SB_VERT, &si, TRUE);
    si.nMax = std::max(0, ContentWidth() - 1);
    si.nPage = static_cast<UINT>(std::max(1, ClientWidth()));
    si.nPos = FScrollX;
    SetScrollInfo(wnd, SB_HORZ, &si, TRUE);
    FUpdatingBars = false;
}

void TCustomRowView::ScrollByCode(int bar, int code) {
    if (bar == SB_VERT) {
        int page = VisibleRowCount();
        switch (code) {
        case SB_LINEUP:
            SetTopIndex(FTopIndex - 1);
            break;
        case SB_LINEDOWN:
            SetTopIndex(FTopIndex + 1);
            break;
        case SB_PAGEUP:
            SetTopIndex(FTopIndex - page);
            break;
        case SB_PAGEDOWN:
            SetTopIndex(FTopIndex + page);
            break;
        case SB_TOP:
            SetTopIndex(0);
            break;
        case SB_BOTTOM:
            SetTopIndex(MaxTopIndex());
            break;
        default:
            break;
        }
        return;
    }
    // Sideways a line is a few pixels, a page the client width.
    const int line = std::max(1, FontHeight() / 2 + 2);
    switch (code) {
    case SB_LINELEFT:
        SetScrollX(FScrollX - line);
        break;
    case SB_LINERIGHT:
        SetScrollX(FScrollX + line);
        break;
    case SB_PAGELEFT:
        SetScrollX(FScrollX - ClientWidth());
        break;
    case SB_PAGERIGHT:
        SetScrollX(FScrollX + ClientWidth());
        break;
    case SB_LEFT:
        SetScrollX(0);
        break;
    case SB_RIGHT:
        SetScrollX(MaxScrollX());
        break;
    default:
        break;
    }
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
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_SIZE:
    case CM_FONTCHANGED:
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
    case WM_NCLBUTTONDOWN:
        if ((Message.WParam == static_cast<WPARAM>(HTVSCROLL) ||
             Message.WParam == static_cast<WPARAM>(HTHSCROLL)) &&
            HandleAllocated()) {
            int bar = Message.WParam == static_cast<WPARAM>(HTVSCROLL) ? SB_VERT : SB_HORZ;
            TPoint screen{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(Message.LParam))),
                          static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(Message.LParam)))};
            int code = kvr_detail::ScrollBarClickCode(Handle(), bar, screen);
            if (code >= 0) Perform(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, code, 0);
            Message.Result = 0;
            return;
        }
        break;
    case WM_MOUSEWHEEL: {
        // What OnMouseWheel left: three rows a notch.
        TWMMouseWheel m(Message);
        SetTopIndex(FTopIndex - m.WheelDelta * 3 / WHEEL_DELTA);
        Message.Result = 0;
        return;
    }
    case WM_KEYDOWN: {
        // What OnKeyDown left; moving the focus row may run events that free the control.
        auto alive = AliveToken();
        WORD key = static_cast<WORD>(Message.WParam);
        TShiftState shift = kvr_detail::ShiftKeysDown();
        int current = FocusRow();
        int target = -2;
        int page = std::max(1, VisibleRowCount() - 1);
        switch (key) {
        case VK_UP:
            target = current < 0 ? 0 : current - 1;
            break;
        case VK_DOWN:
            target = current + 1;
            break;
        case VK_PRIOR:
            target = current - page;
            break;
        case VK_NEXT:
            target = current < 0 ? page : current + page;
            break;
        case VK_HOME:
            target = 0;
            break;
        case VK_END:
            target = RowCount() - 1;
            break;
        default:
            RowKey(key, shift);
            Message.Result = 0;
            return;
        }
        if (RowCount() > 0) {
            target = std::clamp(target, 0, RowCount() - 1);
            if (target != current) GoToRow(target, shift);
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
