// The platform's Controls unit: TControl, TWinControl, TGraphicControl, TCustomControl.
//
// Messages. Every message a control receives goes through WindowProc (by default WndProc).
// TControl::WndProc is the one place that filters input (a disabled control drops mouse and
// keyboard messages; mouse state such as csLButtonDown is kept there), then calls Dispatch,
// the switch from message numbers to the typed handlers below (WMLButtonDown,
// CMEnabledChanged, ...), which are virtual: a descendant handles a message either by
// overriding its handler and calling the inherited one, or by overriding WndProc:
//
//     void WndProc(TMessage& m) override {
//         if (m.Msg == CN_COMMAND) { ...; return; }
//         inherited::WndProc(m);
//     }
//
// Messages nobody handles reach DefaultHandler: for a windowed control with a window that is
// the window class's procedure (the native behaviour), otherwise the control's own defaults
// (text storage for WM_SETTEXT/WM_GETTEXT).
//
// Published properties: TControl publishes Left, Top, Width, Height, Cursor and Hint;
// everything else (Align, Caption, Color, Font, ...) has public accessors that descendants
// publish in their own tables, as the component library does.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/Classes.h"
#include "controls/Messages.h"
#include "graphics/Graphics.h"

class TControl;
class TWinControl;
class TCustomForm;

KVR_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient)
KVR_SET(TAlignSet, TAlign)
KVR_ENUM(TAnchorKind, akLeft, akTop, akRight, akBottom)
KVR_SET(TAnchors, TAnchorKind)
KVR_ENUM(TMouseButton, mbLeft, mbRight, mbMiddle)
KVR_ENUM(TShiftStateItem, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble)
KVR_SET(TShiftState, TShiftStateItem)
KVR_ENUM(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly)
KVR_ENUM(TDragMode, dmManual, dmAutomatic)
KVR_ENUM(TDragKind, dkDrag, dkDock)
KVR_ENUM(TDragState, dsDragEnter, dsDragLeave, dsDragMove)
KVR_ENUM(TControlStateItem, csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded,
         csFocusing, csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking)
KVR_SET(TControlState, TControlStateItem)
KVR_ENUM(TControlStyleItem, csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents,
         csFramed, csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight,
         csNoDesignVisible, csReplicatable, csNoStdEvents, csDisplayDragImage, csReflector,
         csActionClient, csMenuEvents)
KVR_SET(TControlStyle, TControlStyleItem)
KVR_ENUM(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace)
KVR_ENUM(TBevelEdge, beLeft, beTop, beRight, beBottom)
KVR_SET(TBevelEdges, TBevelEdge)
KVR_ENUM(TBevelKind, bkNone, bkTile, bkSoft, bkFlat)
KVR_ENUM(TImeMode, imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata,
         imKata, imChinese, imSHanguel, imHanguel)
// The border styles of forms; TBorderStyle is its first two values (bsNone, bsSingle), the
// border of panels, edits, memos and list boxes.
KVR_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
using TBorderStyle = TFormBorderStyle;
PTypeInfo TypeInfoTBorderStyle(); // tkEnumeration "TBorderStyle": bsNone, bsSingle
using TBevelWidth = int32_t;      // 1..MaxInt
using TBorderWidth = int32_t;     // 0..MaxInt
using TTabOrder = int16_t;        // -1..32767
using TCaption = std::string;
using TConstraintSize = int32_t;

// ---- Events.
KVR_EVENT(TMouseEvent, TObject*, TMouseButton, TShiftState, int, int)
KVR_EVENT(TMouseMoveEvent, TObject*, TShiftState, int, int)
KVR_EVENT(TKeyEvent, TObject*, Word&, TShiftState)
KVR_EVENT(TKeyPressEvent, TObject*, char&)
KVR_EVENT(TMouseWheelEvent, TObject*, TShiftState, int, TPoint, bool&)
KVR_EVENT(TMouseWheelUpDownEvent, TObject*, TShiftState, TPoint, bool&)
KVR_EVENT(TDragDropEvent, TObject*, TObject*, int, int)
KVR_EVENT(TDragOverEvent, TObject*, TObject*, int, int, TDragState, bool&)
KVR_EVENT(TEndDragEvent, TObject*, TObject*, int, int)
class TDragObject;
class TDragDockObject;
KVR_EVENT(TStartDragEvent, TObject*, TDragObject*&)
KVR_EVENT(TStartDockEvent, TObject*, TDragDockObject*&)
KVR_EVENT(TContextPopupEvent, TObject*, TPoint, bool&)
KVR_EVENT(TCanResizeEvent, TObject*, int&, int&, bool&)
KVR_EVENT(TConstrainedResizeEvent, TObject*, int&, int&, int&, int&)

