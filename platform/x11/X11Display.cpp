/*
 * Shows the platform's top-level windows as X11 windows and turns X events back into the
 * platform's messages. Sync carries pixels outwards: it paints, matches the X windows to the list
 * of top-level windows, then copies damaged parts of their surfaces through a shared memory
 * segment or a plain image. Pump carries input inwards: it waits on the connection and hands
 * events to Handle, which posts messages or records damage for the next Sync. FShown joins the two
 * paths, holding for each window its X id, the last agreed bounds and the damage not yet copied.
 * The error handler and its counters are process-wide.
 */
#include "x11/X11Display.h"

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "controls/InputSim.h"
#include "controls/Messages.h"

// Xlib last: its macros (None, True, Bool, Status) must not meet the platform's headers, and
// its Screen type is renamed away from the platform's Screen object.
#define Screen XScreen
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#undef Screen

namespace {

int ErrorCount = 0;
// While a shared segment is being attached its failure is an answer, not an error.
bool Attaching = false;
// Set by OnXError and read by SharedFor, which clears it just before an attach.
bool AttachFailed = false;

// Replaces Xlib's default handler, which ends the process on a protocol error. Errors arrive
// asynchronously, so the Attaching flag has to stay set until a round trip has brought the answer
// in. Xlib ignores the return value.
int OnXError(::Display*, XErrorEvent*) {
    if (Attaching)
        AttachFailed = true;
    else
        ++ErrorCount;
    return 0;
}

// The keys the platform names, by their X keysyms; letters and digits are computed.
struct TKeyName {
    uint32_t Keysym;
    WORD Key;
};
constexpr WORD VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
               VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB,
               VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE;
// Searched from the top by VirtualKeyOfKeysym. Several keysyms may share one key: left and right
// Shift both become VK_SHIFT, and the keypad's Enter becomes VK_RETURN like the main one.
const TKeyName KeyNames[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_Pause, VK_PAUSE},
    {XK_Print, VK_SNAPSHOT},
    {XK_Menu, VK_APPS},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_KP_Home, VK_HOME},
    {XK_KP_End, VK_END},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_semicolon, VK_OEM_1},
    {XK_equal, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_grave, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
};

// Windows-1252 0x80..0x9F by Unicode code point (0 where the code page has a hole).
const uint16_t Cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Milliseconds on the steady clock, which wall clock changes don't touch. Pump subtracts this from
// its deadline, so the deadline has to be counted on the same clock.
uint64_t RealNowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A window's picture in memory shared with the server (MIT-SHM), as large as the window.
struct TSharedImage {
    // The XImage keeps a pointer to this struct, so it must stay at one address. That is why a
    // TSharedImage lives on the heap and only its unique_ptr is moved.
    XShmSegmentInfo Segment{};
    XImage* Image = nullptr;
    int Width = 0, Height = 0;
};

// What the X side currently has for one platform window. Bounds are in screen coordinates and are
// updated from both directions, by Show and by Configure. Damage is relative to the window's
// corner and means something only while HasDamage is set.
struct TShown {
    Window Win = 0;
    std::unique_ptr<TSharedImage> Shared;
    TRect Bounds;
    std::string Caption;
    bool Mapped = false;
    bool HasDamage = false;
    TRect Damage;
};

class TX11Display : public TDisplay {
public:
    // Takes over the connection, which the destructor closes. The damage observer captures this
    // object, so it has to be removed before the object goes. It ignores windows that have no X
    // window yet; Show marks those as wholly damaged when it maps them.
    TX11Display(::Display* display, bool sharedMemory) : FDisplay(display) {
        FScreen = DefaultScreen(display);
        FDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        FProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
        FVisual = DefaultVisual(display, FScreen);
        FDepth = DefaultDepth(display, FScreen);
        FGC = XCreateGC(display, RootWindow(display, FScreen), 0, nullptr);
        // Shared images need the extension and a local server; the plain copy serves otherwise.
        FUseShared = sharedMemory && XShmQueryExtension(display) && FDepth >= 24;
        kvr_detail::SetDamageObserver([this](HWND top, const TRect& changed) {
            auto it = FShown.find(top);
            if (it != FShown.end()) AddDamage(it->second, changed);
        });
    }
    // The observer goes first, so that no damage report can reach a dying object. Images and
    // windows are released while the connection is still open, and the connection is closed last.
    ~TX11Display() override {
        kvr_detail::SetDamageObserver(nullptr);
        for (auto& [hwnd, shown] : FShown) {
            FreeShared(shown);
            XDestroyWindow(FDisplay, shown.Win);
        }
        XFreeGC(FDisplay, FGC);
        XCloseDisplay(FDisplay);
    }

