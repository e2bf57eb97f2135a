/*
 * Keeps the clipboard text; writing and clearing both bump the change count, and empty text still
 * counts as present.
 */
#include "controls/Clipbrd.h"

KVR_IMPLEMENT_CLASS(TClipboard, TPersistent) {}

void TClipboard::SetAsText(const std::string& text) {
    FText = text;
    FHasText = true;
    ++FChangeCount;
}

void TClipboard::Clear() {
    FText.clear();
    FHasText = false;
    ++FChangeCount;
}

TClipboard* Clipboard() {
    static TOwned<TClipboard> clipboard(TClipboard::Create());
    return clipboard.get();
}
