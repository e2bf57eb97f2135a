#include "controls/Controls.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "controls/Forms.h"

namespace {

std::unordered_map<HWND, TWinControl*>& WindowMap() {
    static std::unordered_map<HWND, TWinControl*> map;
    return map;
}
TControl* CaptureControl = nullptr;
TControl* MouseInControl = nullptr;
UINT_PTR NextControlId = 100;

std::unordered_set<TControlCanvas*>& CanvasesWithDC() {
    static std::unordered_set<TControlCanvas*> set;
    return set;
}

bool IsMouseMsg(UINT m) {
    return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
}
bool IsKeyMsg(UINT m) {
    return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}

[[noreturn]] void NoParentWindow(const TControl* control) {
    throw EInvalidOperation("Control '" + control->Name() + "' has no parent window");
}

} // namespace

namespace kvr_detail {
// Frees every DC that a control canvas made for itself (before windows and surfaces change).
void FreeDeviceContexts() {
    std::vector<TControlCanvas*> all(CanvasesWithDC().begin(), CanvasesWithDC().end());
    for (TControlCanvas* c : all)
        c->FreeHandle();
}
} // namespace kvr_detail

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

TShiftState KeyDataToShiftState(LPARAM keyData) {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
    if (keyData & 0x20000000) s.Include(ssAlt);
    return s;
}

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
KVR_IMPLEMENT_CLASS(TPopupMenu, TComponent) {}
void TPopupMenu::Popup(int, int) {
    OnPopup(this);
}
KVR_IMPLEMENT_CLASS(TBasicAction, TComponent) {
    info.Properties = {Prop<&TBasicAction::OnExecute, &TBasicAction::OnExecute>("OnExecute")};
}
bool TBasicAction::Execute() {
    if (!OnExecute) return false;
    OnExecute(this);
    return true;
}

