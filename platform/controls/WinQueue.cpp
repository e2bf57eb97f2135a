// The message queue, timers, focus, activation and capture, and the input state.
#include "controls/WinManagerPrivate.h"

#include <algorithm>
#include <cstring>

#include "controls/Messages.h"
#include "rtl/SysUtils.h"

namespace kvr_wm {

// Resolves a raw input message (no window yet) to the window it goes to. False to drop it.
bool RouteInput(MSG& msg) {
    // The key and button state is updated before the message can be dropped, so GetKeyState stays
    // right even when no window takes the input.
    auto& s = S();
    if (IsKeyMessage(msg.message)) {
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
            s.Keys[msg.wParam & 0xFF] = 0x80;
        if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) s.Keys[msg.wParam & 0xFF] = 0;
        const bool menuOpen = s.MenuKeys && Alive(s.MenuKeys);
        // Shift+F10 is the context menu key, not the menu bar's.
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
            s.MenuTap =
                !menuOpen && (msg.wParam == VK_MENU || (msg.wParam == VK_F10 && !s.Keys[VK_SHIFT]));
        // An open menu takes raw keys ahead of the focus, whatever window is focused or active.
        if (menuOpen && !msg.hwnd) {
            msg.hwnd = s.MenuKeys;
            return true;
        }
        // A message that already names its window keeps it, and is dropped if that window has
        // gone.
        if (msg.hwnd) return Alive(msg.hwnd);
        // Without a focused window the active one gets the keys. A disabled target, or none at
        // all, drops the message.
        msg.hwnd = s.Focus ? s.Focus : s.Active;
        if (!msg.hwnd || !IsWindowEnabled(msg.hwnd)) return false;
        return true;
    }
    if (!IsMouseMessage(msg.message)) return msg.hwnd == nullptr || Alive(msg.hwnd);
    s.CursorPos = msg.pt;
    switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        s.Keys[VK_LBUTTON] = 0x80;
        break;
    case WM_LBUTTONUP:
        s.Keys[VK_LBUTTON] = 0;
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        s.Keys[VK_RBUTTON] = 0x80;
        break;
    case WM_RBUTTONUP:
        s.Keys[VK_RBUTTON] = 0;
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        s.Keys[VK_MBUTTON] = 0x80;
        break;
    case WM_MBUTTONUP:
        s.Keys[VK_MBUTTON] = 0;
        break;
    default:
        break;
    }
    // The MK_ flags are rebuilt from the tracked keys, after this message's own button was
    // recorded: a press includes its button, a release no longer does.
    WPARAM keys = 0;
    if (s.Keys[VK_LBUTTON]) keys |= MK_LBUTTON;
    if (s.Keys[VK_RBUTTON]) keys |= MK_RBUTTON;
    if (s.Keys[VK_MBUTTON]) keys |= MK_MBUTTON;
    if (s.Keys[VK_SHIFT]) keys |= MK_SHIFT;
    if (s.Keys[VK_CONTROL]) keys |= MK_CONTROL;
    // The simulation may ask for Shift and Ctrl with the mouse message itself.
    keys |= LOWORD(msg.wParam) & (MK_SHIFT | MK_CONTROL);
    if (msg.message == WM_MOUSEWHEEL) {
        // The wheel follows the focus, and goes to the window under the cursor just when nothing
        // has the focus.
        HWND target = s.Focus ? s.Focus : WindowFromPoint(msg.pt);
        if (!target) return false;
        msg.hwnd = target;
        // The high word holds the wheel distance and is kept; the low word gets the rebuilt flags.
        // The point stays in screen coordinates.
        msg.wParam = MAKEWPARAM(static_cast<WORD>(keys), HIWORD(msg.wParam));
        msg.lParam = MakeLParamPoint(msg.pt.X, msg.pt.Y);
        return true;
    }
    bool down = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                msg.message == WM_MBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK ||
                msg.message == WM_RBUTTONDBLCLK || msg.message == WM_MBUTTONDBLCLK;
    // A mouse press while Alt is held means that releasing Alt must not open the menu bar.
    if (down) s.MenuTap = false;
    // With capture the hit test, activation and cursor message are all skipped. The hit stays
    // HTCLIENT, so a captured release arrives as a client message even outside the window.
    HWND target = s.Capture;
    LRESULT hit = HTCLIENT;
    if (!target) {
        target = WindowFromPoint(msg.pt);
        if (!target) return false;
        HWND top = TopLevelOf(target);
        if (!IsWindowEnabled(top)) {
            // A window disabled by a modal dialog: the click goes nowhere but is heard.
            if (down) MessageBeep(0);
            return false;
        }
        hit = Deliver(target, WM_NCHITTEST, 0, MakeLParamPoint(msg.pt.X, msg.pt.Y));
        // The handler may have destroyed the window, so it is tested after each delivery before
        // further use.
        if (!Alive(target)) return false;
        // A press activates the top-level window before the press itself is delivered.
        if (down && s.Active != top) SetActiveWindow(top);
        Deliver(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg.message)));
        if (!Alive(target)) return false;
    }
    // The messages of each button run down, up, double click, so subtracting 2 turns
    // WM_LBUTTONDBLCLK, 0x203, into WM_LBUTTONDOWN, 0x201.
    if ((msg.message == WM_LBUTTONDBLCLK || msg.message == WM_RBUTTONDBLCLK ||
         msg.message == WM_MBUTTONDBLCLK) &&
        !(target->ClassStyle & CS_DBLCLKS))
        msg.message -= 2; // the class does not want double clicks: a second press
    msg.hwnd = target;
    if (hit != HTCLIENT) {
        // Client and non-client mouse messages are numbered in the same order. WM_LBUTTONDOWN
        // gives 0x201 - 0x200 + 0xA0 = 0xA1, which is WM_NCLBUTTONDOWN.
        msg.message = msg.message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        // Non-client messages carry the hit code instead of the key flags, and their point stays
        // in screen coordinates.
        msg.wParam = static_cast<WPARAM>(hit);
        msg.lParam = MakeLParamPoint(msg.pt.X, msg.pt.Y);
    } else {
        TPoint p = msg.pt;
        ScreenToClient(target, &p);
        msg.wParam = keys;
        msg.lParam = MakeLParamPoint(p.X, p.Y);
    }
    return true;
}

