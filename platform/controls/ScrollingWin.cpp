// Scrolling controls: the scroll bars a control's contents need and the scrolling of its
// controls by the bars and the wheel (forms, scroll boxes, frames); scroll boxes and frames.
#include <algorithm>

#include "controls/Forms.h"
#include "controls/PublishedProps.h"
#include "controls/WinManager.h"
#include "controls/WindowScroll.h"

namespace {

// An aligned control takes its size from the client, so counting it would make the bars depend on
// a size that they change themselves.
bool Scrolls(const TControl* control) {
    return control->Visible() && control->Align() == alNone;
}

} // namespace

// ---- TControlScrollBar.

TPersistent* TControlScrollBar::GetOwner() const {
    return FControl;
}

void TControlScrollBar::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TControlScrollBar*>(source);
    if (!s) {
        inherited::Assign(source);
        return;
    }
    // The fields are copied directly, without the setters, so that the range is worked out once,
    // in Changed, and not after each value. The kind and the control stay those of this bar.
    FIncrement = s->FIncrement;
    FMargin = s->FMargin;
    FRange = s->FRange;
    FVisible = s->FVisible;
    FTracking = s->FTracking;
    FSmooth = s->FSmooth;
    FSize = s->FSize;
    FButtonSize = s->FButtonSize;
    FThumbSize = s->FThumbSize;
    FStyle = s->FStyle;
    FColor = s->FColor;
    FParentColor = s->FParentColor;
    Changed();
    // Comes after Changed so that the position is held against the range just copied, not the old
    // one.
    SetPosition(s->Position());
}

void TControlScrollBar::Changed() {
    if (FControl) FControl->UpdateScrollRange();
}

void TControlScrollBar::SetMargin(int value) {
    // A negative margin would cut into the contents, so it counts as zero.
    FMargin = std::max(0, value);
    Changed();
}

// The bar stores no position of its own. Both bars read and write the control's one scroll point,
// each on its own axis, so they cannot drift apart from it.
int TControlScrollBar::Position() const {
    if (!FControl) return 0;
    return FKind == sbHorizontal ? FControl->ScrollPos().X : FControl->ScrollPos().Y;
}

void TControlScrollBar::SetPosition(int value) {
    if (!FControl) return;
    // The whole point is read first so that the other axis keeps its value. Only the lower limit
    // is applied here; the upper one follows in UpdateScrollRange, once there is a window.
    TPoint p = FControl->ScrollPos();
    (FKind == sbHorizontal ? p.X : p.Y) = std::max(0, value);
    FControl->SetScrollPos(p);
}

void TControlScrollBar::SetRange(int value) {
    value = std::max(0, value);
    if (value == FRange) return;
    FRange = value;
    Changed();
}

void TControlScrollBar::SetVisible(bool value) {
    if (value == FVisible) return;
    FVisible = value;
    Changed();
}

void TControlScrollBar::SetColor(TColor value) {
    FColor = value;
    FParentColor = false;
}

void TControlScrollBar::SetParentColor(bool value) {
    FParentColor = value;
    // Going back to the parent's colour drops the bar's own, while SetColor does the reverse and
    // turns ParentColor off.
    if (value) FColor = clBtnHighlight;
}

// With AutoScroll the extent is measured from the controls and Range is not read, so there is no
// need to store it.
bool TControlScrollBar::RangeStored() const {
    return !FControl || !FControl->AutoScroll();
}

