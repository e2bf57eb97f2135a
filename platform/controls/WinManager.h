// The window side of the Win32 calls: a window manager of our own with a tree of native
// windows (class, styles, parent, bounds, visibility, z-order, clipping, invalid regions),
// a message queue, timers, focus, capture and painting into surfaces.
//
// Windows live in one of two kinds of surface: every top-level window has its own backing
// surface (its window rectangle), and the screen is composed from them on demand. Painting
// follows the painter's order: a parent, then its children from the bottom of the z-order
// up, each clipped to its parent's client area.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "winapi/Windows.h"

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT_PTR = uintptr_t;
using ATOM = WORD;
using HMENU = uintptr_t;
using HCURSOR = int32_t; // a cursor is named by its crXXX / IDC_ number
using SHORT = int16_t;

constexpr WORD LOWORD(uintptr_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr DWORD MAKELONG(WORD lo, WORD hi) {
    return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    return MAKELONG(lo, hi);
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    return static_cast<LPARAM>(MAKELONG(lo, hi));
}

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// ---- Window styles.
enum : DWORD {
    WS_OVERLAPPED = 0x00000000,
    WS_POPUP = 0x80000000,
    WS_CHILD = 0x40000000,
    WS_MINIMIZE = 0x20000000,
    WS_VISIBLE = 0x10000000,
    WS_DISABLED = 0x08000000,
    WS_CLIPSIBLINGS = 0x04000000,
    WS_CLIPCHILDREN = 0x02000000,
    WS_MAXIMIZE = 0x01000000,
    WS_CAPTION = 0x00C00000,
    WS_BORDER = 0x00800000,
    WS_DLGFRAME = 0x00400000,
    WS_VSCROLL = 0x00200000,
    WS_HSCROLL = 0x00100000,
    WS_SYSMENU = 0x00080000,
    WS_THICKFRAME = 0x00040000,
    WS_GROUP = 0x00020000,
    WS_TABSTOP = 0x00010000,
    WS_MINIMIZEBOX = 0x00020000,
    WS_MAXIMIZEBOX = 0x00010000,
    WS_OVERLAPPEDWINDOW =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU,
};
enum : DWORD {
    WS_EX_DLGMODALFRAME = 0x00000001,
    WS_EX_NOPARENTNOTIFY = 0x00000004,
    WS_EX_TOPMOST = 0x00000008,
    WS_EX_ACCEPTFILES = 0x00000010,
    WS_EX_TRANSPARENT = 0x00000020,
    WS_EX_TOOLWINDOW = 0x00000080,
    WS_EX_WINDOWEDGE = 0x00000100,
    WS_EX_CLIENTEDGE = 0x00000200,
    WS_EX_CONTEXTHELP = 0x00000400,
    WS_EX_RIGHT = 0x00001000,
    WS_EX_RTLREADING = 0x00002000,
    WS_EX_LEFTSCROLLBAR = 0x00004000,
    WS_EX_CONTROLPARENT = 0x00010000,
    WS_EX_STATICEDGE = 0x00020000,
    WS_EX_APPWINDOW = 0x00040000,
};
// Class styles.
enum : UINT {
    CS_VREDRAW = 0x0001,
    CS_HREDRAW = 0x0002,
    CS_DBLCLKS = 0x0008,
    CS_OWNDC = 0x0020,
    CS_CLASSDC = 0x0040,
    CS_PARENTDC = 0x0080,
    CS_NOCLOSE = 0x0200,
    CS_SAVEBITS = 0x0800,
};
// Control styles of the native controls.
enum : DWORD {
    ES_LEFT = 0x0000,
    ES_CENTER = 0x0001,
    ES_RIGHT = 0x0002,
    ES_MULTILINE = 0x0004,
    ES_UPPERCASE = 0x0008,
    ES_LOWERCASE = 0x0010,
    ES_PASSWORD = 0x0020,
    ES_AUTOVSCROLL = 0x0040,
    ES_AUTOHSCROLL = 0x0080,
    ES_NOHIDESEL = 0x0100,
    ES_OEMCONVERT = 0x0400,
    ES_READONLY = 0x0800,
    ES_WANTRETURN = 0x1000,
    ES_NUMBER = 0x2000,
};
enum : DWORD {
    BS_PUSHBUTTON = 0x0000,
    BS_DEFPUSHBUTTON = 0x0001,
    BS_CHECKBOX = 0x0002,
    BS_AUTOCHECKBOX = 0x0003,
    BS_RADIOBUTTON = 0x0004,
    BS_3STATE = 0x0005,
    BS_AUTO3STATE = 0x0006,
    BS_GROUPBOX = 0x0007,
    BS_AUTORADIOBUTTON = 0x0009,
    BS_OWNERDRAW = 0x000B,
    BS_LEFTTEXT = 0x0020,
    BS_MULTILINE = 0x2000,
};
enum : DWORD {
    CBS_SIMPLE = 0x0001,
    CBS_DROPDOWN = 0x0002,
    CBS_DROPDOWNLIST = 0x0003,
    CBS_OWNERDRAWFIXED = 0x0010,
    CBS_OWNERDRAWVARIABLE = 0x0020,
    CBS_AUTOHSCROLL = 0x0040,
    CBS_OEMCONVERT = 0x0080,
    CBS_SORT = 0x0100,
    CBS_HASSTRINGS = 0x0200,
    CBS_NOINTEGRALHEIGHT = 0x0400,
    CBS_DISABLENOSCROLL = 0x0800,
};
enum : DWORD {
    LBS_NOTIFY = 0x0001,
    LBS_SORT = 0x0002,
    LBS_NOREDRAW = 0x0004,
    LBS_MULTIPLESEL = 0x0008,
    LBS_OWNERDRAWFIXED = 0x0010,
    LBS_OWNERDRAWVARIABLE = 0x0020,
    LBS_HASSTRINGS = 0x0040,
    LBS_USETABSTOPS = 0x0080,
    LBS_NOINTEGRALHEIGHT = 0x0100,
    LBS_MULTICOLUMN = 0x0200,
    LBS_WANTKEYBOARDINPUT = 0x0400,
    LBS_EXTENDEDSEL = 0x0800,
    LBS_DISABLENOSCROLL = 0x1000,
    LBS_NODATA = 0x2000,
};

// ---- Virtual keys.
enum : WORD {
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_CANCEL = 0x03,
    VK_MBUTTON = 0x04,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_CLEAR = 0x0C,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_SELECT = 0x29,
    VK_PRINT = 0x2A,
    VK_EXECUTE = 0x2B,
    VK_SNAPSHOT = 0x2C,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_HELP = 0x2F,
    VK_LWIN = 0x5B,
    VK_RWIN = 0x5C,
    VK_APPS = 0x5D,
    VK_NUMPAD0 = 0x60,
    VK_NUMPAD1 = 0x61,
    VK_NUMPAD2 = 0x62,
    VK_NUMPAD3 = 0x63,
    VK_NUMPAD4 = 0x64,
    VK_NUMPAD5 = 0x65,
    VK_NUMPAD6 = 0x66,
    VK_NUMPAD7 = 0x67,
    VK_NUMPAD8 = 0x68,
    VK_NUMPAD9 = 0x69,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SEPARATOR = 0x6C,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F2 = 0x71,
    VK_F3 = 0x72,
    VK_F4 = 0x73,
    VK_F5 = 0x74,
    VK_F6 = 0x75,
    VK_F7 = 0x76,
    VK_F8 = 0x77,
    VK_F9 = 0x78,
    VK_F10 = 0x79,
    VK_F11 = 0x7A,
    VK_F12 = 0x7B,
    VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91,
    VK_LSHIFT = 0xA0,
    VK_RSHIFT = 0xA1,
    VK_LCONTROL = 0xA2,
    VK_RCONTROL = 0xA3,
    VK_LMENU = 0xA4,
    VK_RMENU = 0xA5,
};
// Mouse key flags of mouse messages.
enum : WPARAM {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010
};

// ---- Hit-test codes (WM_NCHITTEST).
enum : LRESULT {
    HTERROR = -2,
    HTTRANSPARENT = -1,
    HTNOWHERE = 0,
    HTCLIENT = 1,
    HTCAPTION = 2,
    HTSYSMENU = 3,
    HTGROWBOX = 4,
    HTMENU = 5,
    HTHSCROLL = 6,
    HTVSCROLL = 7,
    HTMINBUTTON = 8,
    HTMAXBUTTON = 9,
    HTLEFT = 10,
    HTRIGHT = 11,
    HTTOP = 12,
    HTTOPLEFT = 13,
    HTTOPRIGHT = 14,
    HTBOTTOM = 15,
    HTBOTTOMLEFT = 16,
    HTBOTTOMRIGHT = 17,
    HTBORDER = 18,
    HTCLOSE = 20,
    HTHELP = 21,
};

// ---- ShowWindow, SetWindowPos, GetWindow, GetWindowLong, PeekMessage, system commands.
enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_NORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_MAXIMIZE = 3,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWNA = 8,
    SW_RESTORE = 9,
};
enum : UINT {
    SWP_NOSIZE = 0x0001,
    SWP_NOMOVE = 0x0002,
    SWP_NOZORDER = 0x0004,
    SWP_NOREDRAW = 0x0008,
    SWP_NOACTIVATE = 0x0010,
    SWP_FRAMECHANGED = 0x0020,
    SWP_SHOWWINDOW = 0x0040,
    SWP_HIDEWINDOW = 0x0080,
};
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
enum : UINT {
    GW_HWNDFIRST = 0,
    GW_HWNDLAST = 1,
    GW_HWNDNEXT = 2,
    GW_HWNDPREV = 3,
    GW_OWNER = 4,
    GW_CHILD = 5
};
enum : int {
    GWL_WNDPROC = -4,
    GWL_HINSTANCE = -6,
    GWL_ID = -12,
    GWL_STYLE = -16,
    GWL_EXSTYLE = -20,
    GWL_USERDATA = -21
};
enum : UINT { PM_NOREMOVE = 0, PM_REMOVE = 1 };
enum : WPARAM { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
enum : LRESULT {
    MA_ACTIVATE = 1,
    MA_ACTIVATEANDEAT = 2,
    MA_NOACTIVATE = 3,
    MA_NOACTIVATEANDEAT = 4
};
constexpr UINT USER_TIMER_MINIMUM = 10;
enum : WPARAM {
    SC_SIZE = 0xF000,
    SC_MOVE = 0xF010,
    SC_MINIMIZE = 0xF020,
    SC_MAXIMIZE = 0xF030,
    SC_CLOSE = 0xF060,
    SC_KEYMENU = 0xF100,
    SC_RESTORE = 0xF120
};
enum : UINT {
    MB_OK = 0x00000000,
    MB_ICONHAND = 0x00000010,
    MB_ICONERROR = 0x00000010,
    MB_ICONQUESTION = 0x00000020,
    MB_ICONEXCLAMATION = 0x00000030,
    MB_ICONWARNING = 0x00000030,
    MB_ICONASTERISK = 0x00000040,
    MB_ICONINFORMATION = 0x00000040,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };
// RedrawWindow flags.
enum : UINT {
    RDW_INVALIDATE = 0x0001,
    RDW_INTERNALPAINT = 0x0002,
    RDW_ERASE = 0x0004,
    RDW_VALIDATE = 0x0008,
    RDW_NOINTERNALPAINT = 0x0010,
    RDW_NOERASE = 0x0020,
    RDW_NOCHILDREN = 0x0040,
    RDW_ALLCHILDREN = 0x0080,
    RDW_UPDATENOW = 0x0100,
    RDW_ERASENOW = 0x0200,
    RDW_FRAME = 0x0400,
    RDW_NOFRAME = 0x0800,
};

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    TPoint pt;
};
using TMsg = MSG;

