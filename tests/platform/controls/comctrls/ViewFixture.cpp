/*
 * Runs each test on the fixture's own clock and collects its forms in Forms, which TearDown hands
 * to EndWindowTest; the pixel and picture checks settle the windows before they read them.
 */
#include "ViewFixture.h"

#include "ExpectedImage.h"

void ViewTest::SetUp() {
    SetClock(&Clock);
}

void ViewTest::TearDown() {
    EndWindowTest(Forms);
}

TForm* ViewTest::NewForm(int clientWidth, int clientHeight) {
    TForm* form = NewOwnedForm(Forms, 40, 40, clientWidth, clientHeight, "Views");
    form->SetColor(clBtnFace);
    form->Show();
    Settle();
    return form;
}

void ViewTest::Settle() {
    SettleWindows();
}

TColor ViewTest::Pixel(TWinControl* control, int x, int y) {
    Settle();
    return ControlPixel(control, x, y);
}

::testing::AssertionResult ViewTest::LooksLike(TWinControl* control, const std::string& name) {
    Settle();
    TSurface actual = RenderControlToSurface(control);
    return MatchesExpectedImage(actual, std::string(KVR_TEST_DATA) + "/expected/" + name + ".png",
                                std::string(KVR_TEST_OUTPUT) + "/" + name + ".png");
}

DWORD ViewTest::Style(TWinControl* control) {
    // GetWindowLong returns a signed value; the cast lets tests mask and compare the style bits as
    // unsigned.
    return static_cast<DWORD>(GetWindowLong(control->Handle(), GWL_STYLE));
}
