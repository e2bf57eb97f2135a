// Forms holding group boxes, radio groups, splitters and scroll boxes as the designer of that
// era wrote them: each reads without a warning, is written back byte for byte and paints as the
// picture beside the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Designer.h"
#include "ExpectedImage.h"
#include "HostFixture.h"
#include "controls/ExtCtrls.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"

namespace {

// The root's lines a form of that IDE holds, around the children given.
std::string DialogText(const std::string& caption, int clientWidth, int clientHeight,
                       const std::string& children) {
    // The children must come indented by two spaces and end in a line break, since the root's
    // "end" is put straight after them. The order of the properties counts too, because the tests
    // compare the saved text with this one byte for byte.
    return "object Form1: TForm1\n  Left = 200\n  Top = 120\n  BorderStyle = bsDialog\n"
           "  Caption = '" +
           caption + "'\n  ClientHeight = " + std::to_string(clientHeight) +
           "\n  ClientWidth = " + std::to_string(clientWidth) +
           "\n  Color = clBtnFace\n  Font.Charset = DEFAULT_CHARSET\n"
           "  Font.Color = clWindowText\n  Font.Height = -11\n  Font.Name = 'MS Sans Serif'\n"
           "  Font.Style = []\n  OldCreateOrder = False\n  PixelsPerInch = 96\n"
           "  TextHeight = 13\n" +
           children + "end\n";
}

// One form text with the picture it should paint as. Picture is a bare file name, used both under
// the expected images and in the output folder, so two cases must not share one.
struct TContainerCase {
    const char* Name;
    std::string Text;
    const char* Picture;
};

// Later tests pick cases by position, [1] for the radio groups and [3] for the scroll boxes, so a
// new case belongs at the end.
std::vector<TContainerCase> Cases() {
    // The bounds of aligned children already agree with their parents, so aligning them on load
    // leaves the text unchanged. In the first form GroupBox2 ends at 45 + 67 = 112, two short of
    // its parent's 114, and its width of 200 is 204 less two on each side. In the splitter form
    // 100 + 4 + 196 fills the width of 300, and 97 + 3 + 60 the height of 160.
    return {
        {"group box with a check box and a flat group box at its bottom",
         DialogText("Options", 220, 130,
                    "  object GroupBox1: TGroupBox\n    Left = 8\n    Top = 8\n"
                    "    Width = 204\n    Height = 114\n    Caption = '&Logging'\n"
                    "    TabOrder = 0\n"
                    "    object CheckBox1: TCheckBox\n      Left = 10\n      Top = 18\n"
                    "      Width = 120\n      Height = 17\n      Caption = 'Write a log file'\n"
                    "      Checked = True\n      State = cbChecked\n      TabOrder = 0\n    end\n"
                    "    object GroupBox2: TGroupBox\n      Left = 2\n      Top = 45\n"
                    "      Width = 200\n      Height = 67\n      Align = alBottom\n"
                    "      Caption = 'Where'\n      Ctl3D = False\n      ParentCtl3D = False\n"
                    "      TabOrder = 1\n    end\n  end\n"),
         "groupbox.png"},
        {"radio group of five in two columns, the second chosen, and one disabled",
         DialogText("Mode", 300, 120,
                    "  object RadioGroup1: TRadioGroup\n    Left = 8\n    Top = 8\n"
                    "    Width = 185\n    Height = 105\n    Caption = 'Speed'\n"
                    "    Columns = 2\n    ItemIndex = 1\n    Items.Strings = (\n"
                    "      'Slow'\n      'Normal'\n      'Fast'\n      'Faster'\n"
                    "      'Fastest')\n    TabOrder = 0\n    OnClick = RadioGroup1Click\n  end\n"
                    "  object RadioGroup2: TRadioGroup\n    Left = 200\n    Top = 8\n"
                    "    Width = 92\n    Height = 60\n    Caption = 'Off'\n"
                    "    Enabled = False\n    Items.Strings = (\n      'A'\n      'B')\n"
                    "    TabOrder = 1\n  end\n"),
         "radiogroup.png"},
        {"splitters beside a folder box and above a radio group",
         DialogText("Explorer", 300, 160,
                    "  object Splitter1: TSplitter\n    Left = 100\n    Top = 0\n"
                    "    Width = 4\n    Height = 97\n    Beveled = True\n"
                    "    MinSize = 60\n    ResizeStyle = rsUpdate\n  end\n"
                    "  object Splitter2: TSplitter\n    Left = 0\n    Top = 97\n"
                    "    Width = 300\n    Height = 3\n    Cursor = crVSplit\n"
                    "    Align = alBottom\n    AutoSnap = False\n    Color = clGray\n"
                    "    ParentColor = False\n  end\n"
                    "  object GroupBox1: TGroupBox\n    Left = 0\n    Top = 0\n"
                    "    Width = 100\n    Height = 97\n    Align = alLeft\n"
                    "    Caption = 'Folders'\n    TabOrder = 0\n  end\n"
                    "  object GroupBox2: TGroupBox\n    Left = 104\n    Top = 0\n"
                    "    Width = 196\n    Height = 97\n    Align = alClient\n"
                    "    Caption = 'Files'\n    ParentColor = False\n"
                    "    TabOrder = 1\n  end\n"
                    "  object RadioGroup1: TRadioGroup\n    Left = 0\n    Top = 100\n"
                    "    Width = 300\n    Height = 60\n    Align = alBottom\n"
                    "    Caption = 'View'\n    Columns = 3\n    ItemIndex = 2\n"
                    "    Items.Strings = (\n      'Icons'\n      'List'\n      'Details')\n"
                    "    TabOrder = 2\n  end\n"),
         "splitter.png"},
        {"scroll boxes: one measured from what it holds, one over a range of its own",
         DialogText("Pages", 320, 140,
                    "  object ScrollBox1: TScrollBox\n    Left = 8\n    Top = 8\n"
                    "    Width = 180\n    Height = 124\n    HorzScrollBar.Visible = False\n"
                    "    VertScrollBar.Increment = 16\n    TabOrder = 0\n"
                    "    object GroupBox1: TGroupBox\n      Left = 8\n      Top = 8\n"
                    "      Width = 145\n      Height = 80\n      Caption = 'First'\n"
                    "      TabOrder = 0\n    end\n"
                    "    object GroupBox2: TGroupBox\n      Left = 8\n      Top = 96\n"
                    "      Width = 145\n      Height = 80\n      Caption = 'Second'\n"
                    "      TabOrder = 1\n    end\n  end\n"
                    "  object ScrollBox2: TScrollBox\n    Left = 196\n    Top = 8\n"
                    "    Width = 116\n    Height = 124\n    HorzScrollBar.Range = 300\n"
                    "    VertScrollBar.Range = 100\n    AutoScroll = False\n"
                    "    BorderStyle = bsNone\n    Color = clWhite\n    ParentColor = False\n"
                    "    TabOrder = 1\n  end\n"),
         "scrollbox.png"},
    };
}

} // namespace

