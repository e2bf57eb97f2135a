// The window tree: classes, creating and destroying windows, geometry and styles.
#include "controls/WinManagerPrivate.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "controls/Messages.h"
#include "rtl/SysUtils.h"

namespace kvr_wm {

namespace {
class TRealClock : public TClock {
public:
    // A steady clock does not jump when the system time is changed. Its zero point is arbitrary,
    // so only differences between two readings mean anything.
    uint64_t NowMs() override {
        using namespace std::chrono;
        return static_cast<uint64_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    // Sleeps for at most 50 ms and may return early: for a time 200 ms ahead it returns after
    // about 50, so the caller has to check the time and call again. A time already past returns at
    // once.
    void WaitUntil(uint64_t ms) override {
        uint64_t now = NowMs();
        if (ms > now)
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::min<uint64_t>(ms - now, 50)));
    }
};

TRealClock TheRealClock;
} // namespace

TClock& RealClock = TheRealClock;
// Can be pointed at another clock, while RealClock stays bound to the real one.
TClock* CurrentClock = &TheRealClock;

TState& S() {
    // Built on first use, so calls made during the start-up of other files' globals find it ready.
    static TState state;
    return state;
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

// Looks the handle up without following the pointer, so it can be asked about a handle whose
// window is long gone.
bool Alive(HWND w) {
    return w && S().Alive.count(w) != 0;
}
bool IsTopLevel(HWND w) {
    return w->Parent == &S().Desktop;
}
// Climbs until the parent is the desktop. The result is the window whose Surface holds the pixels
// of w.
HWND TopLevelOf(HWND w) {
    while (w && w->Parent && !IsTopLevel(w))
        w = w->Parent;
    return w;
}

TRect Intersect(const TRect& a, const TRect& b) {
    TRect r;
    // IntersectRect reports no overlap by returning zero; callers then get an all-zero rectangle,
    // which Empty recognises.
    if (!IntersectRect(&r, &a, &b)) return {};
    return r;
}
bool Empty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}
TRect Offset(TRect r, int dx, int dy) {
    OffsetRect(&r, dx, dy);
    return r;
}

} // namespace kvr_wm

TRect kvr_detail::StyleInsets(DWORD style, DWORD ex) {
    // The result holds four thicknesses, not a rectangle. Of the three frame kinds just one
    // counts, the sizing frame first, while caption, edges and scroll bars add to it.
    int b = 0;
    if (style & WS_THICKFRAME)
        b = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME))
        b = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        b = GetSystemMetrics(SM_CXBORDER);
    TRect r{b, b, b, b};
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a
    // plain border would pass a simple bit test.
    if ((style & WS_CAPTION) == WS_CAPTION)
        r.Top += (ex & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) + 1
                                         : GetSystemMetrics(SM_CYCAPTION) + 1;
    int edge = 0;
    if (ex & WS_EX_CLIENTEDGE) edge += GetSystemMetrics(SM_CXEDGE);
    if (ex & WS_EX_STATICEDGE) edge += 1;
    r.Left += edge;
    r.Top += edge;
    r.Right += edge;
    r.Bottom += edge;
    if (style & WS_VSCROLL) r.Right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) r.Bottom += GetSystemMetrics(SM_CYHSCROLL);
    return r;
}