// WM_WINDOWPOSCHANGED: the new position (parent client coordinates) and size; flags tell
// what did not change (SWP_NOMOVE, SWP_NOSIZE).
struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int x = 0, y = 0, cx = 0, cy = 0;
    UINT flags = 0;
};
using TWindowPos = WINDOWPOS;

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    TRect rcPaint; // client coordinates
};
using TPaintStruct = PAINTSTRUCT;

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    HINSTANCE hInstance = 0;
    HCURSOR hCursor = 0;
    HBRUSH hbrBackground = nullptr;
    LPCSTR lpszClassName = "";
};
using TWndClass = WNDCLASS;

// ---- Window classes. A class gives new windows their default procedure, class styles,
// cursor and background brush. A window of a class nobody registered behaves as DefWindowProc;
// the native behaviours (edit, button, list and combo boxes) register their classes with
// their own procedures, which TWinControl::CreateSubClass then takes as DefaultHandler.
ATOM RegisterClass(const WNDCLASS* wndClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wndClass);
int GetClassName(HWND window, char* buffer, int size);
std::string GetClassName(HWND window);

// ---- Windows. Child coordinates are relative to the parent's client area; top-level ones
// are screen coordinates. Width and height include the non-client area.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    void* param);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
// Sends WM_DESTROY to the window and its children (children first get theirs after the
// parent, as on the platform), then WM_NCDESTROY, and removes them.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
HWND GetDesktopWindow();
HWND GetParent(HWND window);
HWND SetParent(HWND window, HWND newParent);
BOOL IsChild(HWND parent, HWND window);
HWND GetWindow(HWND window, UINT command);
HWND GetTopWindow(HWND window);
// Top-level windows, top of the z-order first.
std::vector<HWND> GetTopLevelWindows();
// Direct children, top of the z-order first.
std::vector<HWND> GetChildWindows(HWND parent);

