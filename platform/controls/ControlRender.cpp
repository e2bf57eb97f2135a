// Graphic and custom controls, control lookups, rendering a control into a picture, and the
// message loop's helpers.
#include "controls/ControlsPrivate.h"

#include <algorithm>
#include <cstring>

#include "controls/Forms.h"
#include "rtl/ScopeGuard.h"

using namespace kvr_ctl;

// ---- TGraphicControl and TCustomControl.
KVR_IMPLEMENT_CLASS(TGraphicControl, TControl) {}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
    FCanvas = TControlCanvas::Create();
    FCanvas->SetControl(this);
}
TGraphicControl::~TGraphicControl() {
    FCanvas->Free();
}

// Having no window of its own, the control paints only when WM_PAINT brings a DC in WParam;
// without one the message takes the inherited route. RenderControlToSurface uses this same entry
// for a control without a parent.
void TGraphicControl::Dispatch(TMessage& m) {
    if (m.Msg == WM_PAINT && m.WParam) {
        FCanvas->PaintOn(reinterpret_cast<HDC>(m.WParam), [this] { Paint(); });
        return;
    }
    TControl::Dispatch(m);
}

KVR_IMPLEMENT_CLASS(TCustomControl, TWinControl) {}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
    FCanvas = TControlCanvas::Create();
    FCanvas->SetControl(this);
}
TCustomControl::~TCustomControl() {
    FCanvas->Free();
}

void TCustomControl::WMPaint(TWMPaint& m) {
    FControlState.Include(csCustomPaint);
    // The flag is cleared on leaving the scope, so an exception from painting can't leave it set.
    auto restore = ScopeExit([&] { FControlState.Exclude(csCustomPaint); });
    TWinControl::WMPaint(m);
}

void TCustomControl::PaintWindow(HDC DC) {
    FCanvas->PaintOn(DC, [this] { Paint(); });
}

// ---- Lookups.
TWinControl* FindControl(HWND handle) {
    if (!handle) return nullptr;
    // Matches the exact handle only. Callers that may hold a foreign child window climb the
    // GetParent chain themselves.
    auto it = WindowMap().find(handle);
    return it == WindowMap().end() ? nullptr : it->second;
}

TControl* FindDragTarget(TPoint pos, bool allowDisabled) {
    HWND w = WindowFromPoint(pos);
    TWinControl* c = nullptr;
    // Climbs from the window under the point to the nearest one that belongs to a control, so a
    // foreign window inside a control counts as that control.
    for (; w && !(c = FindControl(w)); w = GetParent(w)) {
    }
    if (!c) return nullptr;
    // ControlAtPos works in client coordinates. If it finds no child there, the windowed control
    // itself is the target; allowDisabled affects only this child lookup.
    if (TControl* g = c->ControlAtPos(c->ScreenToClient(pos), allowDisabled)) return g;
    return c;
}

TCustomForm* ValidParentForm(TControl* control) {
    TCustomForm* f = GetParentForm(control);
    // Throws instead of returning null, so callers can use the result unchecked.
    if (!f)
        throw EInvalidOperation("Control '" + (control ? control->Name() : std::string()) +
                                "' has no parent form");
    return f;
}

// ---- Pictures.
namespace {
// The control and the pop-ups it has open, as the screen shows them: the control's window,
// what lies around it on its own top-level window, and each pop-up over that.
TSurface RenderWithPopups(TWinControl* control) {
    HWND h = control->Handle();
    kvr_detail::FreeDeviceContexts();
    HWND top = h;
    while (GetParent(top))
        top = GetParent(top);
    const std::vector<HWND> popups = control->OpenPopups();
    TRect area;
    GetWindowRect(h, &area);
    for (HWND p : popups) {
        TRect r;
        GetWindowRect(p, &r);
        // Screen coordinates: a control at {100,100,200,120} with a list at {100,120,200,220}
        // gives an area of {100,100,200,220}.
        UnionRect(&area, &area, &r);
    }
    // An oversized area loses its right and bottom; Left and Top stay, as they are the origin for
    // copying.
    area.Right = std::min(area.Right, area.Left + kvr_detail::MaxSurfaceSize);
    area.Bottom = std::min(area.Bottom, area.Top + kvr_detail::MaxSurfaceSize);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // At least one pixel each way, even for an empty area. Whatever no window covers keeps the
    // button face colour.
    TSurface out(std::max(area.Width(), 1), std::max(area.Height(), 1),
                 RGBToPixel(GetRValue(face), GetGValue(face), GetBValue(face)));
    auto blit = [&](HWND window) {
        kvr_detail::PaintWindowNow(window);
        const TSurface* src = kvr_detail::GetTopLevelSurface(window);
        if (!src) return;
        TRect r;
        GetWindowRect(window, &r);
        for (int y = 0; y < src->Height; ++y)
            for (int x = 0; x < src->Width; ++x) {
                // From the window's own pixels through screen coordinates into the picture: with a
                // window at 90 and the area starting at 80, column 5 lands in column 15. Pixels
                // outside the area are dropped.
                int ox = r.Left + x - area.Left, oy = r.Top + y - area.Top;
                if (out.Contains(ox, oy)) out.Row(oy)[ox] = src->Row(y)[x];
            }
    };
    // The order matters: the top-level window goes first so that pop-ups cover it, and later
    // pop-ups cover earlier ones.
    blit(top);
    for (HWND p : popups)
        blit(p);
    return out;
}
} // namespace

