// The platform's StdCtrls unit: labels, edits, memos, buttons, check boxes, radio buttons,
// combo boxes and list boxes, each with the behaviour of its native control.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <memory>
#include <string>
#include <vector>

#include "controls/Controls.h"
#include "controls/EditBuffer.h"
#include "controls/EditLayout.h"
#include "controls/ItemStrings.h"
#include "graphics/Graphics.h"

KVR_ENUM(TTextLayout, tlTop, tlCenter, tlBottom)
KVR_ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase)
KVR_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth)
KVR_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)
// The text alignments; TLeftRight is the first two of them, with a type record of its own.
KVR_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)
using TLeftRight = TAlignment;
PTypeInfo TypeInfoTLeftRight();
using TModalResult = int32_t;
KVR_ENUM(TStaticBorderStyle, sbsNone, sbsSingle, sbsSunken)
KVR_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed,
         csOwnerDrawVariable)
KVR_ENUM(TListBoxStyle, lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable)
KVR_ENUM(TOwnerDrawStateItem, odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault,
         odHotLight, odInactive, odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit)
KVR_SET(TOwnerDrawState, TOwnerDrawStateItem)

class TCustomCombo;
class TCustomListBox;
class TCustomComboBox;

KVR_EVENT(TDrawItemEvent, TWinControl*, int, TRect, TOwnerDrawState)
KVR_EVENT(TMeasureItemEvent, TWinControl*, int, int&)

// ---- Labels.
class TCustomLabel : public TGraphicControl {
    KVR_CLASS(TCustomLabel, TGraphicControl)
public:
    explicit TCustomLabel(TComponent* AOwner);

    void SetAutoSize(bool value) override;
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    bool Transparent() const;
    void SetTransparent(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* value);

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // The text drawn: the caption.
    virtual std::string GetLabelText() const;

protected:
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;
    // Draws the label text into rect; with DT_CALCRECT in flags only measures it.
    virtual void DoDrawText(TRect& rect, UINT flags);
    virtual void AdjustBounds();

private:
    TWinControl* FFocusControl = nullptr;
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
};

class TLabel : public TCustomLabel {
    KVR_CLASS(TLabel, TCustomLabel)
public:
    using TCustomLabel::TCustomLabel;
};

// ---- Static text: a label with a window of its own (it can have a border and take part in
// the tab order of a form's windows).
class TCustomStaticText : public TWinControl {
    KVR_CLASS(TCustomStaticText, TWinControl)
public:
    explicit TCustomStaticText(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    void SetAutoSize(bool value) override;
    TStaticBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TStaticBorderStyle value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* value);
    void Loaded() override;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& Message) override;
    void WMPaint(TWMPaint& Message) override;
    void PaintWindow(HDC DC) override;
    void Notification(TComponent* component, TOperation operation) override;
    // Fits the bounds to the caption (AutoSize), keeping the side the alignment holds.
    void AdjustBounds();

private:
    UINT TextFlags() const;
    TWinControl* FFocusControl = nullptr;
    TAlignment FAlignment = taLeftJustify;
    TStaticBorderStyle FBorderStyle = sbsNone;
    bool FShowAccelChar = true;
    bool FFinishingLoad = false;
    TOwned<TCanvas> FCanvas;
};

class TStaticText : public TCustomStaticText {
    KVR_CLASS(TStaticText, TCustomStaticText)
public:
    using TCustomStaticText::TCustomStaticText;
};

// ---- Edits.
class TCustomEdit : public TWinControl {
    KVR_CLASS(TCustomEdit, TWinControl)
public:
    explicit TCustomEdit(TComponent* AOwner);

    int SelStart() const { return FBuffer.SelStart(); }
    void SetSelStart(int value);
    int SelLength() const { return FBuffer.SelLength(); }
    void SetSelLength(int value);
    std::string SelText() const { return FBuffer.SelText(); }
    void SetSelText(const std::string& value);
    void SelectAll();
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Clear();

    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }
    void SetAutoSize(bool value) override;
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase value);
    char PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    bool Modified() const { return FBuffer.Modified(); }
    void SetModified(bool value) { FBuffer.SetModified(value); }
    bool CanUndo() const { return FUndoValid; }
    void Undo();

    // The edit keeps its text itself, window or not.
    TCaption GetText() const override;

    TNotifyEvent OnChange;

    // The formatting rectangle, client coordinates.
    TRect FormatRect() const;
    // The character position nearest to a client point.
    int CharFromPos(TPoint p);
    TPoint PosFromChar(int pos);

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void WMPaint(TWMPaint& Message) override;
    void PaintWindow(HDC DC) override;
    void SetTextBuf(const std::string& text) override;
    virtual void Change();
    virtual bool IsMultiLine() const { return false; }
    virtual bool WantsReturns() const { return false; }
    virtual bool WantsTabs() const { return false; }
    virtual bool WordWrapping() const { return false; }
    virtual TScrollStyle ScrollStyle() const { return ssNone; }
    virtual void TextBufferChanged() {}
    void AdjustHeight();
    // SetTextBuf that lets the buffer take text over, not copy it, when WM_SETTEXT reaches it
    // with this very text; text may be left empty.
    void HandTextOver(std::string& text);

    kvr_detail::TEditBuffer FBuffer;

