/*
 * Draws push buttons, check boxes and radio buttons and works out from mouse, Space and focus
 * messages when one has been pushed. FMouseDown, FSpaceDown and FPressed hold the state of a push,
 * and painting reads FPressed. A finished push is not acted on at once: it goes to the parent
 * window as WM_COMMAND with BN_CLICKED and is acted on when the control receives CN_COMMAND, where
 * a push button calls Click and a check box or radio button calls Toggle. Toggle ends in SetState,
 * which calls Click after the new state is in place. The last part lists the published properties
 * of each class.
 */
#include "controls/ControlPaint.h"

#include "controls/ActnList.h"
#include "controls/Forms.h"
#include "controls/PublishedProps.h"
#include "controls/StdCtrls.h"

namespace {
// Packs the code in the high word and the control's window in LPARAM, as a native control does. If
// the control or its parent has no window, nothing is sent and the push is lost. SendMessage
// returns only after the message is handled, so click handlers have already run by then, and
// callers leave the control alone afterwards.
void NotifyParent(TWinControl* control, int code) {
    if (!control->HandleAllocated() || !control->Parent() || !control->Parent()->HandleAllocated())
        return;
    SendMessage(control->Parent()->Handle(), WM_COMMAND, MAKEWPARAM(0, static_cast<WORD>(code)),
                reinterpret_cast<LPARAM>(control->Handle()));
}
// The window is checked first, so a control without one never counts as focused, even when
// GetFocus returns null.
bool HasFocus(TWinControl* control) {
    return control->HandleAllocated() && GetFocus() == control->Handle();
}
} // namespace

// ---- TButtonControl: the push behaviour shared by buttons, check boxes and radio buttons.

TButtonControl::TButtonControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(TCanvas::Create()) {
    // csCaptureMouse is not in the set because WndProc takes the mouse capture itself.
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
    FTabStop = true;
}

// Cases that return have either called the inherited handler themselves or answered the message in
// full; those that break go on to the inherited call at the end.
void TButtonControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    // Windows sends the double-click message in place of a second button-down, so both start a
    // press and fast clicking loses no push.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        inherited::WndProc(Message);
        // Read after the inherited call, because a mouse-down handler may have disabled the
        // button.
        if (!Enabled()) return;
        if (CanFocus() && !HasFocus(this)) SetFocus();
        FMouseDown = true;
        FPressed = true;
        // With the capture, moves and the release still arrive when the pointer is outside the
        // button. Otherwise a release elsewhere would leave FMouseDown set.
        if (HandleAllocated()) SetCapture(Handle());
        Invalidate();
        return;
    }
    case WM_MOUSEMOVE: {
        inherited::WndProc(Message);
        if (!FMouseDown) return;
        TWMMouse m(Message);
        TRect client = ClientRect();
        // PtInRect leaves out the right and bottom edges: in a client area 75 wide, x = 74 is
        // inside and x = 75 is outside. A repaint follows only when the pointer crosses the edge.
        bool inside = PtInRect(&client, m.Pos()) != 0;
        if (inside != FPressed) {
            FPressed = inside;
            Invalidate();
        }
        return;
    }
    case WM_LBUTTONUP: {
        // Both values are taken before the flags are cleared. A release outside has FPressed
        // false, so it gives no click, but wasDown still makes the capture end.
        bool wasDown = FMouseDown;
        bool clicked = FMouseDown && FPressed;
        FMouseDown = false;
        // If Space is held as well, the button keeps its pressed look until the key comes up.
        FPressed = FSpaceDown;
        // The capture may have passed to another window since the press, and that one must not be
        // taken away.
        if (wasDown && HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
        Invalidate();
        auto alive = AliveToken(); // OnMouseUp may free the button
        inherited::WndProc(Message);
        if (clicked && *alive) NotifyParent(this, BN_CLICKED);
        return;
    }
    case WM_GETDLGCODE:
        Message.Result = DLGC_BUTTON;
        return;
    case WM_KILLFOCUS:
        // The key-up will go to another window, so a Space press is dropped without a click. A
        // mouse press under way keeps its look, since FPressed survives only together with
        // FMouseDown.
        FSpaceDown = false;
        FPressed = FMouseDown && FPressed;
        Invalidate();
        break;
    case WM_SETFOCUS:
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
    case CM_FOCUSCHANGED:
        inherited::WndProc(Message);
        Invalidate();
        return;
    case CN_COMMAND: {
        TWMCommand m(Message);
        // The button's own notice, sent by NotifyParent, arrives here from the parent. Other
        // notification codes are dropped.
        if (m.NotifyCode == BN_CLICKED) Click();
        return;
    }
    case CM_DIALOGCHAR: {
        TCMDialogChar m(Message);
        if (IsAccel(m.CharCode, Caption()) && CanFocus()) {
            SetFocus();
            // If the focus did not arrive, for instance because an exit handler moved it, Click is
            // skipped. The accelerator still counts as handled.
            if (HasFocus(this)) Click();
            Message.Result = 1;
            return;
        }
        break;
    }
    default:
        break;
    }
    inherited::WndProc(Message);
}

