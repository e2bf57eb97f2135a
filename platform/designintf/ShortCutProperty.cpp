// The Object Inspector's face of menu shortcuts.
#include "controls/Menus.h"
#include "designintf/PropEdits.h"
#include "rtl/SysUtils.h"

KVR_IMPLEMENT_DESIGN_CLASS(TShortCutProperty, TOrdinalProperty) {}

namespace {
const char* const NoShortCut = "(None)";
}

TPropertyAttributes TShortCutProperty::GetAttributes() {
    return TPropertyAttributes{paMultiSelect, paValueList, paRevertable};
}

std::string TShortCutProperty::GetValue() {
    const auto value = static_cast<TShortCut>(GetOrdValue());
    if (value == 0) return NoShortCut;
    std::string text = ShortCutToText(value);
    // A key without a name still shows what is stored.
    return text.empty() ? IntToStr(value) : text;
}

void TShortCutProperty::GetValues(const TGetStrProc& proc) {
    proc(NoShortCut);
    for (TShortCut s : StandardShortCuts())
        proc(ShortCutToText(s));
}

void TShortCutProperty::SetValue(const std::string& value) {
    const std::string text = Trim(value);
    if (text.empty() || SameText(text, NoShortCut)) {
        SetOrdValue(0);
        return;
    }
    TShortCut shortCut = TextToShortCut(text);
    int32_t number = 0;
    // The stored number is accepted as well, as a form file holds it.
    if (shortCut == 0 && TryStrToInt(text, number) && number > 0 && number <= 0xFFFF)
        shortCut = static_cast<TShortCut>(number);
    if (shortCut == 0) throw EPropertyError("Invalid property value");
    SetOrdValue(shortCut);
}
