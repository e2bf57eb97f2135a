#include "controls/WinManager.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <thread>
#include <unordered_set>

#include "controls/ControlPaint.h"
#include "controls/Messages.h"
#include "rtl/SysUtils.h"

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
    std::unique_ptr<TSurface> Surface; // top-level windows
};

namespace {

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

class TRealClock : public TClock {
public:
    uint64_t NowMs() override {
        using namespace std::chrono;
        return static_cast<uint64_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void WaitUntil(uint64_t ms) override {
        uint64_t now = NowMs();
        if (ms > now)
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::min<uint64_t>(ms - now, 50)));
    }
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

TRealClock RealClock;
TClock* CurrentClock = &RealClock;

TState& S() {
    static TState state;
    return state;
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

bool Alive(HWND w) {
    return w && S().Alive.count(w) != 0;
}
bool IsTopLevel(HWND w) {
    return w->Parent == &S().Desktop;
}
HWND TopLevelOf(HWND w) {
    while (w && w->Parent && !IsTopLevel(w))
        w = w->Parent;
    return w;
}

TRect Intersect(const TRect& a, const TRect& b) {
    TRect r;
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

} // namespace

TRect kvr_detail::StyleInsets(DWORD style, DWORD ex) {
    int b = 0;
    if (style & WS_THICKFRAME)
        b = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME))
        b = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        b = GetSystemMetrics(SM_CXBORDER);
    TRect r{b, b, b, b};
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

namespace {
using kvr_detail::StyleInsets;

// The window's top-left corner in its top-level surface.
TPoint OriginInSurface(HWND w) {
    if (IsTopLevel(w)) return {0, 0};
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
    TRect clip = WindowInSurface(TopLevelOf(w));
    for (HWND a = w->Parent; a && a != &S().Desktop; a = a->Parent)
        clip = Intersect(clip, ClientInSurface(a));
    return clip;
}
TPoint ScreenOrigin(HWND w) {
    HWND top = TopLevelOf(w);
    TPoint o = OriginInSurface(w);
    return {o.X + top->Bounds.Left, o.Y + top->Bounds.Top};
}

void EnsureSurface(HWND w) {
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
    Deliver(w, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&r));
    w->Insets = {r.Left - w->Bounds.Left, r.Top - w->Bounds.Top, w->Bounds.Right - r.Right,
                 w->Bounds.Bottom - r.Bottom};
}

void InvalidateAll(HWND w) {
    w->HasInvalid = true;
    w->Invalid = ClientSize(w);
    w->Erase = true;
    w->FrameInvalid = true;
    for (HWND c : w->Children)
        InvalidateAll(c);
}

// The parent area a child covers, to be repainted when the child moves or hides.
void InvalidateParentArea(HWND w) {
    HWND p = w->Parent;
    if (!p || p == &S().Desktop) return;
    InvalidateRect(p, &w->Bounds, TRUE);
}

HDC MakeDC(HWND w, bool client) {
    HWND top = TopLevelOf(w);
    EnsureSurface(top);
    HDC dc = CreateSurfaceDC(top->Surface.get());
    TPoint o = client ? ClientOriginInSurface(w) : OriginInSurface(w);
    SetViewportOrgEx(dc, o.X, o.Y, nullptr);
    TRect clip = Intersect(AncestorClip(w), client ? ClientInSurface(w) : WindowInSurface(w));
    if (Empty(clip)) clip = {o.X, o.Y, o.X, o.Y};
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

// ---- The classic non-client look: frame, caption bar with close box, client edge, scroll bars.
TRect CloseBoxRect(HWND w) {
    // In window coordinates: 16 x 14 at the right end of the caption bar.
    int frame =
        (w->Style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXDLGFRAME);
    bool tool = w->ExStyle & WS_EX_TOOLWINDOW;
    int capH = tool ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    int bw = tool ? capH - 4 : GetSystemMetrics(SM_CXSIZE) - 2, bh = capH - 4;
    int right = w->Bounds.Width() - frame - 2;
    return {right - bw, frame + 2, right, frame + 2 + bh};
}
bool HasCaption(HWND w) {
    return (w->Style & WS_CAPTION) == WS_CAPTION;
}

void FillSolid(HDC dc, const TRect& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void PaintNonClient(HWND w) {
    HDC dc = GetWindowDC(w);
    TRect r{0, 0, w->Bounds.Width(), w->Bounds.Height()};
    if (w->Style & WS_THICKFRAME) {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        int extra = GetSystemMetrics(SM_CXFRAME) - 2;
        for (int i = 0; i < extra; ++i) {
            FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
            InflateRect(&r, -1, -1);
        }
    } else if ((w->Style & WS_DLGFRAME) || (w->ExStyle & WS_EX_DLGMODALFRAME)) {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        int extra = GetSystemMetrics(SM_CXDLGFRAME) - 2;
        for (int i = 0; i < extra; ++i) {
            FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
            InflateRect(&r, -1, -1);
        }
    } else if (w->Style & WS_BORDER) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    if (HasCaption(w)) {
        int capH = (w->ExStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION)
                                                   : GetSystemMetrics(SM_CYCAPTION);
        TRect cap{r.Left, r.Top, r.Right, r.Top + capH};
        // A window painted while hidden (a picture of it) shows as the active one.
        bool active = S().Active == w || IsChild(w, S().Active) || !(w->Style & WS_VISIBLE);
        // The Windows 2000 gradient: from the caption colour to its lighter partner.
        COLORREF from =
            active ? GetSysColor(COLOR_ACTIVECAPTION) : GetSysColor(COLOR_INACTIVECAPTION);
        COLORREF to = active ? RGB(16, 132, 208) : RGB(192, 192, 192);
        int width = std::max(cap.Width(), 1);
        for (int x = 0; x < cap.Width(); ++x) {
            auto mix = [&](BYTE a, BYTE b) { return static_cast<BYTE>(a + (b - a) * x / width); };
            TRect col{cap.Left + x, cap.Top, cap.Left + x + 1, cap.Bottom};
            FillSolid(dc, col,
                      RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                          mix(GetBValue(from), GetBValue(to))));
        }
        TRect line{cap.Left, cap.Bottom, cap.Right, cap.Bottom + 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNFACE));
        TRect closeBox = CloseBoxRect(w);
        int textRight = cap.Right - 2;
        if (w->Style & WS_SYSMENU) {
            UINT state = DFCS_CAPTIONCLOSE;
            if (S().ClosePressed == w) state |= DFCS_PUSHED;
            DrawFrameControl(dc, &closeBox, DFC_CAPTION, state);
            textRight = closeBox.Left - 2;
            TRect box = closeBox;
            auto next = [&](int gap) {
                OffsetRect(&box, -(box.Width() + gap), 0);
                textRight = box.Left - 2;
                return box;
            };
            if (w->Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
                TRect max = next(2);
                DrawFrameControl(
                    dc, &max, DFC_CAPTION,
                    DFCS_CAPTIONMAX |
                        ((w->Style & WS_MAXIMIZEBOX) ? 0u : static_cast<UINT>(DFCS_INACTIVE)));
                TRect min = next(0);
                DrawFrameControl(
                    dc, &min, DFC_CAPTION,
                    DFCS_CAPTIONMIN |
                        ((w->Style & WS_MINIMIZEBOX) ? 0u : static_cast<UINT>(DFCS_INACTIVE)));
            } else if (w->ExStyle & WS_EX_CONTEXTHELP) {
                TRect help = next(2);
                DrawFrameControl(dc, &help, DFC_CAPTION, DFCS_CAPTIONHELP);
            }
        }
        LOGFONT lf;
        lf.lfHeight = -11;
        lf.lfWeight = FW_BOLD;
        std::strncpy(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, active ? GetSysColor(COLOR_CAPTIONTEXT)
                                : GetSysColor(COLOR_INACTIVECAPTIONTEXT));
        TRect textRect{cap.Left + 4, cap.Top, textRight, cap.Bottom};
        DrawText(dc, w->Text.c_str(), static_cast<int>(w->Text.size()), &textRect,
                 DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
        SelectObject(dc, old);
        DeleteObject(font);
        r.Top = cap.Bottom + 1;
    }
    if (w->ExStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (w->ExStyle & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    int sb = GetSystemMetrics(SM_CXVSCROLL), sh = GetSystemMetrics(SM_CYHSCROLL);
    bool vs = w->Style & WS_VSCROLL, hs = w->Style & WS_HSCROLL;
    const bool enabled = IsWindowEnabled(w);
    // Position and page as fractions of the range the window set with SetScrollInfo.
    auto paintBar = [&](const TRect& bar, int which) {
        const SCROLLINFO& si = w->Scroll[which];
        const double range = static_cast<double>(si.nMax) - si.nMin + 1;
        double page = 1, pos = 0;
        if (si.nMax > si.nMin && si.nPage < range) {
            page = si.nPage / range;
            const double room = range - std::max<UINT>(si.nPage, 1);
            pos = room > 0 ? (si.nPos - si.nMin) / room : 0;
        }
        kvr_detail::DrawScrollBar(dc, bar, which == SB_VERT, enabled, pos, page);
    };
    if (vs) paintBar(TRect{r.Right - sb, r.Top, r.Right, r.Bottom - (hs ? sh : 0)}, SB_VERT);
    if (hs) paintBar(TRect{r.Left, r.Bottom - sh, r.Right - (vs ? sb : 0), r.Bottom}, SB_HORZ);
    if (vs && hs) {
        TRect corner{r.Right - sb, r.Bottom - sh, r.Right, r.Bottom};
        FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
    ReleaseDC(w, dc);
}

LRESULT NonClientHitTest(HWND w, TPoint screen) {
    TPoint o = ScreenOrigin(w);
    TPoint p{screen.X - o.X, screen.Y - o.Y};
    TRect whole{0, 0, w->Bounds.Width(), w->Bounds.Height()};
    if (!PtInRect(&whole, p)) return HTNOWHERE;
    TRect client = Offset(ClientSize(w), w->Insets.Left, w->Insets.Top);
    if (PtInRect(&client, p)) return HTCLIENT;
    if (HasCaption(w)) {
        TRect close = CloseBoxRect(w);
        if ((w->Style & WS_SYSMENU) && PtInRect(&close, p)) return HTCLOSE;
        int capTop = (w->Style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME)
                                                : GetSystemMetrics(SM_CXDLGFRAME);
        int capH = (w->ExStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION)
                                                   : GetSystemMetrics(SM_CYCAPTION);
        if (p.Y >= capTop && p.Y < capTop + capH) return HTCAPTION;
    }
    if ((w->Style & WS_VSCROLL) && p.X >= client.Right && p.Y >= client.Top && p.Y < client.Bottom)
        return HTVSCROLL;
    if ((w->Style & WS_HSCROLL) && p.Y >= client.Bottom && p.X >= client.Left && p.X < client.Right)
        return HTHSCROLL;
    return HTBORDER;
}

// Paints the invalid windows of one top-level tree in painter's order. `dirty` gathers what
// has been painted so far (surface coordinates): later windows over it are painted again.
void PaintTree(HWND w, std::vector<TRect>& dirty, bool force) {
    if (!Alive(w) || (!(w->Style & WS_VISIBLE) && !force)) return;
    TRect clip = AncestorClip(w);
    TRect win = Intersect(WindowInSurface(w), clip);
    if (Empty(win)) return;
    TRect client = Intersect(ClientInSurface(w), clip);
    TPoint co = ClientOriginInSurface(w);
    for (const TRect& d : dirty) {
        TRect hit = Intersect(d, win);
        if (Empty(hit)) continue;
        TRect inClient = Intersect(hit, client);
        if (!(inClient == hit)) w->FrameInvalid = true;
        if (!Empty(inClient)) {
            TRect local = Offset(inClient, -co.X, -co.Y);
            if (w->HasInvalid)
                UnionRect(&w->Invalid, &w->Invalid, &local);
            else
                w->Invalid = local;
            w->HasInvalid = true;
            w->Erase = true;
        }
    }
    if (w->FrameInvalid) {
        w->FrameInvalid = false;
        Deliver(w, WM_NCPAINT, 1, 0);
        dirty.push_back(win);
    }
    if (w->HasInvalid && Alive(w)) {
        TRect painted = Intersect(Offset(w->Invalid, co.X, co.Y), client);
        Deliver(w, WM_PAINT, 0, 0);
        if (Alive(w)) w->HasInvalid = false; // a handler that did not call BeginPaint
        if (!Empty(painted)) dirty.push_back(painted);
    }
    if (!Alive(w)) return;
    std::vector<HWND> children = w->Children;
    for (HWND c : children)
        PaintTree(c, dirty, false);
}

bool AnyInvalid(HWND w) {
    if (!(w->Style & WS_VISIBLE)) return false;
    if (w->HasInvalid || w->FrameInvalid) return true;
    for (HWND c : w->Children)
        if (AnyInvalid(c)) return true;
    return false;
}

void RemoveFromParent(HWND w) {
    if (!w->Parent) return;
    auto& list = w->Parent->Children;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

void DestroyTree(HWND w) {
    w->Destroying = true;
    auto& s = S();
    if (s.Capture == w) {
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
    std::vector<HWND> children = w->Children;
    for (HWND c : children)
        if (Alive(c)) DestroyTree(c);
    Deliver(w, WM_NCDESTROY, 0, 0);
}

void FreeTree(HWND w) {
    std::vector<HWND> children = w->Children;
    for (HWND c : children)
        FreeTree(c);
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
    w->Handler = nullptr;
    w->Children.clear();
    w->Surface.reset();
    dead.emplace_back(w);
    if (dead.size() > 4096) dead.pop_front();
}

// Resolves a raw input message (no window yet) to the window it goes to. False to drop it.
bool RouteInput(MSG& msg) {
    auto& s = S();
    if (IsKeyMessage(msg.message)) {
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
            s.Keys[msg.wParam & 0xFF] = 0x80;
        if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) s.Keys[msg.wParam & 0xFF] = 0;
        if (msg.hwnd) return Alive(msg.hwnd);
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
    WPARAM keys = 0;
    if (s.Keys[VK_LBUTTON]) keys |= MK_LBUTTON;
    if (s.Keys[VK_RBUTTON]) keys |= MK_RBUTTON;
    if (s.Keys[VK_MBUTTON]) keys |= MK_MBUTTON;
    if (s.Keys[VK_SHIFT]) keys |= MK_SHIFT;
    if (s.Keys[VK_CONTROL]) keys |= MK_CONTROL;
    // The simulation may ask for Shift and Ctrl with the mouse message itself.
    keys |= LOWORD(msg.wParam) & (MK_SHIFT | MK_CONTROL);
    if (msg.message == WM_MOUSEWHEEL) {
        HWND target = s.Focus ? s.Focus : WindowFromPoint(msg.pt);
        if (!target) return false;
        msg.hwnd = target;
        msg.wParam = MAKEWPARAM(static_cast<WORD>(keys), HIWORD(msg.wParam));
        msg.lParam = MakeLParamPoint(msg.pt.X, msg.pt.Y);
        return true;
    }
    bool down = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                msg.message == WM_MBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK ||
                msg.message == WM_RBUTTONDBLCLK || msg.message == WM_MBUTTONDBLCLK;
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
        if (!Alive(target)) return false;
        if (down && s.Active != top) SetActiveWindow(top);
        Deliver(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg.message)));
        if (!Alive(target)) return false;
    }
    if ((msg.message == WM_LBUTTONDBLCLK || msg.message == WM_RBUTTONDBLCLK ||
         msg.message == WM_MBUTTONDBLCLK) &&
        !(target->ClassStyle & CS_DBLCLKS))
        msg.message -= 2; // the class does not want double clicks: a second press
    msg.hwnd = target;
    if (hit != HTCLIENT) {
        msg.message = msg.message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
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
    if (window && m.hwnd != window) return false;
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

} // namespace

// ---- Classes.
ATOM RegisterClass(const WNDCLASS* wndClass) {
    if (!wndClass || !wndClass->lpszClassName || !*wndClass->lpszClassName) return 0;
    TClassRecord rec{*wndClass, wndClass->lpszClassName};
    rec.Class.lpszClassName = nullptr;
    auto& classes = S().Classes;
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
    w->Id = (style & WS_CHILD) ? static_cast<intptr_t>(menuOrId) : 0;
    w->Parent = (style & WS_CHILD) ? parent : &s.Desktop;
    w->Bounds = {x, y, x + std::clamp(width, 0, kvr_detail::MaxWindowSize),
                 y + std::clamp(height, 0, kvr_detail::MaxWindowSize)};
    w->Handler = std::move(s.CreationHandler);
    s.CreationHandler = nullptr;
    s.Alive.insert(w);
    w->Parent->Children.push_back(w);
    (void)param;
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
    if (window->Destroying) return TRUE;
    if (window->Style & WS_VISIBLE) InvalidateParentArea(window);
    DestroyTree(window);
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
    EnsureSurface(window);
    if (!IsTopLevel(window)) window->Surface.reset();
    InvalidateAll(window);
    return old;
}

BOOL IsChild(HWND parent, HWND window) {
    if (!Alive(parent) || !Alive(window)) return FALSE;
    for (HWND p = window->Parent; p; p = p->Parent)
        if (p == parent) return TRUE;
    return FALSE;
}

HWND GetWindow(HWND window, UINT command) {
    if (!Alive(window) && window != &S().Desktop) return nullptr;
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
        si.nMax = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) si.nPage = info->nPage;
    if (info->fMask & (SIF_RANGE | SIF_PAGE | SIF_POS)) {
        const int range = si.nMax - si.nMin + 1;
        si.nPage = std::min<UINT>(si.nPage, static_cast<UINT>(range));
        const int last = si.nMax - std::max(0, static_cast<int>(si.nPage) - 1);
        si.nPos = std::clamp((info->fMask & SIF_POS) ? info->nPos : si.nPos, si.nMin,
                             std::max(si.nMin, last));
    }
    const bool changed = si.nMin != before.nMin || si.nMax != before.nMax ||
                         si.nPage != before.nPage || si.nPos != before.nPos;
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
    if (changed && visible) InvalidateParentArea(window);
    if (!(flags & SWP_NOZORDER) && window->Parent) {
        auto& list = window->Parent->Children;
        list.erase(std::remove(list.begin(), list.end(), window), list.end());
        if (insertAfter == HWND_BOTTOM)
            list.insert(list.begin(), window);
        else if (insertAfter == HWND_TOP || !Alive(insertAfter))
            list.push_back(window);
        else {
            auto it = std::find(list.begin(), list.end(), insertAfter);
            list.insert(it, window); // just below insertAfter
        }
        if (visible) InvalidateAll(window);
    }
    window->Bounds = now;
    if (changed || (flags & SWP_FRAMECHANGED)) {
        RecalcInsets(window);
        EnsureSurface(window);
        InvalidateAll(window);
        if (visible) InvalidateParentArea(window);
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(window, SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
    if (changed || (flags & SWP_FRAMECHANGED)) {
        UINT f = flags;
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
        Deliver(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        InvalidateParentArea(window);
        if (show) InvalidateAll(window);
        if (!show) {
            auto& s = S();
            if (s.Focus && (s.Focus == window || IsChild(window, s.Focus))) SetFocus(nullptr);
            if (s.Capture && (s.Capture == window || IsChild(window, s.Capture))) ReleaseCapture();
            if (s.Active == window) s.Active = nullptr;
        }
    }
    if (show && IsTopLevel(window) && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) {
        BringWindowToTop(window);
        SetActiveWindow(window);
    }
    return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    if (!Alive(window)) return FALSE;
    for (HWND w = window; w && w != &S().Desktop; w = w->Parent)
        if (!(w->Style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    if (!Alive(window)) return FALSE;
    bool wasDisabled = window->Style & WS_DISABLED;
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable)
        window->Style &= ~static_cast<DWORD>(WS_DISABLED);
    else {
        window->Style |= WS_DISABLED;
        auto& s = S();
        if (s.Focus && (s.Focus == window || IsChild(window, s.Focus))) SetFocus(nullptr);
        if (s.Capture == window) ReleaseCapture();
    }
    Deliver(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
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
    if (!PtInRect(&client, p)) return w;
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
        return DeepestAt(w, screenPoint);
    }
    return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, TPoint clientPoint) {
    if (!Alive(parent)) return nullptr;
    TRect client = ClientSize(parent);
    if (!PtInRect(&client, clientPoint)) return nullptr;
    for (auto it = parent->Children.rbegin(); it != parent->Children.rend(); ++it)
        if (PtInRect(&(*it)->Bounds, clientPoint)) return *it;
    return parent;
}

// ---- Messages.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Deliver(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
    PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    auto& s = S();
    for (auto it = s.Posted.begin(); it != s.Posted.end(); ++it) {
        if (!Matches(*it, window, filterMin, filterMax)) continue;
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
        if (!RouteInput(m)) continue;
        if (!Matches(m, window, filterMin, filterMax)) {
            s.Input.push_front(m); // keep it for a later, unfiltered call
            break;
        }
        if (msg) *msg = m;
        s.MessageTime = m.time;
        return TRUE;
    }
    kvr_detail::PaintPending();
    uint64_t now = GetClock().NowMs();
    TTimer* due = nullptr;
    for (TTimer& t : s.Timers)
        if (t.Due <= now && (!window || t.Window == window) && (!due || t.Due < due->Due)) due = &t;
    if (due && Matches(MSG{due->Window, WM_TIMER, 0, 0, 0, {}}, window, filterMin, filterMax)) {
        MSG m;
        m.hwnd = due->Window;
        m.message = WM_TIMER;
        m.wParam = due->Id;
        m.lParam = reinterpret_cast<LPARAM>(due->Proc);
        m.time = static_cast<DWORD>(now);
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
        if (CurrentClock == &RealClock && next != UINT64_MAX) {
            RealClock.WaitUntil(next);
            continue;
        }
        if (msg) *msg = MSG{};
        return TRUE;
    }
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd) return 0;
    return Deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (proc) return proc(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Alive(window)) return 0;
    auto& s = S();
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_NCCALCSIZE: {
        auto* r = reinterpret_cast<TRect*>(lParam);
        if (r) {
            TRect in = StyleInsets(window->Style, window->ExStyle);
            r->Left += in.Left;
            r->Top += in.Top;
            r->Right -= in.Right;
            r->Bottom -= in.Bottom;
            if (r->Right < r->Left) r->Right = r->Left;
            if (r->Bottom < r->Top) r->Bottom = r->Top;
        }
        return 0;
    }
    case WM_SETTEXT: {
        window->Text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (HasCaption(window)) window->FrameInvalid = true;
        return TRUE;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->Text.size());
    case WM_GETTEXT:
        return CopyTextToBuffer(window->Text, wParam, lParam);
    case WM_NCHITTEST:
        return NonClientHitTest(
            window, {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))});
    case WM_NCPAINT:
        PaintNonClient(window);
        return 0;
    case WM_NCACTIVATE:
        window->FrameInvalid = true;
        return TRUE;
    case WM_ERASEBKGND: {
        if (!window->Background || !wParam) return 0;
        TRect r = ClientSize(window);
        FillRect(reinterpret_cast<HDC>(wParam), &r, window->Background);
        return 1;
    }
    case WM_PAINT: {
        if (wParam) return 0; // painting into a given DC: nothing of our own to draw
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCLOSE) {
            s.ClosePressed = window;
            window->FrameInvalid = true;
            SetCapture(window);
        } else if (wParam != HTCAPTION) {
            // Clicks on the frame do nothing here; scroll bars belong to the controls.
        }
        return 0;
    case WM_NCLBUTTONUP:
        if (s.ClosePressed == window) {
            s.ClosePressed = nullptr;
            window->FrameInvalid = true;
            if (s.Capture == window) ReleaseCapture();
            if (wParam == HTCLOSE) SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, lParam);
        }
        return 0;
    case WM_LBUTTONUP:
        // The close box captured the mouse; a release anywhere ends the press.
        if (s.ClosePressed == window) {
            TPoint p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
            ClientToScreen(window, &p);
            LRESULT hit = NonClientHitTest(window, p);
            return DefWindowProc(window, WM_NCLBUTTONUP, static_cast<WPARAM>(hit),
                                 MakeLParamPoint(p.X, p.Y));
        }
        return 0;
    case WM_MOUSEWHEEL:
        if (GetParent(window)) return SendMessage(GetParent(window), message, wParam, lParam);
        return 0;
    case WM_SETCURSOR:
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
        if (LOWORD(wParam) != WA_INACTIVE &&
            !(s.Focus && (s.Focus == window || IsChild(window, s.Focus))))
            SetFocus(window);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!pos) return 0;
        if (!(pos->flags & SWP_NOMOVE))
            SendMessage(window, WM_MOVE, 0, MakeLParamPoint(pos->x, pos->y));
        if (!(pos->flags & SWP_NOSIZE) && Alive(window)) {
            TRect c = ClientSize(window);
            SendMessage(window, WM_SIZE, SIZE_RESTORED,
                        MAKELPARAM(static_cast<WORD>(c.Right), static_cast<WORD>(c.Bottom)));
        }
        return 0;
    }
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
    return static_cast<int>(S().Posted.size() + S().Input.size());
}
DWORD GetMessageTime() {
    return S().MessageTime;
}
DWORD GetTickCount() {
    return static_cast<DWORD>(GetClock().NowMs());
}

// ---- Painting.
BOOL InvalidateRect(HWND window, const TRect* r, BOOL erase) {
    if (!Alive(window)) return FALSE;
    TRect client = ClientSize(window);
    TRect area = r ? Intersect(*r, client) : client;
    if (Empty(area)) return TRUE;
    if (window->HasInvalid)
        UnionRect(&window->Invalid, &window->Invalid, &area);
    else
        window->Invalid = area;
    window->HasInvalid = true;
    if (erase) window->Erase = true;
    return TRUE;
}

BOOL ValidateRect(HWND window, const TRect*) {
    if (!Alive(window)) return FALSE;
    window->HasInvalid = false;
    window->Erase = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND window, TRect* r, BOOL) {
    if (!Alive(window)) return FALSE;
    if (r) *r = window->HasInvalid ? window->Invalid : TRect{};
    return window->HasInvalid ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window) {
    if (!Alive(window)) return FALSE;
    kvr_detail::PaintPending();
    return TRUE;
}

BOOL RedrawWindow(HWND window, const TRect* r, HRGN, UINT flags) {
    if (!Alive(window)) return FALSE;
    if (flags & RDW_INVALIDATE) {
        if (flags & RDW_ALLCHILDREN)
            InvalidateAll(window);
        else
            InvalidateRect(window, r, (flags & RDW_ERASE) ? TRUE : FALSE);
        if (flags & RDW_FRAME) window->FrameInvalid = true;
    }
    if (flags & RDW_VALIDATE) ValidateRect(window, r);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) kvr_detail::PaintPending();
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!Alive(window)) return nullptr;
    TRect area = window->HasInvalid ? window->Invalid : TRect{};
    bool erase = window->Erase;
    window->HasInvalid = false;
    window->Erase = false;
    HDC dc = MakeDC(window, true);
    IntersectClipRect(dc, area.Left, area.Top, area.Right, area.Bottom);
    if (erase) {
        if (!SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) && paint)
            paint->fErase = TRUE;
    }
    if (paint) {
        paint->hdc = dc;
        paint->rcPaint = area;
    }
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc) DeleteDC(paint->hdc);
    return TRUE;
}

