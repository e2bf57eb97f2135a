/*
 * Paints a windowless text label and, with AutoSize on, fits its bounds to the text. DoDrawText
 * serves both ends: AdjustBounds and the vertical layout in Paint call it with DT_CALCRECT to
 * measure, and Paint calls it again to draw. Setters that can alter the text's size call
 * AdjustBounds, while those that only move or recolour it just invalidate. A label takes no focus
 * itself, so its accelerator passes focus to FFocusControl.
 */
#include "controls/StdCtrls.h"

#include "controls/PublishedProps.h"

#include "controls/ControlPaint.h"
#include "rtl/ScopeGuard.h"

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque, csReplicatable});
    // Set directly, as SetAutoSize would already measure the text during construction.
    FAutoSize = true;
    SetBounds(Left(), Top(), 65, 17);
}

std::string TCustomLabel::GetLabelText() const {
    return Caption();
}

void TCustomLabel::SetAutoSize(bool value) {
    if (FAutoSize == value) return;
    // The inherited setter goes first because AdjustBounds tests FAutoSize. When it has just been
    // switched off, AdjustBounds returns and the size stays as it is.
    inherited::SetAutoSize(value);
    AdjustBounds();
}

void TCustomLabel::SetAlignment(TAlignment value) {
    if (FAlignment == value) return;
    FAlignment = value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout value) {
    if (FLayout == value) return;
    FLayout = value;
    Invalidate();
}

// There is no field of its own for this: the csOpaque style flag is the only record, so code that
// replaces the control style also decides transparency.
bool TCustomLabel::Transparent() const {
    return !ControlStyle().Contains(csOpaque);
}

void TCustomLabel::SetTransparent(bool value) {
    if (Transparent() == value) return;
    TControlStyle style = ControlStyle();
    if (value)
        style.Exclude(csOpaque);
    else
        style.Include(csOpaque);
    SetControlStyle(style);
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool value) {
    if (FWordWrap == value) return;
    FWordWrap = value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool value) {
    if (FShowAccelChar == value) return;
    FShowAccelChar = value;
    AdjustBounds();
    Invalidate();
}

// Notification clears this field when the control is removed; without that the accelerator would
// call into a destroyed object.
void TCustomLabel::SetFocusControl(TWinControl* value) {
    SetWatched(FFocusControl, value);
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

// AdjustBounds does nothing while csLoading is set, so properties can arrive in whatever order and
// the label is measured once here, after the inherited call.
void TCustomLabel::Loaded() {
    inherited::Loaded();
    AdjustBounds();
}

void TCustomLabel::DoDrawText(TRect& rect, UINT flags) {
    std::string text = GetLabelText();
    // Empty text would measure with no height, and so would a lone "&", which is taken as a prefix
    // and draws nothing. The added space gives such a label the height of one line; it is only for
    // measuring and is never drawn.
    if ((flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == "&"))) text += " ";
    if (!FShowAccelChar) flags |= DT_NOPREFIX;
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    // When measuring, rect is both input and result: its width limits word wrapping, and DrawText
    // overwrites it with the size of the text.
    if (flags & DT_CALCRECT) {
        HDC dc = canvas->Handle();
        canvas->RequiredState({csHandleValid, csFontValid});
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, flags);
        return;
    }
    kvr_detail::DrawControlText(canvas, text, rect, flags, Enabled());
}

void TCustomLabel::Paint() {
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    if (!Transparent()) {
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(r);
    }
    UINT flags = DT_EXPANDTABS;
    if (FWordWrap) flags |= DT_WORDBREAK;
    if (FAlignment == taRightJustify) flags |= DT_RIGHT;
    if (FAlignment == taCenter) flags |= DT_CENTER;
    if (FLayout != tlTop) {
        // Measured on a copy, because DT_CALCRECT would also replace the width that alignment
        // needs. With a client height of 40 and a text height of 13, the top becomes 27 for
        // tlBottom and 13 for centred text.
        TRect calc = r;
        DoDrawText(calc, flags | DT_CALCRECT);
        int h = calc.Height();
        if (FLayout == tlBottom)
            r.Top = r.Bottom - h;
        else
            r.Top = (r.Top + r.Bottom - h) / 2;
    }
    DoDrawText(r, flags);
}

