/*
 * Registers the two test classes with the class system and gives the control tests their common
 * start, end and helpers. A test builds its form with NewForm, puts controls on it, then calls
 * ShowAndPaint before it reads pixels or sends input.
 */
#include "StdCtrlsFixture.h"

#include "controls/Clipbrd.h"

KVR_IMPLEMENT_CLASS(TCountingMemo, TMemo) {}

KVR_IMPLEMENT_CLASS(TStdCtrlsTestDlg, TForm) {
    // Each entry names one field twice, for reading and for writing, so a control added to the
    // form needs both its field and an entry here.
    info.Properties = {
        Prop<&TStdCtrlsTestDlg::lblName, &TStdCtrlsTestDlg::lblName>("lblName"),
        Prop<&TStdCtrlsTestDlg::lblNote, &TStdCtrlsTestDlg::lblNote>("lblNote"),
        Prop<&TStdCtrlsTestDlg::Bevel1, &TStdCtrlsTestDlg::Bevel1>("Bevel1"),
        Prop<&TStdCtrlsTestDlg::shpMark, &TStdCtrlsTestDlg::shpMark>("shpMark"),
        Prop<&TStdCtrlsTestDlg::edName, &TStdCtrlsTestDlg::edName>("edName"),
        Prop<&TStdCtrlsTestDlg::memNotes, &TStdCtrlsTestDlg::memNotes>("memNotes"),
        Prop<&TStdCtrlsTestDlg::cbKind, &TStdCtrlsTestDlg::cbKind>("cbKind"),
        Prop<&TStdCtrlsTestDlg::chkOption, &TStdCtrlsTestDlg::chkOption>("chkOption"),
        Prop<&TStdCtrlsTestDlg::rbChoice, &TStdCtrlsTestDlg::rbChoice>("rbChoice"),
        Prop<&TStdCtrlsTestDlg::lbItems, &TStdCtrlsTestDlg::lbItems>("lbItems"),
        Prop<&TStdCtrlsTestDlg::clbFlags, &TStdCtrlsTestDlg::clbFlags>("clbFlags"),
        Prop<&TStdCtrlsTestDlg::pcPages, &TStdCtrlsTestDlg::pcPages>("pcPages"),
        Prop<&TStdCtrlsTestDlg::tsFirst, &TStdCtrlsTestDlg::tsFirst>("tsFirst"),
        Prop<&TStdCtrlsTestDlg::tsSecond, &TStdCtrlsTestDlg::tsSecond>("tsSecond"),
        Prop<&TStdCtrlsTestDlg::lblPage, &TStdCtrlsTestDlg::lblPage>("lblPage"),
        Prop<&TStdCtrlsTestDlg::pnlStatus, &TStdCtrlsTestDlg::pnlStatus>("pnlStatus"),
        Prop<&TStdCtrlsTestDlg::imgSample, &TStdCtrlsTestDlg::imgSample>("imgSample"),
        Prop<&TStdCtrlsTestDlg::btnOK, &TStdCtrlsTestDlg::btnOK>("btnOK"),
        Prop<&TStdCtrlsTestDlg::btnCancel, &TStdCtrlsTestDlg::btnCancel>("btnCancel"),
    };
}

void StdCtrlsTest::SetUp() {
    ClearBeeps();
    Clipboard()->Clear();
    // The clock is a member of the fixture, and googletest builds a new fixture for each test, so
    // no test inherits another's time.
    SetClock(&Clock);
}

void StdCtrlsTest::TearDown() {
    // A driver left set by one test would otherwise still be there in the next.
    SetModalDriver(nullptr);
    EndWindowTest(Forms);
}

TForm* StdCtrlsTest::NewForm(int clientWidth, int clientHeight) {
    TForm* form = NewOwnedForm(Forms, 50, 50, clientWidth, clientHeight, "Form");
    // Tests compare bare spots, such as the corners around a circle, with clBtnFace.
    form->SetColor(clBtnFace);
    return form;
}

void StdCtrlsTest::ShowAndPaint(TCustomForm* form) {
    form->Show();
    // Painting comes last, so that it includes what showing and the processing changed.
    TInputSim::Process();
    kvr_detail::PaintPending();
}
