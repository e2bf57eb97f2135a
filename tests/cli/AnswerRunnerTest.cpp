// The scripted user across modal dialogs, on plain forms.
#include <gtest/gtest.h>

#include <filesystem>

#include "AnswerRunner.h"
#include "HostFixture.h"
#include "InputSim.h"

namespace {

// Runs real modal loops on bare forms, with the script runner in the user's place. The fixture
// keeps the forms alive until the test is over.
class AnswerRunnerTest : public ::testing::Test {
protected:
    // The driver goes first so that nothing plays input while the forms are freed; the window
    // manager is reset last, when the test's forms are gone.
    void TearDown() override {
        SetModalDriver(nullptr);
        Dialogs.clear();
        kvr_detail::ResetWindowManager();
    }
    TForm* NewDialog(const std::string& caption) {
        TForm* form = TCustomForm::CreateNew<TForm>(nullptr);
        Dialogs.emplace_back(form);
        form->SetBorderStyle(bsDialog);
        form->SetBounds(40, 40, 200, 120);
        form->SetCaption(caption);
        return form;
    }
    // Owns the forms, which are created without an owner; tests hold plain pointers that stay
    // valid until TearDown.
    std::vector<TOwned<TForm>> Dialogs;
};

} // namespace

// An empty script has no step for the dialog, so ShowModal must still return, with mrCancel, and
// the record must be marked as abandoned.
TEST_F(AnswerRunnerTest, ScriptThatEndsWithTheDialogOpenLeavesItToCancel) {
    TAnswerRunner runner(ParseAnswerScript(""));
    runner.Install();
    TForm* dialog = NewDialog("First");
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    ASSERT_EQ(runner.Dialogs().size(), 1u);
    EXPECT_TRUE(runner.Dialogs()[0].Abandoned);
    EXPECT_EQ(runner.Dialogs()[0].ModalResult, mrCancel);
    EXPECT_EQ(runner.Dialogs()[0].Caption, "First");
    EXPECT_TRUE(runner.AnyAbandoned());
}

TEST_F(AnswerRunnerTest, CloseBoxClosesWithCancel) {
    // Escape alone does nothing to a form without a cancel button: the dialog stays open.
    for (const char* script : {"close", "key Escape; close"}) {
        // Each script gets a fresh runner, so the dialog and step counts start from zero on every
        // pass.
        TAnswerRunner runner(ParseAnswerScript(script));
        runner.Install();
        TForm* dialog = NewDialog("Closing");
        EXPECT_EQ(dialog->ShowModal(), mrCancel) << script;
        ASSERT_EQ(runner.Dialogs().size(), 1u);
        EXPECT_FALSE(runner.Dialogs()[0].Abandoned) << script;
        EXPECT_EQ(runner.StepsLeft(), 0);
    }
}

// Step 0 (key N) opens the inner dialog from within the outer one's key handler, step 1 closes the
// inner, step 2 closes the outer, and step 3 is left over. Dialogs are recorded in the order they
// open, so the outer is 0 although it closes last.
TEST_F(AnswerRunnerTest, StepsAreTakenInOrderAcrossNestedDialogs) {
    TAnswerRunner runner(ParseAnswerScript("key N; close; close; close"));
    runner.Install();
    TForm* outer = NewDialog("Outer");
    TForm* inner = NewDialog("Inner");
    int innerResult = -1;
    // Key preview lets the form's own OnKeyDown see the key.
    outer->SetKeyPreview(true);
    outer->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
        if (key == 'N') innerResult = inner->ShowModal();
    };
    EXPECT_EQ(outer->ShowModal(), mrCancel);
    EXPECT_EQ(innerResult, mrCancel);
    ASSERT_EQ(runner.Dialogs().size(), 2u);
    EXPECT_EQ(runner.Dialogs()[0].Caption, "Outer");
    EXPECT_EQ(runner.Dialogs()[1].Caption, "Inner");
    EXPECT_EQ(runner.Dialogs()[1].FirstStep, 1); // the first "close" went to the inner dialog
    EXPECT_EQ(runner.Dialogs()[1].StepCount, 1);
    EXPECT_EQ(runner.Dialogs()[0].StepCount, 2); // "key N", then "close"
    EXPECT_EQ(runner.StepsLeft(), 1);            // the last "close" found no dialog
    EXPECT_FALSE(runner.AnyAbandoned());
}

// The error has to leave through ShowModal to the caller, quoting the failing step and naming the
// dialog it was played on.
TEST_F(AnswerRunnerTest, UnknownControlIsAClearError) {
    TAnswerRunner runner(ParseAnswerScript("click nosuch"));
    runner.Install();
    TForm* dialog = NewDialog("Named");
    dialog->SetName("SomeDlg");
    try {
        dialog->ShowModal();
        FAIL() << "no error";
    } catch (const EAnswerScriptError& e) {
        EXPECT_NE(e.Message().find("'click nosuch'"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("SomeDlg has no control named nosuch"), std::string::npos)
            << e.Message();
    }
}

TEST_F(AnswerRunnerTest, SnapshotIsTheFirstDialogAsItFirstShows) {
    TTempFolder temp;
    const std::string png = (temp.Path / "dialog.png").string();
    TAnswerRunner runner(ParseAnswerScript("close"), png);
    runner.Install();
    TForm* dialog = NewDialog("Snap");
    dialog->ShowModal();
    EXPECT_TRUE(runner.SnapshotTaken());
    // Checks only that a file of plausible size was written, not what the picture shows.
    EXPECT_GT(std::filesystem::file_size(png), 100u);
}

TEST_F(AnswerRunnerTest, UninstallsWhenDestroyed) {
    bool earlier = false;
    // Installed before the runner, so it is the driver that the runner's destruction has to bring
    // back.
    SetModalDriver([&](TCustomForm& d) {
        earlier = true;
        TInputSim::ClickCloseBox(&d);
    });
    {
        TAnswerRunner runner(ParseAnswerScript("close"));
        runner.Install();
        NewDialog("A")->ShowModal();
        // While the runner lives it replaces the earlier driver and does not call it as well.
        EXPECT_FALSE(earlier);
    }
    NewDialog("B")->ShowModal();
    EXPECT_TRUE(earlier);
}