void TButtonControl::WMPaint(TWMPaint& Message) {
    PaintHandler(Message);
}

// The canvas borrows the DC only for this call, and the handle is taken away afterwards so that
// nothing draws on a DC whose painting has ended. The font is set at each paint, so a font change
// needs only a repaint. Derived classes draw in PaintButton.
void TButtonControl::PaintWindow(HDC DC) {
    FCanvas->SetHandle(DC);
    FCanvas->SetFont(Font());
    PaintButton(FCanvas.get());
    FCanvas->SetHandle(nullptr);
}

// The native Space behaviour: pressed while held, a click when released.
void TButtonControl::DefaultHandler(TMessage& Message) {
    if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_SPACE) {
        // A held key repeats WM_KEYDOWN; only the first one changes the state.
        if (!FSpaceDown) {
            FSpaceDown = true;
            FPressed = true;
            Invalidate();
        }
        Message.Result = 0;
        return;
    }
    if (Message.Msg == WM_KEYUP && Message.WParam == VK_SPACE) {
        // A key-up counts only if the key went down here. Space pressed in another control, or a
        // focus change in between, leaves FSpaceDown false and gives no click.
        if (FSpaceDown) {
            FSpaceDown = false;
            FPressed = false;
            Invalidate();
            // Sent after the flags are cleared, because click handlers run inside this call.
            // Afterwards only Message is touched, not the button.
            NotifyParent(this, BN_CLICKED);
        }
        Message.Result = 0;
        return;
    }
    inherited::DefaultHandler(Message);
}

// ---- TButton.

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(Left(), Top(), 75, 25);
}

void TButton::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    CreateSubClass(params, "BUTTON");
    // Reads as (FActive || FDefault) ? ... : ..., since the conditional binds more loosely than
    // ||. The style is chosen when the window is created; later changes show through PaintButton.
    params.Style |= FActive || FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

// FActive is not changed here. It catches up at the next dialog key or focus change, while
// painting works out the frame afresh.
void TButton::SetDefault(bool value) {
    if (FDefault == value) return;
    FDefault = value;
    Invalidate();
}

// A focused TButton takes the default role from all others; with anything else focused, or
// nothing, the Default button has it. With OK as Default and Cancel focused, Cancel is active and
// OK is not; once an edit box has the focus, OK is active again.
bool TButton::ActiveFor(TWinControl* focused) const {
    return focused && focused->Is<TButton>() ? focused == this : FDefault;
}

void TButton::UpdateActive(TWinControl* focused) {
    bool active = ActiveFor(focused);
    if (active == FActive) return;
    FActive = active;
    Invalidate();
}

// The form gets the modal result before the inherited Click, so code that runs there can still
// change it. A value of 0 is passed on too.
void TButton::Click() {
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    inherited::Click();
}

void TButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_DIALOGKEY: {
        TCMDialogKey m(Message);
        // FActive is brought up to date first, since the test below relies on it. Enter then
        // pushes the active button and Escape the Cancel button, only without a shift key and when
        // the button can take the focus. Other keys go to the inherited handler.
        UpdateActive(FindControl(GetFocus()));
        if (((m.CharCode == VK_RETURN && FActive) || (m.CharCode == VK_ESCAPE && FCancel)) &&
            KeyDataToShiftState(m.KeyData).Empty() && CanFocus()) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    }
    case CM_FOCUSCHANGED:
        // LParam carries the control that has the focus now; ActiveFor accepts null. The inherited
        // handler is still called after this.
        UpdateActive(reinterpret_cast<TWinControl*>(Message.LParam));
        break;
    case WM_GETDLGCODE:
        Message.Result = DLGC_BUTTON | (FActive ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        return;
    default:
        break;
    }
    inherited::WndProc(Message);
}

void TButton::PaintButton(TCanvas* canvas) {
    // Painting only reads: the frame follows the focus as it is now.
    kvr_detail::DrawPushButton(canvas, ClientRect(), Caption(), FPressed,
                               ActiveFor(FindControl(GetFocus())), HasFocus(this), Enabled());
}

// ---- Check boxes and radio buttons.

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(Left(), Top(), 97, 17);
}

// Each real change fires Click, whether it came from the user or from code, but not while a form
// is being read. FState is set first, so a click handler sees the new state.
void TCustomCheckBox::SetState(TCheckBoxState value) {
    if (FState == value) return;
    FState = value;
    Invalidate();
    if (!ComponentState().Contains(csLoading)) Click();
}

