// The shared package's editors as the host shows them, through the built kvride: which
// registrations each option mask makes, which editor serves the demo label's rows, the text
// editors' dialogs played by the scripted user, and the cells the editors paint.
#include <filesystem>

#include "CliFixtures.h"

namespace {

struct TExpectedRegistration {
    const char* PropertyType;
    const char* ComponentClass; // nullptr: any
    const char* PropertyName;   // nullptr: any
    const char* EditorClass;
};

// In the order Register makes them: the brush editor first, then by switch.
const TExpectedRegistration Brush = {"TBrush", nullptr, nullptr, "TKVRBrushProperty"};
// Expected picks these entries by position: 0 to 3 are the string, hint, caption and font editors,
// and 4 to 7 share the Boolean switch. An entry put in the middle shifts the ones after it, and
// the indices there must follow.
const TExpectedRegistration Texts[] = {
    {"String", nullptr, nullptr, "TKVRStringProperty"},
    {"String", "TControl", "Hint", "TKVRHintProperty"},
    {"TCaption", nullptr, nullptr, "TKVRStdCaptionProperty"},
    {"TFont", nullptr, nullptr, "TKVRFontProperty"},
    {"ByteBool", nullptr, nullptr, "TKVRBoolProperty"},
    {"Boolean", nullptr, nullptr, "TKVRBooleanProperty"},
    {"LongBool", nullptr, nullptr, "TKVRBoolProperty"},
    {"WordBool", nullptr, nullptr, "TKVRBoolProperty"},
};
// One switch registers the same set editor once for each of these ten types, in this order.
const char* const SetTypes[] = {"TFontStyles",        "TBorderIcons",        "TMenuAnimation",
                                "TAnchors",           "TGridOptions",        "TOpenOptions",
                                "TFontDialogOptions", "TColorDialogOptions", "TPrintDialogOptions",
                                "TFindOptions"};

// The bits are tested in the order of registration, not of their values: 1, 8, 4, 2, 16, 32, 64.
// Mask 65 is 64 + 1 and gives the brush followed by the ten set types, 11 entries; mask 127 gives
// 1 + 4 + 4 + 10 = 19.
std::vector<TExpectedRegistration> Expected(int mask) {
    std::vector<TExpectedRegistration> out;
    if (mask & 1) out.push_back(Brush);
    if (mask & 8) out.push_back(Texts[0]);
    if (mask & 4) out.push_back(Texts[1]);
    if (mask & 2) out.push_back(Texts[2]);
    if (mask & 16) out.push_back(Texts[3]);
    if (mask & 32)
        for (int i = 4; i < 8; ++i)
            out.push_back(Texts[i]);
    if (mask & 64)
        for (const char* type : SetTypes)
            out.push_back({type, nullptr, nullptr, "TKVRSetProperty"});
    return out;
}

// A registration that is not limited to a class or a property name has a null there. Turning it
// into "(any)" lets it be compared with the null pointers of the table.
std::string Text(const TJsonValue& v) {
    return v.IsNull() ? "(any)" : v.S;
}

const TJsonValue* Row(const TJsonValue& json, const std::string& path) {
    for (const TJsonValue& row : json["rows"].Items)
        if (row["path"].S == path) return &row;
    return nullptr;
}

} // namespace

TEST_F(CliTest, RegistrationsFollowTheOptionMask) {
    // Besides all switches and none, the masks try one alone, two that are not neighbours, and
    // 128, a bit that belongs to no switch and so must register nothing.
    for (int mask : {127, 0, 1, 65, 128}) {
        SetMask(mask);
        TKvrideResult r = Binary({"registrations", "--json"});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        const TJsonValue json = r.Json();
        // The pointers refer to entries of the parsed result, which lives until the end of this
        // pass. Only property editors of kvrshared are collected, since other packages'
        // registrations do not follow this table.
        std::vector<const TJsonValue*> made;
        for (const TJsonValue& reg : json["registrations"].Items)
            if (reg["kind"].S == "PropertyEditor" && reg["package"].S == "kvrshared")
                made.push_back(&reg);
        const std::vector<TExpectedRegistration> expected = Expected(mask);
        // The sizes must agree before the loop, which uses one index for both lists. Comparing by
        // index also checks the order of registration.
        ASSERT_EQ(made.size(), expected.size()) << "mask " << mask;
        for (size_t i = 0; i < expected.size(); ++i) {
            const TJsonValue& reg = *made[i];
            const TExpectedRegistration& e = expected[i];
            EXPECT_EQ(reg["propertyType"].S, e.PropertyType) << mask << " #" << i;
            EXPECT_EQ(Text(reg["componentClass"]), e.ComponentClass ? e.ComponentClass : "(any)")
                << mask << " #" << i;
            EXPECT_EQ(Text(reg["propertyName"]), e.PropertyName ? e.PropertyName : "(any)")
                << mask << " #" << i;
            EXPECT_EQ(reg["editorClass"].S, e.EditorClass) << mask << " #" << i;
        }
    }
}

