// The ComCtrls controls that show or set a number in a range: the progress bar, the track bar
// and the up-down buttons.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <algorithm>
#include <functional>
#include <vector>

#include "controls/Controls.h"
#include "graphics/Graphics.h"

KVR_ENUM(TProgressBarOrientation, pbHorizontal, pbVertical)
KVR_ENUM(TTrackBarOrientation, trHorizontal, trVertical)
KVR_ENUM(TTickMark, tmBottomRight, tmTopLeft, tmBoth)
KVR_ENUM(TTickStyle, tsNone, tsAuto, tsManual)
KVR_ENUM(TUDAlignButton, udLeft, udRight)
KVR_ENUM(TUDOrientation, udHorizontal, udVertical)
KVR_ENUM(TUDBtnType, btNext, btPrev)
KVR_EVENT(TUDClickEvent, TObject*, TUDBtnType)
KVR_EVENT(TUDChangingEvent, TObject*, bool&)

namespace kvr_detail {
// A position within a range whose ends may be given either way round.
inline int ClampToRange(int value, int min, int max) {
    return std::clamp(value, std::min(min, max), std::max(min, max));
}
} // namespace kvr_detail

class TProgressBar : public TCustomControl {
    KVR_CLASS(TProgressBar, TCustomControl)
public:
    explicit TProgressBar(TComponent* AOwner);

    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    // Kept within Min..Max.
    int Position() const { return FPosition; }
    void SetPosition(int value);
    int Step() const { return FStep; }
    void SetStep(int value) { FStep = value; }
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool value);
    TProgressBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TProgressBarOrientation value);
    // Moves by Step; past Max the bar starts again at Min.
    void StepIt();
    // Moves by delta, stopping at Min and Max.
    void StepBy(int delta);

    void Loaded() override;
    void Paint() override;

private:
    int FMin = 0, FMax = 100, FPosition = 0, FStep = 10;
    bool FSmooth = false;
    TProgressBarOrientation FOrientation = pbHorizontal;
};

class TTrackBar : public TCustomControl {
    KVR_CLASS(TTrackBar, TCustomControl)
public:
    explicit TTrackBar(TComponent* AOwner);

    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    int Position() const { return FPosition; }
    void SetPosition(int value);
    int Frequency() const { return FFrequency; }
    void SetFrequency(int value);
    int LineSize() const { return FLineSize; }
    void SetLineSize(int value) { FLineSize = value; }
    int PageSize() const { return FPageSize; }
    void SetPageSize(int value) { FPageSize = value; }
    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation value);
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark value);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle value);
    int SelStart() const { return FSelStart; }
    void SetSelStart(int value);
    int SelEnd() const { return FSelEnd; }
    void SetSelEnd(int value);
    int ThumbLength() const { return FThumbLength; }
    void SetThumbLength(int value);
    bool SliderVisible() const { return FSliderVisible; }
    void SetSliderVisible(bool value);
    // A tick of its own at value (tsManual shows only these and the ends).
    void SetTick(int value);

    // Where the channel and the thumb are, client coordinates.
    TRect ChannelRect() const;
    TRect ThumbRect() const;

    void Loaded() override;
    void Paint() override;

    TNotifyEvent OnChange;

protected:
    void WndProc(TMessage& Message) override;
    virtual void Changed();

private:
    int PixelOf(int value) const;
    int ValueAt(TPoint p) const;
    void MoveBy(int delta);
    void PageTowardsTarget();
    bool Vertical() const { return FOrientation == trVertical; }

    int FMin = 0, FMax = 10, FPosition = 0, FFrequency = 1, FLineSize = 1, FPageSize = 2;
    int FSelStart = 0, FSelEnd = 0, FThumbLength = 20;
    bool FSliderVisible = true;
    TTrackBarOrientation FOrientation = trHorizontal;
    TTickMark FTickMarks = tmBottomRight;
    TTickStyle FTickStyle = tsAuto;
    std::vector<int> FTicks;
    // Dragging the thumb (the grip offset from its centre) or paging towards a held point.
    bool FDragging = false;
    int FGrip = 0;
    bool FPaging = false;
    TPoint FPageTarget;
};

class TUpDown : public TCustomControl {
    KVR_CLASS(TUpDown, TCustomControl)
public:
    explicit TUpDown(TComponent* AOwner);
    void BeforeDestruction() override;

    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    int Position() const { return FPosition; }
    void SetPosition(int value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int value) { FIncrement = value; }
    // The control beside which the buttons stand and whose text shows Position.
    TWinControl* Associate() const { return FAssociate; }
    void SetAssociate(TWinControl* value);
    TUDAlignButton AlignButton() const { return FAlignButton; }
    void SetAlignButton(TUDAlignButton value);
    TUDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation value);
    bool Wrap() const { return FWrap; }
    void SetWrap(bool value) { FWrap = value; }
    bool ArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool value) { FArrowKeys = value; }
    bool Thousands() const { return FThousands; }
    void SetThousands(bool value);
    // The button at a client point (btNext: up or right).
    TUDBtnType ButtonAt(TPoint p) const;
    // Steps as a press of the button does: asks OnChanging, moves, tells OnClick.
    void Press(TUDBtnType button);

    void Loaded() override;
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TUDClickEvent OnClick;
    TUDChangingEvent OnChanging;

    // The first repeat of a held button, and the ones after it, in milliseconds.
    static constexpr unsigned RepeatDelay = 400;
    static constexpr unsigned RepeatInterval = 100;

protected:
    void WndProc(TMessage& Message) override;
    virtual bool CanChange();

private:
    void PlaceBesideAssociate();
    void ShowPositionInAssociate();
    void ReadAssociateText();
    void HookAssociate();
    void UnhookAssociate();

    int FMin = 0, FMax = 100, FPosition = 0, FIncrement = 1;
    TWinControl* FAssociate = nullptr;
    TWndMethod FAssociateProc;
    TUDAlignButton FAlignButton = udRight;
    TUDOrientation FOrientation = udVertical;
    bool FWrap = false, FArrowKeys = true, FThousands = true;
    bool FPressing = false, FOverPressed = false;
    TUDBtnType FPressed = btNext;
};

#pragma GCC visibility pop
