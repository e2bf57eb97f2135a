#include <algorithm>

#include "controls/StdCtrls.h"

#include "controls/PublishedProps.h"

// The lines of a memo, worked on its text: a line is what lies between line breaks; a break
// at the very end does not start another line. The lines read the memo's own text through an
// index of where each line starts, made when first needed and kept until the text changes.
// Between BeginUpdate and EndUpdate the changes go to a copy of the text that the memo takes,
// and lays out, once at the end.
class TMemoLines : public TStrings {
    KVR_CLASS(TMemoLines, TStrings)
public:
    explicit TMemoLines(TCustomMemo* memo = nullptr) : FMemo(memo) {}

    int Count() const override {
        Index();
        int count = static_cast<int>(FStarts.size());
        if (FStarts.back() == Length()) --count; // the empty line after a final break
        return count;
    }
    std::string Get(int index) const override {
        CheckIndex(index);
        const std::string& text = Source();
        int start = FStarts[static_cast<size_t>(index)];
        return text.substr(static_cast<size_t>(start),
                           static_cast<size_t>(LineLength(text, start)));
    }
    void Put(int index, const std::string& s) override {
        CheckIndex(index);
        Own();
        int start = FStarts[static_cast<size_t>(index)];
        FText.replace(static_cast<size_t>(start), static_cast<size_t>(LineLength(FText, start)), s);
        Changed(start);
    }
    void Insert(int index, const std::string& s) override {
        if (index < 0 || index > Count()) Error("List index out of bounds", index);
        Own();
        int at;
        if (index < static_cast<int>(FStarts.size())) {
            at = FStarts[static_cast<size_t>(index)];
            FText.insert(static_cast<size_t>(at), s);
            FText.insert(static_cast<size_t>(at) + s.size(), "\r\n");
        } else {
            at = Length();
            FText += "\r\n"; // in two steps: no temporary copy of every line added
            FText += s;
        }
        Changed(at);
    }
    void Delete(int index) override {
        CheckIndex(index);
        Own();
        int start = FStarts[static_cast<size_t>(index)];
        int end = index + 1 < static_cast<int>(FStarts.size())
                      ? FStarts[static_cast<size_t>(index) + 1]
                      : Length();
        FText.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
        Changed(start);
    }
    void Clear() override {
        // Nothing of the old text is needed: no copy of it first.
        FText.clear();
        FOwn = true;
        FIndexed = false;
        Changed(0);
    }
    std::string Text() const override { return Source(); }
    void SetText(const std::string& text) override {
        // Any break (CR, LF, CR LF) becomes the memo's CR LF.
        std::string out;
        out.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') {
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                out += "\r\n";
            } else if (text[i] == '\n') {
                out += "\r\n";
            } else {
                out += text[i];
            }
        }
        FText = std::move(out);
        FOwn = true;
        FIndexed = false;
        Changed(0);
    }

    // The text as the lines have it, while a batch of changes is still to reach the memo.
    bool Pending(std::string& text) const {
        if (!FBatching) return false;
        text = Source();
        return true;
    }
    // The memo's text was changed from elsewhere (during a batch too: the batch goes on from
    // the new text).
    void MemoChanged() {
        DropCopy();
        FIndexed = false;
    }

protected:
    void SetUpdateState(bool updating) override {
        if (updating) {
            FBatching = true;
            FDirty = false;
        } else {
            FBatching = false;
            auto drop = ScopeExit([&] { DropCopy(); });
            if (FDirty) Commit();
        }
    }
    // The lines joined as Add joins them, one text, one scan of the part added.
    void AddBatch(const TPackedStrings& strings) override {
        if (strings.Empty()) return;
        Own();
        const int from = Length();
        FText.reserve(FText.size() + strings.TotalSize() + 2 * strings.Count());
        for (size_t i = 0; i < strings.Count(); ++i) {
            // After a final break (or no text at all) a line goes in with a break of its own;
            // after a last line without one, the break comes first. A line may itself end in
            // a break, so this is asked again for each.
            const bool atBreak = FText.empty() || FText.back() == '\r' || FText.back() == '\n';
            if (!atBreak) FText += "\r\n";
            FText += strings[i];
            if (atBreak) FText += "\r\n";
        }
        Changed(from);
    }

