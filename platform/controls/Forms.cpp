/*
 * Runs the life of a form from construction to deferred release, along with the application's
 * message loop and the list of open forms. A form registers with Screen when constructed, loads
 * its resource and fires OnCreate in AfterConstruction, and leaves both globals again before it is
 * destroyed. Messages enter through TApplication::ProcessMessage, which dispatches them and then
 * lets the innermost modal form check its result. ShowModal builds on that loop, with an optional
 * driver in the user's place. Focus changes meet in SetFocusedControl, which keeps the active,
 * focused and entered controls in step.
 */
#include "controls/Forms.h"

#include <algorithm>

#include "classes/Reader.h"
#include "controls/ActnList.h"
#include "rtl/ScopeGuard.h"

// Both stay null until Globals below is constructed during static initialisation, which is why the
// form's constructor and destructor test them.
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace kvr_detail {
// A one-shot request to the next form constructed on this thread: the constructor copies it into
// FCreatedNew and clears it, and AfterConstruction then skips loading the resource.
thread_local bool CreatingNewForm = false;
}

namespace {

TModalDriver& Driver() {
    // A function-local static is built on first call, so a driver can be installed even from
    // another file's static initialiser.
    static TModalDriver driver;
    return driver;
}

std::string Upper(std::string s) {
    // toupper is undefined for negative values, hence the step through unsigned char for bytes
    // above 127.
    for (char& c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

// Application and Screen live for the whole process (they stay reachable, so no leak is
// reported); the window manager's state is made first so that it outlives them.
struct TGlobals {
    TGlobals() {
        kvr_detail::WindowCount();
        Screen = TScreen::Create(nullptr);
        Application = TApplication::Create(nullptr);
        kvr_detail::SetMessagePump([] {
            if (Application) Application->ProcessMessages();
        });
    }
} Globals;

} // namespace

TModalDriver SetModalDriver(TModalDriver driver) {
    // The old driver is handed back so that a caller can put it back when done.
    TModalDriver old = std::move(Driver());
    Driver() = std::move(driver);
    return old;
}
const TModalDriver& GetModalDriver() {
    return Driver();
}

PTypeInfo TypeInfoTModalResult() {
    static const TTypeInfo info =
        kvr_detail::MakeOrdinalTypeInfo(tkInteger, "TModalResult", otSLong, INT32_MIN, INT32_MAX);
    return &info;
}

TCustomForm* GetParentForm(TControl* control) {
    if (!control) return nullptr;
    // The walk ends at the outermost control, so a form inside another control yields the outer
    // form, and a tree whose root is no form yields null. A form without a parent yields itself.
    while (control->Parent())
        control = control->Parent();
    // Asked of every message at design time: the metaclass answers cheaper than the C++ cast.
    return control->Is<TCustomForm>() ? static_cast<TCustomForm*>(control) : nullptr;
}

namespace kvr_detail {
bool FormSetFocusedControl(TWinControl* control) {
    if (TCustomForm* form = GetParentForm(control)) return form->SetFocusedControl(control);
    // A control outside any form has nobody to refuse the focus, so the change is accepted.
    return true;
}
void DefocusControl(TWinControl* control, bool removing) {
    if (TCustomForm* form = GetParentForm(control)) form->DefocusControl(control, removing);
}
} // namespace kvr_detail

// ---- TCustomForm.
KVR_IMPLEMENT_CLASS(TCustomForm, TScrollingWinControl) {}

TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    FCreatedNew = kvr_detail::CreatingNewForm;
    // Cleared at once, so that forms created later, for instance by this form's OnCreate, load
    // their resources as usual.
    kvr_detail::CreatingNewForm = false;
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                     csDoubleClicks};
    // The fields are set directly because the form starts hidden and no window exists yet that
    // would have to follow.
    FVisible = false;
    FParentFont = false;
    FParentColor = false;
    FColor = clBtnFace;
    FBrush->SetColor(FColor);
    FWidth = 320;
    FHeight = 240;
    FIcon = TIcon::Create();
    FCanvas = TControlCanvas::Create();
    FCanvas->SetControl(this);
    if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    // Repeats what BeforeDestruction did, for a form that never got there, such as one whose
    // derived constructor threw. A second removal finds nothing and does no harm.
    if (Screen) Screen->RemoveForm(this);
    if (Application) Application->FormDestroyed(this);
    FCanvas->Free();
    FIcon->Free();
}

void TCustomForm::AfterConstruction() {
    TWinControl::AfterConstruction();
    // Forms made with CreatingNewForm, plain TForm and TCustomForm objects and forms in the
    // designer have no resource to load. Any other class must have one, or creation fails with
    // EResNotFound.
    if (!FCreatedNew && ClassType() != TForm::StaticClass() &&
        ClassType() != TCustomForm::StaticClass() && !ComponentState().Contains(csDesigning)) {
        FFormState.Include(fsCreating);
        // The guard clears fsCreating even when loading throws.
        auto restore = ScopeExit([&] { FFormState.Exclude(fsCreating); });
        if (!InitInheritedComponent(this, TForm::StaticClass()))
            throw EResNotFound("Resource " + Upper(ClassName()) + " not found");
    }
    // Either creation order ends here: the factory that ran the C++ constructors is the
    // constructor of the old order, so OnCreate fires inside Create for both.
    DoCreate();
}

