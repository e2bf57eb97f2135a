// The lines an edit control shows: hard breaks at CR LF (and lone LF), soft breaks at blanks
// when word wrap is on; and the mapping between text positions and points.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <functional>
#include <string>
#include <vector>

namespace kvr_detail {

struct TEditLine {
    int Start = 0;  // first character
    int Length = 0; // characters shown (no line break)
    int Next = 0;   // first character of the next line
};

using TMeasureText = std::function<int(const std::string&)>;

class TEditLayout {
public:
    // wrapWidth <= 0: no soft breaks.
    void Build(const std::string& text, bool multiLine, int wrapWidth, const TMeasureText& measure);
    const std::vector<TEditLine>& Lines() const { return FLines; }
    int LineCount() const { return static_cast<int>(FLines.size()); }
    // The line holding pos; a position at a soft break belongs to the following line.
    int LineOf(int pos) const;
    // The x offset of pos within its line.
    int XOf(int pos) const;
    // The position on line nearest to x.
    int PosAt(int line, int x) const;
    std::string LineText(int line) const;

private:
    std::string FText;
    std::vector<TEditLine> FLines;
    TMeasureText FMeasure;
};

} // namespace kvr_detail

#pragma GCC visibility pop