KVR_IMPLEMENT_CLASS(TSizeConstraints, TPersistent) {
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
void TSizeConstraints::Change() {
    OnChange(this);
}

// ---- TControlCanvas.
KVR_IMPLEMENT_CLASS(TControlCanvas, TCanvas) {}

TControlCanvas::~TControlCanvas() {
    FreeHandle();
}

void TControlCanvas::SetControl(TControl* control) {
    if (FControl == control) return;
    FreeHandle();
    FControl = control;
}

void TControlCanvas::FreeHandle() {
    if (!FDeviceContext) return;
    HDC dc = FDeviceContext;
    FDeviceContext = nullptr;
    CanvasesWithDC().erase(this);
    SetHandle(nullptr);
    ReleaseDC(nullptr, dc);
}

void TControlCanvas::CreateHandle() {
    HDC dc = nullptr;
    if (auto* wc = dynamic_cast<TWinControl*>(FControl)) {
        dc = GetDC(wc->Handle());
    } else if (FControl && FControl->Parent() && FControl->Parent()->HandleAllocated()) {
        dc = GetDC(FControl->Parent()->Handle());
        OffsetViewportOrgEx(dc, FControl->Left(), FControl->Top(), nullptr);
        IntersectClipRect(dc, 0, 0, FControl->Width(), FControl->Height());
    } else {
        // Nowhere to show yet: draw into a scratch surface rather than fail.
        static TSurface scratch(1, 1);
        dc = CreateSurfaceDC(&scratch);
        IntersectClipRect(dc, 0, 0, 0, 0);
    }
    FDeviceContext = dc;
    CanvasesWithDC().insert(this);
    SetHandle(dc);
}

// ---- TControl.
KVR_IMPLEMENT_CLASS(TControl, TComponent) {
    info.Properties = {
        Prop<&TControl::Left, &TControl::SetLeft>("Left"),
        Prop<&TControl::Top, &TControl::SetTop>("Top"),
        Prop<&TControl::Width, &TControl::SetWidth>("Width"),
        Prop<&TControl::Height, &TControl::SetHeight>("Height"),
        Prop<&TControl::Cursor, &TControl::SetCursor>("Cursor", TypeInfoTCursor())
            .WithDefault(crDefault),
        Prop<&TControl::Hint, &TControl::SetHint>("Hint"),
    };
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    WindowProc = [this](TMessage& m) { WndProc(m); };
    FConstraints = TSizeConstraints::Create(this);
    FConstraints->OnChange = [this](TObject* s) { ConstraintsChanged(s); };
    FFont = TFont::Create();
    FFont->OnChange = [this](TObject* s) { FontChanged(s); };
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
}

TControl::~TControl() {
    *FAlive = false;
    if (CaptureControl == this) CaptureControl = nullptr;
    if (MouseInControl == this) MouseInControl = nullptr;
    if (FParent) FParent->RemoveControl(this);
    FFont->Free();
    FConstraints->Free();
}

void TControl::BeforeDestruction() {
    Destroying();
    if (CaptureControl == this) SetCaptureControl(nullptr);
    if (MouseInControl == this) MouseInControl = nullptr;
    if (FParent) {
        if (auto* wc = dynamic_cast<TWinControl*>(this)) kvr_detail::DefocusControl(wc, true);
        FParent->RemoveControl(this);
    }
    TComponent::BeforeDestruction();
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    WindowProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message) {
    if (ComponentState().Contains(csDesigning)) {
        TCustomForm* form = GetParentForm(this);
        if (form && form->DesignHook && form->DesignHook(this, Message)) return;
    }
    bool mouse = IsMouseMsg(Message.Msg);
    if ((mouse || ::IsKeyMsg(Message.Msg)) && !FEnabled) return; // the one place input stops
    if (mouse) {
        if (!FControlStyle.Contains(csDoubleClicks)) {
            if (Message.Msg == WM_LBUTTONDBLCLK || Message.Msg == WM_RBUTTONDBLCLK ||
                Message.Msg == WM_MBUTTONDBLCLK)
                Message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
        }
        switch (Message.Msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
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

void TControl::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
    case WM_GETTEXT:
        m.Result = CopyTextToBuffer(FText, m.WParam, m.LParam);
        return;
    case WM_GETTEXTLENGTH:
        m.Result = static_cast<LRESULT>(FText.size());
        return;
    case WM_SETTEXT:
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
void TControl::SetParentComponent(TComponent* value) {
    if (auto* wc = dynamic_cast<TWinControl*>(value)) SetParent(wc);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    int w = AWidth, h = AHeight;
    if (!CanResize(w, h)) return;
    if (ALeft == FLeft && ATop == FTop && w == FWidth && h == FHeight) return;
    InvalidateControl(FVisible, false);
    FLeft = ALeft;
    FTop = ATop;
    FWidth = w;
    FHeight = h;
    UpdateAnchorRules();
    Invalidate();
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
    RequestAlign();
    if (!ComponentState().Contains(csLoading)) Resize();
}

bool TControl::CanResize(int& NewWidth, int& NewHeight) {
    bool ok = true;
    if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, ok);
    if (!ok) return false;
    int minW = FConstraints->MinWidth(), minH = FConstraints->MinHeight();
    int maxW = FConstraints->MaxWidth(), maxH = FConstraints->MaxHeight();
    ConstrainedResize(minW, minH, maxW, maxH);
    if (maxW > 0 && NewWidth > maxW) NewWidth = maxW;
    if (minW > 0 && NewWidth < minW) NewWidth = minW;
    if (maxH > 0 && NewHeight > maxH) NewHeight = maxH;
    if (minH > 0 && NewHeight < minH) NewHeight = minH;
    if (NewWidth < 0) NewWidth = 0;
    if (NewHeight < 0) NewHeight = 0;
    return true;
}

void TControl::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {
    if (OnConstrainedResize) OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

void TControl::ConstraintsChanged(TObject*) {
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::UpdateBoundsRect(const TRect& r) {
    FLeft = r.Left;
    FTop = r.Top;
    FWidth = r.Width();
    FHeight = r.Height();
}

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
    SetBounds(FLeft, FTop, FWidth - c.Right + width, FHeight - c.Bottom + height);
}
void TControl::SetClientWidth(int value) {
    SetClientSize(value, ClientHeight());
}
void TControl::SetClientHeight(int value) {
    SetClientSize(ClientWidth(), value);
}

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

void TControl::SetAlign(TAlign value) {
    if (FAlign == value) return;
    TAlign old = FAlign;
    FAlign = value;
    FAnchors = (value == alNone || old == alNone) ? FAnchors : FAnchors;
    switch (value) {
    case alTop:
        FAnchors = {akLeft, akTop, akRight};
        break;
    case alBottom:
        FAnchors = {akLeft, akRight, akBottom};
        break;
    case alLeft:
        FAnchors = {akLeft, akTop, akBottom};
        break;
    case alRight:
        FAnchors = {akRight, akTop, akBottom};
        break;
    case alClient:
        FAnchors = {akLeft, akTop, akRight, akBottom};
        break;
    default:
        if (old != alNone) FAnchors = {akLeft, akTop};
        break;
    }
    RequestAlign();
}

void TControl::SetAnchors(TAnchors value) {
    if (FAnchors == value) return;
    FAnchors = value;
    UpdateAnchorRules();
}

void TControl::SetAutoSize(bool value) {
    if (FAutoSize == value) return;
    FAutoSize = value;
    if (value) AdjustSize();
}

void TControl::AdjustSize() {}

void TControl::RequestAlign() {
    if (FParent) FParent->Realign();
}

// ---- State.
void TControl::SetVisible(bool value) {
    if (FVisible == value) return;
    VisibleChanging();
    FVisible = value;
    Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
    RequestAlign();
}

bool TControl::Showing() const {
    return FVisible && FParent && FParent->Showing();
}
void TControl::Show() {
    if (FParent) FParent->ShowControl(this);
    SetVisible(true);
}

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

TCaption TControl::GetText() const {
    auto* self = const_cast<TControl*>(this);
    LRESULT len = self->Perform(WM_GETTEXTLENGTH, 0, 0);
    if (len <= 0) return {};
    std::string text(static_cast<size_t>(len) + 1, '\0');
    LRESULT got = self->Perform(WM_GETTEXT, static_cast<WPARAM>(len + 1),
                                reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::clamp<LRESULT>(got, 0, len)));
    return text;
}

void TControl::SetText(const TCaption& value) {
    if (GetText() != value) SetTextBuf(value);
}

void TControl::SetTextBuf(const std::string& text) {
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::FontChanged(TObject*) {
    if (!FApplyingParentFont) FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool value) {
    if (FParentFont == value) return;
    FParentFont = value;
    if (value && FParent && !ComponentState().Contains(csReading))
        Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetColor(TColor value) {
    if (FColor == value) {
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
    if (FPopupMenu == value) return;
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = value;
    if (value) value->FreeNotification(this);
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

void TControl::SetAction(TBasicAction* value) {
    if (FAction == value) return;
    if (FAction) FAction->RemoveFreeNotification(this);
    FAction = value;
    if (value) value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) {
        if (AComponent == FPopupMenu) FPopupMenu = nullptr;
        if (AComponent == FAction) FAction = nullptr;
    }
}

void TControl::Loaded() {
    TComponent::Loaded();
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
    if (MouseCapture() == value) return;
    SetCaptureControl(value ? this : nullptr);
}

TControl* GetCaptureControl() {
    TWinControl* result = FindControl(GetCapture());
    if (result && CaptureControl && CaptureControl->Parent() == result) return CaptureControl;
    return result;
}

void SetCaptureControl(TControl* control) {
    ReleaseCapture();
    CaptureControl = nullptr;
    if (!control) return;
    auto* wc = dynamic_cast<TWinControl*>(control);
    if (!wc) {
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

int TControl::ZOrderPosition() const {
    if (!FParent) return -1;
    for (int i = 0; i < FParent->ControlCount(); ++i)
        if (FParent->Controls(i) == this) return i;
    return -1;
}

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
void TControl::Click() {
    if (OnClick)
        OnClick(this);
    else if (FAction && !ComponentState().Contains(csDesigning))
        FAction->Execute();
}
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

void TControl::SendCancelMode(TControl* sender) {
    for (TControl* c = this; c; c = c->Parent())
        if (auto* f = dynamic_cast<TCustomForm*>(c)) {
            f->SendCancelMode(sender);
            return;
        }
}

void TControl::WMLButtonDown(TWMMouse& m) {
    SendCancelMode(this);
    auto alive = AliveToken();
    DefaultHandler(m.Message());
    if (!*alive) return;
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
    DoMouseDown(m, mbLeft, {});
}
void TControl::WMLButtonDblClk(TWMMouse& m) {
    SendCancelMode(this);
    auto alive = AliveToken();
    DefaultHandler(m.Message());
    if (!*alive) return;
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (FControlStyle.Contains(csClickEvents)) DblClick();
    DoMouseDown(m, mbLeft, {ssDouble});
}
void TControl::WMLButtonUp(TWMMouse& m) {
    auto alive = AliveToken();
    DefaultHandler(m.Message());
    if (!*alive) return;
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (FControlState.Contains(csClicked)) {
        FControlState.Exclude(csClicked);
        TRect r = ClientRect();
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
    TFont* source =
        m.WParam ? reinterpret_cast<TFont*>(m.LParam) : (FParent ? FParent->Font() : nullptr);
    if (!source) return;
    FApplyingParentFont = true;
    try {
        FFont->Assign(source);
    } catch (...) {
        FApplyingParentFont = false;
        throw;
    }
    FApplyingParentFont = false;
    FParentFont = true;
}
void TControl::CMParentColorChanged(TMessage& m) {
    if (!FParentColor) return;
    TColor c = m.WParam ? static_cast<TColor>(m.LParam) : (FParent ? FParent->Color() : FColor);
    SetColor(c);
    FParentColor = true;
}
void TControl::CMParentShowHintChanged(TMessage&) {
    if (FParentShowHint && FParent) {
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
    SetBounds(MulDiv(FLeft, M, D), MulDiv(FTop, M, D),
              MulDiv(FLeft + FWidth, M, D) - MulDiv(FLeft, M, D),
              MulDiv(FTop + FHeight, M, D) - MulDiv(FTop, M, D));
    if (!FParentFont) FFont->SetHeight(MulDiv(FFont->Height(), M, D));
}

// ---- TWinControl.
KVR_IMPLEMENT_CLASS(TWinControl, TControl) {}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
    FBrush = TBrush::Create();
    FBrush->SetColor(FColor);
}

TWinControl::~TWinControl() {
    // Deleted without BeforeDestruction (a failed construction): leave the parent while this
    // is still a TWinControl, so that it looks in the right list.
    if (FParent) FParent->RemoveControl(this);
    if (FHandle) DestroyWindowHandle();
    while (!FControls.empty() || !FWinControls.empty()) {
        TControl* c = Controls(ControlCount() - 1);
        RemoveControl(c);
        c->Free();
    }
    FBrush->Free();
}

void TWinControl::BeforeDestruction() {
    Destroying();
    kvr_detail::DefocusControl(this, true);
    if (FHandle) DestroyWindowHandle();
    // The parent frees its child controls, owned by it or not.
    while (!FControls.empty() || !FWinControls.empty()) {
        TControl* c = Controls(ControlCount() - 1);
        RemoveControl(c);
        c->Free();
    }
    TControl::BeforeDestruction();
}

TControl* TWinControl::Controls(int index) const {
    int n = static_cast<int>(FControls.size());
    if (index < 0 || index >= ControlCount())
        throw EListError("Control index out of bounds (" + std::to_string(index) + ")");
    if (index < n) return FControls[static_cast<size_t>(index)];
    return FWinControls[static_cast<size_t>(index - n)];
}

void TWinControl::InsertControl(TControl* AControl) {
    if (!AControl) return;
    if (AControl->FParent) AControl->FParent->RemoveControl(AControl);
    if (auto* wc = dynamic_cast<TWinControl*>(AControl)) {
        FWinControls.push_back(wc);
        FTabList.push_back(wc);
    } else {
        FControls.push_back(AControl);
    }
    AControl->FParent = this;
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), TRUE);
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

void TWinControl::RemoveControl(TControl* AControl) {
    if (!AControl || AControl->FParent != this) return;
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), FALSE);
    if (auto* wc = dynamic_cast<TWinControl*>(AControl)) {
        kvr_detail::DefocusControl(wc, true);
        if (wc->HandleAllocated()) wc->DestroyHandle();
        FWinControls.erase(std::remove(FWinControls.begin(), FWinControls.end(), wc),
                           FWinControls.end());
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), wc), FTabList.end());
    } else {
        if (HandleAllocated()) AControl->InvalidateControl(AControl->FVisible, false);
        FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
    }
    if (CaptureControl == AControl) SetCaptureControl(nullptr);
    AControl->FParent = nullptr;
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), FALSE);
    if (!ComponentState().Contains(csDestroying)) Realign();
}

bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const {
    auto hit = [&](TControl* c) {
        if (!(c->Visible() || (c->ComponentState().Contains(csDesigning) &&
                               !c->ControlStyle().Contains(csNoDesignVisible))))
            return false;
        if (!c->Enabled() && !AllowDisabled) return false;
        TRect r = c->BoundsRect();
        if (!PtInRect(&r, Pos)) return false;
        TPoint p{Pos.X - c->Left(), Pos.Y - c->Top()};
        return c->Perform(CM_HITTEST, 0, MakeLParamPoint(p.X, p.Y)) != 0;
    };
    if (AllowWinControls)
        for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
            if (hit(*it)) return *it;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if (hit(*it)) return *it;
    return nullptr;
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->Owner() == root) proc(c);
    }
}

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
    if (FParent) FParent->HandleNeeded();
    CreateHandle();
}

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
    for (size_t i = 0; i < FWinControls.size(); ++i)
        FWinControls[i]->HandleNeeded();
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->UpdateAnchorRules();
}

