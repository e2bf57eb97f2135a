// TWinControl: child controls, the window and its messages, painting.
#include "controls/ControlsPrivate.h"

#include <algorithm>
#include <cstring>

#include "controls/Forms.h"
#include "rtl/ScopeGuard.h"

using namespace kvr_ctl;

// ---- TWinControl.
KVR_IMPLEMENT_CLASS(TWinControl, TControl) {}

// The control owns its brush: it is made here in the current FColor and released by the
// destructor.
TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
    FBrush = TBrush::Create();
    FBrush->SetColor(FColor);
}

TWinControl::~TWinControl() {
    // Deleted without BeforeDestruction (a failed construction): leave the parent while this
    // is still a TWinControl, so that it looks in the right list.
    if (FParent) FParent->RemoveControl(this);
    if (FHandle) DestroyWindowHandle();
    // After a normal BeforeDestruction both lists are already empty and this loop does nothing.
    // Otherwise it takes the highest index each time, and RemoveControl shortens the list before
    // Free, so the loop ends and the freed child no longer points at this parent.
    while (!FControls.empty() || !FWinControls.empty()) {
        TControl* c = Controls(ControlCount() - 1);
        RemoveControl(c);
        c->Free();
    }
    FBrush->Free();
}

void TWinControl::BeforeDestruction() {
    // Comes first so that RemoveControl, called below for each child, finds csDestroying set and
    // does not realign the remaining children every time.
    Destroying();
    kvr_detail::DefocusControl(this, true);
    // The window goes before the children. Destroying it takes the child windows along, and
    // WMNCDestroy clears the handle of each, so RemoveControl then has no child windows left to
    // destroy one by one.
    if (FHandle) DestroyWindowHandle();
    // The parent frees its child controls, owned by it or not.
    while (!FControls.empty() || !FWinControls.empty()) {
        TControl* c = Controls(ControlCount() - 1);
        RemoveControl(c);
        c->Free();
    }
    TControl::BeforeDestruction();
}

// One index runs over both lists, the children without a window first. With 3 in FControls and 2
// in FWinControls, index 2 is the last of the former, 3 is FWinControls[0], and 5 throws.
TControl* TWinControl::Controls(int index) const {
    int n = static_cast<int>(FControls.size());
    if (index < 0 || index >= ControlCount())
        throw EListError("Control index out of bounds (" + std::to_string(index) + ")");
    if (index < n) return FControls[static_cast<size_t>(index)];
    return FWinControls[static_cast<size_t>(index - n)];
}

// Puts a control at the end of the list for its kind and tells both sides. A control that already
// has a parent is taken out there first, even if that parent is this one, so it is never listed
// twice; inserting it again simply moves it to the end.
void TWinControl::InsertControl(TControl* AControl) {
    if (!AControl) return;
    if (AControl->FParent) AControl->FParent->RemoveControl(AControl);
    if (auto* wc = dynamic_cast<TWinControl*>(AControl)) {
        FWinControls.push_back(wc);
        FTabList.push_back(wc);
    } else {
        FControls.push_back(AControl);
    }
    // Must be set before the messages and UpdateControlState below, since the latter looks at
    // FParent to decide whether the child can have a window yet.
    AControl->FParent = this;
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), TRUE);
    // The child takes over the parent's settings only when it is not being read from a stream.
    // While it is, these messages and the Realign are skipped, and a windowed child only gets its
    // window if the parent has one.
    if (!AControl->ComponentState().Contains(csReading)) {
        AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
        AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
        if (auto* wc = dynamic_cast<TWinControl*>(AControl)) {
            wc->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
            wc->UpdateControlState();
        } else if (HandleAllocated()) {
            AControl->Invalidate();
        }
        Realign();
    } else if (auto* wc = dynamic_cast<TWinControl*>(AControl)) {
        if (HandleAllocated()) wc->UpdateControlState();
    }
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), TRUE);
}

namespace {
// A control is in a list once; children mostly go newest first, so it is looked for from the end.
template <class T> void EraseLast(std::vector<T*>& list, const TControl* item) {
    // The base of a reverse iterator points one past its element, hence the step back. In {a, b,
    // c} a search for b yields a base at c, and std::prev returns to b. An item that is not found
    // leaves the list as it is.
    auto it = std::find(list.rbegin(), list.rend(), item);
    if (it != list.rend()) list.erase(std::prev(it.base()));
}
} // namespace