    bool SharedMemory() const { return FUseShared; }

    Window WindowOf(HWND w) const {
        auto it = FShown.find(w);
        return it == FShown.end() ? 0 : it->second.Win;
    }

    // Brings the X side up to date in a fixed order. Painting comes first, because it reports
    // damage through the observer; then dead windows are dropped, hidden ones unmapped and visible
    // ones shown, and only then is damage copied, so that it goes to windows that already have
    // their new size.
    void Sync() override {
        kvr_detail::PaintPending();
        std::vector<HWND> tops = GetTopLevelWindows();
        for (auto it = FShown.begin(); it != FShown.end();) {
            HWND w = it->first;
            bool alive = std::find(tops.begin(), tops.end(), w) != tops.end();
            if (!alive) {
                FreeShared(it->second);
                XDestroyWindow(FDisplay, it->second.Win);
                it = FShown.erase(it);
                continue;
            }
            // A hidden window keeps its X window and its entry. When it becomes visible again,
            // Show maps the same X window and damages all of it.
            if (!IsWindowVisible(w) && it->second.Mapped) {
                XUnmapWindow(FDisplay, it->second.Win);
                it->second.Mapped = false;
            }
            ++it;
        }
        // Bottom of the z-order first, so that raising keeps the platform's order.
        for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
            HWND w = *it;
            // Show reads the surface without checking it, so windows that have none yet are left
            // for a later Sync.
            if (!IsWindowVisible(w) || !kvr_detail::GetTopLevelSurface(w)) continue;
            Show(w);
        }
        for (auto& [hwnd, shown] : FShown)
            if (shown.Mapped && shown.HasDamage) Put(hwnd, shown);
        // A round trip: what was put is on the server when Sync returns.
        XSync(FDisplay, False);
    }

    // Waits for input until the deadline, then handles everything queued. UINT64_MAX waits without
    // limit. Returns false when the connection has hung up or failed; true doesn't promise that an
    // event came, since a timeout or an interrupted poll also returns true.
    bool Pump(uint64_t deadlineMs) override {
        // Events Xlib has already read into its own queue would not wake poll, so the wait is
        // skipped when there are some. XPending also flushes requests still buffered on this side.
        if (!XPending(FDisplay)) {
            int timeout = -1;
            if (deadlineMs != UINT64_MAX) {
                uint64_t now = RealNowMs();
                // A passed deadline polls without waiting. Longer waits are cut to a minute, which
                // keeps the value within int: a deadline 300000 ms away returns after 60000 ms and
                // the caller has to call again.
                timeout = deadlineMs <= now
                              ? 0
                              : static_cast<int>(std::min<uint64_t>(deadlineMs - now, 60000));
            }
            pollfd fd{ConnectionNumber(FDisplay), POLLIN, 0};
            int ready = poll(&fd, 1, timeout);
            if (ready > 0 && (fd.revents & (POLLHUP | POLLERR))) return false;
        }
        while (XPending(FDisplay)) {
            XEvent e;
            XNextEvent(FDisplay, &e);
            Handle(e);
        }
        return true;
    }

