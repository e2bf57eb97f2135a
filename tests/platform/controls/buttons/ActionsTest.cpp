// Action lists and the controls linked to their actions: read and written back as the designer
// writes them, the linked properties following the action, clicks running it.
#include "ButtonsFixture.h"
#include "classes/Reader.h"
#include "classes/Writer.h"
#include "controls/ActnList.h"
#include "controls/Buttons.h"
#include "controls/StdCtrls.h"

namespace {

// The shared log of handler calls. Tests compare it exactly and clear it between steps, so a
// handler that runs once too often is noticed as well.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A form with the handlers its file names.
class TActionsForm : public TForm {
    KVR_CLASS(TActionsForm, TForm)
public:
    explicit TActionsForm(TComponent* AOwner) : TForm(AOwner) {}
    void actSaveExecute(TObject* sender) {
        // Logs the sender's name, which tells a run through the action from a call made by the
        // control itself after the link is gone.
        Calls().push_back("save by " + static_cast<TComponent*>(sender)->Name());
    }
    void actSaveUpdate(TObject*) { Calls().push_back("update save"); }
    void actBoldExecute(TObject*) { Calls().push_back("bold"); }
    void Button2Click(TObject*) { Calls().push_back("button2"); }
};

} // namespace

KVR_IMPLEMENT_CLASS(TActionsForm, TForm) {
    // The form text names its handlers as plain strings; this table links those names to the
    // methods, so a handler used in the text needs an entry here.
    info.Methods = {
        Method<&TActionsForm::actSaveExecute, TNotifyEvent>("actSaveExecute"),
        Method<&TActionsForm::actSaveUpdate, TNotifyEvent>("actSaveUpdate"),
        Method<&TActionsForm::actBoldExecute, TNotifyEvent>("actBoldExecute"),
        Method<&TActionsForm::Button2Click, TNotifyEvent>("Button2Click"),
    };
}

