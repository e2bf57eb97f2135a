/*
 * Runs the inspect, paint and set commands inside the test process and checks their exit codes,
 * their output and the files they write. The fixture puts a small form into a temporary folder for
 * each test, and Run keeps the two output streams of the last call in Out and Err. A code of 0
 * means success, 1 a value or component that was refused, and 2 wrong arguments.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Cli.h"
#include "InspectorFixtures.h"

namespace {

// Both buttons start with the same Left, and only the first sets Edges. The tests look for these
// names and values.
const char* const kForm = R"(object Form1: TTestDesignForm
  Caption = 'Designed'
  object Button1: TTestButton
    Caption = 'OK'
    Left = 10
    Edges = [teLeft, teRight]
  end
  object Button2: TTestButton
    Caption = 'Cancel'
    Left = 10
  end
end
)";

class InspectorCli : public ::testing::Test {
protected:
    void SetUp() override {
        // The form text refers to these classes by name, so they must be registered before a
        // command reads it.
        RegisterClasses({TTestDesignForm::StaticClass(), TTestButton::StaticClass()});
        // A folder of its own: two runs of the suite at once must not share it.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "inspector_cli-XXXXXX").string();
        // mkdtemp writes the real folder name over the six X characters, so the string has to be
        // writable and is only usable afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
        std::filesystem::create_directories(Dir / "nopackages");
        FormFile = (Dir / "form.dfm").string();
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a command opens it.
        std::ofstream(FormFile) << kForm;
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    int Run(std::vector<std::string> args) {
        // Goes in front of the command name. The folder is empty, so no packages are loaded from
        // it.
        args.insert(args.begin(), {"--packages", (Dir / "nopackages").string()});
        std::ostringstream out, err;
        int code = RunKvride(args, out, err);
        Out = out.str();
        Err = err.str();
        return code;
    }
    std::filesystem::path Dir;
    std::string FormFile, Out, Err;
};

TEST_F(InspectorCli, InspectListsRowsWithValuesAttributesAndEditors) {
    ASSERT_EQ(Run({"inspect", FormFile, "--select", "Button1", "--expand", "Edges"}), 0) << Err;
    EXPECT_NE(Out.find("Caption"), std::string::npos) << Out;
    EXPECT_NE(Out.find("paMultiSelect,paAutoUpdate,paRevertable (152)"), std::string::npos) << Out;
    EXPECT_NE(Out.find("TCaptionProperty"), std::string::npos) << Out;
    // The indent marks a row below Edges, shown because of --expand.
    EXPECT_NE(Out.find("    teRight"), std::string::npos) << Out;
    ASSERT_EQ(Run({"inspect", FormFile, "--select", "Button1,Button2", "--json"}), 0) << Err;
    EXPECT_NE(Out.find("\"editor\": \"TCaptionProperty\""), std::string::npos) << Out;
    EXPECT_EQ(Out.find("\"name\": \"Name\""), std::string::npos)
        << "no Name row for two components";
    std::string png = (Dir / "oi.png").string();
    ASSERT_EQ(Run({"inspect", FormFile, "--select", "Button1", "--png", png}), 0) << Err;
    EXPECT_TRUE(std::filesystem::file_size(png) > 100);
}

TEST_F(InspectorCli, PaintTracesTheCell) {
    ASSERT_EQ(Run({"paint", FormFile, "--select", "Button1", "--property", "Edges.teRight",
                   "--trace", "--png", (Dir / "cell.png").string()}),
              0)
        << Err;
    // The cell reads True because teRight is in the Edges of Button1.
    EXPECT_NE(Out.find("ExtTextOut(1,1,ETO_CLIPPED|ETO_OPAQUE,(0,0,150,16),\"True\")"),
              std::string::npos)
        << Out;
    // A width of zero is refused as a wrong argument, with 2 and not 1.
    EXPECT_EQ(Run({"paint", FormFile, "--select", "Button1", "--property", "Edges", "--size", "0x5",
                   "--trace"}),
              2);
}

TEST_F(InspectorCli, SetWritesEverySelectedComponentAndSaves) {
    std::string saved = (Dir / "saved.dfm").string();
    // The value begins with a dash and must still be taken as the value, not as an option.
    ASSERT_EQ(Run({"set", FormFile, "--select", "Button1,Button2", "--property", "Left", "--value",
                   "-7", "--save", saved}),
              0)
        << Err;
    EXPECT_NE(Out.find("Button1.Left = -7"), std::string::npos) << Out;
    EXPECT_NE(Out.find("Button2.Left = -7"), std::string::npos) << Out;
    EXPECT_NE(Out.find("modified: yes"), std::string::npos) << Out;
    // Reads the saved file back, since the output alone would not show that the change was
    // written.
    std::ifstream in(saved);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Left = -7"), std::string::npos) << text.str();

    // The arguments are complete but the value is no number, hence 1. Leaving --value out
    // altogether gives 2, as the last call shows.
    EXPECT_EQ(Run({"set", FormFile, "--select", "Button1", "--property", "Left", "--value", "x"}),
              1);
    EXPECT_NE(Err.find("not a valid integer"), std::string::npos) << Err;
    EXPECT_EQ(Run({"set", FormFile, "--select", "Nobody", "--property", "Left", "--value", "1"}),
              1);
    EXPECT_NE(Err.find("Nobody"), std::string::npos) << Err;
    EXPECT_EQ(Run({"set", FormFile, "--select", "Button1", "--property", "Left"}), 2);
}

} // namespace