// Unlinks a child without freeing it; the caller keeps the object. The notices mirror
// InsertControl in reverse: CM_CONTROLCHANGE goes out while the child is still listed,
// CM_CONTROLLISTCHANGE once it is gone.
void TWinControl::RemoveControl(TControl* AControl) {
    if (!AControl || AControl->FParent != this) return;
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), FALSE);
    if (auto* wc = dynamic_cast<TWinControl*>(AControl)) {
        kvr_detail::DefocusControl(wc, true);
        // A window cannot stay behind under the old parent. DestroyHandle saves the text in FText,
        // so a child moved to another parent gets it back in its next window.
        if (wc->HandleAllocated()) wc->DestroyHandle();
        EraseLast(FWinControls, wc);
        EraseLast(FTabList, wc);
    } else {
        // Has to run while FParent is still set, because a control without a window is drawn on
        // its parent's surface.
        if (HandleAllocated()) AControl->InvalidateControl(AControl->FVisible, false);
        EraseLast(FControls, AControl);
    }
    // WndProc dereferences CaptureControl to route mouse messages, so it must not go on pointing
    // at a control that may be freed next.
    if (CaptureControl == AControl) SetCaptureControl(nullptr);
    AControl->FParent = nullptr;
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), FALSE);
    if (!ComponentState().Contains(csDestroying)) Realign();
}

// A control counts as containing itself; a null argument gives false.
bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

// Finds the topmost child at a point in client coordinates. Both lists are searched from the end,
// because PaintControls draws FControls from the front and the last one drawn lies on top;
// windowed children, if allowed, come before the others.
TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const {
    auto hit = [&](TControl* c) {
        if (!(c->Visible() || (c->ComponentState().Contains(csDesigning) &&
                               !c->ControlStyle().Contains(csNoDesignVisible))))
            return false;
        if (!c->Enabled() && !AllowDisabled) return false;
        TRect r = c->BoundsRect();
        // The right and bottom edges are outside: a child with Left 10 and Width 20 is hit from x
        // = 10 to 29.
        if (!PtInRect(&r, Pos)) return false;
        TPoint p{Pos.X - c->Left(), Pos.Y - c->Top()};
        // The child has the last word, in its own coordinates, so one that is not a full rectangle
        // can refuse the point. For Pos.X 15 and Left 10 it is asked about x = 5.
        return c->Perform(CM_HITTEST, 0, MakeLParamPoint(p.X, p.Y)) != 0;
    };
    if (AllowWinControls)
        for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
            if (hit(*it)) return *it;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if (hit(*it)) return *it;
    return nullptr;
}

// Reports only the children that root owns; a child owned by another component is skipped even
// though it sits in this control.
void TWinControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->Owner() == root) proc(c);
    }
}

// Children get the same message object in turn, and the first to leave a nonzero Result ends the
// round. Result should therefore be 0 on entry, or the round can stop at the first child.
void TWinControl::Broadcast(TMessage& Message) {
    for (int i = 0; i < ControlCount(); ++i) {
        Controls(i)->WindowProc(Message);
        if (Message.Result != 0) return;
    }
}

// ---- The window.
HWND TWinControl::Handle() {
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded() {
    if (FHandle) return;
    // The parent's CreateHandle makes windows for its whole FWinControls list, so this control may
    // already have one on return. CreateHandle tests FHandle again for that reason.
    if (FParent) FParent->HandleNeeded();
    CreateHandle();
}

// Hosts the control in a foreign window; it has no effect while there is a FParent. The old window
// is destroyed first, as its parent was fixed at creation, and a null value leaves the control
// without a window for now.
void TWinControl::SetParentWindow(HWND value) {
    if (FParent || FParentWindow == value) return;
    if (FHandle) DestroyHandle();
    FParentWindow = value;
    if (value) UpdateControlState();
}

void TWinControl::CreateHandle() {
    if (FHandle) return;
    CreateWnd();
    if (!FHandle) return;
    // Going by index keeps the loop valid if messages sent during creation add children to the
    // list.
    for (size_t i = 0; i < FWinControls.size(); ++i)
        FWinControls[i]->HandleNeeded();
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->UpdateAnchorRules();
}

// Describes the window from the current fields and creates nothing. CreateWnd uses the result to
// make the window, ClientRect to work out the frame when there is none.
void TWinControl::CreateParams(TCreateParams& Params) {
    Params = TCreateParams{};
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FControlStyle.Contains(csAcceptsControls)) {
        Params.Style |= WS_CLIPCHILDREN;
        Params.ExStyle |= WS_EX_CONTROLPARENT;
    }
    // At design time a disabled control still gets an enabled window, so that it goes on receiving
    // mouse input.
    if (!ComponentState().Contains(csDesigning) && !FEnabled) Params.Style |= WS_DISABLED;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    if (FVisible) Params.Style |= WS_VISIBLE;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    // CreateWnd makes the parent's window first; asking for the parameters alone (the client
    // area of a control without a window) must not make windows.
    if (FParent)
        Params.WndParent = FParent->FHandle;
    else
        Params.WndParent = FParentWindow;
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    Params.WindowClass.lpfnWndProc = &DefWindowProc;
    Params.WindowClass.hCursor = crArrow;
    Params.WinClassName = ClassName();
}