// The same rows are looked up with all switches on and with all off, so each enhanced editor is
// set against the platform's editor for the same property. The values show the difference too:
// Font reads "MS Sans Serif, 8" with one and "(TFont)" with the other. Attributes of -1 are not
// checked.
TEST_F(CliTest, DemoLabelIsServedByTheEnhancedEditorsOnlyWhenSwitchedOn) {
    struct TCase {
        int Mask;
        const char* Component;
        const char* Path;
        const char* Editor;
        int Attributes;
        const char* Value; // nullptr: not checked
    } cases[] = {
        {127, "Label1", "Caption", "TKVRStdCaptionProperty", 156, "Hello, designer"},
        {127, "Label1", "Hint", "TKVRHintProperty", 140, "Short|Long part"},
        {127, "Edit1", "ImeName", "TKVRStringProperty", 140, nullptr},
        {127, "Label1", "Font", "TKVRFontProperty", -1, "MS Sans Serif, 8"},
        {127, "Label1", "ShowHint", "TKVRBooleanProperty", -1, "False"},
        {127, "Label1", "Font.Style.fsBold", "TKVRSetElementProperty", -1, "True"},
        {127, "Shape1", "Brush", "TKVRBrushProperty", 14, nullptr},
        {0, "Label1", "Caption", "TCaptionProperty", -1, "Hello, designer"},
        {0, "Label1", "Hint", "TStringProperty", -1, "Short|Long part"},
        {0, "Edit1", "ImeName", "TStringProperty", -1, nullptr},
        {0, "Label1", "Font", "TFontProperty", -1, "(TFont)"},
        {0, "Label1", "ShowHint", "TEnumProperty", -1, "False"},
        {0, "Label1", "Font.Style.fsBold", "TSetElementProperty", -1, "True"},
        {0, "Shape1", "Brush", "TClassProperty", -1, nullptr},
    };
    for (int mask : {127, 0}) {
        SetMask(mask);
        for (const char* component : {"Label1", "Edit1", "Shape1"}) {
            // One run for each mask and component serves all the table rows that match them,
            // instead of starting a process for every row.
            std::vector<std::string> args = {"inspect", "@demo", "--select", component, "--json"};
            // Turned into a string so that the text is compared and not the addresses of two
            // literals. Label1 needs the expansion because the table asks for Font.Style.fsBold, a
            // row two levels down.
            if (component == std::string("Label1"))
                args.insert(args.end(), {"--expand", "Font.Style"});
            TKvrideResult r = Binary(args);
            ASSERT_EQ(r.ExitCode, 0) << r.Err;
            const TJsonValue j = r.Json();
            for (const TCase& c : cases) {
                if (c.Mask != mask || c.Component != std::string(component)) continue;
                const TJsonValue* row = Row(j, c.Path);
                ASSERT_TRUE(row) << mask << " " << c.Path;
                EXPECT_EQ((*row)["editor"].S, c.Editor) << mask << " " << c.Path;
                if (c.Attributes >= 0) {
                    EXPECT_EQ((*row)["attributes"]["value"].N, c.Attributes) << c.Path;
                }
                if (c.Value) {
                    EXPECT_EQ((*row)["value"].S, c.Value) << mask << " " << c.Path;
                }
            }
        }
    }
}

