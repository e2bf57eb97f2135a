/*
 * Gives a form a blank area that draws nothing of its own at run time and leaves the picture to
 * the OnPaint handler; at design time it adds an outline.
 */
#include "controls/ExtCtrls.h"
#include "controls/PublishedProps.h"

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
    SetBounds(Left(), Top(), 105, 105);
}

void TPaintBox::Paint() {
    TCanvas* canvas = Canvas();
    // Set before OnPaint runs, so the handler starts with the control's own font and colour.
    canvas->SetFont(Font());
    canvas->Brush()->SetColor(Color());
    if (ComponentState().Contains(csDesigning)) {
        canvas->Pen()->SetStyle(psDash);
        canvas->Pen()->SetColor(clBlack);
        canvas->Brush()->SetStyle(bsClear);
        canvas->Rectangle(0, 0, Width(), Height());
        // Without this the handler's lines would come out dashed and its shapes unfilled in the
        // designer. The pen colour stays black.
        canvas->Pen()->SetStyle(psSolid);
        canvas->Brush()->SetStyle(bsSolid);
    }
    if (OnPaint) OnPaint(this);
}

using kvr_detail::AddProps;
using kvr_detail::CommonProps;

KVR_IMPLEMENT_CLASS(TPaintBox, TGraphicControl) {
    info.Properties = CommonProps({"Align", "Anchors", "Color", "Constraints", "DragCursor",
                                   "DragKind", "DragMode", "Enabled", "Font"});
    AddProps(info.Properties,
             CommonProps({"ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint",
                          "Visible", "OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop",
                          "OnDragOver", "OnEndDock", "OnEndDrag", "OnMouseDown", "OnMouseMove",
                          "OnMouseUp"}));
    // Added between two shared lists to keep its place in the property order.
    AddProps(info.Properties, {Prop<&TPaintBox::OnPaint, &TPaintBox::OnPaint>("OnPaint")});
    AddProps(info.Properties, CommonProps({"OnStartDock", "OnStartDrag"}));
}

namespace {
const bool PaintBoxRegistered = (RegisterClass(TPaintBox::StaticClass()), true);
} // namespace
