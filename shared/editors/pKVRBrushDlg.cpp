/*
 * Lets the user pick a brush style and colour, with the preview shape's brush holding the current
 * choice. The list and the colour button write to that brush, and Style() and Color() read the
 * result from it.
 */
#include "editors/pKVRBrushDlg.h"

KVR_IMPLEMENT_CLASS(TKVRBrushDlg, TForm) {
    using D = TKVRBrushDlg;
    info.Properties = {
        Prop<&D::lblStyle, &D::lblStyle>("lblStyle").Stored(false),
        Prop<&D::lbStyle, &D::lbStyle>("lbStyle").Stored(false),
        Prop<&D::shpPreview, &D::shpPreview>("shpPreview").Stored(false),
        Prop<&D::btnColor, &D::btnColor>("btnColor").Stored(false),
        Prop<&D::ok, &D::ok>("ok").Stored(false),
        Prop<&D::cancel, &D::cancel>("cancel").Stored(false),
    };
    info.Methods = {
        Method<&D::FormCreate, TNotifyEvent>("FormCreate"),
        Method<&D::lbStyleClick, TNotifyEvent>("lbStyleClick"),
        Method<&D::btnColorClick, TNotifyEvent>("btnColorClick"),
    };
}

// Items go in by ordinal, both ends included, so an item's index equals its style's ordinal as
// long as MinValue is 0. lbStyleClick and SetStyle cast between the two, so the list must keep
// this order.
void TKVRBrushDlg::FormCreate(TObject*) {
    PTypeInfo styles = TypeInfo<TBrushStyle>();
    lbStyle->Items()->Clear();
    for (int64_t i = GetTypeData(styles)->MinValue; i <= GetTypeData(styles)->MaxValue; ++i)
        lbStyle->Items()->Add(GetEnumName(styles, static_cast<int>(i)));
    // The gaps of a hatch show silver, as in the Object Inspector's swatch.
    shpPreview->SetColor(clSilver);
}

void TKVRBrushDlg::lbStyleClick(TObject*) {
    // ItemIndex is -1 with nothing selected; the brush then keeps its style.
    if (lbStyle->ItemIndex() >= 0)
        shpPreview->Brush()->SetStyle(static_cast<TBrushStyle>(lbStyle->ItemIndex()));
}

void TKVRBrushDlg::btnColorClick(TObject*) {
    TOwned<TColorDialog> dialog(TColorDialog::Create(nullptr));
    dialog->SetColor(Color());
    if (dialog->Execute()) SetColor(dialog->Color());
}

TBrushStyle TKVRBrushDlg::Style() const {
    return shpPreview->Brush()->Style();
}

void TKVRBrushDlg::SetStyle(TBrushStyle style) {
    shpPreview->Brush()->SetStyle(style);
    // Needs the items from FormCreate in place, or there is no entry to select.
    lbStyle->SetItemIndex(static_cast<int>(style));
}

void TKVRBrushDlg::SetColor(TColor color) {
    shpPreview->Brush()->SetColor(color);
}

// After any result but mrOk, both references keep what the caller passed.
bool KVRBrushDialog(TBrushStyle& style, TColor& color) {
    TOwned<TKVRBrushDlg> dialog(TKVRBrushDlg::Create(nullptr));
    dialog->SetStyle(style);
    dialog->SetColor(color);
    if (dialog->ShowModal() != mrOk) return false;
    style = dialog->Style();
    color = dialog->Color();
    return true;
}