namespace {

// Three actions for three situations: one with both handlers and a shortcut, one that is checked,
// and one that is disabled and hidden. The shortcut value 16467 is the one the tests press as
// Ctrl+S.
const std::string kActions = "  object ActionList1: TActionList\n    Left = 8\n    Top = 8\n"
                             "    object actSave: TAction\n      Category = 'File'\n"
                             "      Caption = '&Save'\n      Hint = 'Save|Saves the document'\n"
                             "      ImageIndex = 2\n      ShortCut = 16467\n"
                             "      OnExecute = actSaveExecute\n      OnUpdate = actSaveUpdate\n"
                             "    end\n"
                             "    object actBold: TAction\n      Category = 'Format'\n"
                             "      Caption = '&Bold'\n      Checked = True\n"
                             "      OnExecute = actBoldExecute\n    end\n"
                             "    object actHidden: TAction\n      Caption = 'Hidden'\n"
                             "      Enabled = False\n      Visible = False\n    end\n"
                             "  end\n";
// These controls come before the action list in the text read, so each Action line names a
// component that has not been read yet. Button1 leaves its caption to the action, while Button2
// states its own caption and click handler.
const std::string kControls =
    "  object sbBold: TSpeedButton\n    Left = 200\n    Top = 8\n    Width = 23\n"
    "    Height = 22\n    Action = actBold\n    AllowAllUp = True\n    GroupIndex = 1\n"
    "  end\n"
    "  object Button1: TButton\n    Left = 8\n    Top = 40\n    Width = 75\n    Height = 25\n"
    "    Action = actSave\n    ParentShowHint = False\n    ShowHint = True\n"
    "    TabOrder = 0\n  end\n"
    "  object CheckBox1: TCheckBox\n    Left = 96\n    Top = 40\n    Width = 97\n"
    "    Height = 17\n    Action = actBold\n    State = cbChecked\n    TabOrder = 1\n  end\n"
    "  object Button2: TButton\n    Left = 8\n    Top = 72\n    Width = 75\n    Height = 25\n"
    "    Action = actSave\n    Caption = 'Store'\n    TabOrder = 2\n"
    "    OnClick = Button2Click\n  end\n"
    "  object Button3: TButton\n    Left = 96\n    Top = 72\n    Width = 75\n    Height = 25\n"
    "    Action = actHidden\n    TabOrder = 3\n  end\n";

class ActionsTest : public ButtonsTest {
protected:
    // The log is emptied before the form is read, so a handler called during reading would show up
    // in the tests' exact comparisons. The text goes into a form that is already shown, and what
    // is written back is kept for the first test.
    void SetUp() override {
        ButtonsTest::SetUp();
        Calls().clear();
        Form = TCustomForm::CreateNew<TActionsForm>(nullptr);
        Forms.emplace_back(Form);
        Form->SetBorderStyle(bsDialog);
        Form->SetBounds(40, 40, 100, 100);
        Form->SetClientSize(240, 110);
        Form->SetColor(clBtnFace);
        Form->Show();
        Written = ReadAndWriteBack(Form, kControls + kActions);
        Settle();
    }
    template <class T> T* Find(const char* name) {
        // The name must belong to a component of the form, since the result of the search is used
        // at once.
        return Form->FindComponent(name)->template As<T>();
    }
    TActionsForm* Form = nullptr;
    std::string Written;
};

TEST_F(ActionsTest, AFormWithActionsReadsAndIsWrittenBackAsItWas) {
    // Controls and actions must come back in the order read, and values taken over from an action
    // must not be written as the control's own.
    EXPECT_EQ(Written, kControls + kActions);
    auto* list = Find<TActionList>("ActionList1");
    ASSERT_EQ(list->ActionCount(), 3);
    auto* save = Find<TAction>("actSave");
    EXPECT_EQ(list->Actions(0), save);
    EXPECT_EQ(save->Index(), 0);
    EXPECT_EQ(save->ActionList(), list);
    EXPECT_EQ(save->Category(), "File");
    EXPECT_EQ(save->ShortCut(), 16467);
    EXPECT_EQ(save->ImageIndex(), 2);
    // The index follows the order in the file, so the third action has index 2.
    EXPECT_EQ(Find<TAction>("actHidden")->Index(), 2);
    // Linked controls took over what they did not state themselves.
    auto* b1 = Find<TButton>("Button1");
    EXPECT_EQ(b1->Caption(), "&Save");
    EXPECT_EQ(b1->Hint(), "Save|Saves the document");
    auto* b2 = Find<TButton>("Button2");
    EXPECT_EQ(b2->Caption(), "Store");
    EXPECT_EQ(b2->Hint(), "Save|Saves the document");
    EXPECT_TRUE(Find<TCheckBox>("CheckBox1")->Checked());
    EXPECT_EQ(Find<TCheckBox>("CheckBox1")->Caption(), "&Bold");
    // The speed button's text has no Down line; the state comes from the action being checked.
    EXPECT_TRUE(Find<TSpeedButton>("sbBold")->Down());
    auto* b3 = Find<TButton>("Button3");
    EXPECT_FALSE(b3->Enabled());
    EXPECT_FALSE(b3->Visible());
    EXPECT_TRUE(LooksLike(Form, "actions"));
}

TEST_F(ActionsTest, ClickingALinkedControlRunsTheActionAndItsOwnHandlerWins) {
    TInputSim::Click(Find<TButton>("Button1"));
    // The action is brought up to date before it is executed, so the update handler is logged
    // first.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"update save", "save by actSave"}));
    Calls().clear();
    TInputSim::Click(Find<TButton>("Button2"));
    // Button2 has a click handler of its own, so neither the action's update nor its execution is
    // logged.
    EXPECT_EQ(Calls(), std::vector<std::string>{"button2"});
    Calls().clear();
    TInputSim::Click(Find<TCheckBox>("CheckBox1"));
    EXPECT_EQ(Calls(), std::vector<std::string>{"bold"});

    // The list sees each action first; handled there, the action's own handler does not run.
    Calls().clear();
    auto* list = Find<TActionList>("ActionList1");
    list->OnExecute = [](TBasicAction* a, bool& handled) {
        Calls().push_back("list " + a->Name());
        // Setting handled ends the execution here; left false, it would let the action's own
        // handler run as well.
        handled = true;
    };
    TInputSim::Click(Find<TButton>("Button1"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"update save", "list actSave"}));

