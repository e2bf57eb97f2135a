// AutoScroll: a form scrolls the controls that reach past its client area.
#include <algorithm>

#include "controls/Forms.h"
#include "controls/WinManager.h"
#include "controls/WindowScroll.h"

namespace {

// A step of the arrows and the wheel; a page is the client size.
constexpr int kScrollLine = 8;

bool Scrolls(const TControl* control) {
    return control->Visible() && control->Align() == alNone;
}

} // namespace

namespace {
bool Sizeable(TFormBorderStyle style) {
    return style == bsSizeable || style == bsSizeToolWin;
}
} // namespace

void TCustomForm::SetAutoScroll(bool value) {
    if (ComponentState().Contains(csReading)) FAutoScrollRead = true;
    if (FAutoScroll == value) return;
    FAutoScroll = value;
    if (!value) SetScrollPos({0, 0});
    UpdateScrollRange();
}

bool TCustomForm::AutoScrollStored() const {
    return FAutoScroll != Sizeable(FBorderStyle);
}

void TCustomForm::AdjustAutoScrollToBorder() {
    if (ComponentState().Contains(csLoading)) return; // Loaded decides once the file is read
    SetAutoScroll(Sizeable(FBorderStyle));
}

void TCustomForm::LoadedAutoScroll() {
    if (!FAutoScrollRead) SetAutoScroll(Sizeable(FBorderStyle));
    FAutoScrollRead = false;
}

void TCustomForm::AlignControls(TControl* AControl, TRect& Rect) {
    const TRect before = ClientRect();
    inherited::AlignControls(AControl, Rect);
    UpdateScrollRange();
    // Bars that came or went changed the client: the aligned controls take the new one.
    TRect after = ClientRect();
    if (!(after == before)) {
        inherited::AlignControls(AControl, after);
        UpdateScrollRange();
    }
}

namespace {
int WrittenBar(const TCustomForm* form, DWORD bar, int metric) {
    if (!form->AutoScroll() || !form->HandleAllocated() ||
        !form->ComponentState().Contains(csWriting))
        return 0;
    const auto style =
        static_cast<DWORD>(GetWindowLong(const_cast<TCustomForm*>(form)->Handle(), GWL_STYLE));
    return style & bar ? GetSystemMetrics(metric) : 0;
}
} // namespace

int TCustomForm::FormClientWidth() const {
    return ClientWidth() + WrittenBar(this, WS_VSCROLL, SM_CXVSCROLL);
}

int TCustomForm::FormClientHeight() const {
    return ClientHeight() + WrittenBar(this, WS_HSCROLL, SM_CYHSCROLL);
}

void TCustomForm::SetScrollPos(TPoint value) {
    const int dx = value.X - FScrollPos.X, dy = value.Y - FScrollPos.Y;
    if (dx == 0 && dy == 0) return;
    FScrollPos = value;
    // Moving the controls asks for a realign; the range does not change with the scroll.
    const bool was = FUpdatingScroll;
    FUpdatingScroll = true;
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->Align() == alNone)
            c->SetBounds(c->Left() - dx, c->Top() - dy, c->Width(), c->Height());
    }
    EnableAlign();
    FUpdatingScroll = was;
    UpdateScrollRange();
}

void TCustomForm::UpdateScrollRange() {
    if (FUpdatingScroll || !HandleAllocated()) return;
    FUpdatingScroll = true;
    // The extent of the controls as they stand unscrolled.
    int width = 0, height = 0;
    if (FAutoScroll)
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (!Scrolls(c)) continue;
            width = std::max(width, c->Left() + c->Width() + FScrollPos.X);
            height = std::max(height, c->Top() + c->Height() + FScrollPos.Y);
        }
    HWND wnd = Handle();
    kvr_detail::FitWindowScrollBars(wnd, width, height);
    // A grown client may leave less to scroll: the controls come back as far as needed.
    TPoint clamped{std::clamp(FScrollPos.X, 0, std::max(0, width - ClientWidth())),
                   std::clamp(FScrollPos.Y, 0, std::max(0, height - ClientHeight()))};
    kvr_detail::SetWindowScrollRange(wnd, SB_HORZ, width, ClientWidth(), clamped.X);
    kvr_detail::SetWindowScrollRange(wnd, SB_VERT, height, ClientHeight(), clamped.Y);
    FUpdatingScroll = false;
    if (!(clamped == FScrollPos)) SetScrollPos(clamped);
}

bool TCustomForm::ScrollMessage(TMessage& Message) {
    if (!FAutoScroll || !HandleAllocated()) return false;
    HWND wnd = Handle();
    const DWORD style = static_cast<DWORD>(GetWindowLong(wnd, GWL_STYLE));
    int bar = SB_VERT, code = -1;
    switch (Message.Msg) {
    case WM_VSCROLL:
    case WM_HSCROLL:
        if (Message.LParam) return false; // a scroll bar control's, not the frame's
        bar = Message.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ;
        code = static_cast<int>(LOWORD(Message.WParam));
        break;
    case WM_NCLBUTTONDOWN:
        if (!kvr_detail::ScrollBarClick(wnd, Message, bar, code)) return false;
        break;
    case WM_MOUSEWHEEL: {
        if (!(style & WS_VSCROLL)) return false;
        TWMMouseWheel m(Message);
        SetScrollPos({FScrollPos.X,
                      std::max(0, FScrollPos.Y - m.WheelDelta * 3 * kScrollLine / WHEEL_DELTA)});
        UpdateScrollRange();
        Message.Result = 0;
        return true;
    }
    default:
        return false;
    }
    if (!(style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return false;
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(wnd, bar, &si);
    const int maxPos = std::max(0, si.nMax + 1 - static_cast<int>(si.nPage));
    const int pos = bar == SB_VERT ? FScrollPos.Y : FScrollPos.X;
    const int page = bar == SB_VERT ? ClientHeight() : ClientWidth();
    const int next =
        code == SB_THUMBPOSITION || code == SB_THUMBTRACK
            ? std::clamp(static_cast<int>(static_cast<int16_t>(HIWORD(Message.WParam))), 0, maxPos)
            : kvr_detail::ScrolledPosition(code, pos, kScrollLine, page, maxPos);
    SetScrollPos(bar == SB_VERT ? TPoint{FScrollPos.X, next} : TPoint{next, FScrollPos.Y});
    Message.Result = 0;
    return true;
}

void TCustomForm::ScrollInView(TControl* control) {
    if (!FAutoScroll || !control || control == this) return;
    // The control's bounds in the form's client coordinates.
    TRect r = control->BoundsRect();
    if (control->Parent() && control->Parent() != this) {
        TPoint o = control->Parent()->ClientOrigin(), mine = ClientOrigin();
        OffsetRect(&r, o.X - mine.X, o.Y - mine.Y);
    }
    TPoint pos = FScrollPos;
    if (r.Right > ClientWidth()) pos.X += std::min(r.Right - ClientWidth(), r.Left);
    if (r.Left < 0) pos.X += r.Left;
    if (r.Bottom > ClientHeight()) pos.Y += std::min(r.Bottom - ClientHeight(), r.Top);
    if (r.Top < 0) pos.Y += r.Top;
    pos.X = std::max(0, pos.X);
    pos.Y = std::max(0, pos.Y);
    SetScrollPos(pos);
}
