// A window's frame as the controls that draw and scroll their own contents use it: the border
// a border style asks for, and the scroll bars (WS_VSCROLL / WS_HSCROLL): what a click on a bar
// asks for, which bars a content size needs, and where a scroll request leads.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include "controls/Controls.h"

namespace kvr_detail {

// A single border is the sunken client edge, or a flat line where the control is not 3-D.
void AddBorderStyle(TCreateParams& params, TBorderStyle style, bool ctl3d);

// The SB_ code a click on a window scroll bar means: the arrows a line, the track a page
// towards the click from the thumb. -1 off the bar.
int ScrollBarClickCode(HWND window, int bar, TPoint screen);
// The code of a WM_NCLBUTTONDOWN on a scroll bar and the bar it hit; false for other clicks.
bool ScrollBarClick(HWND window, const TMessage& message, int& bar, int& code);
// Shows the bars that content of this size needs in the window's client area (measured as if
// no bar were shown) and hides the others; true when that changed the frame.
bool FitWindowScrollBars(HWND window, int contentWidth, int contentHeight);
// Sets a bar's range 0..max-1, page and position (max below 1 gives an empty range).
void SetWindowScrollRange(HWND window, int bar, int max, int page, int pos);
// Where an SB_ request (SB_LINEUP ... SB_BOTTOM) takes a position in 0..maxPos.
int ScrolledPosition(int code, int pos, int line, int page, int maxPos);

} // namespace kvr_detail

#pragma GCC visibility pop
