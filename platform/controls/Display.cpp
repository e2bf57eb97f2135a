/*
 * Runs a message loop over a display and makes it the driver for modal dialogs.
 */
#include "controls/Display.h"

void RunDisplayLoop(TDisplay& display, const std::function<bool()>& done) {
    for (;;) {
        Application->ProcessMessages();
        display.Sync();
        // Tested before Pump, so a condition already met never waits for input.
        if (done()) return;
        if (!display.Pump(kvr_detail::NextTimerDue())) return;
    }
}

TModalDriver UseDisplayForDialogs(TDisplay& display) {
    return SetModalDriver([&display](TCustomForm& dialog) {
        RunDisplayLoop(display,
                       [&dialog] { return dialog.ModalResult() != mrNone || !dialog.Showing(); });
    });
}
