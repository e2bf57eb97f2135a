// Painting: the classic non-client look (frame, caption bar with close box, client edge,
// scroll bars), invalid regions, paint order and composing the screen.
#include "controls/WinManagerPrivate.h"

#include <algorithm>
#include <cstring>

#include "controls/ControlPaint.h"
#include "controls/Messages.h"
#include "rtl/ScopeGuard.h"

namespace kvr_wm {

// The result counts from the window's outer top-left corner. It is worked out from the styles
// alone, so callers first check HasCaption and WS_SYSMENU. PaintNonClient and NonClientHitTest
// both take it from here, which keeps the drawn box and the clickable box the same.
TRect CloseBoxRect(HWND w) {
    // In window coordinates: 16 x 14 at the right end of the caption bar.
    int frame =
        (w->Style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXDLGFRAME);
    bool tool = w->ExStyle & WS_EX_TOOLWINDOW;
    int capH = tool ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    // A tool window gets a square box, capH - 4 on both sides, because its caption is lower.
    // Otherwise the width comes from SM_CXSIZE.
    int bw = tool ? capH - 4 : GetSystemMetrics(SM_CXSIZE) - 2, bh = capH - 4;
    // Two pixels stay free between the box and the frame. In a window 200 wide with a frame of 3,
    // right is 195, and a box 16 wide starts at 179.
    int right = w->Bounds.Width() - frame - 2;
    return {right - bw, frame + 2, right, frame + 2 + bh};
}
bool HasCaption(HWND w) {
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared. A
    // plain non-zero test would take a window with just a border for one with a caption.
    return (w->Style & WS_CAPTION) == WS_CAPTION;
}

void FillSolid(HDC dc, const TRect& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// Paints from the outside in. Each layer shrinks r by its own thickness and the next one starts
// from what is left, so the order frame, caption, menu bar, edges, scroll bars must stay.
void PaintNonClient(HWND w) {
    HDC dc = GetWindowDC(w);
    TRect r{0, 0, w->Bounds.Width(), w->Bounds.Height()};
    if (w->Style & WS_THICKFRAME) {
        // BF_ADJUST moves r inside the edge just drawn, which is two pixels thick.
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        // The edge has used two pixels of the frame; the rest is filled with one-pixel rings in
        // the face colour. A frame of 4 gets two rings.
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
        // The gradient is drawn as columns one pixel wide, each in its own mixed colour.
        for (int x = 0; x < cap.Width(); ++x) {
            // The subtraction is done in int, so a channel may also fall from left to right. From
            // 0 to 208 over a width of 100, column 50 gets 104 and the last column 205, just short
            // of the end colour.
            auto mix = [&](BYTE a, BYTE b) { return static_cast<BYTE>(a + (b - a) * x / width); };
            TRect col{cap.Left + x, cap.Top, cap.Left + x + 1, cap.Bottom};
            FillSolid(dc, col,
                      RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                          mix(GetBValue(from), GetBValue(to))));
        }
        // A line of face colour separates the caption from what lies below. It is the extra pixel
        // added to r.Top at the end of this block.
        TRect line{cap.Left, cap.Bottom, cap.Right, cap.Bottom + 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNFACE));
        TRect closeBox = CloseBoxRect(w);
        // The right limit of the title. It moves left with each button placed, so a long title
        // ends in an ellipsis before the buttons.
        int textRight = cap.Right - 2;
        if (w->Style & WS_SYSMENU) {
            UINT state = DFCS_CAPTIONCLOSE;
            if (S().ClosePressed == w) state |= DFCS_PUSHED;
            DrawFrameControl(dc, &closeBox, DFC_CAPTION, state);
            textRight = closeBox.Left - 2;
            TRect box = closeBox;
            // Each call moves the shared box left and returns its new place, so the calls must run
            // from right to left. With a close box from 179 to 195, next(2) gives 161 to 177, and
            // then next(0) gives 145 to 161.
            auto next = [&](int gap) {
                OffsetRect(&box, -(box.Width() + gap), 0);
                textRight = box.Left - 2;
                return box;
            };
            // If either style is set both buttons are drawn, the missing one greyed. The help
            // button appears just when neither is there.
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
        // A negative height asks for the character height rather than the height of the whole line
        // cell.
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
        // The old font goes back first, because a font still selected into a DC must not be
        // deleted.
        SelectObject(dc, old);
        DeleteObject(font);
        r.Top = cap.Bottom + 1;
    }
    r.Top += w->MenuBar; // the window paints its bar itself
    // The sunken edges come after the caption and the menu bar, so they enclose just the client
    // area and its scroll bars.
    if (w->ExStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (w->ExStyle & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    int sb = GetSystemMetrics(SM_CXVSCROLL), sh = GetSystemMetrics(SM_CYHSCROLL);
    bool vs = w->Style & WS_VSCROLL, hs = w->Style & WS_HSCROLL;
    const bool enabled = IsWindowEnabled(w);
    // Position and page as fractions of the range the window set with SetScrollInfo.
    auto paintBar = [&](const TRect& bar, int which) {
        const SCROLLINFO& si = w->Scroll[which];
        // Converted to double before subtracting, so a range from a large negative to a large
        // positive value does not overflow int.
        const double range = static_cast<double>(si.nMax) - si.nMin + 1;
        // Without a usable range, or when the page covers all of it, the thumb fills the bar and
        // sits at the start.
        double page = 1, pos = 0;
        if (si.nMax > si.nMin && si.nPage < range) {
            page = si.nPage / range;
            // The room is how far the position can travel. For 0 to 99 with a page of 10 at
            // position 45, the page is 0.1, the room 90 and the result 0.5. A page of 0 counts as
            // 1, so position 99 still reaches the end.
            const double room = range - std::max<UINT>(si.nPage, 1);
            pos = room > 0 ? (si.nPos - si.nMin) / room : 0;
        }
        kvr_detail::DrawScrollBar(dc, bar, which == SB_VERT, enabled, pos, page);
    };
    // With both bars present, each stops short of the corner square, which is filled separately
    // below.
    if (vs) paintBar(TRect{r.Right - sb, r.Top, r.Right, r.Bottom - (hs ? sh : 0)}, SB_VERT);
    if (hs) paintBar(TRect{r.Left, r.Bottom - sh, r.Right - (vs ? sb : 0), r.Bottom}, SB_HORZ);
    if (vs && hs) {
        TRect corner{r.Right - sb, r.Bottom - sh, r.Right, r.Bottom};
        FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
    ReleaseDC(w, dc);
}

TRect MenuBarInWindow(HWND w) {
    if (w->MenuBar <= 0) return {};
    // The menu bar lies outside the scroll bars and the sunken edges, so their styles are masked
    // out and the insets of the frame and caption remain.
    TRect in = StyleInsets(w->Style & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL),
                           w->ExStyle & ~static_cast<DWORD>(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    // In a window narrower than its own frame, the right side is held at the left one, giving an
    // empty rectangle instead of a reversed one.
    return {in.Left, in.Top, std::max(w->Bounds.Width() - in.Right, in.Left), in.Top + w->MenuBar};
}

// Takes a screen point and tests it in window coordinates, from the client area outwards. The
// first match wins, so the order of the tests decides where areas overlap.
LRESULT NonClientHitTest(HWND w, TPoint screen) {
    TPoint o = ScreenOrigin(w);
    TPoint p{screen.X - o.X, screen.Y - o.Y};
    TRect whole{0, 0, w->Bounds.Width(), w->Bounds.Height()};
    if (!PtInRect(&whole, p)) return HTNOWHERE;
    TRect client = Offset(ClientSize(w), w->Insets.Left, w->Insets.Top);
    if (PtInRect(&client, p)) return HTCLIENT;
    TRect bar = MenuBarInWindow(w);
    if (PtInRect(&bar, p)) return HTMENU;
    if (HasCaption(w)) {
        TRect close = CloseBoxRect(w);
        // Must come before the caption test, since the close box lies inside the caption's band.
        if ((w->Style & WS_SYSMENU) && PtInRect(&close, p)) return HTCLOSE;
        int capTop = (w->Style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME)
                                                : GetSystemMetrics(SM_CXDLGFRAME);
        int capH = (w->ExStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION)
                                                   : GetSystemMetrics(SM_CYCAPTION);
        if (p.Y >= capTop && p.Y < capTop + capH) return HTCAPTION;
    }
    // The bars lie beyond the client area's right and bottom sides. The corner where both meet
    // fails both tests and falls through to HTBORDER.
    if ((w->Style & WS_VSCROLL) && p.X >= client.Right && p.Y >= client.Top && p.Y < client.Bottom)
        return HTVSCROLL;
    if ((w->Style & WS_HSCROLL) && p.Y >= client.Bottom && p.X >= client.Left && p.X < client.Right)
        return HTHSCROLL;
    return HTBORDER;
}

// Paints the invalid windows of one top-level tree in painter's order. `dirty` gathers what
// has been painted so far (surface coordinates): later windows over it are painted again.
void PaintTree(HWND w, std::vector<TRect>& dirty, bool force) {
    // With force, a hidden root is painted too; its children are visited without it, so hidden
    // children stay out.
    if (!Alive(w) || (!(w->Style & WS_VISIBLE) && !force)) return;
    TRect clip = AncestorClip(w);
    TRect win = Intersect(WindowInSurface(w), clip);
    if (Empty(win)) return;
    TRect client = Intersect(ClientInSurface(w), clip);
    TPoint co = ClientOriginInSurface(w);
    // Whatever was painted earlier under this window has overwritten its pixels, so the overlap
    // becomes invalid again.
    for (const TRect& d : dirty) {
        TRect hit = Intersect(d, win);
        if (Empty(hit)) continue;
        TRect inClient = Intersect(hit, client);
        // An overlap that reaches outside the client area has hit the frame. With the window at
        // 10,10,110,110, its client at 14,30,106,106 and a dirty area of 0,0,50,50, the frame is
        // repainted and so is 0,0,36,20 of the client.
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
        // Cleared before the message goes out, so a frame invalidation made by the handler is kept
        // for a later pass.
        w->FrameInvalid = false;
        Deliver(w, WM_NCPAINT, 1, 0);
        dirty.push_back(win);
    }
    if (w->HasInvalid && Alive(w)) {
        // Worked out before WM_PAINT, because the handler may change the invalid area or destroy
        // the window.
        TRect painted = Intersect(Offset(w->Invalid, co.X, co.Y), client);
        Deliver(w, WM_PAINT, 0, 0);
        if (Alive(w)) w->HasInvalid = false; // a handler that did not call BeginPaint
        if (!Empty(painted)) dirty.push_back(painted);
    }
    if (!Alive(w)) return;
    // A copy, because paint handlers may add or destroy children during the loop. Those destroyed
    // meanwhile are caught by the Alive test on entry.
    std::vector<HWND> children = w->Children;
    for (HWND c : children)
        PaintTree(c, dirty, false);
}

bool AnyInvalid(HWND w) {
    // A hidden window hides its whole subtree, so invalid children below it do not count.
    if (!(w->Style & WS_VISIBLE)) return false;
    if (w->HasInvalid || w->FrameInvalid) return true;
    for (HWND c : w->Children)
        if (AnyInvalid(c)) return true;
    return false;
}

} // namespace kvr_wm

using namespace kvr_wm;

// ---- Painting.
BOOL InvalidateRect(HWND window, const TRect* r, BOOL erase) {
    // Nothing is painted here; the area waits for PaintPending or PaintWindowNow.
    if (!Alive(window)) return FALSE;
    TRect client = ClientSize(window);
    TRect area = r ? Intersect(*r, client) : client;
    // An area wholly outside the client leaves nothing to do, which still counts as success.
    if (Empty(area)) return TRUE;
    // One bounding rectangle is kept, not a list: 0,0,10,10 and then 50,50,60,60 become 0,0,60,60.
    if (window->HasInvalid)
        UnionRect(&window->Invalid, &window->Invalid, &area);
    else
        window->Invalid = area;
    window->HasInvalid = true;
    // Once asked for, erasing stays asked for; a later call without erase does not cancel it.
    if (erase) window->Erase = true;
    return TRUE;
}

// Drops the whole pending client area, whichever rectangle is passed. An invalid frame stays
// pending.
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

// Paints every top-level window with something pending, not just this one. Called from inside
// painting it does nothing, because PaintPending does not nest.
BOOL UpdateWindow(HWND window) {
    if (!Alive(window)) return FALSE;
    kvr_detail::PaintPending();
    return TRUE;
}

BOOL RedrawWindow(HWND window, const TRect* r, HRGN, UINT flags) {
    if (!Alive(window)) return FALSE;
    if (flags & RDW_INVALIDATE) {
        // RDW_ALLCHILDREN invalidates everything and ignores the rectangle.
        if (flags & RDW_ALLCHILDREN)
            InvalidateAll(window);
        else
            InvalidateRect(window, r, (flags & RDW_ERASE) ? TRUE : FALSE);
        if (flags & RDW_FRAME) window->FrameInvalid = true;
    }
    if (flags & RDW_VALIDATE) ValidateRect(window, r);
    // Comes last, so that painting sees the result of the invalidating and validating above.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) kvr_detail::PaintPending();
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!Alive(window)) return nullptr;
    // The area is taken and cleared first; this is what marks the window as painted. With nothing
    // pending the clip below is empty, and drawing leaves no trace.
    TRect area = window->HasInvalid ? window->Invalid : TRect{};
    bool erase = window->Erase;
    window->HasInvalid = false;
    window->Erase = false;
    HDC dc = MakeDC(window, true);
    IntersectClipRect(dc, area.Left, area.Top, area.Right, area.Bottom);
    if (erase) {
        // A result of 0 from WM_ERASEBKGND means the background was not erased, and fErase passes
        // that job to the caller.
        if (!SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) && paint)
            paint->fErase = TRUE;
    }
    if (paint) {
        paint->hdc = dc;
        paint->rcPaint = area;
    }
    return dc;
}

// Frees the DC that BeginPaint made, so each BeginPaint needs its EndPaint with the same
// structure.
BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc) DeleteDC(paint->hdc);
    return TRUE;
}

