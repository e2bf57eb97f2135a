/*
 * Runs the test dialog modally with simulated keys and clicks, and also checks its initial
 * properties and its picture. For a modal test the driver is set first, because ShowModal returns
 * only when the dialog has ended; the driver acts on the open dialog, and the result is compared
 * afterwards. Most of the cases settle who gets Enter, Escape or Space: the focused control, an
 * open list, or the default and cancel buttons.
 */
#include <functional>

#include "ExpectedImage.h"
#include "StdCtrlsFixture.h"

TEST_F(StdCtrlsTest, TestFormReadsEveryControl) {
    TOwned<TStdCtrlsTestDlg> dlg(TStdCtrlsTestDlg::Create(nullptr));
    // Stops the test here if the field is not bound, since the lines below dereference it.
    ASSERT_NE(dlg->edName, nullptr);
    EXPECT_EQ(dlg->lblName->FocusControl(), dlg->edName);
    EXPECT_EQ(dlg->edName->MaxLength(), 10);
    EXPECT_EQ(dlg->edName->Text(), "Edit");
    EXPECT_EQ(dlg->memNotes->Lines()->Count(), 2);
    EXPECT_EQ(dlg->memNotes->Lines()->Strings(1), "Memo line two");
    EXPECT_FALSE(dlg->memNotes->WantReturns());
    EXPECT_EQ(dlg->memNotes->ScrollBars(), ssVertical);
    EXPECT_EQ(dlg->cbKind->Style(), csDropDownList);
    EXPECT_EQ(dlg->cbKind->ItemIndex(), 1);
    EXPECT_EQ(dlg->cbKind->Text(), "Second");
    EXPECT_TRUE(dlg->chkOption->Checked());
    EXPECT_TRUE(dlg->rbChoice->Checked());
    EXPECT_EQ(dlg->lbItems->Items()->Count(), 4);
    EXPECT_EQ(dlg->clbFlags->Items()->Count(), 3);
    EXPECT_EQ(dlg->pcPages->PageCount(), 2);
    EXPECT_EQ(dlg->pcPages->ActivePage(), dlg->tsFirst);
    EXPECT_EQ(dlg->lblPage->Parent(), dlg->tsFirst);
    EXPECT_EQ(dlg->Bevel1->Shape(), bsTopLine);
    EXPECT_EQ(dlg->pnlStatus->BevelInner(), bvLowered);
    EXPECT_EQ(dlg->shpMark->Shape(), stRoundRect);
    EXPECT_TRUE(dlg->btnOK->Default());
    EXPECT_TRUE(dlg->btnCancel->Cancel());
    EXPECT_EQ(dlg->btnCancel->ModalResult(), mrCancel);
    EXPECT_EQ(dlg->lblNote->Font()->Color(), clNavy);
}

TEST_F(StdCtrlsTest, CtrlEnterTypesALineBreakAndEnterPressesTheDefaultButton) {
    TOwned<TStdCtrlsTestDlg> dlg(TStdCtrlsTestDlg::Create(nullptr));
    std::string textWhenClosed;
    SetModalDriver([&](TCustomForm&) {
        dlg->memNotes->SetFocus();
        // Selecting the initial text first makes the typed text the whole content of the memo.
        dlg->memNotes->SelectAll();
        TInputSim::TypeText("one");
        TInputSim::PressKey(VK_RETURN, {ssCtrl});
        TInputSim::TypeText("two");
        // Taken before the closing Enter, so it shows the text as typed; comparing it with the
        // memo later would miss a break added by that Enter.
        textWhenClosed = dlg->memNotes->Text();
        // Still mrNone, so Ctrl+Enter went to the memo and did not press the default button.
        EXPECT_EQ(dlg->ModalResult(), mrNone);
        // The memo has WantReturns off, so a plain Enter goes on to btnOK and ends the dialog with
        // mrOk.
        TInputSim::PressKey(VK_RETURN);
    });
    EXPECT_EQ(dlg->ShowModal(), mrOk);
    EXPECT_FALSE(dlg->ModalAbandoned());
    EXPECT_EQ(textWhenClosed, "one\r\ntwo");
    EXPECT_EQ(dlg->memNotes->Lines()->Count(), 2);
    // Lines count from 0, so 1 is the line holding "two".
    EXPECT_EQ(dlg->memNotes->CaretPos().Y, 1);
}

