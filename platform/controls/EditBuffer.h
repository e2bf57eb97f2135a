// The text, caret and selection of the native edit control, without any window: what typing,
// Backspace/Delete, caret moves and clipboard commands do to the text.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>

namespace kvr_detail {

class TEditBuffer {
public:
    const std::string& Text() const { return FText; }
    // Replaces the whole text (WM_SETTEXT); the caret goes to the start, nothing selected.
    void SetText(std::string text);

    int Length() const { return static_cast<int>(FText.size()); }
    int Caret() const { return FCaret; }
    int Anchor() const { return FAnchor; }
    int SelStart() const { return FCaret < FAnchor ? FCaret : FAnchor; }
    int SelEnd() const { return FCaret < FAnchor ? FAnchor : FCaret; }
    int SelLength() const { return SelEnd() - SelStart(); }
    std::string SelText() const { return FText.substr(SelStart(), SelLength()); }
    bool HasSelection() const { return FCaret != FAnchor; }

    // EM_SETSEL: start -1 removes the selection; end -1 means the end of the text. The caret
    // goes to end.
    void SetSel(int start, int end);
    void SelectAll() { SetSel(0, -1); }
    // Moves the caret; with extend the anchor stays and the selection grows or shrinks.
    void MoveTo(int pos, bool extend);

    // 0 is "no limit" (the platform's default of a very large limit).
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int limit) { FMaxLength = limit < 0 ? 0 : limit; }
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool multiLine) { FMultiLine = multiLine; }

    // Replaces the selection by text, cut to the room MaxLength leaves; a single-line buffer
    // keeps only the first line. Returns false when nothing changed. Sets truncated when the
    // limit cut something off.
    bool ReplaceSel(const std::string& text, bool* truncated = nullptr);
    // Backspace: the selection, or the character (or line break) before the caret.
    bool DeleteBack();
    // Delete: the selection, or the character (or line break) after the caret.
    bool DeleteForward();

    // Caret positions one step left/right, never inside a CR LF pair.
    int PrevPos(int pos) const;
    int NextPos(int pos) const;
    int PrevWord(int pos) const;
    int NextWord(int pos) const;
    // Keeps pos inside the text and off the middle of a CR LF pair.
    int Clamp(int pos) const;

    bool Modified() const { return FModified; }
    void SetModified(bool modified) { FModified = modified; }

private:
    std::string FText;
    int FCaret = 0;
    int FAnchor = 0;
    int FMaxLength = 0;
    bool FMultiLine = false;
    bool FModified = false;
};

} // namespace kvr_detail

#pragma GCC visibility pop
