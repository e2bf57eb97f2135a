// Reads arbitrary text as a typed shortcut and as a menu caption: a shortcut it names must
// print as a text that reads back to the same shortcut.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controls/Menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TShortCut value = TextToShortCut(text);
    if (value != 0) {
        const std::string printed = ShortCutToText(value);
        if (printed.empty() || TextToShortCut(printed) != value) std::abort();
    }
    const char hotkey = GetHotkey(text);
    const std::string plain = StripHotkey(text);
    if (plain.size() > text.size()) std::abort();
    if (hotkey != 0 && text.find('&') == std::string::npos) std::abort();
    return 0;
}