TEST(Containers, FormsHoldingThemReadWriteBackAndPaint) {
    // The loop keeps the returned vector alive until it ends, so the references into it hold.
    for (const TContainerCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        // The second argument is the name that warnings carry in front of the line number; no such
        // file is opened here.
        TDesignerRef ref = TFormDesigner::LoadFromText(c.Text, "containers.dfm");
        auto& designer = *static_cast<TFormDesigner*>(ref.get());
        // Comparing with an empty list, rather than asking whether it is empty, makes a failure
        // print the warnings themselves.
        EXPECT_EQ(designer.Warnings(), std::vector<std::string>{});
        // Saving comes before painting, so the text is compared before rendering has had a chance
        // to touch the form.
        EXPECT_EQ(designer.SaveToText(), c.Text);
        auto* form = static_cast<TCustomForm*>(ref->GetRoot());
        EXPECT_TRUE(MatchesExpectedImage(RenderControlToSurface(form),
                                         std::string(KVR_TEST_DATA) + "/expected/" + c.Picture,
                                         std::string(KVR_TEST_OUTPUT) + "/" + c.Picture));
    }
}

namespace {

// Like TContainerCase, for roots that are not forms. It adds the base class the root must have and
// the exact warnings that reading it gives.
struct TRootCase {
    const char* Name;
    std::string Text;
    TClass Base; // what the designed class derives from
    // Compared whole, so the wording, the line number and the order of the warnings all count.
    std::vector<std::string> Warnings;
    const char* Picture;
};

std::vector<TRootCase> RootCases() {
    return {
        {"a frame with a group box and a scroll box",
         "object FrameAddress: TFrameAddress\n  Left = 0\n  Top = 0\n  Width = 240\n"
         "  Height = 120\n  TabOrder = 0\n"
         "  object GroupBox1: TGroupBox\n    Left = 0\n    Top = 0\n    Width = 240\n"
         "    Height = 57\n    Align = alTop\n    Caption = 'Address'\n    TabOrder = 0\n"
         "    object Edit1: TEdit\n      Left = 8\n      Top = 20\n      Width = 220\n"
         "      Height = 21\n      TabOrder = 0\n    end\n  end\n"
         "  object ScrollBox1: TScrollBox\n    Left = 0\n    Top = 57\n    Width = 240\n"
         "    Height = 63\n    Align = alClient\n    TabOrder = 1\n"
         "    object Label1: TLabel\n      Left = 8\n      Top = 90\n      Width = 28\n"
         "      Height = 13\n      Caption = 'Notes'\n    end\n  end\nend\n",
         TFrame::StaticClass(),
         {},
         "frame.png"},
        {"a data module with dialogs, a timer and a table not installed",
         "object DMMain: TDMMain\n  OldCreateOrder = False\n  OnCreate = DMMainCreate\n"
         "  Left = 285\n  Top = 161\n  Height = 150\n  Width = 260\n"
         "  object OpenDialog1: TOpenDialog\n    Filter = 'Text|*.txt'\n    Left = 16\n"
         "    Top = 8\n  end\n"
         "  object Timer1: TTimer\n    Interval = 500\n    OnTimer = Timer1Timer\n"
         "    Left = 88\n    Top = 8\n  end\n"
         "  object Table1: TTable\n    TableName = 'orders.db'\n    Left = 160\n"
         "    Top = 72\n  end\nend\n",
         TDataModule::StaticClass(),
         {"module.dfm:19: class TTable of Table1 is not installed; kept as it is"},
         "datamodule.png"},
    };
}

} // namespace

