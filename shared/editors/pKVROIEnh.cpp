/*
 * Paints check boxes and a font preview into value cells, and builds the element rows of a set
 * that carry such boxes. pKVROIEnhInitialization has to run before the first check box is painted:
 * the box takes its size from the two globals, which are 0 until then. The painters clear the cell
 * themselves and ignore the selected flag.
 */
#include "editors/pKVROIEnh.h"

#include "winapi/Windows.h"

int CheckWidth = 0;
int CheckHeight = 0;

void pKVROIEnhInitialization() {
    TOwned<TBitmap> bitmap(TBitmap::Create());
    bitmap->SetHandle(LoadBitmap(0, MAKEINTRESOURCE(OBM_CHECKBOXES)));
    // The system bitmap holds the box images in 4 columns and 3 rows: a strip of 52x39 gives a box
    // of 13x13.
    CheckWidth = bitmap->Width() / 4;
    CheckHeight = bitmap->Height() / 3;
}

namespace {

// A check box, checked unless the text is exactly the identifier for false, then the text.
void DrawCheckBoxValue(TCanvas* canvas, const TRect& rect, const std::string& value) {
    TRect box{rect.Left + 1, rect.Top + 1, rect.Left + CheckWidth + 1, rect.Top + CheckHeight + 1};
    canvas->FillRect(rect);
    canvas->TextRect(rect, box.Right + 2, rect.Top + 1, value);
    UINT state = DFCS_BUTTONCHECK;
    if (value != BooleanIdents[0]) state |= DFCS_CHECKED;
    DrawFrameControl(canvas->Handle(), &box, DFC_BUTTON, state);
}

} // namespace

KVR_IMPLEMENT_DESIGN_CLASS(TKVRSetProperty, TSetProperty) {}

// Has to run before GetProperties and GetValues, which both look up the range of FElementType.
void TKVRSetProperty::Initialize() {
    inherited::Initialize();
    FElementType = GetTypeData(GetPropType())->CompType;
}

void TKVRSetProperty::GetProperties(const TGetPropEditProc& proc) {
    const TTypeData* data = GetTypeData(FElementType);
    // MaxValue is included, and the 64-bit counter can step past it even if it is the largest
    // 32-bit value.
    for (int64_t i = data->MinValue; i <= data->MaxValue; ++i)
        proc(TKVRSetElementProperty::Create(this, static_cast<int>(i)));
}

void TKVRSetProperty::GetValues(const TGetStrProc& proc) {
    const TTypeData* data = GetTypeData(FElementType);
    for (int64_t i = data->MinValue; i <= data->MaxValue; ++i)
        proc(GetEnumName(FElementType, static_cast<int>(i)));
}

KVR_IMPLEMENT_CLASS(TKVRSetElementProperty, TSetElementProperty) {}

void TKVRSetElementProperty::PropDrawValue(TCanvas* canvas, const TRect& rect, bool) {
    DrawCheckBoxValue(canvas, rect, GetValue());
}

KVR_IMPLEMENT_DESIGN_CLASS(TKVRBoolProperty, TBoolProperty) {}

void TKVRBoolProperty::PropDrawValue(TCanvas* canvas, const TRect& rect, bool) {
    DrawCheckBoxValue(canvas, rect, GetValue());
}

KVR_IMPLEMENT_DESIGN_CLASS(TKVRBooleanProperty, TEnumProperty) {}

void TKVRBooleanProperty::PropDrawValue(TCanvas* canvas, const TRect& rect, bool) {
    DrawCheckBoxValue(canvas, rect, GetValue());
}

KVR_IMPLEMENT_DESIGN_CLASS(TKVRFontProperty, TFontProperty) {}

std::string TKVRFontProperty::GetValue() {
    auto* font = static_cast<TFont*>(GetObjectValue());
    // Without a font the text comes from TClassProperty, passing over the direct base.
    if (!font) return TClassProperty::GetValue();
    return Format("%s, %d", {font->Name(), font->Size()});
}

void TKVRFontProperty::PropDrawValue(TCanvas* canvas, const TRect& rect, bool) {
    canvas->FillRect(rect);
    auto* font = static_cast<TFont*>(GetObjectValue());
    if (!font) return;
    std::string text = font->Name() + ", " + IntToStr(font->Size()) + ", ";
    canvas->TextOut(rect.Left + 1, rect.Top + 1, text);

    TRect swatch = rect;
    InflateRect(&swatch, -1, -1);
    // The text is measured while the canvas still has the font it was drawn in. With the left edge
    // at 0 and a text 50 wide, the swatch runs from 53 to 63 and the colour name starts at 67.
    swatch.Left = rect.Left + 1 + canvas->TextWidth(text) + 2;
    swatch.Right = swatch.Left + 10;
    TColor remembered = canvas->Brush()->Color();
    canvas->Brush()->SetColor(font->Color());
    canvas->FillRect(swatch);
    // The colour name below is drawn on the brush colour, so the cell's own has to be back by
    // then.
    canvas->Brush()->SetColor(remembered);

    // A font in the button-face colour could vanish against the cell, so the canvas keeps its text
    // colour then. Comparing RGB values also catches a plain colour equal to the system one.
    if (ColorToRGB(font->Color()) != ColorToRGB(clBtnFace)) canvas->Font()->SetColor(font->Color());
    canvas->Font()->SetName(font->Name());
    canvas->Font()->SetStyle(font->Style());
    canvas->TextOut(swatch.Right + 4, rect.Top + 1, ColorToString(font->Color()));
}