void TWinControl::CreateParams(TCreateParams& Params) {
    Params = TCreateParams{};
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FControlStyle.Contains(csAcceptsControls)) {
        Params.Style |= WS_CLIPCHILDREN;
        Params.ExStyle |= WS_EX_CONTROLPARENT;
    }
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

void TWinControl::CreateSubClass(TCreateParams& Params, const char* ControlClassName) {
    WNDCLASS wc;
    if (GetClassInfo(0, ControlClassName, &wc)) {
        DWORD keep = Params.WindowClass.style & CS_DBLCLKS;
        Params.WindowClass = wc;
        Params.WindowClass.style =
            (wc.style & ~static_cast<UINT>(CS_OWNDC | CS_CLASSDC | CS_PARENTDC)) | keep;
        Params.WindowClass.lpszClassName = "";
    }
}

void TWinControl::CreateWnd() {
    if (FParent) FParent->HandleNeeded();
    TCreateParams params;
    CreateParams(params);
    if (params.WndParent == nullptr && (params.Style & WS_CHILD)) {
        if (auto* owner = dynamic_cast<TWinControl*>(Owner());
            owner && owner->ComponentState().Contains(csReading))
            params.WndParent = owner->Handle();
        else
            NoParentWindow(this);
    }
    FDefWndProc = params.WindowClass.lpfnWndProc ? params.WindowClass.lpfnWndProc : &DefWindowProc;
    WNDCLASS reg = params.WindowClass;
    reg.lpfnWndProc = FDefWndProc;
    reg.lpszClassName = params.WinClassName.c_str();
    RegisterClass(&reg);
    CreateWindowHandle(params);
    if (!FHandle) throw EOutOfResources("Error creating window for control '" + Name() + "'");
    FText.clear(); // the window holds the text now (it was made with it)
    Perform(WM_SETFONT, reinterpret_cast<WPARAM>(FFont->Handle()), 1);
    UpdateBounds();
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
    kvr_detail::SetCreationHandler([this](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (!FHandle) {
            FHandle = h;
            WindowMap()[h] = this;
        }
        TMessage m{msg, w, l, 0};
        WindowProc(m);
        return m.Result;
    });
    HMENU id = (Params.Style & WS_CHILD) ? static_cast<HMENU>(NextControlId++) : 0;
    HWND h = CreateWindowEx(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(),
                            Params.Style, Params.X, Params.Y, Params.Width, Params.Height,
                            Params.WndParent, id, 0, Params.Param);
    kvr_detail::SetCreationHandler(nullptr);
    if (h && FHandle != h) {
        FHandle = h;
        WindowMap()[h] = this;
    }
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    for (TWinControl* c : FWinControls)
        c->DestroyHandle();
    DestroyWnd();
}

