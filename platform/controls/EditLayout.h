// The lines an edit control shows: hard breaks at CR LF (and lone LF), soft breaks at blanks
// when word wrap is on; and the mapping between text positions and points.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>
#include <string_view>
#include <vector>

#include "winapi/Windows.h"

class TFont;

namespace kvr_detail {

struct TEditLine {
    int Start = 0;  // first character
    int Length = 0; // characters shown (no line break)
    int Next = 0;   // first character of the next line
};

// How wide a piece of text is shown. A layout measures many pieces between Begin and End,
// which may share one device context among them.
class TTextMeasure {
public:
    virtual int Width(std::string_view text) const = 0;
    virtual void Begin() const {}
    virtual void End() const {}

protected:
    ~TTextMeasure() = default;
};

// Text in a font, every character shown as Password when that is set.
class TFontMeasure final : public TTextMeasure {
public:
    TFont* Font = nullptr;
    char Password = 0;

    int Width(std::string_view text) const override;
    void Begin() const override;
    void End() const override;

private:
    mutable HDC FDC = nullptr;
    mutable HGDIOBJ FPrevious = nullptr;
    mutable int FDepth = 0;
};

// The lines are made when first asked for, not when the layout is set: an edit whose lines
// nobody reads, shows or scrolls (one read from a form and never shown) never lays out its
// text. The text is the edit's own buffer, read in place.
class TEditLayout {
public:
    // The text must stay where it is while the layout is used; a change to it is followed by
    // a new Reset. wrapWidth <= 0: no soft breaks. measure may be null: one unit a character.
    void Reset(const std::string& text, bool multiLine, int wrapWidth, const TTextMeasure* measure);
    const std::vector<TEditLine>& Lines() const {
        Ensure();
        return FLines;
    }
    int LineCount() const { return static_cast<int>(Lines().size()); }
    // The line holding pos; a position at a soft break belongs to the following line.
    int LineOf(int pos) const;
    // The x offset of pos within its line.
    int XOf(int pos) const;
    // The position on line nearest to x.
    int PosAt(int line, int x) const;
    std::string LineText(int line) const;
    // Whether the lines have been made since the last Reset.
    bool Built() const { return FBuilt; }

private:
    void Ensure() const {
        // A text that changed length under the layout is laid out again, never read past.
        if (!FBuilt || Text().size() != FBuiltSize) Build();
    }
    void Build() const;
    const std::string& Text() const { return FText ? *FText : FEmpty; }
    int Measure(std::string_view text) const;

    const std::string* FText = nullptr;
    std::string FEmpty;
    bool FMultiLine = false;
    int FWrapWidth = 0;
    const TTextMeasure* FMeasure = nullptr;
    mutable std::vector<TEditLine> FLines;
    mutable bool FBuilt = false;
    mutable size_t FBuiltSize = 0;
};

} // namespace kvr_detail

#pragma GCC visibility pop