// ---- Scroll bars of the window's frame (WS_VSCROLL / WS_HSCROLL).
enum : int { SB_HORZ = 0, SB_VERT = 1 };
// The request of WM_VSCROLL / WM_HSCROLL, in the low word of wParam.
enum : int {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};
enum : UINT {
    SIF_RANGE = 0x01,
    SIF_PAGE = 0x02,
    SIF_POS = 0x04,
    SIF_TRACKPOS = 0x10,
    SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS,
};
struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};
// Sets what the bar shows (position clamped to the range less the page); returns the position.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);

LONG GetWindowLong(HWND window, int index);
LONG SetWindowLong(HWND window, int index, LONG value);
intptr_t GetWindowLongPtr(HWND window, int index);
intptr_t SetWindowLongPtr(HWND window, int index, intptr_t value);
BOOL SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, char* buffer, int size);
int GetWindowTextLength(HWND window);
std::string GetWindowText(HWND window);

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);           // the window and all its ancestors are visible
BOOL EnableWindow(HWND window, BOOL enable); // returns whether it was disabled before
BOOL IsWindowEnabled(HWND window);
BOOL BringWindowToTop(HWND window);
BOOL GetWindowRect(HWND window, TRect* r); // screen coordinates
BOOL GetClientRect(HWND window, TRect* r); // (0, 0, client width, client height)
BOOL ClientToScreen(HWND window, TPoint* p);
BOOL ScreenToClient(HWND window, TPoint* p);
int MapWindowPoints(HWND from, HWND to, TPoint* points, UINT count);
// The deepest visible, enabled window at a screen point (disabled windows stop the search and
// are returned, as the platform does, so that their parent does not see the click).
HWND WindowFromPoint(TPoint screenPoint);
HWND ChildWindowFromPoint(HWND parent, TPoint clientPoint);

