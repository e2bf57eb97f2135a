/*
 * Implements an edit control that keeps and draws its own text instead of leaving both to a native
 * window. Input reaches DefaultHandler as messages, whose cases change FBuffer, the text with its
 * caret and selection. TextEdited then lays the text out again in FLayout, scrolls, repaints and
 * notifies the parent, and that notice comes back through WndProc as OnChange. FLayout and
 * FMeasure turn positions into pixels for painting and mouse hits, so Relayout has to follow a
 * change of text, font, width or password character before positions are asked for. FScrollX
 * scrolls a single line, FTopLine a multi-line text.
 */
#include <algorithm>
#include <cctype>
#include <cstring>

#include "controls/Clipbrd.h"
#include "controls/ControlPaint.h"
#include "controls/PublishedProps.h"
#include "controls/StdCtrls.h"
#include "controls/WindowScroll.h"
#include "rtl/ScopeGuard.h"

namespace {
// Works byte by byte and keeps the length, so a position in the text means the same before and
// after. The casts to unsigned char are needed because toupper and tolower are undefined for
// negative values, which bytes from 128 up have where char is signed.
std::string ApplyCase(std::string text, TEditCharCase charCase) {
    if (charCase == ecUpperCase)
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    else if (charCase == ecLowerCase)
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight});
    FAutoSize = true;
    FTabStop = true;
    // The parent's colour is switched off along with setting clWindow, so the edit starts with the
    // window colour and not the one of the form around it.
    FParentColor = false;
    FColor = clWindow;
    SetBounds(Left(), Top(), 121, 21);
}

// ---- Properties.

TCaption TCustomEdit::GetText() const {
    return FBuffer.Text();
}

void TCustomEdit::SetTextBuf(const std::string& text) {
    // Sent as a message, so a subclass can see or alter the text before DefaultHandler stores it
    // through ReplaceText. CM_TEXTCHANGED follows even when the text was equal and ReplaceText
    // returned early.
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TCustomEdit::HandTextOver(std::string& text) {
    // Passes a long text without copying it. FHandOver marks the caller's string while WM_SETTEXT
    // is under way, and the handler recognises it by its address and moves the contents out, so
    // the caller must not count on the string afterwards. The scope guard clears the pointer even
    // when the message never arrives or an exception passes through.
    FHandOver = &text;
    auto done = ScopeExit([this] { FHandOver = nullptr; });
    SetTextBuf(text);
}

void TCustomEdit::ReplaceText(std::string text) {
    std::string value = ApplyCase(std::move(text), FCharCase);
    // Equal text leaves the undo step, the scroll position and the modified flag alone. The
    // comparison comes after the case conversion, so setting "abc" in an upper-case edit that
    // holds "ABC" also ends here.
    if (value == FBuffer.Text()) return;
    // Must run before SetText, since it copies the text that is about to be replaced.
    SaveUndo();
    FBuffer.SetText(std::move(value));
    FBuffer.SetModified(false);
    FScrollX = 0;
    FTopLine = 0;
    TextBufferChanged();
    Relayout();
    Invalidate();
    // A multi-line edit does not report text set from outside; CM_TEXTCHANGED does instead.
    if (!MultiLineStyle()) NotifyChange();
}

int TCustomEdit::AlignOffset(int lineWidth) const {
    // Alignment is read from the live window's style, so without a window the text counts as left
    // aligned. With a rectangle 100 wide and a line of 60, room is 40: right alignment starts at
    // 39 and centring at 20. The pixel held back on the right leaves space for the caret, which is
    // painted one pixel wide after the last character.
    DWORD style = FHandle ? static_cast<DWORD>(GetWindowLong(FHandle, GWL_STYLE)) : 0;
    int room = FormatRect().Width() - lineWidth;
    // A line wider than the rectangle starts at its left edge and scrolls.
    if (room <= 0) return 0;
    if (style & ES_RIGHT) return room - 1;
    if (style & ES_CENTER) return room / 2;
    return 0;
}

bool TCustomEdit::MultiLineStyle() const {
    // Asks the window's style, not IsMultiLine, and is false without a window. The two can differ:
    // a plain edit may be given ES_MULTILINE. Layout and scrolling follow IsMultiLine, while this
    // test decides how changes are reported and how the dialog code is answered.
    return FHandle && (GetWindowLong(FHandle, GWL_STYLE) & ES_MULTILINE);
}

void TCustomEdit::SetSelStart(int value) {
    FBuffer.SetSel(value, value);
    // -1 forgets the column that Up and Down aim for, so the next vertical move measures it again
    // from the new caret.
    FDesiredX = -1;
    ScrollCaretIntoView();
    Invalidate();
}

void TCustomEdit::SetSelLength(int value) {
    int start = FBuffer.SelStart();
    // The start stays and the caret goes to the far end. A negative length collapses to an empty
    // selection at the start.
    FBuffer.SetSel(start, std::max(start, start + value));
    ScrollCaretIntoView();
    Invalidate();
}

void TCustomEdit::SetSelText(const std::string& value) {
    // FReadOnly is not tested here, so code can still insert text into an edit the user cannot
    // change. EM_REPLACESEL comes this way too.
    SaveUndo();
    if (FBuffer.ReplaceSel(ApplyCase(value, FCharCase))) {
        TextEdited();
    }
}

void TCustomEdit::SelectAll() {
    FBuffer.SelectAll();
    Invalidate();
}

void TCustomEdit::ClearSelection() {
    // Goes through the message, as the clipboard and undo methods below do, so calls from code and
    // messages from outside meet the same checks in DefaultHandler.
    Perform(WM_CLEAR, 0, 0);
}
void TCustomEdit::CopyToClipboard() {
    Perform(WM_COPY, 0, 0);
}
void TCustomEdit::CutToClipboard() {
    Perform(WM_CUT, 0, 0);
}
void TCustomEdit::PasteFromClipboard() {
    Perform(WM_PASTE, 0, 0);
}
void TCustomEdit::Clear() {
    SetText("");
}
void TCustomEdit::Undo() {
    Perform(WM_UNDO, 0, 0);
}

void TCustomEdit::SetMaxLength(int value) {
    if (value < 0) value = 0;
    // Kept here as well as in the buffer, because CreateWnd hands the limit to the buffer again.
    // Zero means no limit, which EM_GETLIMITTEXT reports as a very large number.
    FMaxLength = value;
    FBuffer.SetMaxLength(value);
}

void TCustomEdit::SetReadOnly(bool value) {
    if (FReadOnly == value) return;
    FReadOnly = value;
    Invalidate();
}

void TCustomEdit::SetAutoSize(bool value) {
    if (FAutoSize == value) return;
    inherited::SetAutoSize(value);
    AdjustHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    // The border is part of the window's creation styles, so the window is built anew. The height
    // comes after it, since AdjustHeight adds a different margin for each border.
    RecreateWnd();
    AdjustHeight();
}

void TCustomEdit::SetCharCase(TEditCharCase value) {
    if (FCharCase == value) return;
    FCharCase = value;
    if (value != ecNormal) {
        // The case changes, the positions do not: keep the selection.
        int anchor = FBuffer.Anchor(), caret = FBuffer.Caret();
        // ApplyCase runs on the way through WM_SETTEXT, so the old text is simply set again. Going
        // back to ecNormal skips this and leaves the letters as they were converted.
        SetTextBuf(FBuffer.Text());
        FBuffer.SetSel(anchor, caret);
    }
    // ES_UPPERCASE and ES_LOWERCASE are given in CreateParams, so a live window is recreated to
    // carry the new style.
    if (HandleAllocated()) RecreateWnd();
}

void TCustomEdit::SetPasswordChar(char value) {
    if (FPasswordChar == value) return;
    FPasswordChar = value;
    Relayout();
    Invalidate();
}

void TCustomEdit::SetHideSelection(bool value) {
    if (FHideSelection == value) return;
    FHideSelection = value;
    Invalidate();
}

// ---- Window.

void TCustomEdit::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    CreateSubClass(params, "EDIT");
    // The text lives here; the new window is told the same text, which changes nothing.
    params.Caption = FBuffer.Text();
    params.Style |= WS_TABSTOP;
    if (!IsMultiLine()) params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    if (FReadOnly) params.Style |= ES_READONLY;
    // The sense is reversed: the style is set when the selection should stay visible without the
    // focus. PaintWindow makes the same decision from the field.
    if (!FHideSelection) params.Style |= ES_NOHIDESEL;
    if (FPasswordChar && !IsMultiLine()) params.Style |= ES_PASSWORD;
    if (FCharCase == ecUpperCase) params.Style |= ES_UPPERCASE;
    if (FCharCase == ecLowerCase) params.Style |= ES_LOWERCASE;
    kvr_detail::AddBorderStyle(params, FBorderStyle, Ctl3D());
}

