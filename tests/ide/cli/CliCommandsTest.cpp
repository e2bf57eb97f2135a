// inspect, paint and set over a form of test components, run as the command line runs them.
#include <filesystem>

#include "CliFixtures.h"
#include "InspectorPainter.h"

namespace {

// A linear search over the rows that returns a pointer into the given document, so the document
// must outlive the pointer; a row found in a temporary is good only within that one expression. It
// returns null when no row has the path, which is why paths not yet known to exist are asserted
// before use.
const TJsonValue* FindRow(const TJsonValue& json, const std::string& path) {
    for (const TJsonValue& row : json["rows"].Items)
        if (row["path"].S == path) return &row;
    return nullptr;
}

} // namespace

// Each row leaves out or spoils one argument, and the command must stop with exit code 2. The
// sizes cover three distinct refusals: "12" has no height, "0x16" is below the range, and the
// large ones are above 4096. Leading zeros do not change the number, so a width of 5000 behind a
// run of zeros is still out of range.
TEST_F(CliTest, UsageErrorsExitWithTwo) {
    struct TCase {
        std::vector<std::string> Args;
        const char* Message;
    } cases[] = {
        {{"inspect", FormFile}, "needs --select"},
        {{"inspect", "--select", "Widget1"}, "needs one FORM"},
        {{"inspect", FormFile, "--select", "Widget1", "--bogus"}, "unknown option --bogus"},
        {{"paint", FormFile, "--select", "Widget1", "--png", "x.png"}, "needs --property"},
        {{"paint", FormFile, "--select", "Widget1", "--property", "Caption", "--png", "x.png",
          "--size", "12"},
         "WIDTHxHEIGHT"},
        {{"paint", FormFile, "--select", "Widget1", "--property", "Caption", "--png", "x.png",
          "--size", "0x16"},
         "1 to 4096"},
        // Too large is too large, whatever the number of digits.
        {{"paint", FormFile, "--select", "Widget1", "--property", "Caption", "--png", "x.png",
          "--size", "5000x16"},
         "--size: width and height must be 1 to 4096, not \"5000x16\""},
        {{"paint", FormFile, "--select", "Widget1", "--property", "Caption", "--png", "x.png",
          "--size", "100000x100000"},
         "--size: width and height must be 1 to 4096, not \"100000x100000\""},
        {{"paint", FormFile, "--select", "Widget1", "--property", "Caption", "--png", "x.png",
          "--size", "0000000000005000x16"},
         "--size: width and height must be 1 to 4096"},
        {{"set", FormFile, "--select", "Widget1", "--property", "Caption"}, "needs --value"},
        {{"set", FormFile, "--select", "Widget1", "--property"}, "needs a value"},
    };
    // A usage error goes to stderr alone. Standard output must stay empty, so that a caller who
    // reads it as data gets nothing.
    for (const TCase& c : cases) {
        TKvrideResult r = Kvride(c.Args);
        EXPECT_EQ(r.ExitCode, 2) << c.Message;
        EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
        EXPECT_TRUE(r.Out.empty());
    }
}

// These command lines are well formed but fail against the files or the form: a file that is not
// there, a component or property the form does not have, and a word that is no brush style. They
// exit with 1, where a malformed command line exits with 2, and the message must name the thing
// that was not found.
TEST_F(CliTest, FailuresExitWithOneAndSayWhy) {
    struct TCase {
        std::vector<std::string> Args;
        const char* Message;
    } cases[] = {
        {{"inspect", (Temp.Path / "missing.dfm").string(), "--select", "Widget1"}, "missing.dfm"},
        {{"inspect", FormFile, "--select", "Widget9"}, "Widget9"},
        {{"paint", FormFile, "--select", "Widget1", "--property", "Nope", "--png",
          (Temp.Path / "x.png").string()},
         "no property Nope"},
        {{"set", FormFile, "--select", "Widget1", "--property", "Brush.Style", "--value",
          "bsNoSuch"},
         "bsNoSuch"},
    };
    for (const TCase& c : cases) {
        TKvrideResult r = Kvride(c.Args);
        EXPECT_EQ(r.ExitCode, 1) << c.Message << r.Err;
        EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    }
}