bool Matches(const MSG& m, HWND window, UINT lo, UINT hi) {
    // A message without a window does not pass a window filter.
    if (window && m.hwnd != window) return false;
    // Both limits at 0 mean no filter on the message number.
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

} // namespace kvr_wm

using namespace kvr_wm;

// ---- Messages.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Goes straight to the window and returns its answer; the queue plays no part.
    return Deliver(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is allowed; DispatchMessage later ignores such a message unless it is a timer
    // callback.
    if (window && !Alive(window)) return FALSE;
    MSG m;
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = static_cast<DWORD>(GetClock().NowMs());
    m.pt = S().CursorPos;
    S().Posted.push_back(m);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    S().Quit = true;
    // WM_QUIT goes to the end of the posted queue, so messages posted earlier are still handled
    // first.
    PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

// Sources are tried in a fixed order: posted messages, input, then painting, and timers last.
// Painting and timers thus wait until the queues have nothing to give for this filter.
BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    auto& s = S();
    for (auto it = s.Posted.begin(); it != s.Posted.end(); ++it) {
        if (!Matches(*it, window, filterMin, filterMax)) continue;
        // Copied before the erase, which destroys the queued message.
        MSG m = *it;
        if (remove & PM_REMOVE) s.Posted.erase(it);
        if (msg) *msg = m;
        if (m.message == WM_QUIT && (remove & PM_REMOVE)) s.Quit = false;
        return TRUE;
    }
    while (!s.Input.empty()) {
        MSG m = s.Input.front();
        if (!(remove & PM_REMOVE)) {
            if (msg) *msg = m;
            return TRUE;
        }
        s.Input.pop_front();
        // Input that finds no window is used up here, and the next one is tried.
        if (!RouteInput(m)) continue;
        if (!Matches(m, window, filterMin, filterMax)) {
            s.Input.push_front(m); // keep it for a later, unfiltered call
            break;
        }
        if (msg) *msg = m;
        s.MessageTime = m.time;
        return TRUE;
    }
    // Windows are painted directly here; WM_PAINT is not handed to the caller as a queued message.
    kvr_detail::PaintPending();
    uint64_t now = GetClock().NowMs();
    TTimer* due = nullptr;
    // Picks the timer that has been due longest. The pointer into the list stays valid because
    // nothing is delivered before it is used.
    for (TTimer& t : s.Timers)
        if (t.Due <= now && (!window || t.Window == window) && (!due || t.Due < due->Due)) due = &t;
    if (due && Matches(MSG{due->Window, WM_TIMER, 0, 0, 0, {}}, window, filterMin, filterMax)) {
        MSG m;
        m.hwnd = due->Window;
        m.message = WM_TIMER;
        m.wParam = due->Id;
        // The callback travels in lParam, where DispatchMessage looks for it.
        m.lParam = reinterpret_cast<LPARAM>(due->Proc);
        m.time = static_cast<DWORD>(now);
        // Counted from now, not from the missed time, so late ticks are not made up. A 100 ms
        // timer due at 1000 and taken at 1350 fires once and is next due at 1450. A look without
        // removal leaves it due.
        if (remove & PM_REMOVE) due->Due = now + due->Elapse;
        if (msg) *msg = m;
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
    for (;;) {
        if (PeekMessage(msg, window, filterMin, filterMax, PM_REMOVE))
            return msg && msg->message == WM_QUIT ? FALSE : TRUE;
        uint64_t next = kvr_detail::NextTimerDue();
        // The real clock can wait for the next timer and try again.
        if (CurrentClock == &RealClock && next != UINT64_MAX) {
            RealClock.WaitUntil(next);
            continue;
        }
        // With another clock, or with no timers, waiting here could last for ever. The caller gets
        // a blank message and TRUE, so its loop goes on.
        if (msg) *msg = MSG{};
        return TRUE;
    }
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    // A timer with a callback bypasses the window procedure. Without one, WM_TIMER is delivered
    // like other messages.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd) return 0;
    return Deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null procedure falls back to the default handling.
    if (proc) return proc(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Alive(window)) return 0;
    auto& s = S();
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    // Shrinks the window rectangle to the client area in place. A top inset of 22 and a menu bar
    // of 18 move Top from 0 to 40.
    case WM_NCCALCSIZE: {
        auto* r = reinterpret_cast<TRect*>(lParam);
        if (r) {
            TRect in = StyleInsets(window->Style, window->ExStyle);
            r->Left += in.Left;
            r->Top += in.Top + window->MenuBar;
            r->Right -= in.Right;
            r->Bottom -= in.Bottom;
            // A window smaller than its frame gets an empty client area instead of a negative
            // size.
            if (r->Right < r->Left) r->Right = r->Left;
            if (r->Bottom < r->Top) r->Bottom = r->Top;
        }
        return 0;
    }
    case WM_SETTEXT: {
        // A null pointer sets an empty text.
        window->Text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // The title is part of the frame, so the frame is repainted where there is a caption.
        if (HasCaption(window)) window->FrameInvalid = true;
        return TRUE;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->Text.size());
    case WM_GETTEXT:
        return CopyTextToBuffer(window->Text, wParam, lParam);
    case WM_NCHITTEST:
        // The coordinates are 16-bit signed values. Without the cast, a point at -1 would be read
        // as 65535 on windows left of or above the screen.
        return NonClientHitTest(
            window, {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))});
    case WM_NCPAINT:
        PaintNonClient(window);
        return 0;
    case WM_NCACTIVATE:
        window->FrameInvalid = true;
        return TRUE;
    case WM_ERASEBKGND: {
        // Returning 0 tells BeginPaint that nothing was erased.
        if (!window->Background || !wParam) return 0;
        TRect r = ClientSize(window);
        FillRect(reinterpret_cast<HDC>(wParam), &r, window->Background);
        return 1;
    }
    case WM_PAINT: {
        if (wParam) return 0; // painting into a given DC: nothing of our own to draw
        PAINTSTRUCT ps;
        // The pair is enough here: BeginPaint takes the invalid area and sends the erase message,
        // and EndPaint frees the DC.
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system, so they are masked
        // off before comparing.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSCHAR:
        // Alt with a character asks the top-level window's menu for it.
        SendMessage(TopLevelOf(window), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Alt or F10 pressed and released alone: the menu bar takes the keyboard.
        if ((wParam == VK_MENU || wParam == VK_F10) && s.MenuTap) {
            s.MenuTap = false;
            SendMessage(TopLevelOf(window), WM_SYSCOMMAND, SC_KEYMENU, 0);
        } else if (wParam == VK_APPS || (wParam == VK_F10 && s.Keys[VK_SHIFT])) {
            // The context menu by keyboard: no point to show it at.
            SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                        MakeLParamPoint(-1, -1));
        }
        return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCLOSE) {
            // The press is remembered and drawn sunken; nothing closes yet. The capture brings the
            // release back to this window wherever it happens.
            s.ClosePressed = window;
            window->FrameInvalid = true;
            SetCapture(window);
        } else if (wParam != HTCAPTION) {
            // Clicks on the frame do nothing here; scroll bars belong to the controls.
        }
        return 0;
    case WM_NCLBUTTONUP:
        if (s.ClosePressed == window) {
            // The press ends before anything is sent. Closing may destroy the window, so that
            // message comes last and the window is not touched after it.
            s.ClosePressed = nullptr;
            window->FrameInvalid = true;
            if (s.Capture == window) ReleaseCapture();
            // Releasing away from the box just cancels the press.
            if (wParam == HTCLOSE) SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, lParam);
        }
        return 0;
    case WM_LBUTTONUP:
        // The close box captured the mouse; a release anywhere ends the press.
        if (s.ClosePressed == window) {
            // A captured release comes in client coordinates, so it is turned back to the screen,
            // hit-tested and passed on as the non-client release it stands for.
            TPoint p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
            ClientToScreen(window, &p);
            LRESULT hit = NonClientHitTest(window, p);
            return DefWindowProc(window, WM_NCLBUTTONUP, static_cast<WPARAM>(hit),
                                 MakeLParamPoint(p.X, p.Y));
        }
        return 0;
    case WM_MOUSEWHEEL:
        // An unhandled wheel message climbs from parent to parent until a window uses it or no
        // parent is left.
        if (GetParent(window)) return SendMessage(GetParent(window), message, wParam, lParam);
        return 0;
    case WM_SETCURSOR:
        // The parent is asked first and may set its own cursor; the class cursor is used just when
        // the parent declines.
        if (GetParent(window) && SendMessage(GetParent(window), message, wParam, lParam))
            return TRUE;
        if (LOWORD(lParam) == HTCLIENT && window->Cursor) {
            SetCursor(window->Cursor);
            return TRUE;
        }
        return FALSE;
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // An activated window takes the focus, unless it or one of its children already has it.
        if (LOWORD(wParam) != WA_INACTIVE &&
            !(s.Focus && (s.Focus == window || IsChild(window, s.Focus))))
            SetFocus(window);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!pos) return 0;
        if (!(pos->flags & SWP_NOMOVE))
            SendMessage(window, WM_MOVE, 0, MakeLParamPoint(pos->x, pos->y));
        // Tested again because the WM_MOVE handler may have destroyed the window.
        if (!(pos->flags & SWP_NOSIZE) && Alive(window)) {
            TRect c = ClientSize(window);
            SendMessage(window, WM_SIZE, SIZE_RESTORED,
                        MAKELPARAM(static_cast<WORD>(c.Right), static_cast<WORD>(c.Bottom)));
        }
        return 0;
    }
    // These are shared system brushes, which the caller must not delete.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default:
        return 0;
    }
}

