// Splitters: the bar that resizes the control aligned beside it, by the mouse.
#include <algorithm>
#include <cstdint>

#include "controls/ExtCtrls.h"
#include "controls/PublishedProps.h"

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    // The base method sets the alignment without the cursor exchange in this class's SetAlign; the
    // matching cursor is set below.
    TControl::SetAlign(alLeft);
    SetBounds(Left(), Top(), 3, 100);
    SetCursor(crHSplit);
}

TSplitter::~TSplitter() {
    // Ends a drag still under way, which gives back its DC, brush and bitmap.
    StopSizing(false);
}

void TSplitter::SetAlign(TAlign value) {
    TControl::SetAlign(value);
    // A bar across the parent drags up and down.
    if ((value == alTop || value == alBottom) && Cursor() == crHSplit) SetCursor(crVSplit);
    // Only the two split cursors are exchanged, so a different cursor chosen for the bar stays.
    if ((value == alLeft || value == alRight) && Cursor() == crVSplit) SetCursor(crHSplit);
}

void TSplitter::SetBeveled(bool value) {
    if (FBeveled == value) return;
    FBeveled = value;
    Invalidate();
}

void TSplitter::Paint() {
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
    if (FBeveled) {
        // A raised ridge along the bar.
        if (Horizontal()) {
            // Centres the ridge: a bar 7 wide moves Left by (7 - 3) / 2 = 2, leaving two pixels on
            // each side.
            r.Left += (r.Width() - 3) / 2;
            r.Right = r.Left + 3;
        } else {
            r.Top += (r.Height() - 3) / 2;
            r.Bottom = r.Top + 3;
        }
        Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
    }
    // Comes last, so a handler draws over the finished bar.
    OnPaint(this);
}

TControl* TSplitter::FindResizedControl() const {
    TWinControl* parent = Parent();
    if (!parent) return nullptr;
    // The point just outside the bar on the side of the edge it is aligned to.
    TPoint p{Left(), Top()};
    switch (Align()) {
    case alLeft:
        // A bar at Left 100 tests X 99, the last pixel of a neighbour that spans 0 to 100, as
        // PtInRect leaves out the right edge.
        --p.X;
        break;
    case alRight:
        p.X += Width();
        break;
    case alTop:
        --p.Y;
        break;
    case alBottom:
        p.Y += Height();
        break;
    default:
        return nullptr;
    }
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        // Only a control on the same edge as the bar can be the one it resizes.
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        TRect r = c->BoundsRect();
        // A control snapped to nothing still counts at its edge.
        if (r.Width() == 0) ++r.Right;
        if (r.Height() == 0) ++r.Bottom;
        if (PtInRect(&r, p)) return c;
    }
    return nullptr;
}

// Gives the size the control would have with the mouse here. From 100, a move of 25 to the right
// gives 125 for alLeft and 75 for alRight, where the control grows the other way.
int TSplitter::SizeAt(int X, int Y) const {
    // In the parent's coordinates: the bar itself moves when rsUpdate resizes as it goes.
    const int delta = Horizontal() ? X + Left() - FDownPos.X : Y + Top() - FDownPos.Y;
    const int towardsEdge = Align() == alLeft || Align() == alTop ? 1 : -1;
    int size = FOldSize + towardsEdge * delta;
    // With FMinSize 30 and snapping on, 14 becomes 0 while 15 to 29 become 30.
    if (size < FMinSize) size = FAutoSnap && size < FMinSize / 2 ? 0 : FMinSize;
    // Applied last, so where room is short the maximum wins over FMinSize. The inner max keeps the
    // limits in order when FMaxSize is negative.
    return std::clamp(size, 0, std::max(0, FMaxSize));
}

// Where the bar would stand if the control had this size, measured from the control's outer edge.
// For alRight, a right edge at 400, size 120 and a bar 3 wide give 400 - 120 - 3 = 277. Needs
// FControl set.
TRect TSplitter::LineRect(int size) const {
    const TRect c = FControl->BoundsRect();
    switch (Align()) {
    case alLeft:
        return Bounds(c.Left + size, Top(), Width(), Height());
    case alRight:
        return Bounds(c.Right - size - Width(), Top(), Width(), Height());
    case alTop:
        return Bounds(Left(), c.Top + size, Width(), Height());
    default:
        return Bounds(Left(), c.Bottom - size - Height(), Width(), Height());
    }
}

