// kvride without a command: the demo writes the pictures it lists.
#include <filesystem>

#include "CliFixtures.h"

// Mask 127 turns on all seven editor switches, so every dialog has an editor to open it, and both
// the failures and the skipped lists must be empty.
TEST_F(CliTest, DemoWritesAndListsItsPictures) {
    SetMask(127);
    const std::string out = (Temp.Path / "demo").string();
    TKvrideResult r = Binary({"--out", out, "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const TJsonValue j = r.Json();
    EXPECT_TRUE(j["failures"].Items.empty());
    EXPECT_TRUE(j["skipped"].Items.empty());
    std::vector<std::string> names;
    for (const TJsonValue& w : j["written"].Items) {
        const std::filesystem::path file = w["file"].S;
        names.push_back(file.filename().string());
        // The form file is in the list as well but is no picture, so only its name is kept. Each
        // PNG is decoded, and a width of 0 would mean that it could not be read.
        if (file.extension() != ".png") continue;
        const TSurface picture = ReadPng(file.string());
        EXPECT_GT(picture.Width, 0) << file;
    }
    const std::vector<std::string> expected = {"inspector-label.png",
                                               "inspector-shape.png",
                                               "inspector-form.png",
                                               "cell-font.png",
                                               "cell-boolean.png",
                                               "cell-set.png",
                                               "cell-picture.png",
                                               "cell-brush.png",
                                               "dialog-string-editor.png",
                                               "dialog-hint-editor.png",
                                               "palette-kvr-sys-info.png",
                                               "dialog-view-info.png",
                                               "dialog-select-options.png",
                                               "dialog-vantor-about.png",
                                               "demo.dfm"};
    // The whole list is compared, order included. A picture that is added, dropped or moved in the
    // demo has to be changed here as well.
    EXPECT_EQ(names, expected);
    // The form it wrote is one the other commands take.
    TKvrideResult inspected = Binary({"inspect", out + "/demo.dfm", "--select", "Label1"});
    ASSERT_EQ(inspected.ExitCode, 0) << inspected.Err;
    EXPECT_NE(inspected.Out.find("TKVRStdCaptionProperty"), std::string::npos) << inspected.Out;
    // The dialog pictures show the dialogs at their size: a client area of 490 x 201.
    const TSurface hint = ReadPng(out + "/dialog-hint-editor.png");
    // Lower bounds rather than exact sizes, since the picture may take in more than the client
    // area.
    EXPECT_GE(hint.Width, 490);
    EXPECT_GE(hint.Height, 201);
    ASSERT_EQ(j["inspectors"].Items.size(), 3u);
    EXPECT_EQ(j["inspectors"][0]["component"].S, "Label1");
    // The package list is written to the folder, yet it is not among the files compared above.
    EXPECT_TRUE(std::filesystem::exists(out + "/packages.json"));

    // As text it ends with the list of files.
    TKvrideResult text = Binary({"--out", out});
    ASSERT_EQ(text.ExitCode, 0) << text.Err;
    // The expected text runs from the heading into the first entry, so it also fixes the two-space
    // indent and shows that the label's picture comes first.
    EXPECT_NE(text.Out.find("wrote:\n  " + out + "/inspector-label.png\n"), std::string::npos)
        << text.Out;
}

// With mask 0 the platform's editors serve these properties, and they have no such dialogs to
// picture. The demo counts the pictures as skipped, not failed, so the exit code stays 0. The
// reasons go to stderr even when the result is asked for as JSON.
TEST_F(CliTest, DemoWithTheTextEditorsOffSaysWhyDialogsAreMissing) {
    SetMask(0);
    const std::string out = (Temp.Path / "plain").string();
    TKvrideResult r = Binary({"--out", out, "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const TJsonValue j = r.Json();
    // The two text editors' dialogs and the check-list dialog of the set switch.
    EXPECT_EQ(j["skipped"].Items.size(), 3u);
    EXPECT_NE(r.Err.find("TCaptionProperty serves it and has no dialog"), std::string::npos)
        << r.Err;
    EXPECT_NE(r.Err.find("no picture of the check-list dialog of KVRSysMemory1.DisplayInfos: "
                         "TSetProperty serves it"),
              std::string::npos)
        << r.Err;
    // The About dialog does not depend on the editor switches, and cells are painted by whichever
    // editor serves the property. Only the text editor's dialog is absent.
    EXPECT_TRUE(std::filesystem::exists(out + "/dialog-vantor-about.png"));
    EXPECT_FALSE(std::filesystem::exists(out + "/dialog-string-editor.png"));
    EXPECT_TRUE(std::filesystem::exists(out + "/cell-font.png"));
}

// No mask is set here, so the default options apply, and with them the hint editor's dialog is
// still pictured. Only the pictures that need the other package are left out, with a reason on
// stderr.
TEST_F(CliTest, DemoWithoutTheSystemInformationPackageSaysSo) {
    // The package folder holds kvrshared alone.
    const std::filesystem::path packages = Temp.Path / "packages";
    std::filesystem::create_directory(packages);
    std::filesystem::create_symlink(std::filesystem::path(BinFolder()) / "libkvrshared.so",
                                    packages / "libkvrshared.so");
    const std::string out = (Temp.Path / "shared-only").string();
    TKvrideResult r = Kvride({"--packages", packages.string(), "--out", out, "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Err.find("no pictures of the system-information package: kvrsysdsgn is not in "
                         "the package folder"),
              std::string::npos)
        << r.Err;
    EXPECT_FALSE(std::filesystem::exists(out + "/palette-kvr-sys-info.png"));
    EXPECT_TRUE(std::filesystem::exists(out + "/dialog-hint-editor.png"));
}

// An empty folder is a warning and not an error: both commands still finish with 0, using the
// platform's editors.
TEST_F(CliTest, AnEmptyPackageFolderIsWarnedAboutAndTheDemoSaysWhyDialogsAreMissing) {
    const std::filesystem::path packages = Temp.Path / "no-packages";
    std::filesystem::create_directory(packages);
    const std::string out = (Temp.Path / "bare").string();
    const std::string warned = "kvride: warning: the package kvrshared was expected and not "
                               "found in the package folders (" +
                               packages.string() + ")";
    struct TCase {
        std::vector<std::string> Args;
        bool SysInfoWarned;
    };
    const TCase cases[] = {
        {{"--packages", packages.string(), "inspect", "@demo", "--select", "Label1"}, false},
        {{"--packages", packages.string(), "--out", out}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.back());
        TKvrideResult r = Kvride(c.Args);
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        EXPECT_NE(r.Err.find(warned), std::string::npos) << r.Err;
        // Looks for the second package's warning and compares the answer with the table.
        // Inspecting does not expect that package, while the demo does because it pictures a
        // component from it.
        EXPECT_EQ(r.Err.find("the package kvrsysdsgn was expected") != std::string::npos,
                  c.SysInfoWarned)
            << r.Err;
    }
    TKvrideResult r = Kvride({"--packages", packages.string(), "--out", out});
    EXPECT_NE(r.Err.find("no picture of the string editor dialog of Label1.Caption: "
                         "TCaptionProperty serves it and has no dialog (the package kvrshared "
                         "is not loaded)"),
              std::string::npos)
        << r.Err;
    // The explanation must fit the cause. The package is not loaded, so a hint about its switch
    // would send the user the wrong way.
    EXPECT_EQ(r.Err.find("is its switch off"), std::string::npos) << r.Err;
}

// The answer "list" prints the controls of the dialog that opens, which tells a script's author
// the names to use: the memo is listed as str, the name that steps such as "text str=..." refer
// to. The run still ends with 0.
TEST_F(CliTest, AnswerListPrintsTheFirstDialogsControls) {
    TKvrideResult r = Kvride(
        {"edit", "@demo", "--select", "Label1", "--property", "Caption", "--answer", "list"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Out.find("str (TMemo, "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("(TButton, \"OK\")"), std::string::npos) << r.Out;
}

// A plain file stands where the parent folder should be, so creating a folder below it fails
// whatever the user's permissions are.
TEST_F(CliTest, DemoFolderThatCannotBeMadeIsAnError) {
    const std::string file = (Temp.Path / "a-file").string();
    WriteFileText(file, "x");
    TKvrideResult r = Binary({"--out", file + "/sub"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("Cannot create the folder"), std::string::npos) << r.Err;
}
