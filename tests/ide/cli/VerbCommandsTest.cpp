// verbs and verb over the component editors of a test package, run as the command line runs
// them.
#include "CliFixtures.h"

namespace {

// Runs the verbs and verb commands on a small form and checks exit codes, JSON, plain text and
// written files. The fixture writes this text to a file before each test, and Verbs puts the test
// package folder in front of the arguments; only the help test calls the command without them.
// Verbs are chosen by index or caption, and the dialogs they open are answered by an --answer
// script. Thing1 and Thing2 differ only in Note, which the tests expect to show as a checked Touch
// verb.
const char* const VerbFormText = "object Form1: TForm\n"
                                 "  object Thing1: TVerbThing\n"
                                 "  end\n"
                                 "  object Thing2: TVerbThing\n"
                                 "    Note = 'x'\n"
                                 "  end\n"
                                 "  object Special1: TVerbSpecialThing\n"
                                 "  end\n"
                                 "end\n";

class VerbCliTest : public CliTest {
protected:
    // Runs before each test, so a test finds the form file with exactly VerbFormText in it,
    // whatever an earlier one did.
    void SetUp() override {
        CliTest::SetUp();
        VerbForm = (Temp.Path / "verbs.dfm").string();
        WriteFileText(VerbForm, VerbFormText);
    }
    // The arguments are taken by value because the folder is inserted into them: {"verbs", form}
    // becomes {"--packages", folder, "verbs", form}. The global option therefore stands before the
    // command name.
    TKvrideResult Verbs(std::vector<std::string> args) {
        args.insert(args.begin(), {"--packages", TestPackagesFolder() + "/verbs"});
        return Kvride(args);
    }
    std::string VerbForm;
};

TEST_F(VerbCliTest, VerbsComeFromTheEditorTheRuleChooses) {
    struct TCase {
        const char* Component;
        const char* Editor;
        std::vector<std::string> Verbs;
        // Both are read with the index of Verbs, so a new case needs as many entries in each as it
        // has verbs.
        std::vector<bool> Enabled, Checked;
    } cases[] = {
        // The later of two registrations for the same class.
        {"Thing1",
         "TVerbThingEditor",
         {"&Touch", "Ask...", "Fail"},
         {true, true, true},
         {false, false, false}},
        {"Thing2",
         "TVerbThingEditor",
         {"&Touch", "Ask...", "Fail"},
         {true, true, true},
         {true, false, false}},
        // The more derived class, although registered first.
        {"Special1", "TVerbSpecialEditor", {"Special"}, {false}, {false}},
        // Nothing registered for the form: the default editor, without verbs.
        {"Form1", "TDefaultEditor", {}, {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Component);
        TKvrideResult r = Verbs({"verbs", VerbForm, "--select", c.Component, "--json"});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        TJsonValue json = r.Json();
        EXPECT_EQ(json["component"].S, c.Component);
        EXPECT_EQ(json["editor"].S, c.Editor);
        // Stops the test on a differing count, since the loop below indexes the JSON list by the
        // expected number of verbs.
        ASSERT_EQ(json["verbs"].Items.size(), c.Verbs.size());
        for (size_t i = 0; i < c.Verbs.size(); ++i) {
            const TJsonValue& v = json["verbs"].Items[i];
            EXPECT_EQ(v["index"].N, static_cast<int64_t>(i));
            EXPECT_EQ(v["verb"].S, c.Verbs[i]);
            EXPECT_EQ(v["enabled"].B, c.Enabled[i]);
            EXPECT_EQ(v["checked"].B, c.Checked[i]);
            EXPECT_TRUE(v["visible"].B);
        }
    }
    // Without --json the state column names only what is out of the ordinary: Touch is checked,
    // the two plain verbs have an empty state. The accelerator mark stays in the caption.
    TKvrideResult text = Verbs({"verbs", VerbForm, "--select", "Thing2"});
    ASSERT_EQ(text.ExitCode, 0) << text.Err;
    EXPECT_EQ(text.Out, "Thing2: TVerbThing, editor TVerbThingEditor\n"
                        "index  verb    state\n"
                        "0      &Touch  checked\n"
                        "1      Ask...\n"
                        "2      Fail\n");
}

TEST_F(VerbCliTest, VerbRunsWithTheScriptedUserAndReportsModified) {
    // ModalResult is compared only when Dialogs is not zero, so the 0 in the first three rows is
    // never looked at. OK gives 1; the Cancel button, Escape and the close box all give 2 and
    // leave the form unmodified.
    struct TCase {
        const char* What;
        std::vector<std::string> Args;
        bool Modified;
        int Dialogs;
        int ModalResult;
    } cases[] = {
        {"by index, no dialog", {"--verb", "0"}, true, 0, 0},
        {"by text without the accelerator, any case", {"--verb", "touch"}, true, 0, 0},
        {"by text as the menu shows it", {"--verb", "&Touch"}, true, 0, 0},
        {"a dialog answered with OK", {"--verb", "Ask...", "--answer", "click ok"}, true, 1, 1},
        {"a dialog cancelled", {"--verb", "1", "--answer", "click cancel"}, false, 1, 2},
        {"a dialog closed by Esc", {"--verb", "1", "--answer", "key Escape"}, false, 1, 2},
        {"a dialog closed by its close box", {"--verb", "1", "--answer", "close"}, false, 1, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Thing1 has no Note, so each case starts from the same untouched component; the form is
        // loaded anew by each run.
        std::vector<std::string> args = {"verb", VerbForm, "--select", "Thing1", "--json"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        TKvrideResult r = Verbs(args);
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        TJsonValue json = r.Json();
        EXPECT_EQ(json["editor"].S, "TVerbThingEditor");
        EXPECT_EQ(json["modified"].B, c.Modified);
        ASSERT_EQ(json["dialogs"].Items.size(), static_cast<size_t>(c.Dialogs));
        // The first dialog exists only in the cases that open one.
        if (c.Dialogs) {
            EXPECT_EQ(json["dialogs"].Items[0]["caption"].S, "Ask");
            EXPECT_EQ(json["dialogs"].Items[0]["modalResult"].N, c.ModalResult);
            EXPECT_FALSE(json["dialogs"].Items[0]["abandoned"].B);
        }
        EXPECT_TRUE(json["problems"].Items.empty());
    }
}

TEST_F(VerbCliTest, VerbSavesTheFormAndWritesTheDialogsPicture) {
    const std::string saved = (Temp.Path / "saved.dfm").string();
    const std::string png = (Temp.Path / "ask.png").string();
    TKvrideResult touch =
        Verbs({"verb", VerbForm, "--select", "Thing1", "--verb", "0", "--save", saved});
    ASSERT_EQ(touch.ExitCode, 0) << touch.Err;
    EXPECT_EQ(touch.Out, "Thing1: TVerbThing, editor TVerbThingEditor, verb 0 \"&Touch\"\n"
                         "modified: yes\n"
                         "no dialog opened\n"
                         "saved " +
                             saved + "\n");
    // Thing1 has no Note in the source text, and Thing2 has 'x', so a '*' in the saved copy can
    // only come from the verb.
    EXPECT_NE(ReadFileText(saved).find("Note = '*'"), std::string::npos) << ReadFileText(saved);
    EXPECT_EQ(ReadFileText(VerbForm), VerbFormText) << "the form file itself is never changed";

    // No --answer is given here. The dialog still ends, with Cancel, and the error stream says so
    // while the exit code stays 0.
    TKvrideResult ask =
        Verbs({"verb", VerbForm, "--select", "Thing1", "--verb", "1", "--snapshot", png});
    ASSERT_EQ(ask.ExitCode, 0) << ask.Err;
    TSurface picture = ReadPng(png);
    EXPECT_GT(picture.Width, 91) << "the dialog with its frame";
    EXPECT_NE(ask.Err.find("closed with Cancel (2)"), std::string::npos) << ask.Err;

    // The picture of the run before is still at this path, so the test looks at the exit code and
    // the message, not at whether the file exists.
    TKvrideResult none =
        Verbs({"verb", VerbForm, "--select", "Thing1", "--verb", "0", "--snapshot", png});
    EXPECT_EQ(none.ExitCode, 1);
    EXPECT_NE(none.Err.find("no snapshot"), std::string::npos) << none.Err;
}

TEST_F(VerbCliTest, WrongVerbsAndFailingVerbs) {
    // Exit code 2 is for a command line that is incomplete or malformed, 1 for a well-formed
    // request that cannot be carried out. With verbs 0 to 2 on Thing1, index 3 is the first one
    // out of range.
    struct TCase {
        std::vector<std::string> Args;
        int ExitCode;
        const char* Message;
    } cases[] = {
        {{"verb", VerbForm, "--select", "Thing1"}, 2, "needs --verb"},
        {{"verb", VerbForm, "--verb", "0"}, 2, "needs --select"},
        {{"verb", VerbForm, "--select", "Thing1,Thing2", "--verb", "0"}, 2, "one component"},
        {{"verbs", VerbForm, "--select", "Thing1,Thing2"}, 2, "one component"},
        {{"verb", VerbForm, "--select", "Thing1", "--verb", "0", "--answer", "clack x"},
         2,
         "clack"},
        {{"verb", VerbForm, "--select", "Thing1", "--verb", "3"},
         1,
         "has no verb 3; its verbs are 0 \"&Touch\", 1 \"Ask...\", 2 \"Fail\""},
        {{"verb", VerbForm, "--select", "Thing1", "--verb", "Browse"}, 1, "no verb \"Browse\""},
        {{"verb", VerbForm, "--select", "Form1", "--verb", "0"}, 1, "it has none"},
        {{"verb", VerbForm, "--select", "Nobody", "--verb", "0"}, 1, "Nobody"},
        {{"verb", VerbForm, "--select", "Thing1", "--verb", "1", "--answer", "click nosuch"},
         1,
         "nosuch"},
        // The error of the verb reaches the host; its dialog is freed on the way (the
        // sanitizer build sees a leak otherwise).
        {{"verb", VerbForm, "--select", "Thing1", "--verb", "Fail"},
         1,
         "The verb \"Fail\" of Thing1: TVerbThing failed: The thing cannot be read"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        TKvrideResult r = Verbs(c.Args);
        EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Err;
        EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
        // A failed run writes to the error stream only, so a caller reading the output never gets
        // half a result.
        EXPECT_TRUE(r.Out.empty()) << r.Out;
    }
}

TEST_F(VerbCliTest, JsonShapesAreTheDocumentedOnes) {
    TKvrideResult verbs = Verbs({"verbs", VerbForm, "--select", "Thing1", "--json"});
    ASSERT_EQ(verbs.ExitCode, 0) << verbs.Err;
    TJsonValue list = verbs.Json();
    // The vectors are compared in order, so a key that is added, dropped or moved fails the test,
    // not just a missing one.
    EXPECT_EQ(list.Keys, (std::vector<std::string>{"component", "class", "editor", "verbs"}));
    EXPECT_EQ(list["verbs"].Items[0].Keys,
              (std::vector<std::string>{"index", "verb", "enabled", "checked", "visible"}));
    // The verb with a dialog is used, answered with OK, so that the run comes to a normal end with
    // exit code 0.
    TKvrideResult run = Verbs(
        {"verb", VerbForm, "--select", "Thing1", "--verb", "1", "--answer", "click ok", "--json"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    TJsonValue json = run.Json();
    EXPECT_EQ(json.Keys,
              (std::vector<std::string>{"component", "class", "editor", "verb", "modified",
                                        "dialogs", "stepsUsed", "stepsLeft", "abandoned",
                                        "snapshot", "snapshots", "saved", "problems"}));
    EXPECT_EQ(json["verb"].Keys, (std::vector<std::string>{"index", "verb"}));
}

TEST_F(VerbCliTest, HelpNamesTheOptionsAndTheScript) {
    for (const char* command : {"verbs", "verb"}) {
        // Called without a package folder: help has to work on its own.
        TKvrideResult r = Kvride({command, "--help"});
        EXPECT_EQ(r.ExitCode, 0);
        EXPECT_NE(r.Out.find("--select NAME"), std::string::npos) << r.Out;
    }
    TKvrideResult verb = Kvride({"verb", "--help"});
    EXPECT_NE(verb.Out.find("--verb INDEX|TEXT"), std::string::npos);
    // Looked for only in the help of verb, the command whose tests pass an answer script.
    EXPECT_NE(verb.Out.find("check NAME INDEX on|off"), std::string::npos);
}

} // namespace
