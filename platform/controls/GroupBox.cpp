// Group boxes: the etched frame with its caption, the client area below it, and the caption's
// accelerator, which focuses the first control inside.
#include "controls/ControlPaint.h"
#include "controls/PublishedProps.h"
#include "controls/StdCtrls.h"

// Draws a caption that interrupts a frame, and keeps the client area clear of both. CaptionHeight,
// taken from the font alone, ties the two halves together: AdjustClientRect reserves that height
// and Paint runs the frame's top edge through its middle, so a change to one must be matched in
// the other. WndProc realigns and repaints when text, font or Ctl3D change, but only repaints for
// colour and enabled state, which move nothing.
TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                  csDoubleClicks, csReplicatable});
    SetBounds(Left(), Top(), 185, 105);
}

int TCustomGroupBox::CaptionHeight() const {
    return kvr_detail::FontLineHeight(Font());
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
    inherited::AdjustClientRect(Rect);
    // With (0, 0, 185, 105) coming in, a 13-pixel line and Ctl3D on, the top moves to 13 and the
    // 2-pixel inset then gives (2, 15, 183, 103).
    Rect.Top += CaptionHeight();
    const int frame = Ctl3D() ? 2 : 1;
    InflateRect(&Rect, -frame, -frame);
    // A box lower than its caption would come out inverted: a height of 10 gives Top 15 and Bottom
    // 8. Collapsing to an empty rectangle keeps the size from going negative.
    if (Rect.Bottom < Rect.Top) Rect.Bottom = Rect.Top;
    if (Rect.Right < Rect.Left) Rect.Right = Rect.Left;
}

void TCustomGroupBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_DIALOGCHAR: {
        TCMDialogChar m(Message);
        // A match is claimed with Result 1 and never reaches the inherited handler; any other
        // character leaves the switch and does.
        if (IsAccel(m.CharCode, Caption()) && CanFocus()) {
            SelectNext(nullptr, true, true);
            Message.Result = 1;
            return;
        }
        break;
    }
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
    case CM_CTL3DCHANGED:
        inherited::WndProc(Message);
        // The caption's height moves the client area.
        Realign();
        Invalidate();
        return;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
        inherited::WndProc(Message);
        Invalidate();
        return;
    default:
        break;
    }
    inherited::WndProc(Message);
}

void TCustomGroupBox::Paint() {
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    const int h = CaptionHeight();
    // The frame runs through the middle of the caption's line.
    TRect frame = Rect(0, h / 2 - 1, Width(), Height());
    // The 3D frame is two one-pixel outlines, the light one a pixel right of and below the dark
    // one. For 185 by 105 and h = 13 they are (1, 6, 185, 105) and (0, 5, 184, 104); the dark one
    // is drawn last and wins where they cross.
    if (Ctl3D()) {
        TRect light = frame;
        ++light.Left;
        ++light.Top;
        canvas->Brush()->SetColor(clBtnHighlight);
        canvas->FrameRect(light);
        frame.Right -= 1;
        frame.Bottom -= 1;
        canvas->Brush()->SetColor(clBtnShadow);
    } else {
        canvas->Brush()->SetColor(clWindowFrame);
    }
    canvas->FrameRect(frame);
    const std::string caption = Caption();
    if (caption.empty()) return;
    // Starts with no width; DT_CALCRECT below extends Right to fit the caption.
    TRect text = Rect(8, 0, 8, h);
    // DrawText works on the raw handle, so the font must be selected into it first or the gap
    // would be measured in another one.
    canvas->RequiredState({csHandleValid, csFontValid});
    DrawText(canvas->Handle(), caption.c_str(), static_cast<int>(caption.size()), &text,
             DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    // The caption sits on a gap of the frame, in the box's colour.
    canvas->Brush()->SetColor(Color());
    // Must follow the frame, whose top edge it erases behind the text, and precede the text
    // itself.
    canvas->FillRect(text);
    kvr_detail::DrawControlText(canvas, caption, text, DT_SINGLELINE | DT_LEFT, Enabled());
}

// ---- Published properties.
using kvr_detail::AddProps;
using kvr_detail::CommonProps;

KVR_IMPLEMENT_CLASS(TCustomGroupBox, TCustomControl) {}
KVR_IMPLEMENT_CLASS(TGroupBox, TCustomGroupBox) {
    info.Properties = CommonProps({"Align",          "Anchors",     "BiDiMode",    "Caption",
                                   "Color",          "Constraints", "Ctl3D",       "DragCursor",
                                   "DragKind",       "DragMode",    "Enabled",     "Font",
                                   "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
                                   "ParentShowHint", "PopupMenu",   "ShowHint",    "TabOrder",
                                   "TabStop",        "Visible",     "OnClick",     "OnContextPopup",
                                   "OnDblClick",     "OnDragDrop",  "OnDragOver",  "OnEndDock",
                                   "OnEndDrag",      "OnEnter",     "OnExit",      "OnMouseDown",
                                   "OnMouseMove",    "OnMouseUp",   "OnStartDock", "OnStartDrag"});
}
