// Very long values and names: the text table and the messages show them cut, with their length.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "ProcessRun.h"
#include "TestJson.h"

namespace {

// Runs the kvride program on small form files and checks its exit code, output and error text when
// a value or name is very long. Form writes the file into the fixture's temporary folder and
// returns its path, which the tests then hand to Kvride as an argument. The file name is fixed, so
// a second call to Form overwrites the first form, and each run must be over before the next form
// is written.
class LongValuesTest : public HostTest {
protected:
    TProcessRun Kvride(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {KVR_KVRIDE};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunProcess(argv, Temp.Path);
    }
    std::string Form(const std::string& properties) {
        const std::string file = (Temp.Path / "long.dfm").string();
        WriteFileText(file, "object Form1: TForm\n" + properties + "end\n");
        return file;
    }
};

} // namespace

TEST_F(LongValuesTest, ATableCutsALongCellAndJsonKeepsItWhole) {
    // 16 << 20 is 16777216, the count the cut cell has to state.
    const size_t length = size_t(16) << 20;
    const std::string form = Form("  Caption = '" + std::string(length, 'c') + "'\n  Hint = 'h'\n");
    TProcessRun text = Kvride({"inspect", form, "--select", "Form1"});
    ASSERT_EQ(text.ExitCode, 0) << text.Err;
    // The value alone is 16 MiB, so output below 64 KiB proves that it was not printed whole.
    EXPECT_LT(text.Out.size(), 64u * 1024);
    std::string caption, hint;
    std::istringstream lines(text.Out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("  Caption ") == 0) caption = line;
        if (line.find("  Hint ") == 0) hint = line;
    }
    EXPECT_NE(caption.find(std::string(100, 'c') + "... (16777216 characters; --json shows all)"),
              std::string::npos)
        << caption.substr(0, 300);
    // The columns after the cut cell still line up.
    EXPECT_EQ(caption.find("pa"), hint.find("pa"));

    TProcessRun json = Kvride({"inspect", form, "--select", "Form1", "--json"});
    ASSERT_EQ(json.ExitCode, 0) << json.Err;
    bool found = false;
    const TJsonValue document = TJsonReader::Parse(json.Out);
    // If no row is named Caption, found stays false and the test fails.
    for (const TJsonValue& row : document["rows"].Items)
        if (row["name"].S == "Caption") found = row["value"].S == std::string(length, 'c');
    EXPECT_TRUE(found);
}

TEST_F(LongValuesTest, MessagesQuoteLongInputCutWithItsLength) {
    const std::string many(5000, '9'), name(5000, 'B');
    // The 60 characters shown and the length both include what stands before the repeated letters:
    // T and 5000 letters make 5001, with 59 of them shown, and al makes 5002, with 58 shown.
    struct Case {
        std::string Properties, Message;
    } cases[] = {
        {"  Width = " + many + "\n",
         ":2: integer " + std::string(60, '9') + "... (5000 characters) out of range"},
        {"  " + name + " = 1\n",
         ":2: Property " + std::string(60, 'B') + "... (5000 characters) does not exist"},
        {"  object B: T" + name + "\n  end\n",
         ":2: Class T" + std::string(59, 'B') + "... (5001 characters) not found"},
        {"  Align = al" + name + "\n", ":2: Invalid property value al" + std::string(58, 'B') +
                                           "... (5002 characters) for Align"},
    };
    for (const Case& c : cases) {
        const std::string form = Form(c.Properties);
        TProcessRun run = Kvride({"inspect", form, "--select", "Form1", "--strict"});
        EXPECT_EQ(run.ExitCode, 1);
        // The whole error text is compared, so a second message or a missing line end fails too.
        EXPECT_EQ(run.Err, "kvride: " + form + c.Message + "\n");
    }
}
