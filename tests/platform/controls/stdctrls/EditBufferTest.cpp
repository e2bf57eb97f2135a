/*
 * Tests the text buffer of an edit directly, with no window or control. Positions are character
 * offsets, and a CR LF takes two of them but is crossed and deleted as one step. Each test starts
 * from its own empty buffer, and its steps build on one another.
 */
#include <gtest/gtest.h>

#include "controls/EditBuffer.h"

using kvr_detail::TEditBuffer;

TEST(EditBuffer, TypingHonoursTheLimitAndReplacesTheSelection) {
    TEditBuffer b;
    b.SetMaxLength(5);
    bool truncated = false;
    EXPECT_TRUE(b.ReplaceSel("abc"));
    // Three of five places are taken, so only "de" fits and the cut is reported.
    EXPECT_TRUE(b.ReplaceSel("defg", &truncated));
    EXPECT_TRUE(truncated);
    EXPECT_EQ(b.Text(), "abcde");
    EXPECT_FALSE(b.ReplaceSel("x")); // full: nothing changes
    b.SetSel(1, 3);
    EXPECT_EQ(b.SelText(), "bc");
    EXPECT_TRUE(b.ReplaceSel("XYZ", &truncated)); // two freed, three offered
    EXPECT_EQ(b.Text(), "aXYde");
    // The insert began at 1 and put in two characters, so the caret is at 3.
    EXPECT_EQ(b.Caret(), 3);
}

TEST(EditBuffer, LineBreaksAreOneStepAndNeverSplit) {
    TEditBuffer b;
    b.SetMultiLine(true);
    b.SetText("ab\r\ncd");
    b.MoveTo(4, false);
    EXPECT_EQ(b.PrevPos(4), 2);
    EXPECT_EQ(b.NextPos(2), 4);
    // Position 3 lies between CR and LF and is moved back to the start of the break.
    EXPECT_EQ(b.Clamp(3), 2);
    EXPECT_TRUE(b.DeleteBack());
    EXPECT_EQ(b.Text(), "abcd");
    b.SetMaxLength(5);
    b.MoveTo(2, false);
    EXPECT_FALSE(b.ReplaceSel("\r\n")); // room for one: half a line break is never inserted
    EXPECT_EQ(b.Text(), "abcd");
}

TEST(EditBuffer, SingleLineKeepsTheFirstLine) {
    TEditBuffer b;
    b.SetText("one\r\ntwo");
    EXPECT_EQ(b.Text(), "one");
    b.MoveTo(3, false);
    // The tab is kept, while the text from the line break on is dropped.
    b.ReplaceSel("\ttab\nnext");
    EXPECT_EQ(b.Text(), "one\ttab");
}

TEST(EditBuffer, SelectionFollowsShiftMovesAndSetSel) {
    TEditBuffer b;
    b.SetText("hello world");
    b.MoveTo(6, false);
    b.MoveTo(b.NextWord(6), true);
    EXPECT_EQ(b.SelText(), "world");
    b.MoveTo(2, true); // back across the anchor
    EXPECT_EQ(b.SelStart(), 2);
    // The anchor is still 6, so the selection runs from 2 to 6.
    EXPECT_EQ(b.SelLength(), 4);
    b.SetSel(0, -1);
    EXPECT_EQ(b.SelLength(), 11);
    b.SetSel(-1, 0);
    EXPECT_FALSE(b.HasSelection());
    EXPECT_EQ(b.PrevWord(11), 6);
    EXPECT_TRUE(b.DeleteForward() == false); // caret at the end
}
