#include <algorithm>

#include "controls/StdCtrls.h"

// The lines of a memo, worked on its text: a line is what lies between line breaks; a break
// at the very end does not start another line.
class TMemoLines : public TStrings {
    KVR_CLASS(TMemoLines, TStrings)
public:
    explicit TMemoLines(TCustomMemo* memo = nullptr) : FMemo(memo) {}

    int Count() const override {
        std::vector<int> starts = Starts();
        int count = static_cast<int>(starts.size());
        if (starts.back() == Length()) --count; // the empty line after a final break
        return count;
    }
    std::string Get(int index) const override {
        std::vector<int> starts = Starts();
        if (index < 0 || index >= Count()) Error("List index out of bounds", index);
        const std::string text = FMemo->Text();
        return text.substr(
            static_cast<size_t>(starts[static_cast<size_t>(index)]),
            static_cast<size_t>(LineLength(text, starts[static_cast<size_t>(index)])));
    }
    void Put(int index, const std::string& s) override {
        if (index < 0 || index >= Count()) Error("List index out of bounds", index);
        std::string text = FMemo->Text();
        int start = Starts()[static_cast<size_t>(index)];
        text.replace(static_cast<size_t>(start), static_cast<size_t>(LineLength(text, start)), s);
        FMemo->SetText(text);
    }
    void Insert(int index, const std::string& s) override {
        if (index < 0 || index > Count()) Error("List index out of bounds", index);
        std::string text = FMemo->Text();
        std::vector<int> starts = Starts();
        if (index < static_cast<int>(starts.size()))
            text.insert(static_cast<size_t>(starts[static_cast<size_t>(index)]), s + "\r\n");
        else
            text += "\r\n" + s;
        FMemo->SetText(text);
    }
    void Delete(int index) override {
        if (index < 0 || index >= Count()) Error("List index out of bounds", index);
        std::string text = FMemo->Text();
        std::vector<int> starts = Starts();
        int start = starts[static_cast<size_t>(index)];
        int end = index + 1 < static_cast<int>(starts.size())
                      ? starts[static_cast<size_t>(index) + 1]
                      : Length();
        text.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
        FMemo->SetText(text);
    }
    void Clear() override { FMemo->SetText(""); }
    std::string Text() const override { return FMemo->Text(); }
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
        FMemo->SetText(out);
    }

private:
    int Length() const { return static_cast<int>(FMemo->Text().size()); }
    static int LineLength(const std::string& text, int start) {
        size_t end = text.find_first_of("\r\n", static_cast<size_t>(start));
        return static_cast<int>((end == std::string::npos ? text.size() : end) -
                                static_cast<size_t>(start));
    }
    std::vector<int> Starts() const {
        const std::string text = FMemo->Text();
        std::vector<int> starts{0};
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (text[i] == '\r' || text[i] == '\n') starts.push_back(static_cast<int>(i) + 1);
        }
        return starts;
    }

    TCustomMemo* FMemo;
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
