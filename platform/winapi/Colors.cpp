// Colour identifiers.
#include "winapi/Colors.h"

#include "classes/Reader.h"

namespace {

// Maps between TColor values and their identifiers, and resolves system colours to current RGB
// values. The table serves both directions: ColorToString tries it before falling back to hex, and
// StringToColor tries it before parsing a number. GetColorValues walks it in order, so moving an
// entry changes the order callers see. clLtGray and clDkGray have no entry; their values equal
// clSilver and clGray, so those names stand for them.
const TIdentMapEntry ColorMap[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

constexpr size_t ColorCount = sizeof(ColorMap) / sizeof(ColorMap[0]);

} // namespace

int32_t ColorToRGB(TColor color) {
    // System colours carry the top bit, which makes them negative as int32_t; 0x80000005 asks for
    // system index 5. clNone and clDefault are positive, so they pass through unresolved.
    if (color < 0) {
        const COLORREF c = GetSysColor(color & 0xFF);
        return static_cast<int32_t>(c);
    }
    return color;
}

bool ColorToIdent(int32_t color, std::string& ident) {
    return IntToIdent(color, ident, ColorMap, ColorCount);
}
bool IdentToColor(const std::string& ident, int32_t& color) {
    return IdentToInt(ident, color, ColorMap, ColorCount);
}

std::string ColorToString(TColor color) {
    std::string ident;
    if (ColorToIdent(color, ident)) return ident;
    // The unsigned cast keeps a negative value as plain hex digits: 0x00123456 without an
    // identifier gives "$00123456".
    return "$" + IntToHex(static_cast<uint32_t>(color), 8);
}

TColor StringToColor(const std::string& text) {
    int32_t color = 0;
    // Identifiers go first; text that is neither an identifier nor a number reaches the throw.
    if (IdentToColor(text, color)) return color;
    if (TryStrToInt(text, color)) return color;
    throw EConvertError(std::string("'") + text +
                        "' is not a valid colour: expected a colour identifier or a number");
}

void GetColorValues(const std::function<void(const std::string&)>& proc) {
    for (const TIdentMapEntry& e : ColorMap)
        proc(e.Name);
}
