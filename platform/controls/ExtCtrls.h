// The platform's ExtCtrls unit: bevels, panels, images and shapes.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include "controls/Controls.h"
#include "controls/StdCtrls.h"
#include "graphics/Graphics.h"

KVR_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer)
KVR_ENUM(TBevelStyle, bsLowered, bsRaised)
KVR_ENUM(TShapeType, stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle)
KVR_ENUM(TResizeStyle, rsNone, rsLine, rsUpdate, rsPattern)
using TPanelBevel = TBevelCut;

// A one-pixel 3-D frame drawn width times, shrinking rect by what was drawn.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

class TBevel : public TGraphicControl {
    KVR_CLASS(TBevel, TGraphicControl)
public:
    explicit TBevel(TComponent* AOwner);
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape value);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle value);
    void Paint() override;

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

class TCustomPanel : public TCustomControl {
    KVR_CLASS(TCustomPanel, TCustomControl)
public:
    explicit TCustomPanel(TComponent* AOwner);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool FullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool value) { FFullRepaint = value; }
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& Message) override;

private:
    TAlignment FAlignment = taCenter;
    TBorderStyle FBorderStyle = bsNone;
    bool FFullRepaint = true;
};

class TPanel : public TCustomPanel {
    KVR_CLASS(TPanel, TCustomPanel)
public:
    using TCustomPanel::TCustomPanel;
};

class TImage : public TGraphicControl {
    KVR_CLASS(TImage, TGraphicControl)
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;
    TPicture* Picture() const { return FPicture; }
    void SetPicture(TPicture* value) { FPicture->Assign(value); }
    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    void SetAutoSize(bool value) override;
    // Where the picture is drawn, client coordinates.
    TRect DestRect() const;
    void Paint() override;

private:
    void PictureChanged(TObject* sender);
    TPicture* FPicture;
    bool FCenter = false;
    bool FStretch = false;
    bool FProportional = false;
    bool FTransparent = false;
};

// A windowless area the application paints in OnPaint on its Canvas. The designer shows it
// by a dashed frame.
class TPaintBox : public TGraphicControl {
    KVR_CLASS(TPaintBox, TGraphicControl)
public:
    explicit TPaintBox(TComponent* AOwner);
    void Paint() override;
    TNotifyEvent OnPaint;
};

class TShape : public TGraphicControl {
    KVR_CLASS(TShape, TGraphicControl)
public:
    explicit TShape(TComponent* AOwner);
    ~TShape() override;
    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType value);
    TBrush* Brush() const { return FBrush; }
    void SetBrush(TBrush* value) { FBrush->Assign(value); }
    TPen* Pen() const { return FPen; }
    void SetPen(TPen* value) { FPen->Assign(value); }
    void Paint() override;

private:
    void StyleChanged(TObject* sender);
    TShapeType FShape = stRectangle;
    TBrush* FBrush;
    TPen* FPen;
};

// ---- Radio groups.
class TCustomRadioGroup;

// One of a radio group's buttons: made by the group for each item, never written.
class TGroupButton : public TRadioButton {
    KVR_CLASS(TGroupButton, TRadioButton)
public:
    TGroupButton(TCustomRadioGroup* group);

protected:
    void Click() override;
    void WndProc(TMessage& Message) override;

private:
    TCustomRadioGroup* FGroup;
};

// A group box of radio buttons, one per item, laid out top to bottom in Columns columns;
// ItemIndex is the checked one (-1: none). Clicking one, or moving to it by the arrow
// keys, checks it and fires OnClick.
class TCustomRadioGroup : public TCustomGroupBox {
    KVR_CLASS(TCustomRadioGroup, TCustomGroupBox)
public:
    explicit TCustomRadioGroup(TComponent* AOwner);
    ~TCustomRadioGroup() override;

    TStrings* Items() const { return FItems; }
    void SetItems(TStrings* value) { FItems->Assign(value); }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);
    int Columns() const { return FColumns; }
    void SetColumns(int value);
    // The button of each item, in item order.
    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    TGroupButton* Buttons(int index) const { return FButtons.at(static_cast<size_t>(index)); }

    void Loaded() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TGroupButton;
    void ItemsChanged(TObject* sender);
    void UpdateButtons();
    void ArrangeButtons();
    void ButtonClicked(TGroupButton* button);
    TStringList* FItems;
    std::vector<TGroupButton*> FButtons;
    int FItemIndex = -1;
    int FColumns = 1;
    bool FUpdating = false;
};

class TRadioGroup : public TCustomRadioGroup {
    KVR_CLASS(TRadioGroup, TCustomRadioGroup)
public:
    using TCustomRadioGroup::TCustomRadioGroup;
};

// ---- Splitters.
KVR_EVENT(TSplitterCanResizeEvent, TObject*, int&, bool&)

// A bar between a control aligned to an edge and the rest: dragging it resizes that control.
// While dragged, rsPattern and rsLine show where it will go by an inverted line drawn on the
// parent; rsUpdate resizes as the mouse moves; the size stays within MinSize and what the
// parent leaves (with AutoSnap, below MinSize it snaps the control to nothing).
class TSplitter : public TGraphicControl {
    KVR_CLASS(TSplitter, TGraphicControl)
public:
    explicit TSplitter(TComponent* AOwner);
    ~TSplitter() override;

    // Aligned across the parent, the cursor turns to the up-and-down one.
    TAlign Align() const { return TControl::Align(); }
    void SetAlign(TAlign value);
    bool AutoSnap() const { return FAutoSnap; }
    void SetAutoSnap(bool value) { FAutoSnap = value; }
    bool Beveled() const { return FBeveled; }
    void SetBeveled(bool value);
    int MinSize() const { return FMinSize; }
    void SetMinSize(int value) { FMinSize = value < 1 ? 1 : value; }
    TResizeStyle ResizeStyle() const { return FResizeStyle; }
    void SetResizeStyle(TResizeStyle value) { FResizeStyle = value; }
    // The control it resizes while dragged (null otherwise).
    TControl* ResizedControl() const { return FControl; }

    TSplitterCanResizeEvent OnCanResize;
    TNotifyEvent OnMoved;
    TNotifyEvent OnPaint;

    void Paint() override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WndProc(TMessage& Message) override;

private:
    bool Horizontal() const { return Align() == alLeft || Align() == alRight; }
    TControl* FindResizedControl() const;
    // The size the control would take with the mouse at (X, Y), within the limits.
    int SizeAt(int X, int Y) const;
    // Where the splitter would stand with the control at that size (parent client coordinates).
    TRect LineRect(int size) const;
    void ToggleLine();
    void StopSizing(bool apply);

    TControl* FControl = nullptr;
    TPoint FDownPos{0, 0};
    int FOldSize = 0;
    int FNewSize = 0;
    int FMaxSize = 0;
    HDC FLineDC = nullptr;
    bool FLineVisible = false;
    HBRUSH FPatternBrush = nullptr;
    HBITMAP FPatternBitmap = nullptr;
    bool FAutoSnap = true;
    bool FBeveled = false;
    int FMinSize = 30;
    TResizeStyle FResizeStyle = rsPattern;
};

#pragma GCC visibility pop