TShiftState KeysToShiftState(WPARAM keys);
TShiftState KeyDataToShiftState(LPARAM keyData);
// Shift, Ctrl and Alt as the keyboard holds them now.
TShiftState KeyboardShiftState();
// A "&" marks the accelerator character; "&&" is a literal ampersand.
bool IsAccel(WORD virtKey, const std::string& caption);

// ---- Slots for objects of later layers.
class TDragObject : public TObject {
    KVR_CLASS(TDragObject, TObject)
};
class TDragDockObject : public TDragObject {
    KVR_CLASS(TDragDockObject, TDragObject)
};

// Context menus (controls/Menus.h, included at the end).
class TPopupMenu;

// An action as far as controls need one: Execute runs OnExecute, Update OnUpdate (each true
// when a handler ran). The controls linked to it (their Action) hear of its changes.
class TBasicAction : public TComponent {
    KVR_CLASS(TBasicAction, TComponent)
public:
    explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
    ~TBasicAction() override;
    virtual bool Execute();
    virtual bool Update();
    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

    void RegisterChanges(TControl* client);
    void UnRegisterChanges(TControl* client);

protected:
    // Tells the linked controls that the action's properties changed.
    virtual void Change();

private:
    std::vector<TControl*> FClients;
};

// ---- Size constraints (0 = no constraint).
class TSizeConstraints : public TPersistent {
    KVR_CLASS(TSizeConstraints, TPersistent)
public:
    explicit TSizeConstraints(TControl* control = nullptr) : FControl(control) {}
    void Assign(TPersistent* source) override;

    TConstraintSize MaxHeight() const { return FMaxHeight; }
    TConstraintSize MaxWidth() const { return FMaxWidth; }
    TConstraintSize MinHeight() const { return FMinHeight; }
    TConstraintSize MinWidth() const { return FMinWidth; }
    void SetMaxHeight(TConstraintSize value);
    void SetMaxWidth(TConstraintSize value);
    void SetMinHeight(TConstraintSize value);
    void SetMinWidth(TConstraintSize value);
    TControl* Control() const { return FControl; }

    TNotifyEvent OnChange;

protected:
    TPersistent* GetOwner() const override;
    virtual void Change();

private:
    TControl* FControl;
    TConstraintSize FMaxHeight = 0, FMaxWidth = 0, FMinHeight = 0, FMinWidth = 0;
};

// A canvas that gets its DC from its control when drawn on outside of painting: the
// parent's window (graphic controls) or the control's own.
class TControlCanvas : public TCanvas {
    KVR_CLASS(TControlCanvas, TCanvas)
public:
    TControlCanvas() = default;
    ~TControlCanvas() override;
    TControl* Control() const { return FControl; }
    void SetControl(TControl* control);
    // Releases a DC the canvas made for itself.
    void FreeHandle();
    // Runs paint with the canvas locked and drawing on dc; afterwards (also when paint raises)
    // the canvas lets go of dc and is unlocked.
    void PaintOn(HDC dc, const std::function<void()>& paint);

protected:
    void CreateHandle() override;

private:
    TControl* FControl = nullptr;
    HDC FDeviceContext = nullptr;
};

using TWndMethod = std::function<void(TMessage&)>;

// ---- TControl.
class TControl : public TComponent {
    KVR_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    void BeforeDestruction() override;
    // False once the control is destroyed: a message handler copies it before a call that may
    // free the control (an event handler freeing its own control) and stops if it turned false.
    // Made on first request: most controls are never asked.
    std::shared_ptr<const bool> AliveToken() const {
        if (!FAlive) FAlive = std::make_shared<bool>(true);
        return FAlive;
    }

