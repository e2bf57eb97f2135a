#include "ViewFixture.h"

#include "ExpectedImage.h"

void ViewTest::SetUp() {
    SetClock(&Clock);
}

void ViewTest::TearDown() {
    Forms.clear();
    SetClock(nullptr);
    kvr_detail::ResetWindowManager();
}

TForm* ViewTest::NewForm(int clientWidth, int clientHeight) {
    TForm* form = TCustomForm::CreateNew<TForm>(nullptr);
    Forms.emplace_back(form);
    form->SetBorderStyle(bsDialog);
    form->SetBounds(40, 40, 100, 100);
    form->SetClientSize(clientWidth, clientHeight);
    form->SetCaption("Views");
    form->SetColor(clBtnFace);
    form->Show();
    Settle();
    return form;
}

void ViewTest::Settle() {
    TInputSim::Process();
    kvr_detail::PaintPending();
}

TColor ViewTest::Pixel(TWinControl* control, int x, int y) {
    Settle();
    HWND top = control->Handle();
    while (GetParent(top))
        top = GetParent(top);
    TPoint p{x, y};
    ClientToScreen(control->Handle(), &p);
    TRect window;
    GetWindowRect(top, &window);
    const TSurface* s = kvr_detail::GetTopLevelSurface(top);
    int wx = p.X - window.Left, wy = p.Y - window.Top;
    if (!s || !s->Contains(wx, wy)) return clNone;
    TPixel px = s->Row(wy)[wx];
    return static_cast<TColor>(
        RGB(static_cast<BYTE>(px >> 16), static_cast<BYTE>(px >> 8), static_cast<BYTE>(px)));
}

::testing::AssertionResult ViewTest::LooksLike(TWinControl* control, const std::string& name) {
    Settle();
    TSurface actual = RenderControlToSurface(control);
    return MatchesExpectedImage(actual, std::string(KVR_TEST_DATA) + "/expected/" + name + ".png",
                                std::string(KVR_TEST_OUTPUT) + "/" + name + ".png");
}

DWORD ViewTest::Style(TWinControl* control) {
    return static_cast<DWORD>(GetWindowLong(control->Handle(), GWL_STYLE));
}
