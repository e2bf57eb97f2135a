// The small classes, the control canvas and TControl.
#include "controls/ControlsPrivate.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "controls/Forms.h"
#include "rtl/ScopeGuard.h"

namespace kvr_ctl {

// The map is built on the first call, so code that runs during static initialisation of another
// source file can use it too.
std::unordered_map<HWND, TWinControl*>& WindowMap() {
    static std::unordered_map<HWND, TWinControl*> map;
    return map;
}
// SetCaptureControl sets this only for a control without a window of its own, while the parent's
// window holds the system capture. For a windowed control it stays null and GetCaptureControl
// finds the control through its window. The pointer doesn't own the control.
TControl* CaptureControl = nullptr;
// Not owned: BeforeDestruction and the destructor both clear it, so it doesn't outlive the control
// it points to.
TControl* MouseInControl = nullptr;
UINT_PTR NextControlId = 100;

// Holds the canvases whose DC came from CreateHandle. CreateHandle inserts and FreeHandle erases;
// a DC lent through PaintOn is not entered here.
std::unordered_set<TControlCanvas*>& CanvasesWithDC() {
    static std::unordered_set<TControlCanvas*> set;
    return set;
}

[[noreturn]] void NoParentWindow(const TControl* control) {
    throw EInvalidOperation("Control '" + control->Name() + "' has no parent window");
}

} // namespace kvr_ctl

using namespace kvr_ctl;

namespace kvr_detail {
// Frees every DC that a control canvas made for itself (before windows and surfaces change).
void FreeDeviceContexts() {
    // Works on a copy because FreeHandle erases the canvas from the set, which would invalidate
    // the iterator of a loop over the set itself.
    std::vector<TControlCanvas*> all(CanvasesWithDC().begin(), CanvasesWithDC().end());
    for (TControlCanvas* c : all)
        c->FreeHandle();
}
} // namespace kvr_detail

// The key flags of a mouse message have no bit for Alt, so that one comes from GetKeyState, whose
// result is negative while the key is down.
TShiftState KeysToShiftState(WPARAM keys) {
    TShiftState s;
    if (keys & MK_SHIFT) s.Include(ssShift);
    if (keys & MK_CONTROL) s.Include(ssCtrl);
    if (keys & MK_LBUTTON) s.Include(ssLeft);
    if (keys & MK_RBUTTON) s.Include(ssRight);
    if (keys & MK_MBUTTON) s.Include(ssMiddle);
    if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
    return s;
}

TShiftState KeyboardShiftState() {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
    return s;
}

TShiftState KeyDataToShiftState(LPARAM keyData) {
    // Alt comes with the key message (its context bit), not from the keyboard state.
    TShiftState s = KeyboardShiftState();
    // KeyboardShiftState may have set Alt from the keyboard, so it is cleared first and the
    // message alone decides.
    s.Exclude(ssAlt);
    if (keyData & 0x20000000) s.Include(ssAlt);
    return s;
}

// The first '&' that is not doubled decides, and later ones are not looked at. "&&" stands for a
// literal ampersand and is skipped as a pair: in "R&&D &Save" the scan passes both characters of
// the pair and then compares 'S'. An '&' at the very end marks nothing, and the comparison ignores
// case.
bool IsAccel(WORD virtKey, const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return toupper(static_cast<unsigned char>(caption[i + 1])) == toupper(virtKey & 0xFF);
    }
    return false;
}

// Built once on the first call, so the returned address stays valid and the same for all callers.
PTypeInfo TypeInfoTBorderStyle() {
    static const TTypeInfo info = [] {
        TTypeInfo t = kvr_detail::MakeEnumTypeInfo("TBorderStyle", "bsNone, bsSingle", nullptr);
        t.Data.BaseType = TypeInfo<TFormBorderStyle>();
        return t;
    }();
    return &info;
}

// ---- Small classes.
KVR_IMPLEMENT_CLASS(TDragObject, TObject) {}
KVR_IMPLEMENT_CLASS(TDragDockObject, TDragObject) {}

KVR_IMPLEMENT_CLASS(TSizeConstraints, TPersistent) {
    // Left and right of each pair matter to the setters: setting one limit can move its opposite,
    // so the value read back may differ from the one set earlier.
    info.Properties = {
        Prop<&TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight>("MaxHeight")
            .WithDefault(0),
        Prop<&TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth>("MaxWidth")
            .WithDefault(0),
        Prop<&TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight>("MinHeight")
            .WithDefault(0),
        Prop<&TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth>("MinWidth")
            .WithDefault(0),
    };
}

// Copies the fields directly rather than through the setters, so no limit is adjusted against a
// half-copied partner and Change runs once for all four. A source of another type goes to the base
// class.
void TSizeConstraints::Assign(TPersistent* source) {
    if (auto* s = dynamic_cast<TSizeConstraints*>(source)) {
        FMaxHeight = s->FMaxHeight;
        FMaxWidth = s->FMaxWidth;
        FMinHeight = s->FMinHeight;
        FMinWidth = s->FMinWidth;
        Change();
        return;
    }
    TPersistent::Assign(source);
}