// Bases the window on an existing window class. Its window procedure is copied too and becomes
// FDefWndProc in CreateWnd, so DefaultHandler reaches the native behaviour. If the class is not
// found, Params stays unchanged.
void TWinControl::CreateSubClass(TCreateParams& Params, const char* ControlClassName) {
    WNDCLASS wc;
    if (GetClassInfo(0, ControlClassName, &wc)) {
        DWORD keep = Params.WindowClass.style & CS_DBLCLKS;
        Params.WindowClass = wc;
        // The flags for shared or private device contexts are dropped, and the control's own
        // double-click choice is kept. A class style of CS_OWNDC | CS_HREDRAW with CS_DBLCLKS in
        // Params becomes CS_HREDRAW | CS_DBLCLKS.
        Params.WindowClass.style =
            (wc.style & ~static_cast<UINT>(CS_OWNDC | CS_CLASSDC | CS_PARENTDC)) | keep;
        Params.WindowClass.lpszClassName = "";
    }
}

void TWinControl::CreateWnd() {
    if (FParent) FParent->HandleNeeded();
    TCreateParams params;
    CreateParams(params);
    // A child window needs a parent window. While the owner is still being read, the control may
    // not have its parent yet, so the owner's window stands in; in other cases NoParentWindow is
    // called.
    if (params.WndParent == nullptr && (params.Style & WS_CHILD)) {
        if (auto* owner = dynamic_cast<TWinControl*>(Owner());
            owner && owner->ComponentState().Contains(csReading))
            params.WndParent = owner->Handle();
        else
            NoParentWindow(this);
    }
    // Set before the window is created, because messages that arrive during creation already end
    // up in DefaultHandler, which calls it.
    FDefWndProc = params.WindowClass.lpfnWndProc ? params.WindowClass.lpfnWndProc : &DefWindowProc;
    WNDCLASS reg = params.WindowClass;
    reg.lpfnWndProc = FDefWndProc;
    reg.lpszClassName = params.WinClassName.c_str();
    // Runs for every window made. For a class name that is already registered the call fails and
    // the earlier registration stays, which is why the result is not looked at.
    RegisterClass(&reg);
    CreateWindowHandle(params);
    if (!FHandle) throw EOutOfResources("Error creating window for control '" + Name() + "'");
    FText.clear(); // the window holds the text now (it was made with it)
    Perform(WM_SETFONT, reinterpret_cast<WPARAM>(FFont->Handle()), 1);
    // Reads the bounds back from the window, which may have been given a different position or
    // size from the one asked for.
    UpdateBounds();
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
    // CreateWindowEx sends messages before it returns the handle. The first one ties the handle to
    // this object, so that handlers running during creation already find FHandle and the WindowMap
    // entry.
    kvr_detail::SetCreationHandler([this](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (!FHandle) {
            FHandle = h;
            WindowMap()[h] = this;
        }
        TMessage m{msg, w, l, 0};
        WindowProc(m);
        return m.Result;
    });
    // For a child window this argument is its identifier, and WM_MEASUREITEM later finds the child
    // by it. For other windows it would be a menu, so it stays 0.
    HMENU id = (Params.Style & WS_CHILD) ? static_cast<HMENU>(NextControlId++) : 0;
    HWND h = CreateWindowEx(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(),
                            Params.Style, Params.X, Params.Y, Params.Width, Params.Height,
                            Params.WndParent, id, 0, Params.Param);
    // Cleared at once, or messages of the next window created could be taken for this control's.
    kvr_detail::SetCreationHandler(nullptr);
    // Covers a window whose creation sent no message through the handler.
    if (h && FHandle != h) {
        FHandle = h;
        WindowMap()[h] = this;
    }
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    // Children go first so that each passes through its own DestroyWnd and saves its text.
    // Destroying the parent window first would take their windows away before that.
    for (TWinControl* c : FWinControls)
        c->DestroyHandle();
    DestroyWnd();
}