    // ---- Messages.
    // Replaceable (subclassing); by default runs WndProc.
    TWndMethod WindowProc;
    virtual void WndProc(TMessage& Message);
    virtual void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);

    // ---- Parent and position.
    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
    void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
    // Left and Top as a form file keeps them: where the control stands with its parent
    // scrolled back to the start.
    int StoredLeft() const;
    int StoredTop() const;
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    virtual TRect ClientRect() const;
    int ClientWidth() const { return ClientRect().Right; }
    int ClientHeight() const { return ClientRect().Bottom; }
    void SetClientWidth(int value);
    void SetClientHeight(int value);
    void SetClientSize(int width, int height);
    // The screen position of the client area's top-left corner.
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);
    // The anchors an alignment gives; a form file stores Anchors only where they differ.
    static TAnchors AlignAnchors(TAlign align);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors value);
    TSizeConstraints* Constraints() const;
    void SetConstraints(TSizeConstraints* value) { Constraints()->Assign(value); }
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool value);

    // ---- State.
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    // The control and its parents are visible and have somewhere to show.
    virtual bool Showing() const;
    void Show();
    void Hide();
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);
    TCaption Caption() const { return GetText(); }
    void SetCaption(const TCaption& value) { SetText(value); }
    TCaption Text() const { return GetText(); }
    void SetText(const TCaption& value);
    virtual TCaption GetText() const;
    TFont* Font() const { return FFont; }
    void SetFont(TFont* value) { FFont->Assign(value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& value) { FHint = value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value);
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* value);
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode value);
    bool ParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool value);
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode value) { FDragMode = value; }
    TDragKind DragKind() const { return FDragKind; }
    void SetDragKind(TDragKind value) { FDragKind = value; }
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor value) { FDragCursor = value; }
    TBasicAction* Action() const { return FAction; }
    void SetAction(TBasicAction* value);
    // Takes over the action's properties; with checkDefaults (a form being read) only those
    // the control still has at their defaults.
    virtual void ActionChange(TBasicAction* sender, bool checkDefaults);
    // A property linked to the action and equal to its value is not stored.
    bool IsCaptionStored() const;
    bool IsEnabledStored() const;
    bool IsHintStored() const;
    bool IsVisibleStored() const;
    bool IsOnClickStored() const;
    bool IsControl() const { return FIsControl; }
    void SetIsControl(bool value) { FIsControl = value; }

    const TControlState& ControlState() const { return FControlState; }
    void SetControlState(const TControlState& value) { FControlState = value; }
    const TControlStyle& ControlStyle() const { return FControlStyle; }
    void SetControlStyle(const TControlStyle& value) { FControlStyle = value; }
    bool MouseCapture() const;
    void SetMouseCapture(bool value);

    // ---- Painting and order.
    virtual void Invalidate();
    virtual void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();
    void SetZOrder(bool topMost);
    // The index of this control among its parent's controls, -1 without a parent.
    int ZOrderPosition() const;

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Sends the message to this control; the control's parent form (for dialog keys).
    virtual void Click();
    virtual void DblClick();

    // ---- Events.
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TNotifyEvent OnResize;
    TCanResizeEvent OnCanResize;
    TConstrainedResizeEvent OnConstrainedResize;
    TDragDropEvent OnDragDrop;
    TDragOverEvent OnDragOver;
    TEndDragEvent OnEndDrag;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDock;
    TStartDockEvent OnStartDock;
    TContextPopupEvent OnContextPopup;

    // The dynamic methods: descendants override them, the defaults fire the events.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
    virtual void Resize();
    virtual bool CanResize(int& NewWidth, int& NewHeight);
    virtual void ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight);
    // The text the control shows after a change of its Caption (labels size themselves).
    virtual void AdjustSize();

    // ---- Message handlers (typed views of Dispatch's cases).
    virtual void WMLButtonDown(TWMMouse& Message);
    virtual void WMLButtonDblClk(TWMMouse& Message);
    virtual void WMLButtonUp(TWMMouse& Message);
    virtual void WMRButtonDown(TWMMouse& Message);
    virtual void WMRButtonDblClk(TWMMouse& Message);
    virtual void WMRButtonUp(TWMMouse& Message);
    virtual void WMMButtonDown(TWMMouse& Message);
    virtual void WMMButtonDblClk(TWMMouse& Message);
    virtual void WMMButtonUp(TWMMouse& Message);
    virtual void WMMouseMove(TWMMouse& Message);
    virtual void WMMouseWheel(TWMMouseWheel& Message);
    virtual void WMCancelMode(TMessage& Message);
    // A right click (or the context key): OnContextPopup, then the PopupMenu when AutoPopup,
    // else the parent's. Screen coordinates in LParam.
    virtual void WMContextMenu(TMessage& Message);
    virtual void WMWindowPosChanged(TMessage& Message);
    virtual void CMEnabledChanged(TMessage& Message);
    virtual void CMVisibleChanged(TMessage& Message);
    virtual void CMTextChanged(TMessage& Message);
    virtual void CMFontChanged(TMessage& Message);
    virtual void CMColorChanged(TMessage& Message);
    virtual void CMParentFontChanged(TMessage& Message);
    virtual void CMParentColorChanged(TMessage& Message);
    virtual void CMParentShowHintChanged(TMessage& Message);
    virtual void CMParentBiDiModeChanged(TMessage& Message);
    virtual void CMMouseEnter(TMessage& Message);
    virtual void CMMouseLeave(TMessage& Message);
    virtual void CMHitTest(TMessage& Message);
    virtual void CMCursorChanged(TMessage& Message);