// Zero means no limit, and a negative value becomes zero. The limit set last wins: with a minimum
// of 50, setting the maximum to 30 pulls the minimum down to 30. The partner field is written
// directly, so Change runs once, when both agree.
void TSizeConstraints::SetMaxHeight(TConstraintSize v) {
    v = std::max(v, 0);
    if (v == FMaxHeight) return;
    FMaxHeight = v;
    if (v > 0 && v < FMinHeight) FMinHeight = v;
    Change();
}
void TSizeConstraints::SetMaxWidth(TConstraintSize v) {
    v = std::max(v, 0);
    if (v == FMaxWidth) return;
    FMaxWidth = v;
    if (v > 0 && v < FMinWidth) FMinWidth = v;
    Change();
}
// The mirror of SetMaxHeight: with a maximum of 30, setting the minimum to 50 raises the maximum
// to 50. A maximum of zero is no limit and must stay zero, hence the extra test.
void TSizeConstraints::SetMinHeight(TConstraintSize v) {
    v = std::max(v, 0);
    if (v == FMinHeight) return;
    FMinHeight = v;
    if (FMaxHeight > 0 && v > FMaxHeight) FMaxHeight = v;
    Change();
}
void TSizeConstraints::SetMinWidth(TConstraintSize v) {
    v = std::max(v, 0);
    if (v == FMinWidth) return;
    FMinWidth = v;
    if (FMaxWidth > 0 && v > FMaxWidth) FMaxWidth = v;
    Change();
}
TPersistent* TSizeConstraints::GetOwner() const {
    return FControl;
}
// For the object made by TControl::Constraints this leads to ConstraintsChanged, which fits the
// control to the new limits at once.
void TSizeConstraints::Change() {
    OnChange(this);
}

// ---- TControlCanvas.
KVR_IMPLEMENT_CLASS(TControlCanvas, TCanvas) {}

// Besides releasing the DC, this takes the canvas out of CanvasesWithDC; otherwise
// FreeDeviceContexts would later call a destroyed object.
TControlCanvas::~TControlCanvas() {
    FreeHandle();
}

// A DC made for the old control carries that control's window, origin and clipping, so it is
// dropped before the switch and the next CreateHandle starts from the new control.
void TControlCanvas::SetControl(TControl* control) {
    if (FControl == control) return;
    FreeHandle();
    FControl = control;
}

// Releases only a DC that CreateHandle made; one lent through PaintOn never gets into
// FDeviceContext. The field is cleared before anything else, so a nested call returns at once, and
// the canvas lets go of the DC before it is released.
void TControlCanvas::FreeHandle() {
    if (!FDeviceContext) return;
    HDC dc = FDeviceContext;
    FDeviceContext = nullptr;
    CanvasesWithDC().erase(this);
    SetHandle(nullptr);
    ReleaseDC(nullptr, dc);
}

// Draws on a DC that belongs to the caller and is not released here. The canvas's own DC goes
// first, so that it isn't lost when the handle is replaced. The scope guard detaches the DC and
// unlocks the canvas even if paint throws.
void TControlCanvas::PaintOn(HDC dc, const std::function<void()>& paint) {
    FreeHandle();
    Lock();
    SetHandle(dc);
    auto release = ScopeExit([this] {
        SetHandle(nullptr);
        Unlock();
    });
    paint();
}

// Picks the DC by what the control is: a windowed control draws in its own window, any other in
// its parent's window, and one with no window to draw in gets a surface where nothing shows.
void TControlCanvas::CreateHandle() {
    HDC dc = nullptr;
    if (auto* wc = dynamic_cast<TWinControl*>(FControl)) {
        dc = GetDC(wc->Handle());
    } else if (FControl && FControl->Parent() && FControl->Parent()->HandleAllocated()) {
        dc = GetDC(FControl->Parent()->Handle());
        // The origin must move before the clip is set, because the clip rectangle is given in the
        // shifted coordinates. For a control at (20, 10) of 100 by 30, drawing at (0, 0) lands on
        // the parent's (20, 10), and the clip covers 20 to 120 across and 10 to 40 down.
        OffsetViewportOrgEx(dc, FControl->Left(), FControl->Top(), nullptr);
        IntersectClipRect(dc, 0, 0, FControl->Width(), FControl->Height());
    } else {
        // Nowhere to show yet: draw into a scratch surface rather than fail.
        static TSurface scratch(1, 1);
        dc = CreateSurfaceDC(&scratch);
        // The empty clip rectangle keeps all drawing off the scratch surface, which is shared by
        // every canvas that ends up here.
        IntersectClipRect(dc, 0, 0, 0, 0);
    }
    FDeviceContext = dc;
    // Registered so that FreeDeviceContexts can find this DC when windows or surfaces are about to
    // change.
    CanvasesWithDC().insert(this);
    SetHandle(dc);
}

// ---- TControl.
namespace {
bool HintStored(const TObject* o) {
    return static_cast<const TControl*>(o)->IsHintStored();
}
} // namespace

KVR_IMPLEMENT_CLASS(TControl, TComponent) {
    // Left and Top are read through StoredLeft and StoredTop, which may add the parent's scroll
    // offset, but are written through the plain setters.
    info.Properties = {
        Prop<&TControl::StoredLeft, &TControl::SetLeft>("Left"),
        Prop<&TControl::StoredTop, &TControl::SetTop>("Top"),
        Prop<&TControl::Width, &TControl::SetWidth>("Width"),
        Prop<&TControl::Height, &TControl::SetHeight>("Height"),
        Prop<&TControl::Cursor, &TControl::SetCursor>("Cursor", TypeInfoTCursor())
            .WithDefault(crDefault),
        Prop<&TControl::Hint, &TControl::SetHint>("Hint").Stored(&HintStored),
    };
}

