// A control as it comes from its constructor writes nothing but its place and tab order: every
// other published value is its default, so a form file carries only what the user changed.
#include "ControlsFixtures.h"

#include <set>

#include "classes/FormText.h"
#include "classes/Reader.h"
#include "classes/Writer.h"
#include "controls/ComCtrls.h"

namespace {
// Values a fresh control writes by nature, as the original IDE writes them too: its place, its
// tab order, a list's item height, which has no default, and a status bar's (empty) panels and
// its SimplePanel, which has none either.
bool WrittenByNature(const std::string& name) {
    // The match is by property name alone, so these names are excused for each class tested, even
    // for one that does have a default.
    static const std::set<std::string> names{"Left",     "Top",        "Width",  "Height",
                                             "TabOrder", "ItemHeight", "Panels", "SimplePanel"};
    return names.count(name) > 0;
}
} // namespace

// Walks the class registry, so a newly registered control is covered without a change here. Each
// one is created, named, given a parent and written out, and a property outside the list above
// fails the test.
TEST_F(ControlsTest, AFreshControlOfEveryRegisteredClassWritesOnlyItsPlace) {
    for (TClass klass : RegisteredClasses()) {
        // Skips classes that are no controls, forms, classes that can't be created for lack of a
        // factory, and the test's own classes, known by a name that starts with TTest.
        if (!klass->InheritsFrom(TControl::StaticClass()) ||
            klass->InheritsFrom(TCustomForm::StaticClass()) || !klass->Factory ||
            std::string(klass->Name).rfind("TTest", 0) == 0)
            continue;
        SCOPED_TRACE(klass->Name);
        TOwned<TForm> form(TForm::Create(nullptr));
        form->SetName("Form1");
        // The form is the owner and frees the control at the end of the round, so no other holder
        // is needed.
        auto* control = static_cast<TControl*>(klass->NewInstance(form.get()));
        control->SetName("Control1");
        const TFormObjectNode* written = nullptr;
        // Declared outside the branches because written points into it. The tree must be neither
        // reassigned nor destroyed while that pointer is in use.
        TFormObjectNode tree;
        if (auto* sheet = dynamic_cast<TTabSheet*>(control)) {
            // A sheet lives in a page control.
            auto* pages = TPageControl::Create(form.get());
            pages->SetName("Pages1");
            pages->SetParent(form.get());
            sheet->SetPageControl(pages);
            tree = WriteComponentTree(form.get());
            ASSERT_EQ(tree.Children.size(), 1u);
            // The sheet is one level deeper than other controls, as the page control's only child.
            // The sizes are asserted because the elements are indexed right after.
            ASSERT_EQ(tree.Children[0].Children.size(), 1u);
            written = &tree.Children[0].Children[0];
        } else {
            control->SetParent(form.get());
            tree = WriteComponentTree(form.get());
            ASSERT_EQ(tree.Children.size(), 1u);
            written = &tree.Children[0];
        }
        // Collecting the offenders first makes one failure name all the surplus properties of the
        // class with their values.
        std::vector<std::string> extra;
        for (const auto& prop : written->Properties)
            if (!WrittenByNature(prop.Name))
                extra.push_back(prop.Name + " = " + FormValueToText(prop.Value));
        EXPECT_EQ(extra, std::vector<std::string>{}) << PrintFormText(*written);
    }
}

namespace {
// A sizeable form as the original IDE writes it, around the children given.
std::string FormText(const std::string& children) {
    // The children go in before the closing end, so their text must be indented by two spaces and
    // finish with a line break. The window of 400 by 300 has a client area of 392 by 273 in the
    // cases below: the bottom panel ends at 232 + 41 = 273, and the memo that fills the form is
    // 392 by 273.
    return "object Form1: TForm\n  Left = 192\n  Top = 114\n  Width = 400\n  Height = 300\n"
           "  Caption = 'Form1'\n  Color = clBtnFace\n  Font.Charset = DEFAULT_CHARSET\n"
           "  Font.Color = clWindowText\n  Font.Height = -11\n  Font.Name = 'MS Sans Serif'\n"
           "  Font.Style = []\n  OldCreateOrder = False\n  PixelsPerInch = 96\n"
           "  TextHeight = 13\n" +
           children + "end\n";
}
} // namespace

// Reads each form text into a new form and writes it out again. The comparison is exact, so the
// order of properties, the indentation and the absence of default values all count. For example,
// the top panel has no Anchors line, while the bottom panel gives up akRight and must therefore
// keep its line.
TEST_F(ControlsTest, FormsWrittenByTheOriginalIdeAreWrittenBackAsTheyAre) {
    struct Case {
        const char* Name;
        std::string Children;
    } cases[] = {
        {"aligned controls take their edge's anchors and store none; changed ones are stored",
         "  object Panel1: TPanel\n    Left = 0\n    Top = 0\n    Width = 392\n"
         "    Height = 41\n    Align = alTop\n    TabOrder = 0\n  end\n"
         "  object Panel2: TPanel\n    Left = 0\n    Top = 232\n    Width = 392\n"
         "    Height = 41\n    Align = alBottom\n    Anchors = [akLeft, akBottom]\n"
         "    TabOrder = 1\n  end\n"
         "  object Button1: TButton\n    Left = 309\n    Top = 200\n    Width = 75\n"
         "    Height = 25\n    Anchors = [akRight, akBottom]\n    Caption = 'Close'\n"
         "    TabOrder = 2\n  end\n"},
        {"a memo's lines, scroll bars and wishes at their places among an edit's properties",
         "  object Memo1: TMemo\n    Left = 0\n    Top = 0\n    Width = 392\n"
         "    Height = 273\n    Align = alClient\n    Lines.Strings = (\n      'one'\n"
         "      'two')\n    ReadOnly = True\n    ScrollBars = ssVertical\n    TabOrder = 0\n"
         "    WordWrap = False\n  end\n"},
        {"sheets in page order whichever is in front, without places of their own",
         "  object PageControl1: TPageControl\n    Left = 8\n    Top = 8\n    Width = 289\n"
         "    Height = 193\n    ActivePage = TabSheet2\n    TabOrder = 0\n"
         "    object TabSheet1: TTabSheet\n      Caption = 'General'\n    end\n"
         "    object TabSheet2: TTabSheet\n      Caption = 'Advanced'\n      ImageIndex = 1\n"
         "    end\n  end\n"},
        {"a combo box's style before its items",
         "  object ComboBox1: TComboBox\n    Left = 8\n    Top = 8\n    Width = 145\n"
         "    Height = 21\n    Style = csDropDownList\n    ItemHeight = 13\n    TabOrder = 0\n"
         "  end\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new form for each case keeps components and names of the case before out of the
        // written text.
        TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
        const std::string text = FormText(c.Children);
        ReadComponentFromText(text, form.get(), nullptr, "form.dfm");
        // The expected text is the input itself, so a value that is lost on reading shows up here
        // just as one written in the wrong place does.
        EXPECT_EQ(WriteComponentToText(form.get()), text);
    }
}