void TWinControl::DestroyWnd() {
    kvr_detail::FreeDeviceContexts();
    FText = GetText(); // keep the text for the next window
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
    FControlState.Include(csDestroyingHandle);
    HWND h = FHandle;
    if (h) ::DestroyWindow(h);
    WindowMap().erase(h);
    FHandle = nullptr;
    FControlState.Exclude(csDestroyingHandle);
}

void TWinControl::RecreateWnd() {
    if (FHandle) Perform(CM_RECREATEWND, 0, 0);
}

void TWinControl::CMRecreateWnd(TMessage&) {
    bool wasFocused = Focused();
    FRecreating = true;
    DestroyHandle();
    FRecreating = false;
    HandleNeeded();
    UpdateControlState();
    if (wasFocused && FHandle) ::SetFocus(FHandle);
}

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
    ShowWindow(FHandle, FVisible ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::CMShowingChanged(TMessage&) {
    if (FHandle) ShowWindow(FHandle, FVisible ? SW_SHOW : SW_HIDE);
}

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

bool TWinControl::Showing() const {
    return FHandle && IsWindowVisible(FHandle);
}

TRect TWinControl::ClientRect() const {
    if (FHandle) {
        TRect r;
        GetClientRect(FHandle, &r);
        return r;
    }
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
    if (!FParent) return {FLeft, FTop};
    TPoint p = FParent->ClientOrigin();
    return {p.X + FLeft, p.Y + FTop};
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    int w = AWidth, h = AHeight;
    if (!CanResize(w, h)) return;
    if (ALeft == FLeft && ATop == FTop && w == FWidth && h == FHeight) return;
    bool sized = w != FWidth || h != FHeight;
    if (FHandle) {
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
        if (m.Result == HTTRANSPARENT) {
            TPoint p = ScreenToClient(
                {static_cast<int16_t>(LOWORD(m.LParam)), static_cast<int16_t>(HIWORD(m.LParam))});
            if (ControlAtPos(p, false)) m.Result = HTCLIENT;
        }
        return;
    default:
        break;
    }
    if (IsMouseMsg(m.Msg) && m.Msg != WM_MOUSEWHEEL && FEnabled) {
        // Mouse messages over a graphic child (or captured by one) go to it.
        TControl* target = nullptr;
        if (FHandle && GetCapture() == FHandle) {
            if (CaptureControl && CaptureControl->Parent() == this) target = CaptureControl;
        } else {
            target = ControlAtPos(
                {static_cast<int16_t>(LOWORD(m.LParam)), static_cast<int16_t>(HIWORD(m.LParam))},
                false);
        }
        if (target) {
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
        DefaultHandler(m);
        PaintBevels();
        return;
    case WM_NCCALCSIZE: {
        DefaultHandler(m);
        auto* r = reinterpret_cast<TRect*>(m.LParam);
        if (r && FBevelKind != bkNone) {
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

void TWinControl::DefaultHandler(TMessage& m) {
    if (FHandle) {
        m.Result = CallWindowProc(FDefWndProc, FHandle, m.Msg, m.WParam, m.LParam);
        return;
    }
    TControl::DefaultHandler(m);
}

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
    DefaultHandler(m);
    WindowMap().erase(FHandle);
    FHandle = nullptr;
    FShowing = false;
}

void TWinControl::WMSetCursor(TMessage& m) {
    if (LOWORD(m.LParam) == HTCLIENT && reinterpret_cast<HWND>(m.WParam) == FHandle) {
        TCursor cursor = Screen ? Screen->Cursor() : crDefault;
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
    if (!dc) dc = BeginPaint(FHandle, &ps);
    try {
        PaintWindow(dc);
        PaintControls(dc, nullptr);
    } catch (...) {
        if (!m.DC) EndPaint(FHandle, &ps);
        throw;
    }
    if (!m.DC) EndPaint(FHandle, &ps);
}

void TWinControl::PaintWindow(HDC DC) {
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    DefaultHandler(m);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
    size_t start = 0;
    if (First) {
        auto it = std::find(FControls.begin(), FControls.end(), First);
        start = it == FControls.end() ? 0 : static_cast<size_t>(it - FControls.begin());
    }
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
        OffsetViewportOrgEx(DC, c->Left(), c->Top(), nullptr);
        IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
        try {
            c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        } catch (...) {
            RestoreDC(DC, saved);
            throw;
        }
        RestoreDC(DC, saved);
    }
}

void TWinControl::WMEraseBkgnd(TWMEraseBkgnd& m) {
    TRect r = ClientRect();
    FillRect(m.DC, &r, FBrush->Handle());
    m.Result = 1;
}

void TWinControl::PaintBevels() {
    if (!FHandle || FBevelKind == bkNone) return;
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
    Update();
}

void TWinControl::PaintTo(HDC dc, int X, int Y) {
    if (!FHandle) return;
    int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, X, Y, nullptr);
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
    WindowProc(m);
    RestoreDC(dc, saved);
}

// ---- Size, alignment and anchors.
void TWinControl::WMSize(TWMSize& m) {
    UpdateBounds();
    DefaultHandler(m.Message());
    Realign();
    if (!ComponentState().Contains(csLoading)) Resize();
}
void TWinControl::WMMove(TWMMove& m) {
    UpdateBounds();
    DefaultHandler(m.Message());
}

void TWinControl::DisableAlign() {
    ++FAlignLevel;
}
void TWinControl::EnableAlign() {
    if (--FAlignLevel == 0) {
        if (FControlState.Contains(csAlignmentNeeded)) Realign();
    }
}

void TWinControl::Realign() {
    if (FAlignLevel > 0 || ComponentState().Contains(csDestroying)) {
        FControlState.Include(csAlignmentNeeded);
        return;
    }
    if (FAligning) return;
    FControlState.Exclude(csAlignmentNeeded);
    TRect r = ClientRect();
    AlignControls(nullptr, r);
}

void TWinControl::AdjustClientRect(TRect& Rect) {
    InflateRect(&Rect, -FBorderWidth, -FBorderWidth);
}

void TWinControl::DoAlign(TAlign align, TRect& rect) {
    std::vector<TControl*> list;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->Align() == align && (c->Visible() || c->ComponentState().Contains(csDesigning)))
            list.push_back(c);
    }
    auto key = [align](TControl* c) {
        switch (align) {
        case alTop:
            return c->Top();
        case alBottom:
            return -(c->Top() + c->Height());
        case alLeft:
            return c->Left();
        case alRight:
            return -(c->Left() + c->Width());
        default:
            return 0;
        }
    };
    std::stable_sort(list.begin(), list.end(),
                     [&](TControl* a, TControl* b) { return key(a) < key(b); });
    for (TControl* c : list) {
        c->FAnchoring = true;
        int w = c->Width(), h = c->Height();
        switch (align) {
        case alTop:
            c->SetBounds(rect.Left, rect.Top, rect.Width(), h);
            rect.Top += c->Height();
            break;
        case alBottom:
            c->SetBounds(rect.Left, rect.Bottom - h, rect.Width(), h);
            rect.Bottom -= c->Height();
            break;
        case alLeft:
            c->SetBounds(rect.Left, rect.Top, w, rect.Height());
            rect.Left += c->Width();
            break;
        case alRight:
            c->SetBounds(rect.Right - w, rect.Top, w, rect.Height());
            rect.Right -= c->Width();
            break;
        case alClient:
            c->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
            break;
        default:
            break;
        }
        c->FAnchoring = false;
    }
}

void TWinControl::ApplyAnchors(TControl* c) {
    if (c->ComponentState().Contains(csLoading)) return;
    TAnchors a = c->Anchors();
    if (a == TAnchors{akLeft, akTop}) return;
    TRect client = ClientRect();
    TSize origin = c->FAnchorParentSize;
    if (origin.cx == 0 && origin.cy == 0) return;
    int dx = client.Width() - origin.cx, dy = client.Height() - origin.cy;
    TRect b = c->FAnchorBounds;
    int left = b.Left, top = b.Top, width = b.Width(), height = b.Height();
    if (a.Contains(akRight)) {
        if (a.Contains(akLeft))
            width += dx;
        else
            left += dx;
    } else if (!a.Contains(akLeft)) {
        left += dx / 2;
    }
    if (a.Contains(akBottom)) {
        if (a.Contains(akTop))
            height += dy;
        else
            top += dy;
    } else if (!a.Contains(akTop)) {
        top += dy / 2;
    }
    c->FAnchoring = true;
    c->SetBounds(left, top, width, height);
    c->FAnchoring = false;
}

void TWinControl::AlignControls(TControl*, TRect& Rect) {
    FAligning = true;
    try {
        AdjustClientRect(Rect);
        for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient})
            DoAlign(a, Rect);
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (c->Align() == alNone) ApplyAnchors(c);
        }
    } catch (...) {
        FAligning = false;
        throw;
    }
    FAligning = false;
    ControlsAligned();
}