namespace {
// Tells whether a mouse message that reached a window is really meant for a control drawn on it.
// Wheel messages are left out because they carry screen coordinates, while ControlAtPos is given a
// point in the window.
bool ForGraphicChild(TControl* control, const TMessage& m) {
    if (!IsMouseMsg(m.Msg) || m.Msg == WM_MOUSEWHEEL) return false;
    auto* w = dynamic_cast<TWinControl*>(control);
    if (!w) return false;
    // While the window holds the capture, the mouse messages are its own, whatever lies under the
    // pointer.
    if (w->HandleAllocated() && GetCapture() == w->Handle()) return false;
    // The signed 16-bit casts keep points left of or above the window negative: a word of 0xFFFF
    // reads as -1, not 65535.
    return w->ControlAtPos(
               {static_cast<int16_t>(LOWORD(m.LParam)), static_cast<int16_t>(HIWORD(m.LParam))},
               false) != nullptr;
}
} // namespace

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    // The form designer comes before the control's own WndProc: controls that handle the
    // mouse there (buttons, edits, lists) must not react to it at design time.
    // The mouse over a graphic child is the child's: the window passes it on, and the
    // designer sees it there.
    WindowProc = [this](TMessage& m) {
        // Perform calls WindowProc rather than WndProc, so messages sent from code pass through
        // this hook as well. When DesignHook returns true the message ends here and WndProc
        // doesn't see it.
        if (ComponentState().Contains(csDesigning) && !ForGraphicChild(this, m)) {
            TCustomForm* form = GetParentForm(this);
            if (form && form->DesignHook && form->DesignHook(this, m)) return;
        }
        WndProc(m);
    };
    FFont = TFont::Create();
    // From here on a change to the font, by whatever route, reaches FontChanged, which also
    // decides whether the control still follows its parent's font.
    FFont->OnChange = MethodOf<&TControl::FontChanged>(this);
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
}

namespace {
// Only while written: elsewhere Left and Top are where the control is now.
TPoint WrittenScrollOffset(const TControl* control) {
    // The offset applies only to an unaligned control with a parent. With a parent offset of 50
    // down, a control whose FTop is now -30 is written as 20, so the scroll position of the moment
    // doesn't end up in the stored layout.
    if (!control->ComponentState().Contains(csWriting) || !control->Parent() ||
        control->Align() != alNone)
        return {0, 0};
    return control->Parent()->ChildScrollOffset();
}
} // namespace

int TControl::StoredLeft() const {
    return FLeft + WrittenScrollOffset(this).X;
}

int TControl::StoredTop() const {
    return FTop + WrittenScrollOffset(this).Y;
}

TControl::~TControl() {
    // Message handlers further up the call stack may hold this token from AliveToken. Setting it
    // to false tells them the object is gone, so they can return without touching its members.
    if (FAlive) *FAlive = false;
    // These steps repeat part of BeforeDestruction, so that no pointer to this control stays
    // behind even if the destructor runs without it.
    if (CaptureControl == this) CaptureControl = nullptr;
    if (MouseInControl == this) MouseInControl = nullptr;
    if (FParent) FParent->RemoveControl(this);
    FFont->Free();
    if (FConstraints) FConstraints->Free();
}

// Made on first use, also from a const caller, and freed by the destructor. CanResize tests the
// field instead of calling this, so a control without limits doesn't create the object just by
// being resized.
TSizeConstraints* TControl::Constraints() const {
    if (!FConstraints) {
        auto* self = const_cast<TControl*>(this);
        FConstraints = TSizeConstraints::Create(self);
        FConstraints->OnChange = MethodOf<&TControl::ConstraintsChanged>(self);
    }
    return FConstraints;
}

// Runs while the object still has its full type. In ~TControl the cast to TWinControl would
// already fail, so the focus has to be dealt with here.
void TControl::BeforeDestruction() {
    Destroying();
    if (FAction) FAction->UnRegisterChanges(this);
    if (CaptureControl == this) SetCaptureControl(nullptr);
    if (MouseInControl == this) MouseInControl = nullptr;
    if (FParent) {
        // The focus moves away before RemoveControl, while the control is still linked to its
        // parent.
        if (auto* wc = dynamic_cast<TWinControl*>(this)) kvr_detail::DefocusControl(wc, true);
        FParent->RemoveControl(this);
    }
    TComponent::BeforeDestruction();
}

// Handles the message before returning, without a queue. The result is 0 unless a handler sets it.
// As it goes through WindowProc, a replacement installed there sees the message too.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    WindowProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message) {
    bool mouse = IsMouseMsg(Message.Msg);
    // Only mouse and key messages are dropped; notifications, text and size messages still reach a
    // disabled control.
    if ((mouse || ::IsKeyMsg(Message.Msg)) && !FEnabled) return; // the one place input stops
    if (mouse) {
        if (!FControlStyle.Contains(csDoubleClicks)) {
            // Without csDoubleClicks a double click becomes a second press. The distance between
            // the two codes is the same for all three buttons, so one subtraction serves them all:
            // WM_RBUTTONDBLCLK, 0x206, less 2 gives WM_RBUTTONDOWN, 0x204.
            if (Message.Msg == WM_LBUTTONDBLCLK || Message.Msg == WM_RBUTTONDBLCLK ||
                Message.Msg == WM_MBUTTONDBLCLK)
                Message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
        }
        switch (Message.Msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // Recorded before the handlers run; WMCancelMode reads it to know whether a press is
            // still waiting for its release.
            FControlState.Include(csLButtonDown);
            break;
        case WM_LBUTTONUP:
            FControlState.Exclude(csLButtonDown);
            break;
        default:
            break;
        }
    }
    Dispatch(Message);
}