void TCustomLabel::AdjustBounds() {
    if (ComponentState().Contains(csLoading) || !FAutoSize) return;
    TRect r = ClientRect();
    UINT flags = DT_CALCRECT | DT_EXPANDTABS;
    if (FWordWrap) flags |= DT_WORDBREAK;
    // Measured on a screen DC lent for the call: otherwise each label of a form would make
    // a DC of its own for it and hold it until it is next painted.
    TCanvas* canvas = Canvas();
    // A canvas that already has a handle is measured with that one, and nothing is lent or
    // released.
    HDC lent = canvas->HandleAllocated() ? nullptr : GetDC(nullptr);
    if (lent) canvas->SetHandle(lent);
    // Runs on every way out, including an exception. The canvas has to let go of the DC before
    // ReleaseDC, or it would keep a handle that is no longer valid.
    auto release = ScopeExit([&] {
        if (!lent) return;
        canvas->SetHandle(nullptr);
        ReleaseDC(nullptr, lent);
    });
    DoDrawText(r, flags);
    int left = Left();
    // Growing or shrinking keeps the edge the text is aligned to. With Left 100, Width 65 and a
    // text 40 wide, right alignment moves Left to 125, so the right edge stays at 165; centring
    // moves it by 25 / 2 = 12 to 112.
    if (FAlignment == taRightJustify) left += Width() - r.Right;
    if (FAlignment == taCenter) left += (Width() - r.Right) / 2;
    SetBounds(left, Top(), r.Right, r.Bottom);
}

void TCustomLabel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        inherited::WndProc(Message);
        AdjustBounds();
        // Still needed after AdjustBounds, since the new text may measure the same and leave the
        // bounds unchanged.
        Invalidate();
        return;
    case CM_DIALOGCHAR: {
        TCMDialogChar m(Message);
        // Each condition must hold before the key is claimed with Result 1. Otherwise it goes on
        // to the inherited handler, for instance when ShowAccelChar is off and "&" is ordinary
        // text.
        if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(m.CharCode, Caption()) &&
            FFocusControl->CanFocus()) {
            FFocusControl->SetFocus();
            Message.Result = 1;
            return;
        }
        break;
    }
    case CM_MOUSEENTER:
        inherited::WndProc(Message);
        // The event comes after the inherited handling and is the last step before returning, so
        // nothing here touches the label once the handler has run.
        if (OnMouseEnter) OnMouseEnter(this);
        return;
    case CM_MOUSELEAVE:
        inherited::WndProc(Message);
        if (OnMouseLeave) OnMouseLeave(this);
        return;
    default:
        break;
    }
    inherited::WndProc(Message);
}

// ---- Published properties.
using kvr_detail::AddProps;
using kvr_detail::CommonProps;

KVR_IMPLEMENT_CLASS(TCustomLabel, TGraphicControl) {}
KVR_IMPLEMENT_CLASS(TLabel, TCustomLabel) {
    info.Properties = CommonProps({"Action", "Align", "Anchors", "BiDiMode"});
    // The default for AutoSize matches the value the constructor sets; change the two together.
    AddProps(
        info.Properties,
        {
            Prop<&TLabel::Alignment, &TLabel::SetAlignment>("Alignment").WithDefault(taLeftJustify),
            Prop<&TControl::AutoSize, &TControl::SetAutoSize>("AutoSize").WithDefault(true),
        });
    AddProps(info.Properties, CommonProps({"Caption", "Color", "Constraints", "DragCursor",
                                           "DragKind", "DragMode", "Enabled"}));
    AddProps(info.Properties,
             {Prop<&TLabel::FocusControl, &TLabel::SetFocusControl>("FocusControl")});
    AddProps(info.Properties, CommonProps({"Font"}));
    AddProps(info.Properties,
             {Prop<&TLabel::Layout, &TLabel::SetLayout>("Layout").WithDefault(tlTop)});
    AddProps(info.Properties, CommonProps({"ParentBiDiMode", "ParentColor", "ParentFont",
                                           "ParentShowHint", "PopupMenu"}));
    AddProps(info.Properties,
             {
                 Prop<&TLabel::ShowAccelChar, &TLabel::SetShowAccelChar>("ShowAccelChar")
                     .WithDefault(true),
             });
    AddProps(info.Properties, CommonProps({"ShowHint"}));
    // False is the default because the constructor puts csOpaque into the style, and Transparent
    // is read from that flag.
    AddProps(
        info.Properties,
        {
            Prop<&TLabel::Transparent, &TLabel::SetTransparent>("Transparent").WithDefault(false),
        });
    AddProps(info.Properties, CommonProps({"Visible"}));
    AddProps(info.Properties,
             {Prop<&TLabel::WordWrap, &TLabel::SetWordWrap>("WordWrap").WithDefault(false)});
    AddProps(info.Properties,
             CommonProps({"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver",
                          "OnEndDock", "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp"}));
    AddProps(info.Properties,
             {
                 Prop<&TLabel::OnMouseEnter, &TLabel::OnMouseEnter>("OnMouseEnter"),
                 Prop<&TLabel::OnMouseLeave, &TLabel::OnMouseLeave>("OnMouseLeave"),
             });
    AddProps(info.Properties, CommonProps({"OnStartDock", "OnStartDrag"}));
}