void TCustomForm::BeforeDestruction() {
    // Marks the form as being destroyed before OnDestroy runs, so that SetFocusedControl sends no
    // more enter and exit messages.
    Destroying();
    // The C++ destructors of the form's class have not run yet, whichever order it asks for.
    DoDestroy();
    // The form leaves the lists after OnDestroy, so the handler still finds it in Screen and, if
    // it was the main form, in Application.
    if (Screen) Screen->RemoveForm(this);
    if (Application) Application->FormDestroyed(this);
    TWinControl::BeforeDestruction();
}

void TCustomForm::DoCreate() {
    OnCreate(this);
}
void TCustomForm::DoDestroy() {
    OnDestroy(this);
}
void TCustomForm::DoShow() {
    OnShow(this);
}
void TCustomForm::DoHide() {
    OnHide(this);
}
// Action goes by reference: the handler can change what Close or CloseModal does next, and caNone
// keeps the form open.
void TCustomForm::DoClose(TCloseAction& Action) {
    OnClose(this, Action);
}
void TCustomForm::Activate() {
    OnActivate(this);
}
void TCustomForm::Deactivate() {
    OnDeactivate(this);
}
void TCustomForm::Paint() {
    OnPaint(this);
}

void TCustomForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    // A form is a top-level window, so the child style goes. WS_VISIBLE goes too, because
    // CMShowingChanged shows the window itself, after OnShow has run.
    Params.Style &= ~static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    Params.WndParent = nullptr;
    Params.ExStyle &= ~static_cast<DWORD>(WS_EX_CONTROLPARENT);
    Params.Style |= WS_CLIPCHILDREN;
    // A local copy is narrowed to what the border style can show; FBorderIcons keeps the caller's
    // choice for a later change of style.
    TBorderIcons icons = FBorderIcons;
    switch (FBorderStyle) {
    case bsNone:
        Params.Style |= WS_POPUP;
        icons = {};
        break;
    case bsSingle:
    case bsToolWindow:
        Params.Style |= WS_CAPTION | WS_BORDER;
        break;
    case bsSizeable:
    case bsSizeToolWin:
        Params.Style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        Params.Style |= WS_POPUP | WS_CAPTION;
        Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        // The product of two sets is their intersection: system menu, minimize and maximize come
        // down to the system menu alone.
        icons = icons * TBorderIcons{biSystemMenu, biHelp};
        break;
    }
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) {
        Params.ExStyle |= WS_EX_TOOLWINDOW;
        icons = icons * TBorderIcons{biSystemMenu};
    }
    if (icons.Contains(biSystemMenu)) Params.Style |= WS_SYSMENU;
    if (icons.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
    if (icons.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
    // Windows doesn't show the help button beside minimize or maximize boxes, so it is asked for
    // only when neither is there. A dialog has already lost both above.
    if (icons.Contains(biHelp) &&
        (FBorderStyle == bsDialog || !(icons.Contains(biMinimize) || icons.Contains(biMaximize))))
        Params.ExStyle |= WS_EX_CONTEXTHELP;
    // Without this class style Windows sends two plain clicks in place of a double-click message.
    Params.WindowClass.style = CS_DBLCLKS;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    // AutoScroll follows the new border unless the form is still loading, when LoadedAutoScroll
    // settles it at the end.
    AdjustAutoScrollToBorder();
    if (FHandle) {
        TCreateParams p;
        CreateParams(p);
        // CreateParams strips WS_VISIBLE, so it is put back from FVisible; otherwise the style of
        // a window on screen would say it is hidden.
        SetWindowLong(
            FHandle, GWL_STYLE,
            static_cast<LONG>(p.Style | (FVisible ? static_cast<DWORD>(WS_VISIBLE) : 0u)));
        SetWindowLong(FHandle, GWL_EXSTYLE, static_cast<LONG>(p.ExStyle));
        // Windows caches frame data. SWP_FRAMECHANGED makes it send WM_NCCALCSIZE, so the new
        // borders take effect and the menu bar is measured again.
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
}

void TCustomForm::SetBorderIcons(TBorderIcons value) {
    if (FBorderIcons == value) return;
    FBorderIcons = value;
    if (FHandle) {
        TCreateParams p;
        CreateParams(p);
        // As in SetBorderStyle, visibility has to be merged back in, since the computed style
        // leaves it out.
        SetWindowLong(
            FHandle, GWL_STYLE,
            static_cast<LONG>(p.Style | (FVisible ? static_cast<DWORD>(WS_VISIBLE) : 0u)));
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
}

void TCustomForm::SetWindowState(TWindowState value) {
    FWindowState = value;
}

void TCustomForm::SetPixelsPerInch(int value) {
    // Zero and negative values are ignored because Loaded passes this number to ScaleBy as the
    // divisor.
    if (value > 0) FPixelsPerInch = value;
}

// The client size is kept until the border style of the form file is known.
void TCustomForm::SetFormClientWidth(int value) {
    if (ComponentState().Contains(csReading))
        FLoadedClientWidth = value;
    else
        SetClientWidth(value);
}
void TCustomForm::SetFormClientHeight(int value) {
    if (ComponentState().Contains(csReading))
        FLoadedClientHeight = value;
    else
        SetClientHeight(value);
}

void TCustomForm::Loaded() {
    // -1 means the file gave no value, so 0 remains a valid size. If only a width of 400 was read,
    // the current client height is kept beside it.
    if (FLoadedClientWidth >= 0 || FLoadedClientHeight >= 0) {
        SetClientSize(FLoadedClientWidth >= 0 ? FLoadedClientWidth : ClientWidth(),
                      FLoadedClientHeight >= 0 ? FLoadedClientHeight : ClientHeight());
        // Reset so that a later load doesn't apply these sizes again.
        FLoadedClientWidth = FLoadedClientHeight = -1;
    }
    LoadedAutoScroll();
    TWinControl::Loaded();
    // Scaling comes last, when the sizes from the file are in place. A form designed at 96 and
    // loaded on a 120 screen grows by 120/96, or 1.25; storing 120 afterwards keeps it from being
    // scaled twice.
    if (FScaled && FPixelsPerInch != Screen->PixelsPerInch()) {
        ScaleBy(Screen->PixelsPerInch(), FPixelsPerInch);
        FPixelsPerInch = Screen->PixelsPerInch();
    }
}

// The controls first, then the components that are none (menus, dialogs, timers), as form
// files hold them.
void TCustomForm::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    TWinControl::GetChildren(proc, root);
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        // Components with a parent are reached through the inherited call, and passing them on
        // here too would write them twice.
        if (!c->HasParent()) proc(c);
    }
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    // The form holds plain pointers to these components, so each one that matches is dropped
    // before the object goes.
    if (Operation == opRemove) {
        if (AComponent == FActiveControl) FActiveControl = nullptr;
        if (AComponent == FFocusedControl) FFocusedControl = nullptr;
        if (AComponent == FEntered) FEntered = nullptr;
        // The menu goes through SetMenu rather than a bare assignment so that the window's bar
        // disappears as well.
        if (AComponent == FMenu) SetMenu(nullptr);
    }
}

void TCustomForm::Center() {
    // On a screen 1024 wide a form of 320 starts at 352. One of 1200 would start at -88 and is
    // held at 0, which keeps its left edge in reach.
    int x = std::max((ScreenWidth - FWidth) / 2, 0);
    int y = std::max((ScreenHeight - FHeight) / 2, 0);
    SetBounds(x, y, FWidth, FHeight);
}

// ---- Showing.
void TCustomForm::Show() {
    // The two calls that follow also run for a form that is already visible, so Show brings it to
    // the front.
    SetVisible(true);
    BringToFront();
    if (FHandle) BringWindowToTop(FHandle);
}

void TCustomForm::Hide() {
    SetVisible(false);
}

void TCustomForm::CMShowingChanged(TMessage&) {
    // An OnShow or OnHide handler that changes the visibility again must not start a second round
    // inside the first.
    if (FFormState.Contains(fsShowing)) return;
    FFormState.Include(fsShowing);
    auto restore = ScopeExit([&] { FFormState.Exclude(fsShowing); });
    if (FVisible) {
        // OnShow runs before the form is centered and before its window appears, so a size set in
        // the handler counts for the position and nothing flickers.
        DoShow();
        if (FPosition == poScreenCenter || FPosition == poDesktopCenter) Center();
        // The window may not exist until now, and ShowWindow needs a real handle.
        HandleNeeded();
        ShowWindow(FHandle, SW_SHOW);
        FShownOnce = true;
    } else {
        // The window goes even when OnHide raises: a hidden form is never left on screen.
        auto hideWindow = ScopeExit([this] {
            if (FHandle) ShowWindow(FHandle, SW_HIDE);
        });
        DoHide();
    }
}

TModalResult TCustomForm::ShowModal() {
    // The form must be hidden, enabled and not already modal, because ShowModal does the showing
    // itself and keeps one set of modal state per form.
    if (FVisible || !FEnabled || FFormState.Contains(fsModal))
        throw EInvalidOperation("Cannot make a visible window modal");
    // Whoever holds the mouse is told to cancel first: its window is about to be disabled and
    // might miss the button release.
    if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
    ReleaseCapture();
    FFormState.Include(fsModal);
    FModalAbandoned = false;
    FModalDone = false;
    HWND activeBefore = GetActiveWindow();
    // The other windows are disabled while the dialog runs.
    std::vector<HWND> disabled;
    for (HWND w : GetTopLevelWindows())
        if (w != FHandle && IsWindowVisible(w) && IsWindowEnabled(w)) {
            EnableWindow(w, FALSE);
            disabled.push_back(w);
        }
    // From here on ProcessMessage checks this form's result after the messages it handles.
    Application->PushModal(this);
    // Runs once, however the dialog ends: the modal state and the other windows come back.
    auto restore = ScopeExit([&] {
        Application->PopModal(this);
        // The windows are enabled before the old one is activated, since a disabled window can't
        // take input. IsWindow skips those destroyed while the dialog ran.
        for (HWND w : disabled)
            if (IsWindow(w)) EnableWindow(w, TRUE);
        FFormState.Exclude(fsModal);
        if (activeBefore && IsWindow(activeBefore)) SetActiveWindow(activeBefore);
        // A CM_RELEASE that arrived during the modal run was only noted. It is posted again now
        // that fsModal is cleared, so the form outlives this call.
        if (FReleasePending) {
            FReleasePending = false;
            Release();
        }
    });
    // An error on the way leaves no dialog on screen.
    auto hide = ScopeFail([this] { Hide(); });
    // Cleared before Show, so that a result set in OnShow survives and closes the dialog.
    FModalResult = mrNone;
    Show();
    TModalDriver driver = GetModalDriver(); // a copy: the driver may replace itself
    if (driver) driver(*this);
    Application->ProcessMessages();
    // Catches a result that was set without a message following it, for example by OnShow or
    // directly by the driver.
    CheckModalResult();
    if (FModalResult == mrNone) {
        // No user, or a script that left the dialog open: it closes as the close box would.
        FModalAbandoned = static_cast<bool>(driver);
        FModalResult = mrCancel;
        CloseModal();
        // OnCloseQuery or OnClose may have refused and reset the result. No further input will
        // come, so the dialog ends as cancelled rather than hang.
        if (FModalResult == mrNone) FModalResult = mrCancel;
    }
    // Copied before Hide, because an OnHide handler can still change FModalResult.
    const TModalResult result = FModalResult;
    Hide();
    return result;
}

void TCustomForm::CheckModalResult() {
    // FModalDone keeps the close handlers from being asked again once a result is accepted, since
    // the result stays set while further messages pass through.
    if (!FFormState.Contains(fsModal) || FModalDone || FModalResult == mrNone) return;
    CloseModal();
    // A refused result is back at mrNone here, and the dialog stays open for another try.
    if (FModalResult != mrNone) {
        FModalDone = true;
        Hide();
    }
}

void TCustomForm::CloseModal() {
    // Starts as a refusal, so a no from OnCloseQuery and a caNone from OnClose end the same way,
    // with the result reset to mrNone.
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    if (action == caNone) FModalResult = mrNone;
    // Release merely posts a message, and Dispatch holds that back while the form is modal.
    if (action == caFree) Release();
}

bool TCustomForm::CloseQuery() {
    // Without a handler the form may close.
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    // A modal form just records the cancel. CheckModalResult then runs the close handlers, so they
    // aren't called twice for one click.
    if (FFormState.Contains(fsModal)) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    // Closing the main form ends the application whichever action the handler chose, apart from
    // caNone.
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

void TCustomForm::Release() {
    // Posted rather than done at once, so that a handler of this form can call Release and still
    // return into a living object.
    PostMessage(Handle(), CM_RELEASE, 0, 0);
}

// ---- Focus.
void TCustomForm::SetActiveControl(TWinControl* control) {
    if (FActiveControl == control) return;
    // The control must sit inside this form and not be the form itself. While loading, CanFocus
    // isn't asked, because the form isn't on screen yet and would fail the test.
    if (control && (control == this || GetParentForm(control) != this ||
                    !(ComponentState().Contains(csLoading) || control->CanFocus())))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    FActiveControl = control;
    if (control) control->FreeNotification(this);
    // Windows focus moves only if the form is active. Otherwise the choice is remembered and
    // WM_ACTIVATE applies it later.
    if (!ComponentState().Contains(csLoading) && FActive && control) ::SetFocus(control->Handle());
}

void TCustomForm::FocusControl(TWinControl* control) {
    if (!control->CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    // The control's own test isn't enough: the form around it must be visible and enabled too.
    if (!FVisible || !FEnabled)
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    ::SetFocus(control->Handle());
}

void TCustomForm::SetFocus() {
    if (!FVisible || !FEnabled)
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    // If the active control can't take the focus, the form's own window does, so that keys still
    // arrive here.
    if (FActiveControl && FActiveControl->CanFocus())
        ::SetFocus(FActiveControl->Handle());
    else
        ::SetFocus(Handle());
}

bool TCustomForm::SetFocusedControl(TWinControl* control) {
    // A form being destroyed accepts the change without running any more handlers.
    if (ComponentState().Contains(csDestroying)) return true;
    FFocusedControl = control;
    // Focus on the form itself counts as no control, so everything entered so far is left.
    TWinControl* target = control == this ? nullptr : control;
    // The old control and its containers that do not hold the new one hear CM_EXIT first...
    TWinControl* c = FEntered;
    // Moving from an edit in panel A to one in panel B exits the edit, then A, and enters B, then
    // the new edit. Between two edits in the same panel the panel hears nothing.
    while (c && c != this && !(target && c->ContainsControl(target))) {
        TWinControl* parent = c->Parent();
        // FEntered moves up before CM_EXIT is sent, so a handler that shifts the focus finds the
        // state up to date. The loop then reads FEntered again instead of trusting its own copy of
        // the parent.
        FEntered = parent == this ? nullptr : parent;
        c->Perform(CM_EXIT, 0, 0);
        c = FEntered;
    }
    // ...then the new one's containers, outermost first, and the control itself CM_ENTER.
    std::vector<TWinControl*> chain;
    // c is now the innermost container that holds both old and new, or null; the chain stops below
    // it, as it is already entered.
    for (TWinControl* x = target; x && x != this && x != c; x = x->Parent())
        chain.push_back(x);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // Advanced one step at a time, so that an exception from a CM_ENTER handler leaves
        // FEntered at the control last told.
        FEntered = *it;
        (*it)->Perform(CM_ENTER, 0, 0);
    }
    // When the form itself gets the focus, FActiveControl keeps the last control, which is where
    // focus returns on activation.
    if (target) {
        FActiveControl = target;
        target->FreeNotification(this);
    }
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(target));
    return true;
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
    if (!control || control == this) return;
    if (FEntered && control->ContainsControl(FEntered)) {
        // The control will not hear CM_EXIT: it is going away or can no longer be focused.
        TWinControl* p = control->Parent();
        // The nearest container outside the control counts as entered from now on; directly on the
        // form that is none.
        FEntered = p != this ? p : nullptr;
    }
    // The test covers children as well, so hiding a panel also drops the active edit inside it.
    if (FActiveControl && control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
    if (FFocusedControl && control->ContainsControl(FFocusedControl)) FFocusedControl = nullptr;
    // If the Windows focus is in the window being removed or in one of its children, it goes to
    // the form first, so that keyboard input isn't lost with that window.
    if (removing && control->HandleAllocated() && FHandle) {
        HWND focus = GetFocus();
        if (focus && (focus == control->Handle() || IsChild(control->Handle(), focus)))
            ::SetFocus(FHandle);
    }
}

bool TCustomForm::IsShortCut(TWMKey& Message) {
    // The modifier keys are read once, so the menu and the action lists judge the same
    // combination. The menu is asked first, and the first taker ends the search.
    const TShiftState shift = KeyboardShiftState();
    if (FMenu && FMenu->IsShortCut(Message.CharCode, shift)) return true;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* list = dynamic_cast<TCustomActionList*>(Components(i)))
            if (list->IsShortCut(Message.CharCode, shift)) return true;
    return false;
}

void TCustomForm::SendCancelMode(TControl* sender) {
    // The sender is left out, because the control that caused the cancel must not cancel itself.
    if (FActive && FActiveControl && FActiveControl != sender)
        FActiveControl->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(sender));
}

