// What the control classes' own source files share: the window-to-control map, the capture
// and mouse-over controls, and small message tests. Not for use outside controls/.
#pragma once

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

[[noreturn]] void NoParentWindow(const TControl* control);

} // namespace kvr_ctl
