// The platform's Forms unit: forms read from their form resources, modal dialogs with the
// modal driver, Application and Screen.
//
// Creation is two-phase: `TMyForm::Create(nullptr)` runs the C++ constructors, then
// AfterConstruction reads the form resource named after the class (upper-cased, in the module
// that declared the class) and those of its ancestors below TForm, then fires OnCreate. A form
// made with CreateNew<T>() reads nothing.
//
// ShowModal runs a nested message loop until ModalResult is set. Nobody sits in front of a
// screen here: a modal driver installed by the caller plays the user (it is called once, after
// the dialog is shown, and sends input through TInputSim); without a driver the dialog closes
// at once with mrCancel. A driver that returns with the dialog still open gets it closed with
// mrCancel, and ModalAbandoned() tells the caller so. Nothing ever hangs.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <functional>
#include <string>
#include <vector>

#include "controls/Controls.h"
#include "rtl/ScopeGuard.h"

KVR_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp)
KVR_SET(TBorderIcons, TBorderIcon)
KVR_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
         poDesktopCenter)
KVR_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)
KVR_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized)
KVR_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize)
KVR_ENUM(TFormStateItem, fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated)
KVR_SET(TFormState, TFormStateItem)
KVR_EVENT(TCloseEvent, TObject*, TCloseAction&)
KVR_EVENT(TCloseQueryEvent, TObject*, bool&)

using TModalResult = int32_t;
constexpr TModalResult mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL, mrAbort = IDABORT,
                       mrRetry = IDRETRY, mrIgnore = IDIGNORE, mrYes = IDYES, mrNo = IDNO,
                       mrAll = mrNo + 1, mrNoToAll = mrAll + 1, mrYesToAll = mrNoToAll + 1;
PTypeInfo TypeInfoTModalResult(); // tkInteger "TModalResult"

class TCustomForm;
class TForm;
// The scripted user of modal dialogs.
using TModalDriver = std::function<void(TCustomForm& dialog)>;
// Installs (or with an empty function removes) the driver; returns the previous one.
TModalDriver SetModalDriver(TModalDriver driver);
const TModalDriver& GetModalDriver();

KVR_ENUM(TScrollBarKind, sbHorizontal, sbVertical)
KVR_ENUM(TScrollBarStyle, ssRegular, ssFlat, ssHotTrack)

class TScrollingWinControl;

// One scroll bar of a scrolling control (HorzScrollBar, VertScrollBar): whether it may show,
// the step of its arrows and the wheel, and, without AutoScroll, the extent it scrolls over.
class TControlScrollBar : public TPersistent {
    KVR_CLASS(TControlScrollBar, TPersistent)
public:
    explicit TControlScrollBar(TScrollingWinControl* control = nullptr,
                               TScrollBarKind kind = sbHorizontal)
        : FControl(control), FKind(kind) {}
    void Assign(TPersistent* source) override;

    TScrollBarKind Kind() const { return FKind; }
    int Increment() const { return FIncrement; }
    void SetIncrement(int value) { FIncrement = value < 1 ? 1 : value; }
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    // How far the contents are scrolled along this bar.
    int Position() const;
    void SetPosition(int value);
    // The extent of the contents; AutoScroll measures it from the controls.
    int Range() const { return FRange; }
    void SetRange(int value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    bool Tracking() const { return FTracking; }
    void SetTracking(bool value) { FTracking = value; }
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool value) { FSmooth = value; }
    int Size() const { return FSize; }
    void SetSize(int value) { FSize = value; }
    int ButtonSize() const { return FButtonSize; }
    void SetButtonSize(int value) { FButtonSize = value; }
    int ThumbSize() const { return FThumbSize; }
    void SetThumbSize(int value) { FThumbSize = value; }
    TScrollBarStyle Style() const { return FStyle; }
    void SetStyle(TScrollBarStyle value) { FStyle = value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    // Range stands in a form file only where AutoScroll does not measure it.
    bool RangeStored() const;

protected:
    TPersistent* GetOwner() const override;

private:
    friend class TScrollingWinControl;
    void Changed();
    TScrollingWinControl* FControl;
    TScrollBarKind FKind;
    int FIncrement = 8;
    int FMargin = 0;
    int FRange = 0;
    bool FVisible = true;
    bool FTracking = false;
    bool FSmooth = false;
    int FSize = 0;
    int FButtonSize = 0;
    int FThumbSize = 0;
    TScrollBarStyle FStyle = ssRegular;
    TColor FColor = clBtnHighlight;
    bool FParentColor = true;
};

// A windowed control that scrolls its controls: with AutoScroll, one whose controls reach past
// its client area shows scroll bars and scrolls them; controls aligned to an edge or the
// client never count and never move. Switching it off scrolls back to the start and leaves
// the bars to the scroll bars' Range. Forms, scroll boxes and frames are such controls.
class TScrollingWinControl : public TWinControl {
    KVR_CLASS(TScrollingWinControl, TWinControl)
public:
    explicit TScrollingWinControl(TComponent* AOwner);
    ~TScrollingWinControl() override;

