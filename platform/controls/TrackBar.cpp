/*
 * Implements a slider whose thumb picks an integer between Min and Max by mouse or keyboard.
 * Painting and hit testing share one geometry: PixelOf turns a value into a pixel along the bar,
 * ValueAt turns a pixel back, and ThumbRect and ChannelRect build on the same margin. Input goes
 * through WndProc to SetPosition, which limits and stores the value and repaints; the callers
 * raise the change event when the position really moved. A press on the thumb starts dragging, and
 * one elsewhere starts paging on a timer; both end on button up or cancel mode.
 */
#include <algorithm>

#include "controls/ComCtrls.h"
#include "controls/PublishedProps.h"
#include "controls/WinManager.h"

namespace {
constexpr UINT_PTR kPageTimer = 1;
// The thumb's width across the channel, and the channel's thickness.
int ThumbWidth(int thumbLength) {
    // A thumb length of 20 gives a width of 11, an odd number with a middle pixel for the pointed
    // tip.
    return thumbLength / 2 + 1;
}
// The channel's thickness: wider when it shows a selection.
int ChannelThickness(bool selection) {
    return selection ? 10 : 4;
}
// Room for a row of ticks: a gap and the tick.
constexpr int kTickRow = 6;
} // namespace

TTrackBar::TTrackBar(TComponent* AOwner) : TCustomControl(AOwner) {
    // Paint fills the whole client area itself, so the control is declared opaque.
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
    FTabStop = true;
    SetBounds(Left(), Top(), 150, 45);
}

void TTrackBar::SetMin(int value) {
    if (FMin == value) return;
    FMin = value;
    // Fits the position into the new range at once. While a form is loading the other limit may
    // not have been read yet, so this waits for Loaded.
    if (!ComponentState().Contains(csLoading)) SetPosition(FPosition);
    Invalidate();
}

void TTrackBar::SetMax(int value) {
    if (FMax == value) return;
    FMax = value;
    if (!ComponentState().Contains(csLoading)) SetPosition(FPosition);
    Invalidate();
}

// Raises no change event itself: MoveBy and the drag code compare the position before and after
// and call Changed. During loading the value is stored as it comes, since the range may still be
// incomplete.
void TTrackBar::SetPosition(int value) {
    if (!ComponentState().Contains(csLoading)) value = kvr_detail::ClampToRange(value, FMin, FMax);
    if (FPosition == value) return;
    FPosition = value;
    Invalidate();
}

void TTrackBar::Loaded() {
    inherited::Loaded();
    // Now that both limits are known, the position kept unchecked during loading is brought into
    // the range.
    SetPosition(FPosition);
}

void TTrackBar::SetFrequency(int value) {
    if (FFrequency == value) return;
    FFrequency = value;
    Invalidate();
}