// ---- Messages.
// The answer to WM_GETTEXT and its kind: copies as much of text as fits a buffer of `size`
// bytes, ends it with a zero, and returns the number of characters copied (0 without a buffer).
LRESULT CopyTextToBuffer(const std::string& text, WPARAM size, LPARAM buffer);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Takes the next message: posted ones first, then input, then WM_PAINT and WM_TIMER when
// due. FALSE when there is none (PeekMessage) or on WM_QUIT (GetMessage).
BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// Never blocks for good: with nothing queued and no timer to wait for it returns a WM_NULL
// message, so that a loop without input cannot hang.
BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The number of messages waiting (posted and input), for tests and idle detection.
int GetQueueLength();
DWORD GetMessageTime();
DWORD GetTickCount();

// ---- Painting. Invalid areas are kept as one rectangle per window (their union).
BOOL InvalidateRect(HWND window, const TRect* r, BOOL erase);
BOOL ValidateRect(HWND window, const TRect* r);
BOOL GetUpdateRect(HWND window, TRect* r, BOOL erase);
BOOL UpdateWindow(HWND window);
BOOL RedrawWindow(HWND window, const TRect* r, HRGN region, UINT flags);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A DC on the whole window (non-client area included), origin at the window's top-left.
HDC GetWindowDC(HWND window);

// ---- Focus, activation, capture.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// ---- Timers: served by the message loop as WM_TIMER from the current clock.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

// ---- Input state the simulation keeps.
SHORT GetKeyState(int virtKey); // high bit set while down
SHORT GetAsyncKeyState(int virtKey);
BOOL GetCursorPos(TPoint* p);
BOOL SetCursorPos(int x, int y);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
UINT GetDoubleClickTime();