void TWinControl::ScaleBy(int M, int D) {
    ChangeScale(M, D);
}
void TWinControl::ChangeScale(int M, int D) {
    if (M == D) return;
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
    EnableAlign();
}

void TWinControl::Loaded() {
    TControl::Loaded();
    FixupTabList();
    Realign();
    if ((FParent && FParent->HandleAllocated()) || (!FParent && FVisible)) UpdateControlState();
}

// ---- Tab order and focus.
TTabOrder TWinControl::TabOrder() const {
    if (!FParent) return -1;
    const auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? TTabOrder(-1) : static_cast<TTabOrder>(it - list.begin());
}

void TWinControl::SetTabOrder(TTabOrder value) {
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading))
        FTabOrder = value;
    else
        UpdateTabOrder(value);
}

void TWinControl::UpdateTabOrder(TTabOrder value) {
    if (!FParent) return;
    auto& list = FParent->FTabList;
    int current = TabOrder();
    if (current < 0) return;
    int count = static_cast<int>(list.size());
    int v = std::clamp<int>(value, 0, count - 1);
    if (v == current) return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + v, this);
}

void TWinControl::FixupTabList() {
    size_t count = FTabList.size();
    std::vector<TWinControl*> order(count, nullptr);
    for (TWinControl* c : FTabList)
        if (c->FTabOrder >= 0 && static_cast<size_t>(c->FTabOrder) < count &&
            !order[static_cast<size_t>(c->FTabOrder)])
            order[static_cast<size_t>(c->FTabOrder)] = c;
    for (size_t i = 0; i < count; ++i)
        if (order[i]) order[i]->UpdateTabOrder(static_cast<TTabOrder>(i));
}

