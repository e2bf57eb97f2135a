/*
 * Draws a pair of arrow buttons that step a number between two limits, and keeps that number shown
 * as text in an associated control. Mouse presses, the repeat timer and the Up and Down keys all
 * end in Press, which reads the associate's text back, asks OnChanging, steps and wraps or clamps,
 * stores through SetPosition and then raises OnClick. While associated, the control replaces the
 * associate's window procedure with its own, so that procedure has to be put back before either
 * the association or this object ends. During form loading, values are stored as read, and Loaded
 * brings them into range.
 */
#include <algorithm>

#include "controls/ComCtrls.h"
#include "controls/PublishedProps.h"
#include "controls/WinManager.h"

namespace {
constexpr UINT_PTR kRepeatTimer = 1;

// Widening to 64 bits before negating matters for the lowest int, whose positive value does not
// fit an int. Separators go in from the right so that earlier insertions don't shift later ones:
// 1234567 becomes 1234,567 and then 1,234,567. The sign is added last and so is never counted as a
// digit.
std::string PositionText(int value, bool thousands) {
    std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : value);
    if (thousands)
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<size_t>(at), ",");
    return value < 0 ? "-" + digits : digits;
}

// The number a buddy's text shows (group separators allowed); false when it shows none.
bool ParsePositionText(const std::string& text, int& value) {
    std::string digits;
    // Separators are dropped wherever they stand, so "1,234" and "1 234" both read as 1234.
    for (char c : text)
        if (c != ',' && c != ' ') digits += c;
    return TryStrToInt(digits, value);
}
} // namespace

TUpDown::TUpDown(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
    SetBounds(Left(), Top(), 16, 24);
}

// The hook's lambda holds a bare this, so it must leave the associate while this object is still
// whole.
void TUpDown::BeforeDestruction() {
    UnhookAssociate();
    inherited::BeforeDestruction();
}

void TUpDown::SetMin(int value) {
    if (FMin == value) return;
    FMin = value;
    // While loading, the other limit may not have been read yet, and clamping now could spoil a
    // good position: Min 200 might arrive while Max is still 100. Loaded clamps once both are
    // known.
    if (!ComponentState().Contains(csLoading)) SetPosition(FPosition);
}

void TUpDown::SetMax(int value) {
    if (FMax == value) return;
    FMax = value;
    if (!ComponentState().Contains(csLoading)) SetPosition(FPosition);
}

// Changes made here raise neither OnChanging nor OnClick; those belong to Press.
void TUpDown::SetPosition(int value) {
    if (!ComponentState().Contains(csLoading)) value = kvr_detail::ClampToRange(value, FMin, FMax);
    FPosition = value;
    ShowPositionInAssociate();
}

void TUpDown::SetThousands(bool value) {
    if (FThousands == value) return;
    FThousands = value;
    ShowPositionInAssociate();
}

void TUpDown::SetAlignButton(TUDAlignButton value) {
    if (FAlignButton == value) return;
    FAlignButton = value;
    PlaceBesideAssociate();
}

void TUpDown::SetOrientation(TUDOrientation value) {
    if (FOrientation == value) return;
    FOrientation = value;
    Invalidate();
}

void TUpDown::SetAssociate(TWinControl* value) {
    if (value == this) value = nullptr;
    if (FAssociate == value) return;
    // Must come before FAssociate changes, because unhooking writes the saved procedure back
    // through the old pointer.
    UnhookAssociate();
    if (FAssociate) FAssociate->RemoveFreeNotification(this);
    FAssociate = value;
    if (!FAssociate) return;
    FAssociate->FreeNotification(this);
    HookAssociate();
    // A form file holds the places the buttons were given when they were associated.
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
    PlaceBesideAssociate();
    ShowPositionInAssociate();
}

void TUpDown::Loaded() {
    inherited::Loaded();
    // Needs inherited first: SetPosition skips both the clamp and the associate's text as long as
    // csLoading is set.
    SetPosition(FPosition);
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAssociate) {
        // Its window procedure goes with it.
        FAssociate = nullptr;
        FAssociateProc = nullptr;
    }
}

void TUpDown::PlaceBesideAssociate() {
    if (!FAssociate || FAssociate->Parent() != Parent() || !Parent()) return;
    // The associate gives up the room the buttons take, on the side AlignButton names.
    const int w = Width();
    // With 16 pixel buttons on the right, an associate at 10 that is 100 wide becomes 84 wide and
    // the buttons go to 94. An associate narrower than the buttons ends at width 0, not below it.
    const int width = std::max(0, FAssociate->Width() - w);
    const int left = FAssociate->Left();
    const int top = FAssociate->Top(), height = FAssociate->Height();
    if (FAlignButton == udRight) {
        FAssociate->SetBounds(left, top, width, height);
        SetBounds(left + width, top, w, height);
    } else {
        FAssociate->SetBounds(left + w, top, width, height);
        SetBounds(left, top, w, height);
    }
}