HDC GetWindowDC(HWND window) {
    if (!window || window == &S().Desktop) return GetDC(nullptr);
    if (!Alive(window)) return nullptr;
    return MakeDC(window, false);
}

// ---- Focus, activation, capture.
HWND SetFocus(HWND window) {
    auto& s = S();
    if (window && (!Alive(window) || window->Destroying)) return nullptr;
    HWND old = s.Focus;
    if (old == window) return old;
    if (window) {
        for (HWND w = window; w && w != &s.Desktop; w = w->Parent)
            if (w->Style & WS_DISABLED) return nullptr;
        HWND top = TopLevelOf(window);
        if (s.Active != top) {
            s.Focus = nullptr; // activation must not move the focus elsewhere first
            SetActiveWindow(top);
            old = s.Focus ? s.Focus : old;
            if (s.Focus == window) return old;
        }
    }
    s.Focus = window;
    if (old && Alive(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window && Alive(window) && s.Focus == window)
        SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    return S().Focus;
}

HWND SetActiveWindow(HWND window) {
    auto& s = S();
    if (window) window = TopLevelOf(window);
    if (window && !Alive(window)) return nullptr;
    HWND old = s.Active;
    if (old == window) return old;
    s.Active = window;
    if (old && Alive(old)) {
        old->FrameInvalid = true;
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
    }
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
    return SetActiveWindow(window) || S().Active == window;
}
HWND GetForegroundWindow() {
    return S().Active;
}

HWND SetCapture(HWND window) {
    auto& s = S();
    HWND old = s.Capture;
    if (old == window) return old;
    s.Capture = Alive(window) ? window : nullptr;
    if (old && Alive(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(s.Capture));
    return old;
}

BOOL ReleaseCapture() {
    auto& s = S();
    HWND old = s.Capture;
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
    if (elapse < USER_TIMER_MINIMUM) elapse = USER_TIMER_MINIMUM;
    if (!window) id = s.NextTimerId++;
    uint64_t due = GetClock().NowMs() + elapse;
    for (TTimer& t : s.Timers)
        if (t.Window == window && t.Id == id) {
            t.Elapse = elapse;
            t.Proc = proc;
            t.Due = due;
            return window ? 1 : id;
        }
    s.Timers.push_back({window, id, elapse, proc, due});
    return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto& s = S();
    auto it = std::find_if(s.Timers.begin(), s.Timers.end(),
                           [&](const TTimer& t) { return t.Window == window && t.Id == id; });
    if (it == s.Timers.end()) return FALSE;
    s.Timers.erase(it);
    // A WM_TIMER already taken from the queue is not recalled; none is ever queued.
    return TRUE;
}

// ---- Input state.
SHORT GetKeyState(int virtKey) {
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
    CurrentClock = clock ? clock : &RealClock;
}
TClock& GetClock() {
    return *CurrentClock;
}

void TVirtualClock::Advance(uint32_t ms) {
    uint64_t target = FNow + ms;
    kvr_detail::RunMessagePump();
    for (;;) {
        uint64_t next = kvr_detail::NextTimerDue();
        if (next <= FNow) next = FNow; // overdue timers fire now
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
    S().Beeps.push_back(type);
}
const std::vector<UINT>& GetBeeps() {
    return S().Beeps;
}
void ClearBeeps() {
    S().Beeps.clear();
}

namespace kvr_detail {

bool GetCloseBoxRect(HWND window, TRect* screen) {
    if (!Alive(window) || !HasCaption(window) || !(window->Style & WS_SYSMENU)) return false;
    TRect r = CloseBoxRect(window);
    TPoint o = ScreenOrigin(window);
    if (screen) *screen = Offset(r, o.X, o.Y);
    return true;
}

void SetCreationHandler(TWindowHandler handler) {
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
TRect GetClientInsets(HWND window) {
    return Alive(window) ? window->Insets : TRect{};
}

TSurface* GetTopLevelSurface(HWND window) {
    if (!Alive(window) || !IsTopLevel(window)) return nullptr;
    EnsureSurface(window);
    return window->Surface.get();
}

const TSurface& ComposeScreen() {
    auto& s = S();
    PaintPending();
    COLORREF bg = GetSysColor(COLOR_BACKGROUND);
    s.Screen = TSurface(ScreenWidth, ScreenHeight,
                        RGBToPixel(GetRValue(bg), GetGValue(bg), GetBValue(bg)));
    for (HWND w : s.Desktop.Children) {
        if (!(w->Style & WS_VISIBLE) || !w->Surface) continue;
        const TSurface& src = *w->Surface;
        for (int y = 0; y < src.Height; ++y) {
            int sy = w->Bounds.Top + y;
            if (sy < 0 || sy >= s.Screen.Height) continue;
            for (int x = 0; x < src.Width; ++x) {
                int sx = w->Bounds.Left + x;
                if (sx >= 0 && sx < s.Screen.Width) s.Screen.Row(sy)[sx] = src.Row(y)[x];
            }
        }
    }
    return s.Screen;
}

void PaintPending() {
    static int depth = 0;
    if (depth > 0) return; // painting code that pumps messages must not paint again
    ++depth;
    try {
        std::vector<HWND> tops = S().Desktop.Children;
        for (HWND w : tops) {
            if (!Alive(w) || !AnyInvalid(w)) continue;
            EnsureSurface(w);
            std::vector<TRect> dirty;
            PaintTree(w, dirty, false);
        }
    } catch (...) {
        --depth;
        throw;
    }
    --depth;
}

void PaintWindowNow(HWND window) {
    if (!Alive(window)) return;
    HWND top = TopLevelOf(window);
    EnsureSurface(top);
    InvalidateAll(top);
    std::vector<TRect> dirty;
    PaintTree(top, dirty, true);
}

void PostInputMessage(const MSG& msg) {
    MSG m = msg;
    m.time = static_cast<DWORD>(GetClock().NowMs());
    S().Input.push_back(m);
}

void SetKeyDown(int virtKey, bool down) {
    S().Keys[virtKey & 0xFF] = down ? 0x80 : 0;
}
void SetCursorPosition(TPoint p) {
    S().CursorPos = p;
}

void ResetWindowManager() {
    auto& s = S();
    std::vector<HWND> tops = s.Desktop.Children;
    for (HWND w : tops)
        if (Alive(w)) DestroyWindow(w);
    s.Posted.clear();
    s.Input.clear();
    s.Quit = false;
    s.Timers.clear();
    s.Focus = s.Capture = s.Active = s.ClosePressed = nullptr;
    std::memset(s.Keys, 0, sizeof s.Keys);
    s.CursorPos = {-1, -1};
    s.Beeps.clear();
    s.CreationHandler = nullptr;
}

int WindowCount() {
    return static_cast<int>(S().Alive.size());
}

void SetMessagePump(std::function<void()> pump) {
    S().Pump = std::move(pump);
}

void RunMessagePump() {
    if (S().Pump) {
        S().Pump();
        return;
    }
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

uint64_t NextTimerDue() {
    uint64_t next = UINT64_MAX;
    for (const TTimer& t : S().Timers)
        next = std::min(next, t.Due);
    return next;
}

} // namespace kvr_detail