// Sends each message to its handler. Messages without a case, CM_SHOWHINTCHANGED and
// CM_BIDIMODECHANGED among them, go to DefaultHandler.
void TControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_LBUTTONDOWN: {
        TWMMouse v(m);
        WMLButtonDown(v);
        return;
    }
    case WM_LBUTTONDBLCLK: {
        TWMMouse v(m);
        WMLButtonDblClk(v);
        return;
    }
    case WM_LBUTTONUP: {
        TWMMouse v(m);
        WMLButtonUp(v);
        return;
    }
    case WM_RBUTTONDOWN: {
        TWMMouse v(m);
        WMRButtonDown(v);
        return;
    }
    case WM_RBUTTONDBLCLK: {
        TWMMouse v(m);
        WMRButtonDblClk(v);
        return;
    }
    case WM_RBUTTONUP: {
        TWMMouse v(m);
        WMRButtonUp(v);
        return;
    }
    case WM_MBUTTONDOWN: {
        TWMMouse v(m);
        WMMButtonDown(v);
        return;
    }
    case WM_MBUTTONDBLCLK: {
        TWMMouse v(m);
        WMMButtonDblClk(v);
        return;
    }
    case WM_MBUTTONUP: {
        TWMMouse v(m);
        WMMButtonUp(v);
        return;
    }
    case WM_MOUSEMOVE: {
        TWMMouse v(m);
        WMMouseMove(v);
        return;
    }
    case WM_CONTEXTMENU:
        WMContextMenu(m);
        return;
    case WM_MOUSEWHEEL: {
        TWMMouseWheel v(m);
        WMMouseWheel(v);
        return;
    }
    case WM_CANCELMODE:
        WMCancelMode(m);
        return;
    case WM_WINDOWPOSCHANGED:
        WMWindowPosChanged(m);
        return;
    case CM_ENABLEDCHANGED:
        CMEnabledChanged(m);
        return;
    case CM_VISIBLECHANGED:
        CMVisibleChanged(m);
        return;
    case CM_TEXTCHANGED:
        CMTextChanged(m);
        return;
    case CM_FONTCHANGED:
        CMFontChanged(m);
        return;
    case CM_COLORCHANGED:
        CMColorChanged(m);
        return;
    case CM_PARENTFONTCHANGED:
        CMParentFontChanged(m);
        return;
    case CM_PARENTCOLORCHANGED:
        CMParentColorChanged(m);
        return;
    case CM_PARENTSHOWHINTCHANGED:
        CMParentShowHintChanged(m);
        return;
    case CM_PARENTBIDIMODECHANGED:
        CMParentBiDiModeChanged(m);
        return;
    case CM_MOUSEENTER:
        CMMouseEnter(m);
        return;
    case CM_MOUSELEAVE:
        CMMouseLeave(m);
        return;
    case CM_HITTEST:
        CMHitTest(m);
        return;
    case CM_CURSORCHANGED:
        CMCursorChanged(m);
        return;
    default:
        DefaultHandler(m);
        return;
    }
}

// Keeps the text in FText for controls that have no window to hold it. Other messages leave Result
// as it came in.
void TControl::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
    case WM_GETTEXT:
        m.Result = CopyTextToBuffer(FText, m.WParam, m.LParam);
        return;
    case WM_GETTEXTLENGTH:
        m.Result = static_cast<LRESULT>(FText.size());
        return;
    case WM_SETTEXT:
        // A null pointer clears the text. The characters are copied, so the sender's buffer need
        // only last for the call.
        FText = m.LParam ? reinterpret_cast<const char*>(m.LParam) : "";
        m.Result = TRUE;
        return;
    default:
        return;
    }
}

// ---- Parent and bounds.
void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (FParent) FParent->RemoveControl(this);
    if (AParent) {
        AParent->InsertControl(this);
        UpdateAnchorRules();
    }
}

TComponent* TControl::GetParentComponent() const {
    return FParent;
}
// A value that isn't a TWinControl, null included, leaves the parent unchanged.
void TControl::SetParentComponent(TComponent* value) {
    if (auto* wc = dynamic_cast<TWinControl*>(value)) SetParent(wc);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    int w = AWidth, h = AHeight;
    // CanResize works on copies and may change them. If it refuses, the position stays as it was
    // too, not just the size.
    if (!CanResize(w, h)) return;
    // Compares the size after the limits were applied: asking for 500 when the control is already
    // at its maximum of 300, in the same place, does nothing and raises no events.
    if (ALeft == FLeft && ATop == FTop && w == FWidth && h == FHeight) return;
    // The old area must be marked while the fields still hold the old bounds. It is passed as not
    // opaque so that the background is erased where the control used to be.
    InvalidateControl(FVisible, false);
    FLeft = ALeft;
    FTop = ATop;
    FWidth = w;
    FHeight = h;
    UpdateAnchorRules();
    Invalidate();
    // Sent once all four fields hold the new bounds, so a handler that reads them sees the final
    // values.
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
    RequestAlign();
    if (!ComponentState().Contains(csLoading)) Resize();
}

// OnCanResize speaks first and may change the size or refuse it. Then the limits apply, the
// maximum before the minimum, so the minimum wins if ConstrainedResize leaves them in conflict:
// with a maximum of 30 and a minimum of 50, a width of 40 becomes 30 and then 50. Negative sizes
// end as 0.
bool TControl::CanResize(int& NewWidth, int& NewHeight) {
    bool ok = true;
    if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, ok);
    if (!ok) return false;
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    if (FConstraints) {
        minW = FConstraints->MinWidth();
        minH = FConstraints->MinHeight();
        maxW = FConstraints->MaxWidth();
        maxH = FConstraints->MaxHeight();
    }
    ConstrainedResize(minW, minH, maxW, maxH);
    if (maxW > 0 && NewWidth > maxW) NewWidth = maxW;
    if (minW > 0 && NewWidth < minW) NewWidth = minW;
    if (maxH > 0 && NewHeight > maxH) NewHeight = maxH;
    if (minH > 0 && NewHeight < minH) NewHeight = minH;
    if (NewWidth < 0) NewWidth = 0;
    if (NewHeight < 0) NewHeight = 0;
    return true;
}

