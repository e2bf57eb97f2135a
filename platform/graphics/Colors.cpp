// Colour and cursor identifiers and their type records.
#include "graphics/Graphics.h"

namespace {

// Turns colour, cursor and font charset numbers into identifiers and back, and supplies the type
// records for these types and for font names. Colours, cursors and charsets have one table each,
// searched in both directions through IntToIdent and IdentToInt. The text functions for colours
// and cursors try the table first and then fall back to a plain number. A type record is built on
// the first call of its function, which for the three number types also registers the table
// lookups. The constant at the end makes the colour and cursor calls during start-up.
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

// crSize shares the value -22 with crSizeAll and has no entry of its own, so that value is written
// as crSizeAll.
const TIdentMapEntry CursorMap[] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
    {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
};

// Taken from the array itself, so a new table entry is searched without a count to update by hand.
constexpr size_t ColorCount = sizeof(ColorMap) / sizeof(ColorMap[0]);
constexpr size_t CursorCount = sizeof(CursorMap) / sizeof(CursorMap[0]);

} // namespace

// A negative value stands for a system colour, and its low byte is the index given to GetSysColor.
// For example 0x80000005 is negative as a signed number, the mask leaves 5, and the current window
// colour comes back. Zero and positive values are returned as they are.
int32_t ColorToRGB(TColor color) {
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

// A value without an identifier becomes a dollar sign and eight hex digits: 0x00123456 gives
// $00123456. The cast to unsigned makes a negative value print as its bit pattern.
std::string ColorToString(TColor color) {
    std::string ident;
    if (ColorToIdent(color, ident)) return ident;
    return "$" + IntToHex(static_cast<uint32_t>(color), 8);
}

// The identifier is tried before the number, and text that is neither raises EConvertError rather
// than yielding a default colour.
TColor StringToColor(const std::string& text) {
    int32_t color = 0;
    if (IdentToColor(text, color)) return color;
    if (TryStrToInt(text, color)) return color;
    throw EConvertError(std::string("'") + text +
                        "' is not a valid colour: expected a colour identifier or a number");
}

// Passes on the names in table order, with clNone and clDefault last.
void GetColorValues(const std::function<void(const std::string&)>& proc) {
    for (const TIdentMapEntry& e : ColorMap)
        proc(e.Name);
}

bool CursorToIdent(int32_t cursor, std::string& ident) {
    return IntToIdent(cursor, ident, CursorMap, CursorCount);
}
bool IdentToCursor(const std::string& ident, int32_t& cursor) {
    return IdentToInt(ident, cursor, CursorMap, CursorCount);
}

// The fallback is decimal, unlike the hex used for colours: cursor 5 has no entry and gives the
// text 5.
std::string CursorToString(TCursor cursor) {
    std::string ident;
    if (CursorToIdent(cursor, ident)) return ident;
    return IntToStr(cursor);
}

TCursor StringToCursor(const std::string& text) {
    int32_t cursor = 0;
    if (IdentToCursor(text, cursor)) return static_cast<TCursor>(cursor);
    // TCursor has 16 bits, so the range is tested before the cast. The number 40000 fails the test
    // and raises the error; without the test the cast would wrap it to -25536.
    if (TryStrToInt(text, cursor) && cursor >= -32768 && cursor <= 32767)
        return static_cast<TCursor>(cursor);
    throw EConvertError(std::string("'") + text +
                        "' is not a valid cursor: expected a cursor identifier or a number");
}

void GetCursorValues(const std::function<void(const std::string&)>& proc) {
    for (const TIdentMapEntry& e : CursorMap)
        proc(e.Name);
}

PTypeInfo TypeInfoTColor() {
    static const TTypeInfo info = [] {
        // The unit name has to be set before the record becomes const, hence the lambda.
        TTypeInfo i =
            kvr_detail::MakeOrdinalTypeInfo(tkInteger, "TColor", otSLong, INT32_MIN, INT32_MAX);
        i.Data.UnitName = "Graphics";
        return i;
    }();
    // Must follow info, whose address it hands over. The comma expression yields a value to
    // initialise the static with, which keeps the registration to a single run.
    static const bool registered = (RegisterIntegerConsts(&info, IdentToColor, ColorToIdent), true);
    (void)registered;
    return &info;
}

PTypeInfo TypeInfoTCursor() {
    static const TTypeInfo info = [] {
        // The bounds are those of the 16-bit TCursor, the same ones StringToCursor tests.
        TTypeInfo i = kvr_detail::MakeOrdinalTypeInfo(tkInteger, "TCursor", otSWord, -32768, 32767);
        i.Data.UnitName = "Controls";
        return i;
    }();
    static const bool registered =
        (RegisterIntegerConsts(&info, IdentToCursor, CursorToIdent), true);
    (void)registered;
    return &info;
}

namespace {
const TIdentMapEntry Charsets[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"},
    {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},
    {134, "GB2312_CHARSET"},
    {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},
    {162, "TURKISH_CHARSET"},
    {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},
    {178, "ARABIC_CHARSET"},
    {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},
    {238, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};
bool IdentToCharset(const std::string& ident, int32_t& value) {
    return IdentToInt(ident, value, Charsets, std::size(Charsets));
}
bool CharsetToIdent(int32_t value, std::string& ident) {
    return IntToIdent(value, ident, Charsets, std::size(Charsets));
}
} // namespace

// This is not among the start-up calls below, so the charset names are registered on the first
// call, for example when TFont describes its Charset property.
PTypeInfo TypeInfoTFontCharset() {
    static const TTypeInfo info =
        kvr_detail::MakeOrdinalTypeInfo(tkInteger, "TFontCharset", otUByte, 0, 255);
    // Form files name charsets by their identifiers (Font.Charset = DEFAULT_CHARSET).
    static const bool registered =
        (RegisterIntegerConsts(&info, IdentToCharset, CharsetToIdent), true);
    (void)registered;
    return &info;
}

PTypeInfo TypeInfoTFontName() {
    static const TTypeInfo info = kvr_detail::MakeNamedTypeInfo(tkLString, "TFontName");
    return &info;
}

namespace {
// The identifiers are known from the start, before any form is read.
const bool IdentifiersRegistered = (TypeInfoTColor(), TypeInfoTCursor(), true);
} // namespace