void TCustomEdit::CreateWnd() {
    inherited::CreateWnd();
    // The text and selection live in the control, so a new window shows them as they were.
    FBuffer.SetMultiLine(IsMultiLine());
    FBuffer.SetMaxLength(FMaxLength);
    Relayout();
    AdjustHeight();
}

void TCustomEdit::DestroyWnd() {
    inherited::DestroyWnd();
}

TRect TCustomEdit::FormatRect() const {
    // A rectangle set by EM_SETRECT wins until the message comes with a null pointer. Otherwise
    // the client area is inset: a client of 0,0,100,20 gives 1,1,99,20 for a single line, and
    // 1,0,99,20 for a multi-line edit.
    if (FHasFormatRect) return FFormatRect;
    TRect r = ClientRect();
    if (IsMultiLine()) return Rect(r.Left + 1, r.Top, r.Right - 1, r.Bottom);
    return Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom);
}

int TCustomEdit::LineHeight() {
    return kvr_detail::FontLineHeight(Font());
}

std::string TCustomEdit::DisplayText(const std::string& text) const {
    // One mask character per byte keeps positions in the shown text equal to those in the buffer.
    // Relayout gives FMeasure the same character, so measured widths match what is painted.
    if (FPasswordChar && !IsMultiLine()) return std::string(text.size(), FPasswordChar);
    return text;
}

void TCustomEdit::Relayout() {
    TRect fr = FormatRect();
    // FMeasure is filled before its address goes to the layout, which measures later. A wrap width
    // of 0 stands for no wrapping, and the real width is passed only to a multi-line edit that
    // wraps.
    FMeasure.Font = Font();
    FMeasure.Password = IsMultiLine() ? 0 : FPasswordChar;
    // Laid out when first used: the scroll bar of a window asks at once, a memo only read
    // from a form waits until it is shown.
    FLayout.Reset(FBuffer.Text(), IsMultiLine(), WordWrapping() && IsMultiLine() ? fr.Width() : 0,
                  &FMeasure);
    UpdateScrollBar();
}