namespace kvr_wm {

// The window's top-left corner in its top-level surface.
TPoint OriginInSurface(HWND w) {
    if (IsTopLevel(w)) return {0, 0};
    // Bounds are relative to the parent's client area, so each level adds the parent's insets. A
    // child at left 10 in a top-level window with a left inset of 4 starts at 14 in the surface.
    TPoint p = OriginInSurface(w->Parent);
    return {p.X + w->Parent->Insets.Left + w->Bounds.Left,
            p.Y + w->Parent->Insets.Top + w->Bounds.Top};
}
TPoint ClientOriginInSurface(HWND w) {
    TPoint p = OriginInSurface(w);
    return {p.X + w->Insets.Left, p.Y + w->Insets.Top};
}
TRect ClientSize(HWND w) {
    int cw = w->Bounds.Width() - w->Insets.Left - w->Insets.Right;
    int ch = w->Bounds.Height() - w->Insets.Top - w->Insets.Bottom;
    // Insets can be larger than a very small window, so the size stops at 0 instead of going
    // negative.
    return {0, 0, std::max(cw, 0), std::max(ch, 0)};
}
TRect ClientInSurface(HWND w) {
    TPoint o = ClientOriginInSurface(w);
    return Offset(ClientSize(w), o.X, o.Y);
}
TRect WindowInSurface(HWND w) {
    TPoint o = OriginInSurface(w);
    return {o.X, o.Y, o.X + w->Bounds.Width(), o.Y + w->Bounds.Height()};
}
// The part of the surface where a window may draw: inside every ancestor's client area.
TRect AncestorClip(HWND w) {
    // Starts from the whole top-level window and is cut down by each ancestor in turn. The area of
    // w itself is not applied here; MakeDC does that.
    TRect clip = WindowInSurface(TopLevelOf(w));
    for (HWND a = w->Parent; a && a != &S().Desktop; a = a->Parent)
        clip = Intersect(clip, ClientInSurface(a));
    return clip;
}
TPoint ScreenOrigin(HWND w) {
    HWND top = TopLevelOf(w);
    TPoint o = OriginInSurface(w);
    // Surface coordinates begin at the corner of the top-level window, so its position on the
    // screen is all that has to be added.
    return {o.X + top->Bounds.Left, o.Y + top->Bounds.Top};
}

void EnsureSurface(HWND w) {
    // Child windows have no surface and draw into the one of their top-level window.
    if (!IsTopLevel(w)) return;
    // Sizes come from form files too: a surface never grows beyond what can be allocated;
    // what lies outside it is clipped away.
    int width = std::clamp(w->Bounds.Width(), 1, kvr_detail::MaxSurfaceSize);
    int height = std::clamp(w->Bounds.Height(), 1, kvr_detail::MaxSurfaceSize);
    // The surface object stays the same: DCs made over it keep pointing at live memory.
    if (!w->Surface)
        w->Surface = std::make_unique<TSurface>(width, height, RGBToPixel(0xC0, 0xC0, 0xC0));
    else if (w->Surface->Width != width || w->Surface->Height != height)
        *w->Surface = TSurface(width, height, RGBToPixel(0xC0, 0xC0, 0xC0));
}

// The window's own handler comes first, then the class procedure, then DefWindowProc. The code
// called may destroy the window, so callers that go on using it check Alive again.
LRESULT Deliver(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Alive(w)) return 0;
    if (w->Handler) {
        auto handler = w->Handler; // the handler may replace itself
        return handler(w, message, wParam, lParam);
    }
    if (w->ClassProc) return w->ClassProc(w, message, wParam, lParam);
    return DefWindowProc(w, message, wParam, lParam);
}

void RecalcInsets(HWND w) {
    TRect r = w->Bounds;
    // The rectangle goes in as the window and comes back as its client area; the insets are the
    // difference. Bounds from 0 to 100 returned as 4 to 96 give 4 on each side.
    Deliver(w, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&r));
    w->Insets = {r.Left - w->Bounds.Left, r.Top - w->Bounds.Top, w->Bounds.Right - r.Right,
                 w->Bounds.Bottom - r.Bottom};
}

void InvalidateAll(HWND w) {
    w->HasInvalid = true;
    w->Invalid = ClientSize(w);
    w->Erase = true;
    w->FrameInvalid = true;
    // The children are marked too, as they share the surface and their pixels are lost along with
    // those of the parent.
    for (HWND c : w->Children)
        InvalidateAll(c);
}

// The parent area a child covers, to be repainted when the child moves or hides.
void InvalidateParentArea(HWND w) {
    HWND p = w->Parent;
    if (!p || p == &S().Desktop) return;
    // Bounds are already in the parent's client coordinates. For a move, this is called before
    // Bounds change for the old place and again afterwards for the new one.
    InvalidateRect(p, &w->Bounds, TRUE);
}

