// The scripted user across modal dialogs, on plain forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "AnswerRunner.h"
#include "CliFixtures.h"
#include "ExpectedImage.h"
#include "HostFixture.h"
#include "controls/CheckLst.h"
#include "controls/ComCtrls.h"
#include "controls/ExtCtrls.h"
#include "controls/InputSim.h"
#include "controls/StdCtrls.h"

namespace {

// Plays scripts against real modal loops on forms built in the test. The fixture owns the forms,
// so the pointers NewDialog returns stay valid until TearDown.
class AnswerRunnerTest : public ::testing::Test {
protected:
    // Order matters: the driver is removed before the forms are freed, and the window manager is
    // reset only when they are gone.
    void TearDown() override {
        SetModalDriver(nullptr);
        Dialogs.clear();
        kvr_detail::ResetWindowManager();
    }
    TForm* NewDialog(const std::string& caption) {
        TForm* form = TCustomForm::CreateNew<TForm>(nullptr);
        // Owned from here on, before the remaining setup, so the form is freed even if a later
        // call raises.
        Dialogs.emplace_back(form);
        form->SetBorderStyle(bsDialog);
        form->SetBounds(40, 40, 200, 120);
        form->SetCaption(caption);
        return form;
    }
    std::vector<TOwned<TForm>> Dialogs;
};

} // namespace

// With no steps to play, the runner must not leave ShowModal waiting: the dialog ends with
// mrCancel and is recorded as abandoned, which tells it from one the script closed.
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
        TAnswerRunner runner(ParseAnswerScript(script));
        runner.Install();
        TForm* dialog = NewDialog("Closing");
        EXPECT_EQ(dialog->ShowModal(), mrCancel) << script;
        ASSERT_EQ(runner.Dialogs().size(), 1u);
        EXPECT_FALSE(runner.Dialogs()[0].Abandoned) << script;
        EXPECT_EQ(runner.StepsLeft(), 0);
    }
}