    bool AutoScroll() const { return FAutoScroll; }
    virtual void SetAutoScroll(bool value);
    TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar; }
    void SetHorzScrollBar(TControlScrollBar* value) { FHorzScrollBar->Assign(value); }
    TControlScrollBar* VertScrollBar() const { return FVertScrollBar; }
    void SetVertScrollBar(TControlScrollBar* value) { FVertScrollBar->Assign(value); }
    // How far the contents are scrolled, in pixels.
    TPoint ScrollPos() const { return FScrollPos; }
    void SetScrollPos(TPoint value);
    TPoint ChildScrollOffset() const override { return FScrollPos; }
    // Scrolls so that the control (a child at any depth) is wholly in view, if it fits.
    void ScrollInView(TControl* control);
    void AlignControls(TControl* AControl, TRect& Rect) override;
    bool AlignsWithoutControls() const override { return true; } // the scroll ranges
    void Dispatch(TMessage& Message) override;

protected:
    // The bars after a change of the controls, the client or the bars' settings; the
    // messages of the bars and the wheel (true when used).
    void UpdateScrollRange();
    bool ScrollMessage(TMessage& Message);
    void CreateWnd() override;

    bool FAutoScroll = true;
    TPoint FScrollPos{0, 0};
    bool FUpdatingScroll = false;

private:
    friend class TControlScrollBar;
    TControlScrollBar* FHorzScrollBar;
    TControlScrollBar* FVertScrollBar;
};

// A bordered box of controls that scroll (the sunken single border by default).
class TScrollBox : public TScrollingWinControl {
    KVR_CLASS(TScrollBox, TScrollingWinControl)
public:
    explicit TScrollBox(TComponent* AOwner);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    TBorderStyle FBorderStyle = bsSingle;
};

class TCustomForm : public TScrollingWinControl {
    KVR_CLASS(TCustomForm, TScrollingWinControl)
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // A form that reads no form resource.
    template <class T = TForm> static T* CreateNew(TComponent* AOwner);

    // ---- Showing and closing.
    void Show();
    void Hide();
    TModalResult ShowModal();
    void Close();
    bool CloseQuery();
    void Release(); // frees the form once the message it is handling is done
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }
    // True when the modal driver returned with this dialog still open (it was closed with
    // mrCancel then).
    bool ModalAbandoned() const { return FModalAbandoned; }
    const TFormState& FormState() const { return FFormState; }
    bool Active() const { return FActive; }

    // ---- Focus.
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);
    TWinControl* FocusedControl() const { return FFocusedControl; }
    void FocusControl(TWinControl* control);
    virtual bool SetFocusedControl(TWinControl* control);
    void DefocusControl(TWinControl* control, bool removing);
    void SetFocus() override;
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool value) { FKeyPreview = value; }
    virtual bool IsShortCut(TWMKey& Message);
    void SendCancelMode(TControl* sender);

    // ---- The menu bar: drawn under the caption, the client area shrinking by its height.
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* value);
    TRect ClientRect() const override;

    // ---- Appearance.
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle value) { FFormStyle = value; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState value);
    bool Scaled() const { return FScaled; }
    void SetScaled(bool value) { FScaled = value; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value);
    int TextHeight() const { return FTextHeight; }
    void SetTextHeight(int value) { FTextHeight = value; }
    bool OldCreateOrder() const { return FOldCreateOrder; }
    void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }
    TIcon* Icon() const { return FIcon; }
    void SetIcon(TIcon* value) { FIcon->Assign(value); }
    // A form file keeps the client size without the bars AutoScroll shows: they come again
    // with the controls once read.
    int FormClientWidth() const;
    int FormClientHeight() const;
    void SetFormClientWidth(int value);
    void SetFormClientHeight(int value);
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }
    void Center(); // on the screen
    // A sizeable form scrolls unless told otherwise, a fixed one does not: setting the border style
    // sets AutoScroll to match, and a form file states AutoScroll only where it differs.
    void SetAutoScroll(bool value) override;
    // A form that scrolls is stored by its outer size, one that does not by its client size.
    bool AutoScrollStored() const;
    bool OuterSizeStored() const { return FAutoScroll; }

