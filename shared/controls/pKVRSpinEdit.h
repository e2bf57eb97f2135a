// The integer spin edit: a one-line edit whose text is the value (an optional suffix after the
// number), stepped by an up/down button at its right edge, the arrow and page keys and the
// mouse wheel.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include <string>

#include "controls/StdCtrls.h"
#include "controls/Timer.h"

namespace pKVRSpinEdit {
// Registers the spin edit for streaming; the second call does nothing.
void Initialization();
} // namespace pKVRSpinEdit

// The looks of the spin button; each is a cell of its strip.
enum : Byte { sbsNormal = 0, sbsTopDown = 1, sbsBottomDown = 2, sbsDisabled = 3 };

// The two-part button of the spin edit. The spin edit writes FInterval and FTriangleSize.
class TKVRSpinButton : public TGraphicControl {
    KVR_CLASS(TKVRSpinButton, TGraphicControl)
public:
    explicit TKVRSpinButton(TComponent* AOwner);
    ~TKVRSpinButton() override;

    void Paint() override;
    // Draws the four looks into the strip for the current size.
    void BuildBitmap();

    const TNotifyEvent& OnTopClick() const { return FOnTopClick; }
    void SetOnTopClick(const TNotifyEvent& value) { FOnTopClick = value; }
    const TNotifyEvent& OnBottomClick() const { return FOnBottomClick; }
    void SetOnBottomClick(const TNotifyEvent& value) { FOnBottomClick = value; }

    Byte State() const { return FState; }
    TTimer* RepeatTimer() const { return FRepeatTimer; }
    TBitmap* Strip() const { return FBitmap; }

    Byte FTriangleSize = 0;
    Word FInterval = 100;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CMEnabledChanged(TMessage& Message) override;

private:
    void TimerExpired(TObject* Sender);
    void DrawCell(Byte state);
    void CreateTimer();
    void FreeTimer();
    bool InLowerZone(int X, int Y) const;
    bool InClient(int X, int Y) const;
    void SetLook(Byte state);

    TTimer* FRepeatTimer = nullptr;
    TBitmap* FBitmap;
    Byte FState = sbsNormal;
    Byte FPressedState = 0;
    bool FMouseTracking = false;
    TNotifyEvent FOnTopClick;
    TNotifyEvent FOnBottomClick;
};

// One arrow of the spin button: rows of pixels, size rows high; sizes outside 2..15 draw
// nothing. Disabled arrows are grey over a light shadow one pixel down and right.
void DrawTriangle(TCanvas* Canvas, int X, int Y, int Size, TColor Color, bool Down, bool Enabled);

class TKVRShSpinEdit : public TCustomEdit {
    KVR_CLASS(TKVRShSpinEdit, TCustomEdit)
public:
    explicit TKVRShSpinEdit(TComponent* AOwner);
    ~TKVRShSpinEdit() override;
    void BeforeDestruction() override;

    // The number in the text; normalises the text on the way.
    int GetValue();
    // Writes the clamped number and the suffix into the text.
    void SetValue(int V);
    int CheckValue(int V) const;
    virtual void UpClick(TObject* Sender);
    virtual void DownClick(TObject* Sender);
    virtual bool IsValidChar(char Key);
    // The smallest height at which the text fits.
    int GetMinHeight();

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool value) { FEditorEnabled = value; }
    Word GetInterval() const { return FButton->FInterval; }
    void SetInterval(Word value) { FButton->FInterval = value; }
    int LineSize() const { return FLineSize; }
    int MaxValue() const { return FMaxValue; }
    int MinValue() const { return FMinValue; }
    int PageSize() const { return FPageSize; }
    // Index 0 MaxValue, 1 MinValue, 2 LineSize, 3 PageSize.
    void SetInteger(int Index, int V);
    void SetLineSize(int V) { SetInteger(2, V); }
    void SetMaxValue(int V) { SetInteger(0, V); }
    void SetMinValue(int V) { SetInteger(1, V); }
    void SetPageSize(int V) { SetInteger(3, V); }
    const std::string& Suffix() const { return FSuffix; }
    void SetSuffix(const std::string& value);
    Byte TriangleSize() const { return FTriangleSize; }
    void SetSize(Byte value);

    TKVRSpinButton* Button() const { return FButton; }
    TWinControl* ButtonHost() const { return FButtonHost; }

    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void CMEnter(TMessage& Message) override;
    void CMExit(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    void WMSize(TWMSize& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;

private:
    void SetEditRect();
    void AdjustSizeKVR();
    void Step(int64_t delta);

    TAlignment FAlignment = taLeftJustify;
    int FMinValue = 0;
    int FMaxValue = 100;
    int FLineSize = 1;
    int FPageSize = 10;
    Byte FTriangleSize = 3;
    bool FEditorEnabled = true;
    TKVRSpinButton* FButton = nullptr;
    std::string FSuffix;
    TWinControl* FButtonHost = nullptr;
};

#pragma GCC visibility pop