void TTrackBar::SetOrientation(TTrackBarOrientation value) {
    if (FOrientation == value) return;
    FOrientation = value;
    // The control turns with its bar (not while a form file is read: it gives the size).
    if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TTrackBar::SetTickMarks(TTickMark value) {
    if (FTickMarks == value) return;
    FTickMarks = value;
    Invalidate();
}

void TTrackBar::SetTickStyle(TTickStyle value) {
    if (FTickStyle == value) return;
    FTickStyle = value;
    Invalidate();
}

void TTrackBar::SetSelStart(int value) {
    if (FSelStart == value) return;
    FSelStart = value;
    Invalidate();
}

void TTrackBar::SetSelEnd(int value) {
    if (FSelEnd == value) return;
    FSelEnd = value;
    Invalidate();
}

void TTrackBar::SetThumbLength(int value) {
    // The lower limit keeps the thumb at least 3 pixels wide, as ThumbWidth(4) is 3.
    value = std::clamp(value, 4, 200);
    if (FThumbLength == value) return;
    FThumbLength = value;
    Invalidate();
}

void TTrackBar::SetSliderVisible(bool value) {
    if (FSliderVisible == value) return;
    FSliderVisible = value;
    Invalidate();
}

void TTrackBar::SetTick(int value) {
    // The ends are refused because Paint adds Min and Max to the ticks by itself. A tick set twice
    // is stored once.
    if (value <= FMin || value >= FMax) return;
    if (std::find(FTicks.begin(), FTicks.end(), value) == FTicks.end()) FTicks.push_back(value);
    Invalidate();
}

// Geometry along the bar ("along") and across it ("across"), turned for a vertical bar.
TRect TTrackBar::ChannelRect() const {
    const int along = Vertical() ? Height() : Width();
    // Half the thumb and 3 pixels more, so that the thumb stays within the control at either end.
    // PixelOf and ValueAt use the same margin and must change together with it.
    const int margin = ThumbWidth(FThumbLength) / 2 + 3;
    const TRect thumb = ThumbRect();
    const int thumbFrom = Vertical() ? thumb.Left : thumb.Top;
    // The channel runs through the thumb's square part.
    int centre = thumbFrom + FThumbLength / 2;
    // Moves the channel 2 pixels away from the pointed end. With a thumb length of 20, ticks below
    // and no selection, the thumb starts at 2, the centre is 2 + 10 - 2 = 10, and the channel runs
    // from 8 to 12.
    if (FTickMarks == tmBottomRight) centre -= 2;
    if (FTickMarks == tmTopLeft) centre += 2;
    const int thick = ChannelThickness(FSelEnd > FSelStart);
    const int from = centre - thick / 2;
    // std::max keeps the rectangle from turning inside out when the bar is shorter than its two
    // margins.
    return Vertical() ? Rect(from, margin, from + thick, std::max(margin, along - margin))
                      : Rect(margin, from, std::max(margin, along - margin), from + thick);
}

// Scales in proportion and rounds down. On a bar 150 long with a thumb length of 20 the margin is
// 8 and the span 133, so value 5 of 0 to 10 lies at 8 + 665 / 10 = 74. An empty range gives the
// margin, before std::clamp could get limits in the wrong order and the division a zero.
int TTrackBar::PixelOf(int value) const {
    const int along = Vertical() ? Height() : Width();
    const int margin = ThumbWidth(FThumbLength) / 2 + 3;
    const int span = std::max(0, along - 2 * margin - 1);
    if (FMax <= FMin) return margin;
    // 64 bits, as the distance between two int values can exceed an int.
    const int64_t offset = static_cast<int64_t>(std::clamp(value, FMin, FMax)) - FMin;
    return margin + static_cast<int>(offset * span / (static_cast<int64_t>(FMax) - FMin));
}

// The inverse of PixelOf, reading just the coordinate along the bar. Pixels outside the channel
// count as its nearer end, and the span is at least 1 because it divides below.
int TTrackBar::ValueAt(TPoint p) const {
    const int along = Vertical() ? Height() : Width();
    const int margin = ThumbWidth(FThumbLength) / 2 + 3;
    const int span = std::max(1, along - 2 * margin - 1);
    const int at = std::clamp((Vertical() ? p.Y : p.X) - margin, 0, span);
    const int64_t range = static_cast<int64_t>(FMax) - FMin;
    if (range <= 0) return FMin;
    // The nearest value to the pixel.
    return FMin + static_cast<int>((at * range + span / 2) / span);
}

// Centres the thumb on the pixel of the position. Across the bar it starts 2 pixels in, or 8 when
// a row of ticks has to fit before it.
TRect TTrackBar::ThumbRect() const {
    const int width = ThumbWidth(FThumbLength);
    const bool ticksBefore =
        FTickStyle != tsNone && (FTickMarks == tmTopLeft || FTickMarks == tmBoth);
    const int from = 2 + (ticksBefore ? kTickRow : 0);
    const int at = PixelOf(FPosition) - width / 2;
    return Vertical() ? Rect(from, at, from + FThumbLength, at + width)
                      : Rect(at, from, at + width, from + FThumbLength);
}

void TTrackBar::Paint() {
    TCanvas* canvas = Canvas();
    const TRect client = ClientRect();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(client);

    // The channel: a sunken groove, the selection in the highlight colour.
    TRect channel = ChannelRect();
    TRect groove = channel;
    // BF_ADJUST shrinks groove to the inside of the edge. The sunken edge takes 2 pixels on each
    // side, so a channel of 10 leaves 6 for the selection's colour.
    DrawEdge(canvas->Handle(), &groove, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    canvas->Brush()->SetColor(clBtnHighlight);
    canvas->FillRect(groove);
    if (FSelEnd > FSelStart) {
        canvas->Brush()->SetColor(clHighlight);
        // The end is exclusive in FillRect, so 1 more pixel includes that of SelEnd.
        const int a = PixelOf(FSelStart), b = PixelOf(FSelEnd) + 1;
        canvas->FillRect(Vertical() ? Rect(groove.Left, a, groove.Right, b)
                                    : Rect(a, groove.Top, b, groove.Bottom));
    }

    // Ticks: every Frequency from Min, the ends always; tsManual only the ends and SetTick's.
    const TRect thumb = ThumbRect();
    if (FTickStyle != tsNone) {
        // The ends go in first, whatever the frequency. The loop counts in 64 bits because adding
        // Frequency near the largest int would overflow.
        std::vector<int> ticks{FMin, FMax};
        if (FTickStyle == tsAuto && FFrequency > 0)
            for (int64_t v = static_cast<int64_t>(FMin) + FFrequency; v < FMax; v += FFrequency)
                ticks.push_back(static_cast<int>(v));
        else
            ticks.insert(ticks.end(), FTicks.begin(), FTicks.end());
        canvas->Pen()->SetColor(clBtnText);
        canvas->Pen()->SetStyle(psSolid);
        canvas->Pen()->SetWidth(1);
        // With the thumb starting at 8 this is 4, so the longest tick covers 4 to 7 and stops just
        // short of the thumb.
        const int before = (Vertical() ? thumb.Left : thumb.Top) - kTickRow + 2;
        const int after = (Vertical() ? thumb.Right : thumb.Bottom) + 2;
        auto row = [&](int from) {
            for (int v : ticks) {
                const int p = PixelOf(v);
                // The ticks at Min and Max are 1 pixel longer than the others.
                const int length = v == FMin || v == FMax ? 4 : 3;
                if (Vertical()) {
                    canvas->MoveTo(from, p);
                    canvas->LineTo(from + length, p);
                } else {
                    canvas->MoveTo(p, from);
                    canvas->LineTo(p, from + length);
                }
            }
        };
        if (FTickMarks != tmTopLeft) row(after);
        if (FTickMarks != tmBottomRight) row(before);
    }

    // The thumb: a raised block, pointed towards a single row of ticks.
    if (FSliderVisible) {
        // The rectangle's right and bottom are exclusive, while the polygon's corners are pixels
        // to be drawn, hence the 1 less.
        const int l = thumb.Left, t = thumb.Top, r = thumb.Right - 1, b = thumb.Bottom - 1;
        const int tip = ThumbWidth(FThumbLength) / 2;
        std::vector<TPoint> shape;
        if (FTickMarks == tmBoth || FTickStyle == tsNone)
            shape = {{l, b}, {l, t}, {r, t}, {r, b}};
        else if (!Vertical() && FTickMarks == tmBottomRight)
            shape = {{l, b - tip}, {l, t}, {r, t}, {r, b - tip}, {l + tip, b}};
        else if (!Vertical())
            shape = {{l + tip, t}, {r, t + tip}, {r, b}, {l, b}, {l, t + tip}};
        else if (FTickMarks == tmBottomRight)
            shape = {{l, b}, {l, t}, {r - tip, t}, {r, t + tip}, {r - tip, b}};
        else
            shape = {{l + tip, b}, {l, b - tip}, {l + tip, t}, {r, t}, {r, b}};
        canvas->Pen()->SetColor(clBtnFace);
        canvas->Brush()->SetColor(clBtnFace);
        canvas->Polygon(shape);
        // The outline runs clockwise: light on the edges facing up or left, dark on the rest.
        for (size_t i = 0; i < shape.size(); ++i) {
            const TPoint a = shape[i], z = shape[(i + 1) % shape.size()];
            // The outward normal of the edge from a to z, with y growing downwards. The left side
            // runs upwards, so normalX is negative and it is lit; the right side runs downwards
            // and is dark. New shapes must keep the clockwise order.
            const int normalX = z.Y - a.Y, normalY = a.X - z.X;
            const bool lit = normalX < 0 || normalY < 0;
            canvas->Pen()->SetColor(lit ? clBtnHighlight : cl3DDkShadow);
            canvas->MoveTo(a.X, a.Y);
            canvas->LineTo(z.X, z.Y);
            // LineTo leaves out its end point, so the last pixel of each edge is set by hand.
            canvas->SetPixels(z.X, z.Y, lit ? clBtnHighlight : cl3DDkShadow);
        }
    }
    if (Focused()) canvas->DrawFocusRect(client);
}

void TTrackBar::Changed() {
    OnChange(this);
}

// Adds in 64 bits and lets SetPosition limit the result. From 9 with a maximum of 10, a page of 2
// stops at 10 and raises one event; a further page raises none.
void TTrackBar::MoveBy(int delta) {
    const int before = FPosition;
    const int64_t next = static_cast<int64_t>(FPosition) + delta;
    SetPosition(static_cast<int>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX)));
    if (FPosition != before) Changed();
}

