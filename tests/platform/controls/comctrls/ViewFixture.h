// A shown form for the list and tree view tests, with what they check by: pixels of the
// screen, the committed pictures and a log of events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestForms.h"
#include "controls/ComCtrls.h"
#include "controls/Forms.h"
#include "controls/InputSim.h"
#include "controls/WinManager.h"

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A shown dialog-style form of that client size, classic grey.
    TForm* NewForm(int clientWidth = 300, int clientHeight = 200);
    // Lets everything pending paint.
    static void Settle();
    // The colour on the screen at a control's client point.
    static TColor Pixel(TWinControl* control, int x, int y);
    // Compares the control as the screen shows it with expected/<name>.png.
    static ::testing::AssertionResult LooksLike(TWinControl* control, const std::string& name);
    // The window style bits the control's window has now.
    static DWORD Style(TWinControl* control);

    TVirtualClock Clock;
    std::vector<TOwned<TForm>> Forms;
    std::vector<std::string> Log;
};
