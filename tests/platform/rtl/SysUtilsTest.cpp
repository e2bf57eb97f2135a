/*
 * Pins down the text helpers: number conversion, formatting, trimming, hint splitting, case-blind
 * comparison and shortening for messages. Most tests run a table or a row of literal inputs, with
 * the limits and malformed texts next to the ordinary cases. The helpers are called as plain
 * functions and the tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "rtl/SysUtils.h"

TEST(SysUtils, StrToIntAcceptsWhatThePlatformAccepts) {
    // Hexadecimal text may fill all 32 bits and is then read as signed, so $FFFFFFFF gives -1,
    // while $100000000 needs a 33rd bit and is refused. Decimal text has to fit the signed range,
    // so 2147483648 is refused. Blanks are not skipped on either side.
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"0", true, 0},
        {"127", true, 127},
        {"-1", true, -1},
        {"+5", true, 5},
        {"$7F", true, 127},
        {"0x10", true, 16},
        {"$FFFFFFFF", true, -1},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"12a", false, 0},
        {"$", false, 0},
        {"-", false, 0},
        {"1.5", false, 0},
        {"$100000000", false, 0},
    };
    for (const Case& c : cases) {
        int32_t value = 0;
        EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
        } else {
            // No text in the table stands for 42, so getting 42 back can only be the default.
            EXPECT_EQ(StrToIntDef(c.text, 42), 42) << c.text;
            try {
                StrToInt(c.text);
                ADD_FAILURE() << c.text << " converted";
            } catch (const EConvertError& e) {
                EXPECT_EQ(std::string(e.what()),
                          std::string("'") + c.text + "' is not a valid integer value");
            }
        }
    }
    EXPECT_EQ(IntToStr(-42), "-42");
}

TEST(SysUtils, FormatTakesThePlatformsSubset) {
    EXPECT_EQ(Format("%s, %d", {"MS Sans Serif", 8}), "MS Sans Serif, 8");
    EXPECT_EQ(Format("%x", {255}), "FF");
    // For numbers the precision is a minimum count of digits filled with zeros, and the value is
    // taken as 32 unsigned bits: 255 becomes 000000FF and -1 becomes FFFFFFFF.
    EXPECT_EQ(Format("%.8x", {0x8000000F}), "8000000F");
    EXPECT_EQ(Format("%.8x", {255}), "000000FF");
    EXPECT_EQ(Format("%x", {-1}), "FFFFFFFF");
    // Precision 3 turns 7 into 007; width 5 pads 42 with blanks on the left, or on the right with
    // the minus sign.
    EXPECT_EQ(Format("%.3d|%5d|%-5d|", {7, 42, 42}), "007|   42|42   |");
    EXPECT_EQ(Format("100%% %s", {std::string("sure")}), "100% sure");
    // For text the precision is a maximum length instead, so "abc" is cut to "ab".
    EXPECT_EQ(Format("%.2s", {"abc"}), "ab");
    // An argument of the wrong kind is not converted, and a missing argument or unknown letter
    // raises the same error class.
    EXPECT_THROW(Format("%d", {"text"}), EConvertError);
    EXPECT_THROW(Format("%s", {5}), EConvertError);
    EXPECT_THROW(Format("%s %s", {"one"}), EConvertError);
    EXPECT_THROW(Format("%q", {1}), EConvertError);
}

TEST(SysUtils, TrimDropsControlCharactersAndBlanks) {
    EXPECT_EQ(Trim(" \t\r\n word \x01"), "word");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("a b"), "a b");
    // Where char is signed this byte is negative, so comparing it with a blank without going
    // through unsigned char would trim it.
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0") << "code 160 is not a blank";
    EXPECT_EQ(TrimLeft("  x  "), "x  ");
    EXPECT_EQ(TrimRight("  x  "), "  x");
}

TEST(SysUtils, HintsSplitAtTheFirstBar) {
    struct Case {
        const char* hint;
        const char* shortPart;
        const char* longPart;
    } cases[] = {{"Short|Long", "Short", "Long"}, {"Whole", "Whole", ""}, {"Short|", "Short", ""},
                 {"|Long", "", "Long"},           {"a|b|c", "a", "b|c"},  {"", "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetShortHint(c.hint), c.shortPart) << c.hint;
        EXPECT_EQ(GetLongHint(c.hint), c.longPart) << c.hint;
    }
}

TEST(SysUtils, TextComparisonIgnoresAsciiCaseOnly) {
    EXPECT_TRUE(SameText("Caption", "CAPTION"));
    EXPECT_FALSE(SameText("Caption", "Captions"));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
    EXPECT_EQ(CompareText("", ""), 0);
    // In Latin-1 these two bytes are the small and capital form of one letter; they must still
    // count as different.
    EXPECT_FALSE(SameText("\xE9", "\xC9")) << "no locale folding beyond ASCII";
}

TEST(SysUtils, ShortenForMessageCutsLongRunsAndStatesTheirLength) {
    const std::string digits(5000, '9');
    struct Case {
        // A run of up to 80 characters without a blank stays whole; a longer one keeps its first
        // 60 and states its full length. In the last row the run is T and 81 times B, 82 in all,
        // so T and 59 B remain.
        std::string Text, Shown;
    } cases[] = {
        {"integer 42 out of range", "integer 42 out of range"},
        {"", ""},
        {std::string(80, 'a'), std::string(80, 'a')},
        {"integer " + digits + " out of range",
         "integer " + std::string(60, '9') + "... (5000 characters) out of range"},
        {"Class T" + std::string(81, 'B') + " not found",
         "Class T" + std::string(59, 'B') + "... (82 characters) not found"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortenForMessage(c.Text), c.Shown) << c.Text.substr(0, 40);
    // Many short words still make a bounded message.
    std::string words;
    // 1000 times five characters make 5000, with no run longer than four, so only the bound on the
    // whole message, 360 characters plus the note, can shorten this.
    for (int i = 0; i < 1000; ++i)
        words += "word ";
    const std::string shown = ShortenForMessage(words);
    EXPECT_EQ(shown.size(), 360 + std::string("... (5000 characters)").size());
    EXPECT_EQ(shown.substr(0, 10), "word word ");
}
