#include <algorithm>

#include "controls/StdCtrls.h"

#include "controls/PublishedProps.h"

// The lines of a memo, worked on its text: a line is what lies between line breaks; a break
// at the very end does not start another line. Between BeginUpdate and EndUpdate the changes
// go to a copy of the text that the memo takes, and lays out, once at the end.
class TMemoLines : public TStrings {
    KVR_CLASS(TMemoLines, TStrings)
public:
    explicit TMemoLines(TCustomMemo* memo = nullptr) : FMemo(memo) {}

    int Count() const override {
        Sync();
        int count = static_cast<int>(FStarts.size());
        if (FStarts.back() == Length()) --count; // the empty line after a final break
        return count;
    }
    std::string Get(int index) const override {
        if (index < 0 || index >= Count()) Error("List index out of bounds", index);
        int start = FStarts[static_cast<size_t>(index)];
        return FText.substr(static_cast<size_t>(start),
                            static_cast<size_t>(LineLength(FText, start)));
    }
    void Put(int index, const std::string& s) override {
        if (index < 0 || index >= Count()) Error("List index out of bounds", index);
        int start = FStarts[static_cast<size_t>(index)];
        FText.replace(static_cast<size_t>(start), static_cast<size_t>(LineLength(FText, start)), s);
        Changed(start);
    }
    void Insert(int index, const std::string& s) override {
        if (index < 0 || index > Count()) Error("List index out of bounds", index);
        int at;
        if (index < static_cast<int>(FStarts.size())) {
            at = FStarts[static_cast<size_t>(index)];
            FText.insert(static_cast<size_t>(at), s + "\r\n");
        } else {
            at = Length();
            FText += "\r\n"; // in two steps: no temporary copy of every line added
            FText += s;
        }
        Changed(at);
    }
    void Delete(int index) override {
        if (index < 0 || index >= Count()) Error("List index out of bounds", index);
        int start = FStarts[static_cast<size_t>(index)];
        int end = index + 1 < static_cast<int>(FStarts.size())
                      ? FStarts[static_cast<size_t>(index) + 1]
                      : Length();
        FText.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
        Changed(start);
    }
    void Clear() override {
        Sync();
        FText.clear();
        Changed(0);
    }
    std::string Text() const override {
        Sync();
        return FText;
    }
    void SetText(const std::string& text) override {
        Sync();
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
        Changed(0);
    }

    // The text as the lines have it, while a batch of changes is still to reach the memo.
    bool Pending(std::string& text) const {
        if (!FBatching) return false;
        text = FText;
        return true;
    }
    // The memo's text was changed from elsewhere during a batch: go on from the new text.
    void MemoChanged() {
        if (FBatching && !FCommitting) Reload();
    }

protected:
    void SetUpdateState(bool updating) override {
        if (updating) {
            Reload();
            FBatching = true;
            FDirty = false;
        } else {
            FBatching = false;
            if (FDirty) Commit();
        }
    }

private:
    int Length() const { return static_cast<int>(FText.size()); }
    static int LineLength(const std::string& text, int start) {
        size_t end = text.find_first_of("\r\n", static_cast<size_t>(start));
        return static_cast<int>((end == std::string::npos ? text.size() : end) -
                                static_cast<size_t>(start));
    }
    // Outside a batch the memo's text is the truth; read it afresh.
    void Sync() const {
        if (!FBatching) const_cast<TMemoLines*>(this)->Reload();
    }
    void Reload() {
        FText = FMemo->TCustomEdit::GetText(); // the buffer's, not what a batch holds
        FStarts.assign(1, 0);
        Rescan(0);
    }
    // Line starts again from the line before `from`: the break ending it is left as it was.
    void Rescan(int from) {
        auto keep = std::upper_bound(FStarts.begin(), FStarts.end(), from) - 1;
        if (keep != FStarts.begin()) --keep;
        FStarts.erase(keep + 1, FStarts.end());
        for (size_t i = static_cast<size_t>(FStarts.back()); i < FText.size(); ++i) {
            if (FText[i] == '\r' && i + 1 < FText.size() && FText[i + 1] == '\n') ++i;
            if (FText[i] == '\r' || FText[i] == '\n') FStarts.push_back(static_cast<int>(i) + 1);
        }
    }
    void Changed(int from) {
        Rescan(from);
        FDirty = true;
        if (!FBatching) Commit();
    }
    void Commit() {
        FDirty = false;
        FCommitting = true;
        try {
            FMemo->SetText(FText);
        } catch (...) {
            FCommitting = false;
            throw;
        }
        FCommitting = false;
    }

    TCustomMemo* FMemo;
    std::string FText;
    std::vector<int> FStarts{0};
    bool FBatching = false;
    bool FDirty = false;
    bool FCommitting = false;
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
