// A spin edit's text from outside (typed or pasted): reading the number never fails and
// normalises the text once for all, whatever the suffix holds. The input is the suffix, a line
// break, then the text.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/pKVRSpinEdit.h"

namespace {
[[noreturn]] void Abort(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Window texts end at a NUL, as the platform's text messages carry them.
    std::string input(reinterpret_cast<const char*>(data), size);
    input = input.substr(0, input.find('\0'));
    const size_t cut = input.find('\n');
    const std::string suffix = cut == std::string::npos ? "" : input.substr(0, cut);
    const std::string text = cut == std::string::npos ? input : input.substr(cut + 1);
    TOwned<TKVRShSpinEdit> edit(TKVRShSpinEdit::Create(nullptr));
    edit->SetSuffix(suffix);
    edit->SetText(text);
    const int value = edit->GetValue();
    const std::string normal = edit->Text();
    if (edit->GetValue() != value || edit->Text() != normal)
        Abort("reading the value twice differs", suffix + "|" + text + " -> " + normal);
    if (normal.size() < suffix.size() ||
        normal.compare(normal.size() - suffix.size(), suffix.size(), suffix) != 0)
        Abort("the normalised text lost its suffix", suffix + "|" + normal);
    // Steps from any value stop at the ends of the range.
    edit->SetLineSize(value < 0 ? INT_MIN : INT_MAX);
    edit->SetText(normal);
    edit->UpClick(nullptr);
    edit->DownClick(nullptr);
    edit->GetValue();
    return 0;
}