TSurface RenderControlToSurface(TControl* control) {
    if (!control) throw EInvalidOperation("No control to render");
    TWinControl* windowed = dynamic_cast<TWinControl*>(control);
    // A graphic control has no surface to read, so it is cut out of the picture of its parent's
    // top-level window.
    TWinControl* host = windowed ? windowed : control->Parent();
    if (!host) {
        // A graphic control on its own: paint it onto a surface of the button face colour.
        TSurface s(std::clamp(control->Width(), 1, kvr_detail::MaxSurfaceSize),
                   std::clamp(control->Height(), 1, kvr_detail::MaxSurfaceSize));
        HDC dc = CreateSurfaceDC(&s);
        TRect r{0, 0, s.Width, s.Height};
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        // The DC draws into s, so it is deleted before the surface is handed back.
        DeleteDC(dc);
        return s;
    }
    if (windowed && !windowed->OpenPopups().empty()) return RenderWithPopups(windowed);
    HWND h = host->Handle();
    kvr_detail::FreeDeviceContexts();
    HWND top = h;
    while (GetParent(top))
        top = GetParent(top);
    // The whole top-level window is painted, since the pixels are read from its surface and the
    // control is only a section of it.
    kvr_detail::PaintWindowNow(top);
    const TSurface* src = kvr_detail::GetTopLevelSurface(top);
    TRect topRect, rect;
    GetWindowRect(top, &topRect);
    if (windowed) {
        GetWindowRect(h, &rect);
    } else {
        TPoint o = control->ClientOrigin();
        rect = {o.X, o.Y, o.X + control->Width(), o.Y + control->Height()};
    }
    // Screen to surface coordinates: a control at (110,140) in a top-level window at (100,100)
    // starts at (10,40).
    OffsetRect(&rect, -topRect.Left, -topRect.Top);
    if (src) {
        TRect whole{0, 0, src->Width, src->Height};
        // Parts beyond the surface are cut off, so the picture can be smaller than the control.
        // With no overlap the rectangle is emptied and the result is one pixel.
        if (!IntersectRect(&rect, &rect, &whole)) rect = {0, 0, 0, 0};
    }
    TSurface out(std::max(rect.Width(), 1), std::max(rect.Height(), 1));
    for (int y = 0; y < out.Height; ++y)
        for (int x = 0; x < out.Width; ++x)
            if (src && src->Contains(rect.Left + x, rect.Top + y))
                out.Row(y)[x] = src->Row(rect.Top + y)[rect.Left + x];
    return out;
}

void RenderControlToPNG(TControl* control, const std::string& fileName) {
    SaveSurfaceToPNG(RenderControlToSurface(control), fileName);
}

// ---- The message loop's helpers.
namespace kvr_detail {

bool IsKeyMsg(MSG& msg) {
    UINT m = msg.message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_KEYUP && m != WM_SYSKEYUP &&
        m != WM_CHAR && m != WM_SYSCHAR)
        return false;
    HWND w = msg.hwnd;
    TWinControl* c = nullptr;
    // When the loop stops on a match, w is the window of the control found, which may be an
    // ancestor of the one the message was meant for.
    for (; w && !(c = FindControl(w)); w = GetParent(w)) {
    }
    if (!c) return false;
    // The key is offered to the control as a CN_ notification first; a nonzero answer means it was
    // handled.
    return SendMessage(w, CN_BASE + m, msg.wParam, msg.lParam) != 0;
}

TControl* MouseControl() {
    return MouseInControl;
}

void TrackMouseControl() {
    TPoint p;
    GetCursorPos(&p);
    // Both coordinates negative counts as the mouse being over no control, so the old control
    // still gets its leave message.
    TControl* now = (p.X < 0 && p.Y < 0) ? nullptr : FindDragTarget(p, false);
    if (now == MouseInControl) return;
    TControl* old = MouseInControl;
    // Updated before any message goes out, so a handler that asks MouseControl already sees the
    // new control.
    MouseInControl = now;
    if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
    // The leave handler may have changed MouseInControl, for instance by tracking again; the enter
    // message is then skipped because now is out of date.
    if (now && MouseInControl == now) now->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(now));
}

} // namespace kvr_detail