private:
    void ReplaceText(std::string text);
    // The window has ES_MULTILINE (a memo, or an edit that asked for the style).
    bool MultiLineStyle() const;
    // Where a line of the given width starts in the formatting rectangle, by the window's
    // ES_LEFT/ES_RIGHT/ES_CENTER style.
    int AlignOffset(int lineWidth) const;
    void Relayout();
    void ScrollCaretIntoView();
    // Scrolls a multi-line edit by lines, leaving the caret where it is.
    void ScrollLines(int delta);
    // Tells the window's vertical scroll bar the lines, the page and the top line.
    void UpdateScrollBar();
    void NotifyChange();
    // After an edit of the text by the user: the text and its layout follow the buffer, the
    // caret is scrolled into view (unless showCaret is false), the edit repaints and reports
    // the change.
    void TextEdited(bool showCaret = true);
    void SaveUndo();
    bool EditKey(WORD key, TShiftState shift);
    void TypeChar(char c);
    void DoCut();
    void DoCopy();
    void DoPaste();
    int LineHeight();
    std::string DisplayText(const std::string& text) const;
    TRect ScrollBarRect(bool vertical) const;

    std::string* FHandOver = nullptr; // the text HandTextOver passes on, while it does
    int FMaxLength = 0;
    bool FReadOnly = false;
    bool FAutoSelect = true;
    bool FHideSelection = true;
    TBorderStyle FBorderStyle = bsSingle;
    TEditCharCase FCharCase = ecNormal;
    char FPasswordChar = 0;
    bool FHasFormatRect = false;
    TRect FFormatRect;
    kvr_detail::TFontMeasure FMeasure;
    kvr_detail::TEditLayout FLayout;
    int FScrollX = 0;
    int FTopLine = 0;
    int FDesiredX = -1;
    bool FMouseSelecting = false;
    bool FUndoValid = false;
    std::string FUndoText;
    int FUndoCaret = 0;
    TOwned<TCanvas> FCanvas;
};

class TEdit : public TCustomEdit {
    KVR_CLASS(TEdit, TCustomEdit)
public:
    using TCustomEdit::TCustomEdit;
};

class TMemoLines;

class TCustomMemo : public TCustomEdit {
    KVR_CLASS(TCustomMemo, TCustomEdit)
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;

    TStrings* Lines() const;
    void SetLines(TStrings* value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool value) { FWantReturns = value; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool value) { FWantTabs = value; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    // The caret as (column, line).
    TPoint CaretPos() const;
    TCaption GetText() const override;

protected:
    void CreateParams(TCreateParams& params) override;
    bool IsMultiLine() const override { return true; }
    bool WantsReturns() const override { return FWantReturns; }
    bool WantsTabs() const override { return FWantTabs; }
    bool WordWrapping() const override { return FWordWrap; }
    TScrollStyle ScrollStyle() const override { return FScrollBars; }
    void TextBufferChanged() override;

private:
    friend class TMemoLines; // reads the buffer's text in place and commits to it
    TMemoLines* FLines;
    TScrollStyle FScrollBars = ssNone;
    TAlignment FAlignment = taLeftJustify;
    bool FWantReturns = true;
    bool FWantTabs = false;
    bool FWordWrap = true;
};

class TMemo : public TCustomMemo {
    KVR_CLASS(TMemo, TCustomMemo)
public:
    using TCustomMemo::TCustomMemo;
};

// ---- Buttons.
class TButtonControl : public TWinControl {
    KVR_CLASS(TButtonControl, TWinControl)
public:
    explicit TButtonControl(TComponent* AOwner);

protected:
    void WndProc(TMessage& Message) override;
    // The push (Space held, or the left button held over the control).
    bool FPressed = false;
    bool FSpaceDown = false;
    bool FMouseDown = false;
    virtual void PaintButton(TCanvas* canvas) = 0;
    void WMPaint(TWMPaint& Message) override;
    void PaintWindow(HDC DC) override;
    void DefaultHandler(TMessage& Message) override;
    TOwned<TCanvas> FCanvas;
};

class TButton : public TButtonControl {
    KVR_CLASS(TButton, TButtonControl)
public:
    explicit TButton(TComponent* AOwner);

    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }
    // Shows the default frame: the focused button, or the Default one while focus is on a
    // control that is not a button.
    bool Active() const { return FActive; }