private:
    ::Display* FDisplay;
    int FScreen = 0;
    Atom FDeleteWindow = 0, FProtocols = 0;
    Visual* FVisual = nullptr;
    int FDepth = 24;
    GC FGC = nullptr;
    bool FUseShared = false;
    // Entries are erased only in Sync. A std::map keeps references to its elements valid while
    // others are added, which Show and Configure rely on.
    std::map<HWND, TShown> FShown;
    // The last press, for double clicks by the platform's timing.
    unsigned FLastButton = 0;
    // In the X server's milliseconds, so it can be compared only with the times of other X events.
    Time FLastPress = 0;
    TPoint FLastPoint;

    // Keeps one bounding rectangle instead of a list. Damage at {0,0,10,10} and then
    // {90,90,100,100} becomes {0,0,100,100}, so distant changes cost a larger copy but are not
    // lost.
    static void AddDamage(TShown& shown, const TRect& r) {
        if (shown.HasDamage)
            UnionRect(&shown.Damage, &shown.Damage, &r);
        else
            shown.Damage = r;
        shown.HasDamage = true;
    }

    // The reverse of WindowOf, by a linear search. It gives nullptr for an X window that has no
    // entry, as when an event was still queued while Sync destroyed its window; callers then drop
    // the event.
    HWND FindHwnd(Window win) const {
        for (const auto& [hwnd, shown] : FShown)
            if (shown.Win == win) return hwnd;
        return nullptr;
    }

    // Creates, moves, names and maps the X window as needed, sending requests only for what
    // differs from the TShown entry. The window must have a surface.
    void Show(HWND w) {
        TRect bounds;
        GetWindowRect(w, &bounds);
        const TSurface* surface = kvr_detail::GetTopLevelSurface(w);
        // The X window is no larger than the surface that fills it, and at least 1 by 1, because X
        // refuses a zero size. A width of 0 becomes min(0, surface) = 0 and then max(1, 0) = 1.
        bounds.Right = bounds.Left + std::max(1, std::min(bounds.Width(), surface->Width));
        bounds.Bottom = bounds.Top + std::max(1, std::min(bounds.Height(), surface->Height));
        TShown& shown = FShown[w];
        if (!shown.Win) {
            XSetWindowAttributes attributes{};
            attributes.background_pixel = BlackPixel(FDisplay, FScreen);
            attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                    ButtonReleaseMask | PointerMotionMask | FocusChangeMask |
                                    StructureNotifyMask;
            shown.Win =
                XCreateWindow(FDisplay, RootWindow(FDisplay, FScreen), bounds.Left, bounds.Top,
                              static_cast<unsigned>(bounds.Width()),
                              static_cast<unsigned>(bounds.Height()), 0, CopyFromParent,
                              InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
            // Without this the window manager may cut the connection on close instead of sending
            // the message that Handle turns into SC_CLOSE.
            XSetWMProtocols(FDisplay, shown.Win, &FDeleteWindow, 1);
            XSizeHints hints{};
            // Marks position and size as chosen by the user, which asks the window manager to
            // honour them instead of placing the window itself.
            hints.flags = USPosition | USSize;
            hints.x = bounds.Left;
            hints.y = bounds.Top;
            hints.width = bounds.Width();
            hints.height = bounds.Height();
            XSetWMNormalHints(FDisplay, shown.Win, &hints);
            shown.Bounds = bounds;
        }
        // Configure stores the window manager's changes in Bounds too, so a move that came from
        // there is not sent back as a new request.
        if (!(shown.Bounds == bounds)) {
            XMoveResizeWindow(FDisplay, shown.Win, bounds.Left, bounds.Top,
                              static_cast<unsigned>(bounds.Width()),
                              static_cast<unsigned>(bounds.Height()));
            shown.Bounds = bounds;
            AddDamage(shown, TRect{0, 0, bounds.Width(), bounds.Height()});
        }
        std::string caption = GetWindowText(w);
        // The name is also set on every mapping, so a new window whose caption is empty still gets
        // one set.
        if (caption != shown.Caption || !shown.Mapped) {
            XStoreName(FDisplay, shown.Win, caption.c_str());
            shown.Caption = caption;
        }
        if (!shown.Mapped) {
            XMapRaised(FDisplay, shown.Win);
            shown.Mapped = true;
            AddDamage(shown, TRect{0, 0, bounds.Width(), bounds.Height()});
        }
    }

    // Releases the window's shared image, if it has one. The server is told to detach and the
    // round trip waits until it has, before this side unmaps the memory.
    void FreeShared(TShown& shown) {
        if (!shown.Shared) return;
        TSharedImage& shared = *shown.Shared;
        if (shared.Image) {
            XShmDetach(FDisplay, &shared.Segment);
            XSync(FDisplay, False);
            shared.Image->data = nullptr; // the segment is not XDestroyImage's to free
            XDestroyImage(shared.Image);
        }
        if (shared.Segment.shmaddr && shared.Segment.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(shared.Segment.shmaddr);
        shown.Shared.reset();
    }

    // The window's shared image at the surface's size, made (again) when needed; nullptr
    // when the server cannot attach one, and from then on the plain copy is used.
    TSharedImage* SharedFor(TShown& shown, const TSurface& surface) {
        if (!FUseShared) return nullptr;
        if (shown.Shared && shown.Shared->Width == surface.Width &&
            shown.Shared->Height == surface.Height)
            return shown.Shared.get();
        FreeShared(shown);
        auto shared = std::make_unique<TSharedImage>();
        XImage* image = XShmCreateImage(
            FDisplay, FVisual, static_cast<unsigned>(FDepth), ZPixmap, nullptr, &shared->Segment,
            static_cast<unsigned>(surface.Width), static_cast<unsigned>(surface.Height));
        if (!image) return GiveUpShared();
        // Put copies four bytes for each pixel, so another pixel layout can't be used.
        if (image->bits_per_pixel != 32) {
            XDestroyImage(image);
            return GiveUpShared();
        }
        // Rows may be padded, so the size comes from bytes_per_line. At 800 by 600 with 3200 bytes
        // a row it is 1,920,000 bytes; the cast makes the product size_t, not int.
        shared->Segment.shmid =
            shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height,
                   IPC_CREAT | 0600);
        if (shared->Segment.shmid < 0) {
            XDestroyImage(image);
            return GiveUpShared();
        }
        shared->Segment.shmaddr = static_cast<char*>(shmat(shared->Segment.shmid, nullptr, 0));
        // Marked for removal at once: it goes when both sides have let go, even on a crash.
        shmctl(shared->Segment.shmid, IPC_RMID, nullptr);
        // Checked after the removal mark, so that a segment which could not be mapped here is not
        // left behind in the system.
        if (shared->Segment.shmaddr == reinterpret_cast<char*>(-1)) {
            XDestroyImage(image);
            return GiveUpShared();
        }
        image->data = shared->Segment.shmaddr;
        shared->Segment.readOnly = False;
        // XShmAttach only queues a request, and a refusal comes back later as an X error. The flag
        // therefore spans the XSync, which brings that error in before AttachFailed is read.
        Attaching = true;
        AttachFailed = false;
        const bool attached = XShmAttach(FDisplay, &shared->Segment);
        XSync(FDisplay, False);
        Attaching = false;
        if (!attached || AttachFailed) {
            image->data = nullptr;
            XDestroyImage(image);
            shmdt(shared->Segment.shmaddr);
            return GiveUpShared();
        }
        shared->Image = image;
        shared->Width = surface.Width;
        shared->Height = surface.Height;
        shown.Shared = std::move(shared);
        return shown.Shared.get();
    }
    // Switches shared images off for the whole display, not just for one window. Returning nullptr
    // lets SharedFor clean up and leave in one statement.
    TSharedImage* GiveUpShared() {
        FUseShared = false;
        return nullptr;
    }

    // Copies the changed part of the surface to the X window.
    void Put(HWND w, TShown& shown) {
        // Cleared before the early returns, so damage that lies outside the surface or has no
        // surface is dropped instead of being tried again on each Sync.
        shown.HasDamage = false;
        const TSurface* surface = kvr_detail::GetTopLevelSurface(w);
        if (!surface) return;
        TRect r = shown.Damage;
        // Damage may reach past the surface after a resize, and the copies below don't check
        // bounds. {-5,0,50,20} on a 40 by 30 surface becomes {0,0,40,20}.
        r.Left = std::max(0, r.Left);
        r.Top = std::max(0, r.Top);
        r.Right = std::min(r.Right, surface->Width);
        r.Bottom = std::min(r.Bottom, surface->Height);
        if (r.Right <= r.Left || r.Bottom <= r.Top) return;
        const int width = r.Width(), height = r.Height();
        if (TSharedImage* shared = SharedFor(shown, *surface)) {
            // The server has read the last picture: every Sync ends with a round trip.
            XImage* image = shared->Image;
            // The shared image covers the whole surface, so source and target use the same
            // coordinates. With 3200 bytes a row, Left 3 and y 2 start at 2 * 3200 + 3 * 4 = 6412.
            for (int y = r.Top; y < r.Bottom; ++y)
                std::memcpy(image->data + static_cast<size_t>(y) * image->bytes_per_line +
                                static_cast<size_t>(r.Left) * 4,
                            surface->Row(y) + r.Left, static_cast<size_t>(width) * 4);
            XShmPutImage(FDisplay, shown.Win, FGC, image, r.Left, r.Top, r.Left, r.Top,
                         static_cast<unsigned>(width), static_cast<unsigned>(height), False);
            return;
        }
        // The plain path packs just the damaged rectangle, with rows of width * 4 bytes. The
        // buffer must come from malloc, because XDestroyImage releases it with free.
        auto* data = static_cast<char*>(std::malloc(static_cast<size_t>(width) * height * 4));
        if (!data) return;
        for (int y = 0; y < height; ++y)
            std::memcpy(data + static_cast<size_t>(y) * width * 4, surface->Row(r.Top + y) + r.Left,
                        static_cast<size_t>(width) * 4);
        XImage* image = XCreateImage(FDisplay, FVisual, static_cast<unsigned>(FDepth), ZPixmap, 0,
                                     data, static_cast<unsigned>(width),
                                     static_cast<unsigned>(height), 32, width * 4);
        if (!image) {
            std::free(data);
            return;
        }
        XPutImage(FDisplay, shown.Win, FGC, image, 0, 0, r.Left, r.Top,
                  static_cast<unsigned>(width), static_cast<unsigned>(height));
        XDestroyImage(image); // frees data
    }

    // X reports positions relative to the window, while the platform's messages carry screen
    // points. In a window at (100, 50), the event position (10, 5) becomes (110, 55).
    TPoint ScreenPoint(HWND w, int x, int y) const {
        TRect bounds;
        GetWindowRect(w, &bounds);
        return {bounds.Left + x, bounds.Top + y};
    }

    static WPARAM MouseKeys(unsigned state) {
        WPARAM keys = 0;
        if (state & ShiftMask) keys |= MK_SHIFT;
        if (state & ControlMask) keys |= MK_CONTROL;
        return keys;
    }

    // Moves the platform's cursor before posting, so a handler that asks for the position finds
    // the one in the message. The extra bits are joined with the modifier keys; the wheel uses the
    // high word for its delta.
    void PostMouse(UINT message, TPoint pt, unsigned state, WPARAM extra = 0) {
        MSG m;
        m.message = message;
        m.pt = pt;
        m.wParam = MouseKeys(state) | extra;
        kvr_detail::SetCursorPosition(pt);
        kvr_detail::PostInputMessage(m);
    }

    void Button(const XButtonEvent& e, bool press) {
        HWND w = FindHwnd(e.window);
        if (!w) return;
        const TPoint pt = ScreenPoint(w, e.x, e.y);
        // X sends the wheel as buttons 4 and 5, with a press and a release for each notch. Only
        // the press is posted, so one notch gives one message. Scrolling down gives -120, which is
        // 0xFF88 as a WORD and sits in the high word as 0xFF880000.
        if (e.button == Button4 || e.button == Button5) {
            if (press) {
                const int delta = e.button == Button4 ? 120 : -120;
                PostMouse(WM_MOUSEWHEEL, pt, e.state,
                          MAKEWPARAM(0, static_cast<WORD>(static_cast<int16_t>(delta))));
            }
            return;
        }
        // Indexes the three message tables below, which run left, right, middle, whereas X numbers
        // the middle button 2 and the right one 3. Further buttons are ignored.
        const int b = e.button == Button1   ? 0
                      : e.button == Button3 ? 1
                      : e.button == Button2 ? 2
                                            : -1;
        if (b < 0) return;
        static const UINT down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
        static const UINT up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
        static const UINT dbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
        if (!press) {
            PostMouse(up[b], pt, e.state);
            return;
        }
        // A double click needs the same button, a short enough interval and at most 2 pixels of
        // movement on each axis.
        const bool isDouble =
            FLastButton == e.button && e.time - FLastPress <= GetDoubleClickTime() &&
            std::abs(pt.X - FLastPoint.X) <= 2 && std::abs(pt.Y - FLastPoint.Y) <= 2;
        PostMouse(isDouble ? dbl[b] : down[b], pt, e.state);
        // X buttons start at 1, so 0 matches none. After a double click the third press is thus an
        // ordinary one, and the fourth can be double again.
        FLastButton = isDouble ? 0 : e.button;
        FLastPress = e.time;
        FLastPoint = pt;
    }

    // Posts a key message when the keysym has a virtual key, and then, for a press, a character
    // message when the key types something. Either can occur alone: arrows type nothing, and a
    // letter outside the table has no virtual key.
    void Key(XKeyEvent& e, bool press) {
        // Index 0 is the key without modifiers, so Shift+1 on a US layout is still the key '1'.
        // The typed keysym is the fallback, for layouts where only the shifted symbol is a known
        // key.
        KeySym plain = XLookupKeysym(&e, 0);
        char text[8] = {};
        KeySym typed = 0;
        XLookupString(&e, text, sizeof text, &typed, nullptr);
        WORD vk = VirtualKeyOfKeysym(static_cast<uint32_t>(plain));
        if (!vk) vk = VirtualKeyOfKeysym(static_cast<uint32_t>(typed));
        // The state of an X event is the one before it, so releasing Alt still shows Alt as held.
        // Excluding VK_MENU makes the Alt key itself an ordinary key message.
        const bool alt = (e.state & Mod1Mask) && vk != VK_MENU;
        // Laid out like the Win32 lParam: a repeat count of 1, bit 29 for Alt held, and bits 30
        // and 31 both set on a release.
        LPARAM data = 1;
        if (alt) data |= 0x20000000;
        if (!press) data |= static_cast<LPARAM>(0xC0000000u);
        MSG m;
        if (vk) {
            m.message = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
            m.wParam = vk;
            m.lParam = data;
            kvr_detail::PostInputMessage(m);
        }
        if (!press) return;
        // With Ctrl held a key types what it types on the platform (Ctrl+S is 0x13,
        // Ctrl+Enter a line feed); otherwise what the keyboard layout gives.
        const bool control = text[0] && !text[1] && static_cast<unsigned char>(text[0]) < 0x20;
        char ch = 0;
        if (e.state & ControlMask) {
            TShiftState shift{ssCtrl};
            if (e.state & ShiftMask) shift.Include(ssShift);
            ch = vk ? TInputSim::CharOfKey(vk, shift) : 0;
        } else {
            // Enter, Tab, Backspace and Escape have keysyms that are not characters, so their
            // single control byte from XLookupString is used as it stands. Other keys go through
            // their keysym.
            ch = control ? text[0] : Cp1252OfKeysym(static_cast<uint32_t>(typed));
        }
        if (!ch) return;
        m.message = alt ? WM_SYSCHAR : WM_CHAR;
        // Through unsigned char, so that the euro sign arrives as 0x80 and is not sign-extended
        // where char is signed.
        m.wParam = static_cast<unsigned char>(ch);
        m.lParam = data;
        kvr_detail::PostInputMessage(m);
    }

    void Handle(XEvent& e) {
        switch (e.type) {
        case ButtonPress:
        case ButtonRelease:
            Button(e.xbutton, e.type == ButtonPress);
            break;
        case MotionNotify:
            if (HWND w = FindHwnd(e.xmotion.window))
                PostMouse(WM_MOUSEMOVE, ScreenPoint(w, e.xmotion.x, e.xmotion.y), e.xmotion.state);
            break;
        case KeyPress:
        case KeyRelease:
            Key(e.xkey, e.type == KeyPress);
            break;
        case FocusIn:
            // Skipping the window that is already active avoids activating it again when the focus
            // comes back from an activation the platform knows about.
            if (HWND w = FindHwnd(e.xfocus.window))
                if (IsWindowEnabled(w) && GetActiveWindow() != w) SetActiveWindow(w);
            break;
        case Expose:
            // Nothing is drawn here. The exposed area joins the damage, and the next Sync copies
            // it from the surface, with no repaint by the application.
            if (HWND w = FindHwnd(e.xexpose.window))
                AddDamage(FShown[w], TRect{e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width,
                                           e.xexpose.y + e.xexpose.height});
            break;
        case ConfigureNotify:
            Configure(e.xconfigure);
            break;
        case ClientMessage:
            // CloseRequest, when set, may deal with the request itself by returning true.
            // Otherwise the platform decides what SC_CLOSE does, and the X window stays until Sync
            // finds its top-level window gone.
            if (static_cast<Atom>(e.xclient.message_type) == FProtocols &&
                static_cast<Atom>(e.xclient.data.l[0]) == FDeleteWindow)
                if (HWND w = FindHwnd(e.xclient.window))
                    // As the caption's close box does: disabled windows (under a modal
                    // dialog) do not close.
                    if (IsWindowEnabled(w) && !(CloseRequest && CloseRequest(w)))
                        PostMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        default:
            break;
        }
    }

    // The window manager (or the user) moved or resized a window: the platform follows.
    void Configure(const XConfigureEvent& e) {
        HWND w = FindHwnd(e.window);
        if (!w) return;
        TShown& shown = FShown[w];
        const bool sized = e.width != shown.Bounds.Width() || e.height != shown.Bounds.Height();
        // A window manager may put the window inside a frame, and a real event then gives the
        // position within that frame. Only events sent by a client, as window managers do, carry
        // screen coordinates, so others leave the position as it was.
        const bool moved = e.send_event && (e.x != shown.Bounds.Left || e.y != shown.Bounds.Top);
        if (!sized && !moved) return;
        // With Bounds {100,50,500,350}, a real event of 600 by 300 keeps the corner and gives
        // {100,50,700,350}.
        TRect now{moved ? e.x : shown.Bounds.Left, moved ? e.y : shown.Bounds.Top, 0, 0};
        now.Right = now.Left + e.width;
        now.Bottom = now.Top + e.height;
        // Stored before SetWindowPos, so the next Show finds the bounds equal and doesn't answer
        // the window manager with a request of its own.
        shown.Bounds = now;
        SetWindowPos(w, nullptr, now.Left, now.Top, now.Width(), now.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        AddDamage(shown, TRect{0, 0, now.Width(), now.Height()});
    }
};

} // namespace

