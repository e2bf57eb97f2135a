#include "controls/EditLayout.h"

#include <algorithm>

namespace kvr_detail {

void TEditLayout::Build(const std::string& text, bool multiLine, int wrapWidth,
                        const TMeasureText& measure) {
    FText = text;
    FMeasure = measure;
    FLines.clear();
    const int n = static_cast<int>(text.size());
    if (!multiLine) {
        FLines.push_back({0, n, n});
        return;
    }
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
               measure(text.substr(lineStart, end - lineStart)) > wrapWidth) {
            int fit = lineStart + 1;
            while (fit < end && measure(text.substr(lineStart, fit + 1 - lineStart)) <= wrapWidth)
                ++fit;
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
    for (int i = 0; i < LineCount(); ++i) {
        const TEditLine& l = FLines[static_cast<size_t>(i)];
        if (pos < l.Next || i == LineCount() - 1) {
            // The end of a soft-broken line is the start of the next one.
            if (pos == l.Next && i + 1 < LineCount()) return i + 1;
            return i;
        }
    }
    return 0;
}

int TEditLayout::XOf(int pos) const {
    const TEditLine& l = FLines[static_cast<size_t>(LineOf(pos))];
    int count = std::clamp(pos - l.Start, 0, l.Length);
    return FMeasure ? FMeasure(FText.substr(l.Start, count)) : count;
}

int TEditLayout::PosAt(int line, int x) const {
    line = std::clamp(line, 0, LineCount() - 1);
    const TEditLine& l = FLines[static_cast<size_t>(line)];
    int best = l.Start;
    int bestDistance = x < 0 ? -x : x;
    for (int i = 1; i <= l.Length; ++i) {
        int w = FMeasure ? FMeasure(FText.substr(l.Start, i)) : i;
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
    const TEditLine& l = FLines[static_cast<size_t>(line)];
    return FText.substr(l.Start, l.Length);
}

} // namespace kvr_detail
