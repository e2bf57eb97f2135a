// The platform's ExtCtrls unit: bevels, panels, images and shapes.
#pragma once

#include "controls/Controls.h"
#include "controls/StdCtrls.h"
#include "graphics/Graphics.h"

KVR_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer)
KVR_ENUM(TBevelStyle, bsLowered, bsRaised)
KVR_ENUM(TShapeType, stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle)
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
