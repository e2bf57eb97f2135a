/*
 * Exercises forms through their whole life: reading from a resource or from text, showing, running
 * modally, closing, freeing and writing back. Create reads the form's resource, while CreateNew
 * gives an empty form that the text tests fill themselves. Modal tests first install a driver,
 * which ShowModal runs while the dialog is up and which plays the user. The last tests send trees
 * through parse, read, write and print, with the parts that could not be built set aside and
 * restored afterwards.
 */
#include "ControlsFixtures.h"

#include "classes/Reader.h"
#include "classes/Writer.h"

TEST_F(ControlsTest, FormIsReadFromItsResourceBeforeOnCreate) {
    TOwned<TTestDialog> dialog(TTestDialog::Create(nullptr));
    EXPECT_EQ(dialog->Creates, 1);
    // The create handler notes whether its controls were there already. It must run after the
    // whole resource is read, or a handler that uses a control would meet a null pointer.
    EXPECT_TRUE(dialog->ControlsReadWhenCreated);
    EXPECT_EQ(dialog->Name(), "TestDialog");
    EXPECT_EQ(dialog->Caption(), "Test dialog");
    EXPECT_EQ(dialog->BorderStyle(), bsDialog);
    EXPECT_EQ(dialog->ClientWidth(), 200);
    EXPECT_EQ(dialog->ClientHeight(), 120);
    // The file stores the client size, so the outer width is derived: 200 plus one dialog frame on
    // each side.
    EXPECT_EQ(dialog->Width(), 200 + 2 * GetSystemMetrics(SM_CXDLGFRAME));
    ASSERT_NE(dialog->First, nullptr);
    EXPECT_EQ(dialog->First->Parent(), dialog.get());
    EXPECT_EQ(dialog->First->Caption(), "first");
    EXPECT_EQ(dialog->ActiveControl(), dialog->Second);
    // Tab orders from the file: Second, First, Ok.
    EXPECT_EQ(dialog->Second->TabOrder(), 0);
    EXPECT_EQ(dialog->First->TabOrder(), 1);
    EXPECT_EQ(dialog->Ok->TabOrder(), 2);
    EXPECT_EQ(dialog->Ok->Left(), 110); // anchored right and bottom, but the file's place holds
}

namespace {
// A form of the old creation order: its create and destroy events fire all the same.
class TOldOrderDialog : public TForm {
    KVR_CLASS(TOldOrderDialog, TForm)
public:
    using TForm::TForm;
    // Stays null until the reader fills it, which lets FormCreate tell whether it ran before or
    // after the controls were read.
    TTestControl* Only = nullptr;
    bool OnlyReadWhenCreated = false;
    // Static because the destroy count is read after the form is gone.
    static inline int Creates = 0, Destroys = 0;
    void FormCreate(TObject*) {
        ++Creates;
        OnlyReadWhenCreated = Only != nullptr;
    }
    void FormDestroy(TObject*) { ++Destroys; }
};
KVR_IMPLEMENT_CLASS(TOldOrderDialog, TForm) {
    // The reader finds the field and both handlers by these strings, so they must match the names
    // used in the form's resource.
    info.Properties = {Prop<&TOldOrderDialog::Only, &TOldOrderDialog::Only>("Only")};
    info.Methods = {Method<&TOldOrderDialog::FormCreate, TNotifyEvent>("FormCreate"),
                    Method<&TOldOrderDialog::FormDestroy, TNotifyEvent>("FormDestroy")};
}
} // namespace

TEST_F(ControlsTest, FormOfTheOldCreationOrderFiresCreateAndDestroy) {
    // Static counts outlive a test, so a repeated run in the same process would start from the old
    // values.
    TOldOrderDialog::Creates = TOldOrderDialog::Destroys = 0;
    {
        // The inner scope ends the form's life before the final checks, so that its destroy event
        // has fired by then.
        TOwned<TOldOrderDialog> dialog(TOldOrderDialog::Create(nullptr));
        EXPECT_TRUE(dialog->OldCreateOrder());
        EXPECT_EQ(TOldOrderDialog::Creates, 1);
        EXPECT_TRUE(dialog->OnlyReadWhenCreated);
        EXPECT_EQ(TOldOrderDialog::Destroys, 0);
    }
    EXPECT_EQ(TOldOrderDialog::Creates, 1);
    EXPECT_EQ(TOldOrderDialog::Destroys, 1);
}

TEST_F(ControlsTest, FormWithoutResourceGetsNone) {
    TOwned<TForm> plain(TForm::Create(nullptr));
    EXPECT_EQ(plain->ControlCount(), 0);
    // CreateNew skips the resource even for a class that has one: the fields stay null and no
    // event is connected.
    TOwned<TTestDialog> made(TCustomForm::CreateNew<TTestDialog>(nullptr));
    EXPECT_EQ(made->First, nullptr);
    EXPECT_EQ(made->Creates, 0); // OnCreate is wired by the resource only
}

