// What the window manager's own source files share: the window records, the manager's state
// and the geometry helpers. Not for use outside the window manager.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "controls/WinManager.h"
#include "raster/Surface.h"

struct HWND__ {
    std::string ClassName;
    WNDPROC ClassProc = nullptr;
    UINT ClassStyle = 0;
    HBRUSH Background = nullptr;
    HCURSOR Cursor = 0;
    std::string Text;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    HWND Parent = nullptr;
    std::vector<HWND> Children; // bottom of the z-order first
    TRect Bounds;               // in the parent's client area
    TRect Insets;               // non-client thickness per side
    intptr_t Id = 0;
    intptr_t UserData = 0;
    HINSTANCE Instance = 0;
    kvr_detail::TWindowHandler Handler;
    bool HasInvalid = false;
    TRect Invalid; // client coordinates
    bool Erase = false;
    bool FrameInvalid = false;
    bool Destroying = false;
    SCROLLINFO Scroll[2] = {};         // SB_HORZ, SB_VERT
    int MenuBar = 0;                   // height of the menu bar under the caption
    std::unique_ptr<TSurface> Surface; // top-level windows
};

namespace kvr_wm {

struct TClassRecord {
    WNDCLASS Class;
    std::string Name;
};

struct TTimer {
    HWND Window;
    UINT_PTR Id;
    UINT Elapse;
    TIMERPROC Proc;
    uint64_t Due;
};

struct TState {
    HWND__ Desktop;
    std::unordered_set<HWND> Alive;
    std::map<std::string, TClassRecord> Classes; // upper-cased names
    std::deque<MSG> Posted;
    std::deque<MSG> Input;
    bool Quit = false;
    std::vector<TTimer> Timers;
    UINT_PTR NextTimerId = 1;
    HWND Focus = nullptr;
    HWND Capture = nullptr;
    HWND Active = nullptr;
    HWND ClosePressed = nullptr;
    HWND MenuKeys = nullptr; // the open menu that takes the keyboard
    bool MenuTap = false;    // Alt or F10 went down with no other key since
    uint8_t Keys[256] = {};
    TPoint CursorPos{-1, -1};
    HCURSOR CurrentCursor = 0;
    DWORD MessageTime = 0;
    std::vector<UINT> Beeps;
    kvr_detail::TWindowHandler CreationHandler;
    std::function<void()> Pump;
    std::deque<std::unique_ptr<HWND__>> Dead;
    TSurface Screen;

    TState() {
        Desktop.ClassName = "#32769";
        Desktop.Style = WS_VISIBLE;
        Desktop.Bounds = {0, 0, ScreenWidth, ScreenHeight};
    }
};

TState& S();
// The clock timers and message times follow; the real one unless a test sets its own.
extern TClock* CurrentClock;
extern TClock& RealClock;

std::string Upper(std::string s);
bool Alive(HWND w);
bool IsTopLevel(HWND w);
HWND TopLevelOf(HWND w);
TRect Intersect(const TRect& a, const TRect& b);
bool Empty(const TRect& r);
TRect Offset(TRect r, int dx, int dy);

// The window's top-left corner in its top-level surface.
TPoint OriginInSurface(HWND w);
TPoint ClientOriginInSurface(HWND w);
TRect ClientSize(HWND w);
TRect ClientInSurface(HWND w);
TRect WindowInSurface(HWND w);
// The part of the surface where a window may draw: inside every ancestor's client area.
TRect AncestorClip(HWND w);
TPoint ScreenOrigin(HWND w);
void EnsureSurface(HWND w);
LRESULT Deliver(HWND w, UINT message, WPARAM wParam, LPARAM lParam);
void RecalcInsets(HWND w);
void InvalidateAll(HWND w);
// The parent area a child covers, to be repainted when the child moves or hides.
void InvalidateParentArea(HWND w);
HDC MakeDC(HWND w, bool client);
void InstallHook();
bool IsMouseMessage(UINT m);
bool IsKeyMessage(UINT m);
using kvr_detail::StyleInsets;

// The non-client look and painting.
TRect CloseBoxRect(HWND w);
bool HasCaption(HWND w);
void PaintNonClient(HWND w);
LRESULT NonClientHitTest(HWND w, TPoint screen);
// The menu bar's place in window coordinates (empty without one).
TRect MenuBarInWindow(HWND w);
// Paints the invalid windows of one top-level tree in painter's order. `dirty` gathers what
// has been painted so far (surface coordinates): later windows over it are painted again.
void PaintTree(HWND w, std::vector<TRect>& dirty, bool force);
bool AnyInvalid(HWND w);

// The window tree.
void RemoveFromParent(HWND w);
void DestroyTree(HWND w);
void FreeTree(HWND w);

// The queue.
// Resolves a raw input message (no window yet) to the window it goes to. False to drop it.
bool RouteInput(MSG& msg);
bool Matches(const MSG& m, HWND window, UINT lo, UINT hi);

} // namespace kvr_wm

#pragma GCC visibility pop