void TCustomForm::CMDialogKey(TWMKey& m) {
    // GetKeyState is negative while a key is down, so this branch needs Alt to be up.
    if (GetKeyState(VK_MENU) >= 0) {
        switch (m.CharCode) {
        case VK_TAB:
            // Ctrl+Tab falls through to the inherited handling. Plain Tab goes forward, and with
            // Shift down the direction argument becomes false.
            if (GetKeyState(VK_CONTROL) >= 0) {
                SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
                m.Result = 1;
                return;
            }
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            if (FActiveControl && FActiveControl->Parent()) {
                // Arrows move among the controls of the same parent, right and down going forward.
                // The last argument is false, so controls that are no tab stop are reached too.
                FActiveControl->Parent()->SelectNext(
                    FActiveControl, m.CharCode == VK_RIGHT || m.CharCode == VK_DOWN, false);
                m.Result = 1;
            }
            // Arrow keys end here even when no control is active, and don't reach the inherited
            // handler.
            return;
        default:
            break;
        }
    }
    TWinControl::CMDialogKey(m);
}

// ---- Messages.
void TCustomForm::Dispatch(TMessage& m) {
    // The menu sees every message first, since its bar lies in the non-client area that the
    // default handling would paint and click on.
    if (MenuMessage(m)) return;
    switch (m.Msg) {
    case WM_CLOSE:
        Close();
        return;
    case WM_ACTIVATE: {
        bool active = LOWORD(m.WParam) != WA_INACTIVE;
        // A repeated activation fires no event; it just puts the focus back on the active control
        // if that has lost it.
        if (active == FActive) {
            if (active && FActiveControl && FActiveControl->CanFocus() &&
                !FActiveControl->Focused())
                ::SetFocus(FActiveControl->Handle());
            return;
        }
        // Set before the handlers run, so that a SetActiveControl call inside OnActivate moves the
        // focus at once.
        FActive = active;
        if (active) {
            Activate();
            // Read after Activate, because the handler may have chosen another control.
            if (FActiveControl && FActiveControl->CanFocus())
                ::SetFocus(FActiveControl->Handle());
            else if (!FActiveControl) {
                // Focus the first control in tab order, as dialogs do.
                if (TWinControl* first = FindNextControl(nullptr, true, true, false))
                    ::SetFocus(first->Handle());
                else
                    DefaultHandler(m);
            }
        } else {
            Deactivate();
        }
        return;
    }
    case CM_ACTIVATE:
        // These two messages fire the events alone and leave FActive as it is.
        Activate();
        return;
    case CM_DEACTIVATE:
        Deactivate();
        return;
    case CM_RELEASE:
        // ShowModal is still running on this object and will post the release again when it ends.
        if (FFormState.Contains(fsModal)) {
            FReleasePending = true;
            return;
        }
        // The object is gone after this call, so nothing of it may be touched before returning.
        Free();
        return;
    default:
        inherited::Dispatch(m);
        return;
    }
}