void TWinControl::SetTabStop(bool value) {
    if (FTabStop == value) return;
    FTabStop = value;
    if (FHandle) {
        LONG style = GetWindowLong(FHandle, GWL_STYLE);
        SetWindowLong(FHandle, GWL_STYLE,
                      value ? (style | static_cast<LONG>(WS_TABSTOP))
                            : (style & ~static_cast<LONG>(WS_TABSTOP)));
    }
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    for (TWinControl* c : FTabList) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const {
    return FHandle && GetFocus() == FHandle;
}

void TWinControl::SetFocus() {
    if (TCustomForm* form = GetParentForm(this)) {
        form->FocusControl(this);
        return;
    }
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    ::SetFocus(Handle());
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward,
                                          bool CheckTabStop, bool CheckParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int count = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), CurControl);
    int start =
        it == list.end() ? (GoForward ? count - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    for (int n = 0; n < count; ++n) {
        i = GoForward ? (i + 1) % count : (i - 1 + count) % count;
        TWinControl* c = list[static_cast<size_t>(i)];
        if (c == CurControl) break;
        if (c->CanFocus() && (!CheckTabStop || c->TabStop()) &&
            (!CheckParent || c->Parent() == this))
            return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
        next->SetFocus();
}

void TWinControl::WMSetFocus(TWMSetFocus& m) {
    DefaultHandler(m.Message());
}
void TWinControl::WMKillFocus(TWMKillFocus& m) {
    DefaultHandler(m.Message());
}

void TWinControl::DoEnter() {
    OnEnter(this);
}
void TWinControl::DoExit() {
    OnExit(this);
}
void TWinControl::CMEnter(TMessage&) {
    DoEnter();
}
void TWinControl::CMExit(TMessage&) {
    DoExit();
}
void TWinControl::CMFocusChanged(TMessage& m) {
    Broadcast(m);
}

// ---- Keys.
void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
    OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyPress(char& Key) {
    OnKeyPress(this, Key);
}
void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
    OnKeyUp(this, Key, Shift);
}

bool TWinControl::DoKeyDown(TWMKey& m) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != static_cast<TControl*>(this) && form->KeyPreview() && form->DoKeyDown(m))
        return true;
    if (!FControlStyle.Contains(csNoStdEvents)) {
        Word key = m.CharCode;
        KeyDown(key, KeyDataToShiftState(m.KeyData));
        m.CharCode = key;
        m.Commit();
        if (key == 0) return true;
    }
    return false;
}

bool TWinControl::DoKeyPress(TWMKey& m) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != static_cast<TControl*>(this) && form->KeyPreview() && form->DoKeyPress(m))
        return true;
    if (!FControlStyle.Contains(csNoStdEvents)) {
        char ch = static_cast<char>(m.CharCode);
        KeyPress(ch);
        m.CharCode = static_cast<WORD>(static_cast<unsigned char>(ch));
        m.Commit();
        if (ch == 0) return true;
    }
    return false;
}

bool TWinControl::DoKeyUp(TWMKey& m) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != static_cast<TControl*>(this) && form->KeyPreview() && form->DoKeyUp(m))
        return true;
    if (!FControlStyle.Contains(csNoStdEvents)) {
        Word key = m.CharCode;
        KeyUp(key, KeyDataToShiftState(m.KeyData));
        m.CharCode = key;
        m.Commit();
        if (key == 0) return true;
    }
    return false;
}

void TWinControl::WMKeyDown(TWMKey& m) {
    auto alive = AliveToken(); // a key event may free the control
    if (!DoKeyDown(m) && *alive) DefaultHandler(m.Message());
}
void TWinControl::WMSysKeyDown(TWMKey& m) {
    auto alive = AliveToken(); // a key event may free the control
    if (!DoKeyDown(m) && *alive) DefaultHandler(m.Message());
}
void TWinControl::WMKeyUp(TWMKey& m) {
    auto alive = AliveToken(); // a key event may free the control
    if (!DoKeyUp(m) && *alive) DefaultHandler(m.Message());
}
void TWinControl::WMSysKeyUp(TWMKey& m) {
    auto alive = AliveToken(); // a key event may free the control
    if (!DoKeyUp(m) && *alive) DefaultHandler(m.Message());
}
void TWinControl::WMChar(TWMKey& m) {
    auto alive = AliveToken(); // a key event may free the control
    if (!DoKeyPress(m) && *alive) DefaultHandler(m.Message());
}

