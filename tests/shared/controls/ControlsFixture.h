// What the editor-control tests share: a virtual clock, shown forms that go away after each
// test, and pixels of the window surfaces.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestForms.h"
#include "controls/Forms.h"
#include "controls/InputSim.h"

class EditorControlsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A form with the given client size, shown and painted.
    TForm* NewForm(int clientWidth = 300, int clientHeight = 200);
    // Lets the message loop and painting catch up.
    static void Settle();
    TVirtualClock Clock;
    std::vector<TOwned<TForm>> Forms;
};

// A pixel of a control as the screen shows it, client coordinates (graphic controls too).
TColor ScreenPixel(TControl* control, int x, int y);
// The RGB value of a colour, system colours resolved.
TColor Rgb(TColor color);