TEST(Containers, FramesAndDataModulesAreDesignedOnTheirOwnBases) {
    for (const TRootCase& c : RootCases()) {
        SCOPED_TRACE(c.Name);
        TDesignerRef ref = TFormDesigner::LoadFromText(c.Text, "module.dfm");
        auto& designer = *static_cast<TFormDesigner*>(ref.get());
        EXPECT_EQ(designer.Warnings(), c.Warnings);
        TComponent* root = ref->GetRoot();
        // The root's own class is the designed one, such as TFrameAddress, so a failure prints the
        // name of its parent, which is the base it was really given.
        EXPECT_TRUE(root->InheritsFrom(c.Base)) << root->ClassType()->Parent->Name;
        // This holds for the module too: Table1, whose class is unknown, must come back with its
        // properties as they were read, in spite of the warning.
        EXPECT_EQ(designer.SaveToText(), c.Text);
        // The designer paints the root here, since a data module is no control that could be
        // handed to RenderControlToSurface as the forms are.
        EXPECT_TRUE(MatchesExpectedImage(designer.RenderRoot(),
                                         std::string(KVR_TEST_DATA) + "/expected/" + c.Picture,
                                         std::string(KVR_TEST_OUTPUT) + "/" + c.Picture));
    }
    // The module's handlers are its class's methods, its size and place what the file says.
    TDesignerRef ref = TFormDesigner::LoadFromText(RootCases()[1].Text, "module.dfm");
    auto* module = static_cast<TDataModule*>(ref->GetRoot());
    // Both names appear in the text only as event values, OnCreate of the module and OnTimer of
    // Timer1; reading them must be enough to make them known as methods.
    EXPECT_TRUE(ref->MethodExists("DMMainCreate"));
    EXPECT_TRUE(ref->MethodExists("Timer1Timer"));
    // The size is given as width, then height, while the file has Height = 150 before Width = 260.
    EXPECT_EQ(module->DesignSize(), (TPoint{260, 150}));
    // A component without a window keeps its place packed in one number, Top in the high 16 bits
    // and Left in the low ones: 8 and 88 give 524376.
    EXPECT_EQ(module->FindComponent("Timer1")->DesignInfo(), (8 << 16) | 88);
}