// Dialog keys: a key the control does not want (by WM_GETDLGCODE or CM_WANTSPECIALKEY) goes
// to the form as CM_DIALOGKEY; a non-zero result means the form used it.
void TWinControl::CNKeyDown(TWMKey& m) {
    m.Result = 1;
    if (!ComponentState().Contains(csDesigning)) {
        if (Perform(CM_CHILDKEY, m.CharCode, reinterpret_cast<LPARAM>(this)) != 0) return;
        LRESULT mask = 0;
        switch (m.CharCode) {
        case VK_TAB:
            mask = DLGC_WANTTAB;
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            mask = DLGC_WANTARROWS;
            break;
        case VK_RETURN:
        case VK_EXECUTE:
        case VK_ESCAPE:
        case VK_CANCEL:
            mask = DLGC_WANTALLKEYS;
            break;
        default:
            break;
        }
        if (mask != 0 && Perform(CM_WANTSPECIALKEY, m.CharCode, m.KeyData) == 0 &&
            (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
            if (TCustomForm* form = GetParentForm(this))
                if (form->Perform(CM_DIALOGKEY, m.CharCode, m.KeyData) != 0) return;
        }
    }
    m.Result = 0;
}
void TWinControl::CNSysKeyDown(TWMKey& m) {
    m.Result = 0;
    if (m.CharCode == VK_MENU || ComponentState().Contains(csDesigning)) return;
    if (TCustomForm* form = GetParentForm(this))
        if (form->IsShortCut(m)) m.Result = 1;
}
void TWinControl::CNKeyUp(TWMKey& m) {
    m.Result = 0;
}
void TWinControl::CNChar(TWMKey& m) {
    m.Result = 0;
    if (ComponentState().Contains(csDesigning)) return;
    if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0)
        if (TCustomForm* form = GetParentForm(this))
            if (form->Perform(CM_DIALOGCHAR, m.CharCode, m.KeyData) != 0) m.Result = 1;
}
void TWinControl::CNSysChar(TWMKey& m) {
    m.Result = 0;
    if (ComponentState().Contains(csDesigning)) return;
    if (TCustomForm* form = GetParentForm(this))
        if (form->Perform(CM_DIALOGCHAR, m.CharCode, m.KeyData) != 0) m.Result = 1;
}
void TWinControl::CMDialogKey(TWMKey& m) {
    Broadcast(m.Message());
}
void TWinControl::CMDialogChar(TWMKey& m) {
    Broadcast(m.Message());
}

// ---- Look.
void TWinControl::SetCtl3D(bool value) {
    FParentCtl3D = false;
    if (FCtl3D == value) return;
    FCtl3D = value;
    Perform(CM_CTL3DCHANGED, 0, 0);
}
void TWinControl::SetParentCtl3D(bool value) {
    if (FParentCtl3D == value) return;
    FParentCtl3D = value;
    if (value && FParent && !ComponentState().Contains(csReading))
        Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}
void TWinControl::CMCtl3DChanged(TMessage& m) {
    if (FHandle && !FRecreating) RecreateWnd();
    for (TWinControl* c : FWinControls)
        c->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    (void)m;
}
void TWinControl::CMParentCtl3DChanged(TMessage&) {
    if (FParentCtl3D && FParent) {
        bool v = FParent->Ctl3D();
        if (v != FCtl3D) {
            FCtl3D = v;
            Perform(CM_CTL3DCHANGED, 0, 0);
        }
        FParentCtl3D = true;
    }
}
void TWinControl::CMBorderChanged(TMessage&) {
    Realign();
    if (FHandle) {
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        Invalidate();
    }
}
void TWinControl::SetBevelEdges(TBevelEdges v) {
    if (FBevelEdges == v) return;
    FBevelEdges = v;
    Perform(CM_BORDERCHANGED, 0, 0);
}
void TWinControl::SetBevelInner(TBevelCut v) {
    if (FBevelInner == v) return;
    FBevelInner = v;
    Perform(CM_BORDERCHANGED, 0, 0);
}
void TWinControl::SetBevelOuter(TBevelCut v) {
    if (FBevelOuter == v) return;
    FBevelOuter = v;
    Perform(CM_BORDERCHANGED, 0, 0);
}
void TWinControl::SetBevelKind(TBevelKind v) {
    if (FBevelKind == v) return;
    FBevelKind = v;
    Perform(CM_BORDERCHANGED, 0, 0);
}
void TWinControl::SetBevelWidth(TBevelWidth v) {
    if (v < 1) v = 1;
    if (FBevelWidth == v) return;
    FBevelWidth = v;
    Perform(CM_BORDERCHANGED, 0, 0);
}
void TWinControl::SetBorderWidth(TBorderWidth v) {
    if (v < 0) v = 0;
    if (FBorderWidth == v) return;
    FBorderWidth = v;
    Realign();
    Invalidate();
}

void TWinControl::CMEnabledChanged(TMessage& m) {
    if (!FEnabled && FParent) kvr_detail::DefocusControl(this, false);
    if (FHandle && !ComponentState().Contains(csDesigning))
        EnableWindow(FHandle, FEnabled ? TRUE : FALSE);
    TControl::CMEnabledChanged(m);
}
void TWinControl::CMVisibleChanged(TMessage&) {
    if (!FVisible && FParent) kvr_detail::DefocusControl(this, false);
    if (!ComponentState().Contains(csDesigning) || ComponentState().Contains(csReading))
        UpdateControlState();
}
void TWinControl::CMFontChanged(TMessage& m) {
    TControl::CMFontChanged(m);
    if (FHandle) Perform(WM_SETFONT, reinterpret_cast<WPARAM>(FFont->Handle()), 0);
    TMessage parentFont{CM_PARENTFONTCHANGED, 0, 0, 0};
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->WindowProc(parentFont);
}
void TWinControl::CMColorChanged(TMessage& m) {
    FBrush->SetColor(FColor);
    TControl::CMColorChanged(m);
    TMessage parentColor{CM_PARENTCOLORCHANGED, 0, 0, 0};
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->WindowProc(parentColor);
}
void TWinControl::CMTextChanged(TMessage& m) {
    TControl::CMTextChanged(m);
}
void TWinControl::SetTextBuf(const std::string& text) {
    TControl::SetTextBuf(text);
}

