// Forms as their users wrote them: the form's own class and handlers, what the host cannot
// read kept as written and saved back at its place, inherited forms and UTF-8 files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "Designer.h"
#include "HostFixture.h"
#include "KvrideRun.h"
#include "controls/Buttons.h"
#include "controls/ExtCtrls.h"
#include "controls/Forms.h"
#include "controls/Grids.h"
#include "controls/StdCtrls.h"

namespace {

// A form as the designer writes it: the root's stored values around the extra lines given.
std::string Form(const std::string& rootExtra, const std::string& children,
                 const std::string& rootEvents = "",
                 const std::string& header = "object Form1: TForm1") {
    // The tests compare saved text byte for byte, so the order of these lines matters. The extra
    // lines go between Color and the Font values, the events between OldCreateOrder and
    // PixelsPerInch, and the children come last. Each piece passed in must bring its own
    // indentation and end with a line break, while the header must have no line break at its end.
    return header + "\n  Left = 0\n  Top = 0\n  Width = 320\n  Height = 240\n  Caption = 'x'\n" +
           "  Color = clBtnFace\n" + rootExtra +
           "  Font.Charset = DEFAULT_CHARSET\n  Font.Color = clWindowText\n"
           "  Font.Height = -11\n  Font.Name = 'MS Sans Serif'\n  Font.Style = []\n"
           "  OldCreateOrder = False\n" +
           rootEvents + "  PixelsPerInch = 96\n  TextHeight = 13\n" + children + "end\n";
}

// Builds a button one level below the root, in the order the designer saves it: extra properties
// go before TabOrder and events after it. Both need four spaces of indentation and a closing line
// break. The header is the keyword before the name, so "inherited" turns the button into one that
// belongs to an ancestor.
std::string Button(const std::string& name, int tabOrder, const std::string& extra = "",
                   const std::string& events = "", const std::string& header = "object") {
    return "  " + header + " " + name + ": TButton\n    Left = 8\n    Top = 8\n" +
           "    Width = 75\n    Height = 25\n    Caption = 'OK'\n" + extra +
           "    TabOrder = " + std::to_string(tabOrder) + "\n" + events + "  end\n";
}

// The line of the first line holding `marker`.
int LineOf(const std::string& text, const std::string& marker) {
    size_t at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

// Gives access to what the tests need beyond the general designer interface, such as Warnings and
// SaveToText. The cast is unchecked and holds because the references passed here come from
// TFormDesigner's load functions. The result is borrowed, so the reference passed in must outlive
// its use.
TFormDesigner& Of(const TDesignerRef& ref) {
    return *static_cast<TFormDesigner*>(ref.get());
}

// One form text that has to survive a load and a save unchanged. The text must therefore already
// be in the exact layout and property order the designer writes. The warnings stand in reading
// order, because the test compares them as a list and expects a strict read to stop at the first.
struct TKeptCase {
    const char* Name;
    std::string Text;
    // Each warning: the line it names by a marker on it, and its text.
    std::vector<std::pair<std::string, std::string>> Warnings;
};

// The first case is also fetched by index, as KeptCases()[0], by the tests of the form's handlers
// and of the events page. It has to stay in front and keep its two buttons and handler names.
std::vector<TKeptCase> KeptCases() {
    // The unknown grid holds a property and a child of a known class, yet its case expects a
    // single warning: the whole block is kept as one piece and its contents are not reported on
    // their own.
    const std::string grid = "  object DBGrid1: TDBGrid\n    Left = 8\n    DataSource = DS1\n"
                             "    object Inner: TButton\n    end\n  end\n";
    return {
        {"handlers of the form's own class",
         Form("",
              Button("Button1", 0, "", "    OnClick = Button1Click\n") +
                  Button("Button2", 1, "", "    OnClick = Button1Click\n"),
              "  OnCreate = FormCreate\n"),
         {}},
        {"unknown class between known ones, with its children",
         Form("", Button("Button1", 0) + grid + Button("Button2", 1)),
         {{"DBGrid1", "class TDBGrid of DBGrid1 is not installed; kept as it is"}}},
        {"unknown properties on the root and a control, two in a row",
         Form("  ExplicitWidth = 320\n  ExplicitHeight = 240\n",
              Button("Button1", 0, "    AlignWithMargins = True\n")),
         {{"ExplicitWidth", "Property ExplicitWidth does not exist; kept as it is"},
          {"ExplicitHeight", "Property ExplicitHeight does not exist; kept as it is"},
          {"AlignWithMargins", "Property AlignWithMargins does not exist; kept as it is"}}},
        {"unknown values of known properties",
         Form("  Position = poMainFormCenter\n",
              Button("Button1", 0, "    Font.Style = [fsBold, fsShiny]\n")),
         {{"Position", "Invalid property value poMainFormCenter for Position; kept as it is"},
          {"fsShiny", "Invalid set element fsShiny for Font.Style; kept as it is"}}},
        {"references into another module and to no component",
         Form("", Button("Button1", 0, "    PopupMenu = DM.PopupMenu1\n") +
                      Button("Button2", 1, "    PopupMenu = Missing1\n")),
         {{"DM.PopupMenu1",
           "reference DM.PopupMenu1 (property PopupMenu) is into another module; kept as it is"},
          {"Missing1", "Component Missing1 not found (property PopupMenu); kept as it is"}}},
        {"an inherited form without its ancestor",
         Form("", Button("Button1", 0, "", "", "inherited") + Button("Button2", 1), "",
              "inherited Form1: TForm1"),
         {{"inherited Form1", "Form1 is inherited from a form that was not given (name its file "
                              "with --ancestor FILE); its inherited components are read as its "
                              "own"}}},
        {"non-visual components at their design places",
         Form("", "  object Timer1: TTimer\n    Interval = 250\n    OnTimer = Timer1Timer\n"
                  "    Left = 8\n    Top = -4\n  end\n"
                  "  object SaveDialog1: TSaveDialog\n    DefaultExt = 'csv'\n"
                  "    Filter = 'CSV|*.csv'\n    Left = 40\n    Top = 8\n  end\n"
                  "  object OpenDialog1: TOpenDialog\n    Left = 72\n  end\n"),
         {}},
        {"the common bars with their handlers",
         Form("", "  object ToolBar1: TToolBar\n    Left = 0\n    Top = 0\n    Width = 312\n"
                  "    Height = 29\n    Caption = 'ToolBar1'\n    TabOrder = 0\n"
                  "    object ToolButton1: TToolButton\n      Left = 0\n      Top = 2\n"
                  "      Caption = 'Open'\n      DropdownMenu = PopupMenu1\n      ImageIndex = 0\n"
                  "      Style = tbsDropDown\n      OnClick = OpenClick\n    end\n"
                  "    object ToolButton2: TToolButton\n      Left = 38\n      Top = 2\n"
                  "      Width = 8\n      Caption = 'ToolButton2'\n      ImageIndex = 1\n"
                  "      Style = tbsSeparator\n    end\n"
                  "    object ToolButton3: TToolButton\n      Left = 46\n      Top = 2\n"
                  "      Caption = 'Wrap'\n      ImageIndex = 1\n      MenuItem = Recent1\n"
                  "      Style = tbsCheck\n"
                  "      OnClick = OpenClick\n    end\n  end\n"
                  "  object TrackBar1: TTrackBar\n    Left = 8\n    Top = 40\n    Width = 150\n"
                  "    Height = 45\n    Position = 3\n    TabOrder = 1\n"
                  "    OnChange = TrackBar1Change\n  end\n"
                  "  object UpDown1: TUpDown\n    Left = 168\n    Top = 40\n    Width = 16\n"
                  "    Height = 24\n    TabOrder = 2\n    OnClick = UpDown1Click\n  end\n"
                  "  object ProgressBar1: TProgressBar\n    Left = 8\n    Top = 96\n"
                  "    Width = 150\n    Height = 16\n    Step = 1\n    TabOrder = 3\n  end\n"
                  "  object StatusBar1: TStatusBar\n    Left = 0\n    Top = 194\n    Width = 312\n"
                  "    Height = 19\n    Panels = <\n      item\n        Text = 'Ready'\n"
                  "        Width = 50\n      end>\n    SimplePanel = False\n  end\n"
                  "  object PopupMenu1: TPopupMenu\n    Left = 8\n    Top = 40\n"
                  "    object Recent1: TMenuItem\n      Caption = 'Recent'\n    end\n  end\n"),
         {}},
        {"items of a popup menu",
         Form("", "  object PopupMenu1: TPopupMenu\n    Left = 24\n    Top = 16\n"
                  "    object N1: TMenuItem\n      Caption = 'Open'\n    end\n  end\n"),
         {}},
        {"a menu item of a later version and an unknown item class",
         Form("", "  object MainMenu1: TMainMenu\n    object File1: TMenuItem\n"
                  "      Caption = '&File'\n      object Open1: TMenuItem\n"
                  "        Caption = '&Open'\n        ShortCut = 16463\n"
                  "        SubMenuImages = ImageList9\n      end\n"
                  "      object Recent1: TRecentFilesItem\n        Caption = 'Recent'\n"
                  "      end\n    end\n  end\n"),
         {{"SubMenuImages", "Property SubMenuImages does not exist; kept as it is"},
          {"Recent1", "class TRecentFilesItem of Recent1 is not installed; kept as it is"}}},
    };
}

// Takes each case through four steps: load, save, load the saved text again, and a strict load.
// The second load catches faults a single save can hide, such as a kept block that is also read as
// a live component and so written twice later.
TEST(OwnForms, WhatCannotBeReadIsKeptAndWrittenBackByteForByte) {
    for (const TKeptCase& c : KeptCases()) {
        SCOPED_TRACE(c.Name);
        TDesignerRef ref = TFormDesigner::LoadFromText(c.Text, "own.dfm");
        std::vector<std::string> expected;
        // Line numbers are worked out from the markers instead of being written down, so a case
        // can gain or lose lines without its warnings having to be renumbered.
        for (const auto& [marker, text] : c.Warnings)
            expected.push_back("own.dfm:" + std::to_string(LineOf(c.Text, marker)) + ": " + text);
        // Comparing the whole list also fixes the number and the order of the warnings, so an
        // extra one fails just as a missing one does.
        EXPECT_EQ(Of(ref).Warnings(), expected);
        EXPECT_EQ(Of(ref).SaveToText(), c.Text);
        // What is saved reads as it did: nothing kept twice, nothing lost.
        TDesignerRef again = TFormDesigner::LoadFromText(Of(ref).SaveToText(), "own.dfm");
        EXPECT_EQ(Of(again).SaveToText(), c.Text);
        EXPECT_EQ(Of(again).Warnings(), expected);

        TFormLoadOptions strict;
        strict.Strict = true;
        // A case without warnings holds nothing the host cannot read, so the strict read has to
        // take the same text without throwing.
        if (expected.empty()) {
            EXPECT_NO_THROW(TFormDesigner::LoadFromText(c.Text, "own.dfm", strict));
            continue;
        }
        // All or nothing: the first fault in reading order fails the read.
        try {
            TFormDesigner::LoadFromText(c.Text, "own.dfm", strict);
            ADD_FAILURE() << "a strict read took it";
        } catch (const EReadError& e) {
            // Keeps just the file and line, for example "own.dfm:8: ", since a strict read may
            // word the fault differently from the warning. The search for a colon and a space
            // passes over the colon before the line number, which a digit follows.
            const std::string first = expected.front().substr(0, expected.front().find(": ") + 2);
            // rfind with position 0 looks at the start of the message only, so this asks whether
            // the message begins with that place.
            EXPECT_EQ(e.Message().rfind(first, 0), 0u) << e.Message();
        }
    }
}

TEST(OwnForms, TheFormsOwnClassHoldsItsHandlers) {
    const std::string text = KeptCases()[0].Text;
    TDesignerRef ref = TFormDesigner::LoadFromText(text, "own.dfm");
    TComponent* root = ref->GetRoot();
    // The class name comes from the file's header, while the ancestry check below shows that the
    // class still hangs below TForm.
    EXPECT_EQ(root->ClassName(), "TForm1");
    EXPECT_TRUE(root->InheritsFrom(TForm::StaticClass()));
    EXPECT_TRUE(ref->MethodExists("Button1Click"));
    EXPECT_TRUE(ref->MethodExists("FormCreate"));
    EXPECT_FALSE(ref->MethodExists("Button2Click")) << "nothing the file does not name";
    std::vector<std::string> methods;
    // Asks for the methods that fit a notify event and collects them in the order they are
    // reported.
    ref->GetMethods(TypeInfo<TNotifyEvent>(), [&](const std::string& m) { methods.push_back(m); });
    // FormCreate comes first because the root's events are read before its children. Button1Click
    // is listed once although two buttons name it.
    EXPECT_EQ(methods, (std::vector<std::string>{"FormCreate", "Button1Click"}));

    // Both buttons share the handler, and clicking one at design time runs no code.
    auto* b1 = static_cast<TButton*>(root->FindComponent("Button1"));
    auto* b2 = static_cast<TButton*>(root->FindComponent("Button2"));
    ASSERT_TRUE(b1 && b2);
    // The event holds a method value and not a name, so the designer is asked to translate it back
    // to the name in the file.
    EXPECT_EQ(ref->GetMethodName(b1->OnClick.Method()), "Button1Click");
    EXPECT_EQ(b1->OnClick.Method(), b2->OnClick.Method());
    b1->Click();

    // A new handler named in the inspector joins the class and is saved.
    b2->OnClick = ref->CreateMethod("Button2Click", TypeInfo<TNotifyEvent>());
    EXPECT_TRUE(ref->MethodExists("Button2Click"));
    const std::string saved = Of(ref).SaveToText();
    // The four spaces of indentation place the line inside a control and not on the root.
    EXPECT_NE(saved.find("    OnClick = Button2Click\n"), std::string::npos) << saved;
}

// Reads a form that states only its differences and checks three things: the merged values, the
// class chain and a save that writes the same differences again.
TEST(OwnForms, AnInheritedFormReadOverItsAncestor) {
    TTempFolder temp;
    const auto ancestorFile = temp.Path / "base.dfm";
    // The load options take the ancestor as a file name, so it has to be on disk before the
    // derived text is read.
    WriteFileText(
        ancestorFile,
        Form("", Button("Button1", 0, "", "    OnClick = Button1Click\n") + Button("Button2", 1),
             "", "object BaseForm: TBaseForm"));
    // Button1 changes its caption, Button2 is as the ancestor has it, Button3 is new.
    const std::string text = "inherited Form1: TForm1\n  Caption = 'Derived'\n"
                             "  inherited Button1: TButton\n    Caption = 'Go'\n  end\n"
                             "  object Button3: TButton\n    Left = 8\n    Top = 8\n"
                             "    Width = 75\n    Height = 25\n    TabOrder = 2\n  end\nend\n";
    TFormLoadOptions options;
    options.AncestorFile = ancestorFile.string();
    TDesignerRef ref = TFormDesigner::LoadFromText(text, "derived.dfm", options);
    EXPECT_EQ(Of(ref).Warnings(), std::vector<std::string>{});
    TComponent* root = ref->GetRoot();
    EXPECT_EQ(root->ClassName(), "TForm1");
    // The parent class takes its name from the header of the ancestor file, so the derived TForm1
    // stands below TBaseForm and not directly below TForm.
    EXPECT_EQ(root->ClassType()->Parent->Name, std::string("TBaseForm"));
    // Looks the button up by name at each call. The cast is unchecked, so the name must be that of
    // an existing button.
    auto caption = [&](const char* name) {
        return static_cast<TButton*>(root->FindComponent(name))->Caption();
    };
    // The derived file overrides this caption, while Button2 below is not mentioned in it and
    // keeps the ancestor's OK.
    EXPECT_EQ(caption("Button1"), "Go");
    EXPECT_EQ(caption("Button2"), "OK");
    EXPECT_NE(root->FindComponent("Button3"), nullptr);
    EXPECT_TRUE(ref->MethodExists("Button1Click")) << "the ancestor's handler";
    EXPECT_EQ(Of(ref).SaveToText(), text) << "only what differs from the ancestor";

    // Strictly, without the ancestor, the form says what is missing.
    TFormLoadOptions strict;
    // The ancestor file is left out of these options on purpose. The same text that was read
    // without warnings above must now be refused.
    strict.Strict = true;
    try {
        TFormDesigner::LoadFromText(text, "derived.dfm", strict);
        ADD_FAILURE() << "read without its ancestor";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "derived.dfm:1: Form1 is inherited from a form that was not given "
                               "(name its file with --ancestor FILE)");
    }
}

// What has to be saved depends on the ancestor's value and not on the class default. A writer that
// left out everything equal to the default would lose both lines here, and the next load would
// bring back the ancestor's poScreenCenter and the hidden button.
TEST(OwnForms, AValueTheAncestorSetsIsWrittenWhenTheFormHasItBackAtTheDefault) {
    TTempFolder temp;
    const auto ancestorFile = temp.Path / "base.dfm";
    // Both values differ from the defaults: the form is centred and the button hidden, so that the
    // derived form has something to set back.
    WriteFileText(ancestorFile, Form("  Position = poScreenCenter\n",
                                     Button("Button1", 0, "    Visible = False\n"), "",
                                     "object BaseForm: TBaseForm"));
    TFormLoadOptions options;
    options.AncestorFile = ancestorFile.string();
    // As read: the file sets the default again, and keeps it on save.
    const std::string text = "inherited Form1: TForm1\n  Position = poDesigned\n"
                             "  inherited Button1: TButton\n    Visible = True\n  end\nend\n";
    TDesignerRef ref = TFormDesigner::LoadFromText(text, "derived.dfm", options);
    // The first half of the check: the two values were stated in the file and must come through
    // unchanged.
    EXPECT_EQ(Of(ref).SaveToText(), text);
    // Changed in the designer: the same.
    TDesignerRef plain =
        TFormDesigner::LoadFromText("inherited Form1: TForm1\nend\n", "derived.dfm", options);
    // This form states no differences at all, so both its values start out as the ancestor's.
    TComponent* root = plain->GetRoot();
    // The button is changed before the form, yet the saved text must have Position first: the
    // order comes from the writer and not from the order of the changes.
    static_cast<TButton*>(root->FindComponent("Button1"))->SetVisible(true);
    static_cast<TForm*>(root)->SetPosition(poDesigned);
    EXPECT_EQ(Of(plain).SaveToText(), text);
}

// Covers the lenient read of an inherited form when no ancestor file is named. A save then has to
// tell apart values the file stated, values changed since, and values nobody gave, and must leave
// out the last kind.
TEST(OwnForms, AnInheritedFormWithoutItsAncestorWritesBackOnlyWhatItStatedAndWhatChanged) {
    // The ancestor's values are unknown here: writing the platform's defaults for them would
    // move and restyle the inherited components once the form is opened with its ancestor.
    const std::string text = "inherited Form2: TForm2\n  Caption = 'Child'\n"
                             "  inherited Panel1: TPanel\n    Caption = 'Inner'\n  end\n"
                             "  object Button9: TButton\n    Left = 8\n    Top = 240\n"
                             "    Width = 75\n    Height = 25\n    Caption = 'Extra'\n"
                             "    TabOrder = 1\n  end\nend\n";
    // No options are passed, so this is not a strict read and the missing ancestor does not stop
    // it.
    TDesignerRef ref = TFormDesigner::LoadFromText(text, "child.dfm");
    EXPECT_EQ(Of(ref).SaveToText(), text);
    auto* panel = static_cast<TControl*>(ref->GetRoot()->FindComponent("Panel1"));
    ASSERT_NE(panel, nullptr);
    // Left was not in the file and Caption was, so the two changes cover a newly set value and a
    // replaced one.
    panel->SetLeft(50);
    // An empty caption must be written as '' and not left out, because leaving it out would hand
    // the caption back to the ancestor.
    panel->SetCaption("");
    const std::string changed = Of(ref).SaveToText();
    // The block is matched from its header to its end, so a default such as Width slipping in
    // between would fail the test.
    EXPECT_NE(changed.find("  inherited Panel1: TPanel\n    Left = 50\n    Caption = ''\n  end\n"),
              std::string::npos)
        << changed;
}

TEST(OwnForms, UnicodeTextWithAByteOrderMark) {
    // é is in the 8-bit code page, the arrow is not: it stays a character code.
    std::string form = Form("", Button("Button1", 0));
    const std::string from = "Caption = 'x'";
    // The first match is the form's own caption, since the button's is OK. The bytes C3 A9 are é
    // in UTF-8, and E2 86 92 are the arrow.
    form.replace(form.find(from), from.size(), "Caption = 'Caf\xC3\xA9 \xE2\x86\x92 x'");
    TDesignerRef ref = TFormDesigner::LoadFromText("\xEF\xBB\xBF" + form, "bom.dfm");
    // In memory é is the single byte E9, so five bytes cover "Caf", the é and the space after it.
    // Text left in UTF-8 would need six bytes for the same part.
    EXPECT_EQ(static_cast<TForm*>(ref->GetRoot())->Caption().substr(0, 5), "Caf\xE9 ");
    const std::string saved = Of(ref).SaveToText();
    // The saved text must begin with the header itself, which a mark in front of it would prevent.
    EXPECT_EQ(saved.rfind("object Form1: TForm1\n", 0), 0u) << "no mark written back";
    // The é is also saved as one byte of the code page, not as the two UTF-8 bytes it was read
    // from.
    EXPECT_NE(saved.find("Caption = 'Caf\xE9 "), std::string::npos) << saved;
}

// A form with very many unknown parts must not flood the error output: the first five places are
// named one by one, and a single line counts the others.
TEST(OwnForms, ManyUnknownComponentsAreSummarised) {
    TTempFolder temp;
    std::string children;
    // Each component is of an unknown class and has no properties, so each gives exactly one
    // warning and the total is 200.
    for (int i = 1; i <= 200; ++i)
        children += "  object Grid" + std::to_string(i) + ": TDBGrid\n  end\n";
    const auto file = temp.Path / "many.dfm";
    WriteFileText(file, Form("", children));
    TKvrideResult r = RunKvrideHere({"inspect", file.string(), "--select", "Form1"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    std::vector<std::string> lines;
    std::istringstream in(r.Err);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Five single warnings and one summary make six lines.
    ASSERT_EQ(lines.size(), 6u) << r.Err;
    // The line number is worked out on the same text that was written to the file. Grid1 comes
    // right after the fifteen lines of the root, so it is 16.
    EXPECT_EQ(lines[0], "kvride: warning: " + file.string() + ":" +
                            std::to_string(LineOf(Form("", children), "Grid1:")) +
                            ": class TDBGrid of Grid1 is not installed; kept as it is");
    // 200 places less the five already named leaves 195. The summary names the file but no line,
    // as it stands for many.
    EXPECT_EQ(lines[5], "kvride: warning: " + file.string() +
                            ": 195 more places kept as they are (200 in all); --strict refuses "
                            "such a form instead");

    TKvrideResult strict =
        RunKvrideHere({"inspect", file.string(), "--select", "Form1", "--strict"});
    // With --strict the same file is an error: exit code 1 instead of 0, and the message says the
    // class was not found instead of that it was kept.
    EXPECT_EQ(strict.ExitCode, 1);
    EXPECT_NE(strict.Err.find("Class TDBGrid not found"), std::string::npos) << strict.Err;
}

// Uses the first kept case, whose Button1 has both a caption and a handler. One must be listed and
// the other not, which shows that --events picks the page.
TEST(OwnForms, InspectListsTheHandlersOnTheEventsPage) {
    TTempFolder temp;
    const auto file = temp.Path / "own.dfm";
    WriteFileText(file, KeptCases()[0].Text);
    TKvrideResult r = RunKvrideHere({"inspect", file.string(), "--select", "Button1", "--events"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    // The run of spaces is part of the check, so a change in the width of the name column shows up
    // here.
    EXPECT_NE(r.Out.find("  OnClick         Button1Click"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find("Caption"), std::string::npos) << "the Properties page is not listed";
}

} // namespace

namespace {

// Forms of the kinds applications of the time hold, in tests/ide/host/forms.
TEST(OwnForms, MenusOfTheCollectionReadWhole) {
    // The path starts from the source folder given at build time, so the test finds the forms
    // whatever folder it is started in.
    const std::filesystem::path folder =
        std::filesystem::path(KVR_SOURCE_DIR) / "tests/ide/host/forms";
    // What one form of the collection must hold. An empty Menu or Popup skips that half of the
    // checks, whereas an empty ShortCut is compared and means that the item has none.
    struct TCase {
        const char* File;
        const char* Menu;   // the form's Menu
        const char* Item;   // an item below it
        const char* Parent; // the item's parent item
        const char* ShortCut;
        const char* Popup; // a control and its popup menu
        const char* PopupOf;
    };
    const TCase cases[] = {
        {"main_menu.dfm", "MainMenu1", "Open1", "File1", "Ctrl+O", "", ""},
        {"popup.dfm", "", "", "", "", "ListBox1", "PopupMenu1"},
        {"notepad_menus.dfm", "mnuMain", "mniExit", "mniFile", "Alt+F4", "memText", "mnuEdit"},
        {"viewer_menus.dfm", "MainMenu1", "N1001", "Zoom1", "", "Image1", "PopupMenu1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        TDesignerRef ref = TFormDesigner::LoadFromFile((folder / c.File).string());
        // Other warnings are allowed, since a form may hold parts the host does not know. Only
        // those that mention a menu fail the test.
        for (const std::string& w : Of(ref).Warnings())
            EXPECT_EQ(w.find("Menu"), std::string::npos) << w;
        auto* form = dynamic_cast<TCustomForm*>(Of(ref).GetRoot());
        ASSERT_NE(form, nullptr);
        // Tests the first character, which is the terminating zero of an empty string. popup.dfm
        // names no main menu and skips this block.
        if (*c.Menu) {
            ASSERT_NE(form->Menu(), nullptr);
            EXPECT_EQ(form->Menu()->Name(), c.Menu);
            auto* item = dynamic_cast<TMenuItem*>(form->FindComponent(c.Item));
            ASSERT_NE(item, nullptr);
            // Checks the nesting as well as the presence: an item found by name could still hang
            // below the wrong parent.
            EXPECT_EQ(item->Parent()->Name(), c.Parent);
            // The shortcut is stored as a number and compared as the text a user sees, such as
            // Ctrl+O.
            EXPECT_EQ(ShortCutToText(item->ShortCutValue()), c.ShortCut);
        }
        if (*c.Popup) {
            auto* control = dynamic_cast<TControl*>(form->FindComponent(c.Popup));
            ASSERT_NE(control, nullptr);
            ASSERT_NE(control->PopupMenu(), nullptr);
            EXPECT_EQ(control->PopupMenu()->Name(), c.PopupOf);
            // A menu that is linked but empty would pass the checks above, so its items are
            // counted too.
            EXPECT_GT(control->PopupMenu()->Items()->Count(), 0);
        }
    }
}

// Runs inspect once for each selected component and checks chosen rows of its table. The spaces
// between name and value belong to the expected text, and their number differs from one component
// to another.
TEST(OwnForms, TheInspectorShowsTheRowsOfMenusAndTheirItems) {
    const std::string file =
        std::string(KVR_SOURCE_DIR) + "/tests/ide/host/forms/notepad_menus.dfm";
    struct TCase {
        const char* Select;
        std::vector<std::string> Rows; // "name value" prefixes, in the inspector's order
    };
    const TCase cases[] = {
        {"mniExit",
         {"Caption      E&xit", "Checked      False", "Enabled      True", "ImageIndex   -1",
          "OnClick      mniExitClick", "RadioItem    False", "ShortCut     Alt+F4"}},
        {"mniAnsi", {"Checked      True", "GroupIndex   1", "RadioItem    True"}},
        {"mnuMain", {"AutoMerge", "Images", "Name               mnuMain", "OwnerDraw"}},
        {"mnuEdit", {"Alignment", "AutoPopup", "OnPopup   ", "TrackButton"}},
        {"frmNotepad", {"Menu                 mnuMain"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Select);
        TKvrideResult r = RunKvrideHere({"inspect", file, "--select", c.Select});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        // An empty error output means the form was read without a single warning.
        EXPECT_EQ(r.Err, "");
        // Remembers where the last row was found, and the next search starts there, so the rows
        // must come in the order listed.
        size_t at = 0;
        for (const std::string& row : c.Rows) {
            // The line break and two spaces tie the name to the start of a row, so the same words
            // inside a value do not count.
            const size_t found = r.Out.find("\n  " + row, at);
            EXPECT_NE(found, std::string::npos) << row << " in\n" << r.Out;
            // After a missing row the search goes on from the last one found, so the rows that
            // follow are still checked.
            if (found != std::string::npos) at = found;
        }
    }
    // This row begins with a plus where the others have a space, so the search used for the rows
    // above could not find it.
    EXPECT_NE(RunKvrideHere({"inspect", file, "--select", "mnuEdit"}).Out.find("\n+ MenuAnimation"),
              std::string::npos);
    TKvrideResult shortcut = RunKvrideHere({"inspect", file, "--select", "mniSave"});
    EXPECT_NE(shortcut.Out.find("Ctrl+S"), std::string::npos);
    EXPECT_NE(shortcut.Out.find("TShortCutProperty"), std::string::npos);
}

// Goes through the form files of the folder without knowing what they hold. It checks that saving
// is stable and that the lines named in warnings survive. Equality with the original file is the
// next test's matter.
TEST(OwnForms, EveryFormOfTheCollectionOpensAndKeepsWhatItCannotRead) {
    const std::filesystem::path folder =
        std::filesystem::path(KVR_SOURCE_DIR) / "tests/ide/host/forms";
    int forms = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Other files may lie in the folder. They are neither opened nor counted.
        if (entry.path().extension() != ".dfm") continue;
        ++forms;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string text = ReadFileText(entry.path());
        TDesignerRef ref = TFormDesigner::LoadFromFile(entry.path().string());
        const std::string saved = Of(ref).SaveToText();
        TDesignerRef again = TFormDesigner::LoadFromText(saved, "saved.dfm");
        // The second save is compared with the first and not with the file, since a form may be
        // completed or converted when it is saved for the first time.
        EXPECT_EQ(Of(again).SaveToText(), saved);
        // Only the numbers of warnings are compared: the texts begin with different file names,
        // and lines may have moved.
        EXPECT_EQ(Of(again).Warnings().size(), Of(ref).Warnings().size());
        // The line each warning names is in the saved form as the file had it.
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(0, line.find_last_not_of("\r") + 1));
        for (const std::string& w : Of(ref).Warnings()) {
            // The search starts behind the path, because the path may hold a colon itself, as
            // after a drive letter. For "C:\a.dfm:12: text" it finds the colon before 12.
            const size_t colon = w.find(':', entry.path().string().size());
            const int line = std::atoi(w.c_str() + colon + 1);
            // atoi gives 0 when no number follows, so a warning without a line fails here before
            // it is used as an index.
            ASSERT_GE(line, 1) << w;
            ASSERT_LE(line, static_cast<int>(lines.size())) << w;
            // Such a file is saved in another encoding, so its lines need not match byte for byte.
            if (text.rfind("\xEF\xBB\xBF", 0) == 0) continue; // converted text
            // Lines are numbered from 1 and the vector from 0. The line is looked up with its
            // indentation and a line break, so a value that lost its tail is noticed.
            EXPECT_NE(saved.find(lines[static_cast<size_t>(line - 1)] + "\n"), std::string::npos)
                << w;
        }
    }
    // Without this the test would pass on an emptied folder, where the loop checks nothing.
    EXPECT_GE(forms, 30);
}

TEST(OwnForms, TheFormsOfTheCollectionAreSavedByteForByte) {
    // Files the original IDE did not write as they stand: what the platform writes instead.
    const std::map<std::string, std::string> differing{
        {"tiny.dfm", "written by hand: the values the IDE always writes are added"},
        {"about.dfm", "UTF-8 with a mark: saved in the forms' code page"},
        {"memo_lines.dfm", "UTF-8 with a mark: saved in the forms' code page"},
    };
    // The copies go here, so the forms in the source tree are not overwritten.
    TTempFolder temp;
    const std::filesystem::path folder =
        std::filesystem::path(KVR_SOURCE_DIR) / "tests/ide/host/forms";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Only the names in the map are used by the code, and its texts tell the reader why a file
        // is exempt. A new form is compared as soon as it is added, unless it is entered there.
        if (entry.path().extension() != ".dfm" || differing.count(name)) continue;
        SCOPED_TRACE(name);
        TDesignerRef ref = TFormDesigner::LoadFromFile(entry.path().string());
        const auto saved = temp.Path / name;
        // Writes through SaveToFile and reads the bytes back, so the file output is covered and
        // not just the text SaveToText returns.
        Of(ref).SaveToFile(saved.string());
        EXPECT_EQ(ReadFileText(saved), ReadFileText(entry.path()));
    }
}

} // namespace

namespace {

// Grids of the collection: read whole (the collection's test saves them byte for byte) and
// painted by the designer.
TEST(OwnForms, GridFormsOpenWholeAndPaintTheirCells) {
    const std::filesystem::path folder =
        std::filesystem::path(KVR_SOURCE_DIR) / "tests/ide/host/forms";
    const std::pair<const char*, const char*> forms[] = {
        {"grid.dfm", "StringGrid1"},
        {"order_grid.dfm", "grdLines"},
        {"month_drawgrid.dfm", "grdMonth"},
    };
    for (const auto& [file, gridName] : forms) {
        SCOPED_TRACE(file);
        const std::string name = gridName; // lambdas below capture it
        TDesignerRef ref = TFormDesigner::LoadFromFile((folder / file).string());
        // An empty list means that no property or class in the form had to be kept unread.
        EXPECT_TRUE(Of(ref).Warnings().empty());
        auto* grid = Of(ref).GetRoot()->FindComponent(name)->As<TCustomGrid>();
        ASSERT_NE(grid, nullptr);
        // A fixed cell in the fixed colour, a scrolled one in the window colour.
        TSurface s = RenderControlToSurface(grid);
        // The first argument is the column and the second the row: both cells are in column 1, the
        // fixed one in row 0 and the other just below it.
        const TRect fixed = grid->CellRect(1, 0), cell = grid->CellRect(1, 1);
        // A cell without width would make the pixel checks below look at some other part of the
        // grid.
        ASSERT_GT(fixed.Right, fixed.Left);
        // Masks off the top byte so that only the 24 colour bits are compared.
        auto at = [&](int x, int y) { return static_cast<TColor>(s.Row(y)[x] & 0xFFFFFF); };
        // The cell rectangles do not count the border, but the painted surface includes it. With a
        // single border, two pixels are therefore added to each coordinate.
        const int edge = grid->BorderStyle() == bsSingle ? 2 : 0;
        // The point lies 10 pixels to the right and 8 down inside the cell, away from the lines at
        // its edges.
        EXPECT_EQ(at(edge + fixed.Left + 10, edge + fixed.Top + 8),
                  static_cast<TColor>(ColorToRGB(clBtnFace) & 0xFFFFFF));
        // Only a difference from the fixed cell is asked for, so the test does not depend on the
        // exact colour of the window.
        EXPECT_NE(at(edge + cell.Left + 20, edge + cell.Top + 8),
                  at(edge + fixed.Left + 10, edge + fixed.Top + 8));
    }
}

} // namespace

namespace {

// Forms of the collection with bit buttons, speed buttons, static text, a paint box and
// actions: read whole and painted by the designer.
TEST(OwnForms, ButtonAndActionFormsOpenWholeAndPaint) {
    const std::filesystem::path folder =
        std::filesystem::path(KVR_SOURCE_DIR) / "tests/ide/host/forms";
    // Turns a surface pixel into the form the colour constants have before it is compared, and
    // drops the top byte.
    auto pixel = [](const TSurface& s, int x, int y) {
        return static_cast<TColor>(PixelToColorRef(s.Row(y)[x]) & 0xFFFFFF);
    };
    {
        TDesignerRef ref = TFormDesigner::LoadFromFile((folder / "options_bitbtns.dfm").string());
        EXPECT_TRUE(Of(ref).Warnings().empty());
        auto* ok = Of(ref).GetRoot()->FindComponent("btnOK")->As<TBitBtn>();
        EXPECT_EQ(ok->Caption(), "OK");
        // The modal result is checked besides the caption because it decides what the button
        // answers when it closes a dialog.
        EXPECT_EQ(ok->ModalResult(), mrOk);
        // The check mark's green is on the button.
        const TSurface s = RenderControlToSurface(ok);
        // Counts pixels of exactly clGreen over the whole button, so the test does not depend on
        // where the mark is placed. More than ten are asked for, so a few stray pixels are not
        // enough.
        int green = 0;
        for (int y = 0; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x)
                if (pixel(s, x, y) == clGreen) ++green;
        EXPECT_GT(green, 10);
    }
    {
        TDesignerRef ref = TFormDesigner::LoadFromFile((folder / "editor_actions.dfm").string());
        EXPECT_TRUE(Of(ref).Warnings().empty());
        TComponent* root = Of(ref).GetRoot();
        auto* save = root->FindComponent("sbSave")->As<TSpeedButton>();
        // The hint is kept as one string with both its parts and the bar between them.
        EXPECT_EQ(save->Hint(), "Save|Saves the document");
        EXPECT_TRUE(root->FindComponent("sbBold")->As<TSpeedButton>()->Down());
        // At design time the paint box shows its dashed frame, the flat buttons their frame.
        auto* ruler = root->FindComponent("pbRuler")->As<TPaintBox>();
        // The parent is painted instead of the paint box itself, so the frame is checked as it
        // appears in the form.
        const TSurface body = RenderControlToSurface(ruler->Parent());
        int dark = 0;
        // Scans the top row of the parent's surface from its left edge without adding the paint
        // box's position, so the box has to lie in the parent's top left corner.
        for (int x = 0; x < ruler->Width(); ++x)
            if (pixel(body, x, 0) == clBlack) ++dark;
        // A dashed line is partly black: no frame would count 0 and a solid one the full width.
        // For a box 200 pixels wide, 51 to 199 black pixels pass.
        EXPECT_GT(dark, ruler->Width() / 4);
        EXPECT_LT(dark, ruler->Width());
        const TSurface tools = RenderControlToSurface(save->Parent());
        // The surface belongs to the parent, so the button's own position gives its top left
        // pixel, where the light edge of the frame must be.
        EXPECT_EQ(pixel(tools, save->Left(), save->Top()), ColorToRGB(clBtnHighlight));
    }
}

} // namespace