void TCustomEdit::UpdateScrollBar() {
    if (!HandleAllocated() || !IsMultiLine()) return;
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // Positions are line indexes from 0, and the page is the number of whole lines in view, at
    // least 1. With 40 lines and room for 10, the range is 0 to 39 with a page of 10, so the thumb
    // stops at 30, the same limit that ScrollLines clamps to.
    si.nMax = std::max(0, FLayout.LineCount() - 1);
    si.nPage = static_cast<UINT>(std::max(1, FormatRect().Height() / LineHeight()));
    si.nPos = FTopLine;
    SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
}

void TCustomEdit::AdjustHeight() {
    // While the control is being loaded the height is left as it is read. Otherwise a single-line
    // edit is the font's line height plus a margin for the border: a line of 13 with a 3D border
    // gives 13 + 8 = 21. The comparison avoids a needless SetBounds.
    if (!FAutoSize || IsMultiLine() || ComponentState().Contains(csLoading)) return;
    int h = LineHeight();
    int extra = FBorderStyle == bsSingle ? (Ctl3D() ? 8 : 6) : 2;
    if (Height() != h + extra) SetBounds(Left(), Top(), Width(), h + extra);
}

TPoint TCustomEdit::PosFromChar(int pos) {
    TRect fr = FormatRect();
    int line = FLayout.LineOf(pos);
    int x = FLayout.XOf(pos);
    // The x at the line's end is its full width, which AlignOffset needs to place the line.
    // PaintWindow shifts lines in the same way, so the caret lands on the drawn text.
    x += AlignOffset(FLayout.XOf(FLayout.Lines()[static_cast<size_t>(line)].Start +
                                 FLayout.Lines()[static_cast<size_t>(line)].Length));
    if (!IsMultiLine()) return Point(fr.Left + x - FScrollX, fr.Top);
    return Point(fr.Left + x, fr.Top + (line - FTopLine) * LineHeight());
}

int TCustomEdit::CharFromPos(TPoint p) {
    TRect fr = FormatRect();
    // The reverse of PosFromChar: the same alignment and scrolling are taken off again before the
    // layout is asked which character lies there.
    auto offset = [&](int line) {
        const kvr_detail::TEditLine& l = FLayout.Lines()[static_cast<size_t>(line)];
        return AlignOffset(FLayout.XOf(l.Start + l.Length));
    };
    if (!IsMultiLine()) return FLayout.PosAt(0, p.X - fr.Left - offset(0) + FScrollX);
    int lh = LineHeight();
    int dy = p.Y - fr.Top;
    // Above the rectangle the line is one before the top one. Plain division would not do, as -5 /
    // 13 is 0 and would give the top line itself; with -1, dragging upwards selects and scrolls a
    // line at a time.
    int line = FTopLine + (dy < 0 ? -1 : dy / lh);
    line = std::clamp(line, 0, FLayout.LineCount() - 1);
    return FLayout.PosAt(line, p.X - fr.Left - offset(line));
}

void TCustomEdit::ScrollCaretIntoView() {
    TRect fr = FormatRect();
    int caret = FBuffer.Caret();
    if (!IsMultiLine()) {
        int x = FLayout.XOf(caret);
        int w = std::max(1, fr.Width());
        // Jumps a quarter of the width past the caret, so typing at the edge does not scroll with
        // each character. With w = 100 and the caret at 150, FScrollX becomes 150 - 100 + 1 + 25 =
        // 76 and the caret shows at 74. Going left to 50 then gives 50 - 25 = 25.
        if (x - FScrollX > w - 1) FScrollX = x - w + 1 + w / 4;
        if (x < FScrollX) FScrollX = std::max(0, x - w / 4);
        if (FScrollX < 0) FScrollX = 0;
        return;
    }
    int line = FLayout.LineOf(caret);
    int visible = std::max(1, fr.Height() / LineHeight());
    if (line < FTopLine) FTopLine = line;
    if (line >= FTopLine + visible) FTopLine = line - visible + 1;
    UpdateScrollBar();
}

void TCustomEdit::TextEdited(bool showCaret) {
    // The common ending of an edit made in the buffer. The layout is reset before scrolling, which
    // reads positions from it, and the notice goes last so that an OnChange handler finds the
    // control up to date. WM_CLEAR and undo pass false and leave the scroll position alone.
    TextBufferChanged();
    Relayout();
    if (showCaret) ScrollCaretIntoView();
    Invalidate();
    NotifyChange();
}

