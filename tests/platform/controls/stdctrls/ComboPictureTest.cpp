/*
 * Renders the same combo box closed and then dropped down, and compares the two surfaces. The
 * closed picture comes first because its top and bottom rows are the reference for the open one.
 * The open picture must be taller by the height of the list's window.
 */
#include "StdCtrlsFixture.h"

namespace {
// Counts the rows from fromRow down that hold the colour at least once; the break keeps a row from
// counting twice.
int RowsWith(const TSurface& s, TColor color, int fromRow) {
    const TPixel want = ColorRefToPixel(ColorToRGB(color));
    int rows = 0;
    for (int y = fromRow; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x)
            if (s.Row(y)[x] == want) {
                ++rows;
                break;
            }
    return rows;
}
} // namespace

TEST_F(StdCtrlsTest, PictureOfADroppedDownComboShowsItsList) {
    TForm* form = NewForm(300, 80); // the list reaches beyond the form
    TComboBox* combo = TComboBox::Create(form);
    combo->SetParent(form);
    combo->SetStyle(csDropDownList);
    combo->SetBounds(10, 40, 120, 21);
    for (const char* s : {"one", "two", "three", "four"})
        combo->Items()->Add(s);
    combo->SetItemIndex(1);
    ShowAndPaint(form);
    const TSurface closed = RenderControlToSurface(combo);
    EXPECT_EQ(closed.Height, combo->Height());

    combo->SetDroppedDown(true);
    ASSERT_TRUE(combo->DroppedDown());
    const TSurface open = RenderControlToSurface(combo);
    TRect list;
    GetWindowRect(combo->OpenPopups().at(0), &list);
    EXPECT_EQ(open.Width, combo->Width());
    EXPECT_EQ(open.Height, combo->Height() + list.Height());
    // The closed part keeps its frame; below it the four rows, the selected one highlighted.
    for (int y : {0, closed.Height - 1})
        for (int x = 0; x < closed.Width; ++x)
            ASSERT_EQ(open.Row(y)[x], closed.Row(y)[x]) << x << "," << y;
    // Highlighted rows amounting to one ItemHeight mean that a single item is marked.
    EXPECT_EQ(RowsWith(open, clHighlight, combo->Height()), combo->ItemHeight());

    combo->SetDroppedDown(false);
    EXPECT_EQ(RenderControlToSurface(combo).Height, combo->Height());
}