HDC MakeDC(HWND w, bool client) {
    HWND top = TopLevelOf(w);
    EnsureSurface(top);
    HDC dc = CreateSurfaceDC(top->Surface.get());
    TPoint o = client ? ClientOriginInSurface(w) : OriginInSurface(w);
    // Drawing at (0, 0) now lands on the corner of the window or of its client area, wherever that
    // lies in the shared surface.
    SetViewportOrgEx(dc, o.X, o.Y, nullptr);
    TRect clip = Intersect(AncestorClip(w), client ? ClientInSurface(w) : WindowInSurface(w));
    // Nothing visible still needs a clip: a zero-size rectangle lets nothing through, and placed
    // at the origin it becomes (0, 0, 0, 0) below.
    if (Empty(clip)) clip = {o.X, o.Y, o.X, o.Y};
    // The clip is given relative to the new origin, so the offset is taken off again: a clip from
    // 14 with the origin at 14 starts at 0.
    IntersectClipRect(dc, clip.Left - o.X, clip.Top - o.Y, clip.Right - o.X, clip.Bottom - o.Y);
    return dc;
}

HDC WindowDCHook(HWND w) {
    if (!Alive(w) || w == &S().Desktop) return nullptr;
    return MakeDC(w, true);
}

void InstallHook() {
    static bool done = false;
    if (!done) {
        done = true;
        SetWindowDCHook(&WindowDCHook);
    }
}

bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
}
bool IsKeyMessage(UINT m) {
    return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}

void RemoveFromParent(HWND w) {
    if (!w->Parent) return;
    auto& list = w->Parent->Children;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

void DestroyTree(HWND w) {
    // Set before any message goes out, so a DestroyWindow call from a handler returns at once and
    // IsWindow already answers FALSE.
    w->Destroying = true;
    auto& s = S();
    if (s.Capture == w) {
        // Cleared before the message is sent, so the handler finds the capture already gone.
        s.Capture = nullptr;
        Deliver(w, WM_CAPTURECHANGED, 0, 0);
    }
    if (s.Focus == w) s.Focus = nullptr;
    if (s.Active == w) s.Active = nullptr;
    if (s.ClosePressed == w) s.ClosePressed = nullptr;
    s.Timers.erase(std::remove_if(s.Timers.begin(), s.Timers.end(),
                                  [w](const TTimer& t) { return t.Window == w; }),
                   s.Timers.end());
    Deliver(w, WM_DESTROY, 0, 0);
    // Handlers may change the child list, so a copy is walked and each child is checked before it
    // is touched. WM_DESTROY reaches the parent before its children, WM_NCDESTROY after them.
    std::vector<HWND> children = w->Children;
    for (HWND c : children)
        if (Alive(c)) DestroyTree(c);
    Deliver(w, WM_NCDESTROY, 0, 0);
}

void FreeTree(HWND w) {
    std::vector<HWND> children = w->Children;
    for (HWND c : children)
        FreeTree(c);
    // From here on Alive is false and Deliver ignores the handle. Messages still queued for it are
    // removed next, so none comes out later for a window that is gone.
    S().Alive.erase(w);
    auto drop = [w](std::deque<MSG>& q) {
        q.erase(std::remove_if(q.begin(), q.end(), [w](const MSG& m) { return m.hwnd == w; }),
                q.end());
    };
    drop(S().Posted);
    drop(S().Input);
    // Freed windows are kept a while so that a new window never gets a handle that code may
    // still hold for an old one.
    auto& dead = S().Dead;
    // Releases whatever the handler holds, and the pixels below, right away; just the small window
    // record stays behind to keep its address taken.
    w->Handler = nullptr;
    w->Children.clear();
    w->Surface.reset();
    dead.emplace_back(w);
    // The list is bounded: with the 4097th entry the oldest is dropped, and its address may then
    // be used again.
    if (dead.size() > 4096) dead.pop_front();
}

} // namespace kvr_wm

using namespace kvr_wm;