void TCustomEdit::NotifyChange() {
    // OnChange is reached by a round trip: the parent gets EN_CHANGE, and WndProc calls Change
    // when it comes back as CN_COMMAND. That needs both windows, so without them nothing is sent.
    if (!HandleAllocated() || !Parent() || !Parent()->HandleAllocated()) return;
    SendMessage(Parent()->Handle(), WM_COMMAND, MAKEWPARAM(0, static_cast<WORD>(EN_CHANGE)),
                reinterpret_cast<LPARAM>(Handle()));
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::SaveUndo() {
    // There is one undo step, holding the whole text and the caret. It must be taken before the
    // buffer changes, and each call replaces the step before.
    FUndoText = FBuffer.Text();
    FUndoCaret = FBuffer.Caret();
    FUndoValid = true;
}

// ---- Editing.

void TCustomEdit::TypeChar(char c) {
    if (FReadOnly) return;
    std::string text(1, c);
    if (c == '\r' || c == '\n') {
        if (!IsMultiLine()) return;
        // Either key code becomes the two-byte line end, so one Enter adds two bytes to the text.
        text = "\r\n";
    } else if (c == '\t') {
        if (!IsMultiLine() || !WantsTabs()) return;
    } else if (static_cast<unsigned char>(c) < 32) {
        // The cast keeps bytes from 128 up, which are negative in a signed char, from being taken
        // for control codes: 0xE9 counts as 233 and is typed.
        return;
    }
    text = ApplyCase(text, FCharCase);
    SaveUndo();
    bool truncated = false;
    bool changed = FBuffer.ReplaceSel(text, &truncated);
    // Tested before the changed flag, so the parent also hears of the limit when the edit was full
    // and nothing could be inserted.
    if (truncated && HandleAllocated() && Parent() && Parent()->HandleAllocated())
        SendMessage(Parent()->Handle(), WM_COMMAND, MAKEWPARAM(0, static_cast<WORD>(EN_MAXTEXT)),
                    reinterpret_cast<LPARAM>(Handle()));
    if (!changed) return;
    FDesiredX = -1;
    TextEdited();
}

void TCustomEdit::DoCopy() {
    // Masked text is not put on the clipboard, since that would reveal what the password character
    // hides. DoCut has the same test.
    if (!FBuffer.HasSelection() || (FPasswordChar && !IsMultiLine())) return;
    Clipboard()->SetAsText(FBuffer.SelText());
}

void TCustomEdit::DoCut() {
    if (FReadOnly) return;
    if (!FBuffer.HasSelection() || (FPasswordChar && !IsMultiLine())) return;
    // The selected text is copied first, because ReplaceSel removes it.
    Clipboard()->SetAsText(FBuffer.SelText());
    SaveUndo();
    FBuffer.ReplaceSel("");
    TextEdited();
}

void TCustomEdit::DoPaste() {
    if (FReadOnly || !Clipboard()->HasFormat(CF_TEXT)) return;
    SaveUndo();
    if (!FBuffer.ReplaceSel(ApplyCase(Clipboard()->AsText(), FCharCase))) return;
    TextEdited();
}

bool TCustomEdit::EditKey(WORD key, TShiftState shift) {
    // Returns true when the key is used up; on false, DefaultHandler passes it on. Movement keys
    // only work out a target and share the ending that moves the caret, while Delete and Insert
    // act and return from inside the switch.
    const bool extend = shift.Contains(ssShift);
    const bool ctrl = shift.Contains(ssCtrl);
    int caret = FBuffer.Caret();
    int target = caret;
    bool vertical = false;
    switch (key) {
    case VK_LEFT:
        // Without Shift, a selection collapses to the side of the arrow and the caret goes no
        // further: with 3 to 7 selected, Left goes to 3 and Right to 7.
        if (!extend && FBuffer.HasSelection())
            target = FBuffer.SelStart();
        else
            target = ctrl ? FBuffer.PrevWord(caret) : FBuffer.PrevPos(caret);
        break;
    case VK_RIGHT:
        if (!extend && FBuffer.HasSelection())
            target = FBuffer.SelEnd();
        else
            target = ctrl ? FBuffer.NextWord(caret) : FBuffer.NextPos(caret);
        break;
    case VK_HOME:
        if (ctrl || !IsMultiLine())
            target = 0;
        else
            target = FLayout.Lines()[static_cast<size_t>(FLayout.LineOf(caret))].Start;
        break;
    case VK_END:
        if (ctrl || !IsMultiLine()) {
            target = FBuffer.Length();
        } else {
            const kvr_detail::TEditLine& l =
                FLayout.Lines()[static_cast<size_t>(FLayout.LineOf(caret))];
            target = l.Start + l.Length;
        }
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        if (!IsMultiLine()) {
            // A single-line edit treats Up and Down as Left and Right.
            if (key == VK_UP) target = FBuffer.PrevPos(caret);
            if (key == VK_DOWN) target = FBuffer.NextPos(caret);
            break;
        }
        int line = FLayout.LineOf(caret);
        int page = std::max(1, FormatRect().Height() / LineHeight());
        int delta = key == VK_UP ? -1 : key == VK_DOWN ? 1 : key == VK_PRIOR ? -page : page;
        // The first vertical move records the caret's x, and the following ones aim at it again.
        // Going from x = 80 through a line only 30 wide and on to a longer one so returns to about
        // 80. Any other movement sets it back to -1.
        if (FDesiredX < 0) FDesiredX = FLayout.XOf(caret);
        int newLine = std::clamp(line + delta, 0, FLayout.LineCount() - 1);
        // On the first or last line the clamp gives the same line, and the caret then stays where
        // it is.
        target = newLine == line ? caret : FLayout.PosAt(newLine, FDesiredX);
        vertical = true;
        break;
    }
    case VK_DELETE:
        if (shift.Contains(ssShift)) {
            // Shift+Delete is Cut. It goes ahead of the read-only test because DoCut makes its
            // own.
            Perform(WM_CUT, 0, 0);
            return true;
        }
        if (FReadOnly) return true;
        SaveUndo();
        // Ctrl+Delete first extends the selection to the next word, so that the deletion takes all
        // of it.
        if (ctrl && !FBuffer.HasSelection()) FBuffer.MoveTo(FBuffer.NextWord(caret), true);
        if (FBuffer.DeleteForward()) {
            TextEdited();
        }
        return true;
    case VK_INSERT:
        if (ctrl)
            DoCopy();
        else if (shift.Contains(ssShift))
            Perform(WM_PASTE, 0, 0);
        return true;
    default:
        return false;
    }
    if (!vertical) FDesiredX = -1;
    FBuffer.MoveTo(target, extend);
    ScrollCaretIntoView();
    Invalidate();
    return true;
}

// ---- Messages.

void TCustomEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE: {
        // Tells a dialog which keys to leave to the edit; without DLGC_WANTARROWS the arrows would
        // move the focus between controls. Enter and Tab are claimed only by a multi-line edit
        // that wants them.
        LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        if (IsMultiLine()) {
            if (WantsReturns()) code |= DLGC_WANTALLKEYS;
            if (WantsTabs()) code |= DLGC_WANTTAB;
        } else if (MultiLineStyle()) {
            // A plain edit given ES_MULTILINE answers as the native multi-line edit.
            code |= DLGC_WANTALLKEYS;
        }
        Message.Result = code;
        return;
    }
    case CM_ENTER:
        // Tabbing into a single-line edit selects its text; a click places the caret instead.
        if (FAutoSelect && !ControlState().Contains(csLButtonDown) && !IsMultiLine()) SelectAll();
        break;
    case CN_COMMAND: {
        TWMCommand m(Message);
        if (m.NotifyCode == EN_CHANGE) Change();
        return;
    }
    case CM_TEXTCHANGED:
        inherited::WndProc(Message);
        // Reports the change where ReplaceText's notice does not: without a window, or with the
        // multi-line style. A single-line edit with a window has already sent EN_CHANGE, and
        // calling Change here as well would raise OnChange twice.
        if (!HandleAllocated() || MultiLineStyle()) Change();
        return;
    case CM_FONTCHANGED:
        inherited::WndProc(Message);
        Relayout();
        AdjustHeight();
        Invalidate();
        return;
    case CM_CTL3DCHANGED:
        inherited::WndProc(Message);
        // CreateParams picks the border from Ctl3D, so the window has to be made again.
        RecreateWnd();
        return;
    case WM_SIZE:
        inherited::WndProc(Message);
        // The new width changes the wrapping, so the text is laid out before the caret is looked
        // up.
        Relayout();
        ScrollCaretIntoView();
        return;
    default:
        break;
    }
    inherited::WndProc(Message);
}