// ---- TScrollingWinControl.

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner), FHorzScrollBar(TControlScrollBar::Create(this, sbHorizontal)),
      FVertScrollBar(TControlScrollBar::Create(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() {
    FHorzScrollBar->Free();
    FVertScrollBar->Free();
}

void TScrollingWinControl::SetAutoScroll(bool value) {
    if (FAutoScroll == value) return;
    FAutoScroll = value;
    // Done while the old scroll is still known, so that the controls return to their unscrolled
    // places before the extent is taken from Range.
    if (!value) SetScrollPos({0, 0});
    UpdateScrollRange();
}

void TScrollingWinControl::CreateWnd() {
    inherited::CreateWnd();
    // UpdateScrollRange does nothing without a window, so whatever was set before this point takes
    // effect here.
    UpdateScrollRange();
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    // Taken before the first pass, since the comparison below is how a bar that came or went is
    // noticed. There is one further pass and no loop, so a layout in which bars and alignment keep
    // undoing each other still comes to an end.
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

// Scrolls by moving the children. Going from Y 0 to 30 takes a control from Top 50 to 20, and Top
// plus scroll stays 50, which UpdateScrollRange relies on. The value is not clamped here; the call
// at the end does that and may come back with a corrected point.
void TScrollingWinControl::SetScrollPos(TPoint value) {
    const int dx = value.X - FScrollPos.X, dy = value.Y - FScrollPos.Y;
    if (dx == 0 && dy == 0) return;
    FScrollPos = value;
    // Moving the controls asks for a realign; the range does not change with the scroll.
    const bool was = FUpdatingScroll;
    // Without the flag, a realign halfway through would measure some controls already moved and
    // others not.
    FUpdatingScroll = true;
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Hidden controls move too, so that they stand in the right place when shown later.
        // Aligned ones stay where the alignment put them.
        if (c->Align() == alNone)
            c->SetBounds(c->Left() - dx, c->Top() - dy, c->Width(), c->Height());
    }
    EnableAlign();
    FUpdatingScroll = was;
    // Moves the thumbs to the new position. When the flag was already set by a caller further out,
    // this returns at once.
    UpdateScrollRange();
}

// Measures the contents, shows or hides the bars to suit and brings the scroll position back into
// range. Fitting the bars can resize the client and cause a realign that calls this again, so the
// flag makes such nested calls return.
void TScrollingWinControl::UpdateScrollRange() {
    if (FUpdatingScroll || !HandleAllocated()) return;
    FUpdatingScroll = true;
    // The extent of the contents as they stand unscrolled: the controls' with AutoScroll
    // (plus the bar's margin), else what each bar's Range says.
    int width = FHorzScrollBar->Range(), height = FVertScrollBar->Range();
    if (FAutoScroll) {
        width = height = 0;
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (!Scrolls(c)) continue;
            // Adding the scroll undoes the shift of the children: a control at Left -20, 100 wide,
            // scrolled by 50, reaches to 130, as it would from its unscrolled Left of 30.
            width = std::max(width, c->Left() + c->Width() + FScrollPos.X);
            height = std::max(height, c->Top() + c->Height() + FScrollPos.Y);
        }
        // Added only when something was measured, so that a margin alone does not bring up a bar.
        if (width > 0) width += FHorzScrollBar->Margin();
        if (height > 0) height += FVertScrollBar->Margin();
    }
    // An extent of zero keeps the bar away and also clamps the scroll on that axis back to zero.
    if (!FHorzScrollBar->Visible()) width = 0;
    if (!FVertScrollBar->Visible()) height = 0;
    HWND wnd = Handle();
    // Has to come before the client size is read below, as a bar takes its room from the client.
    kvr_detail::FitWindowScrollBars(wnd, width, height);
    // A grown client may leave less to scroll: the controls come back as far as needed.
    TPoint clamped{std::clamp(FScrollPos.X, 0, std::max(0, width - ClientWidth())),
                   std::clamp(FScrollPos.Y, 0, std::max(0, height - ClientHeight()))};
    kvr_detail::SetWindowScrollRange(wnd, SB_HORZ, width, ClientWidth(), clamped.X);
    kvr_detail::SetWindowScrollRange(wnd, SB_VERT, height, ClientHeight(), clamped.Y);
    FUpdatingScroll = false;
    // With an extent of 500, a client grown from 200 to 260 lowers the limit from 300 to 240, and
    // a scroll of 300 comes back to 240. SetScrollPos moves the controls and calls this method
    // again, which then finds the position in range. The flag is down by now so that this second
    // call can run.
    if (!(clamped == FScrollPos)) SetScrollPos(clamped);
}

// Turns scroll messages, clicks on the frame's bars and the wheel into a new scroll position.
// False means that nothing was done and the caller has to pass the message on.
bool TScrollingWinControl::ScrollMessage(TMessage& Message) {
    if (!HandleAllocated()) return false;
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
        // The wheel scrolls only up and down, so without a vertical bar the message is left to the
        // caller.
        if (!(style & WS_VSCROLL)) return false;
        TWMMouseWheel m(Message);
        const int step = 3 * FVertScrollBar->Increment();
        // With an Increment of 8 a step is 24 pixels, and a full notch of 120 away from the user
        // moves up by 120 * 24 / 120 = 24. Overshooting the bottom is put right by
        // UpdateScrollRange.
        SetScrollPos({FScrollPos.X, std::max(0, FScrollPos.Y - m.WheelDelta * step / WHEEL_DELTA)});
        UpdateScrollRange();
        Message.Result = 0;
        return true;
    }
    default:
        return false;
    }
    // A scroll message for a bar that is not showing is left alone.
    if (!(style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return false;
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(wnd, bar, &si);
    // The end of the range is inclusive, hence the one: nMax 499 with a page of 200 gives 300.
    const int maxPos = std::max(0, si.nMax + 1 - static_cast<int>(si.nPage));
    const int pos = bar == SB_VERT ? FScrollPos.Y : FScrollPos.X;
    const int page = bar == SB_VERT ? ClientHeight() : ClientWidth();
    const int line = (bar == SB_VERT ? FVertScrollBar : FHorzScrollBar)->Increment();
    // The thumb codes carry their position in the message itself. The others step from the present
    // position by a line or by the client's size.
    const int next =
        code == SB_THUMBPOSITION || code == SB_THUMBTRACK
            ? std::clamp(static_cast<int>(static_cast<int16_t>(HIWORD(Message.WParam))), 0, maxPos)
            : kvr_detail::ScrolledPosition(code, pos, line, page, maxPos);
    SetScrollPos(bar == SB_VERT ? TPoint{FScrollPos.X, next} : TPoint{next, FScrollPos.Y});
    Message.Result = 0;
    return true;
}

void TScrollingWinControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_NCLBUTTONDOWN:
        if (ScrollMessage(m)) return;
        break;
    case WM_MOUSEWHEEL: {
        // OnMouseWheel first; what it leaves scrolls the contents.
        TWMMouseWheel w(m);
        if (DoMouseWheel(KeysToShiftState(static_cast<WPARAM>(w.Keys)), w.WheelDelta,
                         {w.XPos, w.YPos})) {
            m.Result = 1;
            return;
        }
        // The wheel event has had its turn above, so the rest goes straight to DefaultHandler and
        // not through the inherited dispatch.
        if (!ScrollMessage(m)) DefaultHandler(m);
        return;
    }
    default:
        break;
    }
    inherited::Dispatch(m);
}