protected:
    void DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift);
    void DoMouseUp(TWMMouse& Message, TMouseButton Button);
    void SendCancelMode(TControl* sender);
    // The text store of controls without a window.
    virtual void SetTextBuf(const std::string& text);
    virtual void InvalidateControl(bool isVisible, bool isOpaque);
    virtual void VisibleChanging() {}
    // Layout: a change of bounds or alignment asks the parent to realign.
    void RequestAlign();
    void UpdateBoundsRect(const TRect& r);
    void UpdateAnchorRules();
    virtual void ChangeScale(int M, int D);
    void FontChanged(TObject* sender);
    void ConstraintsChanged(TObject* sender);
    bool IsFontStored() const { return !FParentFont; }
    bool IsColorStored() const { return !FParentColor; }
    bool IsShowHintStored() const { return !FParentShowHint; }

    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    mutable TSizeConstraints* FConstraints = nullptr; // made on first use: most have none
    bool FAutoSize = false;
    bool FVisible = true;
    bool FEnabled = true;
    std::string FText;
    TFont* FFont;
    bool FParentFont = true;
    TColor FColor = clWindow;
    bool FParentColor = true;
    TCursor FCursor = crDefault;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TPopupMenu* FPopupMenu = nullptr;
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FParentBiDiMode = true;
    TDragMode FDragMode = dmManual;
    TDragKind FDragKind = dkDrag;
    TCursor FDragCursor = crDrag;
    TBasicAction* FAction = nullptr;
    bool FIsControl = false;
    TControlState FControlState;
    TControlStyle FControlStyle;
    // Anchoring: the bounds and the parent's client size they were last set against.
    TRect FAnchorBounds;
    TSize FAnchorParentSize;
    bool FAnchoring = false;
    bool FApplyingParentFont = false;
    mutable std::shared_ptr<bool> FAlive;

    friend class TWinControl;
    friend class TControlCanvas;
};

// ---- TWinControl.
struct TCreateParams {
    std::string Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    WNDCLASS WindowClass;
    std::string WinClassName;
};

class TWinControl : public TControl {
    KVR_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;
    void BeforeDestruction() override;

    // ---- The window, made on first use.
    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded();
    // A window that stands in for a parent control (a control inside a foreign window).
    HWND ParentWindow() const { return FParentWindow; }
    void SetParentWindow(HWND value);
    // Destroys the window and lets it be made again, keeping text and state.
    void RecreateWnd();
    virtual void CreateHandle();
    virtual void DestroyHandle();
    WNDPROC DefWndProc() const { return FDefWndProc; }