    void Click() override;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& Message) override;
    void PaintButton(TCanvas* canvas) override;
    // Whether the button shows the default frame with focus on that control.
    bool ActiveFor(TWinControl* focused) const;

private:
    void UpdateActive(TWinControl* focused);
    bool FDefault = false;
    bool FCancel = false;
    bool FActive = false;
    TModalResult FModalResult = 0;
};

class TCustomCheckBox : public TButtonControl {
    KVR_CLASS(TCustomCheckBox, TButtonControl)
public:
    explicit TCustomCheckBox(TComponent* AOwner);

    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState value);
    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value) { FAllowGrayed = value; }
    TLeftRight Alignment() const { return FAlignment; }
    void SetAlignment(TLeftRight value);
    // A linked action's Checked is taken over without a click; equal to it, it is not stored.
    void ActionChange(TBasicAction* sender, bool checkDefaults) override;
    bool IsCheckedStored() const;

protected:
    virtual void Toggle();
    void Click() override;
    void WndProc(TMessage& Message) override;
    void CreateParams(TCreateParams& params) override;
    void PaintButton(TCanvas* canvas) override;
    virtual UINT FrameStyle() const { return DFCS_BUTTONCHECK; }

    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TLeftRight FAlignment = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
    KVR_CLASS(TCheckBox, TCustomCheckBox)
public:
    using TCustomCheckBox::TCustomCheckBox;
};

class TRadioButton : public TCustomCheckBox {
    KVR_CLASS(TRadioButton, TCustomCheckBox)
public:
    using TCustomCheckBox::TCustomCheckBox;
    bool Checked() const { return FState == cbChecked; }
    // Checking a radio button unchecks its siblings.
    void SetChecked(bool value);

protected:
    void Toggle() override;
    UINT FrameStyle() const override { return DFCS_BUTTONRADIO; }
};

// ---- List boxes.
class TCustomListBox : public TWinControl {
    KVR_CLASS(TCustomListBox, TWinControl)
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* Items() const;
    void SetItems(TStrings* value);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);
    // A standard list box's rows are as high as its font; the owner-drawn ones are ItemHeight.
    int ItemHeight() const;
    void SetItemHeight(int value);
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle value);
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int value);
    bool IntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value);
    bool ExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool value) { FExtendedSelect = value; }
    bool Selected(int index) const;
    void SetSelected(int index, bool value);
    int SelCount() const;
    bool Sorted() const;
    void SetSorted(bool value);
    int Columns() const { return FColumns; }
    void SetColumns(int value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    int Count() const { return Items()->Count(); }
    TCanvas* Canvas() const { return FCanvas.get(); }

    // The item under a client point; -1 (or the count when !existing) when none.
    int ItemAtPos(TPoint pos, bool existing) const;
    TRect ItemRect(int index) const;
    void Clear() { Items()->Clear(); }
    void Loaded() override;

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    virtual void DrawItem(int index, TRect rect, TOwnerDrawState state);
    virtual void MeasureItem(int index, int& height);
    // The client area the items use (inside the scroll bar).
    TRect ItemsArea() const;
    // The left part of each row that DrawItem does not get (the check box of a check list).
    virtual int ItemIndent() const { return 0; }
    virtual void DrawIndent(int /*index*/, const TRect& /*rect*/) {}
    // A click inside the indent of a row; true when it was handled.
    virtual bool IndentClick(int /*index*/, TPoint /*p*/) { return false; }
    virtual bool IsOwnerDraw() const { return FStyle != lbStandard; }
    // An item's height, measuring variable ones on first use.
    int HeightOf(int index) const;
    void ItemsChanged(kvr_detail::TItemsChange change, int index);
    void NotifySelChange();
    void SelectByUser(int index, TShiftState shift);
    kvr_detail::TItemStrings* ItemList() const { return FItems; }
    void WMPaint(TWMPaint& Message) override;
    void PaintWindow(HDC DC) override;

private:
    int VisibleCount() const;
    bool MultiColumn() const;
    int RowsPerColumn() const;
    bool NeedsScrollBar() const;
    void MakeVisible(int index);
    void ApplyIntegralHeight();

    kvr_detail::TItemStrings* FItems;
    int FItemIndex = -1;
    int FPendingIndex = -1;
    int FAnchorIndex = -1;
    int FItemHeight = 16;
    int FTopIndex = 0;
    int FColumns = 0;
    TListBoxStyle FStyle = lbStandard;
    TBorderStyle FBorderStyle = bsSingle;
    bool FIntegralHeight = false;
    bool FMultiSelect = false;
    bool FExtendedSelect = true;
    bool FDragging = false;
    int FUpdating = 0;
    TOwned<TCanvas> FCanvas;
};