TCaption TWinControl::GetText() const {
    return TControl::GetText();
}

// ---- TGraphicControl and TCustomControl.
KVR_IMPLEMENT_CLASS(TGraphicControl, TControl) {}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
    FCanvas = TControlCanvas::Create();
    FCanvas->SetControl(this);
}
TGraphicControl::~TGraphicControl() {
    FCanvas->Free();
}

void TGraphicControl::Dispatch(TMessage& m) {
    if (m.Msg == WM_PAINT && m.WParam) {
        FCanvas->FreeHandle();
        FCanvas->Lock();
        FCanvas->SetHandle(reinterpret_cast<HDC>(m.WParam));
        try {
            Paint();
        } catch (...) {
            FCanvas->SetHandle(nullptr);
            FCanvas->Unlock();
            throw;
        }
        FCanvas->SetHandle(nullptr);
        FCanvas->Unlock();
        return;
    }
    TControl::Dispatch(m);
}

KVR_IMPLEMENT_CLASS(TCustomControl, TWinControl) {}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
    FCanvas = TControlCanvas::Create();
    FCanvas->SetControl(this);
}
TCustomControl::~TCustomControl() {
    FCanvas->Free();
}

void TCustomControl::WMPaint(TWMPaint& m) {
    FControlState.Include(csCustomPaint);
    try {
        TWinControl::WMPaint(m);
    } catch (...) {
        FControlState.Exclude(csCustomPaint);
        throw;
    }
    FControlState.Exclude(csCustomPaint);
}

void TCustomControl::PaintWindow(HDC DC) {
    FCanvas->FreeHandle();
    FCanvas->Lock();
    FCanvas->SetHandle(DC);
    try {
        Paint();
    } catch (...) {
        FCanvas->SetHandle(nullptr);
        FCanvas->Unlock();
        throw;
    }
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
}

// ---- Lookups.
TWinControl* FindControl(HWND handle) {
    if (!handle) return nullptr;
    auto it = WindowMap().find(handle);
    return it == WindowMap().end() ? nullptr : it->second;
}

TControl* FindDragTarget(TPoint pos, bool allowDisabled) {
    HWND w = WindowFromPoint(pos);
    TWinControl* c = nullptr;
    for (; w && !(c = FindControl(w)); w = GetParent(w)) {
    }
    if (!c) return nullptr;
    if (TControl* g = c->ControlAtPos(c->ScreenToClient(pos), allowDisabled)) return g;
    return c;
}

TCustomForm* ValidParentForm(TControl* control) {
    TCustomForm* f = GetParentForm(control);
    if (!f)
        throw EInvalidOperation("Control '" + (control ? control->Name() : std::string()) +
                                "' has no parent form");
    return f;
}

// ---- Pictures.
TSurface RenderControlToSurface(TControl* control) {
    if (!control) throw EInvalidOperation("No control to render");
    TWinControl* windowed = dynamic_cast<TWinControl*>(control);
    TWinControl* host = windowed ? windowed : control->Parent();
    if (!host) {
        // A graphic control on its own: paint it onto a surface of the button face colour.
        TSurface s(std::clamp(control->Width(), 1, kvr_detail::MaxSurfaceSize),
                   std::clamp(control->Height(), 1, kvr_detail::MaxSurfaceSize));
        HDC dc = CreateSurfaceDC(&s);
        TRect r{0, 0, s.Width, s.Height};
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        DeleteDC(dc);
        return s;
    }
    HWND h = host->Handle();
    kvr_detail::FreeDeviceContexts();
    HWND top = h;
    while (GetParent(top))
        top = GetParent(top);
    kvr_detail::PaintWindowNow(top);
    const TSurface* src = kvr_detail::GetTopLevelSurface(top);
    TRect topRect, rect;
    GetWindowRect(top, &topRect);
    if (windowed) {
        GetWindowRect(h, &rect);
    } else {
        TPoint o = control->ClientOrigin();
        rect = {o.X, o.Y, o.X + control->Width(), o.Y + control->Height()};
    }
    OffsetRect(&rect, -topRect.Left, -topRect.Top);
    if (src) {
        TRect whole{0, 0, src->Width, src->Height};
        if (!IntersectRect(&rect, &rect, &whole)) rect = {0, 0, 0, 0};
    }
    TSurface out(std::max(rect.Width(), 1), std::max(rect.Height(), 1));
    for (int y = 0; y < out.Height; ++y)
        for (int x = 0; x < out.Width; ++x)
            if (src && src->Contains(rect.Left + x, rect.Top + y))
                out.Row(y)[x] = src->Row(rect.Top + y)[rect.Left + x];
    return out;
}

void RenderControlToPNG(TControl* control, const std::string& fileName) {
    SaveSurfaceToPNG(RenderControlToSurface(control), fileName);
}

// ---- The message loop's helpers.
namespace kvr_detail {

bool IsKeyMsg(MSG& msg) {
    UINT m = msg.message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_KEYUP && m != WM_SYSKEYUP &&
        m != WM_CHAR && m != WM_SYSCHAR)
        return false;
    HWND w = msg.hwnd;
    TWinControl* c = nullptr;
    for (; w && !(c = FindControl(w)); w = GetParent(w)) {
    }
    if (!c) return false;
    return SendMessage(w, CN_BASE + m, msg.wParam, msg.lParam) != 0;
}

TControl* MouseControl() {
    return MouseInControl;
}

void TrackMouseControl() {
    TPoint p;
    GetCursorPos(&p);
    TControl* now = (p.X < 0 && p.Y < 0) ? nullptr : FindDragTarget(p, false);
    if (now == MouseInControl) return;
    TControl* old = MouseInControl;
    MouseInControl = now;
    if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
    if (now && MouseInControl == now) now->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(now));
}

} // namespace kvr_detail