void TCustomEdit::DefaultHandler(TMessage& Message) {
    // Does the work of the native edit window. Cases that answer a message return; those that
    // break, such as the focus changes, also go to the inherited handler.
    switch (Message.Msg) {
    case WM_SETTEXT: {
        const char* text = Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "";
        if (FHandOver && text == FHandOver->c_str()) {
            // The text a handover passes: moved, cut at a NUL as the message's copy would be.
            std::string moved = std::move(*FHandOver);
            // Cleared before ReplaceText, whose notice can run an OnChange handler that sets text
            // again; that nested message must not take the emptied string.
            FHandOver = nullptr;
            moved.resize(std::strlen(moved.c_str()));
            ReplaceText(std::move(moved));
        } else {
            ReplaceText(text);
        }
        Message.Result = TRUE;
        return;
    }
    case WM_GETTEXT:
        Message.Result = CopyTextToBuffer(FBuffer.Text(), Message.WParam, Message.LParam);
        return;
    case WM_GETTEXTLENGTH:
        Message.Result = static_cast<LRESULT>(FBuffer.Text().size());
        return;
    case WM_KEYDOWN: {
        WORD key = static_cast<WORD>(Message.WParam);
        const TShiftState shift = KeyboardShiftState();
        if (EditKey(key, shift)) {
            Message.Result = 0;
            return;
        }
        break;
    }
    case WM_CHAR: {
        char c = static_cast<char>(Message.WParam);
        switch (c) {
        case 0x01: // Ctrl+A
            SelectAll();
            break;
        case 0x03: // Ctrl+C
            DoCopy();
            break;
        // The native edit sends itself the clipboard messages, which a subclass may refuse.
        case 0x16: // Ctrl+V
            Perform(WM_PASTE, 0, 0);
            break;
        case 0x18: // Ctrl+X
            Perform(WM_CUT, 0, 0);
            break;
        case 0x1A: // Ctrl+Z
            Perform(WM_UNDO, 0, 0);
            break;
        case '\b':
            if (!FReadOnly) {
                SaveUndo();
                if (FBuffer.DeleteBack()) {
                    FDesiredX = -1;
                    TextEdited();
                }
            }
            break;
        default:
            TypeChar(c);
            break;
        }
        Message.Result = 0;
        return;
    }
    case WM_CUT:
        DoCut();
        Message.Result = 0;
        return;
    case WM_COPY:
        DoCopy();
        Message.Result = 0;
        return;
    case WM_PASTE:
        DoPaste();
        Message.Result = 0;
        return;
    case WM_CLEAR:
        if (!FReadOnly && FBuffer.HasSelection()) {
            SaveUndo();
            FBuffer.ReplaceSel("");
            TextEdited(false);
        }
        Message.Result = 0;
        return;
    case WM_UNDO:
    case EM_UNDO:
        if (FUndoValid && !FReadOnly) {
            // Undo swaps the present text with the saved one, so a second undo is a redo. After
            // typing c behind "ab", the first undo shows "ab" and keeps "abc", and the next brings
            // "abc" back.
            std::string redo = FBuffer.Text();
            int redoCaret = FBuffer.Caret();
            FBuffer.SetText(FUndoText);
            FBuffer.SetSel(FUndoCaret, FUndoCaret);
            FBuffer.SetModified(true);
            FUndoText = redo;
            FUndoCaret = redoCaret;
            TextEdited(false);
            Message.Result = TRUE;
        } else {
            Message.Result = FALSE;
        }
        return;
    case EM_CANUNDO:
        Message.Result = FUndoValid ? TRUE : FALSE;
        return;
    case EM_GETSEL: {
        if (Message.WParam)
            *reinterpret_cast<DWORD*>(Message.WParam) = static_cast<DWORD>(FBuffer.SelStart());
        if (Message.LParam)
            *reinterpret_cast<DWORD*>(Message.LParam) = static_cast<DWORD>(FBuffer.SelEnd());
        // The packed result holds only 16 bits for each end, so a start of 70000 comes back as
        // 4464. Callers with long text need the two pointers above, which get the full values and
        // may be null.
        Message.Result = static_cast<LRESULT>(
            MAKELONG(static_cast<WORD>(FBuffer.SelStart()), static_cast<WORD>(FBuffer.SelEnd())));
        return;
    }
    case EM_SETSEL: {
        int start = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        int end = static_cast<int>(Message.LParam);
        // Only two real positions are put in order. A negative value goes to the buffer as it is,
        // so 0 and -1, the usual way to select everything, are not swapped.
        if (start >= 0 && end >= 0 && end < start) std::swap(start, end);
        FBuffer.SetSel(start, end);
        FDesiredX = -1;
        ScrollCaretIntoView();
        Invalidate();
        Message.Result = 0;
        return;
    }
    case EM_REPLACESEL:
        SetSelText(Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "");
        Message.Result = 0;
        return;
    case EM_SETRECT:
    case EM_SETRECTNP:
        if (Message.LParam) {
            FFormatRect = *reinterpret_cast<const TRect*>(Message.LParam);
            FHasFormatRect = true;
        } else {
            FHasFormatRect = false;
        }
        Relayout();
        ScrollCaretIntoView();
        // EM_SETRECTNP differs only in that it does not ask for a repaint.
        if (Message.Msg == EM_SETRECT) Invalidate();
        Message.Result = 0;
        return;
    case EM_GETRECT:
        if (Message.LParam) *reinterpret_cast<TRect*>(Message.LParam) = FormatRect();
        Message.Result = 0;
        return;
    case EM_LIMITTEXT:
        SetMaxLength(static_cast<int>(Message.WParam));
        Message.Result = 0;
        return;
    case EM_GETLIMITTEXT:
        Message.Result = FMaxLength > 0 ? FMaxLength : 0x7FFFFFFE;
        return;
    case EM_SETREADONLY:
        SetReadOnly(Message.WParam != 0);
        if (HandleAllocated()) {
            LONG style = GetWindowLong(Handle(), GWL_STYLE);
            // SetReadOnly changes the field that the editing code tests. The window's style is
            // brought in line here, for those who read it from the window.
            style = FReadOnly ? (style | static_cast<LONG>(ES_READONLY))
                              : (style & ~static_cast<LONG>(ES_READONLY));
            SetWindowLong(Handle(), GWL_STYLE, style);
        }
        Message.Result = TRUE;
        return;
    case EM_GETMODIFY:
        Message.Result = FBuffer.Modified() ? TRUE : FALSE;
        return;
    case EM_SETMODIFY:
        FBuffer.SetModified(Message.WParam != 0);
        Message.Result = 0;
        return;
    case EM_GETLINECOUNT:
        Message.Result = FLayout.LineCount();
        return;
    case EM_LINEFROMCHAR: {
        int pos = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        // A negative position stands for the caret's line, here and in the two cases below.
        Message.Result = FLayout.LineOf(pos < 0 ? FBuffer.Caret() : pos);
        return;
    }
    case EM_LINEINDEX: {
        int line = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        if (line < 0) line = FLayout.LineOf(FBuffer.Caret());
        Message.Result =
            line < FLayout.LineCount() ? FLayout.Lines()[static_cast<size_t>(line)].Start : -1;
        return;
    }
    case EM_LINELENGTH: {
        int pos = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        // The parameter is a character position, not a line number, so its line is looked up
        // first.
        int line = FLayout.LineOf(pos < 0 ? FBuffer.Caret() : pos);
        Message.Result = FLayout.Lines()[static_cast<size_t>(line)].Length;
        return;
    }
    case EM_GETFIRSTVISIBLELINE:
        Message.Result = IsMultiLine() ? FTopLine : 0;
        return;
    case EM_SETPASSWORDCHAR:
        SetPasswordChar(static_cast<char>(Message.WParam));
        Message.Result = 0;
        return;
    case EM_GETPASSWORDCHAR:
        Message.Result = static_cast<unsigned char>(FPasswordChar);
        return;
    case EM_POSFROMCHAR: {
        TPoint p = PosFromChar(static_cast<int>(Message.WParam));
        Message.Result = MakeLParamPoint(p.X, p.Y);
        return;
    }
    case EM_CHARFROMPOS: {
        // The halves are signed: a point left of or above the client area arrives as, say, 0xFFFB
        // and must be read as -5, not 65531.
        int x = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(Message.LParam)));
        int y = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(Message.LParam)));
        int pos = CharFromPos(Point(x, y));
        Message.Result = static_cast<LRESULT>(
            MAKELONG(static_cast<WORD>(pos), static_cast<WORD>(FLayout.LineOf(pos))));
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        TWMMouse m(Message);
        // The focus is taken before the caret is placed, so the click has the last word on the
        // selection.
        if (HandleAllocated() && GetFocus() != Handle() && CanFocus()) SetFocus();
        int pos = CharFromPos(m.Pos());
        if (Message.Msg == WM_LBUTTONDBLCLK) {
            // Stepping one position forward first makes a click at a word's start find that word.
            // In "one two" with position 4, NextPos gives 5 and PrevWord goes back to 4; from 4
            // itself it would go to the word before. The second move extends to the word's end.
            FBuffer.MoveTo(FBuffer.PrevWord(FBuffer.NextPos(pos)), false);
            FBuffer.MoveTo(FBuffer.NextWord(FBuffer.Caret()), true);
        } else {
            FBuffer.MoveTo(pos, (m.Keys & MK_SHIFT) != 0);
        }
        FDesiredX = -1;
        FMouseSelecting = true;
        // Capture keeps mouse moves coming while the button is held outside the window.
        // WM_LBUTTONUP gives it back, but only if this window still has it.
        if (HandleAllocated()) SetCapture(Handle());
        ScrollCaretIntoView();
        Invalidate();
        Message.Result = 0;
        return;
    }
    case WM_MOUSEMOVE:
        if (FMouseSelecting) {
            TWMMouse m(Message);
            FBuffer.MoveTo(CharFromPos(m.Pos()), true);
            ScrollCaretIntoView();
            Invalidate();
        }
        Message.Result = 0;
        return;
    case WM_LBUTTONUP:
        if (FMouseSelecting) {
            FMouseSelecting = false;
            if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
        }
        Message.Result = 0;
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The caret and a hidden selection depend on the focus, so both changes need a repaint.
        Invalidate();
        break;
    case WM_MOUSEWHEEL:
        if (IsMultiLine()) {
            // One wheel notch away from the user is 120, and -120 / 120 * 3 = -3 scrolls three
            // lines up.
            ScrollLines(-TWMMouseWheel(Message).WheelDelta / WHEEL_DELTA * 3);
            Message.Result = 0;
            return;
        }
        break;
    case WM_VSCROLL:
        if (IsMultiLine()) {
            int page = std::max(1, FormatRect().Height() / LineHeight());
            switch (LOWORD(Message.WParam)) {
            case 0:
                ScrollLines(-1);
                break; // SB_LINEUP
            case 1:
                ScrollLines(1);
                break; // SB_LINEDOWN
            case 2:
                ScrollLines(-page);
                break; // SB_PAGEUP
            case 3:
                ScrollLines(page);
                break; // SB_PAGEDOWN
            case 6:
                ScrollLines(-FTopLine);
                break; // SB_TOP
            case 7:
                // More than can be scrolled, which ScrollLines cuts back to the last full page.
                ScrollLines(FLayout.LineCount());
                break; // SB_BOTTOM
            default:
                break;
            }
            Message.Result = 0;
            return;
        }
        break;
    case WM_NCLBUTTONDOWN: {
        // The arrows of the vertical scroll bar scroll a line, the track a page.
        int bar = 0, code = 0;
        if (IsMultiLine() && HandleAllocated() &&
            kvr_detail::ScrollBarClick(Handle(), Message, bar, code) && bar == SB_VERT) {
            // Turned into WM_VSCROLL, so a click on the bar takes the same path as a scroll
            // message sent by code.
            Perform(WM_VSCROLL, static_cast<WPARAM>(code), 0);
            Message.Result = 0;
            return;
        }
        break;
    }
    case EM_LINESCROLL:
        if (IsMultiLine()) ScrollLines(static_cast<int>(Message.LParam));
        Message.Result = TRUE;
        return;
    default:
        break;
    }
    inherited::DefaultHandler(Message);
}