void TUpDown::ShowPositionInAssociate() {
    if (!FAssociate || ComponentState().Contains(csLoading)) return;
    FAssociate->SetText(PositionText(FPosition, FThousands));
}

void TUpDown::ReadAssociateText() {
    // A number the user typed into the associate is where the next step starts.
    int value = 0;
    // Text that is not a number leaves the position as it was. A number outside the limits is
    // clamped, so with 0 to 100 a typed 250 counts as 100.
    if (FAssociate && ParsePositionText(FAssociate->Text(), value))
        FPosition = kvr_detail::ClampToRange(value, FMin, FMax);
}

void TUpDown::HookAssociate() {
    FAssociateProc = FAssociate->WindowProc;
    FAssociate->WindowProc = [this](TMessage& m) {
        // A local copy, because handling the message may lead to UnhookAssociate or Notification,
        // which clear the member while the call is still running.
        TWndMethod chained = FAssociateProc;
        if (m.Msg == WM_KEYDOWN && FArrowKeys && Enabled() &&
            (m.WParam == VK_UP || m.WParam == VK_DOWN)) {
            // The key stops here, so the associate does not also act on it. With ArrowKeys off or
            // the buttons disabled it passes on as usual.
            Press(m.WParam == VK_UP ? btNext : btPrev);
            return;
        }
        if (chained) chained(m);
    };
}

// Clearing the saved procedure makes a second call do nothing.
void TUpDown::UnhookAssociate() {
    if (FAssociate && FAssociateProc) FAssociate->WindowProc = FAssociateProc;
    FAssociateProc = nullptr;
}

bool TUpDown::CanChange() {
    bool allow = true;
    OnChanging(this, allow);
    return allow;
}

void TUpDown::Press(TUDBtnType button) {
    ReadAssociateText();
    if (!CanChange()) return;
    const int low = std::min(FMin, FMax), high = std::max(FMin, FMax);
    // Max below Min turns the buttons round.
    const int64_t step = (button == btNext) == (FMin <= FMax) ? FIncrement : -FIncrement;
    // The sum is 64 bits wide, so a step near the ends of int cannot overflow before it is
    // compared with the limits.
    int64_t next = static_cast<int64_t>(FPosition) + step;
    if (next > high)
        next = FWrap ? low : high;
    else if (next < low)
        next = FWrap ? high : low;
    // A press that cannot move the position, such as one at the limit without Wrap, raises no
    // OnClick.
    if (next == FPosition) return;
    SetPosition(static_cast<int>(next));
    // The OnClick handler may free this control, so the token is checked before any member is
    // touched again.
    auto alive = AliveToken();
    OnClick(this, button);
    if (*alive) Invalidate();
}

// Splits at the same half as Paint, so the button hit is the one drawn there. At height 25, rows 0
// to 11 are the upper button and 12 to 24 the lower.
TUDBtnType TUpDown::ButtonAt(TPoint p) const {
    if (FOrientation == udVertical) return p.Y < Height() / 2 ? btNext : btPrev;
    return p.X < Width() / 2 ? btPrev : btNext;
}

void TUpDown::Paint() {
    TCanvas* canvas = Canvas();
    const int w = Width(), h = Height();
    const bool vertical = FOrientation == udVertical;
    const TRect first = vertical ? Rect(0, 0, w, h / 2) : Rect(0, 0, w / 2, h);
    const TRect second = vertical ? Rect(0, h / 2, w, h) : Rect(w / 2, 0, w, h);
    auto draw = [&](TRect r, UINT arrow, TUDBtnType button) {
        UINT state = arrow;
        if (FPressing && FOverPressed && FPressed == button) state |= DFCS_PUSHED;
        if (!Enabled()) state |= DFCS_INACTIVE;
        DrawFrameControl(canvas->Handle(), &r, DFC_SCROLL, state);
    };
    draw(first, vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, vertical ? btNext : btPrev);
    draw(second, vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, vertical ? btPrev : btNext);
}