// Moves one page towards the held point. Inside the thumb nothing happens, but the timer goes on,
// so paging resumes when the held mouse moves out of the thumb.
void TTrackBar::PageTowardsTarget() {
    const TRect thumb = ThumbRect();
    const int at = Vertical() ? FPageTarget.Y : FPageTarget.X;
    const int from = Vertical() ? thumb.Top : thumb.Left;
    const int to = Vertical() ? thumb.Bottom : thumb.Right;
    // Pages until the thumb is under the held point.
    if (at < from)
        MoveBy(-FPageSize);
    else if (at >= to)
        MoveBy(FPageSize);
}

void TTrackBar::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Asks for the arrow keys, which dialog navigation would otherwise take for itself.
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_ENABLEDCHANGED:
        inherited::WndProc(Message);
        // The focus rectangle appears or goes with the focus.
        Invalidate();
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        inherited::WndProc(Message);
        if (!Enabled()) return;
        if (CanFocus() && !Focused()) SetFocus();
        const TPoint p = TWMMouse(Message).Pos();
        const TRect thumb = ThumbRect();
        if (FSliderVisible && PtInRect(&thumb, p)) {
            FDragging = true;
            // The distance from the thumb's centre to the mouse. Dragging subtracts it, so the
            // thumb doesn't jump under the pointer: gripped at 77 with the centre at 74, a move to
            // 87 asks for the value at 84.
            FGrip = (Vertical() ? p.Y : p.X) - PixelOf(FPosition);
        } else {
            FPaging = true;
            FPageTarget = p;
            // The first page comes at once, the next after RepeatDelay, and the later ones at
            // RepeatInterval.
            PageTowardsTarget();
            SetTimer(Handle(), kPageTimer, TUpDown::RepeatDelay, nullptr);
        }
        // With the capture, moves and the button's release arrive even when the mouse has left the
        // control.
        SetCapture(Handle());
        return;
    }
    case WM_MOUSEMOVE: {
        inherited::WndProc(Message);
        const TPoint p = TWMMouse(Message).Pos();
        if (FDragging) {
            const int at = (Vertical() ? p.Y : p.X) - FGrip;
            const int before = FPosition;
            SetPosition(ValueAt(Vertical() ? TPoint{0, at} : TPoint{at, 0}));
            if (FPosition != before) Changed();
        } else if (FPaging) {
            FPageTarget = p;
        }
        return;
    }
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        if (FPaging) KillTimer(Handle(), kPageTimer);
        // Releases the capture just when this control holds it; another window may have taken it
        // since.
        if ((FDragging || FPaging) && GetCapture() == Handle()) ReleaseCapture();
        FDragging = FPaging = false;
        inherited::WndProc(Message);
        return;
    case WM_TIMER:
        // Timers with other identifiers go on to the base class.
        if (Message.WParam != kPageTimer) break;
        if (FPaging) {
            PageTowardsTarget();
            // Setting a timer with the same identifier replaces it, which changes the long first
            // delay to the shorter interval.
            SetTimer(Handle(), kPageTimer, TUpDown::RepeatInterval, nullptr);
        } else {
            // A tick that was still queued when paging ended just stops the timer.
            KillTimer(Handle(), kPageTimer);
        }
        return;
    case WM_KEYDOWN: {
        // Up and left go towards Min on either orientation, as the platform's bar does.
        switch (static_cast<WORD>(Message.WParam)) {
        case VK_LEFT:
        case VK_UP:
            MoveBy(-FLineSize);
            return;
        case VK_RIGHT:
        case VK_DOWN:
            MoveBy(FLineSize);
            return;
        case VK_PRIOR:
            MoveBy(-FPageSize);
            return;
        case VK_NEXT:
            MoveBy(FPageSize);
            return;
        case VK_HOME:
            // Passed as a distance, so that the jump to an end also goes through MoveBy and its
            // change event.
            MoveBy(std::min(FMin, FMax) - FPosition);
            return;
        case VK_END:
            MoveBy(std::max(FMin, FMax) - FPosition);
            return;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    inherited::WndProc(Message);
}

using kvr_detail::AddProps;
using kvr_detail::CommonProps;

// Inherited properties, picked by name, alternate with the bar's own in the order of these calls.
// TabStop has a call to itself because it takes its default from ButtonDefaults.
KVR_IMPLEMENT_CLASS(TTrackBar, TCustomControl) {
    using T = TTrackBar;
    info.Properties = CommonProps({"Align", "Anchors", "BorderWidth", "Ctl3D", "DragCursor",
                                   "DragKind", "DragMode", "Enabled", "Constraints"});
    AddProps(info.Properties,
             {
                 Prop<&T::LineSize, &T::SetLineSize>("LineSize").WithDefault(1),
                 Prop<&T::Max, &T::SetMax>("Max").WithDefault(10),
                 Prop<&T::Min, &T::SetMin>("Min").WithDefault(0),
                 Prop<&T::Orientation, &T::SetOrientation>("Orientation").WithDefault(trHorizontal),
             });
    AddProps(info.Properties, CommonProps({"ParentCtl3D", "ParentShowHint"}));
    AddProps(info.Properties, {Prop<&T::PageSize, &T::SetPageSize>("PageSize").WithDefault(2)});
    AddProps(info.Properties, CommonProps({"PopupMenu"}));
    AddProps(info.Properties,
             {
                 Prop<&T::Frequency, &T::SetFrequency>("Frequency").WithDefault(1),
                 Prop<&T::Position, &T::SetPosition>("Position").WithDefault(0),
                 Prop<&T::SliderVisible, &T::SetSliderVisible>("SliderVisible").WithDefault(true),
                 Prop<&T::SelEnd, &T::SetSelEnd>("SelEnd").WithDefault(0),
                 Prop<&T::SelStart, &T::SetSelStart>("SelStart").WithDefault(0),
             });
    AddProps(info.Properties, CommonProps({"ShowHint", "TabOrder"}));
    AddProps(info.Properties, CommonProps({"TabStop"}, kvr_detail::ButtonDefaults));
    AddProps(info.Properties,
             {
                 Prop<&T::ThumbLength, &T::SetThumbLength>("ThumbLength").WithDefault(20),
                 Prop<&T::TickMarks, &T::SetTickMarks>("TickMarks").WithDefault(tmBottomRight),
                 Prop<&T::TickStyle, &T::SetTickStyle>("TickStyle").WithDefault(tsAuto),
             });
    AddProps(info.Properties, CommonProps({"Visible", "OnContextPopup"}));
    AddProps(info.Properties, {Prop<&T::OnChange, &T::OnChange>("OnChange")});
    AddProps(info.Properties,
             CommonProps({"OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnEnter", "OnExit",
                          "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnStartDock", "OnStartDrag"}));
}