void TWinControl::DestroyWnd() {
    kvr_detail::FreeDeviceContexts();
    // The counterpart of the FText.clear() in CreateWnd: the text must be fetched while the window
    // exists, and CreateParams hands it to the next one as the caption.
    FText = GetText(); // keep the text for the next window
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
    FControlState.Include(csDestroyingHandle);
    // The handle is copied because WMNCDestroy clears FHandle while DestroyWindow is still
    // running; the map entry is then erased by the copy.
    HWND h = FHandle;
    if (h) ::DestroyWindow(h);
    WindowMap().erase(h);
    FHandle = nullptr;
    FControlState.Exclude(csDestroyingHandle);
}

// Without a window there is nothing to do: the next one is made from the current fields anyway.
void TWinControl::RecreateWnd() {
    if (FHandle) Perform(CM_RECREATEWND, 0, 0);
}

void TWinControl::CMRecreateWnd(TMessage&) {
    // Asked before the window goes, since destroying it loses the focus. The focus is given back
    // at the end, to the new window.
    bool wasFocused = Focused();
    FRecreating = true;
    DestroyHandle();
    FRecreating = false;
    HandleNeeded();
    UpdateControlState();
    if (wasFocused && FHandle) ::SetFocus(FHandle);
}

// Brings the window in line with FVisible, creating it if needed. A hidden child of a parent with
// a window still gets its own window, only not shown; if the parent has none, nothing happens, as
// the parent's CreateHandle will make the child's later.
void TWinControl::UpdateControlState() {
    // Nothing shows while a form file is being read; Loaded catches up.
    if (ComponentState().Contains(csDestroying) || ComponentState().Contains(csLoading)) return;
    if (!FParent && !FParentWindow) {
        // A top-level control: forms show themselves.
        if (FHandle || FVisible) {
            HandleNeeded();
            Perform(CM_SHOWINGCHANGED, 0, 0);
        }
        return;
    }
    if (FParent && !FParent->HandleAllocated()) return;
    HandleNeeded();
    // SW_SHOWNA shows the window without activating it, so a control appearing does not pull the
    // user away from the active window.
    ShowWindow(FHandle, FVisible ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::CMShowingChanged(TMessage&) {
    if (FHandle) ShowWindow(FHandle, FVisible ? SW_SHOW : SW_HIDE);
}

// Copies the real window bounds into the fields. For a control with neither a parent nor a parent
// window they are screen coordinates.
void TWinControl::UpdateBounds() {
    if (!FHandle) return;
    TRect r = kvr_detail::GetWindowBounds(FHandle);
    if (!FParent && !FParentWindow) {
        GetWindowRect(FHandle, &r);
    }
    FLeft = r.Left;
    FTop = r.Top;
    FWidth = r.Width();
    FHeight = r.Height();
    UpdateAnchorRules();
}

// Differs from FVisible: it needs a window, and IsWindowVisible is also false when a window
// further up is hidden.
bool TWinControl::Showing() const {
    return FHandle && IsWindowVisible(FHandle);
}

TRect TWinControl::ClientRect() const {
    if (FHandle) {
        TRect r;
        GetClientRect(FHandle, &r);
        return r;
    }
    // Without a window the frame is worked out from the styles it would get. With Width 100 and
    // insets of 2 on the left and right the client width is 96; with Width 3 it is held at 0
    // instead of -1.
    TCreateParams params;
    const_cast<TWinControl*>(this)->CreateParams(params);
    TRect in = kvr_detail::StyleInsets(params.Style, params.ExStyle);
    return {0, 0, std::max(FWidth - in.Left - in.Right, 0),
            std::max(FHeight - in.Top - in.Bottom, 0)};
}

TPoint TWinControl::ClientOrigin() const {
    if (FHandle) {
        TPoint p{0, 0};
        ::ClientToScreen(FHandle, &p);
        return p;
    }
    // Without a window the position is added up through the parents: an origin of (100, 50) for
    // the parent and Left 10, Top 5 here give (110, 55).
    if (!FParent) return {FLeft, FTop};
    TPoint p = FParent->ClientOrigin();
    return {p.X + FLeft, p.Y + FTop};
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    int w = AWidth, h = AHeight;
    if (!CanResize(w, h)) return;
    if (ALeft == FLeft && ATop == FTop && w == FWidth && h == FHeight) return;
    // Worked out before the fields are overwritten, after which the old size is gone.
    bool sized = w != FWidth || h != FHeight;
    if (FHandle) {
        // With a window only the window is moved here. The WM_MOVE and WM_SIZE it sends reach
        // WMMove and WMSize through Dispatch; the other branch has no such messages and must set
        // the fields, realign and call Resize itself.
        SetWindowPos(FHandle, nullptr, ALeft, ATop, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        FLeft = ALeft;
        FTop = ATop;
        FWidth = w;
        FHeight = h;
        if (sized) {
            Realign();
            if (!ComponentState().Contains(csLoading)) Resize();
        }
    }
    UpdateAnchorRules();
    RequestAlign();
}

// ---- Message handling.
void TWinControl::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_SETFOCUS:
        if (!kvr_detail::FormSetFocusedControl(this)) return;
        break;
    case WM_KILLFOCUS:
        if (FControlState.Contains(csFocusing)) return;
        break;
    case WM_NCHITTEST:
        TControl::WndProc(m);
        // A control that lets the mouse through must still catch it where a child without a window
        // lies, since that child can only get mouse messages by way of this window. The signed
        // casts matter on screens left of or above the main one: 0xFFF6 is -10, not 65526.
        if (m.Result == HTTRANSPARENT) {
            TPoint p = ScreenToClient(
                {static_cast<int16_t>(LOWORD(m.LParam)), static_cast<int16_t>(HIWORD(m.LParam))});
            if (ControlAtPos(p, false)) m.Result = HTCLIENT;
        }
        return;
    default:
        break;
    }
    // WM_MOUSEWHEEL is left out because its position is in screen coordinates, while the code
    // below expects client coordinates.
    if (IsMouseMsg(m.Msg) && m.Msg != WM_MOUSEWHEEL && FEnabled) {
        // Mouse messages over a graphic child (or captured by one) go to it.
        TControl* target = nullptr;
        // While this window has the mouse capture, the position does not count: messages go to
        // CaptureControl if it is a child of this control, otherwise to this control itself, even
        // with the pointer over another child.
        if (FHandle && GetCapture() == FHandle) {
            if (CaptureControl && CaptureControl->Parent() == this) target = CaptureControl;
        } else {
            target = ControlAtPos(
                {static_cast<int16_t>(LOWORD(m.LParam)), static_cast<int16_t>(HIWORD(m.LParam))},
                false);
        }
        if (target) {
            // The child gets its own coordinates: x = 50 with Left 30 arrives as 20. Under capture
            // the values can be negative or beyond the child's size.
            int x = static_cast<int16_t>(LOWORD(m.LParam)) - target->Left();
            int y = static_cast<int16_t>(HIWORD(m.LParam)) - target->Top();
            m.Result = target->Perform(m.Msg, m.WParam, MakeLParamPoint(x, y));
            return;
        }
    }
    TControl::WndProc(m);
}

void TWinControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_PAINT: {
        TWMPaint v(m);
        WMPaint(v);
        return;
    }
    case WM_ERASEBKGND: {
        TWMEraseBkgnd v(m);
        WMEraseBkgnd(v);
        return;
    }
    case WM_SIZE: {
        TWMSize v(m);
        WMSize(v);
        return;
    }
    case WM_MOVE: {
        TWMMove v(m);
        WMMove(v);
        return;
    }
    case WM_SETFOCUS: {
        TWMSetFocus v(m);
        WMSetFocus(v);
        return;
    }
    case WM_KILLFOCUS: {
        TWMKillFocus v(m);
        WMKillFocus(v);
        return;
    }
    case WM_COMMAND: {
        TWMCommand v(m);
        WMCommand(v);
        return;
    }
    case WM_NOTIFY:
        WMNotify(m);
        return;
    case WM_KEYDOWN: {
        TWMKey v(m);
        WMKeyDown(v);
        return;
    }
    case WM_SYSKEYDOWN: {
        TWMKey v(m);
        WMSysKeyDown(v);
        return;
    }
    case WM_KEYUP: {
        TWMKey v(m);
        WMKeyUp(v);
        return;
    }
    case WM_SYSKEYUP: {
        TWMKey v(m);
        WMSysKeyUp(v);
        return;
    }
    case WM_CHAR: {
        TWMKey v(m);
        WMChar(v);
        return;
    }
    case WM_NCDESTROY:
        WMNCDestroy(m);
        return;
    case WM_SETCURSOR:
        WMSetCursor(m);
        return;
    case WM_NCPAINT:
        // The standard frame is drawn first, so that the bevels are not painted over by it.
        DefaultHandler(m);
        PaintBevels();
        return;
    case WM_NCCALCSIZE: {
        // The default handling takes off the standard frame first; the bevel is then cut from what
        // remains. LParam points at the rectangle in both forms of this message, as
        // NCCALCSIZE_PARAMS begins with it.
        DefaultHandler(m);
        auto* r = reinterpret_cast<TRect*>(m.LParam);
        if (r && FBevelKind != bkNone) {
            // With FBevelWidth 2 and both an inner and an outer bevel, each chosen edge loses 4
            // pixels. Flat and soft bevels take a single width, here 2, whatever the inner and
            // outer settings are.
            int e = (FBevelInner != bvNone ? FBevelWidth : 0) +
                    (FBevelOuter != bvNone ? FBevelWidth : 0);
            if (FBevelKind == bkFlat || FBevelKind == bkSoft) e = FBevelWidth;
            if (FBevelEdges.Contains(beLeft)) r->Left += e;
            if (FBevelEdges.Contains(beTop)) r->Top += e;
            if (FBevelEdges.Contains(beRight)) r->Right -= e;
            if (FBevelEdges.Contains(beBottom)) r->Bottom -= e;
        }
        return;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
        if (!dis || !DoControlMsg(dis->hwndItem, m)) DefaultHandler(m);
        return;
    }
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam);
        // This message carries no window handle, only the control identifier, so the child is
        // looked up by the number CreateWindowHandle gave it.
        if (mis)
            for (TWinControl* c : FWinControls)
                if (c->HandleAllocated() &&
                    static_cast<UINT>(GetWindowLong(c->FHandle, GWL_ID)) == mis->CtlID) {
                    m.Result = c->Perform(CN_MEASUREITEM, m.WParam, m.LParam);
                    return;
                }
        DefaultHandler(m);
        return;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // LParam is 0 when the message comes from the window's own scroll bars rather than from a
        // scroll bar control.
        if (!m.LParam || !DoControlMsg(reinterpret_cast<HWND>(m.LParam), m)) DefaultHandler(m);
        return;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        if (!DoControlMsg(reinterpret_cast<HWND>(m.LParam), m)) DefaultHandler(m);
        return;
    case CN_CTLCOLORMSGBOX:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORDLG:
    case CN_CTLCOLORSCROLLBAR:
    case CN_CTLCOLORSTATIC: {
        // The child's answer to a colour request its parent sent back to it: colours are set in
        // the given DC and the background brush is returned. The brush still belongs to FBrush.
        auto dc = reinterpret_cast<HDC>(m.WParam);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(FFont->Color())));
        SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(FBrush->Color())));
        m.Result = reinterpret_cast<LRESULT>(FBrush->Handle());
        return;
    }
    case CN_KEYDOWN: {
        TWMKey v(m);
        CNKeyDown(v);
        return;
    }
    case CN_KEYUP: {
        TWMKey v(m);
        CNKeyUp(v);
        return;
    }
    case CN_CHAR: {
        TWMKey v(m);
        CNChar(v);
        return;
    }
    case CN_SYSKEYDOWN: {
        TWMKey v(m);
        CNSysKeyDown(v);
        return;
    }
    case CN_SYSCHAR: {
        TWMKey v(m);
        CNSysChar(v);
        return;
    }
    case CM_ENTER:
        CMEnter(m);
        return;
    case CM_EXIT:
        CMExit(m);
        return;
    case CM_DIALOGKEY: {
        TWMKey v(m);
        CMDialogKey(v);
        return;
    }
    case CM_DIALOGCHAR: {
        TWMKey v(m);
        CMDialogChar(v);
        return;
    }
    case CM_FOCUSCHANGED:
        CMFocusChanged(m);
        return;
    case CM_SHOWINGCHANGED:
        CMShowingChanged(m);
        return;
    case CM_RECREATEWND:
        CMRecreateWnd(m);
        return;
    case CM_CTL3DCHANGED:
        CMCtl3DChanged(m);
        return;
    case CM_PARENTCTL3DCHANGED:
        CMParentCtl3DChanged(m);
        return;
    case CM_BORDERCHANGED:
        CMBorderChanged(m);
        return;
    default:
        TControl::Dispatch(m);
        return;
    }
}