void TCustomCheckBox::SetAlignment(TLeftRight value) {
    if (FAlignment == value) return;
    FAlignment = value;
    Invalidate();
}

// Takes over Checked from a linked action. FState is written directly instead of through SetState,
// so following the action does not fire Click. With checkDefaults, a state other than unchecked is
// kept.
void TCustomCheckBox::ActionChange(TBasicAction* sender, bool checkDefaults) {
    inherited::ActionChange(sender, checkDefaults);
    const auto* action = dynamic_cast<const TCustomAction*>(sender);
    if (!action || (checkDefaults && FState != cbUnchecked)) return;
    const TCheckBoxState state = action->Checked() ? cbChecked : cbUnchecked;
    if (FState == state) return;
    FState = state;
    Invalidate();
}

// With a linked action, Checked is worth storing only where it differs: a checked box on a checked
// action gives false. A grayed box counts as not checked.
bool TCustomCheckBox::IsCheckedStored() const {
    const auto* action = dynamic_cast<const TCustomAction*>(Action());
    return !action || (FState == cbChecked) != action->Checked();
}

// The cycle is unchecked, checked, grayed, unchecked; grayed is left out unless FAllowGrayed is
// set. A grayed box goes to unchecked whatever that flag says.
void TCustomCheckBox::Toggle() {
    switch (FState) {
    case cbUnchecked:
        SetState(cbChecked);
        break;
    case cbChecked:
        SetState(FAllowGrayed ? cbGrayed : cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbUnchecked);
        break;
    }
}

void TCustomCheckBox::Click() {
    inherited::Click();
}

void TCustomCheckBox::WndProc(TMessage& Message) {
    if (Message.Msg == CN_COMMAND) {
        // Toggle replaces the direct Click of the base class. Calling both would fire Click twice
        // for one push, since SetState already does it.
        if (TWMCommand(Message).NotifyCode == BN_CLICKED) Toggle();
        return;
    }
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result =
            DLGC_BUTTON | (FrameStyle() == DFCS_BUTTONRADIO ? DLGC_RADIOBUTTON : LRESULT(0));
        return;
    }
    inherited::WndProc(Message);
}

void TCustomCheckBox::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    CreateSubClass(params, "BUTTON");
    // Neither style is one of the automatic ones, so the system does not change the check mark by
    // itself and FState stays the one source of the state.
    params.Style |= FrameStyle() == DFCS_BUTTONRADIO ? BS_RADIOBUTTON : BS_3STATE;
}

void TCustomCheckBox::PaintButton(TCanvas* canvas) {
    TRect client = ClientRect();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(client);
    const int box = 13;
    // In a client area 17 high the 13-pixel box starts at (17 - 13) / 2 = 2.
    int top = (client.Height() - box) / 2;
    // The alignment speaks of the text: text on the left puts the box on the right.
    bool boxRight = FAlignment == taLeftJustify;
    TRect boxRect = boxRight ? Bounds(client.Right - box, top, box, box) : Bounds(0, top, box, box);
    UINT state = FrameStyle();
    if (FState == cbChecked) state |= DFCS_CHECKED;
    if (FState == cbGrayed) state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (FPressed) state |= DFCS_PUSHED;
    if (!Enabled()) state |= DFCS_INACTIVE;
    DrawFrameControl(canvas->Handle(), &boxRect, DFC_BUTTON, state);
    // Four pixels separate box and text. In a width of 97 the text has 17 to 97 beside a left box,
    // or 0 to 80 beside a right one.
    TRect text = boxRight ? Rect(0, 0, client.Right - box - 4, client.Bottom)
                          : Rect(box + 4, 0, client.Right, client.Bottom);
    canvas->Font()->SetColor(Font()->Color());
    TRect calc = text;
    HDC dc = canvas->Handle();
    // DrawText goes straight to the DC, so the canvas must select its font there first or the
    // caption would be measured in another one.
    canvas->RequiredState({csHandleValid, csFontValid});
    std::string caption = Caption();
    DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &calc,
             DT_CALCRECT | DT_SINGLELINE);
    int h = calc.Height();
    text.Top = (client.Height() - h) / 2;
    text.Bottom = text.Top + h;
    // Beside a right-hand box the text moves up against it: a caption 50 wide in 0 to 80 runs from
    // 30 to 80. Narrowing the rectangle to the measured width also makes the focus frame fit the
    // text.
    if (boxRight) text.Left = std::max(0, text.Right - calc.Width());
    text.Right = std::min(text.Left + calc.Width(), client.Right);
    kvr_detail::DrawControlText(canvas, caption, text, DT_SINGLELINE | DT_LEFT, Enabled());
    if (HasFocus(this) && !caption.empty()) {
        TRect focus = text;
        InflateRect(&focus, 1, 1);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->DrawFocusRect(focus);
    }
}

