// The About box through a test pack's About property, run as the command line runs it: the
// inspector's row, the dialog on each page, and the switches it stores.
#include "CliFixtures.h"
#include "ExpectedImage.h"
#include "RecordingOpener.h"

namespace {

// Thing1 holds a stored About text that must neither show in the inspector nor be overwritten.
// Thing2 differs in its Tag, and its dialog has fewer pages.
const char* const AboutFormText = "object Form1: TForm\n"
                                  "  object Thing1: TKVRTestAboutThing\n"
                                  "    About = 'whatever is stored'\n"
                                  "  end\n"
                                  "  object Thing2: TKVRTestAboutThing\n"
                                  "    Tag = 2\n"
                                  "  end\n"
                                  "end\n";

// Runs commands on a form file written anew into the temporary folder for each test, so an edit in
// one test cannot reach the next.
class AboutCliTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        AboutForm = (Temp.Path / "about.dfm").string();
        WriteFileText(AboutForm, AboutFormText);
    }
    std::vector<std::string> WithPacks(std::vector<std::string> args) {
        // The package folders go in front of the command word, so a test passes only the command
        // and its own arguments.
        args.insert(args.begin(),
                    {"--packages", BinFolder(), "--packages", TestPackagesFolder() + "/about"});
        return args;
    }
    TKvrideResult Run(const std::vector<std::string>& args) { return Kvride(WithPacks(args)); }
    // Opens the property's dialog for one component and plays the answer script in it; --json
    // makes the outcome readable through Json().
    TKvrideResult EditAbout(const std::string& component, const std::string& answer) {
        return Run({"edit", AboutForm, "--select", component, "--property", "About", "--answer",
                    answer, "--json"});
    }
    std::string Png(const std::string& name) { return (Temp.Path / (name + ".png")).string(); }
    std::string AboutForm;
    TRecordingOpener Opener; // nothing of a test reaches the desktop
};

TEST_F(AboutCliTest, TheInspectorShowsAboutForOneComponentOnly) {
    TJsonValue one = Run({"inspect", AboutForm, "--select", "Thing1", "--json"}).Json();
    // Without this flag the loop would pass when the About row is missing altogether.
    bool found = false;
    for (const TJsonValue& row : one["rows"].Items) {
        if (row["name"].S != "About") continue;
        found = true;
        EXPECT_EQ(row["value"].S, "(About...)");
        EXPECT_EQ(row["attributes"]["value"].N, 68);
        EXPECT_EQ(row["editor"].S, "TKVRTestAboutProperty");
    }
    EXPECT_TRUE(found);
    TJsonValue two = Run({"inspect", AboutForm, "--select", "Thing1,Thing2", "--json"}).Json();
    // An empty row list would make the loop below pass without checking anything.
    ASSERT_FALSE(two["rows"].Items.empty());
    for (const TJsonValue& row : two["rows"].Items)
        EXPECT_NE(row["name"].S, "About");
}

TEST_F(AboutCliTest, EachPageOfTheDialogLooksAsExpected) {
    const char* const pages[] = {"General", "Support", "Settings", "Contributions"};
    std::string answer;
    // For i = 0 this adds "page kvrvar 0; snapshot", the path of General.png and a semicolon, so
    // the names must stand in the order of the dialog's pages.
    for (int i = 0; i < 4; ++i)
        answer += "page kvrvar " + std::to_string(i) + "; snapshot " + Png(pages[i]) + "; ";
    answer += "click ok";
    TKvrideResult r = EditAbout("Thing1", answer);
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    TJsonValue j = r.Json();
    EXPECT_EQ(j["editor"].S, "TKVRTestAboutProperty");
    // Closing with OK changes nothing in the form: the value reported is the fixed "(About...)",
    // and the stored text is looked for in the file at the end.
    EXPECT_FALSE(j["modified"].B);
    EXPECT_EQ(j["values"][0]["value"].S, "(About...)");
    ASSERT_EQ(j["dialogs"].Items.size(), 1u);
    EXPECT_EQ(j["dialogs"][0]["class"].S, "TKVRAboutDlg");
    EXPECT_EQ(j["dialogs"][0]["caption"].S, "Info KVR Test Pack...");
    EXPECT_EQ(j["dialogs"][0]["modalResult"].N, 1);
    EXPECT_EQ(j["snapshots"].Items.size(), 4u);
    // Each picture is compared under its page name, and the output folder is passed along with the
    // expected picture.
    for (const char* page : pages)
        EXPECT_TRUE(MatchesExpectedImage(
            ReadPng(Png(page)), std::string(KVR_TEST_DATA) + "/expected/About" + page + ".png",
            std::string(KVR_TEST_OUTPUT) + "/About" + page + ".png"))
            << page;
    // The form file keeps what it held.
    EXPECT_NE(ReadFileText(AboutForm).find("whatever is stored"), std::string::npos);
}

TEST_F(AboutCliTest, APackThatIsNotTheSuiteHasThreePages) {
    // Index 3 is the fourth page, which exists for Thing1 but not here, so the step fails, the
    // command exits with 1 and the message gives the range 0 to 2.
    TKvrideResult r = EditAbout("Thing2", "page kvrvar 3; click ok");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("has pages 0 to 2"), std::string::npos) << r.Err;
}

// The same five boxes are unchecked each time and only the way of closing differs. Escape reports
// 1, like OK, and the close box reports 2, yet the mask stored must be the same after all four.
TEST_F(AboutCliTest, EveryWayOfClosingStoresTheSwitchesForTheNextProcess) {
    const std::string uncheck = "page kvrvar 2; check globalbox 1 off; check globalbox 2 off; "
                                "check globalbox 3 off; check globalbox 4 off; "
                                "check globalbox 5 off; ";
    struct Case {
        const char* Close;
        int ModalResult;
    } cases[] = {{"click ok", 1}, {"key Return", 1}, {"key Escape", 1}, {"close", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Close);
        // Removes what the case before stored; otherwise its switches could pass for this one's.
        std::filesystem::remove(RegistryFile);
        TKvrideResult r = EditAbout("Thing1", uncheck + c.Close);
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        EXPECT_EQ(r.Json()["dialogs"][0]["modalResult"].N, c.ModalResult);
        // A separate command reads the mask back, so the value must have reached the store and not
        // just the dialog.
        TKvrideResult options = Binary({"options", "--json"});
        ASSERT_EQ(options.ExitCode, 0) << options.Err;
        EXPECT_EQ(options.Json()["mask"].N, 65);
    }
}

TEST_F(AboutCliTest, ACorruptStoreOpensNoDialogAndIsLeftAlone) {
    // Neither the key's bracket nor the value's quote is closed. The command must fail with a
    // message, and the file must stay as it was to the last character, so that what the user had
    // in it is not lost.
    const std::string corrupt = "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\n\"broken\n";
    WriteFileText(RegistryFile, corrupt);
    TKvrideResult r = EditAbout("Thing1", "click ok");
    EXPECT_NE(r.ExitCode, 0);
    EXPECT_FALSE(r.Err.empty());
    EXPECT_EQ(ReadFileText(RegistryFile), corrupt);
}

} // namespace