// Scrolls just far enough to show the control, which may also sit deeper, inside another parent
// within this one.
void TScrollingWinControl::ScrollInView(TControl* control) {
    if (!FAutoScroll || !control || control == this) return;
    // The control's bounds in this control's client coordinates.
    TRect r = control->BoundsRect();
    if (control->Parent() && control->Parent() != this) {
        // The bounds are relative to the control's own parent, so the distance between the two
        // client origins brings them into this control's coordinates.
        TPoint o = control->Parent()->ClientOrigin(), mine = ClientOrigin();
        OffsetRect(&r, o.X - mine.X, o.Y - mine.Y);
    }
    TPoint pos = FScrollPos;
    // The move stops where the control's left edge meets the client's: bounds of 150 to 450 in a
    // client of 200 overshoot by 250 but move only 150, so the start of a wide control stays in
    // view. The bottom edge is treated in the same way.
    if (r.Right > ClientWidth()) pos.X += std::min(r.Right - ClientWidth(), r.Left);
    if (r.Left < 0) pos.X += r.Left;
    if (r.Bottom > ClientHeight()) pos.Y += std::min(r.Bottom - ClientHeight(), r.Top);
    if (r.Top < 0) pos.Y += r.Top;
    pos.X = std::max(0, pos.X);
    pos.Y = std::max(0, pos.Y);
    SetScrollPos(pos);
}

// ---- TScrollBox.

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                  csDoubleClicks});
    SetBounds(Left(), Top(), 185, 41);
}

void TScrollBox::SetBorderStyle(TBorderStyle value) {
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    // The border belongs to the window styles, which are read only when the window is made.
    RecreateWnd();
}

void TScrollBox::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    // Keeps the box's own painting off its child windows.
    Params.Style |= WS_CLIPCHILDREN;
    kvr_detail::AddBorderStyle(Params, FBorderStyle, Ctl3D());
}

// ---- TCustomFrame.

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                  csDoubleClicks});
    SetBounds(Left(), Top(), 320, 240);
}

void TCustomFrame::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    TComponent::GetChildren(proc, root); // what it owns without a parent, when it is the root
    // Then the controls it is the parent of. The two bases are named because each lists a
    // different set.
    TWinControl::GetChildren(proc, root);
}

// ---- Published properties.
namespace {
// The cast relies on this being attached to properties of TControlScrollBar alone, as is the one
// below.
bool ScrollRangeStored(const TObject* o) {
    return static_cast<const TControlScrollBar*>(o)->RangeStored();
}
bool ScrollBarColorStored(const TObject* o) {
    return !static_cast<const TControlScrollBar*>(o)->ParentColor();
}
} // namespace

