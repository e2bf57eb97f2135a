/*
 * Edits a string together with a caret and an anchor, whose span is the selection. Both deletions
 * end in ReplaceSel, which changes the text, collapses the selection and sets the modified flag;
 * with nothing selected they first select one step. Positions are byte offsets, and Clamp keeps
 * the caret from splitting a CR LF pair.
 */
#include "controls/EditBuffer.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace kvr_detail {

namespace {
// The cast is needed because isalnum is undefined for negative values. Bytes from 0x80 up count as
// word characters, so a word move does not stop at them.
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}
} // namespace

void TEditBuffer::SetText(std::string text) {
    FText = std::move(text);
    if (!FMultiLine) {
        // A single-line edit keeps what the platform shows: everything up to the first break.
        size_t cut = FText.find_first_of("\r\n");
        if (cut != std::string::npos) FText.erase(cut);
    }
    // The old offsets could lie past the end of the new text.
    FCaret = FAnchor = 0;
}

int TEditBuffer::Clamp(int pos) const {
    pos = std::clamp(pos, 0, Length());
    if (pos > 0 && pos < Length() && FText[pos - 1] == '\r' && FText[pos] == '\n') --pos;
    return pos;
}

void TEditBuffer::SetSel(int start, int end) {
    if (start < 0) {
        FAnchor = FCaret = Clamp(FCaret);
        return;
    }
    if (end < 0 || end > Length()) end = Length();
    // SetSel(5, 2) leaves the anchor at 5 and the caret at 2; SelStart and SelEnd put them in
    // order.
    FAnchor = Clamp(start);
    FCaret = Clamp(end);
}

void TEditBuffer::MoveTo(int pos, bool extend) {
    FCaret = Clamp(pos);
    if (!extend) FAnchor = FCaret;
}

int TEditBuffer::PrevPos(int pos) const {
    if (pos <= 0) return 0;
    if (pos >= 2 && FText[pos - 1] == '\n' && FText[pos - 2] == '\r') return pos - 2;
    return pos - 1;
}

int TEditBuffer::NextPos(int pos) const {
    if (pos >= Length()) return Length();
    if (FText[pos] == '\r' && pos + 1 < Length() && FText[pos + 1] == '\n') return pos + 2;
    return pos + 1;
}

// Skips separators first and then the word, so it stops at a word's start: in "ab, cd" position 4
// goes to 0.
int TEditBuffer::PrevWord(int pos) const {
    pos = std::clamp(pos, 0, Length());
    while (pos > 0 && !IsWordChar(FText[pos - 1]))
        --pos;
    while (pos > 0 && IsWordChar(FText[pos - 1]))
        --pos;
    return Clamp(pos);
}

int TEditBuffer::NextWord(int pos) const {
    pos = std::clamp(pos, 0, Length());
    while (pos < Length() && IsWordChar(FText[pos]))
        ++pos;
    while (pos < Length() && !IsWordChar(FText[pos]))
        ++pos;
    return Clamp(pos);
}

bool TEditBuffer::ReplaceSel(const std::string& text, bool* truncated) {
    if (truncated) *truncated = false;
    std::string insert = text;
    if (!FMultiLine) {
        size_t cut = insert.find_first_of("\r\n");
        if (cut != std::string::npos) insert.erase(cut);
    }
    int start = SelStart();
    int removed = SelLength();
    if (FMaxLength > 0) {
        // The selected text makes room too: with a limit of 5, "abcd" and two characters selected,
        // room is 5 - (4 - 2) = 3. It is negative when SetText, which ignores the limit, stored a
        // longer text.
        int room = FMaxLength - (Length() - removed);
        if (room < 0) room = 0;
        if (static_cast<int>(insert.size()) > room) {
            insert.erase(static_cast<size_t>(room));
            // Never leave half of a line break behind.
            if (!insert.empty() && insert.back() == '\r') insert.pop_back();
            if (truncated) *truncated = true;
        }
    }
    if (removed == 0 && insert.empty()) return false;
    FText.replace(static_cast<size_t>(start), static_cast<size_t>(removed), insert);
    FCaret = FAnchor = start + static_cast<int>(insert.size());
    FModified = true;
    return true;
}

bool TEditBuffer::DeleteBack() {
    if (HasSelection()) return ReplaceSel("");
    if (FCaret == 0) return false;
    FAnchor = PrevPos(FCaret);
    return ReplaceSel("");
}

bool TEditBuffer::DeleteForward() {
    if (HasSelection()) return ReplaceSel("");
    if (FCaret >= Length()) return false;
    FAnchor = NextPos(FCaret);
    return ReplaceSel("");
}

} // namespace kvr_detail