HDC GetWindowDC(HWND window) {
    if (!window || window == &S().Desktop) return GetDC(nullptr);
    if (!Alive(window)) return nullptr;
    return MakeDC(window, false);
}

namespace {

kvr_detail::TDamageObserver& DamageObserver() {
    static kvr_detail::TDamageObserver observer;
    return observer;
}

// The observer gets one rectangle around everything painted, in the coordinates of the top-level
// surface. The window is tested again because a paint handler may have destroyed it.
void ReportDamage(HWND top, const std::vector<TRect>& dirty) {
    if (!DamageObserver() || dirty.empty() || !Alive(top)) return;
    TRect changed = dirty.front();
    for (const TRect& r : dirty)
        UnionRect(&changed, &changed, &r);
    DamageObserver()(top, changed);
}

} // namespace

namespace kvr_detail {

void SetDamageObserver(TDamageObserver observer) {
    DamageObserver() = std::move(observer);
}

// On failure the output is left untouched. A null pointer is allowed and just asks whether there
// is a close box.
bool GetCloseBoxRect(HWND window, TRect* screen) {
    if (!Alive(window) || !HasCaption(window) || !(window->Style & WS_SYSMENU)) return false;
    TRect r = CloseBoxRect(window);
    TPoint o = ScreenOrigin(window);
    if (screen) *screen = Offset(r, o.X, o.Y);
    return true;
}

const TSurface& ComposeScreen() {
    auto& s = S();
    // Brings the surfaces up to date before they are copied.
    PaintPending();
    COLORREF bg = GetSysColor(COLOR_BACKGROUND);
    s.Screen = TSurface(ScreenWidth, ScreenHeight,
                        RGBToPixel(GetRValue(bg), GetGValue(bg), GetBValue(bg)));
    // Children are stored bottom first, so higher windows overwrite lower ones.
    for (HWND w : s.Desktop.Children) {
        if (!(w->Style & WS_VISIBLE) || !w->Surface) continue;
        const TSurface& src = *w->Surface;
        for (int y = 0; y < src.Height; ++y) {
            // Rows and columns off the screen are skipped. A window at Left -5 starts with its
            // sixth column.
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
    auto restore = ScopeExit([&] { --depth; });
    // A copy, since handlers may create or destroy top-level windows while painting.
    std::vector<HWND> tops = S().Desktop.Children;
    for (HWND w : tops) {
        if (!Alive(w) || !AnyInvalid(w)) continue;
        EnsureSurface(w);
        // A fresh list for each window, because its rectangles belong to that window's own
        // surface.
        std::vector<TRect> dirty;
        PaintTree(w, dirty, false);
        ReportDamage(w, dirty);
    }
}

// Paints the whole top-level window that holds the given one, even if it is hidden.
void PaintWindowNow(HWND window) {
    if (!Alive(window)) return;
    HWND top = TopLevelOf(window);
    EnsureSurface(top);
    InvalidateAll(top);
    std::vector<TRect> dirty;
    PaintTree(top, dirty, true);
    ReportDamage(top, dirty);
}

} // namespace kvr_detail