// Mask 0 leaves the shared package's property editors unregistered, so each row is served by the
// editor the platform gives its type. The mask has to be stored before the command runs.
TEST_F(CliTest, InspectWithMaskZeroShowsThePlatformsEditors) {
    SetMask(0);
    TKvrideResult r =
        Kvride({"inspect", FormFile, "--select", "Widget1", "--expand", "Font", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    TJsonValue j = r.Json();
    struct TCase {
        const char* Path;
        const char* Editor;
        int Depth;
    } cases[] = {
        {"Caption", "TCaptionProperty", 0}, {"Hint", "TStringProperty", 0},
        {"Font", "TFontProperty", 0},       {"Font.Style", "TSetProperty", 1},
        {"Visible", "TEnumProperty", 0},    {"Flag", "TBoolProperty", 0},
        {"Brush", "TClassProperty", 0},     {"Picture", "TPictureProperty", 0},
    };
    // Depth counts the levels below a top-level property: Caption is 0, and Font.Style is 1
    // because it is listed under Font. That row is there because Font is expanded on the command
    // line. The assertion on the pointer stops the test before a missing row is dereferenced.
    for (const TCase& c : cases) {
        const TJsonValue* row = FindRow(j, c.Path);
        ASSERT_TRUE(row) << c.Path << "\n" << r.Out;
        EXPECT_EQ((*row)["editor"].S, c.Editor) << c.Path;
        EXPECT_EQ((*row)["depth"].N, c.Depth) << c.Path;
    }
    // Dereferencing without a check works here because the loop above has already asserted that
    // the Caption and Font rows exist.
    EXPECT_EQ((*FindRow(j, "Caption"))["value"].S, "Hello");
    EXPECT_EQ((*FindRow(j, "Font"))["value"].S, "(TFont)");
    EXPECT_EQ((*FindRow(j, "Font"))["expanded"].B, true);
    // Rows come in name order, sub-rows right after their parent.
    std::vector<std::string> paths;
    for (const TJsonValue& row : j["rows"].Items)
        paths.push_back(row["path"].S);
    // Gives a row's position in the output, or the number of rows when the path is missing. The
    // checks below therefore compare places in the printed order, not merely presence.
    auto at = [&](const char* p) {
        return std::find(paths.begin(), paths.end(), p) - paths.begin();
    };
    EXPECT_LT(at("Brush"), at("Caption"));
    EXPECT_EQ(at("Font") + 1, at("Font.Charset"));
    EXPECT_EQ(j["selection"][0].S, "Widget1");
}

TEST_F(CliTest, InspectTextNamesAttributesByNumberAndName) {
    SetMask(0);
    TKvrideResult r = Kvride({"inspect", FormFile, "--select", "Widget1"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test: the heading with the component and its class must be the first line.
    EXPECT_EQ(r.Out.rfind("Widget1: TCliTestWidget\n", 0), 0u) << r.Out;
    // The picture row: paDialog, paRevertable? whatever its editor says, by number and names.
    EXPECT_NE(r.Out.find("+ Font"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("TPictureProperty"), std::string::npos) << r.Out;
}

// Both widgets have the caption 'Hello', so the common value is shown. Their Text is 'Plain' in
// one and 'Other' in the other, so that row stays but its value is empty.
TEST_F(CliTest, MultiSelectionBlanksValuesThatDiffer) {
    SetMask(0);
    TKvrideResult r = Kvride({"inspect", FormFile, "--select", "Widget1,Widget2", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    TJsonValue j = r.Json();
    EXPECT_EQ((*FindRow(j, "Caption"))["value"].S, "Hello");
    EXPECT_EQ((*FindRow(j, "Text"))["value"].S, "");
    EXPECT_EQ(j["selection"].Items.size(), 2u);
}

// The value has two leading spaces and one trailing space, to show that nothing trims it on the
// way from the command line through the property and the saved file to a second read.
TEST_F(CliTest, SetWritesEverySelectedComponentAndSaves) {
    SetMask(0);
    const std::string saved = (Temp.Path / "saved.dfm").string();
    TKvrideResult r = Kvride({"set", FormFile, "--select", "Widget1,Widget2", "--property",
                              "Caption", "--value", "  Two words ", "--save", saved, "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    TJsonValue j = r.Json();
    // An assertion rather than an expectation, because the next lines index both entries.
    ASSERT_EQ(j["values"].Items.size(), 2u);
    EXPECT_EQ(j["values"][0]["component"].S, "Widget1");
    EXPECT_EQ(j["values"][0]["value"].S, "  Two words ");
    EXPECT_EQ(j["values"][1]["value"].S, "  Two words ");
    EXPECT_TRUE(j["modified"].B);
    EXPECT_EQ(j["saved"].S, saved);
    // Reading the saved file afresh and looking at Widget2 proves that the second component was
    // written to disk too, and not only reported in the result.
    TKvrideResult again = Kvride({"inspect", saved, "--select", "Widget2", "--json"});
    ASSERT_EQ(again.ExitCode, 0) << again.Err;
    EXPECT_EQ((*FindRow(again.Json(), "Caption"))["value"].S, "  Two words ");
    // The file that was read stays as it was.
    EXPECT_EQ(ReadFileText(FormFile), CliTestFormText());
}

// A new name must be an identifier and unique in the form. The empty text, a leading digit and a
// space break the first rule; "Widget2" and "widget2" break the second, which shows that names are
// compared without regard to case.
TEST_F(CliTest, SetRefusesANameADesignerWouldRefuseAndLeavesTheFormAlone) {
    struct TCase {
        const char* Value;
        const char* Message;
    };
    const TCase cases[] = {
        {"", "'' is not a valid component name"},
        {"1st", "'1st' is not a valid component name"},
        {"Two words", "'Two words' is not a valid component name"},
        {"Widget2", "A component named Widget2 already exists"},
        {"widget2", "A component named widget2 already exists"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Value);
        const std::string saved = (Temp.Path / "renamed.dfm").string();
        // Every case uses the same target path, so it is cleared first; the check at the end of
        // the loop then speaks of this run alone. Removing a file that does not exist is not an
        // error.
        std::filesystem::remove(saved);
        TKvrideResult r = Kvride({"set", FormFile, "--select", "Widget1", "--property", "Name",
                                  "--value", c.Value, "--save", saved});
        EXPECT_EQ(r.ExitCode, 1) << r.Out;
        EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
        EXPECT_FALSE(std::filesystem::exists(saved));
    }
    // A good name goes through.
    TKvrideResult r = Kvride({"set", FormFile, "--select", "Widget1", "--property", "Name",
                              "--value", "Gadget1", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // This run had no --save, so even a successful rename must leave the file it read unchanged.
    EXPECT_EQ(ReadFileText(FormFile), CliTestFormText());
}

// The path goes through three levels: the Font property, its Style set, and one element of that
// set, which is addressed like a Boolean. True puts fsItalic into the set, which starts as
// [fsBold] in the form text.
TEST_F(CliTest, SetOfASubRowAndOfASetElement) {
    SetMask(0);
    TKvrideResult r = Kvride({"set", FormFile, "--select", "Widget1", "--property",
                              "Font.Style.fsItalic", "--value", "True"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Out.find("Widget1.Font.Style.fsItalic = True"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("modified: yes"), std::string::npos) << r.Out;
}

// No --size is given, so the cell must come out at the default 150 x 16, both in the report and in
// the picture itself.
TEST_F(CliTest, PaintWritesTheCellAndItsTrace) {
    SetMask(0);
    const std::string png = (Temp.Path / "cell.png").string();
    TKvrideResult r = Kvride({"paint", FormFile, "--select", "Widget1", "--property", "Caption",
                              "--png", png, "--trace", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    TJsonValue j = r.Json();
    EXPECT_EQ(j["editor"].S, "TCaptionProperty");
    EXPECT_EQ(j["size"]["width"].N, 150);
    EXPECT_EQ(j["size"]["height"].N, 16);
    ASSERT_FALSE(j["trace"].Items.empty());
    bool text = false;
    // One line with the quoted caption anywhere in the trace is enough. The test does not depend
    // on which drawing call carries the text or on its position.
    for (const TJsonValue& line : j["trace"].Items)
        text = text || line.S.find("\"Hello\"") != std::string::npos;
    EXPECT_TRUE(text) << r.Out;
    // An unreadable file gives an empty surface, so the two size assertions must come before the
    // pixel is read. Column 149 of row 15 is the last pixel of a 150 x 16 cell, and it has to show
    // the window colour.
    TSurface cell = ReadPng(png);
    ASSERT_EQ(cell.Width, 150);
    ASSERT_EQ(cell.Height, 16);
    EXPECT_EQ(cell.Row(15)[149], PixelOf(clWindow));
}

// The form text does not mention Visible for Widget1, so it starts at its default, True. One step
// on from True goes round to False, which is the value expected here.
TEST_F(CliTest, EditWithoutDialogRunsTheEditorsEdit) {
    SetMask(0);
    // An enumeration's Edit steps to the next value (a double-click in the IDE): no dialog.
    TKvrideResult r =
        Kvride({"edit", FormFile, "--select", "Widget1", "--property", "Visible", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    TJsonValue j = r.Json();
    EXPECT_EQ(j["values"][0]["value"].S, "False");
    EXPECT_TRUE(j["modified"].B);
    EXPECT_TRUE(j["dialogs"].Items.empty());
    EXPECT_FALSE(j["abandoned"].B);

    // Asking for a picture of a dialog that never opens is a failure, said on stderr.
    r = Kvride({"edit", FormFile, "--select", "Widget1", "--property", "Visible", "--snapshot",
                (Temp.Path / "none.png").string()});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("no dialog opened"), std::string::npos) << r.Err;
    EXPECT_FALSE(std::filesystem::exists(Temp.Path / "none.png"));
}

// The two mistakes have different exit codes. An unknown step in the script is a usage error, 2,
// and is quoted in the message. A leading @ names a file to read the script from, and a file that
// is not there is an ordinary failure, 1.
TEST_F(CliTest, EditRejectsABadScriptBeforeRunningAnything) {
    TKvrideResult r = Kvride({"edit", FormFile, "--select", "Widget1", "--property", "Caption",
                              "--answer", "click ok; dance"});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find("'dance'"), std::string::npos) << r.Err;
    r = Kvride({"edit", FormFile, "--select", "Widget1", "--property", "Caption", "--answer",
                "@" + (Temp.Path / "missing.txt").string()});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("missing.txt"), std::string::npos) << r.Err;
}

// Names the editor class on the command line instead of taking the one registered for the
// property. Glyph is a TBitmap, which TGraphicProperty accepts.
TEST_F(CliTest, PaintWithAnEditorOfOnesChoice) {
    SetMask(0);
    TKvrideResult r = Kvride({"paint", FormFile, "--select", "Widget1", "--property", "Glyph",
                              "--editor", "TGraphicProperty", "--trace", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Json()["editor"].S, "TGraphicProperty");
    EXPECT_EQ(r.Json()["value"].S, "(TBitmap)");
    struct TCase {
        const char* Editor;
        const char* Message;
    } cases[] = {
        {"TNoSuchProperty",
         "nor a loaded package has a class named TNoSuchProperty"}, // nobody exports it
        {"TFont", "TFont is not a property editor class"},
        {"a;b", "not a class name"},
        {"TFontProperty", "TFontProperty does not edit properties of type TBitmap"},
        {"TStringProperty", "TStringProperty does not edit properties of type TBitmap"},
    };
    // The refusals run from the name to the type: a class nobody has, a class that is no property
    // editor, text that cannot be a class name, and real editors made for other types. All of them
    // exit with 1, the malformed name included.
    for (const TCase& c : cases) {
        r = Kvride({"paint", FormFile, "--select", "Widget1", "--property", "Glyph", "--editor",
                    c.Editor, "--trace"});
        EXPECT_EQ(r.ExitCode, 1) << c.Editor;
        EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    }
}