int GetQueueLength() {
    // Pending paints and due timers are not counted, since neither is kept in a queue.
    return static_cast<int>(S().Posted.size() + S().Input.size());
}
DWORD GetMessageTime() {
    // PeekMessage sets this when it hands out an input message; posted messages and timers leave
    // it as it was.
    return S().MessageTime;
}
DWORD GetTickCount() {
    // The 64-bit time is cut to 32 bits, so the value wraps to 0 after about 49.7 days.
    return static_cast<DWORD>(GetClock().NowMs());
}

// ---- Focus, activation, capture.
HWND SetFocus(HWND window) {
    auto& s = S();
    // Null is a valid argument and takes the focus away; a window being destroyed is refused.
    if (window && (!Alive(window) || window->Destroying)) return nullptr;
    HWND old = s.Focus;
    if (old == window) return old;
    if (window) {
        // A disabled window anywhere up the chain of parents blocks the focus for all below it.
        for (HWND w = window; w && w != &s.Desktop; w = w->Parent)
            if (w->Style & WS_DISABLED) return nullptr;
        HWND top = TopLevelOf(window);
        if (s.Active != top) {
            s.Focus = nullptr; // activation must not move the focus elsewhere first
            SetActiveWindow(top);
            // Activation may itself have given the focus to a window, through WM_ACTIVATE. That
            // window is then the one to be told it loses the focus.
            old = s.Focus ? s.Focus : old;
            // Activation has already put the focus on this window and told it so; a second
            // WM_SETFOCUS would be a duplicate.
            if (s.Focus == window) return old;
        }
    }
    // Set before the messages go out, so GetFocus already gives the new window inside their
    // handlers.
    s.Focus = window;
    if (old && Alive(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // The handler of WM_KILLFOCUS may have moved the focus on or destroyed the window, and then it
    // must not be told it has the focus.
    if (window && Alive(window) && s.Focus == window)
        SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    return S().Focus;
}

HWND SetActiveWindow(HWND window) {
    auto& s = S();
    // A child stands for its top-level window; activation applies to that one.
    if (window) window = TopLevelOf(window);
    if (window && !Alive(window)) return nullptr;
    HWND old = s.Active;
    if (old == window) return old;
    s.Active = window;
    // The old window hears of the change before the new one. Both frames are invalidated because
    // the caption colours depend on S().Active.
    if (old && Alive(old)) {
        old->FrameInvalid = true;
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
    }
    // The old window's handlers may have activated another window, and then this one is left out.
    if (window && s.Active == window) {
        window->FrameInvalid = true;
        SendMessage(window, WM_NCACTIVATE, TRUE, 0);
        SendMessage(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    }
    return old;
}

HWND GetActiveWindow() {
    return S().Active;
}
BOOL SetForegroundWindow(HWND window) {
    // SetActiveWindow returns null also when no window was active before, so the resulting state
    // is checked as well.
    return SetActiveWindow(window) || S().Active == window;
}
HWND GetForegroundWindow() {
    return S().Active;
}

HWND SetCapture(HWND window) {
    auto& s = S();
    HWND old = s.Capture;
    if (old == window) return old;
    // A window that is no longer alive cannot hold the capture; the call then just ends the old
    // one.
    s.Capture = Alive(window) ? window : nullptr;
    if (old && Alive(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(s.Capture));
    return old;
}

BOOL ReleaseCapture() {
    auto& s = S();
    HWND old = s.Capture;
    // Cleared before the message, so the handler already finds no capture.
    s.Capture = nullptr;
    if (old && Alive(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return S().Capture;
}

// ---- Timers.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    auto& s = S();
    if (window && !Alive(window)) return 0;
    // Shorter intervals are raised to the minimum, which also keeps a timer from being due again
    // at once.
    if (elapse < USER_TIMER_MINIMUM) elapse = USER_TIMER_MINIMUM;
    // Without a window the caller's id is ignored and a fresh one is given out; it is returned for
    // use with KillTimer.
    if (!window) id = s.NextTimerId++;
    uint64_t due = GetClock().NowMs() + elapse;
    // The same window and id restart the existing timer with the new interval and callback, rather
    // than adding a second one.
    for (TTimer& t : s.Timers)
        if (t.Window == window && t.Id == id) {
            t.Elapse = elapse;
            t.Proc = proc;
            t.Due = due;
            return window ? 1 : id;
        }
    s.Timers.push_back({window, id, elapse, proc, due});
    // Since 0 means failure, a window timer with id 0 reports 1.
    return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto& s = S();
    // Window and id must both match. A timer without a window is found with null and the id
    // SetTimer returned.
    auto it = std::find_if(s.Timers.begin(), s.Timers.end(),
                           [&](const TTimer& t) { return t.Window == window && t.Id == id; });
    if (it == s.Timers.end()) return FALSE;
    s.Timers.erase(it);
    // A WM_TIMER already taken from the queue is not recalled; none is ever queued.
    return TRUE;
}

// ---- Input state.
SHORT GetKeyState(int virtKey) {
    // -32768 is the top bit of a SHORT, so the result is negative while the key is down. The
    // toggle state of keys such as Caps Lock is not reported.
    return (S().Keys[virtKey & 0xFF] & 0x80) ? static_cast<SHORT>(-32768) : 0;
}
SHORT GetAsyncKeyState(int virtKey) {
    return GetKeyState(virtKey);
}
BOOL GetCursorPos(TPoint* p) {
    if (!p) return FALSE;
    *p = S().CursorPos;
    return TRUE;
}
BOOL SetCursorPos(int x, int y) {
    // Moves just the stored position; no mouse message is queued.
    S().CursorPos = {x, y};
    return TRUE;
}
HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = S().CurrentCursor;
    S().CurrentCursor = cursor;
    return old;
}
HCURSOR GetCursor() {
    return S().CurrentCursor;
}
UINT GetDoubleClickTime() {
    return 500;
}

// ---- Clock.
void SetClock(TClock* clock) {
    // Null goes back to the real clock. Just the pointer is kept, so the clock must outlive its
    // use here.
    CurrentClock = clock ? clock : &RealClock;
}
TClock& GetClock() {
    return *CurrentClock;
}

// Moves from one due time to the next instead of jumping, so handlers see the time their timer was
// due. From 0 with a 100 ms timer, Advance(250) fires at 100 and 200 and ends at 250.
void TVirtualClock::Advance(uint32_t ms) {
    uint64_t target = FNow + ms;
    // Waiting messages are handled before the time moves, so timers they start take part.
    kvr_detail::RunMessagePump();
    for (;;) {
        uint64_t next = kvr_detail::NextTimerDue();
        if (next <= FNow) next = FNow; // overdue timers fire now
        // With no timers next is UINT64_MAX, which also ends the loop here.
        if (next > target) break;
        FNow = next;
        kvr_detail::RunMessagePump();
        if (kvr_detail::NextTimerDue() <= FNow) {
            // A timer that keeps being due (it was rescheduled to now) would loop for ever.
            bool anyLater = false;
            for (const TTimer& t : S().Timers)
                anyLater |= t.Due > FNow;
            if (!anyLater) break;
        }
    }
    FNow = target;
    kvr_detail::RunMessagePump();
}

// ---- Beeps.
void MessageBeep(UINT type) {
    // No sound is made; the type is recorded for GetBeeps until ClearBeeps or a reset.
    S().Beeps.push_back(type);
}
const std::vector<UINT>& GetBeeps() {
    return S().Beeps;
}
void ClearBeeps() {
    S().Beeps.clear();
}

namespace kvr_detail {

// The message is stamped and queued without a target. RouteInput finds the window when PeekMessage
// takes it, so the focus and capture of that moment count.
void PostInputMessage(const MSG& msg) {
    MSG m = msg;
    m.time = static_cast<DWORD>(GetClock().NowMs());
    S().Input.push_back(m);
}

void SetKeyDown(int virtKey, bool down) {
    // Changes the state alone, without a key message.
    S().Keys[virtKey & 0xFF] = down ? 0x80 : 0;
}
void SetCursorPosition(TPoint p) {
    S().CursorPos = p;
}

void ResetWindowManager() {
    auto& s = S();
    std::vector<HWND> tops = s.Desktop.Children;
    // Windows go first, because their handlers may still post messages, start timers or move the
    // focus; what they leave behind is cleared below. The list is a copy, since destroying windows
    // changes the original.
    for (HWND w : tops)
        if (Alive(w)) DestroyWindow(w);
    s.Posted.clear();
    s.Input.clear();
    s.Quit = false;
    s.Timers.clear();
    // Registered classes, the message pump and the clock are not reset.
    s.Focus = s.Capture = s.Active = s.ClosePressed = s.MenuKeys = nullptr;
    s.MenuTap = false;
    std::memset(s.Keys, 0, sizeof s.Keys);
    s.CursorPos = {-1, -1};
    s.Beeps.clear();
    s.CreationHandler = nullptr;
}

int WindowCount() {
    return static_cast<int>(S().Alive.size());
}

void SetMenuBarHeight(HWND window, int height) {
    // Just stores the height, with negative values taken as 0. The client area makes room for it
    // when WM_NCCALCSIZE is next answered.
    if (Alive(window)) window->MenuBar = std::max(height, 0);
}

TRect GetMenuBarRect(HWND window) {
    return Alive(window) ? MenuBarInWindow(window) : TRect{};
}

void SetMenuKeyWindow(HWND window) {
    // The handle is stored unchecked; RouteInput tests that the window is alive before sending
    // keys to it.
    S().MenuKeys = window;
}

void SetMessagePump(std::function<void()> pump) {
    S().Pump = std::move(pump);
}

void RunMessagePump() {
    // A pump that has been set replaces the loop below entirely; an empty function brings the loop
    // back.
    if (S().Pump) {
        S().Pump();
        return;
    }
    MSG msg;
    // Runs until posted messages, input and due timers are used up, or until WM_QUIT, which is
    // removed on the way.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

uint64_t NextTimerDue() {
    // This value means there is no timer; GetMessage and TVirtualClock::Advance rely on it.
    uint64_t next = UINT64_MAX;
    for (const TTimer& t : S().Timers)
        next = std::min(next, t.Due);
    return next;
}

} // namespace kvr_detail
