#include "ControlsFixture.h"

#include "Package.h"
#include "controls/Clipbrd.h"

void EditorControlsTest::SetUp() {
    // As the package's start-up does: the control units register their classes for streaming.
    for (TUnitInfo* unit : {&KvrUnit_pKVRSpinEdit, &KvrUnit_pKVRImageBox, &KvrUnit_pKVRColorBox})
        unit->Initialize();
    ClearBeeps();
    Clipboard()->Clear();
    SetClock(&Clock);
}

void EditorControlsTest::TearDown() {
    SetModalDriver(nullptr);
    Forms.clear();
    SetClock(nullptr);
    kvr_detail::ResetWindowManager();
}

TForm* EditorControlsTest::NewForm(int clientWidth, int clientHeight) {
    TForm* form = TCustomForm::CreateNew<TForm>(nullptr);
    Forms.emplace_back(form);
    form->SetBorderStyle(bsDialog);
    form->SetBounds(40, 40, 100, 100);
    form->SetClientSize(clientWidth, clientHeight);
    form->SetCaption("Form");
    form->SetColor(clBtnFace);
    form->Show();
    Settle();
    return form;
}

void EditorControlsTest::Settle() {
    TInputSim::Process();
    kvr_detail::PaintPending();
}

TColor ScreenPixel(TControl* control, int x, int y) {
    kvr_detail::PaintPending();
    const TSurface& screen = kvr_detail::ComposeScreen();
    TPoint p = control->ClientToScreen(Point(x, y));
    if (!screen.Contains(p.X, p.Y)) return clNone;
    TPixel px = screen.Row(p.Y)[p.X];
    return static_cast<TColor>(
        RGB(static_cast<BYTE>(px >> 16), static_cast<BYTE>(px >> 8), static_cast<BYTE>(px)));
}

TColor Rgb(TColor color) {
    return static_cast<TColor>(ColorToRGB(color));
}
