/*
 * Implements a windowed label that paints its own caption and can resize itself to fit it.
 * Caption, font, border and accelerator changes end in AdjustBounds, which measures the text with
 * the same TextFlags that PaintWindow draws with, so size and picture agree. One canvas serves
 * both jobs and holds a device context only while one of them runs. Fitting is held off while a
 * form loads. The end of the file publishes the properties and registers the class.
 */
#include "controls/ControlPaint.h"
#include "controls/PublishedProps.h"
#include "controls/StdCtrls.h"

TCustomStaticText::TCustomStaticText(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(TCanvas::Create()) {
    SetControlStyle(
        TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csReplicatable, csDoubleClicks});
    FAutoSize = true;
    SetBounds(Left(), Top(), 65, 17);
}

void TCustomStaticText::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    // Borders are window styles and take effect only at creation, which is why SetBorderStyle
    // recreates an existing window.
    if (FBorderStyle == sbsSingle) params.Style |= WS_BORDER;
    if (FBorderStyle == sbsSunken) params.ExStyle |= WS_EX_STATICEDGE;
}

void TCustomStaticText::SetAlignment(TAlignment value) {
    if (FAlignment == value) return;
    FAlignment = value;
    Invalidate();
}

void TCustomStaticText::SetAutoSize(bool value) {
    if (FAutoSize == value) return;
    inherited::SetAutoSize(value);
    AdjustBounds();
}

void TCustomStaticText::SetBorderStyle(TStaticBorderStyle value) {
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    if (HandleAllocated()) RecreateWnd();
    AdjustBounds();
}

void TCustomStaticText::SetShowAccelChar(bool value) {
    if (FShowAccelChar == value) return;
    FShowAccelChar = value;
    AdjustBounds();
    Invalidate();
}

void TCustomStaticText::SetFocusControl(TWinControl* value) {
    // The watched control may be destroyed first; Notification then clears the pointer, so the
    // accelerator code never meets a dead control.
    SetWatched(FFocusControl, value);
}

void TCustomStaticText::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

UINT TCustomStaticText::TextFlags() const {
    UINT flags = DT_SINGLELINE | DT_EXPANDTABS;
    // Without DT_NOPREFIX, DrawText takes an ampersand as the accelerator mark and underlines the
    // next character, which also changes the measured width.
    if (!FShowAccelChar) flags |= DT_NOPREFIX;
    if (FAlignment == taRightJustify) flags |= DT_RIGHT;
    if (FAlignment == taCenter) flags |= DT_CENTER;
    return flags;
}

// A form being read keeps the bounds it stored: the text of its time may measure otherwise.
void TCustomStaticText::AdjustBounds() {
    if (!FAutoSize || FFinishingLoad || ComponentState().Contains(csLoading) ||
        ComponentState().Contains(csReading))
        return;
    std::string text = Caption();
    // An empty caption is measured as one space, so the control keeps the height of a text line
    // instead of collapsing.
    if (text.empty()) text = " ";
    FCanvas->SetHandle(GetDC(nullptr));
    FCanvas->SetFont(Font());
    // DrawText works on the raw handle, so the font must be selected into it beforehand or the
    // wrong font would be measured.
    FCanvas->RequiredState({csHandleValid, csFontValid});
    TRect r = Rect(0, 0, 0, 0);
    DrawText(FCanvas->Handle(), text.c_str(), static_cast<int>(text.size()), &r,
             TextFlags() | DT_CALCRECT);
    HDC dc = FCanvas->Handle();
    // The canvas lets go of the screen context before it is released, so it never keeps a stale
    // handle.
    FCanvas->SetHandle(nullptr);
    ReleaseDC(nullptr, dc);
    // Either border takes one pixel on each side, two in each direction.
    const int frame = FBorderStyle == sbsNone ? 0 : 2;
    const int width = r.Width() + frame, height = r.Height() + frame;
    int left = Left();
    // The right edge stays put: with left 100 and width 65, a new width of 45 gives left 120, and
    // both end at 165. Centred text would move to 110.
    if (FAlignment == taRightJustify) left += Width() - width;
    if (FAlignment == taCenter) left += (Width() - width) / 2;
    SetBounds(left, Top(), width, height);
}

