/*
 * Handles the border and scroll bars of a window that paints its own contents. ScrollBarClick
 * turns a non-client press into a bar and an SB_ code, and ScrolledPosition turns such a code into
 * a new position. FitWindowScrollBars decides which bars exist, while SetWindowScrollRange gives
 * one its numbers. Nothing is stored here: style bits and scroll info stay with the window.
 */
#include "controls/WindowScroll.h"

#include <algorithm>

#include "controls/ControlPaint.h"
#include "controls/WinManager.h"

namespace kvr_detail {

void AddBorderStyle(TCreateParams& params, TBorderStyle style, bool ctl3d) {
    if (style != bsSingle) return;
    if (ctl3d)
        params.ExStyle |= WS_EX_CLIENTEDGE;
    else
        params.Style |= WS_BORDER;
}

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
    // The last position lies one page before the end: 0..99 with a page of 10 gives room 90, so
    // position 45 is the fraction 0.5.
    const double room = range - std::max<UINT>(si.nPage, 1);
    const int thickness =
        vertical ? GetSystemMetrics(SM_CXVSCROLL) : GetSystemMetrics(SM_CYHSCROLL);
    TRect track = vertical ? Rect(0, 0, thickness, length) : Rect(0, 0, length, thickness);
    TRect thumb = ScrollBarThumb(track, vertical, true, room > 0 ? (si.nPos - si.nMin) / room : 0,
                                 si.nPage / range);
    // The thumb's middle divides the track, so a press on the thumb itself pages too. Without a
    // thumb the bar's own middle serves.
    int middle = IsRectEmpty(&thumb) ? length / 2
                 : vertical          ? (thumb.Top + thumb.Bottom) / 2
                                     : (thumb.Left + thumb.Right) / 2;
    return along < middle ? SB_PAGEUP : SB_PAGEDOWN;
}

bool ScrollBarClick(HWND window, const TMessage& message, int& bar, int& code) {
    if (message.Msg != WM_NCLBUTTONDOWN) return false;
    if (message.WParam == static_cast<WPARAM>(HTVSCROLL))
        bar = SB_VERT;
    else if (message.WParam == static_cast<WPARAM>(HTHSCROLL))
        bar = SB_HORZ;
    else
        return false;
    // Screen coordinates can be negative on a second monitor; without the signed casts -10 would
    // read as 65526.
    TPoint screen{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(message.LParam))),
                  static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(message.LParam)))};
    code = ScrollBarClickCode(window, bar, screen);
    return code >= 0;
}

bool FitWindowScrollBars(HWND window, int contentWidth, int contentHeight) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    const int vbar = GetSystemMetrics(SM_CXVSCROLL), hbar = GetSystemMetrics(SM_CYHSCROLL);
    TRect client;
    GetClientRect(window, &client);
    const int fullW = client.Width() + ((style & WS_VSCROLL) ? vbar : 0);
    const int fullH = client.Height() + ((style & WS_HSCROLL) ? hbar : 0);
    // Each bar takes room from the other direction: two rounds settle it.
    bool needV = false, needH = false;
    // With 100 x 100 free, bars of 17 and content 110 wide by 90 high, the first round finds only
    // needH; the second sees 90 > 83 and sets needV as well.
    for (int pass = 0; pass < 2; ++pass) {
        needV = contentHeight > fullH - (needH ? hbar : 0);
        needH = contentWidth > fullW - (needV ? vbar : 0);
    }
    const DWORD want = (style & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL)) |
                       (needV ? static_cast<DWORD>(WS_VSCROLL) : 0u) |
                       (needH ? static_cast<DWORD>(WS_HSCROLL) : 0u);
    if (want == style) return false;
    SetWindowLong(window, GWL_STYLE, static_cast<LONG>(want));
    // A changed style reaches the frame only once SWP_FRAMECHANGED has it recalculated; size,
    // place and activation stay as they were.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void SetWindowScrollRange(HWND window, int bar, int max, int page, int pos) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // nMax is inclusive: 200 units give 0..199, where a page of 50 stops at position 150.
    si.nMax = std::max(0, max - 1);
    si.nPage = static_cast<UINT>(std::max(1, page));
    si.nPos = pos;
    SetScrollInfo(window, bar, &si, TRUE);
}

int ScrolledPosition(int code, int pos, int line, int page, int maxPos) {
    switch (code) {
    case SB_LINEUP:
        pos -= line;
        break;
    case SB_LINEDOWN:
        pos += line;
        break;
    case SB_PAGEUP:
        pos -= page;
        break;
    case SB_PAGEDOWN:
        pos += page;
        break;
    case SB_TOP:
        pos = 0;
        break;
    case SB_BOTTOM:
        pos = maxPos;
        break;
    default:
        break;
    }
    // Codes not handled above still get their position clamped. The inner max keeps the bounds in
    // order when maxPos is negative, which std::clamp requires.
    return std::clamp(pos, 0, std::max(0, maxPos));
}

} // namespace kvr_detail
