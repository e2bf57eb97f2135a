/*
 * Gives string, hint and brush properties a modal dialog and paints previews of graphics, pictures
 * and brushes into the value cell. Each Edit reads the current value into locals, runs its dialog
 * on them and writes back only after OK, so a cancel leaves the property as it was. The painters
 * hand the cell to the inherited drawing when there is no object or nothing in it to show.
 * Graphics and pictures share one thumbnail routine, which relies on its callers having passed the
 * graphic through Drawable first.
 */
#include "editors/pKVRGlobalEditors.h"

#include "editors/KVRCPGetBase.h"
#include "editors/pKVRBrushDlg.h"
#include "winapi/Windows.h"

// 2147483647: the memo takes texts of any length.
static constexpr int32_t AnyLength = 2147483647;

KVR_IMPLEMENT_DESIGN_CLASS(TKVRStringProperty, TStringProperty) {}

void TKVRStringProperty::Edit() {
    std::string edited;
    if (KVRCPEditCaption(GetStrValue(), AnyLength, edited) == mrOk) SetStrValue(edited);
}

TPropertyAttributes TKVRStringProperty::GetAttributes() {
    return {paDialog, paMultiSelect, paRevertable};
}

KVR_IMPLEMENT_DESIGN_CLASS(TKVRStdCaptionProperty, TKVRStringProperty) {}

TPropertyAttributes TKVRStdCaptionProperty::GetAttributes() {
    // This list replaces the inherited one and differs from it only by paAutoUpdate: a flag added
    // to TKVRStringProperty must be added here as well.
    return {paDialog, paMultiSelect, paAutoUpdate, paRevertable};
}

KVR_IMPLEMENT_DESIGN_CLASS(TKVRHintProperty, TStringProperty) {}

// Splits the hint at its bar and joins it again on OK: "Save|Saves the file" opens as "Save" and
// "Saves the file", and an unchanged OK writes the same text back.
void TKVRHintProperty::Edit() {
    TOwned<TKVRStrEditorDlg> dialog(TKVRStrEditorDlg::Create(nullptr));
    std::string hint = GetStrValue();
    dialog->SetCaption("Hint-Editor");
    dialog->sh->SetCaption("&ShortHint:");
    dialog->str->SetHeight(126);
    dialog->lh->Show();
    const std::string shortPart = GetShortHint(hint);
    // As in the VCL, GetLongHint gives the whole text when there is no bar. Without this test the
    // hint "Save" would come back as "Save|Save".
    const std::string longPart = hint.find('|') != std::string::npos ? GetLongHint(hint) : "";
    dialog->str->SetText(shortPart);
    dialog->lh->SetText(longPart);
    // The boxes may not show a part as it is (the one-line box keeps a long part's first line
    // only): a part the user left as shown goes back as it was read.
    const std::string shownShort = dialog->str->Text(), shownLong = dialog->lh->Text();
    dialog->str->SetSelStart(0);
    dialog->str->SetSelLength(static_cast<int>(shownShort.size()));
    if (dialog->ShowModal() != mrOk) return;
    const std::string newShort =
        dialog->str->Text() == shownShort ? shortPart : dialog->str->Text();
    const std::string newLong = dialog->lh->Text() == shownLong ? longPart : dialog->lh->Text();
    // A long part of blanks only counts as none, and the bar goes with it: "Save|" is written back
    // as "Save". Trim serves the test alone; a long part that is kept retains its outer blanks.
    if (!Trim(newLong).empty())
        SetStrValue(newShort + "|" + newLong);
    else
        SetStrValue(newShort);
}

TPropertyAttributes TKVRHintProperty::GetAttributes() {
    return {paDialog, paMultiSelect, paRevertable};
}

