#include "StdCtrlsFixture.h"

#include "controls/Clipbrd.h"

KVR_IMPLEMENT_CLASS(TStdCtrlsTestDlg, TForm) {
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
    SetClock(&Clock);
}

void StdCtrlsTest::TearDown() {
    SetModalDriver(nullptr);
    Forms.clear();
    SetClock(nullptr);
    kvr_detail::ResetWindowManager();
}

TForm* StdCtrlsTest::NewForm(int clientWidth, int clientHeight) {
    TForm* form = TCustomForm::CreateNew<TForm>(nullptr);
    Forms.emplace_back(form);
    form->SetBorderStyle(bsDialog);
    form->SetBounds(50, 50, 100, 100);
    form->SetClientSize(clientWidth, clientHeight);
    form->SetCaption("Form");
    form->SetColor(clBtnFace);
    return form;
}

void StdCtrlsTest::ShowAndPaint(TCustomForm* form) {
    form->Show();
    TInputSim::Process();
    kvr_detail::PaintPending();
}

TColor SurfacePixel(TWinControl* topLevel, int x, int y) {
    kvr_detail::PaintPending();
    const TSurface* s = kvr_detail::GetTopLevelSurface(topLevel->Handle());
    if (!s || !s->Contains(x, y)) return clNone;
    TPixel p = s->Row(y)[x];
    return static_cast<TColor>(
        RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p)));
}

TColor ControlPixel(TWinControl* control, int x, int y) {
    HWND top = control->Handle();
    while (GetParent(top))
        top = GetParent(top);
    TPoint p{x, y};
    ClientToScreen(control->Handle(), &p);
    TRect window;
    GetWindowRect(top, &window);
    kvr_detail::PaintPending();
    const TSurface* s = kvr_detail::GetTopLevelSurface(top);
    int wx = p.X - window.Left, wy = p.Y - window.Top;
    if (!s || !s->Contains(wx, wy)) return clNone;
    TPixel px = s->Row(wy)[wx];
    return static_cast<TColor>(
        RGB(static_cast<BYTE>(px >> 16), static_cast<BYTE>(px >> 8), static_cast<BYTE>(px)));
}
