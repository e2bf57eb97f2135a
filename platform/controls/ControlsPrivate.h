// What the control classes' own source files share: the window-to-control map, the capture
// and mouse-over controls, and small message tests. Not for use outside controls/.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <unordered_map>
#include <unordered_set>

#include "controls/Controls.h"

namespace kvr_ctl {

std::unordered_map<HWND, TWinControl*>& WindowMap();
extern TControl* CaptureControl;
extern TControl* MouseInControl;
extern UINT_PTR NextControlId;
std::unordered_set<TControlCanvas*>& CanvasesWithDC();

inline bool IsMouseMsg(UINT m) {
    return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
}
inline bool IsKeyMsg(UINT m) {
    return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}

// Where Up, Down, Page Up, Page Down, Home and End take the keyboard in a list of count rows
// from current (-1 when none; a page is page rows), before clamping; false for other keys.
inline bool ListKeyTarget(WORD key, int current, int page, int count, int& target) {
    switch (key) {
    case VK_UP:
        target = current < 0 ? 0 : current - 1;
        return true;
    case VK_DOWN:
        target = current + 1;
        return true;
    case VK_PRIOR:
        target = current - page;
        return true;
    case VK_NEXT:
        target = current < 0 ? page : current + page;
        return true;
    case VK_HOME:
        target = 0;
        return true;
    case VK_END:
        target = count - 1;
        return true;
    default:
        return false;
    }
}

[[noreturn]] void NoParentWindow(const TControl* control);

} // namespace kvr_ctl

#pragma GCC visibility pop