// With a window, unhandled messages go to the procedure of its class, which for a control set up
// by CreateSubClass is the native one.
void TWinControl::DefaultHandler(TMessage& m) {
    if (FHandle) {
        m.Result = CallWindowProc(FDefWndProc, FHandle, m.Msg, m.WParam, m.LParam);
        return;
    }
    TControl::DefaultHandler(m);
}

// Sends a notification back to the child it came from, shifted by CN_BASE so that WM_COMMAND
// arrives as CN_BASE + WM_COMMAND. True means only that a child got it, even if its Result is 0;
// on false the callers fall back to DefaultHandler.
bool TWinControl::DoControlMsg(HWND ControlHandle, TMessage& m) {
    TWinControl* c = FindControl(ControlHandle);
    if (!c || c == this) return false;
    m.Result = c->Perform(CN_BASE + m.Msg, m.WParam, m.LParam);
    return true;
}

void TWinControl::WMCommand(TWMCommand& m) {
    if (!m.Ctl || !DoControlMsg(m.Ctl, m.Message())) DefaultHandler(m.Message());
}
void TWinControl::WMNotify(TMessage& m) {
    auto* hdr = reinterpret_cast<NMHDR*>(m.LParam);
    if (!hdr || !DoControlMsg(hdr->hwndFrom, m)) DefaultHandler(m);
}

