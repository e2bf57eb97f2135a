// Simulated input, fed the way a window system feeds it: every call puts mouse or keyboard
// messages into the input queue (screen coordinates, or client coordinates of a control turned
// into screen ones) and, unless AutoProcess is off, runs the message loop so that hit testing,
// capture, focus, dialog keys and timers all take part. Tests and the host's scripted user
// drive controls only through this.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>

#include "controls/Controls.h"

class TCustomForm;

class TInputSim {
public:
    // Whether each call runs the message loop afterwards (on by default).
    static void SetAutoProcess(bool value);
    static bool AutoProcess();
    // Runs the message loop until the queue is empty.
    static void Process();

    // ---- Mouse, at screen coordinates.
    static void MouseMove(TPoint screen, TShiftState shift = {});
    static void MouseDown(TMouseButton button, TPoint screen, TShiftState shift = {});
    static void MouseUp(TMouseButton button, TPoint screen, TShiftState shift = {});
    // Moves there, presses and releases.
    static void Click(TPoint screen, TMouseButton button = mbLeft, TShiftState shift = {});
    static void DoubleClick(TPoint screen, TMouseButton button = mbLeft, TShiftState shift = {});
    // delta in WHEEL_DELTA units (120 = one notch away from the user).
    static void MouseWheel(int delta, TPoint screen, TShiftState shift = {});

    // ---- Mouse, at client coordinates of a control (shown on the screen).
    static TPoint ScreenPoint(TControl* control, int x, int y);
    static TPoint Center(TControl* control);
    static void MouseMove(TControl* control, int x, int y, TShiftState shift = {});
    static void MouseDown(TControl* control, TMouseButton button, int x, int y,
                          TShiftState shift = {});
    static void MouseUp(TControl* control, TMouseButton button, int x, int y,
                        TShiftState shift = {});
    // At the control's centre, or at (x, y).
    static void Click(TControl* control, TMouseButton button = mbLeft, TShiftState shift = {});
    static void Click(TControl* control, int x, int y, TMouseButton button = mbLeft,
                      TShiftState shift = {});
    static void DoubleClick(TControl* control, int x, int y, TMouseButton button = mbLeft,
                            TShiftState shift = {});
    static void MouseWheel(TControl* control, int delta, TShiftState shift = {});
    // Clicks the close box (×) of a form's caption bar.
    static void ClickCloseBox(TCustomForm* form);

    // ---- Keyboard, to the focused window. The shift state presses Shift, Ctrl and Alt
    // around the key (Alt makes WM_SYSKEYDOWN/WM_SYSCHAR).
    static void KeyDown(WORD virtKey, TShiftState shift = {});
    static void KeyUp(WORD virtKey, TShiftState shift = {});
    static void Char(char ch, TShiftState shift = {});
    // Key down, the character the key types (if any) and key up.
    static void PressKey(WORD virtKey, TShiftState shift = {});
    // Each character as its key: letters, digits, space, Enter ("\r" or "\n"), Tab; other
    // characters arrive as WM_CHAR alone.
    static void TypeText(const std::string& text);
    // The character a key types with the shift state, or 0 when none.
    static char CharOfKey(WORD virtKey, TShiftState shift);
};

#pragma GCC visibility pop
