// Forms a window test owns, and the pixels the window manager shows for them.
#pragma once

#include <string>
#include <vector>

#include "controls/Forms.h"
#include "controls/InputSim.h"
#include "controls/WinManager.h"

// A dialog-bordered form at (left, top) with the given client size, kept alive by `forms`.
inline TForm* NewOwnedForm(std::vector<TOwned<TForm>>& forms, int left, int top, int clientWidth,
                           int clientHeight, const std::string& caption) {
    TForm* form = TCustomForm::CreateNew<TForm>(nullptr);
    forms.emplace_back(form);
    form->SetBorderStyle(bsDialog);
    form->SetBounds(left, top, 100, 100);
    form->SetClientSize(clientWidth, clientHeight);
    form->SetCaption(caption);
    return form;
}

// Ends a window test: its forms go, then the virtual clock and every window left.
inline void EndWindowTest(std::vector<TOwned<TForm>>& forms) {
    forms.clear();
    SetClock(nullptr);
    kvr_detail::ResetWindowManager();
}

// Runs the queued input, then paints what is pending.
inline void SettleWindows() {
    TInputSim::Process();
    kvr_detail::PaintPending();
}

inline TColor PixelColor(TPixel p) {
    return static_cast<TColor>(
        RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p)));
}

// A pixel of a top-level window's surface, in window coordinates; clNone outside it.
inline TColor SurfacePixel(TWinControl* topLevel, int x, int y) {
    kvr_detail::PaintPending();
    const TSurface* s = kvr_detail::GetTopLevelSurface(topLevel->Handle());
    if (!s || !s->Contains(x, y)) return clNone;
    return PixelColor(s->Row(y)[x]);
}

// A pixel at a control's client point, as its top-level window's surface holds it.
inline TColor ControlPixel(TWinControl* control, int x, int y) {
    HWND top = control->Handle();
    while (GetParent(top))
        top = GetParent(top);
    TPoint p{x, y};
    ClientToScreen(control->Handle(), &p);
    TRect window;
    GetWindowRect(top, &window);
    kvr_detail::PaintPending();
    const TSurface* s = kvr_detail::GetTopLevelSurface(top);
    const int wx = p.X - window.Left, wy = p.Y - window.Top;
    if (!s || !s->Contains(wx, wy)) return clNone;
    return PixelColor(s->Row(wy)[wx]);
}
