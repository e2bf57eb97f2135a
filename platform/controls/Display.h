// A desktop for the window manager: a display that shows the top-level windows' surfaces and
// turns its input into the platform's messages. Without one every window stays inside the
// process; the window manager's surfaces are the truth either way.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstdint>
#include <functional>

#include "controls/Forms.h"

class TDisplay {
public:
    virtual ~TDisplay() = default;
    // Paints what is pending and brings the display in line: windows shown, hidden, moved,
    // resized or renamed, and the changed parts of their surfaces copied.
    virtual void Sync() = 0;
    // Waits for the display's input until `deadlineMs` on the real clock at most
    // (UINT64_MAX: until some arrives) and posts it as input messages. False once the
    // display is gone.
    virtual bool Pump(uint64_t deadlineMs) = 0;
    // Asked first when the desktop asks a window to close; true when it took care of it.
    // Otherwise the window gets the close box's SC_CLOSE.
    std::function<bool(HWND)> CloseRequest;
};

// The message loop over a display: messages, timers on the real clock and the display's
// input, until `done` holds or the display is gone.
void RunDisplayLoop(TDisplay& display, const std::function<bool()>& done);
// Makes modal dialogs run on the display until they close; returns the previous driver.
TModalDriver UseDisplayForDialogs(TDisplay& display);

#pragma GCC visibility pop