    // ---- Children.
    int ControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
    TControl* Controls(int index) const;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(const TControl* control) const;
    // Makes a child showable: a container that shows one child at a time (a page control)
    // brings it forward. Showing a control never shows its form.
    virtual void ShowControl(TControl* control);
    // The topmost visible child at a client point (graphic controls unless windowed ones are
    // allowed), or nullptr.
    TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false) const;
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    // How far the children that are not aligned stand moved from their places by scrolling.
    virtual TPoint ChildScrollOffset() const { return {0, 0}; }
    void Broadcast(TMessage& Message);
    void DisableAlign();
    void EnableAlign();
    void Realign();
    bool AlignDisabled() const { return FAlignLevel > 0; }
    void ScaleBy(int M, int D);
    void PaintTo(HDC dc, int X, int Y);
    // The pop-up windows the control has open (a combo box's dropped-down list): pictures of
    // the control show them too.
    virtual std::vector<HWND> OpenPopups() const { return {}; }

    // ---- Focus and tab order.
    TTabOrder TabOrder() const;
    void SetTabOrder(TTabOrder value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);
    // Windowed children in tab order (direct ones), and the whole tree in tab order.
    std::vector<TWinControl*> TabList() const { return FTabList; }
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    virtual bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                 bool CheckParent) const;

    // ---- Look.
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool value);
    bool ParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool value);
    TBevelEdges BevelEdges() const { return FBevelEdges; }
    void SetBevelEdges(TBevelEdges value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    TBevelKind BevelKind() const { return FBevelKind; }
    void SetBevelKind(TBevelKind value);
    TBevelWidth BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(TBevelWidth value);
    TBorderWidth BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(TBorderWidth value);
    TBrush* Brush() const { return FBrush; }
    TImeMode ImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode value) { FImeMode = value; }
    const std::string& ImeName() const { return FImeName; }
    void SetImeName(const std::string& value) { FImeName = value; }

    TRect ClientRect() const override;
    TPoint ClientOrigin() const override;
    bool Showing() const override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Invalidate() override;
    void Update() override;
    void Repaint() override;
    TCaption GetText() const override;
    void Loaded() override;
    void Updating() override;
    void Updated() override;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    virtual void DoEnter();
    virtual void DoExit();
    // Lays out the aligned and anchored children inside Rect (the client area, less the
    // border width) and then asks ControlsAligned.
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    // Whether AlignControls has work to do when there are no child controls; the base has
    // none, so a control without children is not aligned at all (an edit read from a form).
    virtual bool AlignsWithoutControls() const { return false; }
    virtual void AdjustClientRect(TRect& Rect);

    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;

    virtual void WMPaint(TWMPaint& Message);
    virtual void WMEraseBkgnd(TWMEraseBkgnd& Message);
    virtual void WMSize(TWMSize& Message);
    virtual void WMMove(TWMMove& Message);
    virtual void WMSetFocus(TWMSetFocus& Message);
    virtual void WMKillFocus(TWMKillFocus& Message);
    virtual void WMCommand(TWMCommand& Message);
    virtual void WMNotify(TMessage& Message);
    virtual void WMKeyDown(TWMKey& Message);
    virtual void WMSysKeyDown(TWMKey& Message);
    virtual void WMKeyUp(TWMKey& Message);
    virtual void WMSysKeyUp(TWMKey& Message);
    virtual void WMChar(TWMKey& Message);
    virtual void WMNCDestroy(TMessage& Message);
    virtual void WMSetCursor(TMessage& Message);
    virtual void CNKeyDown(TWMKey& Message);
    virtual void CNKeyUp(TWMKey& Message);
    virtual void CNChar(TWMKey& Message);
    virtual void CNSysKeyDown(TWMKey& Message);
    virtual void CNSysChar(TWMKey& Message);
    virtual void CMEnter(TMessage& Message);
    virtual void CMExit(TMessage& Message);
    virtual void CMDialogKey(TWMKey& Message);
    virtual void CMDialogChar(TWMKey& Message);
    virtual void CMFocusChanged(TMessage& Message);
    virtual void CMShowingChanged(TMessage& Message);
    virtual void CMRecreateWnd(TMessage& Message);
    virtual void CMCtl3DChanged(TMessage& Message);
    virtual void CMParentCtl3DChanged(TMessage& Message);
    virtual void CMBorderChanged(TMessage& Message);
    void CMEnabledChanged(TMessage& Message) override;
    void CMVisibleChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMColorChanged(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;

protected:
    virtual void CreateParams(TCreateParams& Params);
    // Takes the class's procedure of a native window class as the control's default handling.
    void CreateSubClass(TCreateParams& Params, const char* ControlClassName);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();
    virtual void PaintWindow(HDC DC);
    void PaintHandler(TWMPaint& Message);
    void PaintControls(HDC DC, TControl* First);
    virtual void UpdateControlState();
    void SetTextBuf(const std::string& text) override;
    void InvalidateControl(bool isVisible, bool isOpaque) override;
    void ChangeScale(int M, int D) override;
    bool DoKeyDown(TWMKey& Message);
    bool DoKeyPress(TWMKey& Message);
    bool DoKeyUp(TWMKey& Message);
    // Sends a reflected notification to the child that owns the window; false when none does.
    bool DoControlMsg(HWND ControlHandle, TMessage& Message);
    void UpdateTabOrder(TTabOrder value);
    void FixupTabList();
    void UpdateBounds();
    void ApplyAnchors(TControl* control, const TRect& client);
    // Draws BevelKind/BevelInner/BevelOuter edges into the non-client area.
    void PaintBevels();
    virtual void ControlsAligned() {}
    void DoAlign(TAlign align, std::vector<TControl*>& list, TRect& rect);

    HWND FHandle = nullptr;
    HWND FParentWindow = nullptr;
    WNDPROC FDefWndProc = nullptr;
    std::vector<TControl*> FControls;       // graphic children
    std::vector<TWinControl*> FWinControls; // windowed children
    std::vector<TWinControl*> FTabList;
    TTabOrder FTabOrder = -1;
    bool FTabStop = false;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    TBevelEdges FBevelEdges{beLeft, beTop, beRight, beBottom};
    TBevelCut FBevelInner = bvRaised;
    TBevelCut FBevelOuter = bvLowered;
    TBevelKind FBevelKind = bkNone;
    TBevelWidth FBevelWidth = 1;
    TBorderWidth FBorderWidth = 0;
    TBrush* FBrush;
    TImeMode FImeMode = imDontCare;
    std::string FImeName;
    int FAlignLevel = 0;
    bool FAligning = false;
    void AlignNow();
    bool FShowing = false;
    bool FRecreating = false;

    friend class TControl;
};

