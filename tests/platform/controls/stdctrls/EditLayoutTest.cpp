// The lines of an edit's text: hard and soft breaks, positions to lines, and a layout made
// only when its lines are first wanted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/EditLayout.h"

using kvr_detail::TEditLayout;
using kvr_detail::TEditLine;

namespace {

// Every character one unit wide; counts what it is asked and the runs it is asked in.
class TCountingMeasure final : public kvr_detail::TTextMeasure {
public:
    mutable int Widths = 0;
    mutable int Runs = 0;
    mutable int Depth = 0;
    int Width(std::string_view text) const override {
        ++Widths;
        return static_cast<int>(text.size());
    }
    void Begin() const override {
        if (Depth++ == 0) ++Runs;
    }
    void End() const override { --Depth; }
};

std::vector<std::vector<int>> LinesOf(const TEditLayout& layout) {
    std::vector<std::vector<int>> out;
    for (const TEditLine& l : layout.Lines())
        out.push_back({l.Start, l.Length, l.Next});
    return out;
}

} // namespace

TEST(EditLayout, HardAndSoftBreaks) {
    struct TCase {
        const char* Name;
        std::string Text;
        bool MultiLine;
        int Wrap;
        std::vector<std::vector<int>> Lines; // start, length, next
    };
    const TCase cases[] = {
        {"single line keeps breaks as text", "ab\r\ncd", false, 0, {{0, 6, 6}}},
        {"empty multi-line", "", true, 0, {{0, 0, 0}}},
        {"CR LF, LF and a lone CR",
         "ab\r\ncd\nef\rg",
         true,
         0,
         {{0, 2, 4}, {4, 2, 7}, {7, 2, 10}, {10, 1, 11}}},
        {"a final break starts an empty line", "ab\r\n", true, 0, {{0, 2, 4}, {4, 0, 4}}},
        {"wrapped at the last blank that fits", "aa bb cc", true, 5, {{0, 3, 3}, {3, 5, 8}}},
        {"each line wrapped again", "aa bb cc dd", true, 5, {{0, 3, 3}, {3, 3, 6}, {6, 5, 11}}},
        {"a word longer than the width is cut",
         "abcdefgh",
         true,
         3,
         {{0, 3, 3}, {3, 3, 6}, {6, 2, 8}}},
        {"short lines are not broken", "ab\r\ncd", true, 5, {{0, 2, 4}, {4, 2, 6}}},
    };
    TCountingMeasure measure;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditLayout layout;
        layout.Reset(c.Text, c.MultiLine, c.Wrap, &measure);
        EXPECT_EQ(LinesOf(layout), c.Lines);
    }
}

TEST(EditLayout, PositionsBelongToTheirLines) {
    const std::string text = "aa bb\r\ncc\r\n"; // "aa " | "bb" soft, "cc", ""
    TCountingMeasure measure;
    TEditLayout layout;
    layout.Reset(text, true, 3, &measure);
    ASSERT_EQ(layout.LineCount(), 4);
    // pos: 0..2 line 0; 3 (the soft break) starts line 1; the CR LF belongs to its line.
    const int expected[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3};
    for (int pos = 0; pos < static_cast<int>(std::size(expected)); ++pos)
        EXPECT_EQ(layout.LineOf(pos), expected[pos]) << pos;
    EXPECT_EQ(layout.LineOf(-5), 0);
    EXPECT_EQ(layout.LineOf(100), 3);
    EXPECT_EQ(layout.XOf(4), 1);
    EXPECT_EQ(layout.PosAt(2, 1), 8);
    EXPECT_EQ(layout.LineText(1), "bb");
}

TEST(EditLayout, LinesAreMadeWhenFirstWantedInOneRunOfMeasuring) {
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    TCountingMeasure measure;
    TEditLayout layout;
    layout.Reset(text, true, 400, &measure);
    // Set, not laid out: nothing measured yet.
    EXPECT_FALSE(layout.Built());
    EXPECT_EQ(measure.Widths, 0);
    EXPECT_EQ(layout.LineCount(), 1001);
    EXPECT_TRUE(layout.Built());
    EXPECT_EQ(measure.Runs, 1); // one device context for every line
    EXPECT_EQ(measure.Depth, 0);
    const int widths = measure.Widths;
    EXPECT_EQ(layout.LineOf(static_cast<int>(text.size()) - 3), 999);
    EXPECT_EQ(measure.Widths, widths); // asked again, not laid out again

    // Set again, laid out again only when wanted; without wrapping nothing is measured.
    layout.Reset(text, true, 0, &measure);
    EXPECT_FALSE(layout.Built());
    EXPECT_EQ(layout.LineCount(), 1001);
    EXPECT_EQ(measure.Widths, widths);

    // A text that changed length under the layout is laid out again, never read past its end.
    text = "short";
    EXPECT_EQ(layout.LineCount(), 1);
    EXPECT_EQ(layout.LineText(0), "short");

    // Never set: the lines of an empty text.
    TEditLayout fresh;
    EXPECT_EQ(fresh.LineCount(), 1);
    EXPECT_EQ(fresh.LineOf(0), 0);
    EXPECT_EQ(fresh.XOf(0), 0);
}