void TWinControl::WMNCDestroy(TMessage& m) {
    // Must come first: DefaultHandler needs FHandle to reach the window procedure, and the map is
    // erased by it too.
    DefaultHandler(m);
    WindowMap().erase(FHandle);
    FHandle = nullptr;
    FShowing = false;
}

void TWinControl::WMSetCursor(TMessage& m) {
    // Windows passes this message up from child windows as well; the handle in WParam tells
    // whether the pointer is really over this one.
    if (LOWORD(m.LParam) == HTCLIENT && reinterpret_cast<HWND>(m.WParam) == FHandle) {
        TCursor cursor = Screen ? Screen->Cursor() : crDefault;
        // A cursor set on Screen wins over all others. Otherwise the child under the pointer
        // decides, and FCursor counts only where there is none; a child with crDefault leads to
        // DefaultHandler, not to FCursor.
        if (cursor == crDefault) {
            TPoint p;
            GetCursorPos(&p);
            p = ScreenToClient(p);
            TControl* c = ControlAtPos(p, false);
            cursor = c ? c->Cursor() : FCursor;
        }
        if (cursor != crDefault) {
            ::SetCursor(cursor);
            m.Result = 1;
            return;
        }
    }
    DefaultHandler(m);
}

// ---- Painting.
void TWinControl::WMPaint(TWMPaint& m) {
    // A native control with no such children can paint itself. As soon as FControls has an entry,
    // PaintHandler is needed to draw it on top.
    if (!FControlState.Contains(csCustomPaint) && FControls.empty()) {
        DefaultHandler(m.Message());
        return;
    }
    PaintHandler(m);
}

