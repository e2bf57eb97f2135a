// Cursor identifiers, and the type records of colours, cursors, charsets and font names.
#include "graphics/Graphics.h"

namespace {

// IntToIdent takes the first entry with a matching value, so if two names ever share a value, the
// earlier one is written out. GetCursorValues hands out the names in this order too.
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

constexpr size_t CursorCount = sizeof(CursorMap) / sizeof(CursorMap[0]);

} // namespace

// Returns false and leaves ident untouched when no entry has the value; CursorToString uses that
// result to fall back to digits.
bool CursorToIdent(int32_t cursor, std::string& ident) {
    return IntToIdent(cursor, ident, CursorMap, CursorCount);
}
bool IdentToCursor(const std::string& ident, int32_t& cursor) {
    return IdentToInt(ident, cursor, CursorMap, CursorCount);
}

// A value without an entry comes out as digits: if no entry holds 5, the result is "5", which
// StringToCursor reads back as 5.
std::string CursorToString(TCursor cursor) {
    std::string ident;
    if (CursorToIdent(cursor, ident)) return ident;
    return IntToStr(cursor);
}

// Tries the names before the digits. The name lookup ignores case, so "CRARROW" gives crArrow.
TCursor StringToCursor(const std::string& text) {
    int32_t cursor = 0;
    if (IdentToCursor(text, cursor)) return static_cast<TCursor>(cursor);
    // The limits match the record built in TypeInfoTCursor and are tested before the cast: "32767"
    // is accepted, "32768" ends in the EConvertError below.
    if (TryStrToInt(text, cursor) && cursor >= -32768 && cursor <= 32767)
        return static_cast<TCursor>(cursor);
    throw EConvertError(std::string("'") + text +
                        "' is not a valid cursor: expected a cursor identifier or a number");
}

void GetCursorValues(const std::function<void(const std::string&)>& proc) {
    for (const TIdentMapEntry& e : CursorMap)
        proc(e.Name);
}

// Converters are looked up by comparing record addresses, so the record is a function-local
// static: every call returns the same pointer.
PTypeInfo TypeInfoTColor() {
    static const TTypeInfo info = [] {
        TTypeInfo i =
            kvr_detail::MakeOrdinalTypeInfo(tkInteger, "TColor", otSLong, INT32_MIN, INT32_MAX);
        // The unit name has to be set inside the lambda, since info is const once it is
        // initialised.
        i.Data.UnitName = "Graphics";
        return i;
    }();
    // RegisterIntegerConsts returns nothing, so the comma expression supplies the value for the
    // static. Being a static initialiser, it runs once, on the first call.
    static const bool registered = (RegisterIntegerConsts(&info, IdentToColor, ColorToIdent), true);
    (void)registered;
    return &info;
}

PTypeInfo TypeInfoTCursor() {
    static const TTypeInfo info = [] {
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
// A charset without an entry, such as 200, gives false and leaves ident as it was.
bool CharsetToIdent(int32_t value, std::string& ident) {
    return IntToIdent(value, ident, Charsets, std::size(Charsets));
}
} // namespace

PTypeInfo TypeInfoTFontCharset() {
    static const TTypeInfo info =
        kvr_detail::MakeOrdinalTypeInfo(tkInteger, "TFontCharset", otUByte, 0, 255);
    // Form files name charsets by their identifiers (Font.Charset = DEFAULT_CHARSET).
    static const bool registered =
        (RegisterIntegerConsts(&info, IdentToCharset, CharsetToIdent), true);
    (void)registered;
    return &info;
}

// A plain string record: no identifier converters are registered for it.
PTypeInfo TypeInfoTFontName() {
    static const TTypeInfo info = kvr_detail::MakeNamedTypeInfo(tkLString, "TFontName");
    return &info;
}

namespace {
// The identifiers are known from the start, before any form is read.
const bool IdentifiersRegistered = (TypeInfoTColor(), TypeInfoTCursor(), true);
} // namespace