// Inverting the same pixels twice restores them, so one call draws the line and the next removes
// it. That works only while FNewSize is unchanged between the two, so the line has to be off
// before it gets a new value.
void TSplitter::ToggleLine() {
    if (!FLineDC) return;
    const TRect r = LineRect(FNewSize);
    if (FResizeStyle == rsPattern) {
        HGDIOBJ old = SelectObject(FLineDC, FPatternBrush);
        PatBlt(FLineDC, r.Left, r.Top, r.Width(), r.Height(), PATINVERT);
        // The brush must not be selected in the DC when StopSizing deletes it.
        SelectObject(FLineDC, old);
    } else {
        PatBlt(FLineDC, r.Left, r.Top, r.Width(), r.Height(), DSTINVERT);
    }
    FLineVisible = !FLineVisible;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    // FControl doubles as the sign of a running drag, so a second press does not start another.
    if (Button != mbLeft || FControl) return;
    FControl = FindResizedControl();
    if (!FControl) return;
    TWinControl* parent = Parent();
    // What the parent leaves: its client less everything else aligned across the same way.
    FMaxSize = (Horizontal() ? parent->ClientWidth() : parent->ClientHeight()) - FMinSize;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (!c->Visible()) continue;
        if (Horizontal() && (c->Align() == alLeft || c->Align() == alRight)) FMaxSize -= c->Width();
        if (!Horizontal() && (c->Align() == alTop || c->Align() == alBottom))
            FMaxSize -= c->Height();
    }
    FOldSize = Horizontal() ? FControl->Width() : FControl->Height();
    // The loop also took off the resized control itself, so its size is added back. A client of
    // 400, FMinSize 30, a control of 100 and a bar of 3 give 370 - 100 - 3 + 100 = 367, which
    // leaves 30 for the rest.
    FMaxSize += FOldSize;
    FNewSize = FOldSize;
    // Kept in the parent's coordinates, as SizeAt compares it with a bar that may have moved.
    FDownPos = {X + Left(), Y + Top()};
    if ((FResizeStyle == rsPattern || FResizeStyle == rsLine) && parent->HandleAllocated()) {
        // The parent's DC, since the line is drawn outside the bar's own bounds.
        FLineDC = GetDC(parent->Handle());
        if (FResizeStyle == rsPattern) {
            // Every other pixel, as the platform's half-tone brush.
            uint32_t bits[64];
            for (int i = 0; i < 64; ++i)
                bits[i] = ((i / 8 + i % 8) % 2) ? 0x000000u : 0xFFFFFFu;
            FPatternBitmap = CreateBitmap(8, 8, 1, 32, bits);
            FPatternBrush = CreatePatternBrush(FPatternBitmap);
        }
        ToggleLine();
    }
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
    inherited::MouseMove(Shift, X, Y);
    if (!FControl) return;
    int size = SizeAt(X, Y);
    bool accept = true;
    // Asked before anything is drawn or resized, so a refusal leaves the line and the control at
    // the last accepted size.
    OnCanResize(this, size, accept);
    if (!accept || size == FNewSize) return;
    // Removes the line at the old size, which has to happen before FNewSize changes.
    if (FLineVisible) ToggleLine();
    FNewSize = size;
    if (FResizeStyle == rsUpdate) {
        if (Horizontal())
            FControl->SetWidth(size);
        else
            FControl->SetHeight(size);
    } else {
        // Does nothing for a style that draws no line, as there is no DC then.
        ToggleLine();
    }
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const bool sizing = FControl && Button == mbLeft;
    // Comes before the inherited call, so a mouse-up handler finds the new size in place.
    if (sizing) StopSizing(true);
    inherited::MouseUp(Button, Shift, X, Y);
}

// Ends a drag, keeping the new size or dropping it. Without a drag it returns at once, so it can
// be called at any time.
void TSplitter::StopSizing(bool apply) {
    if (!FControl) return;
    // The line has to be removed while its DC is still there.
    if (FLineVisible) ToggleLine();
    if (FLineDC) {
        ReleaseDC(Parent() && Parent()->HandleAllocated() ? Parent()->Handle() : nullptr, FLineDC);
        FLineDC = nullptr;
    }
    if (FPatternBrush) DeleteObject(FPatternBrush);
    if (FPatternBitmap) DeleteObject(FPatternBitmap);
    FPatternBrush = nullptr;
    FPatternBitmap = nullptr;
    TControl* control = FControl;
    // Cleared before the resize, so that anything the resize or OnMoved sets off finds no drag
    // running and cannot end it twice.
    FControl = nullptr;
    if (!apply) {
        // rsUpdate resized as it went: back to where the drag began.
        if (FResizeStyle == rsUpdate)
            FNewSize = FOldSize;
        else
            return;
    }
    if (Horizontal())
        control->SetWidth(FNewSize);
    else
        control->SetHeight(FNewSize);
    // Stays silent after a cancelled drag and after one that ended at the size it began with.
    if (apply && FNewSize != FOldSize) OnMoved(this);
}

void TSplitter::WndProc(TMessage& Message) {
    // Escape or a lost capture ends a drag where it began.
    if (Message.Msg == WM_CANCELMODE || Message.Msg == CM_CANCELMODE) StopSizing(false);
    inherited::WndProc(Message);
}

// ---- Published properties.
using kvr_detail::AddProps;
using kvr_detail::CommonProps;

KVR_IMPLEMENT_CLASS(TSplitter, TGraphicControl) {
    using S = TSplitter;
    // Cursor stands before Align, so when they are set in this order SetAlign sees the stored
    // cursor when it decides on an exchange. The defaults of both match what the constructor sets.
    info.Properties = {
        Prop<&S::Cursor, &S::SetCursor>("Cursor", TypeInfoTCursor()).WithDefault(crHSplit),
        Prop<&S::Align, &S::SetAlign>("Align").WithDefault(alLeft),
        Prop<&S::AutoSnap, &S::SetAutoSnap>("AutoSnap").WithDefault(true),
        Prop<&S::Beveled, &S::SetBeveled>("Beveled").WithDefault(false),
    };
    AddProps(info.Properties, CommonProps({"Color", "Constraints"}));
    AddProps(info.Properties, {
                                  Prop<&S::MinSize, &S::SetMinSize>("MinSize").WithDefault(30),
                              });
    AddProps(info.Properties, CommonProps({"ParentColor"}));
    AddProps(info.Properties,
             {
                 Prop<&S::ResizeStyle, &S::SetResizeStyle>("ResizeStyle").WithDefault(rsPattern),
             });
    AddProps(info.Properties, CommonProps({"Visible"}));
    AddProps(info.Properties, {
                                  Prop<&S::OnCanResize, &S::OnCanResize>("OnCanResize"),
                                  Prop<&S::OnMoved, &S::OnMoved>("OnMoved"),
                                  Prop<&S::OnPaint, &S::OnPaint>("OnPaint"),
                              });
}