using kvr_detail::AddProps;
using kvr_detail::CommonProps;

KVR_IMPLEMENT_CLASS(TControlScrollBar, TPersistent) {
    using B = TControlScrollBar;
    // Color is stored only while ParentColor is off, so reading ParentColor back cannot overwrite
    // a stored colour.
    info.Properties = {
        Prop<&B::ButtonSize, &B::SetButtonSize>("ButtonSize").WithDefault(0),
        Prop<&B::Color, &B::SetColor>("Color", TypeInfoTColor()).Stored(&ScrollBarColorStored),
        Prop<&B::Increment, &B::SetIncrement>("Increment").WithDefault(8),
        Prop<&B::Margin, &B::SetMargin>("Margin").WithDefault(0),
        Prop<&B::ParentColor, &B::SetParentColor>("ParentColor").WithDefault(true),
        // Controls are written where they stand unscrolled: the scroll is no part of a form.
        Prop<&B::Position, &B::SetPosition>("Position").WithDefault(0).Stored(false),
        Prop<&B::Range, &B::SetRange>("Range").WithDefault(0).Stored(&ScrollRangeStored),
        Prop<&B::Smooth, &B::SetSmooth>("Smooth").WithDefault(false),
        Prop<&B::Size, &B::SetSize>("Size").WithDefault(0),
        Prop<&B::Style, &B::SetStyle>("Style").WithDefault(ssRegular),
        Prop<&B::ThumbSize, &B::SetThumbSize>("ThumbSize").WithDefault(0),
        Prop<&B::Tracking, &B::SetTracking>("Tracking").WithDefault(false),
        Prop<&B::Visible, &B::SetVisible>("Visible").WithDefault(true),
    };
}

KVR_IMPLEMENT_CLASS(TScrollingWinControl, TWinControl) {
    using S = TScrollingWinControl;
    info.Properties = {
        Prop<&S::HorzScrollBar, &S::SetHorzScrollBar>("HorzScrollBar"),
        Prop<&S::VertScrollBar, &S::SetVertScrollBar>("VertScrollBar"),
    };
}

namespace {
// What scroll boxes and frames publish alike; a scroll box has its border style too.
std::vector<TPropInfo> ScrollingProps(bool borderStyle) {
    using S = TScrollingWinControl;
    // Put together in pieces so that the properties of these classes take their place among the
    // common ones.
    std::vector<TPropInfo> p = CommonProps({"Align", "Anchors"});
    AddProps(p, {
                    Prop<&S::AutoScroll, &S::SetAutoScroll>("AutoScroll").WithDefault(true),
                    Prop<&S::AutoSize, &S::SetAutoSize>("AutoSize").WithDefault(false),
                });
    AddProps(p, CommonProps({"BiDiMode"}));
    // The getter belongs to TScrollBox, so only that class may ask for this with true.
    if (borderStyle)
        AddProps(p, {Prop<&TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle>(
                         "BorderStyle", TypeInfoTBorderStyle())
                         .WithDefault(bsSingle)});
    AddProps(p, CommonProps({"Constraints",    "DragCursor",  "DragKind",     "DragMode",
                             "Enabled",        "Color",       "Ctl3D",        "Font",
                             "ParentBiDiMode", "ParentColor", "ParentCtl3D",  "ParentFont",
                             "ParentShowHint", "PopupMenu",   "ShowHint",     "TabOrder",
                             "TabStop",        "Visible",     "OnClick",      "OnContextPopup",
                             "OnDblClick",     "OnDragDrop",  "OnDragOver",   "OnEndDock",
                             "OnEndDrag",      "OnEnter",     "OnExit",       "OnMouseDown",
                             "OnMouseMove",    "OnMouseUp",   "OnMouseWheel", "OnMouseWheelDown",
                             "OnMouseWheelUp", "OnResize",    "OnStartDock",  "OnStartDrag"}));
    return p;
}
} // namespace

KVR_IMPLEMENT_CLASS(TScrollBox, TScrollingWinControl) {
    info.Properties = ScrollingProps(true);
}
KVR_IMPLEMENT_CLASS(TCustomFrame, TScrollingWinControl) {}
// The published set appears only at this level; TCustomFrame adds none, which lets a descendant
// choose its own.
KVR_IMPLEMENT_CLASS(TFrame, TCustomFrame) {
    info.Properties = ScrollingProps(false);
}