void TUpDown::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    // The second click of a fast pair arrives as a double-click and has to step like the first.
    case WM_LBUTTONDBLCLK: {
        inherited::WndProc(Message);
        if (!Enabled()) return;
        FPressing = FOverPressed = true;
        FPressed = ButtonAt(TWMMouse(Message).Pos());
        SetCapture(Handle());
        Invalidate();
        auto alive = AliveToken();
        Press(FPressed);
        // Holding the button repeats, first after a pause.
        if (*alive && FPressing) SetTimer(Handle(), kRepeatTimer, RepeatDelay, nullptr);
        return;
    }
    case WM_MOUSEMOVE: {
        inherited::WndProc(Message);
        if (!FPressing) return;
        const TPoint p = TWMMouse(Message).Pos();
        const TRect client = ClientRect();
        // Sliding off the button only pauses the repeat. The timer keeps running, and stepping
        // resumes when the pointer returns to the same button.
        const bool over = PtInRect(&client, p) && ButtonAt(p) == FPressed;
        if (over != FOverPressed) {
            FOverPressed = over;
            Invalidate();
        }
        return;
    }
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        if (FPressing) {
            FPressing = false;
            KillTimer(Handle(), kRepeatTimer);
            if (GetCapture() == Handle()) ReleaseCapture();
            Invalidate();
        }
        inherited::WndProc(Message);
        return;
    case WM_TIMER:
        if (Message.WParam != kRepeatTimer) break;
        // A tick already queued when the timer was killed can still arrive after the release.
        if (!FPressing) {
            KillTimer(Handle(), kRepeatTimer);
            return;
        }
        // Setting the same timer id again replaces the long first delay with the shorter interval.
        // It is done before Press, after which the control may no longer exist.
        SetTimer(Handle(), kRepeatTimer, RepeatInterval, nullptr);
        if (FOverPressed) Press(FPressed);
        return;
    case WM_GETDLGCODE:
        // Without this, a dialog would take the arrow keys to move the focus.
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_KEYDOWN:
        if (FArrowKeys && (Message.WParam == VK_UP || Message.WParam == VK_DOWN)) {
            Press(Message.WParam == VK_UP ? btNext : btPrev);
            return;
        }
        break;
    case CM_ENABLEDCHANGED:
        inherited::WndProc(Message);
        Invalidate();
        return;
    default:
        break;
    }
    inherited::WndProc(Message);
}

using kvr_detail::AddProps;
using kvr_detail::CommonProps;

// Associate is listed ahead of Min, Max and Position, but its text is not written during loading,
// so it never shows a half-read state.
KVR_IMPLEMENT_CLASS(TUpDown, TCustomControl) {
    using T = TUpDown;
    info.Properties = {
        Prop<&T::AlignButton, &T::SetAlignButton>("AlignButton").WithDefault(udRight),
    };
    AddProps(info.Properties, CommonProps({"Anchors"}));
    AddProps(info.Properties,
             {
                 Prop<&T::Associate, &T::SetAssociate>("Associate"),
                 Prop<&T::ArrowKeys, &T::SetArrowKeys>("ArrowKeys").WithDefault(true),
             });
    AddProps(info.Properties, CommonProps({"Enabled"}));
    AddProps(info.Properties, {
                                  Prop<&T::Min, &T::SetMin>("Min").WithDefault(0),
                                  Prop<&T::Max, &T::SetMax>("Max").WithDefault(100),
                                  Prop<&T::Increment, &T::SetIncrement>("Increment").WithDefault(1),
                              });
    AddProps(info.Properties, CommonProps({"Constraints"}));
    AddProps(info.Properties,
             {Prop<&T::Orientation, &T::SetOrientation>("Orientation").WithDefault(udVertical)});
    AddProps(info.Properties, CommonProps({"ParentShowHint", "PopupMenu"}));
    AddProps(info.Properties, {Prop<&T::Position, &T::SetPosition>("Position").WithDefault(0)});
    AddProps(info.Properties, CommonProps({"ShowHint", "TabOrder"}));
    AddProps(info.Properties, CommonProps({"TabStop"}));
    AddProps(info.Properties,
             {Prop<&T::Thousands, &T::SetThousands>("Thousands").WithDefault(true)});
    AddProps(info.Properties, CommonProps({"Visible"}));
    AddProps(info.Properties, {
                                  Prop<&T::Wrap, &T::SetWrap>("Wrap").WithDefault(false),
                                  Prop<&T::OnChanging, &T::OnChanging>("OnChanging"),
                                  Prop<&T::OnClick, &T::OnClick>("OnClick"),
                              });
    AddProps(info.Properties, CommonProps({"OnContextPopup", "OnEnter", "OnExit", "OnMouseDown",
                                           "OnMouseMove", "OnMouseUp"}));
}
