/*
 * Splits a text into display lines and maps between positions and x offsets. Reset only notes the
 * inputs; the first query builds the lines through Lines, and later queries reuse them. Widths
 * come from the given measure, and TFontMeasure keeps one device context with its font selected
 * while Begin and End calls are nested.
 */
#include "controls/EditLayout.h"

#include <algorithm>

#include "graphics/Graphics.h"
#include "rtl/ScopeGuard.h"

namespace kvr_detail {

// ---- Measuring in a font

void TFontMeasure::Begin() const {
    // Only the outermost Begin takes a device context. Width calls Begin as well, so it works
    // alone and shares the context inside a longer run.
    if (FDepth++ > 0) return;
    FDC = GetDC(nullptr);
    FPrevious = SelectObject(FDC, Font->Handle());
}

void TFontMeasure::End() const {
    // An End without a Begin does nothing, and an inner End only lowers the depth.
    if (FDepth == 0 || --FDepth > 0) return;
    // The earlier object goes back in before the context is released, so the font's handle does
    // not stay selected there.
    SelectObject(FDC, FPrevious);
    ReleaseDC(nullptr, FDC);
    FDC = nullptr;
    FPrevious = nullptr;
}

int TFontMeasure::Width(std::string_view text) const {
    Begin();
    auto finish = ScopeExit([this] { End(); });
    std::string shown;
    if (Password) shown.assign(text.size(), Password);
    std::string_view s = Password ? std::string_view(shown) : text;
    TSize size;
    GetTextExtentPoint32(FDC, s.data(), static_cast<int>(s.size()), &size);
    return size.cx;
}

// ---- The layout

void TEditLayout::Reset(const std::string& text, bool multiLine, int wrapWidth,
                        const TTextMeasure* measure) {
    FText = &text;
    FMultiLine = multiLine;
    FWrapWidth = wrapWidth;
    FMeasure = measure;
    FBuilt = false;
}

int TEditLayout::Measure(std::string_view text) const {
    return FMeasure ? FMeasure->Width(text) : static_cast<int>(text.size());
}

void TEditLayout::Build() const {
    const std::string& text = Text();
    FLines.clear();
    FBuilt = true;
    // Ensure compares only this length, so a change that keeps the length needs a Reset to be
    // noticed.
    FBuiltSize = text.size();
    const int n = static_cast<int>(text.size());
    if (!FMultiLine) {
        FLines.push_back({0, n, n});
        return;
    }
    const int wrapWidth = FWrapWidth;
    // One device context for all the measuring.
    if (wrapWidth > 0 && FMeasure) FMeasure->Begin();
    auto finish = ScopeExit([&] {
        if (wrapWidth > 0 && FMeasure) FMeasure->End();
    });
    const std::string_view all(text);
    int start = 0;
    while (true) {
        int end = start;
        while (end < n && text[end] != '\r' && text[end] != '\n')
            ++end;
        int next = end;
        if (next < n && text[next] == '\r') ++next;
        if (next < n && text[next] == '\n') ++next;
        if (next == end && end < n) ++next; // a lone CR
        // Soft breaks inside the hard line [start, end).
        int lineStart = start;
        while (wrapWidth > 0 && lineStart < end &&
               Measure(all.substr(lineStart, end - lineStart)) > wrapWidth) {
            // A line takes at least one character even if that is wider than wrapWidth; otherwise
            // lineStart would not advance and the loop would not end.
            int fit = lineStart + 1;
            while (fit < end && Measure(all.substr(lineStart, fit + 1 - lineStart)) <= wrapWidth)
                ++fit;
            // Breaks after the last blank that fits, or at fit when there is none. With one unit a
            // character and wrapWidth 6, "aaa bbb" has fit 6 and breaks at 4, so the blank stays
            // on the first line.
            int brk = fit;
            for (int i = fit; i > lineStart; --i)
                if (text[i - 1] == ' ') {
                    brk = i;
                    break;
                }
            FLines.push_back({lineStart, brk - lineStart, brk});
            lineStart = brk;
        }
        FLines.push_back({lineStart, end - lineStart, next});
        if (end >= n) break;
        start = next;
        if (start >= n) {
            FLines.push_back({n, 0, n}); // text ending in a break: an empty last line
            break;
        }
    }
}

int TEditLayout::LineOf(int pos) const {
    const std::vector<TEditLine>& lines = Lines();
    if (lines.empty()) return 0;
    // The first line that ends after pos (lines end in order), or else the last.
    auto it = std::upper_bound(lines.begin(), lines.end(), pos,
                               [](int p, const TEditLine& l) { return p < l.Next; });
    if (it == lines.end()) return static_cast<int>(lines.size()) - 1;
    return static_cast<int>(it - lines.begin());
}

int TEditLayout::XOf(int pos) const {
    // Build makes at least one line even for an empty text, so this index is valid.
    const TEditLine& l = Lines()[static_cast<size_t>(LineOf(pos))];
    // A position within the line break counts as the end of the shown characters.
    int count = std::clamp(pos - l.Start, 0, l.Length);
    return Measure(std::string_view(Text()).substr(l.Start, count));
}

int TEditLayout::PosAt(int line, int x) const {
    line = std::clamp(line, 0, LineCount() - 1);
    const TEditLine& l = Lines()[static_cast<size_t>(line)];
    const std::string_view text(Text());
    if (FMeasure) FMeasure->Begin();
    auto finish = ScopeExit([&] {
        if (FMeasure) FMeasure->End();
    });
    // Starts with the line's first position, whose distance is that of x from 0. Each step
    // measures the whole prefix, and the walk ends once the width has passed x, as later positions
    // lie further right.
    int best = l.Start;
    int bestDistance = x < 0 ? -x : x;
    for (int i = 1; i <= l.Length; ++i) {
        int w = Measure(text.substr(l.Start, i));
        int d = w > x ? w - x : x - w;
        if (d < bestDistance) {
            best = l.Start + i;
            bestDistance = d;
        }
        if (w > x) break;
    }
    // A soft-broken line's last position belongs to the next line; stay before it.
    if (best == l.Next && line + 1 < LineCount() && l.Length > 0) best = l.Next - 1;
    return best;
}

std::string TEditLayout::LineText(int line) const {
    const TEditLine& l = Lines()[static_cast<size_t>(line)];
    return Text().substr(l.Start, l.Length);
}

} // namespace kvr_detail
