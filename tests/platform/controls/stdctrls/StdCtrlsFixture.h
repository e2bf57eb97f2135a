// The form and fixture the standard-control tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestForms.h"
#include "controls/CheckLst.h"
#include "controls/ComCtrls.h"
#include "controls/ExtCtrls.h"
#include "controls/Forms.h"
#include "controls/InputSim.h"
#include "controls/StdCtrls.h"

// The form of resources/TSTDCTRLSTESTDLG.dfm: one control of every kind.
class TStdCtrlsTestDlg : public TForm {
    KVR_CLASS(TStdCtrlsTestDlg, TForm)
public:
    explicit TStdCtrlsTestDlg(TComponent* AOwner) : TForm(AOwner) {}
    TLabel* lblName = nullptr;
    TLabel* lblNote = nullptr;
    TBevel* Bevel1 = nullptr;
    TShape* shpMark = nullptr;
    TEdit* edName = nullptr;
    TMemo* memNotes = nullptr;
    TComboBox* cbKind = nullptr;
    TCheckBox* chkOption = nullptr;
    TRadioButton* rbChoice = nullptr;
    TListBox* lbItems = nullptr;
    TCheckListBox* clbFlags = nullptr;
    TPageControl* pcPages = nullptr;
    TTabSheet* tsFirst = nullptr;
    TTabSheet* tsSecond = nullptr;
    TLabel* lblPage = nullptr;
    TPanel* pnlStatus = nullptr;
    TImage* imgSample = nullptr;
    TButton* btnOK = nullptr;
    TButton* btnCancel = nullptr;
};

class StdCtrlsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A shown plain form to put controls on.
    TForm* NewForm(int clientWidth = 300, int clientHeight = 200);
    // Shows the form (not modally) and lets it paint.
    static void ShowAndPaint(TCustomForm* form);
    TVirtualClock Clock;
    std::vector<TOwned<TForm>> Forms;
};

// Counts the text changes that reach a memo.
class TCountingMemo : public TMemo {
    KVR_CLASS(TCountingMemo, TMemo)
public:
    using TMemo::TMemo;
    int TextChanges = 0;

protected:
    void WndProc(TMessage& m) override {
        if (m.Msg == CM_TEXTCHANGED) ++TextChanges;
        TMemo::WndProc(m);
    }
};