class TListBox : public TCustomListBox {
    KVR_CLASS(TListBox, TCustomListBox)
public:
    using TCustomListBox::TCustomListBox;
};

// ---- Combo boxes.
class TComboListWindow;

class TCustomComboBox : public TWinControl {
    KVR_CLASS(TCustomComboBox, TWinControl)
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TStrings* Items() const;
    void SetItems(TStrings* value);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);
    TComboBoxStyle Style() const { return FStyle; }
    virtual void SetStyle(TComboBoxStyle value);
    int ItemHeight() const;
    void SetItemHeight(int value);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int value) { FDropDownCount = value < 1 ? 1 : value; }
    bool Sorted() const;
    void SetSorted(bool value);
    int MaxLength() const { return FEdit.MaxLength(); }
    void SetMaxLength(int value) { FEdit.SetMaxLength(value); }
    bool DroppedDown() const { return FList != nullptr; }
    void SetDroppedDown(bool value);
    TCanvas* Canvas() const { return FCanvas.get(); }
    int SelStart() const { return FEdit.SelStart(); }
    int SelLength() const { return FEdit.SelLength(); }
    std::string SelText() const { return FEdit.SelText(); }
    void SelectAll();
    void Clear();
    // The text shown: the selected item's, or the typed one in the styles with an edit.
    std::string ComboText() const { return FEdit.Text(); }

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    // The height of the closed control for the current font and item height.
    int EditHeight() const;
    std::vector<HWND> OpenPopups() const override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Loaded() override;

protected:
    friend class TComboListWindow;
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    virtual void DrawItem(int index, TRect rect, TOwnerDrawState state);
    virtual void MeasureItem(int index, int& height);
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    bool IsOwnerDraw() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
    bool HasEdit() const { return FStyle == csDropDown || FStyle == csSimple; }
    int HeightOf(int index) const;
    // Draws item index on dc into rect through DrawItem, the canvas clipped to the item.
    void PaintItem(HDC dc, int index, const TRect& rect, TOwnerDrawState state);
    kvr_detail::TItemStrings* ItemList() const { return FItems; }
    void WMPaint(TWMPaint& Message) override;
    void PaintWindow(HDC DC) override;

private:
    void ItemsChanged(kvr_detail::TItemsChange change, int index);
    // A selection change made by the user: updates the text and reports CBN_SELCHANGE.
    void SelectByUser(int index);
    void Notify(int code);
    bool ComboKey(WORD key, TShiftState shift);
    TRect ButtonRect() const;
    void SyncTextToItem();

    kvr_detail::TItemStrings* FItems;
    kvr_detail::TEditBuffer FEdit;
    int FItemIndex = -1;
    int FItemHeight = 0; // 0: from the font
    int FDropDownCount = 8;
    TComboBoxStyle FStyle = csDropDown;
    TComboListWindow* FList = nullptr;
    int FDropIndex = -1;
    int FPendingIndex = -1;
    bool FButtonDown = false;
    TOwned<TCanvas> FCanvas;
};

class TComboBox : public TCustomComboBox {
    KVR_CLASS(TComboBox, TCustomComboBox)
public:
    using TCustomComboBox::TCustomComboBox;
};

// ---- Group boxes.
// An etched frame with the caption in its top edge; the controls it holds are aligned in the
// client area below the caption.
class TCustomGroupBox : public TCustomControl {
    KVR_CLASS(TCustomGroupBox, TCustomControl)
public:
    explicit TCustomGroupBox(TComponent* AOwner);
    void AdjustClientRect(TRect& Rect) override;
    void Paint() override;

protected:
    void WndProc(TMessage& Message) override;
    // The height of a line of the caption's font.
    int CaptionHeight() const;
};

class TGroupBox : public TCustomGroupBox {
    KVR_CLASS(TGroupBox, TCustomGroupBox)
public:
    using TCustomGroupBox::TCustomGroupBox;
};

#pragma GCC visibility pop