namespace {

// A thumbnail scaled to the cell's height or width, aspect kept, at the cell's top-left,
// then the text. The graphic's width and height are above 0.
void DrawGraphicThumbnail(TCanvas* canvas, const TRect& rect, TGraphic* graphic,
                          const std::string& text) {
    TRect thumb = rect;
    canvas->FillRect(rect);
    float sv = static_cast<float>(rect.Bottom - rect.Top) / static_cast<float>(graphic->Height());
    float sh = static_cast<float>(rect.Right - rect.Left) / static_cast<float>(graphic->Width());
    // The smaller ratio wins, so the thumbnail fits both ways. A 40x40 graphic in a 100x20 cell
    // has sv 0.5 and sh 2.5 and becomes 20x20; a 200x20 one has sv 1 and sh 0.5 and becomes
    // 100x10.
    if (sv < sh)
        thumb.Right = rect.Left + static_cast<int>(static_cast<float>(graphic->Width()) * sv);
    else
        thumb.Bottom = rect.Top + static_cast<int>(static_cast<float>(graphic->Height()) * sh);
    if (graphic->Is<TIcon>() && (sv > 1.0f || sh > 1.0f)) {
        // An icon scaled up directly would show its transparent parts; draw it on button face.
        TOwned<TBitmap> bitmap(TBitmap::Create());
        // The bitmap has the icon's own size, which leaves all scaling to StretchDraw. The fill
        // has to come before Draw, since the icon's transparent parts keep what is already there.
        bitmap->SetHeight(graphic->Height());
        bitmap->SetWidth(graphic->Width());
        bitmap->Canvas()->Brush()->SetColor(clBtnFace);
        bitmap->Canvas()->FillRect(TRect{0, 0, bitmap->Width(), bitmap->Height()});
        bitmap->Canvas()->Draw(0, 0, graphic);
        canvas->StretchDraw(thumb, bitmap.get());
    } else {
        canvas->StretchDraw(thumb, graphic);
    }
    // The text is clipped to what the thumbnail leaves free on its right; a thumbnail of full
    // width leaves nothing, and no text shows.
    TRect textArea{thumb.Right, rect.Top, rect.Right, rect.Bottom};
    canvas->TextRect(textArea, thumb.Right + 1, rect.Top + 1, text);
}

// The null test must stay first, as the others call into the graphic. Zero sizes are refused
// because DrawGraphicThumbnail divides by both.
bool Drawable(TGraphic* graphic) {
    return graphic && !graphic->Empty() && graphic->Height() != 0 && graphic->Width() != 0;
}

} // namespace

KVR_IMPLEMENT_DESIGN_CLASS(TKVRGraphicProperty, TGraphicProperty) {}

void TKVRGraphicProperty::PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected) {
    auto* graphic = static_cast<TGraphic*>(GetObjectValue());
    if (!Drawable(graphic)) return inherited::PropDrawValue(canvas, rect, selected);
    DrawGraphicThumbnail(canvas, rect, graphic, GetVisualValue());
}

KVR_IMPLEMENT_DESIGN_CLASS(TKVRPictureProperty, TPictureProperty) {}

void TKVRPictureProperty::PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected) {
    auto* picture = static_cast<TPicture*>(GetObjectValue());
    // A missing picture and a picture without a graphic both end as null here, so the one Drawable
    // test covers them.
    TGraphic* graphic = picture ? picture->Graphic() : nullptr;
    if (!Drawable(graphic)) return inherited::PropDrawValue(canvas, rect, selected);
    DrawGraphicThumbnail(canvas, rect, graphic, GetVisualValue());
}

KVR_IMPLEMENT_DESIGN_CLASS(TKVRBrushProperty, TClassProperty) {}

TPropertyAttributes TKVRBrushProperty::GetAttributes() {
    return {paSubProperties, paDialog, paMultiSelect};
}

void TKVRBrushProperty::Edit() {
    auto* current = static_cast<TBrush*>(GetObjectValue());
    if (!current) return;
    TBrushStyle style = current->Style();
    TColor color = current->Color();
    if (!KVRBrushDialog(style, color)) return;
    for (int i = 0; i < PropCount(); ++i)
        if (auto* brush = static_cast<TBrush*>(GetObjectValueAt(i))) {
            brush->SetStyle(style);
            brush->SetColor(color);
        }
    // The brushes were changed directly and not through a value setter of the property, so the
    // change has to be reported here.
    Modified();
}

void TKVRBrushProperty::PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected) {
    auto* brush = static_cast<TBrush*>(GetObjectValue());
    if (!brush) return inherited::PropDrawValue(canvas, rect, selected);
    canvas->FillRect(rect);
    TRect inner = rect;
    InflateRect(&inner, -1, -1);
    std::string text = "{" + GetEnumName(TypeInfo<TBrushStyle>(), brush->Style()) + ", " +
                       ColorToString(brush->Color()) + "}";
    // The text goes out before the canvas takes over the edited brush, which would otherwise
    // colour the text's background. With the cell's left edge at 0, the swatch runs from 1 to 25
    // and the text starts at 27.
    canvas->TextOut(inner.Left + 26, inner.Top, text);
    canvas->Brush()->Assign(brush);
    TRect swatch = inner;
    swatch.Right = inner.Left + 24;
    canvas->Pen()->SetColor(clSilver);
    // The gaps of a hatch show silver.
    if (canvas->Brush()->Style() != bsSolid) SetBkColor(canvas->Handle(), ColorToRGB(clSilver));
    canvas->FillRect(swatch);
}