private:
    void AdjustAutoScrollToBorder();
    void LoadedAutoScroll();

public:
    // At design time (csDesigning) the form designer sees every message of the form and its
    // controls first (before their WndProc, through the default WindowProc); true when it
    // used the message, which the control then never sees.
    std::function<bool(TControl* sender, TMessage& message)> DesignHook;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;

    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    TCanvas* Canvas() const { return FCanvas; }
    // For the modal loop: runs CloseModal when a modal result has been set.
    void CheckModalResult();

    void Dispatch(TMessage& Message) override;
    void CMDialogKey(TWMKey& Message) override;
    void CMShowingChanged(TMessage& Message) override;
    void WMPaint(TWMPaint& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void PaintWindow(HDC DC) override;
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Activate();
    virtual void Deactivate();
    virtual void Paint();
    void CloseModal();
    // The bar's messages (non-client size, painting, hit test, press, menu key); true when used.
    bool MenuMessage(TMessage& Message);
    void UpdateMenuBar();

    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TPosition FPosition = poDesigned;
    TFormStyle FFormStyle = fsNormal;
    TWindowState FWindowState = wsNormal;
    bool FScaled = true;
    int FPixelsPerInch = 96;
    int FTextHeight = 13;
    bool FOldCreateOrder = false;
    bool FKeyPreview = false;
    int FHelpContext = 0;
    TIcon* FIcon;
    TControlCanvas* FCanvas;
    TModalResult FModalResult = mrNone;
    bool FModalAbandoned = false;
    bool FActive = false;
    TFormState FFormState;
    TWinControl* FActiveControl = nullptr;
    TMainMenu* FMenu = nullptr;
    TWinControl* FFocusedControl = nullptr;
    int FLoadedClientWidth = -1;
    int FLoadedClientHeight = -1;
    bool FShownOnce = false;
    bool FCreatedNew = false;
    bool FModalDone = false;
    // Released while modal: freed once ShowModal has returned, not under its feet.
    bool FReleasePending = false;
    TWinControl* FEntered = nullptr; // the innermost control that has had CM_ENTER
    bool FAutoScrollRead = false;    // while read: the file states AutoScroll
};