void TCustomEdit::ScrollLines(int delta) {
    int visible = std::max(1, FormatRect().Height() / LineHeight());
    // The last page stays full: with 40 lines and 10 visible, a top of 28 moved by 10 stops at 30.
    // Text shorter than the view stays at 0. The caret does not move and may be left out of sight.
    int top = std::clamp(FTopLine + delta, 0, std::max(0, FLayout.LineCount() - visible));
    if (top == FTopLine) return;
    FTopLine = top;
    UpdateScrollBar();
    Invalidate();
}

// ---- Painting.

void TCustomEdit::WMPaint(TWMPaint& Message) {
    PaintHandler(Message);
}

void TCustomEdit::PaintWindow(HDC DC) {
    // Made for the first paint: most edits of a form that is read are never painted.
    if (!FCanvas) FCanvas.reset(TCanvas::Create());
    TCanvas* canvas = FCanvas.get();
    canvas->SetHandle(DC);
    canvas->SetFont(Font());
    TRect client = ClientRect();
    // A disabled edit keeps its colour and greys its text, as the native one under the VCL.
    TColor back = Color();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(back);
    canvas->FillRect(client);

    TRect fr = FormatRect();
    const bool focused = HandleAllocated() && GetFocus() == Handle();
    const bool showSel = FBuffer.HasSelection() && (focused || !FHideSelection);
    const int selStart = FBuffer.SelStart(), selEnd = FBuffer.SelEnd();
    const int lh = LineHeight();
    HDC dc = canvas->Handle();
    // The clipping and the text settings made below belong to the caller's DC, so they are undone
    // by RestoreDC at the end, before the canvas lets go of the handle.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, fr.Left, fr.Top, fr.Right, fr.Bottom);
    // The text is measured and drawn with direct GDI calls, so the canvas has to select its font
    // into the DC first.
    canvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
    SetBkMode(dc, TRANSPARENT);
    const COLORREF textColor =
        static_cast<COLORREF>(ColorToRGB(Enabled() ? Font()->Color() : clGrayText));
    const COLORREF selText = static_cast<COLORREF>(ColorToRGB(clHighlightText));
    auto measure = [&](const std::string& s) {
        TSize size;
        GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &size);
        return size.cx;
    };
    for (int i = IsMultiLine() ? FTopLine : 0; i < FLayout.LineCount(); ++i) {
        int y = fr.Top + (IsMultiLine() ? (i - FTopLine) * lh : 0);
        if (y >= fr.Bottom) break;
        const kvr_detail::TEditLine& line = FLayout.Lines()[static_cast<size_t>(i)];
        std::string shown = DisplayText(FLayout.LineText(i));
        int lineWidth = measure(shown);
        int x = fr.Left + AlignOffset(lineWidth) - (IsMultiLine() ? 0 : FScrollX);
        SetTextColor(dc, textColor);
        // The whole line is drawn in the normal colour, and the selected part is then painted over
        // it with its own background and colour.
        TextOut(dc, x, y, shown.c_str(), static_cast<int>(shown.size()));
        if (showSel) {
            int a = std::max(selStart, line.Start), b = std::min(selEnd, line.Start + line.Length);
            // True when the selection runs past the end of a line that has break characters after
            // it. For a line with Start 10, Length 5 and Next 17, a selection from 12 to 20 covers
            // 12 to 15 and also the break, shown as a strip 4 pixels wide. Thus a selected empty
            // line can still be seen.
            bool breakSelected = selStart <= line.Start + line.Length &&
                                 selEnd > line.Start + line.Length &&
                                 line.Next > line.Start + line.Length;
            if (a < b || breakSelected) {
                int xa =
                    x + measure(shown.substr(0, static_cast<size_t>(std::max(0, a - line.Start))));
                int xb =
                    x + measure(shown.substr(0, static_cast<size_t>(std::max(0, b - line.Start))));
                if (breakSelected) xb += 4;
                TRect sel = Rect(xa, y, std::max(xa, xb), y + lh);
                canvas->Brush()->SetColor(clHighlight);
                canvas->FillRect(sel);
                if (a < b) {
                    SetTextColor(dc, selText);
                    std::string part = shown.substr(static_cast<size_t>(a - line.Start),
                                                    static_cast<size_t>(b - a));
                    TextOut(dc, xa, y, part.c_str(), static_cast<int>(part.size()));
                }
            }
        }
    }
    // The caret is part of the picture and not a system caret, so whatever moves it must call
    // Invalidate. It gives way to a visible selection.
    if (focused && !showSel) {
        TPoint p = PosFromChar(FBuffer.Caret());
        TRect caret = Rect(p.X, p.Y, p.X + 1, p.Y + lh);
        canvas->Brush()->SetColor(Font()->Color());
        canvas->FillRect(caret);
    }
    RestoreDC(dc, saved);
    canvas->SetHandle(nullptr);
}

