/*
 * Checks tab order, the close box and window recreation on the form TStdCtrlsTestDlg. The two
 * modal tests install their driver before ShowModal, since that call returns only when the dialog
 * has ended and the input must come from inside it. The recreation test shows the form without a
 * modal loop and runs a table of cases on one shared dialog, so what a case changes is still there
 * for the cases after it.
 */
#include <functional>

#include "StdCtrlsFixture.h"

namespace {
// Hooks the window procedure of each control to log CM_ENTER and CM_EXIT by name.
void LogEnterExit(const std::vector<TWinControl*>& controls, std::vector<std::string>& log) {
    for (TWinControl* c : controls)
        c->WindowProc = [c, &log](TMessage& m) {
            // Logged before the message is passed on, so the log shows the order in which the
            // messages reached the controls.
            if (m.Msg == CM_ENTER) log.push_back("enter " + c->Name());
            if (m.Msg == CM_EXIT) log.push_back("exit " + c->Name());
            // The hook stands in for the control's window procedure, so without this call the
            // control would handle no messages at all.
            c->WndProc(m);
        };
}
} // namespace

TEST_F(StdCtrlsTest, TabWalksTheTestFormInTabOrderWithExitBeforeEnter) {
    TOwned<TStdCtrlsTestDlg> dlg(TStdCtrlsTestDlg::Create(nullptr));
    TStdCtrlsTestDlg& d = *dlg;
    // The tab order of the form file; the panel is not a tab stop.
    const std::vector<TWinControl*> order = {d.edName,   d.memNotes, d.cbKind,   d.chkOption,
                                             d.rbChoice, d.lbItems,  d.clbFlags, d.pcPages,
                                             d.btnOK,    d.btnCancel};
    std::vector<std::string> log;
    std::vector<TWinControl*> all = order;
    // The panel is hooked although Tab must skip it: if it were entered, its extra entries would
    // break the comparison of the log.
    all.push_back(d.pnlStatus);
    LogEnterExit(all, log);
    SetModalDriver([&](TCustomForm&) {
        EXPECT_EQ(GetFocus(), d.edName->Handle()); // the active control of the file
        // With ten controls, i runs from 1 to 10; the last step goes from order[9], btnCancel, to
        // order[10 % 10], edName.
        for (size_t i = 1; i <= order.size(); ++i) {
            // Cleared at each step, so the log must hold exactly one exit followed by one enter.
            log.clear();
            TWinControl* from = order[i - 1];
            TWinControl* to = order[i % order.size()]; // wraps round to the first
            TInputSim::PressKey(VK_TAB);
            EXPECT_EQ(GetFocus(), to->Handle()) << "after " << from->Name();
            EXPECT_EQ(log,
                      (std::vector<std::string>{"exit " + from->Name(), "enter " + to->Name()}));
        }
        // Shift+Tab goes back, wrapping the other way.
        log.clear();
        // The full round ended on edName, the first control, so going back wraps to the last.
        TInputSim::PressKey(VK_TAB, {ssShift});
        EXPECT_EQ(GetFocus(), d.btnCancel->Handle());
        EXPECT_EQ(log, (std::vector<std::string>{"exit edName", "enter btnCancel"}));
        TInputSim::PressKey(VK_TAB, {ssShift});
        EXPECT_EQ(GetFocus(), d.btnOK->Handle());
        // Escape ends the modal loop with mrCancel; without it ShowModal would not get its result.
        TInputSim::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
}

TEST_F(StdCtrlsTest, TheTestFormsCloseBoxGivesTwo) {
    TOwned<TStdCtrlsTestDlg> dlg(TStdCtrlsTestDlg::Create(nullptr));
    int closes = 0;
    dlg->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    SetModalDriver([&](TCustomForm& d) {
        dlg->memNotes->SetFocus();
        TInputSim::TypeText("abc");
        TInputSim::ClickCloseBox(&d);
    });
    // The close box gives the same result as cancelling, as 2 is the value of mrCancel.
    EXPECT_EQ(dlg->ShowModal(), 2);
    EXPECT_FALSE(dlg->ModalAbandoned());
    EXPECT_EQ(closes, 1);
}

TEST_F(StdCtrlsTest, RecreateWndKeepsTextAndStateOfEveryControlOfTheTestForm) {
    TOwned<TStdCtrlsTestDlg> dlg(TStdCtrlsTestDlg::Create(nullptr));
    TStdCtrlsTestDlg& d = *dlg;
    ShowAndPaint(dlg.get());
    // Each control is changed by the user, made again, and checked.
    struct TCase {
        const char* Name;
        // A function rather than a pointer, called when the case's turn comes.
        std::function<TWinControl*()> Control;
        std::function<void()> Change;
        std::function<void()> Check;
    };
    const TCase cases[] = {
        {"edit", [&] { return d.edName; },
         [&] {
             d.edName->SetFocus();
             TInputSim::PressKey(VK_END);
             TInputSim::TypeText("or");
             // "or" typed at the end makes "Editor"; going back one with Shift selects the "r",
             // hence start 5 and length 1.
             TInputSim::PressKey(VK_LEFT, {ssShift});
         },
         [&] {
             EXPECT_EQ(d.edName->Text(), "Editor");
             EXPECT_EQ(d.edName->SelStart(), 5);
             EXPECT_EQ(d.edName->SelLength(), 1);
             EXPECT_TRUE(d.edName->Modified());
         }},
        {"memo", [&] { return d.memNotes; },
         [&] {
             d.memNotes->SetFocus();
             TInputSim::PressKey(VK_END, {ssCtrl});
             // This break opens a fourth line, so "three" lands at index 3, which is also the
             // caret's row.
             TInputSim::PressKey(VK_RETURN, {ssCtrl});
             TInputSim::TypeText("three");
         },
         [&] {
             // The file's lines end with a line break: the caret was on an empty third line.
             ASSERT_EQ(d.memNotes->Lines()->Count(), 4);
             EXPECT_EQ(d.memNotes->Lines()->Strings(3), "three");
             EXPECT_EQ(d.memNotes->CaretPos().Y, 3);
         }},
        {"combo", [&] { return d.cbKind; },
         [&] {
             d.cbKind->SetFocus();
             // One step down ends on index 2, so the form starts with index 1 chosen.
             TInputSim::PressKey(VK_DOWN);
         },
         [&] {
             EXPECT_EQ(d.cbKind->ItemIndex(), 2);
             EXPECT_EQ(d.cbKind->Text(), "Third");
         }},
        {"check box", [&] { return d.chkOption; }, [&] { TInputSim::Click(d.chkOption); },
         [&] { EXPECT_FALSE(d.chkOption->Checked()); }},
        {"list box", [&] { return d.lbItems; },
         [&] { TInputSim::Click(d.lbItems, 10, d.lbItems->ItemRect(3).Top + 2); },
         [&] { EXPECT_EQ(d.lbItems->ItemIndex(), 3); }},
        {"check list", [&] { return d.clbFlags; },
         [&] {
             d.clbFlags->SetFocus();
             TInputSim::PressKey(VK_DOWN);
             TInputSim::PressKey(VK_SPACE);
         },
         [&] {
             // The index is read from the control, so the chosen row and its check mark both have
             // to survive.
             EXPECT_TRUE(d.clbFlags->Checked(d.clbFlags->ItemIndex()));
             EXPECT_EQ(d.clbFlags->Items()->Count(), 3);
         }},
        {"page control", [&] { return d.pcPages; },
         [&] {
             d.pcPages->SetFocus();
             TInputSim::PressKey(VK_RIGHT);
         },
         [&] { EXPECT_EQ(d.pcPages->ActivePage(), d.tsSecond); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWinControl* control = c.Control();
        c.Change();
        // Checked before the recreation too: a failure here means the input did not take, a
        // failure only in the second check means the new window lost the state.
        c.Check();
        HWND before = control->Handle();
        control->RecreateWnd();
        kvr_detail::PaintPending();
        EXPECT_NE(control->Handle(), before);
        // A new handle alone is not enough; the old window must also have been destroyed.
        EXPECT_FALSE(IsWindow(before));
        c.Check();
    }
}