TEST_F(ControlsTest, ShownDialogCentresAndFocusesItsActiveControl) {
    TOwned<TTestDialog> dialog(TTestDialog::Create(nullptr));
    bool shown = false;
    dialog->OnShow = [&](TObject*) { shown = true; };
    // The driver runs inside ShowModal, so these checks see the dialog while it is up. It must be
    // installed before the call.
    SetModalDriver([&](TCustomForm& d) {
        EXPECT_EQ(&d, dialog.get());
        EXPECT_TRUE(d.Showing());
        EXPECT_EQ(d.Left(), (ScreenWidth - d.Width()) / 2);
        EXPECT_EQ(d.Top(), (ScreenHeight - d.Height()) / 2);
        // The file names Second as the active control, so it has the focus although the test never
        // set it. Tab then moves to First, the next in tab order.
        EXPECT_EQ(GetFocus(), dialog->Second->Handle());
        EXPECT_TRUE(Log().Has("Second:Enter"));
        TInputSim::PressKey(VK_TAB);
        EXPECT_EQ(GetFocus(), dialog->First->Handle());
        TInputSim::ClickCloseBox(&d);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(shown);
    // The driver closed the dialog itself, which sets this mrCancel apart from the one returned
    // when a dialog is left open.
    EXPECT_FALSE(dialog->ModalAbandoned());
    EXPECT_FALSE(dialog->Visible());
}

TEST_F(ControlsTest, ModalResultsFromTheScriptedUser) {
    struct TCase {
        const char* Name;
        std::function<void(TTestDialog&)> Play;
        TModalResult Expected;
        // Tells a real cancel from a driver that returned with the dialog still up. Both end in
        // mrCancel, so the result alone cannot show the difference.
        bool Abandoned;
    };
    std::vector<TCase> cases = {
        {"close box", [](TTestDialog& d) { TInputSim::ClickCloseBox(&d); }, mrCancel, false},
        {"WM_CLOSE",
         [](TTestDialog& d) {
             // Posting only queues the message. Processing it here makes the dialog close while
             // the driver is still running.
             PostMessage(d.Handle(), WM_CLOSE, 0, 0);
             TInputSim::Process();
         },
         mrCancel, false},
        {"button result",
         [](TTestDialog& d) {
             // The click handler only sets a result, and that is enough to end the modal run with
             // it.
             d.Ok->OnClick = [&d](TObject*) { d.SetModalResult(mrOk); };
             TInputSim::Click(d.Ok);
         },
         mrOk, false},
        {"left open", [](TTestDialog&) {}, mrCancel, true},
    };
    for (const TCase& c : cases) {
        // A new dialog for each case, so that a result, a handler or the abandoned flag cannot
        // carry over to the next.
        TOwned<TTestDialog> dialog(TTestDialog::Create(nullptr));
        TTestDialog* d = dialog.get();
        // The driver is handed the base form type, so the typed pointer is captured instead. The
        // captures are by reference and hold only for this round, which is why each round installs
        // its own driver.
        SetModalDriver([&](TCustomForm&) { c.Play(*d); });
        EXPECT_EQ(dialog->ShowModal(), c.Expected) << c.Name;
        EXPECT_EQ(dialog->ModalAbandoned(), c.Abandoned) << c.Name;
    }
}

TEST_F(ControlsTest, WithoutADriverTheDialogClosesAtOnce) {
    TOwned<TTestDialog> dialog(TTestDialog::Create(nullptr));
    int closes = 0;
    // With no driver nobody could ever answer the dialog, so ShowModal asks it to close exactly
    // once and returns even when the handler refuses.
    dialog->OnClose = [&](TObject*, TCloseAction& a) {
        ++closes;
        a = caNone; // even a refusing dialog does not hang
    };
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(dialog->ModalAbandoned());
    // A form that is already visible cannot be shown modally, so the second call throws.
    EXPECT_THROW(
        {
            dialog->Show();
            dialog->ShowModal();
        },
        EInvalidOperation);
}

TEST_F(ControlsTest, CloseQueryCanKeepTheDialogOpen) {
    TOwned<TTestDialog> dialog(TTestDialog::Create(nullptr));
    int asked = 0;
    // The first request gives 1 > 1 and is refused, the second gives 2 > 1 and is allowed.
    dialog->OnCloseQuery = [&](TObject*, bool& can) { can = ++asked > 1; };
    SetModalDriver([&](TCustomForm& d) {
        TInputSim::ClickCloseBox(&d);
        EXPECT_TRUE(d.Visible()); // refused once
        TInputSim::ClickCloseBox(&d);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(asked, 2);
}

TEST_F(ControlsTest, EnterGoesToTheFormAsDialogKey) {
    TOwned<TTestDialog> dialog(TTestDialog::Create(nullptr));
    WORD dialogKey = 0;
    // Replaces the button's message entry point. Other messages go on to WndProc, not WindowProc,
    // because the latter now holds this very lambda and would call itself without end.
    dialog->Ok->WindowProc = [ok = dialog->Ok, &dialogKey, d = dialog.get()](TMessage& m) {
        if (m.Msg == CM_DIALOGKEY && m.WParam == VK_RETURN) {
            dialogKey = VK_RETURN;
            d->SetModalResult(mrOk);
            // A nonzero result marks the key as handled. The search for a taker stops, and the
            // focused control never gets it as an ordinary key press.
            m.Result = 1;
            return;
        }
        ok->WndProc(m);
    };
    SetModalDriver([&](TCustomForm&) { TInputSim::PressKey(VK_RETURN); });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(dialogKey, VK_RETURN);
    EXPECT_FALSE(Log().Has("Second:KeyDown 13"));
}

TEST_F(ControlsTest, BrokenFormTextRaisesAClearError) {
    TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
    try {
        // The bad value stands on the second line of the text, so the error must point to x.dfm:2,
        // the name passed in plus that line.
        ReadComponentFromText("object X: TForm\n  BorderStyle = bsNoSuchStyle\nend\n", form.get(),
                              nullptr, "x.dfm");
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_NE(std::string(e.what()).find("x.dfm:2"), std::string::npos) << e.what();
    }
}

TEST_F(ControlsTest, CloseActionFreeReleasesTheForm) {
    // A bare pointer, since caFree makes the form release itself. An owning wrapper would free it
    // again at the end of the test.
    TTestDialog* dialog = TTestDialog::Create(nullptr);
    bool destroyed = false;
    dialog->OnDestroy = [&](TObject*) { destroyed = true; };
    dialog->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
    dialog->Show();
    PostMessage(dialog->Handle(), WM_CLOSE, 0, 0);
    // Runs both the posted close and the release that follows from it. The pointer must not be
    // used after this call.
    Application->ProcessMessages();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(ControlsTest, ScreenKnowsFormsAndTheActiveOne) {
    TOwned<TTestDialog> dialog(TTestDialog::Create(nullptr));
    // A form counts from its creation on. Only the active form and control below depend on it
    // being shown.
    EXPECT_EQ(Screen->FormCount(), 1);
    EXPECT_EQ(Screen->Width(), 1024);
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
    dialog->Show();
    EXPECT_EQ(Screen->ActiveForm(), dialog.get());
    EXPECT_EQ(Screen->ActiveControl(), dialog->Second);
    EXPECT_EQ(Screen->Cursors(crHandPoint), crHandPoint);
}

TEST_F(ControlsTest, WriterNestsChildrenUnderTheirParents) {
    TOwned<TTestDialog> dialog(TTestDialog::Create(nullptr));
    // Both new controls are owned by the dialog and differ only in their parent. The writer must
    // therefore nest by parent: following owners would put them side by side.
    TTestControl* panel = TTestControl::Create(dialog.get());
    panel->SetName("Panel");
    panel->SetParent(dialog.get());
    TTestControl* inside = TTestControl::Create(dialog.get());
    inside->SetName("Inside");
    inside->SetParent(panel);
    std::string text = WriteComponentToText(dialog.get());
    size_t p = text.find("object Panel: TTestControl"),
           i = text.find("object Inside: TTestControl");
    ASSERT_NE(p, std::string::npos) << text;
    ASSERT_NE(i, std::string::npos) << text;
    EXPECT_LT(p, i);
    // Inside is indented one level deeper than Panel.
    size_t pLine = text.rfind('\n', p), iLine = text.rfind('\n', i);
    // Each difference is the indent plus one for the line break: 3 for Panel at two spaces, 5 for
    // Inside at four.
    EXPECT_EQ(i - iLine, p - pLine + 2) << text;
    EXPECT_NE(text.find("ClientWidth = 200"), std::string::npos) << text;
    EXPECT_NE(text.find("BorderStyle = bsDialog"), std::string::npos) << text;
    EXPECT_EQ(text.find("\n  Width = "), std::string::npos)
        << text; // the form's own size is not stored
    // And it reads back into a fresh form with the same tree.
    TOwned<TTestDialog> again(TCustomForm::CreateNew<TTestDialog>(nullptr));
    // The target comes from CreateNew and is still empty, so every control found in it afterwards
    // came from the text.
    ReadComponentFromText(text, again.get(), nullptr, "written.dfm");
    TTestDialog* back = again.get();
    // Found on the form although it sits in the panel, because lookup by name goes through the
    // owner.
    auto* backInside = dynamic_cast<TTestControl*>(back->FindComponent("Inside"));
    ASSERT_NE(backInside, nullptr);
    EXPECT_EQ(backInside->Parent(), back->FindComponent("Panel"));
}

TEST_F(ControlsTest, VisibleFormInAFileShowsOnlyOnceRead) {
    TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
    // Starting at -1 separates an OnShow that never fired from one that fired before any child was
    // read.
    int shownWithChildren = -1;
    form->OnShow = [&](TObject*) { shownWithChildren = form->ControlCount(); };
    ReadComponentFromText(
        "object F: TForm\n  Visible = True\n  object A: TTestControl\n  end\nend\n", form.get(),
        nullptr, "visible.dfm");
    // Visible stands before the child in the text, so the reader has to hold it back until the
    // end. Applied at once, the form would show with 0 controls.
    EXPECT_EQ(shownWithChildren, 1);
    EXPECT_TRUE(form->Showing());
    auto* a = dynamic_cast<TTestControl*>(form->Controls(0));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->HandleAllocated());
}

TEST_F(ControlsTest, AControlOnARootThatHoldsNoControlsIsRefusedOrKeptNeverLost) {
    // A timer holds no controls: a label read into it would never be written again.
    const std::string text = "object Timer1: TTimer\n  object Label1: TLabel\n    Left = 8\n"
                             "    Caption = 'lost?'\n  end\nend\n";
    TFormSource source{"timer.dfm", false};
    const TFormObjectNode tree = ParseFormText(text, source);
    TOwned<TComponent> owner(TComponent::Create(nullptr));
    try {
        ReadComponentTree(tree, nullptr, owner.get(), source);
        ADD_FAILURE() << "read";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "timer.dfm:2: Label1 (TLabel) cannot be placed on Timer1 (TTimer)");
    }
    // A failed read must also take back the timer it had already made, or the owner would keep
    // half a tree.
    EXPECT_EQ(owner->ComponentCount(), 0);

    TFormKeptParts kept;
    TFormReadOptions options;
    // The options only point to the store, so it has to live until the parts are put back.
    options.Kept = &kept;
    options.KeepFaults = true;
    TComponent* root = ReadComponentTree(tree, nullptr, owner.get(), source, options);
    // The label was not built at all but set aside. The component tree shows no trace of it, so
    // writing without the restore step would lose it.
    EXPECT_EQ(root->ComponentCount(), 0);
    TFormObjectNode written = WriteComponentTree(root);
    RestoreKeptParts(written, kept);
    // The whole text is compared, so order, indentation and the quoted caption must all come back
    // exactly.
    EXPECT_EQ(PrintFormText(written), text);
}

TEST_F(ControlsTest, ControlsOfClassesNotInstalledAreWrittenBackWhereverTheyStood) {
    // Kept beside a panel and inside the panel after it: putting back the first moves the
    // panel, which must still get the second.
    const std::string text = "object Form1: TForm\n"
                             "  object Panel1: TPanel\n"
                             "  end\n"
                             "  object Grid1: TDBGrid\n"
                             "  end\n"
                             "  object Panel2: TPanel\n"
                             "    object Grid2: TDBGrid\n"
                             "      Left = 4\n"
                             "    end\n"
                             "    object Inner: TPanel\n"
                             "      object Grid3: TDBGrid\n"
                             "      end\n"
                             "    end\n"
                             "  end\n"
                             "end\n";
    TFormSource source{"kept.dfm", false};
    TFormKeptParts kept;
    TFormReadOptions options;
    options.Kept = &kept;
    options.KeepFaults = true;
    TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
    ReadComponentTree(ParseFormText(text, source), form.get(), nullptr, source, options);
    // Only the three grids are kept. The panels are built as usual, including Inner, which has a
    // kept part of its own.
    ASSERT_EQ(kept.Children.size(), 3u);
    TFormObjectNode written = WriteComponentTree(form.get());
    // Before this call the written form holds only Panel1 and Panel2. Inserting Grid1 between them
    // shifts Panel2 from index 1 to 2, and Grid2 and Grid3 must still land inside it.
    RestoreKeptParts(written, kept);
    auto names = [](const TFormObjectNode& node) {
        std::vector<std::string> result;
        for (const TFormObjectNode& child : node.Children)
            result.push_back(child.Name);
        return result;
    };
    EXPECT_EQ(names(written), (std::vector<std::string>{"Panel1", "Grid1", "Panel2"}));
    const TFormObjectNode& panel2 = written.Children.at(2);
    EXPECT_EQ(names(panel2), (std::vector<std::string>{"Grid2", "Inner"}));
    // A kept part brings its properties along although no component ever held them.
    EXPECT_EQ(panel2.Children.at(0).Properties.at(0).Name, "Left");
    EXPECT_EQ(names(panel2.Children.at(1)), std::vector<std::string>{"Grid3"});
}