// The inner dialog opens while the outer one's step 0 is still being played, so both draw on a
// single step counter. Step 1 closes the inner, step 2 the outer, and step 3 finds no dialog. The
// outer's two steps are therefore not adjacent, and its count leaves out the inner's.
TEST_F(AnswerRunnerTest, StepsAreTakenInOrderAcrossNestedDialogs) {
    TAnswerRunner runner(ParseAnswerScript("key N; close; close; close"));
    runner.Install();
    TForm* outer = NewDialog("Outer");
    TForm* inner = NewDialog("Inner");
    int innerResult = -1;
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

// An unknown name is answered with the controls that do exist, each with name, class and caption,
// so that a script can be corrected from the message alone.
TEST_F(AnswerRunnerTest, UnknownControlIsAClearError) {
    TAnswerRunner runner(ParseAnswerScript("click nosuch"));
    runner.Install();
    TForm* dialog = NewDialog("Named");
    dialog->SetName("SomeDlg");
    // Gives the message a control to list; the form would otherwise have none.
    TButton* ok = new TButton(dialog);
    ok->SetName("OKBtn");
    ok->SetParent(dialog);
    ok->SetCaption("OK");
    try {
        dialog->ShowModal();
        FAIL() << "no error";
    } catch (const EAnswerScriptError& e) {
        EXPECT_NE(e.Message().find("'click nosuch'"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("SomeDlg has no control named nosuch; its controls: "
                                   "OKBtn (TButton, \"OK\")"),
                  std::string::npos)
            << e.Message();
    }
}

TEST_F(AnswerRunnerTest, SnapshotIsTheFirstDialogAsItFirstShows) {
    TTempFolder temp;
    const std::string png = (temp.Path / "dialog.png").string();
    // The path given to the constructor asks for one picture of the first dialog; snapshot steps
    // in a script are separate.
    TAnswerRunner runner(ParseAnswerScript("close"), png);
    runner.Install();
    TForm* dialog = NewDialog("Snap");
    dialog->ShowModal();
    EXPECT_TRUE(runner.SnapshotTaken());
    EXPECT_GT(std::filesystem::file_size(png), 100u);
}

TEST_F(AnswerRunnerTest, UninstallsWhenDestroyed) {
    bool earlier = false;
    // The driver the runner has to put back. It closes the dialog itself, since otherwise nothing
    // would end the second ShowModal by a click.
    SetModalDriver([&](TCustomForm& d) {
        earlier = true;
        TInputSim::ClickCloseBox(&d);
    });
    {
        TAnswerRunner runner(ParseAnswerScript("close"));
        runner.Install();
        NewDialog("A")->ShowModal();
        EXPECT_FALSE(earlier);
    }
    NewDialog("B")->ShowModal();
    EXPECT_TRUE(earlier);
}

namespace {

// A dialog with an edit, a memo, a check-list box of four rows and OK / Cancel buttons.
struct TControlsDialog {
    // Plain pointers: the form owns the controls, so they are valid as long as it is.
    TForm* Form;
    TEdit* Edit;
    TMemo* Memo;
    TCheckListBox* List;
};

// Fills the form with one control of each kind the steps work on. Scripts find them by the names
// set here, so renaming one breaks the scripts below.
TControlsDialog MakeControlsDialog(TForm* form) {
    TControlsDialog d{form, TEdit::Create(form), TMemo::Create(form), TCheckListBox::Create(form)};
    d.Edit->SetName("ed");
    d.Edit->SetParent(form);
    d.Edit->SetBounds(8, 8, 120, 21);
    d.Edit->SetText("old");
    d.Memo->SetName("memo");
    d.Memo->SetParent(form);
    d.Memo->SetBounds(8, 32, 120, 40);
    d.List->SetName("lb");
    d.List->SetParent(form);
    d.List->SetBounds(8, 76, 120, 30);
    for (const char* item : {"zero", "one", "two", "three"})
        d.List->Items()->Add(item);
    // Row 0 starts checked and the others unchecked, so a test can show both a real change and a
    // step that has nothing to change.
    d.List->SetChecked(0, true);
    for (auto [name, caption, result, left] :
         {std::tuple{"ok", "OK", mrOk, 136}, std::tuple{"cancel", "Cancel", mrCancel, 136}}) {
        TButton* b = TButton::Create(form);
        b->SetName(name);
        b->SetParent(form);
        b->SetCaption(caption);
        b->SetModalResult(result);
        // OK sits above Cancel in the same column, at 8 and 36; with a height of 24 they do not
        // overlap.
        b->SetBounds(left, result == mrOk ? 8 : 36, 56, 24);
    }
    return d;
}

} // namespace

TEST_F(AnswerRunnerTest, TypingClickingAndCheckingAsAUserWould) {
    TForm* form = NewDialog("Controls");
    // Bounds include the frame and caption, and the controls reach 192 across and 106 down, so the
    // default 200 by 120 would be tight.
    form->SetBounds(40, 40, 220, 160);
    TControlsDialog d = MakeControlsDialog(form);
    // Row 2 goes on and row 0 goes off. Row 3 is already off and must stay so, which would fail if
    // a check step simply toggled the row.
    TAnswerRunner runner(ParseAnswerScript(
        "text ed= two words ;text memo=a\\nb;check lb 2 on;check lb 0 off;check lb 3 off;"
        "click ok"));
    runner.Install();
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(d.Edit->Text(), " two words "); // select all replaced the old text
    // The script's \n becomes the CR LF pair that a memo uses as its line break.
    EXPECT_EQ(d.Memo->Text(), "a\r\nb");
    EXPECT_FALSE(d.List->Checked(0));
    EXPECT_FALSE(d.List->Checked(1));
    EXPECT_TRUE(d.List->Checked(2));
    EXPECT_FALSE(d.List->Checked(3));
    EXPECT_EQ(runner.StepsLeft(), 0);
    EXPECT_FALSE(runner.AnyAbandoned());
}

// Both steps parse well and fail only when played: four rows end at index 3, so 4 is the first one
// outside, and ed exists but is of the wrong kind.
TEST_F(AnswerRunnerTest, StepsOnTheWrongControlSayWhatIsWrong) {
    struct TCase {
        const char* Script;
        const char* Message;
    } cases[] = {
        {"check lb 4 on", "has rows 0 to 3"},
        {"check ed 0 on", "ed is not a check-list box"},
    };
    for (const TCase& c : cases) {
        // A new dialog for each case, so the one whose modal loop ended with an error is not shown
        // again.
        TForm* form = NewDialog("Controls");
        MakeControlsDialog(form);
        TAnswerRunner runner(ParseAnswerScript(c.Script));
        runner.Install();
        try {
            form->ShowModal();
            ADD_FAILURE() << c.Script << ": no error";
        } catch (const EAnswerScriptError& e) {
            EXPECT_NE(e.Message().find(c.Message), std::string::npos) << e.Message();
        }
    }
}

namespace {

// Three pages, the middle one's tab hidden; each page holds a panel of its own colour.
TPageControl* MakePages(TForm* form, std::vector<TPanel*>& panels) {
    TPageControl* pages = TPageControl::Create(form);
    pages->SetName("pages");
    pages->SetParent(form);
    pages->SetBounds(4, 4, 180, 80);
    const TColor colours[] = {clRed, clLime, clBlue};
    for (int i = 0; i < 3; ++i) {
        TTabSheet* sheet = TTabSheet::Create(form);
        sheet->SetName("Sheet" + std::to_string(i));
        sheet->SetCaption("Page " + std::to_string(i));
        sheet->SetPageControl(pages);
        TPanel* panel = TPanel::Create(form);
        panel->SetParent(sheet);
        panel->SetBounds(0, 0, 40, 20);
        // Without a bevel the whole panel is its plain colour, which the pixel test relies on.
        panel->SetBevelOuter(bvNone);
        panel->SetColor(colours[i]);
        // Pushed in page order, so panels[i] lies on page i.
        panels.push_back(panel);
    }
    // Hides only the tab: the sheet keeps index 1 and the blue page stays at 2, so scripts count
    // hidden pages too.
    pages->Pages(1)->SetTabVisible(false);
    return pages;
}

} // namespace

// Takes a picture, changes the page and takes another, so the two files show whether each snapshot
// was made at its own place in the script.
TEST_F(AnswerRunnerTest, PageClicksTheTabAndSnapshotsShowEachStep) {
    TTempFolder temp;
    const std::string first = (temp.Path / "first.png").string();
    const std::string last = (temp.Path / "last.png").string();
    TForm* dialog = NewDialog("Pages");
    std::vector<TPanel*> panels;
    TPageControl* pages = MakePages(dialog, panels);
    int changes = 0;
    // Attached after the pages are built, so only changes made from here on are counted.
    pages->OnChange = [&](TObject*) { ++changes; };
    TAnswerRunner runner(
        ParseAnswerScript("snapshot " + first + "; page pages 2; snapshot " + last + "; close"));
    runner.Install();
    dialog->ShowModal();
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    EXPECT_EQ(changes, 1) << "as a click on the tab, the page control reports the change";
    EXPECT_EQ(runner.StepSnapshots(), (std::vector<std::string>{first, last}));
    // The panel of the page that was open at each step shows in its picture.
    auto shows = [&](const std::string& file, TPanel* panel) {
        TSurface s = ReadPngFile(file);
        TPoint p = panel->ClientOrigin();
        TRect w;
        GetWindowRect(dialog->Handle(), &w);
        // Turns the panel's screen origin into a point in the window's picture, 5 pixels inside
        // the panel. With the window at 40,40 and a panel at 50,70 this gives 15,35. Contains is
        // asked before the row is read, so a point outside counts as not shown.
        int x = p.X - w.Left + 5, y = p.Y - w.Top + 5;
        return s.Contains(x, y) && s.Row(y)[x] == PixelOf(panel->Color());
    };
    EXPECT_TRUE(shows(first, panels[0]));
    // Rules out a first picture taken only after the page step.
    EXPECT_FALSE(shows(first, panels[2]));
    EXPECT_TRUE(shows(last, panels[2]));
}

// Four different reasons for refusal: an index past the last page, a hidden tab, a control that
// has no pages, and a page change that the form forbids.
TEST_F(AnswerRunnerTest, PageStepsThatCannotBePlayedSaySo) {
    struct Case {
        const char* Script;
        const char* Fragment;
    } cases[] = {
        {"page pages 3", "has pages 0 to 2"},
        {"page pages 1", "page 1 of pages has no visible tab"},
        {"page ok 0", "ok is not a page control"},
        {"page pages 2", "did not open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Script);
        TForm* dialog = NewDialog("Pages");
        std::vector<TPanel*> panels;
        TPageControl* pages = MakePages(dialog, panels);
        // Forbids every page change. Only the last case gets as far as this; the others must be
        // reported for their own reason.
        pages->OnChanging = [](TObject*, bool& allow) { allow = false; };
        TButton* ok = TButton::Create(dialog);
        // Must exist, or "page ok 0" would fail on an unknown name and not on the kind of control.
        ok->SetName("ok");
        ok->SetParent(dialog);
        ok->SetBounds(4, 90, 60, 22);
        TAnswerRunner runner(ParseAnswerScript(c.Script));
        runner.Install();
        try {
            dialog->ShowModal();
            ADD_FAILURE() << "no error";
        } catch (const EAnswerScriptError& e) {
            EXPECT_NE(e.Message().find(c.Fragment), std::string::npos) << e.Message();
        }
    }
}