// ---- Windowless and windowed controls with a canvas.
class TGraphicControl : public TControl {
    KVR_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    // Arrives clipped to the control and with its origin at the control's top-left corner.
    TCanvas* Canvas() const { return FCanvas; }
    virtual void Paint() {}
    void Dispatch(TMessage& Message) override;

protected:
    TControlCanvas* FCanvas;
};

class TCustomControl : public TWinControl {
    KVR_CLASS(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    // Arrives clipped to the client area, origin at its top-left corner.
    TCanvas* Canvas() const { return FCanvas; }
    virtual void Paint() {}

    void WMPaint(TWMPaint& Message) override;

protected:
    void PaintWindow(HDC DC) override;
    TControlCanvas* FCanvas;
};

// Controls draw the look of the newer shell (3-D client edges); always so here.
constexpr bool NewStyleControls = true;

// The control that owns a window (nullptr when none does).
TWinControl* FindControl(HWND handle);
// The control under a screen point: the deepest windowed control, then its graphic child.
TControl* FindDragTarget(TPoint pos, bool allowDisabled);
// The graphic control (or windowed one) that has the mouse captured.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);
// The form a control sits on (nullptr when none).
TCustomForm* GetParentForm(TControl* control);
TCustomForm* ValidParentForm(TControl* control); // EInvalidOperation when there is none

// ---- Pictures: a control as it appears on the screen, children and frame included.
TSurface RenderControlToSurface(TControl* control);
void RenderControlToPNG(TControl* control, const std::string& fileName);

namespace kvr_detail {
// Frees the DCs control canvases made for themselves (before windows and surfaces change).
void FreeDeviceContexts();
// The form's side of focus (Forms.cpp): the control got the focus, send CM_EXIT/CM_ENTER;
// false to refuse it.
bool FormSetFocusedControl(TWinControl* control);
// A control that hides, disables or goes away gives up being the form's active control.
void DefocusControl(TWinControl* control, bool removing);
// The message loop's key preprocessing: reflects key messages to the focused control as CN_*
// (dialog keys, Tab, accelerators). True when the message was handled and must not be
// dispatched.
bool IsKeyMsg(MSG& msg);
// Sends CM_MOUSEENTER/CM_MOUSELEAVE when the control under the mouse has changed.
void TrackMouseControl();
TControl* MouseControl();
} // namespace kvr_detail

// Menus build on controls; every user of controls sees them.
#include "controls/Menus.h"

#pragma GCC visibility pop