// The hint is split at the bar for the dialog and joined again on OK. With an empty long part, or
// one of spaces only, the bar is dropped: "Ends in bar|" becomes "Ends in bar". The long part "
// word " keeps its spaces. In a script, \n stands for a line break, stored as carriage return and
// line feed, and \; for a semicolon that does not end the step.
TEST_F(CliTest, TextEditorsThroughTheirDialogAndTheScriptedUser) {
    SetMask(127);
    struct TCase {
        const char* Property;
        const char* Initial; // Label1's hint or caption in the form file
        const char* Script;
        const char* Expected;
        bool Modified;
    } cases[] = {
        // The hint editor: short part in the memo, long part in lh.
        {"Hint", "Short|Long part", "click ok", "Short|Long part", true},
        {"Hint", "No bar here", "click ok", "No bar here", true},
        {"Hint", "Ends in bar|", "click ok", "Ends in bar", true},
        {"Hint", "Short|Long part", "text lh=   ;click ok", "Short", true},
        {"Hint", "Short|Long part", "text lh= word ;click ok", "Short| word ", true},
        {"Hint", "Short|Long part", "text str=one\\ntwo;click ok", "one\r\ntwo|Long part", true},
        {"Hint", "Short|Long part", "text str=typed;key Return", "typed|Long part", true},
        {"Hint", "Short|Long part", "text str=changed;click cancel", "Short|Long part", false},
        {"Hint", "Short|Long part", "text lh=gone;key Escape", "Short|Long part", false},
        {"Hint", "Short|Long part", "text str=changed;close", "Short|Long part", false},
        // The caption editor, through the string editor dialog.
        {"Caption", "Hello", "click ok", "Hello", true},
        {"Caption", "Hello", "text str=New text;click ok", "New text", true},
        {"Caption", "Hello", "text str=a\\nb;click ok", "a\r\nb", true},
        {"Caption", "Hello", "text str=x\\;y;click ok", "x;y", true},
        {"Caption", "Hello", "text str=Changed;click cancel", "Hello", false},
    };
    for (const TCase& c : cases) {
        // This has to match the property's line in the demo form exactly, because the replacement
        // puts the case's initial text in its place.
        const std::string from =
            std::string(c.Property) + " = '" +
            (c.Property == std::string("Hint") ? "Short|Long part" : "Hello, designer") + "'";
        const std::string form =
            DemoFormFile(from, std::string(c.Property) + " = '" + c.Initial + "'");
        TKvrideResult r = Binary({"edit", form, "--select", "Label1", "--property", c.Property,
                                  "--answer", c.Script, "--json"});
        ASSERT_EQ(r.ExitCode, 0) << c.Script << "\n" << r.Err;
        const TJsonValue j = r.Json();
        EXPECT_EQ(j["values"][0]["value"].S, c.Expected) << c.Property << ": " << c.Script;
        // OK counts as a modification even when the text is the same as before, as in the first
        // row; Cancel, Escape and closing the window do not.
        EXPECT_EQ(j["modified"].B, c.Modified) << c.Property << ": " << c.Script;
        ASSERT_EQ(j["dialogs"].Items.size(), 1u) << c.Script;
        EXPECT_EQ(j["dialogs"][0]["class"].S, "TKVRStrEditorDlg");
        EXPECT_EQ(j["dialogs"][0]["caption"].S,
                  c.Property == std::string("Hint") ? "Hint-Editor" : "String-Editor");
        // The dialog ends with 1 for OK and 2 for Cancel. Since the cases that modify the form are
        // just those closed with OK, the expected result follows from that flag.
        EXPECT_EQ(j["dialogs"][0]["modalResult"].N, c.Modified ? 1 : 2) << c.Script;
        EXPECT_FALSE(j["abandoned"].B) << c.Script;
        EXPECT_TRUE(r.Err.empty()) << r.Err;
    }
}