class TForm : public TCustomForm {
    KVR_CLASS(TForm, TCustomForm)
public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// A frame: a scrolling control designed on its own, as a form is, and placed on forms.
class TCustomFrame : public TScrollingWinControl {
    KVR_CLASS(TCustomFrame, TScrollingWinControl)
public:
    explicit TCustomFrame(TComponent* AOwner);
    // Its components without a parent (dialogs, timers) and then its controls.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
};

class TFrame : public TCustomFrame {
    KVR_CLASS(TFrame, TCustomFrame)
public:
    using TCustomFrame::TCustomFrame;
};

// A data module: a root of components without a window. Its file stores its design place
// (Left, Top) and size (Height, Width) after its properties.
class TDataModule : public TComponent {
    KVR_CLASS(TDataModule, TComponent)
public:
    explicit TDataModule(TComponent* AOwner) : TComponent(AOwner) {}
    bool OldCreateOrder() const { return FOldCreateOrder; }
    void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }
    // The module's size in the designer.
    TPoint DesignSize() const { return FDesignSize; }
    void SetDesignSize(TPoint value) { FDesignSize = value; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

private:
    bool FOldCreateOrder = false;
    TPoint FDesignSize{215, 150};
};

namespace kvr_detail {
// Set for the next form constructed: it reads no form resource (CreateNew).
extern thread_local bool CreatingNewForm;
} // namespace kvr_detail

template <class T> T* TCustomForm::CreateNew(TComponent* AOwner) {
    kvr_detail::CreatingNewForm = true;
    auto reset = ScopeFail([] { kvr_detail::CreatingNewForm = false; });
    return T::Create(AOwner);
}

KVR_EVENT(TExceptionEvent, TObject*, const std::exception&)
KVR_EVENT(TIdleEvent, TObject*, bool&)

// ---- The application: message loop, main form, hints.
class TApplication : public TComponent {
    KVR_CLASS(TApplication, TComponent)
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // The hidden window the application owns (the owner window of its forms).
    HWND Handle();
    TCustomForm* MainForm() const { return FMainForm; }
    void SetMainForm(TCustomForm* form) { FMainForm = form; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }
    // Handles every waiting message (and the modal result of the running dialog), then
    // returns.
    void ProcessMessages();
    // Handles one message; with none waiting, runs the idle handling.
    void HandleMessage();
    bool ProcessMessage(MSG& msg);
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Runs the loop until Terminate (or the main form closes); returns at once without a
    // main form.
    void Run();
    // Exceptions of event handlers run by the message loop: OnException when set, otherwise
    // passed on to the caller of the loop.
    void HandleException(TObject* sender);
    // Creates a form of class T owned by the application; the first becomes the main form.
    template <class T> void CreateForm(T*& reference) {
        reference = T::Create(this);
        if (!FMainForm) FMainForm = reference;
    }

    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value) { FShowHint = value; }
    int HintPause() const { return FHintPause; }
    void SetHintPause(int value) { FHintPause = value; }
    int HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(int value) { FHintHidePause = value; }
    TColor HintColor() const { return FHintColor; }
    void SetHintColor(TColor value) { FHintColor = value; }
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& value) { FHint = value; }

    TNotifyEvent OnIdle;
    TExceptionEvent OnException;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    // The dialogs being shown modally, innermost last.
    const std::vector<TCustomForm*>& ModalForms() const { return FModalForms; }
    void PushModal(TCustomForm* form) { FModalForms.push_back(form); }
    void PopModal(TCustomForm* form);
    // Forms whose Release is pending.
    void ReleaseForm(TCustomForm* form);
    void FreeReleasedForms();
    void FormDestroyed(TCustomForm* form);

private:
    void Idle();
    HWND FHandle = nullptr;
    TCustomForm* FMainForm = nullptr;
    std::string FTitle;
    bool FTerminated = false;
    bool FShowHint = true;
    int FHintPause = 500;
    int FHintHidePause = 2500;
    TColor FHintColor = clInfoBk;
    std::string FHint;
    std::vector<TCustomForm*> FModalForms;
    std::vector<TCustomForm*> FReleased;
    int FDepth = 0;
};

// ---- The screen: size, cursors, forms.
class TScreen : public TComponent {
    KVR_CLASS(TScreen, TComponent)
public:
    explicit TScreen(TComponent* AOwner);
    int Width() const { return ScreenWidth; }
    int Height() const { return ScreenHeight; }
    int PixelsPerInch() const { return 96; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);
    // A cursor by number: the standard ones and those set with SetCursors (a handle is the
    // cursor's own number here).
    HCURSOR Cursors(int index) const;
    void SetCursors(int index, HCURSOR handle);
    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* Forms(int index) const;
    TCustomForm* ActiveForm() const;
    TWinControl* ActiveControl() const;
    TFont* HintFont() const { return FHintFont; }
    TFont* IconFont() const { return FIconFont; }
    ~TScreen() override;

    void AddForm(TCustomForm* form);
    void RemoveForm(TCustomForm* form);

private:
    TCursor FCursor = crDefault;
    std::vector<std::pair<int, HCURSOR>> FCursors;
    std::vector<TCustomForm*> FForms;
    TFont* FHintFont;
    TFont* FIconFont;
};

extern TApplication* Application;
extern TScreen* Screen;

#pragma GCC visibility pop
