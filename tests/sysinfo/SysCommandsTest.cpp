// kvride over the system-information packages: the check-list dialog through edit, the
// information components' verbs through verb, and their rows in the inspector.
#include <gtest/gtest.h>

#include <filesystem>

#include "ExpectedImage.h"
#include "HostFixture.h"
#include "KvrideRun.h"

namespace {

// The form behind most tests here. Probe1 and Probe2 hold different values of Small, so an edit of
// both shows whose value wins. Wide has elements on both sides of the step from ordinal 31 to 32,
// where a set cut to 32 bits would lose pw32 and pw39. Failing1 sets Fail, and its verbs are
// expected to report an error.
const char* const ProbeFormText = "object Form1: TForm\n"
                                  "  object Probe1: TSysProbe\n"
                                  "    Small = [psBeta, psDelta]\n"
                                  "    Wide = [pw00, pw31, pw32, pw39]\n"
                                  "    Mid = [pw03, pw05]\n"
                                  "  end\n"
                                  "  object Probe2: TSysProbe\n"
                                  "    Small = [psAlpha]\n"
                                  "  end\n"
                                  "  object Failing1: TSysProbe\n"
                                  "    Fail = True\n"
                                  "  end\n"
                                  "end\n";

// Runs kvride on a form file written afresh for each test. Kvride adds the package folders to a
// command, and Edit builds on it to play a script in the dialog of a property.
class SysCommandsTest : public HostTest {
protected:
    void SetUp() override {
        // The base set-up comes first, so that the fixture is ready when Temp is used for the form
        // file.
        HostTest::SetUp();
        FormFile = (Temp.Path / "probe.dfm").string();
        WriteFileText(FormFile, ProbeFormText);
    }
    TKvrideResult Kvride(std::vector<std::string> args) {
        // The folder options go in front, so the command word and its own options follow them. The
        // vector is a copy, and the caller's list stays as it was.
        args.insert(args.begin(),
                    {"--packages", BinFolder(), "--packages", TestPackagesFolder() + "/sysprobe"});
        return RunKvrideHere(args);
    }
    // The values edit prints, one per selected component.
    std::vector<std::string> Edit(const std::string& select, const std::string& property,
                                  const std::string& script, bool& modified) {
        // The script is handed over with --answer and plays the user's part in the dialog, so the
        // edit runs without anybody at the screen.
        TKvrideResult r = Kvride({"edit", FormFile, "--select", select, "--property", property,
                                  "--answer", script, "--json"});
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // one. So the failure is recorded with EXPECT and the next line leaves by hand, with
        // modified untouched.
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        if (r.ExitCode != 0) return {};
        TJsonValue json = r.Json();
        EXPECT_EQ(json["editor"].S, "TKVRSysSetProperty");
        modified = json["modified"].B;
        std::vector<std::string> values;
        for (const TJsonValue& v : json["values"].Items)
            values.push_back(v["value"].S);
        return values;
    }
    std::string FormFile;
};

TEST_F(SysCommandsTest, EditPlaysTheCheckListDialog) {
    // The text expected for the full Wide set, [pw00,pw01, and so on up to pw39]. Numbers below 10
    // get a leading zero, and the first element has no comma before it.
    const std::string all40 = [] {
        std::string s = "[";
        for (int i = 0; i < 40; ++i)
            s += (i ? "," : "") + std::string(i < 10 ? "pw0" : "pw") + std::to_string(i);
        return s + "]";
    }();
    // A row in the list box is an offset from the lowest ordinal of the set. In Wide row 31 is
    // pw31, so switching 31 off and 33 on turns pw00, pw31, pw32, pw39 into pw00, pw32, pw33,
    // pw39. In Mid row 0 is pw02, which joins pw03 and pw05.
    struct TCase {
        const char* What;
        const char* Select;
        const char* Property;
        // Steps are separated by semicolons and played in order: check sets one row of the list lb
        // on or off, click presses a button by name, and close uses the close box.
        const char* Script;
        // One text per selected component. With Probe1 and Probe2 selected, the dialog starts from
        // Probe1's psBeta and psDelta; adding row 2, psGamma, and pressing OK gives both
        // components all three, and Probe2 loses its psAlpha.
        std::vector<std::string> Values;
        // OK counts as a modification even when the value stays the same, because the value is
        // written back. Cancel and the close box leave this false, whatever was checked before.
        bool Modified;
    } cases[] = {
        {"Cancel writes nothing",
         "Probe1",
         "Small",
         "check lb 0 on;click btnCancel",
         {"[psBeta,psDelta]"},
         false},
        {"the close box writes nothing",
         "Probe1",
         "Small",
         "check lb 0 on;close",
         {"[psBeta,psDelta]"},
         false},
        {"OK without a change writes the value read",
         "Probe1",
         "Small",
         "click btnOK",
         {"[psBeta,psDelta]"},
         true},
        {"Unselect all", "Probe1", "Small", "click btnSelectNone;click btnOK", {"[]"}, true},
        {"Select all",
         "Probe1",
         "Small",
         "click btnSelectAll;click btnOK",
         {"[psAlpha,psBeta,psGamma,psDelta]"},
         true},
        {"ordinal 31 and above survive OK",
         "Probe1",
         "Wide",
         "click btnOK",
         {"[pw00,pw31,pw32,pw39]"},
         true},
        {"rows above 31 are edited like any other",
         "Probe1",
         "Wide",
         "check lb 31 off;check lb 33 on;click btnOK",
         {"[pw00,pw32,pw33,pw39]"},
         true},
        {"Select all of 40 elements",
         "Probe1",
         "Wide",
         "click btnSelectAll;click btnOK",
         {all40},
         true},
        {"several components: the first one's value goes to all",
         "Probe1,Probe2",
         "Small",
         "check lb 2 on;click btnOK",
         {"[psBeta,psGamma,psDelta]", "[psBeta,psGamma,psDelta]"},
         true},
        {"several components: Cancel leaves each its own",
         "Probe1,Probe2",
         "Small",
         "click btnSelectAll;click btnCancel",
         {"[psBeta,psDelta]", "[psAlpha]"},
         false},
        {"a sub-range starts at its lowest ordinal",
         "Probe1",
         "Mid",
         "check lb 0 on;click btnOK",
         {"[pw02,pw03,pw05]"},
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Starts as the opposite of what is expected, so that an Edit which returns early without
        // setting it fails the check below.
        bool modified = !c.Modified;
        EXPECT_EQ(Edit(c.Select, c.Property, c.Script, modified), c.Values);
        EXPECT_EQ(modified, c.Modified);
    }
}

TEST_F(SysCommandsTest, InspectorShowsTheSetWithCheckBoxRowsAndTheEllipsis) {
    const std::string png = (Temp.Path / "oi.png").string();
    TKvrideResult r = Kvride({"inspect", FormFile, "--select", "Probe1", "--expand", "Small",
                              "--row", "Small", "--png", png, "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    TJsonValue json = r.Json();
    std::vector<std::string> paths, editors;
    const TJsonValue* small = nullptr;
    for (const TJsonValue& row : json["rows"].Items) {
        // Keeps the property and its element rows and passes over the other properties of the
        // component. The order of the rows is kept, since the lists below compare it too.
        if (row["path"].S.rfind("Small", 0) != 0) continue;
        paths.push_back(row["path"].S);
        editors.push_back(row["editor"].S);
        if (row["path"].S == "Small") small = &row;
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"Small", "Small.psAlpha", "Small.psBeta",
                                               "Small.psGamma", "Small.psDelta"}));
    EXPECT_EQ(editors, (std::vector<std::string>{"TKVRSysSetProperty", "TKVRSetElementProperty",
                                                 "TKVRSetElementProperty", "TKVRSetElementProperty",
                                                 "TKVRSetElementProperty"}));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ((*small)["value"].S, "[psBeta,psDelta]");
    bool dialog = false;
    for (const TJsonValue& a : (*small)["attributes"]["names"].Items)
        dialog = dialog || a.S == "paDialog";
    EXPECT_TRUE(dialog);

    // The picture: rows are 17 pixels apart in name order (About, Fail, Mid, Name, Small and its
    // four elements, Tag, Wide); the value column runs from x = 112 to 262.
    const TSurface oi = ReadPngFile(png);
    // Eleven rows of 17 pixels make 187. The assertion comes before the pixel counts, which read
    // rows of the surface without a check of their own.
    ASSERT_GE(oi.Height, 17 * 11);
    // Counts the pixels of one colour in a rectangle whose right and bottom edges are excluded.
    // The top byte of a pixel is masked off, so only the colour itself is compared.
    auto count = [&](int left, int top, int right, int bottom, TPixel colour) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += (oi.Row(y)[x] & 0xFFFFFF) == colour;
        return n;
    };
    const TPixel black = 0x000000, face = 0xC0C0C0;
    // Gives the top of a row counted from 0: Small is row 4 and starts at y = 68, and its elements
    // are rows 5 to 8.
    auto row = [](int index) { return 17 * index; };
    // The selected set row ends in the ellipsis button: face with three black dots.
    EXPECT_GT(count(246, row(4), 262, row(4) + 16, face), 100);
    // The button area is 16 by 16, 256 pixels. Lower bounds are enough to tell a button from an
    // empty cell and do not tie the test to the exact shape of its edges.
    EXPECT_GE(count(246, row(4), 262, row(4) + 16, black), 3);
    // Mid has a dialog too, but only the selected row shows its button.
    EXPECT_EQ(count(246, row(2), 262, row(2) + 16, face), 0);
    // Element rows paint check boxes; the elements in the set have the check mark.
    const int alpha = count(112, row(5), 130, row(5) + 16, black);
    const int beta = count(112, row(6), 130, row(6) + 16, black);
    const int gamma = count(112, row(7), 130, row(7) + 16, black);
    const int delta = count(112, row(8), 130, row(8) + 16, black);
    EXPECT_EQ(alpha, gamma);
    EXPECT_EQ(beta, delta);
    EXPECT_GT(beta, alpha + 5) << "the check mark";
}

TEST_F(SysCommandsTest, VerbsOfAnInformationComponent) {
    TKvrideResult verbs = Kvride({"verbs", FormFile, "--select", "Probe1"});
    ASSERT_EQ(verbs.ExitCode, 0) << verbs.Err;
    EXPECT_EQ(verbs.Out, "Probe1: TSysProbe, editor TKVRSystemComponentEditor\n"
                         "index  verb       state\n"
                         "0      Refresh\n"
                         "1      View Info\n");
    // A verb can be given by its name, by its index in the list above, or in another case: "View
    // Info", "1" and "view info" all open the same dialog.
    struct TCase {
        const char* Verb;
        const char* Script;
        size_t Dialogs;
    } cases[] = {
        {"Refresh", "", 0},
        {"View Info", "click btnClose", 1},
        {"1", "key Escape", 1},
        {"view info", "close", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Verb);
        TKvrideResult r = Kvride({"verb", FormFile, "--select", "Probe1", "--verb", c.Verb,
                                  "--answer", c.Script, "--json"});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        TJsonValue json = r.Json();
        // Refresh and View Info both report a modification, even though the dialog is only closed.
        EXPECT_TRUE(json["modified"].B);
        // The count is asserted before the first dialog is read, and Refresh, which opens none,
        // skips the checks that follow.
        ASSERT_EQ(json["dialogs"].Items.size(), c.Dialogs);
        if (c.Dialogs) {
            EXPECT_EQ(json["dialogs"].Items[0]["caption"].S, "View Infos...");
            // The Close button, the Escape key and the close box all have to end the dialog with
            // the same result.
            EXPECT_EQ(json["dialogs"].Items[0]["modalResult"].N, 2);
            EXPECT_FALSE(json["dialogs"].Items[0]["abandoned"].B);
        }
        EXPECT_TRUE(r.Err.empty()) << r.Err;
    }
}

TEST_F(SysCommandsTest, AFailingReadingReachesTheHost) {
    for (const char* verb : {"Refresh", "View Info"}) {
        SCOPED_TRACE(verb);
        // Both passes use the same path. A file left by the first verb would also be found by the
        // second, so the check at the end holds only if neither writes it.
        const std::string saved = (Temp.Path / "saved.dfm").string();
        // The run asks for a save on purpose: the error has to stop the command before it gets as
        // far as writing the form.
        TKvrideResult r =
            Kvride({"verb", FormFile, "--select", "Failing1", "--verb", verb, "--save", saved});
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_TRUE(r.Out.empty()) << r.Out;
        // The message has to name the verb, the component with its class, and the text of the
        // error itself, so the cause reaches the user and is not replaced by a general one.
        EXPECT_NE(r.Err.find("The verb \"" + std::string(verb) +
                             "\" of Failing1: TSysProbe failed: /proc/probe:3: a number was "
                             "expected"),
                  std::string::npos)
            << r.Err;
        EXPECT_FALSE(std::filesystem::exists(saved)) << "nothing is saved after a failure";
    }
}

// Mouse1 and Enum1 carry property values so that their rows and the browse dialog start from
// something other than an empty object; the other components rely on what they are created with.
const char* const VantorFormText = "object Form1: TForm\n"
                                   "  object SystemInfo1: TKVRSysSystemInfo\n"
                                   "  end\n"
                                   "  object Memory1: TKVRSysMemory\n"
                                   "  end\n"
                                   "  object Mouse1: TKVRSysMouse\n"
                                   "    DisplayInfos = [msiPresent, msiWheel]\n"
                                   "  end\n"
                                   "  object Power1: TKVRSysPowerStatus\n"
                                   "  end\n"
                                   "  object Enum1: TKVRSysNetworkEnumerator\n"
                                   "    ResourceType = nrtDisk\n"
                                   "    Scope = nsRemembered\n"
                                   "  end\n"
                                   "end\n";

TEST_F(SysCommandsTest, VantorComponentsHaveTheirEditorsVerbsAndRows) {
    const std::string form = (Temp.Path / "vantor.dfm").string();
    WriteFileText(form, VantorFormText);
    // The verbs depend on the component and not only on its editor: SystemInfo1 and Memory1 share
    // an editor class, yet SystemInfo1 offers no View Info.
    struct TVerbs {
        const char* Component;
        const char* Editor;
        std::vector<std::string> Verbs;
    } verbs[] = {
        {"SystemInfo1", "TKVRSystemComponentEditor", {"Refresh"}},
        {"Memory1", "TKVRSystemComponentEditor", {"Refresh", "View Info"}},
        {"Mouse1", "TKVRSystemComponentEditor", {"Refresh", "View Info"}},
        {"Enum1", "TKVRSysNetComponentEditor", {"Browse Network..."}},
    };
    for (const TVerbs& v : verbs) {
        SCOPED_TRACE(v.Component);
        TKvrideResult r = Kvride({"verbs", form, "--select", v.Component, "--json"});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        TJsonValue json = r.Json();
        EXPECT_EQ(json["editor"].S, v.Editor);
        std::vector<std::string> names;
        for (const TJsonValue& item : json["verbs"].Items)
            names.push_back(item["verb"].S);
        EXPECT_EQ(names, v.Verbs);
    }
    struct TVerb {
        const char* Component;
        const char* Verb;
        const char* Script;
        bool Modified;
        // Null means that the verb opens no dialog; the run then expects an empty list and skips
        // the dialog checks.
        const char* Caption;
        // The number of script steps played in the dialog: "click btnUpdate;click btnClose" makes
        // 2, so a dialog that closed after the first step would be noticed.
        int Steps;
    } runs[] = {
        {"SystemInfo1", "Refresh", "", true, nullptr, 0},
        {"Memory1", "View Info", "key Escape", true, "View Infos...", 1},
        {"Enum1", "Browse Network...", "click btnUpdate;click btnClose", false, "Browse Network...",
         2},
    };
    for (const TVerb& v : runs) {
        SCOPED_TRACE(v.Verb);
        TKvrideResult r = Kvride({"verb", form, "--select", v.Component, "--verb", v.Verb,
                                  "--answer", v.Script, "--json"});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        TJsonValue json = r.Json();
        // Browsing the network leaves the form as it was, unlike Refresh and View Info, which
        // count as changes.
        EXPECT_EQ(json["modified"].B, v.Modified);
        ASSERT_EQ(json["dialogs"].Items.size(), v.Caption ? 1u : 0u);
        if (v.Caption) {
            EXPECT_EQ(json["dialogs"].Items[0]["caption"].S, v.Caption);
            EXPECT_EQ(json["dialogs"].Items[0]["steps"].N, v.Steps);
            EXPECT_EQ(json["dialogs"].Items[0]["modalResult"].N, 2);
        }
    }
    // The inspector: "(About...)", the display set with its dialog, the enumerator's usage set
    // with check-box rows only.
    auto rowOf = [&](const char* component, const char* path) {
        // Runs the inspector once for each row asked for and returns a copy of the row, because
        // the JSON it comes from ends with the call.
        TKvrideResult r = Kvride({"inspect", form, "--select", component, "--json"});
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        const TJsonValue json = r.Json();
        for (const TJsonValue& row : json["rows"].Items)
            if (row["path"].S == path) return row;
        // A missing row is recorded as a failure, and the empty value returned lets the remaining
        // checks run and fail on their own.
        ADD_FAILURE() << "no row " << path;
        return TJsonValue();
    };
    auto hasDialog = [](const TJsonValue& row) {
        for (const TJsonValue& a : row["attributes"]["names"].Items)
            if (a.S == "paDialog") return true;
        return false;
    };
    TJsonValue about = rowOf("Mouse1", "About");
    EXPECT_EQ(about["value"].S, "(About...)");
    EXPECT_EQ(about["editor"].S, "TKVRSysAboutProperty");
    TJsonValue display = rowOf("Mouse1", "DisplayInfos");
    EXPECT_EQ(display["editor"].S, "TKVRSysSetProperty");
    EXPECT_TRUE(hasDialog(display));
    // Usage gets the editor without a dialog, so its elements can be changed only through their
    // check-box rows.
    TJsonValue usage = rowOf("Enum1", "Usage");
    EXPECT_EQ(usage["editor"].S, "TKVRSetProperty");
    EXPECT_FALSE(hasDialog(usage));
    // As a person sees it: the About text, the selected set row with its ellipsis, a check box
    // per element.
    const std::string png = (Temp.Path / "mouse.png").string();
    // --row makes DisplayInfos the selected row, which the picture needs because the ellipsis is
    // drawn only there; --expand brings in the element rows.
    TKvrideResult picture = Kvride({"inspect", form, "--select", "Mouse1", "--expand",
                                    "DisplayInfos", "--row", "DisplayInfos", "--png", png});
    ASSERT_EQ(picture.ExitCode, 0) << picture.Err;
    EXPECT_TRUE(MatchesExpectedImage(ReadPngFile(png),
                                     std::string(KVR_TEST_DATA) + "/expected/VantorInspector.png",
                                     std::string(KVR_TEST_OUTPUT) + "/VantorInspector.png"));
}

} // namespace