// The script types a text but has no step that closes the dialog. The dialog is then ended as if
// cancelled, so the typed text is lost and the hint keeps its value. That is reported as abandoned
// and on stderr, but the exit code stays 0.
TEST_F(CliTest, AScriptThatLeavesTheDialogOpenCancelsItAndSaysSo) {
    SetMask(127);
    TKvrideResult r = Binary({"edit", "@demo", "--select", "Label1", "--property", "Hint",
                              "--answer", "text str=never written", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const TJsonValue j = r.Json();
    EXPECT_EQ(j["values"][0]["value"].S, "Short|Long part");
    EXPECT_FALSE(j["modified"].B);
    EXPECT_TRUE(j["abandoned"].B);
    EXPECT_EQ(j["dialogs"][0]["modalResult"].N, 2);
    EXPECT_NE(r.Err.find("still open; it was closed with Cancel (2)"), std::string::npos) << r.Err;
}

// The script changes the long part alone. The short part in the dialog comes from Label1, so Edit1
// receives "Short|shared" as a whole, whatever hint it had before.
TEST_F(CliTest, HintEditorWritesEverySelectedComponent) {
    SetMask(127);
    const std::string saved = (Temp.Path / "both.dfm").string();
    TKvrideResult r = Binary({"edit", "@demo", "--select", "Label1,Edit1", "--property", "Hint",
                              "--answer", "text lh=shared;click ok", "--save", saved, "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const TJsonValue j = r.Json();
    ASSERT_EQ(j["values"].Items.size(), 2u);
    // The dialog shows the first component's hint and writes all of them.
    EXPECT_EQ(j["values"][0]["value"].S, "Short|shared");
    EXPECT_EQ(j["values"][1]["value"].S, "Short|shared");
    EXPECT_NE(ReadFileText(saved).find("Hint = 'Short|shared'"), std::string::npos);
}

// Steps go to the dialog that is open at the time: after btnColor they act on the colour dialog
// until it closes, and then on the brush dialog again. In the second case a style is picked and
// both dialogs are cancelled, so the old style must remain.
TEST_F(CliTest, BrushDialogWithTheColourDialogOpenedFromIt) {
    SetMask(127);
    struct TCase {
        const char* Script;
        const char* Style;
        bool Modified;
        size_t Dialogs;
    } cases[] = {
        // The list's centre row is the fifth style; the colour dialog takes the steps between.
        {"click lbStyle;click btnColor;click btnOK;click ok", "bsFDiagonal", true, 2},
        {"click lbStyle;click btnColor;key Escape;click cancel", "bsDiagCross", false, 2},
        {"click lbStyle;click cancel", "bsDiagCross", false, 1},
    };
    for (const TCase& c : cases) {
        const std::string saved = (Temp.Path / "brush.dfm").string();
        TKvrideResult r = Binary({"edit", "@demo", "--select", "Shape1", "--property", "Brush",
                                  "--answer", c.Script, "--save", saved, "--json"});
        ASSERT_EQ(r.ExitCode, 0) << c.Script << "\n" << r.Err;
        const TJsonValue j = r.Json();
        EXPECT_EQ(j["modified"].B, c.Modified) << c.Script;
        ASSERT_EQ(j["dialogs"].Items.size(), c.Dialogs) << c.Script;
        EXPECT_EQ(j["dialogs"][0]["class"].S, "TKVRBrushDlg");
        // The last case never opens the colour dialog, so there is no second entry to look at.
        if (c.Dialogs > 1) {
            EXPECT_EQ(j["dialogs"][1]["caption"].S, "Color");
        }
        // The file is saved in the cancelled cases as well, so reading it back shows what the
        // brush really holds after each script.
        TKvrideResult after =
            Binary({"inspect", saved, "--select", "Shape1", "--expand", "Brush", "--json"});
        ASSERT_EQ(after.ExitCode, 0) << after.Err;
        EXPECT_EQ((*Row(after.Json(), "Brush.Style"))["value"].S, c.Style) << c.Script;
        // The colour stays the same in every case: the script confirms the colour dialog without
        // choosing another one, so only the style differs.
        EXPECT_EQ((*Row(after.Json(), "Brush.Color"))["value"].S, "clNavy") << c.Script;
    }
}

// The enhanced editor changes how the value is shown but still opens the platform's font dialog.
// The script changes the size from 8 to 12, which shows in the value.
TEST_F(CliTest, FontEditorKeepsThePlatformsFontDialog) {
    SetMask(127);
    const std::string saved = (Temp.Path / "font.dfm").string();
    TKvrideResult r =
        Binary({"edit", "@demo", "--select", "Label1", "--property", "Font", "--answer",
                "click cbItalic;text edSize=12;click btnOK", "--save", saved, "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const TJsonValue j = r.Json();
    EXPECT_EQ(j["editor"].S, "TKVRFontProperty");
    EXPECT_EQ(j["values"][0]["value"].S, "MS Sans Serif, 12");
    EXPECT_TRUE(j["modified"].B);
    TKvrideResult after =
        Binary({"inspect", saved, "--select", "Label1", "--expand", "Font.Style", "--json"});
    ASSERT_EQ(after.ExitCode, 0) << after.Err;
    // The label was bold already. The click on the italic box adds to the set and does not replace
    // it, so both styles must be in the saved file.
    EXPECT_EQ((*Row(after.Json(), "Font.Style"))["value"].S, "[fsBold,fsItalic]");
}
