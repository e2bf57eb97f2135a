// A form's menu bar: TForm.Menu in the non-client area under the caption.
#include "controls/Forms.h"

// Swaps the form's menu. The old menu gives up its window handle only while it still points at
// this form, so a menu since bound to another window keeps that binding. The free notification
// lets Notification call SetMenu(nullptr) when the menu is destroyed, which keeps FMenu from
// dangling.
void TCustomForm::SetMenu(TMainMenu* value) {
    if (FMenu == value) return;
    if (FMenu) {
        if (FMenu->WindowHandle() == FHandle) FMenu->SetWindowHandle(nullptr);
        FMenu->RemoveFreeNotification(this);
    }
    FMenu = value;
    if (value) value->FreeNotification(this);
    UpdateMenuBar();
}

void TCustomForm::UpdateMenuBar() {
    // With no window there is no frame to recalculate; WM_NCCALCSIZE binds the menu once a handle
    // exists.
    if (!FHandle) return;
    if (FMenu) FMenu->SetWindowHandle(FHandle);
    // The window keeps its size; the client gives the bar its room.
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

namespace {
// The bar spans the window inside its frame (over the scroll bars' column too).
int BarWidth(int windowWidth, DWORD style, DWORD exStyle) {
    // Scroll bars and client edges are masked out so that the insets cover the frame alone. With
    // insets of 4 on both sides, a window 320 wide leaves a bar of 312.
    const TRect in =
        kvr_detail::StyleInsets(style & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL),
                                exStyle & ~static_cast<DWORD>(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    return std::max(windowWidth - in.Left - in.Right, 0);
}
} // namespace

TRect TCustomForm::ClientRect() const {
    TRect r = TWinControl::ClientRect();
    // A live window has already reserved the bar in WM_NCCALCSIZE. Before that the height is
    // estimated from the styles CreateParams would give: a client bottom of 200 and a bar of 20
    // yield 180.
    if (FHandle || !FMenu) return r;
    TCreateParams params;
    const_cast<TCustomForm*>(this)->CreateParams(params);
    const int bar =
        kvr_detail::MenuBarHeight(FMenu, BarWidth(FWidth, params.Style, params.ExStyle));
    r.Bottom = std::max(r.Bottom - bar, 0);
    return r;
}

// True means the message is finished and Dispatch stops; false lets normal handling go on, as
// WM_NCCALCSIZE needs after the bar's height is set.
bool TCustomForm::MenuMessage(TMessage& m) {
    switch (m.Msg) {
    case WM_NCCALCSIZE:
        // The proposed window rectangle: the bar wraps to its width.
        if (FHandle && m.LParam) {
            const auto* proposed = reinterpret_cast<const TRect*>(m.LParam);
            const int width =
                BarWidth(proposed->Width(), static_cast<DWORD>(GetWindowLong(FHandle, GWL_STYLE)),
                         static_cast<DWORD>(GetWindowLong(FHandle, GWL_EXSTYLE)));
            kvr_detail::SetMenuBarHeight(FHandle, kvr_detail::MenuBarHeight(FMenu, width));
            if (FMenu) FMenu->SetWindowHandle(FHandle);
        }
        return false;
    case WM_NCPAINT: {
        // The inherited frame is painted first and the bar over it. Returning true afterwards
        // keeps Dispatch from painting the frame a second time.
        TWinControl::Dispatch(m);
        if (!FHandle || !FMenu) return true;
        TRect bar = kvr_detail::GetMenuBarRect(FHandle);
        if (bar.Right <= bar.Left) return true;
        HDC dc = GetWindowDC(FHandle);
        kvr_detail::PaintMenuBar(dc, bar, FMenu, FHandle);
        ReleaseDC(FHandle, dc);
        return true;
    }
    case WM_NCLBUTTONDOWN:
        if (m.WParam != static_cast<WPARAM>(HTMENU) || !FMenu) return false;
        // Screen coordinates can be negative left of or above the primary monitor, so the words
        // are sign-extended: 0xFFF6 becomes -10, not 65526.
        kvr_detail::MenuBarMouseDown(
            FMenu, FHandle,
            {static_cast<int16_t>(LOWORD(m.LParam)), static_cast<int16_t>(HIWORD(m.LParam))});
        return true;
    case WM_SYSCOMMAND:
        // The low four bits of the command belong to the system and are masked off before the
        // comparison.
        if ((m.WParam & 0xFFF0) != SC_KEYMENU) return false;
        if (FMenu && Enabled()) kvr_detail::MenuBarKey(FMenu, FHandle, static_cast<char>(m.LParam));
        return true;
    default:
        return false;
    }
}