void TCustomForm::WMPaint(TWMPaint& m) {
    PaintHandler(m);
}

void TCustomForm::PaintWindow(HDC DC) {
    // Paint, and with it OnPaint, runs as a callback inside PaintOn, which is given the DC for
    // that drawing.
    FCanvas->PaintOn(DC, [this] { Paint(); });
}

// ---- TForm: the published face of a form.
namespace {
bool FormAutoScrollStored(const TObject* o) {
    return static_cast<const TCustomForm*>(o)->AutoScrollStored();
}
bool FormOuterSizeStored(const TObject* o) {
    return static_cast<const TCustomForm*>(o)->OuterSizeStored();
}
// The exact opposite of FormOuterSizeStored: a form file holds either the outer or the client
// size, so the two can't contradict each other on reading.
bool FormClientSizeStored(const TObject* o) {
    return !static_cast<const TCustomForm*>(o)->OuterSizeStored();
}
} // namespace

KVR_IMPLEMENT_CLASS(TForm, TCustomForm) {
    using F = TForm;
    // ClientWidth and ClientHeight go through the FormClient accessors, so a size read from a file
    // waits for Loaded and a written one includes visible scroll bars.
    info.Properties = {
        Prop<&F::ActiveControl, &F::SetActiveControl>("ActiveControl"),
        Prop<&F::Align, &F::SetAlign>("Align").WithDefault(alNone),
        Prop<&F::Anchors, &F::SetAnchors>("Anchors").WithDefault(TAnchors{akLeft, akTop}),
        Prop<&F::AutoScroll, &TScrollingWinControl::SetAutoScroll>("AutoScroll")
            .Stored(&FormAutoScrollStored),
        Prop<&F::BiDiMode, &F::SetBiDiMode>("BiDiMode").WithDefault(bdLeftToRight),
        Prop<&F::BorderIcons, &F::SetBorderIcons>("BorderIcons")
            .WithDefault(TBorderIcons{biSystemMenu, biMinimize, biMaximize}),
        Prop<&F::BorderStyle, &F::SetBorderStyle>("BorderStyle").WithDefault(bsSizeable),
        Prop<&F::BorderWidth, &F::SetBorderWidth>("BorderWidth").WithDefault(0),
        Prop<&F::Caption, &F::SetCaption>("Caption", TypeInfoTCaption()),
        Prop<&F::Width, &F::SetWidth>("Width").Stored(&FormOuterSizeStored),
        Prop<&F::Height, &F::SetHeight>("Height").Stored(&FormOuterSizeStored),
        Prop<&F::FormClientHeight, &F::SetFormClientHeight>("ClientHeight")
            .Stored(&FormClientSizeStored),
        Prop<&F::FormClientWidth, &F::SetFormClientWidth>("ClientWidth")
            .Stored(&FormClientSizeStored),
        // The default is a control's: a form's own button face is always written.
        Prop<&F::Color, &F::SetColor>("Color", TypeInfoTColor()).WithDefault(clWindow),
        Prop<&F::Constraints, &F::SetConstraints>("Constraints"),
        Prop<&F::Ctl3D, &F::SetCtl3D>("Ctl3D").WithDefault(1),
        Prop<&F::ParentFont, &F::SetParentFont>("ParentFont").WithDefault(0),
        Prop<&F::Font, &F::SetFont>("Font"),
        Prop<&F::FormStyle, &F::SetFormStyle>("FormStyle").WithDefault(fsNormal),
        Prop<&F::DragKind, &F::SetDragKind>("DragKind").WithDefault(dkDrag),
        Prop<&F::DragMode, &F::SetDragMode>("DragMode").WithDefault(dmManual),
        Prop<&F::Enabled, &F::SetEnabled>("Enabled").WithDefault(1),
        Prop<&F::HelpContext, &F::SetHelpContext>("HelpContext").WithDefault(0),
        Prop<&F::Icon, &F::SetIcon>("Icon"),
        Prop<&F::KeyPreview, &F::SetKeyPreview>("KeyPreview").WithDefault(0),
        Prop<&F::Menu, &F::SetMenu>("Menu"),
        Prop<&F::OldCreateOrder, &F::SetOldCreateOrder>("OldCreateOrder"),
        Prop<&F::ParentBiDiMode, &F::SetParentBiDiMode>("ParentBiDiMode").WithDefault(1),
        Prop<&F::PopupMenu, &F::SetPopupMenu>("PopupMenu"),
        Prop<&F::Position, &F::SetPosition>("Position").WithDefault(poDesigned),
        Prop<&F::Scaled, &F::SetScaled>("Scaled").WithDefault(1),
        Prop<&F::ShowHint, &F::SetShowHint>("ShowHint").WithDefault(false),
        Prop<&F::Visible, &F::SetVisible>("Visible").WithDefault(0),
        Prop<&F::WindowState, &F::SetWindowState>("WindowState").WithDefault(wsNormal),
        Prop<&F::OnActivate, &F::OnActivate>("OnActivate"),
        Prop<&F::OnCanResize, &F::OnCanResize>("OnCanResize"),
        Prop<&F::OnClick, &F::OnClick>("OnClick"),
        Prop<&F::OnClose, &F::OnClose>("OnClose"),
        Prop<&F::OnCloseQuery, &F::OnCloseQuery>("OnCloseQuery"),
        Prop<&F::OnConstrainedResize, &F::OnConstrainedResize>("OnConstrainedResize"),
        Prop<&F::OnContextPopup, &F::OnContextPopup>("OnContextPopup"),
        Prop<&F::OnCreate, &F::OnCreate>("OnCreate"),
        Prop<&F::OnDblClick, &F::OnDblClick>("OnDblClick"),
        Prop<&F::OnDestroy, &F::OnDestroy>("OnDestroy"),
        Prop<&F::OnDeactivate, &F::OnDeactivate>("OnDeactivate"),
        Prop<&F::OnDragDrop, &F::OnDragDrop>("OnDragDrop"),
        Prop<&F::OnDragOver, &F::OnDragOver>("OnDragOver"),
        Prop<&F::OnEndDock, &F::OnEndDock>("OnEndDock"),
        Prop<&F::OnHide, &F::OnHide>("OnHide"),
        Prop<&F::OnKeyDown, &F::OnKeyDown>("OnKeyDown"),
        Prop<&F::OnKeyPress, &F::OnKeyPress>("OnKeyPress"),
        Prop<&F::OnKeyUp, &F::OnKeyUp>("OnKeyUp"),
        Prop<&F::OnMouseDown, &F::OnMouseDown>("OnMouseDown"),
        Prop<&F::OnMouseMove, &F::OnMouseMove>("OnMouseMove"),
        Prop<&F::OnMouseUp, &F::OnMouseUp>("OnMouseUp"),
        Prop<&F::OnMouseWheel, &F::OnMouseWheel>("OnMouseWheel"),
        Prop<&F::OnMouseWheelDown, &F::OnMouseWheelDown>("OnMouseWheelDown"),
        Prop<&F::OnMouseWheelUp, &F::OnMouseWheelUp>("OnMouseWheelUp"),
        Prop<&F::OnPaint, &F::OnPaint>("OnPaint"),
        Prop<&F::OnResize, &F::OnResize>("OnResize"),
        Prop<&F::OnShow, &F::OnShow>("OnShow"),
        Prop<&F::OnStartDock, &F::OnStartDock>("OnStartDock"),
        Prop<&F::PixelsPerInch, &F::SetPixelsPerInch>("PixelsPerInch"),
        Prop<&F::TextHeight, &F::SetTextHeight>("TextHeight"),
    };
}

