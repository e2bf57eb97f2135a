// The X11 display: each visible top-level window becomes an X window showing its surface
// (only the changed rectangles are copied), and X input becomes the platform's messages.
// Nothing outside this folder sees Xlib.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstdint>
#include <memory>
#include <string>

#include "controls/Display.h"

// Connects to the display named (or $DISPLAY when empty); nullptr and the reason in `error`
// when there is none. Pictures go through memory shared with the server (MIT-SHM) where it
// offers that and `sharedMemory` allows it, by plain XPutImage otherwise (also from the
// first time attaching a segment fails).
std::unique_ptr<TDisplay> OpenX11Display(const std::string& name, std::string* error,
                                         bool sharedMemory = true);

// The virtual key of an X keysym (0 when the platform has none), and the Windows-1252
// character it types (0 when none).
WORD VirtualKeyOfKeysym(uint32_t keysym);
char Cp1252OfKeysym(uint32_t keysym);
// The X window showing a top-level window (0 when it has none), for tests.
unsigned long X11WindowOf(TDisplay& display, HWND window);
// True while the display copies pictures through shared memory.
bool X11UsesSharedMemory(TDisplay& display);
// The number of X errors the connection has seen.
int X11ErrorCount();

#pragma GCC visibility pop