// ---- Classes.
ATOM RegisterClass(const WNDCLASS* wndClass) {
    if (!wndClass || !wndClass->lpszClassName || !*wndClass->lpszClassName) return 0;
    TClassRecord rec{*wndClass, wndClass->lpszClassName};
    // The caller's string may not live as long as the class, so the pointer is dropped and the
    // copy in Name is used.
    rec.Class.lpszClassName = nullptr;
    auto& classes = S().Classes;
    // Names are stored in upper case, so lookups ignore case, and registering a name again
    // replaces the earlier class.
    classes[Upper(rec.Name)] = rec;
    return static_cast<ATOM>(classes.size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    return className && S().Classes.erase(Upper(className)) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wndClass) {
    if (!className) return FALSE;
    auto it = S().Classes.find(Upper(className));
    if (it == S().Classes.end()) return FALSE;
    if (wndClass) {
        *wndClass = it->second.Class;
        // Points into the stored class record, so it is valid only until the class is removed or
        // registered anew.
        wndClass->lpszClassName = it->second.Name.c_str();
    }
    return TRUE;
}

std::string GetClassName(HWND window) {
    return Alive(window) ? window->ClassName : std::string();
}
int GetClassName(HWND window, char* buffer, int size) {
    if (size <= 0) return 0;
    return static_cast<int>(CopyTextToBuffer(GetClassName(window), static_cast<WPARAM>(size),
                                             reinterpret_cast<LPARAM>(buffer)));
}

LRESULT CopyTextToBuffer(const std::string& text, WPARAM size, LPARAM buffer) {
    auto* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0) return 0;
    // One byte is kept for the terminating zero: with a size of 5, "window" is cut to "wind" and
    // the result is 4.
    size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

// ---- Windows.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    void* param) {
    InstallHook();
    auto& s = S();
    if (parent && !Alive(parent)) return nullptr;
    if ((style & WS_CHILD) && !parent) return nullptr;
    auto* w = new HWND__;
    w->ClassName = className ? className : "";
    auto it = s.Classes.find(Upper(w->ClassName));
    // An unknown class name is no error: the window gets no class procedure, and its messages go
    // to its handler or DefWindowProc.
    if (it != s.Classes.end()) {
        w->ClassProc = it->second.Class.lpfnWndProc;
        w->ClassStyle = it->second.Class.style;
        w->Background = it->second.Class.hbrBackground;
        w->Cursor = it->second.Class.hCursor;
    }
    w->Text = windowName ? windowName : "";
    w->Style = style;
    w->ExStyle = exStyle;
    w->Instance = instance;
    // The same parameter is a menu or an id; it is stored only for child windows, as the id.
    w->Id = (style & WS_CHILD) ? static_cast<intptr_t>(menuOrId) : 0;
    // Without WS_CHILD the window goes under the desktop, and the parent given is checked but not
    // used.
    w->Parent = (style & WS_CHILD) ? parent : &s.Desktop;
    // A negative size becomes 0 and a huge one is capped, which keeps the arithmetic on Bounds
    // within limits.
    w->Bounds = {x, y, x + std::clamp(width, 0, kvr_detail::MaxWindowSize),
                 y + std::clamp(height, 0, kvr_detail::MaxWindowSize)};
    // Taken over and cleared before the first message, so a window created inside the handler does
    // not get the same one.
    w->Handler = std::move(s.CreationHandler);
    s.CreationHandler = nullptr;
    // Must come before the first Deliver, which returns 0 for an unknown handle; that 0 would be
    // read below as a refusal to create.
    s.Alive.insert(w);
    w->Parent->Children.push_back(w);
    (void)param;
    // A zero answer refuses the window, which is removed without WM_DESTROY. Refusing in WM_CREATE
    // with -1 goes through DestroyWindow and so does send the destroy messages.
    if (!Deliver(w, WM_NCCREATE, 0, 0)) {
        RemoveFromParent(w);
        FreeTree(w);
        return nullptr;
    }
    RecalcInsets(w);
    EnsureSurface(w);
    if (Deliver(w, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(w);
        return nullptr;
    }
    // The WM_CREATE handler may have destroyed the window without returning -1.
    if (!Alive(w)) return nullptr;
    WINDOWPOS pos{w, nullptr, w->Bounds.Left, w->Bounds.Top, w->Bounds.Width(), w->Bounds.Height(),
                  0};
    Deliver(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    InvalidateAll(w);
    if (style & WS_VISIBLE) InvalidateParentArea(w);
    return w;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId,
                          instance, param);
}

BOOL DestroyWindow(HWND window) {
    if (!Alive(window) || window == &S().Desktop) return FALSE;
    // Called again from a handler during destruction: the outer call finishes the work.
    if (window->Destroying) return TRUE;
    // Done first, while the window still has its parent and bounds.
    if (window->Style & WS_VISIBLE) InvalidateParentArea(window);
    DestroyTree(window);
    // A handler may have destroyed the parent in the meantime, which frees this window with it;
    // freeing it twice must be avoided.
    if (!Alive(window)) return TRUE;
    RemoveFromParent(window);
    FreeTree(window);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return Alive(window) && !window->Destroying ? TRUE : FALSE;
}
HWND GetDesktopWindow() {
    return &S().Desktop;
}

HWND GetParent(HWND window) {
    if (!Alive(window) || !window->Parent || window->Parent == &S().Desktop) return nullptr;
    return window->Parent;
}

HWND SetParent(HWND window, HWND newParent) {
    if (!Alive(window)) return nullptr;
    if (newParent && !Alive(newParent)) return nullptr;
    HWND old = GetParent(window);
    if (window->Style & WS_VISIBLE) InvalidateParentArea(window);
    RemoveFromParent(window);
    window->Parent = newParent ? newParent : &S().Desktop;
    window->Parent->Children.push_back(window);
    // A window that has become top-level needs a surface of its own, and one that has become a
    // child gives its surface up for that of its new ancestor.
    EnsureSurface(window);
    if (!IsTopLevel(window)) window->Surface.reset();
    InvalidateAll(window);
    return old;
}

BOOL IsChild(HWND parent, HWND window) {
    if (!Alive(parent) || !Alive(window)) return FALSE;
    // Begins at the parent, so a window is not its own child, and any depth below counts.
    for (HWND p = window->Parent; p; p = p->Parent)
        if (p == parent) return TRUE;
    return FALSE;
}

HWND GetWindow(HWND window, UINT command) {
    if (!Alive(window) && window != &S().Desktop) return nullptr;
    // Children are stored from bottom to top, while the order asked for here begins at the top, so
    // the list is turned round. GW_HWNDNEXT is then the window just below.
    auto topFirst = [](const std::vector<HWND>& v) {
        return std::vector<HWND>(v.rbegin(), v.rend());
    };
    switch (command) {
    case GW_CHILD:
        return window->Children.empty() ? nullptr : window->Children.back();
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        if (!window->Parent) return nullptr;
        std::vector<HWND> list = topFirst(window->Parent->Children);
        auto it = std::find(list.begin(), list.end(), window);
        if (command == GW_HWNDFIRST) return list.front();
        if (command == GW_HWNDLAST) return list.back();
        if (command == GW_HWNDNEXT) return (it + 1 < list.end()) ? *(it + 1) : nullptr;
        return it > list.begin() ? *(it - 1) : nullptr;
    }
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND window) {
    return GetWindow(window ? window : &S().Desktop, GW_CHILD);
}

std::vector<HWND> GetTopLevelWindows() {
    return GetChildWindows(&S().Desktop);
}
std::vector<HWND> GetChildWindows(HWND parent) {
    if (!parent) parent = &S().Desktop;
    if (!Alive(parent) && parent != &S().Desktop) return {};
    return std::vector<HWND>(parent->Children.rbegin(), parent->Children.rend());
}

intptr_t GetWindowLongPtr(HWND window, int index) {
    if (!Alive(window)) return 0;
    switch (index) {
    case GWL_STYLE:
        // Goes through LONG, so a style with the top bit set, such as WS_POPUP, comes back
        // negative, the same as from GetWindowLong.
        return static_cast<LONG>(window->Style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window->ExStyle);
    case GWL_ID:
        return window->Id;
    case GWL_USERDATA:
        return window->UserData;
    case GWL_HINSTANCE:
        return window->Instance;
    case GWL_WNDPROC:
        return reinterpret_cast<intptr_t>(window->ClassProc);
    default:
        return 0;
    }
}

intptr_t SetWindowLongPtr(HWND window, int index, intptr_t value) {
    if (!Alive(window)) return 0;
    // Read before the switch changes it, as the old value is the result.
    intptr_t old = GetWindowLongPtr(window, index);
    switch (index) {
    case GWL_STYLE: {
        DWORD before = window->Style;
        window->Style = static_cast<DWORD>(value);
        if ((before ^ window->Style) & WS_VISIBLE)
            ShowWindow(window, (window->Style & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
        break;
    }
    case GWL_EXSTYLE:
        window->ExStyle = static_cast<DWORD>(value);
        break;
    case GWL_ID:
        window->Id = value;
        break;
    case GWL_USERDATA:
        window->UserData = value;
        break;
    case GWL_WNDPROC:
        window->ClassProc = reinterpret_cast<WNDPROC>(value);
        break;
    default:
        break;
    }
    return old;
}
LONG GetWindowLong(HWND window, int index) {
    return static_cast<LONG>(GetWindowLongPtr(window, index));
}
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
    if (!Alive(window) || !info || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    SCROLLINFO& si = window->Scroll[bar];
    const SCROLLINFO before = si;
    if (info->fMask & SIF_RANGE) {
        si.nMin = info->nMin;
        // A maximum below the minimum is raised to it, so the range holds at least one position.
        si.nMax = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) si.nPage = info->nPage;
    if (info->fMask & (SIF_RANGE | SIF_PAGE | SIF_POS)) {
        const int range = si.nMax - si.nMin + 1;
        si.nPage = std::min<UINT>(si.nPage, static_cast<UINT>(range));
        // The last position leaves a full page in view: for 0 to 99 with a page of 10 it is 99 - 9
        // = 90, so a wanted 95 becomes 90. A page of 0 allows the whole range.
        const int last = si.nMax - std::max(0, static_cast<int>(si.nPage) - 1);
        // Without SIF_POS the present position is limited again, since a smaller range or larger
        // page may have left it outside.
        si.nPos = std::clamp((info->fMask & SIF_POS) ? info->nPos : si.nPos, si.nMin,
                             std::max(si.nMin, last));
    }
    const bool changed = si.nMin != before.nMin || si.nMax != before.nMax ||
                         si.nPage != before.nPage || si.nPos != before.nPos;
    // The frame is repainted only if the style shows this bar; the values are kept either way.
    if (changed && redraw && (window->Style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)))
        window->FrameInvalid = true;
    return si.nPos;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
    if (!Alive(window) || !info || (bar != SB_HORZ && bar != SB_VERT)) return FALSE;
    const SCROLLINFO& si = window->Scroll[bar];
    if (info->fMask & SIF_RANGE) {
        info->nMin = si.nMin;
        info->nMax = si.nMax;
    }
    if (info->fMask & SIF_PAGE) info->nPage = si.nPage;
    if (info->fMask & SIF_POS) info->nPos = si.nPos;
    // The tracking position is not kept apart, so the current position is reported for it.
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = si.nPos;
    return TRUE;
}

LONG SetWindowLong(HWND window, int index, LONG value) {
    intptr_t v = (index == GWL_STYLE || index == GWL_EXSTYLE)
                     ? static_cast<intptr_t>(static_cast<DWORD>(value))
                     : value;
    return static_cast<LONG>(SetWindowLongPtr(window, index, v));
}

BOOL SetWindowText(HWND window, LPCSTR text) {
    if (!Alive(window)) return FALSE;
    // Sent as a message, so the window's own procedure decides how its text is kept; the text
    // itself is not stored here.
    return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                          : FALSE;
}
int GetWindowTextLength(HWND window) {
    return Alive(window) ? static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)) : 0;
}
int GetWindowText(HWND window, char* buffer, int size) {
    if (!Alive(window) || !buffer || size <= 0) return 0;
    return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size),
                                        reinterpret_cast<LPARAM>(buffer)));
}
std::string GetWindowText(HWND window) {
    int n = GetWindowTextLength(window);
    // One more byte for the terminating zero. The text may come back shorter than announced, so it
    // is cut to the length actually copied.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    int got = GetWindowText(window, text.data(), n + 1);
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return text;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    if (!Alive(window)) return FALSE;
    TRect old = window->Bounds;
    TRect now = old;
    if (!(flags & SWP_NOMOVE)) now = {x, y, x + old.Width(), y + old.Height()};
    if (!(flags & SWP_NOSIZE)) {
        now.Right = now.Left + std::clamp(width, 0, kvr_detail::MaxWindowSize);
        now.Bottom = now.Top + std::clamp(height, 0, kvr_detail::MaxWindowSize);
    }
    bool visible = window->Style & WS_VISIBLE;
    bool changed = !(now == old);
    // The old place is marked while Bounds still describe it; the new place follows once they are
    // set.
    if (changed && visible) InvalidateParentArea(window);
    if (!(flags & SWP_NOZORDER) && window->Parent) {
        auto& list = window->Parent->Children;
        list.erase(std::remove(list.begin(), list.end(), window), list.end());
        if (insertAfter == HWND_BOTTOM)
            list.insert(list.begin(), window);
        else if (insertAfter == HWND_TOP || !Alive(insertAfter))
            list.push_back(window);
        else {
            // Children run from bottom to top, so inserting before an entry puts the window below
            // it: with A B C, placing A after C gives B A C. A handle that is no sibling is not
            // found, and the window goes on top.
            auto it = std::find(list.begin(), list.end(), insertAfter);
            list.insert(it, window); // just below insertAfter
        }
        if (visible) InvalidateAll(window);
    }
    window->Bounds = now;
    if (changed || (flags & SWP_FRAMECHANGED)) {
        // The order matters: insets are worked out from the new Bounds, and the area to repaint is
        // computed from both.
        RecalcInsets(window);
        EnsureSurface(window);
        InvalidateAll(window);
        if (visible) InvalidateParentArea(window);
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(window, SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
    if (changed || (flags & SWP_FRAMECHANGED)) {
        UINT f = flags;
        // The message tells what really happened: a call that gave the same position again is
        // reported as not moved, and likewise for the size.
        if (now.Left == old.Left && now.Top == old.Top) f |= SWP_NOMOVE;
        if (now.Width() == old.Width() && now.Height() == old.Height()) f |= SWP_NOSIZE;
        WINDOWPOS pos{window, insertAfter, now.Left, now.Top, now.Width(), now.Height(), f};
        Deliver(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    }
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL ShowWindow(HWND window, int command) {
    if (!Alive(window)) return FALSE;
    bool was = window->Style & WS_VISIBLE;
    bool show = command != SW_HIDE;
    if (was != show) {
        if (show)
            window->Style |= WS_VISIBLE;
        else
            window->Style &= ~static_cast<DWORD>(WS_VISIBLE);
        // The style bit is already changed, so a handler asking for visibility gets the new state.
        Deliver(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        InvalidateParentArea(window);
        if (show) InvalidateAll(window);
        if (!show) {
            auto& s = S();
            // Focus and capture may lie anywhere inside the hidden window, so its descendants are
            // checked as well.
            if (s.Focus && (s.Focus == window || IsChild(window, s.Focus))) SetFocus(nullptr);
            if (s.Capture && (s.Capture == window || IsChild(window, s.Capture))) ReleaseCapture();
            if (s.Active == window) s.Active = nullptr;
        }
    }
    // Also applies to a window that was visible before, so SW_SHOW on it still brings it to the
    // front and activates it.
    if (show && IsTopLevel(window) && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) {
        BringWindowToTop(window);
        SetActiveWindow(window);
    }
    // The result tells whether the window was visible before, not whether the call succeeded.
    return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    if (!Alive(window)) return FALSE;
    // A single hidden ancestor hides the window, even if its own WS_VISIBLE bit is set.
    for (HWND w = window; w && w != &S().Desktop; w = w->Parent)
        if (!(w->Style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    if (!Alive(window)) return FALSE;
    bool wasDisabled = window->Style & WS_DISABLED;
    // Already in the wanted state: no WM_ENABLE is sent and nothing is repainted.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable)
        window->Style &= ~static_cast<DWORD>(WS_DISABLED);
    else {
        window->Style |= WS_DISABLED;
        auto& s = S();
        // A disabled window must not keep the keyboard, nor may a child inside it.
        if (s.Focus && (s.Focus == window || IsChild(window, s.Focus))) SetFocus(nullptr);
        if (s.Capture == window) ReleaseCapture();
    }
    Deliver(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    // The WM_ENABLE handler may have destroyed the window.
    if (Alive(window)) InvalidateAll(window);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    return Alive(window) && !(window->Style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND window) {
    if (!Alive(window)) return FALSE;
    return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND window, TRect* r) {
    if (!r) return FALSE;
    if (window == &S().Desktop) {
        *r = S().Desktop.Bounds;
        return TRUE;
    }
    if (!Alive(window)) return FALSE;
    TPoint o = ScreenOrigin(window);
    *r = {o.X, o.Y, o.X + window->Bounds.Width(), o.Y + window->Bounds.Height()};
    return TRUE;
}

BOOL GetClientRect(HWND window, TRect* r) {
    if (!r) return FALSE;
    if (window == &S().Desktop) {
        *r = S().Desktop.Bounds;
        return TRUE;
    }
    if (!Alive(window)) return FALSE;
    *r = ClientSize(window);
    return TRUE;
}

BOOL ClientToScreen(HWND window, TPoint* p) {
    if (!Alive(window) || !p) return FALSE;
    TPoint o = ScreenOrigin(window);
    // Client coordinates begin inside the frame, so the insets are added to the window's corner;
    // ScreenToClient takes the same sum off again.
    p->X += o.X + window->Insets.Left;
    p->Y += o.Y + window->Insets.Top;
    return TRUE;
}

BOOL ScreenToClient(HWND window, TPoint* p) {
    if (!Alive(window) || !p) return FALSE;
    TPoint o = ScreenOrigin(window);
    p->X -= o.X + window->Insets.Left;
    p->Y -= o.Y + window->Insets.Top;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, TPoint* points, UINT count) {
    for (UINT i = 0; i < count; ++i) {
        // Each point goes through screen coordinates. A null or desktop handle stands for the
        // screen itself, so that half of the conversion is left out.
        if (from && from != &S().Desktop) ClientToScreen(from, &points[i]);
        if (to && to != &S().Desktop) ScreenToClient(to, &points[i]);
    }
    return 0;
}

namespace {
HWND DeepestAt(HWND w, TPoint screen) {
    // w contains the point; look for a visible, enabled child under it.
    TPoint p = screen;
    ScreenToClient(w, &p);
    TRect client = ClientSize(w);
    // The point lies on the frame or a scroll bar, where no child can be, so the window itself is
    // hit.
    if (!PtInRect(&client, p)) return w;
    // Walked from the end, where the topmost child is, so an overlapping window hides those below
    // it.
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) {
        HWND c = *it;
        if (!(c->Style & WS_VISIBLE) || !PtInRect(&c->Bounds, p)) continue;
        if (c->Style & WS_DISABLED) continue; // its parent receives the input
        return DeepestAt(c, screen);
    }
    return w;
}
} // namespace

HWND WindowFromPoint(TPoint screenPoint) {
    auto& s = S();
    for (auto it = s.Desktop.Children.rbegin(); it != s.Desktop.Children.rend(); ++it) {
        HWND w = *it;
        if (!(w->Style & WS_VISIBLE) || !PtInRect(&w->Bounds, screenPoint)) continue;
        // A disabled top-level window is still returned; only the search among children passes
        // over disabled ones.
        return DeepestAt(w, screenPoint);
    }
    return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, TPoint clientPoint) {
    if (!Alive(parent)) return nullptr;
    TRect client = ClientSize(parent);
    if (!PtInRect(&client, clientPoint)) return nullptr;
    // Looks one level deep and takes hidden and disabled children into account too, unlike
    // WindowFromPoint.
    for (auto it = parent->Children.rbegin(); it != parent->Children.rend(); ++it)
        if (PtInRect(&(*it)->Bounds, clientPoint)) return *it;
    return parent;
}

namespace kvr_detail {

void SetCreationHandler(TWindowHandler handler) {
    // Held until CreateWindowEx moves it into the new window, so that the handler receives even
    // WM_NCCREATE. It is meant to be set right before that call.
    S().CreationHandler = std::move(handler);
}
void SetWindowHandler(HWND window, TWindowHandler handler) {
    if (Alive(window)) window->Handler = std::move(handler);
}
WNDPROC GetClassWindowProc(HWND window) {
    return Alive(window) ? window->ClassProc : nullptr;
}
TRect GetWindowBounds(HWND window) {
    return Alive(window) ? window->Bounds : TRect{};
}
// Gives the thickness of the frame on each side, so the result must not be read as a position and
// size.
TRect GetClientInsets(HWND window) {
    return Alive(window) ? window->Insets : TRect{};
}

TSurface* GetTopLevelSurface(HWND window) {
    if (!Alive(window) || !IsTopLevel(window)) return nullptr;
    // The surface is brought up to the current size first. The window owns it: the pointer ends
    // with the window, or when SetParent turns it into a child.
    EnsureSurface(window);
    return window->Surface.get();
}

} // namespace kvr_detail