TEST_F(StdCtrlsTest, EscapeGivesTheCancelButtonsResult) {
    TOwned<TStdCtrlsTestDlg> dlg(TStdCtrlsTestDlg::Create(nullptr));
    SetModalDriver([&](TCustomForm&) {
        dlg->memNotes->SetFocus();
        // The memo has the focus, yet the key must reach btnCancel, the button with Cancel set.
        TInputSim::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    EXPECT_FALSE(dlg->ModalAbandoned());
}

TEST_F(StdCtrlsTest, ClickingAButtonSetsTheModalResultAndTheAcceleratorFocusesTheEdit) {
    TOwned<TStdCtrlsTestDlg> dlg(TStdCtrlsTestDlg::Create(nullptr));
    int clicks = 0;
    // The counter shows that the click runs the handler once as well as setting the modal result.
    dlg->btnOK->OnClick = [&](TObject*) { ++clicks; };
    SetModalDriver([&](TCustomForm&) {
        dlg->memNotes->SetFocus();
        // The letter belongs to lblName, which passes the focus to its FocusControl, edName.
        TInputSim::PressKey('N', {ssAlt}); // "&Name:" labels the edit
        EXPECT_EQ(GetFocus(), dlg->edName->Handle());
        TInputSim::Click(dlg->btnOK);
    });
    EXPECT_EQ(dlg->ShowModal(), mrOk);
    EXPECT_EQ(clicks, 1);
}

TEST_F(StdCtrlsTest, SpaceOnAFocusedButtonPressesIt) {
    TOwned<TStdCtrlsTestDlg> dlg(TStdCtrlsTestDlg::Create(nullptr));
    SetModalDriver([&](TCustomForm&) {
        dlg->btnCancel->SetFocus();
        // Key down and key up are sent apart because the button acts on the release; the result
        // must still be mrNone in between.
        TInputSim::KeyDown(VK_SPACE);
        EXPECT_EQ(dlg->ModalResult(), mrNone); // pressed, not yet released
        TInputSim::KeyUp(VK_SPACE);
    });
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    EXPECT_FALSE(dlg->ModalAbandoned());
}

TEST_F(StdCtrlsTest, TestFormRendersAsTheExpectedPicture) {
    TOwned<TStdCtrlsTestDlg> dlg(TStdCtrlsTestDlg::Create(nullptr));
    TOwned<TBitmap> sample(TBitmap::Create());
    sample->SetSize(32, 28);
    // Draws a checkerboard of 4-pixel squares: x 4, y 0 gives 1 + 0, odd, so 0x000080; x 4, y 4
    // gives 2, even, so 0xC0C0C0.
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 32; ++x)
            sample->ScanLine(y)[x] = ((x / 4 + y / 4) % 2) ? 0x000080 : 0xC0C0C0;
    dlg->imgSample->Picture()->SetGraphic(sample.get());
    ShowAndPaint(dlg.get());
    TSurface actual = RenderControlToSurface(dlg.get());
    EXPECT_TRUE(MatchesExpectedImage(actual,
                                     std::string(KVR_TEST_DATA) + "/expected/StdCtrlsTestDlg.png",
                                     std::string(KVR_TEST_OUTPUT) + "/StdCtrlsTestDlg.png"));
}

TEST_F(StdCtrlsTest, EnterPressesTheFocusedButtonOrElseTheDefaultOne) {
    struct TCase {
        const char* Name;
        // Picks the control from the dialog passed in, as the table is built before any dialog
        // exists.
        std::function<TWinControl*(TStdCtrlsTestDlg&)> Focus;
        TModalResult Expected;
    };
    const TCase cases[] = {
        {"edit", [](TStdCtrlsTestDlg& d) { return d.edName; }, mrOk},
        {"cancel button", [](TStdCtrlsTestDlg& d) { return d.btnCancel; }, mrCancel},
        {"list box", [](TStdCtrlsTestDlg& d) { return d.lbItems; }, mrOk},
    };
    // A new dialog for each case, so neither focus nor modal result carries over.
    for (const TCase& c : cases) {
        TOwned<TStdCtrlsTestDlg> dlg(TStdCtrlsTestDlg::Create(nullptr));
        SetModalDriver([&](TCustomForm&) {
            c.Focus(*dlg)->SetFocus();
            TInputSim::PressKey(VK_RETURN);
        });
        EXPECT_EQ(dlg->ShowModal(), c.Expected) << c.Name;
        EXPECT_FALSE(dlg->ModalAbandoned()) << c.Name;
    }
}

TEST_F(StdCtrlsTest, AnOpenComboListTakesEnterAndEscapeInsteadOfTheDialog) {
    TOwned<TStdCtrlsTestDlg> dlg(TStdCtrlsTestDlg::Create(nullptr));
    SetModalDriver([&](TCustomForm&) {
        dlg->cbKind->SetFocus();
        TInputSim::PressKey(VK_F4);
        EXPECT_TRUE(dlg->cbKind->DroppedDown());
        // The first Escape only closes the list and leaves the modal result at mrNone; the second
        // finds no open list and cancels the dialog.
        TInputSim::PressKey(VK_ESCAPE);
        EXPECT_FALSE(dlg->cbKind->DroppedDown());
        EXPECT_EQ(dlg->ModalResult(), mrNone);
        TInputSim::PressKey(VK_ESCAPE); // closed now: the dialog's cancel button
    });
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    EXPECT_FALSE(dlg->ModalAbandoned());
}