// The limits come by reference, so a handler can tighten or lift them for this one resize without
// changing the stored constraints. Zero means no limit.
void TControl::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {
    if (OnConstrainedResize) OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

// Hands the present bounds to SetBounds again, where CanResize applies the new limits. If the size
// still fits, nothing happens.
void TControl::ConstraintsChanged(TObject*) {
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

// Only stores the bounds: unlike SetBounds it checks no limits, repaints nothing and raises no
// events.
void TControl::UpdateBoundsRect(const TRect& r) {
    FLeft = r.Left;
    FTop = r.Top;
    FWidth = r.Width();
    FHeight = r.Height();
}

// Records the control's bounds together with the parent's client size, as one matching pair.
// During loading the record is put off until Loaded takes it, since the bounds and the parent's
// size may still change.
void TControl::UpdateAnchorRules() {
    if (FAnchoring || ComponentState().Contains(csLoading)) return;
    FAnchorBounds = BoundsRect();
    if (FParent) {
        TRect c = FParent->ClientRect();
        FAnchorParentSize = {c.Width(), c.Height()};
    }
}

TRect TControl::ClientRect() const {
    return {0, 0, FWidth, FHeight};
}

void TControl::SetClientSize(int width, int height) {
    TRect c = ClientRect();
    // The difference between the outer size and the client area is kept and the wanted size added.
    // With a width of 200 and a client width of 184, asking for 300 gives 316.
    SetBounds(FLeft, FTop, AddClamped(SubClamped(FWidth, c.Right), width),
              AddClamped(SubClamped(FHeight, c.Bottom), height));
}
void TControl::SetClientWidth(int value) {
    SetClientSize(value, ClientHeight());
}
void TControl::SetClientHeight(int value) {
    SetClientSize(ClientWidth(), value);
}

// Adds the control's position to its parent's origin: a control at (10, 20) in a parent whose
// client area starts at (100, 200) gives (110, 220). Without a parent this throws, and so do
// ClientToScreen and ScreenToClient.
TPoint TControl::ClientOrigin() const {
    if (!FParent) NoParentWindow(this);
    TPoint p = FParent->ClientOrigin();
    return {p.X + FLeft, p.Y + FTop};
}
TPoint TControl::ClientToScreen(TPoint p) const {
    TPoint o = ClientOrigin();
    return {p.X + o.X, p.Y + o.Y};
}
TPoint TControl::ScreenToClient(TPoint p) const {
    TPoint o = ClientOrigin();
    return {p.X - o.X, p.Y - o.Y};
}

// An edge alignment holds three sides, leaving free only the one opposite the edge. alClient holds
// all four, and any other value gives the plain left and top.
TAnchors TControl::AlignAnchors(TAlign align) {
    switch (align) {
    case alTop:
        return {akLeft, akTop, akRight};
    case alBottom:
        return {akLeft, akRight, akBottom};
    case alLeft:
        return {akLeft, akTop, akBottom};
    case alRight:
        return {akRight, akTop, akBottom};
    case alClient:
        return {akLeft, akTop, akRight, akBottom};
    default:
        return {akLeft, akTop};
    }
}

void TControl::SetAlign(TAlign value) {
    if (FAlign == value) return;
    TAlign old = FAlign;
    FAlign = value;
    // Aligned, a control takes the anchors of its edge; back to none, the plain ones.
    if (value != alNone)
        FAnchors = AlignAnchors(value);
    else if (old != alNone)
        FAnchors = AlignAnchors(alNone);
    RequestAlign();
}

void TControl::SetAnchors(TAnchors value) {
    if (FAnchors == value) return;
    FAnchors = value;
    // The new anchors must count from where the control is now, not from bounds recorded under the
    // old ones.
    UpdateAnchorRules();
}

void TControl::SetAutoSize(bool value) {
    if (FAutoSize == value) return;
    FAutoSize = value;
    // Switching it off leaves the size as it is; only switching it on measures again.
    if (value) AdjustSize();
}

void TControl::AdjustSize() {}

void TControl::RequestAlign() {
    if (FParent) FParent->Realign();
}

// ---- State.
void TControl::SetVisible(bool value) {
    if (FVisible == value) return;
    // Runs before the field changes, so it still sees the old state; CM_VISIBLECHANGED comes after
    // and sees the new one.
    VisibleChanging();
    FVisible = value;
    Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
    RequestAlign();
}

// One hidden ancestor is enough to make this false, and so is having no parent.
bool TControl::Showing() const {
    return FVisible && FParent && FParent->Showing();
}
void TControl::Show() {
    // The parents are told first, so each container up the chain can bring its part into view
    // before the control becomes visible.
    if (FParent) FParent->ShowControl(this);
    SetVisible(true);
}

// Passes the request upward with this control in place of the child, so each level hears about its
// own direct child.
void TWinControl::ShowControl(TControl* /*control*/) {
    if (Parent()) Parent()->ShowControl(this);
}
void TControl::Hide() {
    SetVisible(false);
}

void TControl::SetEnabled(bool value) {
    if (FEnabled == value) return;
    FEnabled = value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

// Asks by message rather than reading FText, so a control that keeps its text elsewhere can answer
// in its own way.
TCaption TControl::GetText() const {
    auto* self = const_cast<TControl*>(this);
    LRESULT len = self->Perform(WM_GETTEXTLENGTH, 0, 0);
    if (len <= 0) return {};
    // One character more than the length, since the count given to WM_GETTEXT includes the closing
    // zero.
    std::string text(static_cast<size_t>(len) + 1, '\0');
    LRESULT got = self->Perform(WM_GETTEXT, static_cast<WPARAM>(len + 1),
                                reinterpret_cast<LPARAM>(text.data()));
    // The answer is held between 0 and len, so the string drops the closing zero and can't grow
    // past what was reported.
    text.resize(static_cast<size_t>(std::clamp<LRESULT>(got, 0, len)));
    return text;
}

void TControl::SetText(const TCaption& value) {
    if (GetText() != value) SetTextBuf(value);
}

// Sends both messages even if the text is the same; SetText is the one that compares.
// CM_TEXTCHANGED comes second so that its handler finds the new text in place.
void TControl::SetTextBuf(const std::string& text) {
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::FontChanged(TObject*) {
    // A change that doesn't come from CMParentFontChanged makes the font the control's own, so it
    // stops following the parent.
    if (!FApplyingParentFont) FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

// The flag is set before the message because CMParentFontChanged ignores it otherwise. While the
// component is being read nothing is sent; Loaded catches up. The other SetParent... properties
// work the same way.
void TControl::SetParentFont(bool value) {
    if (FParentFont == value) return;
    FParentFont = value;
    if (value && FParent && !ComponentState().Contains(csReading))
        Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetColor(TColor value) {
    if (FColor == value) {
        // Setting a color explicitly detaches the control from its parent's color, even when the
        // value is already the same.
        FParentColor = false;
        return;
    }
    FColor = value;
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool value) {
    if (FParentColor == value) return;
    FParentColor = value;
    if (value && FParent && !ComponentState().Contains(csReading))
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor value) {
    if (FCursor == value) return;
    FCursor = value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool value) {
    // Cleared before the comparison: an explicit value ends the link to the parent even if it
    // changes nothing. SetBiDiMode does the same.
    FParentShowHint = false;
    if (FShowHint == value) return;
    FShowHint = value;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool value) {
    if (FParentShowHint == value) return;
    FParentShowHint = value;
    if (value && FParent && !ComponentState().Contains(csReading))
        Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TPopupMenu* value) {
    SetWatched(FPopupMenu, value);
}

void TControl::SetBiDiMode(TBiDiMode value) {
    FParentBiDiMode = false;
    if (FBiDiMode == value) return;
    FBiDiMode = value;
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool value) {
    if (FParentBiDiMode == value) return;
    FParentBiDiMode = value;
    if (value && FParent && !ComponentState().Contains(csReading))
        Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

// Drops the pointers to a menu or action that is going away, so they are not used after it is
// freed.
void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) {
        if (AComponent == FPopupMenu) FPopupMenu = nullptr;
        if (AComponent == FAction) {
            FAction->UnRegisterChanges(this);
            FAction = nullptr;
        }
    }
}

void TControl::Loaded() {
    TComponent::Loaded();
    // The parent-following setters sent nothing while the component was being read, so the values
    // are fetched from the parent now.
    if (FParent) {
        if (FParentColor) Perform(CM_PARENTCOLORCHANGED, 0, 0);
        if (FParentFont) Perform(CM_PARENTFONTCHANGED, 0, 0);
        if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        if (FParentBiDiMode) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    }
    UpdateAnchorRules();
}

// ---- Mouse capture.
bool TControl::MouseCapture() const {
    return GetCaptureControl() == this;
}
void TControl::SetMouseCapture(bool value) {
    // A control that doesn't hold the capture returns here when asked to release it, so it can't
    // take the capture away from another.
    if (MouseCapture() == value) return;
    SetCaptureControl(value ? this : nullptr);
}

// CaptureControl counts only while its parent's window really holds the system capture. If the
// system has moved the capture elsewhere, the old pointer is ignored.
TControl* GetCaptureControl() {
    TWinControl* result = FindControl(GetCapture());
    if (result && CaptureControl && CaptureControl->Parent() == result) return CaptureControl;
    return result;
}

void SetCaptureControl(TControl* control) {
    // The old capture ends first in every case, so null simply releases it.
    ReleaseCapture();
    CaptureControl = nullptr;
    if (!control) return;
    auto* wc = dynamic_cast<TWinControl*>(control);
    if (!wc) {
        // Without a parent window there is nothing to capture with, so the control ends up without
        // the capture and no error is raised.
        if (!control->Parent() || !control->Parent()->HandleAllocated()) return;
        CaptureControl = control;
        wc = control->Parent();
    }
    SetCapture(wc->Handle());
}

// ---- Painting and z-order.
void TControl::InvalidateControl(bool isVisible, bool isOpaque) {
    if (!isVisible || !FParent || !FParent->HandleAllocated()) return;
    TRect r = BoundsRect();
    InvalidateRect(FParent->Handle(), &r, isOpaque ? FALSE : TRUE);
}

void TControl::Invalidate() {
    InvalidateControl(FVisible, FControlStyle.Contains(csOpaque));
}
void TControl::Update() {
    if (FParent) FParent->Update();
}
void TControl::Repaint() {
    Invalidate();
    Update();
}

// The index among all of the parent's controls, or -1 without a parent.
int TControl::ZOrderPosition() const {
    if (!FParent) return -1;
    for (int i = 0; i < FParent->ControlCount(); ++i)
        if (FParent->Controls(i) == this) return i;
    return -1;
}

// The end of a list is the top. Windowed controls and the others are kept in separate lists, so a
// control moves only among its own kind. For a windowed one the system's order must follow the
// list; the others only need repainting.
void TControl::SetZOrder(bool topMost) {
    if (!FParent) return;
    auto move = [&](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        if (topMost)
            list.push_back(item);
        else
            list.insert(list.begin(), item);
    };
    if (auto* wc = dynamic_cast<TWinControl*>(this)) {
        move(FParent->FWinControls, wc);
        if (wc->HandleAllocated())
            SetWindowPos(wc->Handle(), topMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        move(FParent->FControls, this);
        Invalidate();
    }
}
void TControl::BringToFront() {
    SetZOrder(true);
}
void TControl::SendToBack() {
    SetZOrder(false);
}

// ---- Events and their defaults.

void TControl::DblClick() {
    OnDblClick(this);
}
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    OnMouseMove(this, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    OnMouseUp(this, Button, Shift, X, Y);
}
void TControl::Resize() {
    OnResize(this);
}

// OnMouseWheel comes first; only if it leaves the turn unhandled does the handler for the
// direction get it. A delta of 0 goes to neither direction and counts as unhandled if the event
// didn't take it.
bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (!handled) {
        if (WheelDelta < 0)
            handled = DoMouseWheelDown(Shift, MousePos);
        else if (WheelDelta > 0)
            handled = DoMouseWheelUp(Shift, MousePos);
    }
    return handled;
}
bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}
bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

void TControl::DoMouseDown(TWMMouse& m, TMouseButton Button, TShiftState Shift) {
    if (FControlStyle.Contains(csNoStdEvents)) return;
    MouseDown(Button, KeysToShiftState(static_cast<WPARAM>(m.Keys)) + Shift, m.XPos, m.YPos);
}
void TControl::DoMouseUp(TWMMouse& m, TMouseButton Button) {
    if (FControlStyle.Contains(csNoStdEvents)) return;
    MouseUp(Button, KeysToShiftState(static_cast<WPARAM>(m.Keys)), m.XPos, m.YPos);
}

// Goes to the nearest form, starting with the control itself. Without a form nothing happens.
void TControl::SendCancelMode(TControl* sender) {
    for (TControl* c = this; c; c = c->Parent())
        if (auto* f = dynamic_cast<TCustomForm*>(c)) {
            f->SendCancelMode(sender);
            return;
        }
}

void TControl::WMLButtonDown(TWMMouse& m) {
    SendCancelMode(this);
    // The default handling can run code that frees this control. The token outlives it, so it is
    // checked before any member is used again.
    auto alive = AliveToken();
    DefaultHandler(m.Message());
    if (!*alive) return;
    // With the capture, the release arrives here even if the pointer has left the control by then.
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    // Marks a press that may become a click; WMLButtonUp completes it.
    if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
    DoMouseDown(m, mbLeft, {});
}
void TControl::WMLButtonDblClk(TWMMouse& m) {
    SendCancelMode(this);
    auto alive = AliveToken();
    DefaultHandler(m.Message());
    if (!*alive) return;
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    // csClicked is not set here, so the release after a double click doesn't raise another click.
    if (FControlStyle.Contains(csClickEvents)) DblClick();
    DoMouseDown(m, mbLeft, {ssDouble});
}
void TControl::WMLButtonUp(TWMMouse& m) {
    auto alive = AliveToken();
    DefaultHandler(m.Message());
    if (!*alive) return;
    // Released before Click, so a handler that opens another window doesn't run with the mouse
    // still captured.
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (FControlState.Contains(csClicked)) {
        // Cleared before Click runs, so a release handled from within it can't raise the click
        // twice.
        FControlState.Exclude(csClicked);
        TRect r = ClientRect();
        // A release outside the control cancels the click, though the mouse-up event below still
        // follows.
        if (PtInRect(&r, m.Pos())) Click();
        if (!*alive) return;
    }
    DoMouseUp(m, mbLeft);
}
void TControl::WMRButtonDown(TWMMouse& m) {
    auto alive = AliveToken();
    DefaultHandler(m.Message());
    if (*alive) DoMouseDown(m, mbRight, {});
}
void TControl::WMRButtonDblClk(TWMMouse& m) {
    auto alive = AliveToken();
    DefaultHandler(m.Message());
    if (*alive) DoMouseDown(m, mbRight, {ssDouble});
}
void TControl::WMRButtonUp(TWMMouse& m) {
    auto alive = AliveToken();
    DefaultHandler(m.Message());
    if (*alive) DoMouseUp(m, mbRight);
    // Checked again because the mouse-up handler may have freed the control. At design time no
    // menu is asked for.
    if (!*alive || ComponentState().Contains(csDesigning)) return;
    TPoint p = ClientToScreen(m.Pos());
    // The context menu request is made here from the release, in screen coordinates, as
    // WMContextMenu expects.
    Perform(WM_CONTEXTMENU, 0, MakeLParamPoint(p.X, p.Y));
}
void TControl::WMContextMenu(TMessage& m) {
    if (ComponentState().Contains(csDesigning)) return;
    TPoint screen{static_cast<int16_t>(LOWORD(m.LParam)), static_cast<int16_t>(HIWORD(m.LParam))};
    // From the keyboard (-1, -1): the handler hears that; the menu shows at the control.
    const bool byKey = screen.X == -1 && screen.Y == -1;
    bool handled = false;
    auto alive = AliveToken();
    OnContextPopup(this, byKey ? screen : ScreenToClient(screen), handled);
    if (byKey) screen = ClientToScreen({0, 0});
    if (!*alive || handled) {
        m.Result = 1;
        return;
    }
    // PopupComponent is set before the menu opens, so its handlers can tell which control it was
    // opened for.
    if (FPopupMenu && FPopupMenu->AutoPopup()) {
        FPopupMenu->PopupComponent = this;
        FPopupMenu->Popup(screen.X, screen.Y);
        m.Result = 1;
        return;
    }
    // Passes on the original LParam, not the adjusted point, so the parent still recognises a
    // keyboard request by its -1, -1 and places the menu at itself.
    if (FParent) m.Result = FParent->Perform(WM_CONTEXTMENU, m.WParam, m.LParam);
}
void TControl::WMMButtonDown(TWMMouse& m) {
    auto alive = AliveToken();
    DefaultHandler(m.Message());
    if (*alive) DoMouseDown(m, mbMiddle, {});
}
void TControl::WMMButtonDblClk(TWMMouse& m) {
    auto alive = AliveToken();
    DefaultHandler(m.Message());
    if (*alive) DoMouseDown(m, mbMiddle, {ssDouble});
}
void TControl::WMMButtonUp(TWMMouse& m) {
    auto alive = AliveToken();
    DefaultHandler(m.Message());
    if (*alive) DoMouseUp(m, mbMiddle);
}
void TControl::WMMouseMove(TWMMouse& m) {
    auto alive = AliveToken();
    DefaultHandler(m.Message());
    if (*alive && !FControlStyle.Contains(csNoStdEvents))
        MouseMove(KeysToShiftState(static_cast<WPARAM>(m.Keys)), m.XPos, m.YPos);
}
void TControl::WMMouseWheel(TWMMouseWheel& m) {
    TShiftState shift = KeysToShiftState(static_cast<WPARAM>(m.Keys));
    if (DoMouseWheel(shift, m.WheelDelta, {m.XPos, m.YPos}))
        m.Result = 1;
    else
        DefaultHandler(m.Message());
}
void TControl::WMCancelMode(TMessage& m) {
    if (MouseCapture()) {
        SetMouseCapture(false);
        if (FControlState.Contains(csLButtonDown)) {
            // Ends a press that will get no real release. The point (-1, -1) lies outside the
            // client area, so WMLButtonUp clears csClicked without calling Click, while the
            // mouse-up event still fires.
            TMessage up{WM_LBUTTONUP, 0, MakeLParamPoint(-1, -1), 0};
            Perform(up.Msg, up.WParam, up.LParam);
        }
    }
    DefaultHandler(m);
}
void TControl::WMWindowPosChanged(TMessage& m) {
    DefaultHandler(m);
}

void TControl::CMEnabledChanged(TMessage&) {
    Invalidate();
}
void TControl::CMVisibleChanged(TMessage&) {
    // Passes true because FVisible is already false when the control is being hidden, and its area
    // must still be repainted. Opaque counts only while visible; a hidden control leaves a
    // background to erase.
    InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque));
}
void TControl::CMTextChanged(TMessage&) {
    AdjustSize();
}
void TControl::CMFontChanged(TMessage&) {
    Invalidate();
}
void TControl::CMColorChanged(TMessage&) {
    Invalidate();
}
void TControl::CMParentFontChanged(TMessage& m) {
    if (!FParentFont) return;
    // A nonzero WParam means that LParam carries the font; otherwise it is taken from the parent.
    TFont* source =
        m.WParam ? reinterpret_cast<TFont*>(m.LParam) : (FParent ? FParent->Font() : nullptr);
    // Already the same (a control's Loaded after its parent's passed the font on): assigning
    // would only measure and repaint again, and tell every child once more.
    if (!source || FFont->SameAs(*source)) return;
    // Assign fires FontChanged, which would otherwise take this for an explicit change and clear
    // FParentFont. The guard resets the flag even if Assign throws.
    FApplyingParentFont = true;
    auto restore = ScopeExit([&] { FApplyingParentFont = false; });
    FFont->Assign(source);
    FParentFont = true;
}
void TControl::CMParentColorChanged(TMessage& m) {
    if (!FParentColor) return;
    TColor c = m.WParam ? static_cast<TColor>(m.LParam) : (FParent ? FParent->Color() : FColor);
    SetColor(c);
    // SetColor clears the flag on both of its paths, so it is put back here to keep following the
    // parent.
    FParentColor = true;
}
void TControl::CMParentShowHintChanged(TMessage&) {
    if (FParentShowHint && FParent) {
        // Written directly, because SetShowHint would cut the link to the parent.
        FShowHint = FParent->ShowHint();
        FParentShowHint = true;
    }
}
void TControl::CMParentBiDiModeChanged(TMessage&) {
    if (FParentBiDiMode && FParent) {
        FBiDiMode = FParent->BiDiMode();
        FParentBiDiMode = true;
    }
}
void TControl::CMMouseEnter(TMessage&) {}
void TControl::CMMouseLeave(TMessage&) {}
void TControl::CMHitTest(TMessage& m) {
    m.Result = HTCLIENT;
}
void TControl::CMCursorChanged(TMessage&) {}
void TControl::ChangeScale(int M, int D) {
    if (M == D) return;
    // Scales both edges and takes the width between them, so controls that touch still touch after
    // rounding. With M 3 and D 2, a control at 5 of width 5 goes from 8 to 15, a width of 7, and a
    // neighbour at 10 moves to 15. Scaling the width by itself would give 8 and an overlap.
    SetBounds(MulDiv(FLeft, M, D), MulDiv(FTop, M, D),
              MulDiv(FLeft + FWidth, M, D) - MulDiv(FLeft, M, D),
              MulDiv(FTop + FHeight, M, D) - MulDiv(FTop, M, D));
    // A control that follows its parent's font gets its size from there; scaling it here as well
    // would also break that link through FontChanged.
    if (!FParentFont) FFont->SetHeight(MulDiv(FFont->Height(), M, D));
}