void TWinControl::PaintHandler(TWMPaint& m) {
    kvr_detail::FreeDeviceContexts();
    HDC dc = m.DC;
    PAINTSTRUCT ps;
    // A DC passed with the message, as PaintTo does, belongs to the sender, so BeginPaint and
    // EndPaint are used only when there is none. The scope guard calls EndPaint even if painting
    // throws.
    if (!dc) dc = BeginPaint(FHandle, &ps);
    auto restore = ScopeExit([&] {
        if (!m.DC) EndPaint(FHandle, &ps);
    });
    PaintWindow(dc);
    PaintControls(dc, nullptr);
}

void TWinControl::PaintWindow(HDC DC) {
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    DefaultHandler(m);
}

// Draws the children without a window, from First on, or all of them if First is null or not in
// the list.
void TWinControl::PaintControls(HDC DC, TControl* First) {
    size_t start = 0;
    if (First) {
        auto it = std::find(FControls.begin(), FControls.end(), First);
        start = it == FControls.end() ? 0 : static_cast<size_t>(it - FControls.begin());
    }
    // Works on a copy, so that a paint handler changing FControls does not upset the loop.
    std::vector<TControl*> controls = FControls;
    for (size_t i = start; i < controls.size(); ++i) {
        TControl* c = controls[i];
        bool designVisible = c->ComponentState().Contains(csDesigning) &&
                             !c->ControlStyle().Contains(csNoDesignVisible);
        if (!c->Visible() && !designVisible) continue;
        TRect clip;
        GetClipBox(DC, &clip);
        TRect bounds = c->BoundsRect(), common;
        if (!IntersectRect(&common, &clip, &bounds)) continue;
        int saved = SaveDC(DC);
        // Moves the origin so that the child draws from (0, 0): with Left 30 and Top 20 that point
        // lands on (30, 20) of this control. Clipping keeps it inside its bounds, and RestoreDC
        // undoes both before the next child.
        OffsetViewportOrgEx(DC, c->Left(), c->Top(), nullptr);
        IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
        auto restore = ScopeExit([&] { RestoreDC(DC, saved); });
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    }
}