// Gives the key regardless of letter case, or 0 when there is none. Letters and digits use their
// ASCII capitals and digits, so XK_c gives 'A' + 2 = 'C'; ranges are computed, and the rest is
// looked up in KeyNames.
WORD VirtualKeyOfKeysym(uint32_t keysym) {
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<WORD>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<WORD>(keysym);
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<WORD>(keysym);
    if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<WORD>(VK_F1 + (keysym - XK_F1));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return static_cast<WORD>(VK_NUMPAD0 + (keysym - XK_KP_0));
    for (const TKeyName& k : KeyNames)
        if (k.Keysym == keysym) return k.Key;
    return 0;
}

// Brings the keysym to a Unicode code point first, then to its Windows-1252 byte, or 0 if it has
// none. The keysym 0x01002022 carries code point 0x2022, found at index 21 of the table, which
// gives 0x80 + 21 = 0x95.
char Cp1252OfKeysym(uint32_t keysym) {
    uint32_t code = 0;
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        code = keysym; // Latin-1 keysyms are their code points
    else if ((keysym & 0xFF000000u) == 0x01000000u)
        code = keysym & 0x00FFFFFFu;
    else if (keysym == XK_EuroSign)
        code = 0x20AC;
    else if (keysym == XK_KP_Space)
        code = ' ';
    else if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        code = '0' + (keysym - XK_KP_0);
    // Has to come before the table search: the holes hold 0, so a zero code would match the first
    // of them and return 0x81.
    if (!code) return 0;
    if ((code >= 0x20 && code <= 0x7E) || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] == code) return static_cast<char>(0x80 + i);
    return 0;
}