// ---- Published properties.
using kvr_detail::AddProps;
using kvr_detail::CommonProps;

KVR_IMPLEMENT_CLASS(TCustomEdit, TWinControl) {}

namespace kvr_detail {
std::vector<TPropInfo> EditProps(const TMemoProps* memo) {
    // Builds the published list for both kinds of edit. A null memo gives the single-line set,
    // with properties such as CharCase, PasswordChar and Text; otherwise these are left out and
    // the memo's own groups are put in at their places. The pieces are added in the order in which
    // the list should stand.
    std::vector<TPropInfo> p = CommonProps({"Anchors"});
    if (!memo) {
        AddProps(p,
                 {Prop<&TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect>("AutoSelect")
                      .WithDefault(true),
                  Prop<&TControl::AutoSize, &TControl::SetAutoSize>("AutoSize").WithDefault(true)});
    }
    AddProps(p, CommonProps({"BevelEdges", "BevelInner", "BevelKind", "BevelOuter", "BiDiMode"}));
    AddProps(p, {Prop<&TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle>(
                     "BorderStyle", TypeInfoTBorderStyle())
                     .WithDefault(bsSingle)});
    if (!memo)
        AddProps(p, {Prop<&TCustomEdit::CharCase, &TCustomEdit::SetCharCase>("CharCase")
                         .WithDefault(ecNormal)});
    AddProps(p, CommonProps({"Color", "Constraints", "Ctl3D", "DragCursor", "DragKind", "DragMode",
                             "Enabled", "Font"},
                            kvr_detail::InputDefaults));
    AddProps(p, {Prop<&TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection>("HideSelection")
                     .WithDefault(true)});
    AddProps(p, CommonProps({"ImeMode", "ImeName"}));
    if (memo) AddProps(p, memo->Lines);
    AddProps(
        p, {Prop<&TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength>("MaxLength").WithDefault(0)});
    AddProps(p, CommonProps({"ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
                             "ParentShowHint"},
                            kvr_detail::InputDefaults));
    if (!memo)
        AddProps(p, {Prop<&TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar>("PasswordChar")
                         .WithDefault(0)});
    AddProps(p, CommonProps({"PopupMenu"}));
    AddProps(
        p,
        {Prop<&TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly>("ReadOnly").WithDefault(false)});
    if (memo) AddProps(p, memo->ScrollBars);
    AddProps(p, CommonProps({"ShowHint", "TabOrder", "TabStop"}, kvr_detail::InputDefaults));
    if (!memo) AddProps(p, CommonProps({"Text"}));
    AddProps(p, CommonProps({"Visible"}));
    if (memo) AddProps(p, memo->Rest);
    AddProps(p, {Prop<&TCustomEdit::OnChange, &TCustomEdit::OnChange>("OnChange")});
    AddProps(p, CommonProps({"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver",
                             "OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown",
                             "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp",
                             "OnStartDock", "OnStartDrag"}));
    return p;
}
} // namespace kvr_detail

KVR_IMPLEMENT_CLASS(TEdit, TCustomEdit) {
    info.Properties = kvr_detail::EditProps(nullptr);
}