void TWinControl::WMEraseBkgnd(TWMEraseBkgnd& m) {
    TRect r = ClientRect();
    FillRect(m.DC, &r, FBrush->Handle());
    // A nonzero result tells Windows that the background is done and need not be erased again.
    m.Result = 1;
}

void TWinControl::PaintBevels() {
    if (!FHandle || FBevelKind == bkNone) return;
    // This DC covers the whole window, frame included, with its origin at the top left corner, so
    // the bevel lands in the strip WM_NCCALCSIZE kept out of the client area.
    HDC dc = GetWindowDC(FHandle);
    TRect r{0, 0, FWidth, FHeight};
    TRect in = kvr_detail::StyleInsets(static_cast<DWORD>(GetWindowLong(FHandle, GWL_STYLE)),
                                       static_cast<DWORD>(GetWindowLong(FHandle, GWL_EXSTYLE)));
    (void)in;
    UINT edges = 0;
    if (FBevelEdges.Contains(beLeft)) edges |= BF_LEFT;
    if (FBevelEdges.Contains(beTop)) edges |= BF_TOP;
    if (FBevelEdges.Contains(beRight)) edges |= BF_RIGHT;
    if (FBevelEdges.Contains(beBottom)) edges |= BF_BOTTOM;
    UINT edge = 0;
    if (FBevelInner == bvLowered) edge |= BDR_SUNKENINNER;
    if (FBevelInner == bvRaised) edge |= BDR_RAISEDINNER;
    if (FBevelOuter == bvLowered) edge |= BDR_SUNKENOUTER;
    if (FBevelOuter == bvRaised) edge |= BDR_RAISEDOUTER;
    UINT flags = edges | BF_ADJUST;
    if (FBevelKind == bkSoft) flags |= BF_SOFT;
    if (FBevelKind == bkFlat) flags |= BF_FLAT;
    DrawEdge(dc, &r, edge, flags);
    ReleaseDC(FHandle, dc);
}

void TWinControl::Invalidate() {
    // An opaque control covers its whole area itself, so erasing first would only cause flicker.
    if (FHandle) InvalidateRect(FHandle, nullptr, FControlStyle.Contains(csOpaque) ? FALSE : TRUE);
}
void TWinControl::InvalidateControl(bool isVisible, bool isOpaque) {
    if (FHandle) {
        (void)isVisible;
        InvalidateRect(FHandle, nullptr, isOpaque ? FALSE : TRUE);
    }
}
void TWinControl::Update() {
    if (FHandle) UpdateWindow(FHandle);
}
void TWinControl::Repaint() {
    if (FHandle)
        RedrawWindow(FHandle, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    // RedrawWindow with these flags only marks the window, its frame and child windows as needing
    // paint; Update then has this window painted without waiting for the message loop.
    Update();
}

void TWinControl::PaintTo(HDC dc, int X, int Y) {
    if (!FHandle) return;
    int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, X, Y, nullptr);
    // The DC travels in WParam, so WMPaint and PaintHandler draw into it instead of the screen,
    // shifted by X and Y. Without a window nothing is drawn.
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
    WindowProc(m);
    RestoreDC(dc, saved);
}
