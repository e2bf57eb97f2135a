/*
 * Draws a bar filled in proportion to where a position lies between two limits, and registers the
 * range controls' classes at start-up. Limit changes and steps go through SetPosition, which holds
 * the position to the range. While a form loads that check is off, and Loaded makes up for it at
 * the end. Paint works out the filled length afresh from the fields, so the setters need only
 * store and invalidate.
 */
#include <algorithm>

#include "controls/ComCtrls.h"
#include "controls/ControlPaint.h"
#include "controls/PublishedProps.h"

namespace {
// Form files create them by class name.
const bool RangeControlsRegistered = [] {
    RegisterClasses(
        {TProgressBar::StaticClass(), TTrackBar::StaticClass(), TUpDown::StaticClass()});
    return true;
}();
} // namespace

TProgressBar::TProgressBar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
    SetBounds(Left(), Top(), 150, 16);
}

void TProgressBar::SetMin(int value) {
    if (FMin == value) return;
    FMin = value;
    // Raising Min from 0 to 20 takes a position of 10 to 20. The repaint below is needed even when
    // the position stays, as its share of the bar has changed.
    if (!ComponentState().Contains(csLoading)) SetPosition(FPosition);
    Invalidate();
}

void TProgressBar::SetMax(int value) {
    if (FMax == value) return;
    FMax = value;
    if (!ComponentState().Contains(csLoading)) SetPosition(FPosition);
    Invalidate();
}

void TProgressBar::SetPosition(int value) {
    // A form file may give Position before the range it lies in.
    if (!ComponentState().Contains(csLoading)) value = kvr_detail::ClampToRange(value, FMin, FMax);
    if (FPosition == value) return;
    FPosition = value;
    Invalidate();
}

void TProgressBar::Loaded() {
    inherited::Loaded();
    // Applies the clamp skipped during loading. The inherited call comes first because SetPosition
    // clamps only once csLoading is gone.
    SetPosition(FPosition);
}

void TProgressBar::SetSmooth(bool value) {
    if (FSmooth == value) return;
    FSmooth = value;
    Invalidate();
}

void TProgressBar::SetOrientation(TProgressBarOrientation value) {
    if (FOrientation == value) return;
    FOrientation = value;
    Invalidate();
}

void TProgressBar::StepIt() {
    // Past either end the bar starts again from the other.
    const int64_t range = static_cast<int64_t>(FMax) - FMin;
    // With 0..100, a step of 10 from 95 gives 105 and lands on 5; a step of -10 from 3 gives -7
    // and lands on 93. An empty or reversed range would make the remainder meaningless, so it goes
    // to Min.
    int64_t next = static_cast<int64_t>(FPosition) + FStep;
    if (range <= 0)
        next = FMin;
    else if (next > FMax)
        next = FMin + (next - FMax) % range;
    else if (next < FMin)
        next = FMax - (FMin - next) % range;
    SetPosition(static_cast<int>(next));
}

void TProgressBar::StepBy(int delta) {
    const int64_t next = static_cast<int64_t>(FPosition) + delta;
    // Cut to what an int holds before the cast, so a huge delta ends at a limit instead of
    // wrapping round.
    SetPosition(static_cast<int>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX)));
}

void TProgressBar::Paint() {
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    kvr_detail::Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(r);
    InflateRect(&r, -1, -1);
    const bool vertical = FOrientation == pbVertical;
    const int length = vertical ? r.Height() : r.Width();
    if (length <= 0 || FMax <= FMin) return;
    const int64_t done = static_cast<int64_t>(std::clamp(FPosition, FMin, FMax)) - FMin;
    // Position 50 of 0..100 on a length of 146 fills 73 pixels. The return above keeps the divisor
    // positive.
    const int filled = static_cast<int>(done * length / (static_cast<int64_t>(FMax) - FMin));
    if (filled <= 0) return;
    canvas->Brush()->SetColor(clHighlight);
    // A run [from, to) along the bar, from its start (the bottom of a vertical bar).
    auto fill = [&](int from, int to) {
        to = std::min(to, length);
        if (vertical)
            canvas->FillRect(Rect(r.Left, r.Bottom - to, r.Right, r.Bottom - from));
        else
            canvas->FillRect(Rect(r.Left + from, r.Top, r.Left + to, r.Bottom));
    };
    if (FSmooth) {
        fill(0, filled);
        return;
    }
    // Classic blocks: two thirds of the bar's thickness long, two pixels apart.
    const int block = std::max(1, (vertical ? r.Width() : r.Height()) * 2 / 3);
    for (int at = 0; at < filled; at += block + 2)
        fill(at, at + block);
}

using kvr_detail::AddProps;
using kvr_detail::CommonProps;

KVR_IMPLEMENT_CLASS(TProgressBar, TCustomControl) {
    info.Properties = CommonProps({"Align", "Anchors", "BorderWidth", "Constraints", "DragCursor",
                                   "DragKind", "DragMode", "Enabled"});
    // These defaults must match the fields' initial values, because a value left out of the form
    // file comes back as the constructor set it.
    AddProps(info.Properties,
             {
                 Prop<&TProgressBar::Min, &TProgressBar::SetMin>("Min").WithDefault(0),
                 Prop<&TProgressBar::Max, &TProgressBar::SetMax>("Max").WithDefault(100),
                 Prop<&TProgressBar::Orientation, &TProgressBar::SetOrientation>("Orientation")
                     .WithDefault(pbHorizontal),
             });
    AddProps(info.Properties, CommonProps({"ParentShowHint", "PopupMenu"}));
    AddProps(
        info.Properties,
        {
            Prop<&TProgressBar::Position, &TProgressBar::SetPosition>("Position").WithDefault(0),
            Prop<&TProgressBar::Smooth, &TProgressBar::SetSmooth>("Smooth").WithDefault(false),
            Prop<&TProgressBar::Step, &TProgressBar::SetStep>("Step").WithDefault(10),
        });
    AddProps(info.Properties, CommonProps({"ShowHint", "TabOrder"}));
    AddProps(info.Properties, CommonProps({"TabStop"}));
    AddProps(info.Properties,
             CommonProps({"Visible", "OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDock",
                          "OnEndDrag", "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove",
                          "OnMouseUp", "OnStartDock", "OnStartDrag"}));
}
