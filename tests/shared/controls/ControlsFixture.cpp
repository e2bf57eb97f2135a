/*
 * Prepares and clears the environment the control tests run in, and gives them shown forms and
 * screen pixels to look at. Forms made by NewForm are kept in the fixture's Forms list, which
 * TearDown hands over for cleanup.
 */
#include "ControlsFixture.h"

#include "Package.h"
#include "controls/Clipbrd.h"

void EditorControlsTest::SetUp() {
    // As the package's start-up does: the control units register their classes for streaming.
    for (TUnitInfo* unit : {&KvrUnit_pKVRSpinEdit, &KvrUnit_pKVRImageBox, &KvrUnit_pKVRColorBox})
        unit->Initialize();
    ClearBeeps();
    Clipboard()->Clear();
    // The clock is a member of the fixture, so each test starts with a new one.
    SetClock(&Clock);
}

void EditorControlsTest::TearDown() {
    // A driver set by a test may refer to the fixture, so it is removed before the windows are
    // closed.
    SetModalDriver(nullptr);
    EndWindowTest(Forms);
}

TForm* EditorControlsTest::NewForm(int clientWidth, int clientHeight) {
    TForm* form = NewOwnedForm(Forms, 40, 40, clientWidth, clientHeight, "Form");
    form->SetColor(clBtnFace);
    form->Show();
    Settle();
    return form;
}

void EditorControlsTest::Settle() {
    SettleWindows();
}

TColor ScreenPixel(TControl* control, int x, int y) {
    // Waiting paints are carried out first, otherwise the composed screen could show outdated
    // content.
    kvr_detail::PaintPending();
    const TSurface& screen = kvr_detail::ComposeScreen();
    TPoint p = control->ClientToScreen(Point(x, y));
    // A point off the screen gives clNone, as there is no pixel to index.
    if (!screen.Contains(p.X, p.Y)) return clNone;
    return PixelColor(screen.Row(p.Y)[p.X]);
}

TColor Rgb(TColor color) {
    return static_cast<TColor>(ColorToRGB(color));
}