// ---- The clock the message loop serves timers from. Tests install a TVirtualClock.
class TClock {
public:
    virtual ~TClock() = default;
    virtual uint64_t NowMs() = 0;
    // Waits until the given time at most (returns at once for virtual clocks).
    virtual void WaitUntil(uint64_t ms) = 0;
};
// nullptr restores the real clock.
void SetClock(TClock* clock);
TClock& GetClock();

// A clock that moves only when told. Advance runs the message loop at every timer due time on
// the way, so that exactly the timer events due fire (a 100 ms timer fires 3 times in 300 ms).
class TVirtualClock : public TClock {
public:
    explicit TVirtualClock(uint64_t start = 1000) : FNow(start) {}
    uint64_t NowMs() override { return FNow; }
    void WaitUntil(uint64_t) override {}
    void Advance(uint32_t ms);

private:
    uint64_t FNow;
};

// ---- Beeps: recorded, newest last, so that tests can see them.
const std::vector<UINT>& GetBeeps();
void ClearBeeps();

// ---- Window manager internals the control layer and tests use.
namespace kvr_detail {
// Window sizes are limited as on the platform; a top-level window's surface is limited further
// (larger windows are clipped to it).
constexpr int MaxWindowSize = 32767;
constexpr int MaxSurfaceSize = 4096;
// A per-window handler that sees every message before the class procedure (how a control
// object receives the messages of its window). Attached to the next window created when set
// before CreateWindowEx, so WM_NCCREATE and WM_CREATE reach it too.
using TWindowHandler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
void SetCreationHandler(TWindowHandler handler);
void SetWindowHandler(HWND window, TWindowHandler handler);
// The procedure of the window's class (what DefaultHandler passes unhandled messages to).
WNDPROC GetClassWindowProc(HWND window);
// A window's position in its parent's client area (or the screen) and its client area's
// position inside the window.
TRect GetWindowBounds(HWND window);
TRect GetClientInsets(HWND window);
// The backing surface of a top-level window (nullptr for a child), and the screen composed
// of the visible top-level windows over the desktop colour.
TSurface* GetTopLevelSurface(HWND window);
const TSurface& ComposeScreen();
// Runs WM_NCPAINT, WM_ERASEBKGND and WM_PAINT for every invalid window.
void PaintPending();
// Repaints a top-level window completely (non-client area included) into its surface.
void PaintWindowNow(HWND window);
// Puts a message into the input queue, as the window system does for input.
void PostInputMessage(const MSG& msg);
void SetKeyDown(int virtKey, bool down);
void SetCursorPosition(TPoint p);
// The height of a window's menu bar (0: none), between the caption and the client area:
// the client shrinks by it (with SWP_FRAMECHANGED or the next size change); WM_NCHITTEST
// answers HTMENU over it; the window paints it in its WM_NCPAINT. Its place in window
// coordinates:
void SetMenuBarHeight(HWND window, int height);
TRect GetMenuBarRect(HWND window);
// While set, keyboard input goes to this window whatever has the focus (an open menu).
void SetMenuKeyWindow(HWND window);
// Forgets every window, timer, queued message and input state (between tests).
void ResetWindowManager();
// The loop that TVirtualClock::Advance and the input simulation run: by default
// PeekMessage/TranslateMessage/DispatchMessage until the queue is empty; the application
// installs its own (with its key and dialog handling).
void SetMessagePump(std::function<void()> pump);
void RunMessagePump();
// The due time of the earliest timer, or UINT64_MAX when there is none.
uint64_t NextTimerDue();
int WindowCount();
// The non-client thickness per side that window styles give (frame, caption, edges, scroll
// bars), as WM_NCCALCSIZE computes it by default.
TRect StyleInsets(DWORD style, DWORD exStyle);
// The close box of a window's caption bar in screen coordinates; false when it has none.
bool GetCloseBoxRect(HWND window, TRect* screen);
// Told, after each painting pass over a top-level window, which part of its surface changed
// (surface coordinates), so that a display showing the surfaces copies only that part.
using TDamageObserver = std::function<void(HWND topLevel, const TRect& changed)>;
void SetDamageObserver(TDamageObserver observer);
} // namespace kvr_detail

#pragma GCC visibility pop