    // A disabled action disables its controls; a click on one does nothing.
    Calls().clear();
    list->OnExecute = nullptr;
    // The update handler logs each time it runs, so it is removed to let an empty log prove that
    // the click did nothing.
    Find<TAction>("actSave")->OnUpdate = nullptr;
    Find<TAction>("actSave")->SetEnabled(false);
    EXPECT_FALSE(Find<TButton>("Button1")->Enabled());
    TInputSim::Click(Find<TButton>("Button1"));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ActionsTest, ControlsFollowTheirActionAndStoreOnlyWhatDiffers) {
    auto* save = Find<TAction>("actSave");
    save->SetCaption("Save &As");
    save->SetHint("Save as");
    EXPECT_EQ(Find<TButton>("Button1")->Caption(), "Save &As");
    // Button2's own caption lasts only until the action's caption changes, since the new value
    // goes to each linked control without regard to what it had.
    EXPECT_EQ(Find<TButton>("Button2")->Caption(), "Save &As") << "a change reaches every client";
    EXPECT_EQ(Find<TButton>("Button1")->Hint(), "Save as");
    Find<TAction>("actBold")->SetChecked(false);
    EXPECT_FALSE(Find<TCheckBox>("CheckBox1")->Checked());
    EXPECT_FALSE(Find<TSpeedButton>("sbBold")->Down());
    Find<TAction>("actHidden")->SetVisible(true);
    EXPECT_TRUE(Find<TButton>("Button3")->Visible());

    // What the user set on the control stays stored; a link dropped stores the values.
    Find<TButton>("Button1")->SetCaption("Keep");
    // Without a link, nothing else supplies the caption and the enabled state, so the button has
    // to store them from now on.
    Find<TButton>("Button3")->SetAction(nullptr);
    const TFormObjectNode tree = WriteComponentTree(Form);
    std::string written;
    for (const TFormObjectNode& child : tree.Children)
        written += PrintFormText(child);
    EXPECT_NE(written.find("  Caption = 'Keep'\n"), std::string::npos) << written;
    // Visible is missing from the expected text because the action was made visible above, which
    // brought the button back to its default. Enabled stays False and is therefore written.
    EXPECT_NE(written.find("object Button3: TButton\n  Left = 96\n  Top = 72\n  Width = 75\n"
                           "  Height = 25\n  Caption = 'Hidden'\n  Enabled = False\n"),
              std::string::npos)
        << written;
}

TEST_F(ActionsTest, AnActionRunsByItsShortCutOnTheFormUnlessItIsDisabled) {
    // Puts the focus on a control of the form, so that the key press starts there and still has to
    // find the action.
    Find<TButton>("Button1")->SetFocus();
    TInputSim::PressKey('S', TShiftState{ssCtrl});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"update save", "save by actSave"}));
    Calls().clear();
    // The additional Shift makes it a different shortcut, so a match on the letter and Ctrl alone
    // would be wrong.
    TInputSim::PressKey('S', TShiftState{ssCtrl, ssShift});
    EXPECT_TRUE(Calls().empty()) << "another shortcut";
    auto* save = Find<TAction>("actSave");
    // Removed so that the log can't fill from an update, which leaves the disabled state as the
    // only thing tested.
    save->OnUpdate = nullptr;
    save->SetEnabled(false);
    TInputSim::PressKey('S', TShiftState{ssCtrl});
    EXPECT_TRUE(Calls().empty()) << testing::PrintToString(Calls());
}

TEST_F(ActionsTest, TheApplicationUpdatesActionsWhenIdleAndNotWhileDesigning) {
    Application->HandleMessage(); // no message waiting: the application is idle
    // Only actSave has an update handler, so a single idle pass over the three actions logs
    // exactly one entry.
    EXPECT_EQ(Calls(), std::vector<std::string>{"update save"});
    Calls().clear();
    // In design mode the handlers of the form being edited must not run, so the same idle pass
    // logs nothing.
    Form->SetDesigning(true);
    Application->HandleMessage(); // no message waiting: the application is idle
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ActionsTest, FreeingAnActionOrAControlLeavesNoLinkBehind) {
    auto* save = Find<TAction>("actSave");
    auto* list = Find<TActionList>("ActionList1");
    // The control goes first, so the caption change that follows would reach a freed button if the
    // action still listed it.
    Find<TButton>("Button2")->Free();
    save->SetCaption("After");
    EXPECT_EQ(Find<TButton>("Button1")->Caption(), "After");
    save->Free();
    EXPECT_EQ(Find<TButton>("Button1")->Action(), nullptr);
    EXPECT_EQ(list->ActionCount(), 2);
    // The handler it took over stays its own.
    TInputSim::Click(Find<TButton>("Button1"));
    // The button keeps the handler that it got from the action, but now calls it itself, so the
    // sender is the button and no update comes first.
    EXPECT_EQ(Calls(), std::vector<std::string>{"save by Button1"});
    list->Free();
    // The action is still found on the form after its list is freed; it only loses its reference
    // to the list.
    EXPECT_EQ(Find<TAction>("actBold")->ActionList(), nullptr);
    Find<TAction>("actBold")->SetCaption("Still");
    // The link between an action and its controls doesn't pass through the list, so changes still
    // arrive without one.
    EXPECT_EQ(Find<TCheckBox>("CheckBox1")->Caption(), "Still");
}

} // namespace