private:
    void CheckIndex(int index) const {
        if (index < 0 || index >= Count()) Error("List index out of bounds", index);
    }
    int Length() const { return static_cast<int>(Source().size()); }
    // The text the lines are: the copy a change made, or else the memo's own.
    const std::string& Source() const { return FOwn ? FText : FMemo->FBuffer.Text(); }
    static int LineLength(const std::string& text, int start) {
        size_t end = text.find_first_of("\r\n", static_cast<size_t>(start));
        return static_cast<int>((end == std::string::npos ? text.size() : end) -
                                static_cast<size_t>(start));
    }
    // Completes the index: the line starts after the last one known, to the end of the text.
    void Index() const {
        if (FIndexed && FComplete) return;
        auto* self = const_cast<TMemoLines*>(this);
        if (!FIndexed) self->FStarts.assign(1, 0);
        const std::string& text = Source();
        const char* p = text.data();
        const size_t n = text.size();
        std::vector<int>& starts = self->FStarts;
        for (size_t i = static_cast<size_t>(starts.back()); i < n; ++i) {
            const char c = p[i];
            if (c != '\r' && c != '\n') continue;
            if (c == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
            starts.push_back(static_cast<int>(i) + 1);
        }
        self->FIndexed = true;
        self->FComplete = true;
    }
    // A change is about to be made: to a copy of the memo's text, unless one is made already.
    void Own() {
        if (FOwn) return;
        FText = FMemo->FBuffer.Text();
        FOwn = true;
    }
    // The lines read the memo's own text again.
    void DropCopy() {
        if (!FOwn) return;
        FOwn = false;
        FIndexed = false;
        std::string().swap(FText);
    }
    // The text changed from `from` on. The line starts are known again up to the line before
    // it (the break ending that one may pair with what came), the rest when next asked for.
    void Changed(int from) {
        if (FIndexed) {
            auto keep = std::upper_bound(FStarts.begin(), FStarts.end(), from) - 1;
            if (keep != FStarts.begin()) --keep;
            FStarts.erase(keep + 1, FStarts.end());
            FComplete = false;
        }
        FDirty = true;
        if (FBatching) return;
        // A failed commit leaves the lines reading the memo's text as it is.
        auto drop = ScopeExit([&] { DropCopy(); });
        Commit();
    }
    void Commit() {
        FDirty = false;
        // Another change from elsewhere since: that text stands.
        if (!FOwn) return;
        // As SetText: the same text again is no change and no OnChange.
        if (FText == FMemo->FBuffer.Text()) return;
        // From here on the memo's text is what the lines are, also to whatever reads them
        // while the memo takes the new one; it may take it over, not copy it: one text in
        // memory, not two.
        std::string text = std::move(FText);
        DropCopy();
        FMemo->HandTextOver(text);
    }

    TCustomMemo* FMemo;
    std::string FText; // the copy a change works on, while FOwn
    bool FOwn = false;
    std::vector<int> FStarts{0}; // where lines start, as far as FComplete says
    bool FIndexed = false;       // FStarts holds for the text (up to where it ends)
    bool FComplete = false;      // and goes to the text's end
    bool FBatching = false;
    bool FDirty = false;
};

KVR_IMPLEMENT_CLASS(TMemoLines, TStrings) {}

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner) {
    FBuffer.SetMultiLine(true);
    FAutoSize = false;
    FLines = TMemoLines::Create(this);
    SetBounds(Left(), Top(), 185, 89);
}

TCustomMemo::~TCustomMemo() {
    FLines->Free();
}

TCaption TCustomMemo::GetText() const {
    std::string pending;
    if (FLines->Pending(pending)) return pending;
    return inherited::GetText();
}

void TCustomMemo::TextBufferChanged() {
    inherited::TextBufferChanged();
    FLines->MemoChanged();
}

TStrings* TCustomMemo::Lines() const {
    return FLines;
}

void TCustomMemo::SetLines(TStrings* value) {
    FLines->Assign(value);
}

void TCustomMemo::SetScrollBars(TScrollStyle value) {
    if (FScrollBars == value) return;
    FScrollBars = value;
    RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool value) {
    if (FWordWrap == value) return;
    FWordWrap = value;
    RecreateWnd();
}

void TCustomMemo::SetAlignment(TAlignment value) {
    if (FAlignment == value) return;
    FAlignment = value;
    RecreateWnd();
}

void TCustomMemo::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL | ES_AUTOVSCROLL);
    params.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
    if (FWantReturns) params.Style |= ES_WANTRETURN;
    if (!FWordWrap) params.Style |= ES_AUTOHSCROLL;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) params.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) params.Style |= WS_HSCROLL;
    if (FAlignment == taRightJustify) params.Style |= ES_RIGHT;
    if (FAlignment == taCenter) params.Style |= ES_CENTER;
}

TPoint TCustomMemo::CaretPos() const {
    const std::string& text = FBuffer.Text();
    int caret = FBuffer.Caret();
    int line = 0, lineStart = 0;
    for (int i = 0; i < caret && i < static_cast<int>(text.size()); ++i)
        if (text[static_cast<size_t>(i)] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return Point(caret - lineStart, line);
}

// ---- Published properties.
using kvr_detail::AddProps;
using kvr_detail::CommonProps;

KVR_IMPLEMENT_CLASS(TCustomMemo, TCustomEdit) {}
KVR_IMPLEMENT_CLASS(TMemo, TCustomMemo) {
    info.Properties = CommonProps({"Align"});
    AddProps(
        info.Properties,
        {Prop<&TMemo::Alignment, &TMemo::SetAlignment>("Alignment").WithDefault(taLeftJustify)});
    kvr_detail::TMemoProps memo;
    memo.Lines = {Prop<&TMemo::Lines, &TMemo::SetLines>("Lines")};
    memo.ScrollBars = {
        Prop<&TMemo::ScrollBars, &TMemo::SetScrollBars>("ScrollBars").WithDefault(ssNone)};
    memo.Rest = {
        Prop<&TMemo::WantReturns, &TMemo::SetWantReturns>("WantReturns").WithDefault(true),
        Prop<&TMemo::WantTabs, &TMemo::SetWantTabs>("WantTabs").WithDefault(false),
        Prop<&TMemo::WordWrap, &TMemo::SetWordWrap>("WordWrap").WithDefault(true),
    };
    AddProps(info.Properties, kvr_detail::EditProps(&memo));
}