// An empty name means the DISPLAY variable. On failure the result is nullptr and the reason goes
// to error, which may be null. The caller owns the display returned, and with it the connection.
std::unique_ptr<TDisplay> OpenX11Display(const std::string& name, std::string* error,
                                         bool sharedMemory) {
    const char* display = name.empty() ? std::getenv("DISPLAY") : name.c_str();
    if (!display || !*display) {
        if (error) *error = "DISPLAY is not set";
        return nullptr;
    }
    ::Display* connection = XOpenDisplay(display);
    if (!connection) {
        if (error) *error = std::string("cannot open display ") + display;
        return nullptr;
    }
    // Installed for the whole process, and only once a connection exists, so a failed open leaves
    // the previous handler in place.
    XSetErrorHandler(OnXError);
    return std::make_unique<TX11Display>(connection, sharedMemory);
}

// False for a display of another kind. For an X display the answer can change from true to false,
// because the first attach is tried only when a picture is copied.
bool X11UsesSharedMemory(TDisplay& display) {
    auto* x = dynamic_cast<TX11Display*>(&display);
    return x && x->SharedMemory();
}

// Returns 0 when the display is of another kind or the window has no X window yet.
unsigned long X11WindowOf(TDisplay& display, HWND window) {
    auto* x = dynamic_cast<TX11Display*>(&display);
    return x ? x->WindowOf(window) : 0;
}

// A running total for all X displays of the process. It is not reset, and refused attaches are not
// in it.
int X11ErrorCount() {
    return ErrorCount;
}