void TCustomStaticText::Loaded() {
    // Keeps AdjustBounds out for the whole inherited call, whatever the component state says by
    // then, so messages sent during it cannot replace the stored bounds.
    FFinishingLoad = true;
    inherited::Loaded();
    FFinishingLoad = false;
}

void TCustomStaticText::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        inherited::WndProc(Message);
        AdjustBounds();
        Invalidate();
        return;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
        inherited::WndProc(Message);
        Invalidate();
        return;
    case CM_DIALOGCHAR: {
        TCMDialogChar m(Message);
        // The key is taken only if every condition holds; otherwise the message goes on to the
        // inherited handler.
        if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(m.CharCode, Caption()) &&
            FFocusControl->CanFocus()) {
            FFocusControl->SetFocus();
            Message.Result = 1;
            return;
        }
        break;
    }
    default:
        break;
    }
    inherited::WndProc(Message);
}

void TCustomStaticText::WMPaint(TWMPaint& Message) {
    PaintHandler(Message);
}

void TCustomStaticText::PaintWindow(HDC DC) {
    FCanvas->SetHandle(DC);
    FCanvas->SetFont(Font());
    const TRect client = ClientRect();
    FCanvas->Brush()->SetStyle(bsSolid);
    FCanvas->Brush()->SetColor(Color());
    FCanvas->FillRect(client);
    kvr_detail::DrawControlText(FCanvas.get(), Caption(), client, TextFlags(), Enabled());
    // The context belongs to the caller, so the canvas only detaches from it.
    FCanvas->SetHandle(nullptr);
}

// ---- Published properties.
using kvr_detail::AddProps;
using kvr_detail::CommonProps;

KVR_IMPLEMENT_CLASS(TCustomStaticText, TWinControl) {}
KVR_IMPLEMENT_CLASS(TStaticText, TCustomStaticText) {
    using T = TStaticText;
    info.Properties = CommonProps({"Align"});
    // Defaults here must match the constructor and the field initializers, because a value equal
    // to its default is not written to the form.
    AddProps(info.Properties,
             {Prop<&T::Alignment, &T::SetAlignment>("Alignment").WithDefault(taLeftJustify)});
    AddProps(info.Properties, CommonProps({"Anchors"}));
    AddProps(info.Properties,
             {Prop<&TControl::AutoSize, &TControl::SetAutoSize>("AutoSize").WithDefault(true)});
    AddProps(info.Properties, CommonProps({"BiDiMode"}));
    AddProps(info.Properties,
             {Prop<&T::BorderStyle, &T::SetBorderStyle>("BorderStyle").WithDefault(sbsNone)});
    AddProps(info.Properties, CommonProps({"Caption", "Color", "Constraints", "DragCursor",
                                           "DragKind", "DragMode", "Enabled"}));
    AddProps(info.Properties, {Prop<&T::FocusControl, &T::SetFocusControl>("FocusControl")});
    AddProps(info.Properties, CommonProps({"Font", "ParentBiDiMode", "ParentColor", "ParentFont",
                                           "ParentShowHint", "PopupMenu"}));
    AddProps(info.Properties,
             {Prop<&T::ShowAccelChar, &T::SetShowAccelChar>("ShowAccelChar").WithDefault(true)});
    AddProps(
        info.Properties,
        CommonProps({"ShowHint", "TabOrder", "TabStop", "Visible", "OnClick", "OnContextPopup",
                     "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag",
                     "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDock", "OnStartDrag"}));
}

namespace {
// The constant exists to run the registration during static initialization; the list in
// StdCtrls.cpp does not name this class.
const bool StaticTextRegistered = (RegisterClass(TStaticText::StaticClass()), true);
} // namespace
