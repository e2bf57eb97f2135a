/*
 * Checks the parser that turns answer-script text into a list of steps, without any dialog. Good
 * scripts are compared field by field; bad ones must raise EAnswerScriptError with a message that
 * tells the user what was expected.
 */
#include <gtest/gtest.h>

#include "AnswerScript.h"

// The value runs from the first '=' to the end of the step with its blanks kept, so "a=b" survives
// whole, while blanks around the target are dropped. Backslashes are doubled once more for C++:
// the script itself holds \n, \; and \\.
TEST(AnswerScript, TextValuesKeepBlanksAndEscapes) {
    struct Case {
        const char* script;
        const char* target;
        const char* value;
    } cases[] = {
        {"text str=abc", "str", "abc"},
        {"text lh= word ", "lh", " word "},
        {"text lh=   ", "lh", "   "},
        {"text str=", "str", ""},
        {"text str=one\\ntwo", "str", "one\ntwo"},
        {"text str=a\\;b", "str", "a;b"},
        {"text str=C:\\\\x", "str", "C:\\x"},
        {"text str=a=b", "str", "a=b"},
        {"  text  str =x", "str", "x"},
    };
    for (const Case& c : cases) {
        auto steps = ParseAnswerScript(c.script);
        ASSERT_EQ(steps.size(), 1u) << c.script;
        EXPECT_EQ(steps[0].Kind, TAnswerStep::Text) << c.script;
        EXPECT_EQ(steps[0].Target, c.target) << c.script;
        EXPECT_EQ(steps[0].Value, c.value) << c.script;
    }
}

// The final semicolon adds no empty step, so the count is five. Blanks after a semicolon are
// skipped before the step's word, but those inside a text value stay.
TEST(AnswerScript, StepsInOrder) {
    auto steps =
        ParseAnswerScript("text lh= x ;click ok; check lb 2 on;key Ctrl+Return Down a;close;");
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].Value, " x ");
    EXPECT_EQ(steps[1].Kind, TAnswerStep::Click);
    EXPECT_EQ(steps[1].Target, "ok");
    EXPECT_EQ(steps[2].Kind, TAnswerStep::Check);
    EXPECT_EQ(steps[2].Index, 2);
    EXPECT_TRUE(steps[2].On);
    ASSERT_EQ(steps[3].Keys.size(), 3u);
    // Ctrl+Return gives key 0x0D with no character and the first flag set. A plain letter gives
    // both the virtual key 'A' and the character 'a', with no flag set.
    EXPECT_EQ(steps[3].Keys[0], (TAnswerKey{0x0D, 0, true, false, false}));
    EXPECT_EQ(steps[3].Keys[1].VirtualKey, 0x28);
    EXPECT_EQ(steps[3].Keys[2], (TAnswerKey{'A', 'a', false, false, false}));
    EXPECT_EQ(steps[4].Kind, TAnswerStep::Close);
}

TEST(AnswerScript, BadStepsSayWhatWasExpected) {
    struct Case {
        const char* script;
        const char* fragment;
    } cases[] = {
        {"push ok", "unknown step 'push'"},
        {"click", "expected 'click NAME'"},
        {"text str", "expected 'text NAME=VALUE'"},
        {"text str=a\\t", "unknown escape \\t"},
        {"text str=a\\", "lone '\\'"},
        {"check lb x on", "expected 'check NAME INDEX on|off'"},
        {"check lb 1 maybe", "expected 'check NAME INDEX on|off'"},
        {"key Hyper+A", "unknown modifier 'Hyper'"},
        {"key Sideways", "unknown key 'Sideways'"},
        {"key", "expected 'key KEYS'"},
        {"close now", "'close' takes nothing"},
        {"page kvrvar", "expected 'page NAME INDEX'"},
        {"page kvrvar -1", "expected 'page NAME INDEX'"},
        {"page kvrvar 1 2", "expected 'page NAME INDEX'"},
        {"snapshot", "expected 'snapshot FILE'"},
        {"snapshot  a\\q\\", "unknown escape \\q"},
    };
    // A script that is wrongly accepted is reported without ending the loop, so the remaining
    // cases still run. The last case holds two errors, \q and a lone backslash, and the first one
    // must be reported.
    for (const Case& c : cases) {
        try {
            ParseAnswerScript(c.script);
            ADD_FAILURE() << c.script << " was accepted";
        } catch (const EAnswerScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos)
                << c.script << ": " << e.what();
        }
    }
}

TEST(AnswerScript, PageAndSnapshotSteps) {
    // Unlike a text value, the file name loses the blank before the semicolon; the blank inside it
    // stays, and \; puts a semicolon into the name.
    auto steps = ParseAnswerScript("page kvrvar 2; snapshot out/my page.png ;snapshot a\\;b.png");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].Kind, TAnswerStep::Page);
    EXPECT_EQ(steps[0].Target, "kvrvar");
    EXPECT_EQ(steps[0].Index, 2);
    EXPECT_EQ(steps[1].Kind, TAnswerStep::Snapshot);
    EXPECT_EQ(steps[1].Value, "out/my page.png");
    EXPECT_EQ(steps[2].Value, "a;b.png");
}