TEST(Containers, TheCollectionsFrameAndDataModuleReadOnTheirBases) {
    const std::filesystem::path folder =
        std::filesystem::path(KVR_SOURCE_DIR) / "tests/ide/host/forms";
    // These two are read from disk, so this also covers LoadFromFile, where the other tests in the
    // suite hand over the text.
    TDesignerRef frame = TFormDesigner::LoadFromFile((folder / "frame.dfm").string());
    EXPECT_TRUE(frame->GetRoot()->InheritsFrom(TFrame::StaticClass()));
    TDesignerRef module = TFormDesigner::LoadFromFile((folder / "datamodule.dfm").string());
    EXPECT_TRUE(module->GetRoot()->InheritsFrom(TDataModule::StaticClass()));
    // Written back as it stands, but for the file's CR LF line ends.
    std::string text = ReadFileText(folder / "datamodule.dfm");
    // SaveToText ends its lines with LF alone, so the CRs have to go before the texts can be
    // compared.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    EXPECT_EQ(static_cast<TFormDesigner*>(module.get())->SaveToText(), text);
}

TEST(Containers, ReadScrollBoxesScrollAndAreWrittenUnscrolled) {
    // The copy is needed twice, to load the form and to compare with what is saved after
    // scrolling.
    const std::string text = Cases()[3].Text;
    TDesignerRef ref = TFormDesigner::LoadFromText(text, "containers.dfm");
    auto* form = static_cast<TCustomForm*>(ref->GetRoot());
    auto* measured = static_cast<TScrollBox*>(form->FindComponent("ScrollBox1"));
    auto* ranged = static_cast<TScrollBox*>(form->FindComponent("ScrollBox2"));
    // The casts above are unchecked and pass a null through, so this stops the test before a
    // scroll box that was not found is used.
    ASSERT_TRUE(measured && ranged);
    // The scroll bars are looked for in the window styles, which exist only once the windows have
    // been created.
    form->HandleNeeded();
    auto style = [](TWinControl* c) {
        return static_cast<DWORD>(GetWindowLong(c->Handle(), GWL_STYLE));
    };
    // The range is measured from the children: GroupBox2 ends at 96 + 80 = 176, more than the
    // box's height of 124.
    EXPECT_TRUE(style(measured) & WS_VSCROLL);
    EXPECT_FALSE(style(measured) & WS_HSCROLL); // not visible, whatever it holds
    // AutoScroll is off, so the ranges in the text decide: 300 is wider than the box's 116, while
    // 100 is less than its height of 124.
    EXPECT_TRUE(style(ranged) & WS_HSCROLL);
    EXPECT_FALSE(style(ranged) & WS_VSCROLL); // its range fits
    // Scrolling really moves the children: at position 32 the box that was read at Top = 96 stands
    // at 64.
    measured->VertScrollBar()->SetPosition(32);
    EXPECT_EQ(static_cast<TControl*>(form->FindComponent("GroupBox2"))->Top(), 96 - 32);
    auto& designer = *static_cast<TFormDesigner*>(ref.get());
    // The box is still scrolled by 32 at this point, so the writer has to add the position back
    // and write Top = 96 again. Writing the current place would shift the children with each save.
    EXPECT_EQ(designer.SaveToText(), text) << "where they stand unscrolled";
}

TEST(Containers, ReadRadioGroupKeepsItsChoiceAndLaysOutItsButtons) {
    const std::string text = Cases()[1].Text;
    TDesignerRef ref = TFormDesigner::LoadFromText(text, "containers.dfm");
    auto* group = static_cast<TRadioGroup*>(ref->GetRoot()->FindComponent("RadioGroup1"));
    // The group must exist before its buttons are asked for, or the next line would read through a
    // null pointer.
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->ItemIndex(), 1);
    // Fatal on failure, because the lines below index the buttons up to 3.
    ASSERT_EQ(group->ButtonCount(), 5);
    EXPECT_TRUE(group->Buttons(1)->Checked());
    // Five buttons in two columns make three rows, filled downwards, so button 3 opens the second
    // column beside button 0. The columns share 185 - 10 = 175 pixels, 87 each after whole-number
    // division, which puts the second one at 8 + 87 = 95.
    EXPECT_EQ(group->Buttons(3)->Left(), 8 + (185 - 10) / 2); // the second column
    EXPECT_EQ(group->Buttons(3)->Top(), group->Buttons(0)->Top());
    // The buttons are the group's own: the form does not know them, and they are not written.
    EXPECT_EQ(group->Buttons(0)->Owner(), group);
    // The two radio groups are what is counted; buttons owned by the form would raise the number
    // and turn up in the saved text.
    EXPECT_EQ(ref->GetRoot()->ComponentCount(), 2);
}