// Turning a button on turns off the other radio buttons of the same parent. Its own Click fires
// first, then one for each sibling that was on. The calls with false return before the loop, so
// they go no deeper.
void TRadioButton::SetChecked(bool value) {
    if (value == Checked()) return;
    SetState(value ? cbChecked : cbUnchecked);
    if (!value || !Parent()) return;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        TControl* sibling = Parent()->Controls(i);
        if (sibling != this && sibling->Is<TRadioButton>())
            static_cast<TRadioButton*>(sibling)->SetChecked(false);
    }
}

// Pushing a button that is already on changes nothing and fires no Click; it goes off only through
// a sibling or code.
void TRadioButton::Toggle() {
    if (!Checked()) SetChecked(true);
}

// ---- Published properties.
using kvr_detail::AddProps;
using kvr_detail::CommonProps;

KVR_IMPLEMENT_CLASS(TButtonControl, TWinControl) {}
KVR_IMPLEMENT_CLASS(TButton, TButtonControl) {
    // Put together in pieces so that the button's own properties fall into alphabetical order
    // among the common ones, with the events last.
    info.Properties = CommonProps({"Action", "Anchors", "BiDiMode"});
    AddProps(info.Properties,
             {Prop<&TButton::Cancel, &TButton::SetCancel>("Cancel").WithDefault(false)});
    AddProps(info.Properties, CommonProps({"Caption", "Constraints"}));
    AddProps(info.Properties,
             {Prop<&TButton::Default, &TButton::SetDefault>("Default").WithDefault(false)});
    AddProps(info.Properties,
             CommonProps({"DragCursor", "DragKind", "DragMode", "Enabled", "Font"}));
    AddProps(info.Properties,
             {Prop<&TButton::ModalResult, &TButton::SetModalResult>("ModalResult").WithDefault(0)});
    AddProps(info.Properties,
             CommonProps({"ParentBiDiMode", "ParentFont",     "ParentShowHint", "PopupMenu",
                          "ShowHint",       "TabOrder",       "TabStop",        "Visible",
                          "OnClick",        "OnContextPopup", "OnDragDrop",     "OnDragOver",
                          "OnEndDock",      "OnEndDrag",      "OnEnter",        "OnExit",
                          "OnKeyDown",      "OnKeyPress",     "OnKeyUp",        "OnMouseDown",
                          "OnMouseMove",    "OnMouseUp",      "OnStartDock",    "OnStartDrag"},
                         kvr_detail::ButtonDefaults));
}

KVR_IMPLEMENT_CLASS(TCustomCheckBox, TButtonControl) {}

namespace {
bool CheckedStored(const TObject* o) {
    return static_cast<const TCustomCheckBox*>(o)->IsCheckedStored();
}

// Serves both classes. A radio button has no grayed state, so AllowGrayed and State are left out
// for it.
std::vector<TPropInfo> CheckProps(bool radio) {
    std::vector<TPropInfo> p = CommonProps({"Action"});
    AddProps(p, {Prop<&TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment>(
                     "Alignment", TypeInfoTLeftRight())
                     .WithDefault(taRightJustify)});
    if (!radio)
        AddProps(
            p, {Prop<&TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed>("AllowGrayed")
                    .WithDefault(false)});
    AddProps(p, CommonProps({"Anchors", "BiDiMode", "Caption"}));
    // The radio button binds its own SetChecked, so setting the property also turns off the
    // siblings.
    if (radio)
        AddProps(p, {Prop<&TRadioButton::Checked, &TRadioButton::SetChecked>("Checked")
                         .WithDefault(false)
                         .Stored(&CheckedStored)});
    else
        AddProps(p, {Prop<&TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked>("Checked")
                         .WithDefault(false)
                         .Stored(&CheckedStored)});
    AddProps(p, CommonProps({"Color", "Constraints", "Ctl3D", "DragCursor", "DragKind", "DragMode",
                             "Enabled", "Font", "ParentBiDiMode", "ParentColor", "ParentCtl3D",
                             "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"},
                            kvr_detail::ButtonDefaults));
    if (!radio)
        AddProps(p, {Prop<&TCustomCheckBox::State, &TCustomCheckBox::SetState>("State").WithDefault(
                        cbUnchecked)});
    AddProps(p, CommonProps({"TabOrder", "TabStop", "Visible", "OnClick", "OnContextPopup",
                             "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnEnter",
                             "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
                             "OnMouseMove", "OnMouseUp", "OnStartDock", "OnStartDrag"},
                            kvr_detail::ButtonDefaults));
    return p;
}
} // namespace

KVR_IMPLEMENT_CLASS(TCheckBox, TCustomCheckBox) {
    info.Properties = CheckProps(false);
}
KVR_IMPLEMENT_CLASS(TRadioButton, TCustomCheckBox) {
    info.Properties = CheckProps(true);
}