// ---- TApplication.
KVR_IMPLEMENT_CLASS(TApplication, TComponent) {}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}
TApplication::~TApplication() {
    // Windows may already have destroyed the window, so the handle is checked first.
    if (FHandle && IsWindow(FHandle)) DestroyWindow(FHandle);
}

HWND TApplication::Handle() {
    // Made on first use, and made again if the window has been destroyed since. It has no size and
    // is a tool window, so it gets no taskbar button.
    if (!FHandle || !IsWindow(FHandle)) {
        WNDCLASS wc;
        wc.lpfnWndProc = &DefWindowProc;
        wc.lpszClassName = "TApplication";
        RegisterClass(&wc);
        FHandle = CreateWindowEx(WS_EX_TOOLWINDOW, "TApplication", FTitle.c_str(), WS_POPUP, 0, 0,
                                 0, 0, nullptr, 0, 0, nullptr);
    }
    return FHandle;
}

bool TApplication::ProcessMessage(MSG& msg) {
    // False means the queue was empty; true means a message was taken, WM_QUIT included.
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    try {
        // Messages that IsKeyMsg claims are finished, and translating them as well would handle
        // the key twice.
        if (!kvr_detail::IsKeyMsg(msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            kvr_detail::TrackMouseControl();
        // Inside the try block, because checking the result can run OnCloseQuery and OnClose, and
        // their exceptions go to HandleException as well.
        if (!FModalForms.empty()) FModalForms.back()->CheckModalResult();
    } catch (...) {
        HandleException(this);
    }
    return true;
}

void TApplication::ProcessMessages() {
    {
        ++FDepth;
        // The guard restores the depth even when HandleException lets an error through.
        auto restore = ScopeExit([&] { --FDepth; });
        MSG msg;
        while (ProcessMessage(msg)) {
        }
    }
    kvr_detail::FreeDeviceContexts();
}

void TApplication::HandleMessage() {
    MSG msg;
    // Handles at most one message, and does the idle work when there is none.
    if (!ProcessMessage(msg)) Idle();
}

void TApplication::Idle() {
    kvr_detail::FreeDeviceContexts();
    kvr_detail::TrackMouseControl();
    kvr_detail::UpdateActionLists();
    bool done = true;
    if (OnIdle) OnIdle(this);
    (void)done;
}

void TApplication::Terminate() {
    // The flag ends Run at its next test, and the quit message sets it again when it is taken from
    // the queue.
    FTerminated = true;
    PostQuitMessage(0);
}

void TApplication::Run() {
    if (!FMainForm) return;
    FMainForm->Show();
    // Without a display nothing but queued input and timers can happen: the loop ends when
    // the queue runs dry with no timer left to wait for.
    while (!FTerminated && FMainForm && FMainForm->Visible()) {
        MSG msg;
        if (!ProcessMessage(msg)) {
            Idle();
            // UINT64_MAX stands for no timer pending. Otherwise the loop sleeps until the next one
            // is due and then polls again.
            if (kvr_detail::NextTimerDue() == UINT64_MAX) break;
            GetClock().WaitUntil(kvr_detail::NextTimerDue());
        }
    }
}

void TApplication::HandleException(TObject* sender) {
    // Works only while an exception is being handled; called at any other time there is none and
    // the method returns.
    std::exception_ptr error = std::current_exception();
    if (!error) return;
    if (OnException) {
        try {
            // Thrown again to get at the typed object. Anything not derived from std::exception
            // falls through to the last line and goes on to the caller, as does every error when
            // OnException is unset. An error thrown by OnException itself leaves directly.
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            OnException(sender, e);
            return;
        } catch (...) {
        }
    }
    std::rethrow_exception(error);
}

void TApplication::PopModal(TCustomForm* form) {
    // Removes the form wherever it stands in the stack, not just at the top, and does nothing if
    // it is absent, so FormDestroyed can call it for any form.
    FModalForms.erase(std::remove(FModalForms.begin(), FModalForms.end(), form), FModalForms.end());
}
void TApplication::ReleaseForm(TCustomForm* form) {
    FReleased.push_back(form);
}
void TApplication::FreeReleasedForms() {
    std::vector<TCustomForm*> forms;
    // The list is emptied before the loop because freeing a form leads to FormDestroyed, which
    // erases from FReleased and would upset an iteration over it.
    forms.swap(FReleased);
    for (TCustomForm* f : forms)
        f->Free();
}
void TApplication::FormDestroyed(TCustomForm* form) {
    // Clears what Application keeps about the form: main form, modal stack and release list. A
    // second call finds nothing left.
    if (FMainForm == form) FMainForm = nullptr;
    PopModal(form);
    FReleased.erase(std::remove(FReleased.begin(), FReleased.end(), form), FReleased.end());
}

// ---- TScreen.
KVR_IMPLEMENT_CLASS(TScreen, TComponent) {}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
    // Both fonts belong to the screen and are freed in its destructor.
    FHintFont = TFont::Create();
    FHintFont->SetColor(clInfoText);
    FIconFont = TFont::Create();
}

TScreen::~TScreen() {
    FHintFont->Free();
    FIconFont->Free();
}

void TScreen::SetCursor(TCursor value) {
    FCursor = value;
}

HCURSOR TScreen::Cursors(int index) const {
    // A registered cursor wins over the standard one with the same index.
    for (const auto& [i, h] : FCursors)
        if (i == index) return h;
    return index; // the standard cursors are their own handles
}

void TScreen::SetCursors(int index, HCURSOR handle) {
    // An existing entry is overwritten, so an index has one entry and Cursors finds the latest
    // handle.
    for (auto& [i, h] : FCursors)
        if (i == index) {
            h = handle;
            return;
        }
    FCursors.emplace_back(index, handle);
}

TCustomForm* TScreen::Forms(int index) const {
    // With three forms, 0 to 2 are valid; -1 and 3 raise the error.
    if (index < 0 || index >= FormCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FForms[static_cast<size_t>(index)];
}

TCustomForm* TScreen::ActiveForm() const {
    HWND active = GetActiveWindow();
    for (TCustomForm* f : FForms)
        if (f->HandleAllocated() && f->Handle() == active) return f;
    return nullptr;
}

TWinControl* TScreen::ActiveControl() const {
    TCustomForm* f = ActiveForm();
    // Null when none of the application's forms is active, or when the active one has no active
    // control.
    return f ? f->ActiveControl() : nullptr;
}

void TScreen::AddForm(TCustomForm* form) {
    // Adding a form twice keeps a single entry, in the order of first registration.
    if (std::find(FForms.begin(), FForms.end(), form) == FForms.end()) FForms.push_back(form);
}
void TScreen::RemoveForm(TCustomForm* form) {
    // A form that isn't listed is ignored, which BeforeDestruction and the destructor rely on when
    // both remove it.
    FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
}
