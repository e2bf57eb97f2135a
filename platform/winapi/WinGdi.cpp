// Device contexts and GDI objects.
#include <algorithm>
#include <cstring>

#include "winapi/GdiPrivate.h"

using namespace kvr_detail;
using namespace kvr_gdi;

namespace kvr_gdi {

// DeleteObject looks a handle up here before it dereferences it, so a handle already freed is
// answered with FALSE. The set is a local static so that it exists on first use, even during
// static initialisation.
std::unordered_set<const HGDIOBJ__*>& LiveObjects() {
    static std::unordered_set<const HGDIOBJ__*> live;
    return live;
}
// NewDC adds and FreeDC removes; ReleaseDC and DeleteDC consult the set before they touch the
// pointer.
std::unordered_set<const HDC__*>& LiveDCs() {
    static std::unordered_set<const HDC__*> live;
    return live;
}

// Right and bottom edges are exclusive, so rectangles that only touch do not overlap: 0..10 and
// 10..20 give Right 10 <= Left 10. Every empty result comes back as the same default rectangle,
// never as one with crossed edges.
TRect Intersect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (r.Right <= r.Left || r.Bottom <= r.Top) return {};
    return r;
}
bool Empty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// Adds the DC's combined shift to go from logical to device coordinates; GetClipBox subtracts the
// same shift to go back.
TRect ToDevice(HDC dc, const TRect& r) {
    return {r.Left + dc->Dx(), r.Top + dc->Dy(), r.Right + dc->Dx(), r.Bottom + dc->Dy()};
}
TGdiFont* MakeFont(const LOGFONT& log) {
    TGdiFont* font = NewObject<TGdiFont>();
    font->Log = log;
    // A caller's LOGFONT may fill the whole array, so the last byte is forced to zero before the
    // name is read as a string.
    font->Log.lfFaceName[LF_FACESIZE - 1] = 0;
    font->Request.Name = font->Log.lfFaceName[0] ? font->Log.lfFaceName : "MS Sans Serif";
    font->Request.Height = log.lfHeight;
    // The font request knows only bold or not bold: every weight from FW_SEMIBOLD up counts as
    // bold, so FW_MEDIUM does not.
    font->Request.Bold = log.lfWeight >= FW_SEMIBOLD;
    font->Request.Italic = log.lfItalic != 0;
    font->Request.Underline = log.lfUnderline != 0;
    font->Request.StrikeOut = log.lfStrikeOut != 0;
    return font;
}

LOGFONT MakeLogFont(const char* face, int height, int weight) {
    LOGFONT log;
    // strncpy writes no terminator when the name fills the space it is given; MakeFont sets the
    // last byte for that case.
    std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    log.lfHeight = height;
    log.lfWeight = weight;
    return log;
}

// The objects the system owns, built together on the first call of Stock. Their Stock flag makes
// DeleteObject refuse them, so one instance can be shared by all DCs.
struct TStockObjects {
    // Indexed by the stock constants. Slots the constructor does not fill stay null, and
    // GetStockObject returns that null. The bound 18 is repeated there and must change with this
    // one.
    HGDIOBJ Objects[18] = {};
    TGdiBitmap* DefaultBitmap = nullptr;
    HBRUSH SysBrushes[SystemColorCount] = {};
    TStockObjects() {
        auto brush = [](int style, COLORREF color) {
            TGdiBrush* b = NewObject<TGdiBrush>();
            b->Style = style;
            b->Color = color;
            b->Stock = true;
            return b;
        };
        auto pen = [](int style, COLORREF color) {
            TGdiPen* p = NewObject<TGdiPen>();
            p->Style = style;
            p->Color = color;
            p->Stock = true;
            return p;
        };
        auto font = [](const char* face, int height, int weight) {
            TGdiFont* f = MakeFont(MakeLogFont(face, height, weight));
            f->Stock = true;
            return f;
        };
        Objects[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
        Objects[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
        Objects[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
        Objects[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
        Objects[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
        Objects[NULL_BRUSH] = brush(BS_NULL, 0);
        Objects[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
        Objects[BLACK_PEN] = pen(PS_SOLID, 0);
        Objects[NULL_PEN] = pen(PS_NULL, 0);
        Objects[OEM_FIXED_FONT] = font("Terminal", 12, FW_NORMAL);
        Objects[ANSI_FIXED_FONT] = font("Courier", 13, FW_NORMAL);
        Objects[ANSI_VAR_FONT] = font("MS Sans Serif", 13, FW_NORMAL);
        Objects[SYSTEM_FONT] = font("System", 16, FW_BOLD);
        // Two indices share one font object here, so both give the same handle.
        Objects[DEVICE_DEFAULT_FONT] = Objects[SYSTEM_FONT];
        Objects[SYSTEM_FIXED_FONT] = font("Fixedsys", 15, FW_NORMAL);
        Objects[DEFAULT_GUI_FONT] = font("MS Sans Serif", -11, FW_NORMAL);
        DefaultBitmap = NewObject<TGdiBitmap>();
        // A memory DC draws on this single pixel until a real bitmap is selected into it.
        DefaultBitmap->Surface = TSurface(1, 1, 0);
        DefaultBitmap->Stock = true;
        for (int i = 0; i < SystemColorCount; ++i) {
            TGdiBrush* b = brush(BS_SOLID, GetSysColor(i));
            b->Named = true;
            // The name is the colour index with the top bit set, so index 5 becomes 0x80000005.
            // With Named set, the trace prints this name instead of the RGB value.
            b->Name = static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(i));
            SysBrushes[i] = b;
        }
    }
};

TStockObjects& Stock() {
    static TStockObjects* stock = new TStockObjects; // lives as long as the process
    return *stock;
}

TSurface& ScreenSurface() {
    // All screen DCs share this one surface, so what one of them draws is there for the next. It
    // is never deleted, so it stays valid during static destruction.
    static TSurface* screen = new TSurface(ScreenWidth, ScreenHeight, RGBToPixel(0, 128, 128));
    return *screen;
}

TWindowDCHook WindowDCHook = nullptr;

// Every DC starts with a font, a brush and a pen selected, so those pointers are never null. For a
// memory DC the surface argument is replaced by that of the default bitmap; DCs of the other kinds
// get no bitmap here.
HDC NewDC(HDC__::TKind kind, TSurface* surface) {
    HDC dc = new HDC__;
    dc->Kind = kind;
    dc->Surface = surface;
    TStockObjects& stock = Stock();
    dc->Font = static_cast<TGdiFont*>(stock.Objects[SYSTEM_FONT]);
    dc->Brush = static_cast<TGdiBrush*>(stock.Objects[WHITE_BRUSH]);
    dc->Pen = static_cast<TGdiPen*>(stock.Objects[BLACK_PEN]);
    // Selected counts the DCs and saved states that hold an object. Each count taken here is given
    // back by FreeDC or when another object is selected.
    dc->Font->Selected++;
    dc->Brush->Selected++;
    dc->Pen->Selected++;
    if (kind == HDC__::kMemory) {
        dc->Bitmap = stock.DefaultBitmap;
        dc->Bitmap->Selected++;
        // Surface points into the selected bitmap, so the two must change together; SelectObject
        // and RestoreDC keep to the same rule.
        dc->Surface = &dc->Bitmap->Surface;
    }
    LiveDCs().insert(dc);
    return dc;
}

void FreeDC(HDC dc) {
    LiveDCs().erase(dc);
    Unref(dc->Font);
    Unref(dc->Brush);
    Unref(dc->Pen);
    Unref(dc->Bitmap);
    // States that were saved but never restored hold references of their own. Without this loop
    // their objects would stay counted as selected, and DeleteObject would only mark them.
    for (const HDC__::TState& s : dc->Saved) {
        Unref(s.Font);
        Unref(s.Brush);
        Unref(s.Pen);
        Unref(s.Bitmap);
    }
    delete dc;
}
} // namespace kvr_gdi

// ---- Internals shared with the graphics layer.

TRect HDC__::DeviceClip() const {
    // Without a surface the area is empty. The stored clip is cut to the surface on each query, so
    // Clip itself may reach beyond the surface.
    TRect r{0, 0, Surface ? Surface->Width : 0, Surface ? Surface->Height : 0};
    return HasClip ? Intersect(r, Clip) : r;
}

namespace kvr_detail {

const TFontFace& TGdiFont::GetFace() {
    // The face is looked up on first use and then kept, so a change to Request after that has no
    // effect on this font.
    if (!Face) Face = &TFontEngine::Instance().Face(Request);
    return *Face;
}

// This cast and the two below give nullptr for a null handle and for an object of another kind,
// which lets callers use them as the type test.
TGdiBitmap* AsBitmap(HGDIOBJ object) {
    return dynamic_cast<TGdiBitmap*>(object);
}
TGdiFont* AsFont(HGDIOBJ object) {
    return dynamic_cast<TGdiFont*>(object);
}
TGdiBrush* AsBrush(HGDIOBJ object) {
    return dynamic_cast<TGdiBrush*>(object);
}
} // namespace kvr_detail

TSurface* GetDCSurface(HDC dc) {
    return dc ? dc->Surface : nullptr;
}

// ---- Objects.

HFONT CreateFontIndirect(const LOGFONT* logFont) {
    return logFont ? MakeFont(*logFont) : nullptr;
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    // A null name is passed on as an empty one, which MakeFont turns into "MS Sans Serif".
    LOGFONT log = MakeLogFont(faceName ? faceName : "", height, weight);
    log.lfWidth = width;
    log.lfEscapement = escapement;
    log.lfOrientation = orientation;
    log.lfItalic = static_cast<BYTE>(italic);
    log.lfUnderline = static_cast<BYTE>(underline);
    log.lfStrikeOut = static_cast<BYTE>(strikeOut);
    log.lfCharSet = static_cast<BYTE>(charSet);
    log.lfOutPrecision = static_cast<BYTE>(outPrecision);
    log.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    log.lfQuality = static_cast<BYTE>(quality);
    log.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    return MakeFont(log);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    TGdiBrush* b = NewObject<TGdiBrush>();
    b->Color = color & 0xFFFFFF;
    return b;
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    TGdiBrush* b = NewObject<TGdiBrush>();
    b->Style = BS_HATCHED;
    // Clamping keeps the index within the six hatch patterns: 9 becomes 5, -1 becomes 0.
    b->Hatch = std::clamp(hatch, 0, 5);
    b->Color = color & 0xFFFFFF;
    return b;
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    TGdiBitmap* bmp = AsBitmap(bitmap);
    // A null handle, or one that is not a bitmap, makes no brush.
    if (!bmp) return nullptr;
    TGdiBrush* b = NewObject<TGdiBrush>();
    b->Style = BS_PATTERN;
    b->Pattern = bmp->Surface;
    return b;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush) {
    if (!logBrush) return nullptr;
    // The style decides how lbHatch is read: as a pattern index for BS_HATCHED, as a bitmap handle
    // for BS_PATTERN. Any style not listed makes a solid brush.
    switch (logBrush->lbStyle) {
    case BS_NULL: {
        TGdiBrush* b = NewObject<TGdiBrush>();
        b->Style = BS_NULL;
        return b;
    }
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(logBrush->lbHatch), logBrush->lbColor);
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(logBrush->lbHatch));
    default:
        return CreateSolidBrush(logBrush->lbColor);
    }
}

HPEN CreatePen(int style, int width, COLORREF color) {
    TGdiPen* p = NewObject<TGdiPen>();
    p->Style = std::clamp(style, 0, 6);
    // A width of 0 or less gives a pen one unit wide.
    p->Width = std::max(1, width);
    p->Color = color & 0xFFFFFF;
    return p;
}

HBITMAP CreateBitmap(int width, int height, UINT /*planes*/, UINT /*bitsPerPixel*/,
                     const void* bits) {
    // The product is taken in 64 bits, since 65536 x 65536 would overflow an int before it could
    // be compared. The limit is 2^28 pixels, so 16384 x 16384 is the largest square accepted. A
    // width or height of zero is allowed and gives a bitmap without pixels.
    if (width < 0 || height < 0 || static_cast<int64_t>(width) * height > (1 << 28)) return nullptr;
    TGdiBitmap* b = NewObject<TGdiBitmap>();
    b->Surface = TSurface(width, height, 0);
    // The planes and depth arguments are ignored, so bits must hold width x height values in
    // TPixel format, row after row without padding.
    if (bits && width && height)
        std::memcpy(b->Surface.Pixels.data(), bits, b->Surface.Pixels.size() * sizeof(TPixel));
    return b;
}

HBITMAP CreateCompatibleBitmap(HDC /*dc*/, int width, int height) {
    // The DC plays no part, because all bitmaps here have the same pixel format.
    return CreateBitmap(width, height, 1, 32, nullptr);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    TGdiRegion* r = NewObject<TGdiRegion>();
    // A region is a single rectangle; it is stored as given and not tested for being empty.
    r->Bounds = {left, top, right, bottom};
    return r;
}
HRGN CreateRectRgnIndirect(const TRect* r) {
    return r ? CreateRectRgn(r->Left, r->Top, r->Right, r->Bottom) : nullptr;
}

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index >= 18) return nullptr;
    return Stock().Objects[index];
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= SystemColorCount) return nullptr;
    return Stock().SysBrushes[index];
}

BOOL DeleteObject(HGDIOBJ object) {
    // The lookup must come before the cast, because dynamic_cast reads the object and a freed one
    // must not be read.
    if (!object || !LiveObjects().count(object)) return FALSE;
    TGdiCommon* common = dynamic_cast<TGdiCommon*>(object);
    // Doomed is tested so that a second delete of an object still in use returns FALSE.
    if (!common || common->Stock || common->Doomed) return FALSE;
    // A DC or a saved state still points at the object, so it is marked instead of freed. The
    // caller gets TRUE, as for a real delete.
    if (common->Selected > 0) {
        common->Doomed = true;
        return TRUE;
    }
    LiveObjects().erase(object);
    delete object;
    return TRUE;
}

// Returns the size needed when the buffer is null, the size written on success, and 0 when the
// buffer is too small. Bitmaps, fonts and brushes are answered; a pen or a region gives 0.
int GetObject(HGDIOBJ object, int size, void* buffer) {
    if (!object) return 0;
    if (TGdiBitmap* b = AsBitmap(object)) {
        if (!buffer) return sizeof(BITMAP);
        if (size < static_cast<int>(sizeof(BITMAP))) return 0;
        BITMAP bm;
        bm.bmWidth = b->Surface.Width;
        bm.bmHeight = b->Surface.Height;
        // Four bytes per pixel and no padding: a width of 10 gives 40.
        bm.bmWidthBytes = b->Surface.Width * 4;
        // Points at the bitmap's own pixels, not at a copy, so writing through it changes the
        // bitmap and it must not be used once the bitmap is gone.
        bm.bmBits = b->Surface.Pixels.data();
        std::memcpy(buffer, &bm, sizeof bm);
        return sizeof(BITMAP);
    }
    if (TGdiFont* f = AsFont(object)) {
        if (!buffer) return sizeof(LOGFONT);
        if (size < static_cast<int>(sizeof(LOGFONT))) return 0;
        std::memcpy(buffer, &f->Log, sizeof(LOGFONT));
        return sizeof(LOGFONT);
    }
    if (TGdiBrush* b = AsBrush(object)) {
        if (!buffer) return sizeof(LOGBRUSH);
        if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
        LOGBRUSH lb;
        lb.lbStyle = static_cast<UINT>(b->Style);
        lb.lbColor = b->Color;
        lb.lbHatch = static_cast<uintptr_t>(b->Hatch);
        std::memcpy(buffer, &lb, sizeof lb);
        return sizeof(LOGBRUSH);
    }
    return 0;
}

TSurface* GetBitmapSurface(HBITMAP bitmap) {
    TGdiBitmap* b = AsBitmap(bitmap);
    return b ? &b->Surface : nullptr;
}

// ---- Device contexts.

HDC GetDC(HWND window) {
    // The hook may decline a window by returning null; the call then falls back to a DC on the
    // whole screen, as it does for a null window.
    if (window && WindowDCHook)
        if (HDC dc = WindowDCHook(window)) return dc;
    return NewDC(HDC__::kScreen, &ScreenSurface());
}

void SetWindowDCHook(TWindowDCHook hook) {
    WindowDCHook = hook;
}

// Frees the DC just as DeleteDC does, so the handle must not be used afterwards. A second release
// finds it gone from LiveDCs and returns 0.
int ReleaseDC(HWND /*window*/, HDC dc) {
    if (!dc || !LiveDCs().count(dc)) return 0;
    FreeDC(dc);
    return 1;
}

HDC CreateCompatibleDC(HDC /*dc*/) {
    return NewDC(HDC__::kMemory, nullptr);
}

BOOL DeleteDC(HDC dc) {
    if (!dc || !LiveDCs().count(dc)) return FALSE;
    FreeDC(dc);
    return TRUE;
}

HDC CreateSurfaceDC(TSurface* surface) {
    // The DC keeps the bare pointer, so the surface must outlive it.
    return NewDC(HDC__::kSurface, surface);
}

int SaveDC(HDC dc) {
    if (!dc) return 0;
    // The values are matched to TState by position, so their order must follow its fields. The
    // attached trace is not among them and therefore survives a RestoreDC.
    dc->Saved.push_back({dc->Font, dc->Brush, dc->Pen, dc->Bitmap, dc->BkColor, dc->TextColor,
                         dc->BkMode, dc->Rop2, dc->TextAlign, dc->Pos, dc->WindowOrg,
                         dc->ViewportOrg, dc->BrushOrg, dc->HasClip, dc->Clip, dc->TextColorNamed,
                         dc->TextColorName});
    // The saved state refers to the same objects as the DC, so each needs a second count;
    // otherwise selecting another object could release one the state still needs.
    dc->Font->Selected++;
    dc->Brush->Selected++;
    dc->Pen->Selected++;
    if (dc->Bitmap) dc->Bitmap->Selected++;
    // The depth doubles as the handle for RestoreDC: the first save returns 1.
    return static_cast<int>(dc->Saved.size());
}

BOOL RestoreDC(HDC dc, int savedDC) {
    if (!dc) return FALSE;
    const int count = static_cast<int>(dc->Saved.size());
    // Negative values count back from the newest state: with three saved, -1 gives 3 + 1 - 1 = 3
    // and -3 gives 1. A positive value is the level SaveDC returned.
    const int level = savedDC < 0 ? count + 1 + savedDC : savedDC;
    // Zero and levels that do not exist are refused before anything changes.
    if (level < 1 || level > count) return FALSE;
    // Restoring a level also discards the newer ones: with three saved, level 2 pops two states
    // and leaves one.
    while (static_cast<int>(dc->Saved.size()) >= level) {
        HDC__::TState s = dc->Saved.back();
        dc->Saved.pop_back();
        // Only the current objects are released. The counts taken by SaveDC pass to the DC
        // together with the pointers, so nothing is incremented below.
        Unref(dc->Font);
        Unref(dc->Brush);
        Unref(dc->Pen);
        Unref(dc->Bitmap);
        dc->Font = s.Font;
        dc->Brush = s.Brush;
        dc->Pen = s.Pen;
        dc->Bitmap = s.Bitmap;
        // A DC without a bitmap keeps the surface it was created with.
        if (dc->Bitmap) dc->Surface = &dc->Bitmap->Surface;
        dc->BkColor = s.BkColor;
        dc->TextColor = s.TextColor;
        dc->BkMode = s.BkMode;
        dc->Rop2 = s.Rop2;
        dc->TextAlign = s.TextAlign;
        dc->Pos = s.Pos;
        dc->WindowOrg = s.WindowOrg;
        dc->ViewportOrg = s.ViewportOrg;
        dc->BrushOrg = s.BrushOrg;
        dc->HasClip = s.HasClip;
        dc->Clip = s.Clip;
        dc->TextColorNamed = s.TextColorNamed;
        dc->TextColorName = s.TextColorName;
    }
    return TRUE;
}

// Finds the object's kind by trying the casts in turn and returns the object it replaces, so that
// the caller can select it back.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (!dc || !object) return nullptr;
    if (TGdiFont* f = AsFont(object)) {
        HGDIOBJ old = dc->Font;
        // Counted up before the old one is released: selecting the current font again goes from 1
        // to 2 and back to 1, never through 0. The brush and pen branches keep the same order.
        f->Selected++;
        Unref(dc->Font);
        dc->Font = f;
        return old;
    }
    if (TGdiBrush* b = AsBrush(object)) {
        HGDIOBJ old = dc->Brush;
        b->Selected++;
        Unref(dc->Brush);
        dc->Brush = b;
        return old;
    }
    if (TGdiPen* p = dynamic_cast<TGdiPen*>(object)) {
        HGDIOBJ old = dc->Pen;
        p->Selected++;
        Unref(dc->Pen);
        dc->Pen = p;
        return old;
    }
    if (TGdiBitmap* b = AsBitmap(object)) {
        if (dc->Kind != HDC__::kMemory) return nullptr;
        // Must come before the next test, which would refuse the DC's own bitmap because its count
        // is already above zero.
        if (b == dc->Bitmap) return b;
        // Stock bitmaps are exempt, since every new memory DC holds the same default one.
        if (b->Selected > 0 && !b->Stock) return nullptr; // a bitmap lives in one DC at a time
        HGDIOBJ old = dc->Bitmap;
        b->Selected++;
        Unref(dc->Bitmap);
        dc->Bitmap = b;
        dc->Surface = &b->Surface;
        return old;
    }
    if (TGdiRegion* r = dynamic_cast<TGdiRegion*>(object)) {
        // Only the region's rectangle is taken over, so it gets no count and may be deleted at
        // once. The value returned is a region code cast to a handle, not an object to select
        // back.
        SelectClipRgn(dc, r);
        return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(SIMPLEREGION));
    }
    return nullptr;
}

// Takes no count, so the handle is only sure to last while the object stays selected.
HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN:
        return dc->Pen;
    case OBJ_BRUSH:
        return dc->Brush;
    case OBJ_FONT:
        return dc->Font;
    case OBJ_BITMAP:
        return dc->Bitmap;
    default:
        return nullptr;
    }
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    if (!dc) return CLR_INVALID;
    const COLORREF old = dc->BkColor;
    dc->BkColor = color & 0xFFFFFF;
    return old;
}
COLORREF GetBkColor(HDC dc) {
    return dc ? dc->BkColor : CLR_INVALID;
}
int SetBkMode(HDC dc, int mode) {
    // An unknown mode changes nothing and returns 0, the same answer as for a null DC.
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    const int old = dc->BkMode;
    dc->BkMode = mode;
    return old;
}
int GetBkMode(HDC dc) {
    return dc ? dc->BkMode : 0;
}
COLORREF SetTextColor(HDC dc, COLORREF color) {
    if (!dc) return CLR_INVALID;
    const COLORREF old = dc->TextColor;
    dc->TextColor = color & 0xFFFFFF;
    // A plain colour drops the name given by NameTextColor; otherwise the trace would go on
    // printing the old name for the new value.
    dc->TextColorNamed = false;
    return old;
}
COLORREF GetTextColor(HDC dc) {
    return dc ? dc->TextColor : CLR_INVALID;
}
int SetROP2(HDC dc, int mode) {
    if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
    const int old = dc->Rop2;
    dc->Rop2 = mode;
    return old;
}
int GetROP2(HDC dc) {
    return dc ? dc->Rop2 : 0;
}
UINT SetTextAlign(HDC dc, UINT align) {
    // Failure is all bits set, because 0 is a valid alignment (left and top).
    if (!dc) return 0xFFFFFFFF;
    const UINT old = dc->TextAlign;
    dc->TextAlign = align;
    return old;
}
UINT GetTextAlign(HDC dc) {
    return dc ? dc->TextAlign : 0xFFFFFFFF;
}

namespace {
// The old origin is handed out before it is overwritten; previous may be null when the caller does
// not want it.
BOOL SetOrigin(TPoint& field, int x, int y, TPoint* previous) {
    if (previous) *previous = field;
    field = {x, y};
    return TRUE;
}
} // namespace

BOOL SetBrushOrgEx(HDC dc, int x, int y, TPoint* previous) {
    return dc ? SetOrigin(dc->BrushOrg, x, y, previous) : FALSE;
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, TPoint* previous) {
    return dc ? SetOrigin(dc->WindowOrg, x, y, previous) : FALSE;
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, TPoint* previous) {
    return dc ? SetOrigin(dc->ViewportOrg, x, y, previous) : FALSE;
}
BOOL GetWindowOrgEx(HDC dc, TPoint* origin) {
    if (!dc || !origin) return FALSE;
    *origin = dc->WindowOrg;
    return TRUE;
}
BOOL GetViewportOrgEx(HDC dc, TPoint* origin) {
    if (!dc || !origin) return FALSE;
    *origin = dc->ViewportOrg;
    return TRUE;
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* previous) {
    // The sum is formed from the current origin before SetOrigin replaces it: (10,5) moved by
    // (3,-2) becomes (13,3).
    return dc ? SetOrigin(dc->ViewportOrg, dc->ViewportOrg.X + dx, dc->ViewportOrg.Y + dy, previous)
              : FALSE;
}
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, TPoint* previous) {
    return dc ? SetOrigin(dc->WindowOrg, dc->WindowOrg.X + dx, dc->WindowOrg.Y + dy, previous)
              : FALSE;
}

// ---- Clipping.

int GetClipBox(HDC dc, TRect* r) {
    if (!dc || !r) return ERROR;
    // The clip is held in device coordinates, so the shift is taken off for the caller: device
    // 100..200 with a shift of 30 is reported as 70..170. The rectangle is written even when the
    // area is empty.
    const TRect c = dc->DeviceClip();
    *r = {c.Left - dc->Dx(), c.Top - dc->Dy(), c.Right - dc->Dx(), c.Bottom - dc->Dy()};
    return Empty(c) ? NULLREGION : SIMPLEREGION;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    if (!dc) return ERROR;
    const TRect d = ToDevice(dc, {left, top, right, bottom});
    // DeviceClip has to be read before HasClip is set, since a DC without a clip may still hold an
    // old rectangle in Clip. The result can only shrink: on a 100 x 100 surface with no shift,
    // 50,50,150,150 leaves 50,50,100,100.
    dc->Clip = Intersect(dc->DeviceClip(), d);
    dc->HasClip = true;
    return Empty(dc->Clip) ? NULLREGION : SIMPLEREGION;
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    if (!dc) return ERROR;
    // One rectangle per DC: the part left is kept only when the excluded band spans a side.
    const TRect c = dc->DeviceClip();
    // Cutting the excluded rectangle to the clip first means that its edges never lie outside
    // those of c, so the tests below in effect ask whether the edges coincide.
    const TRect e = Intersect(c, ToDevice(dc, {left, top, right, bottom}));
    if (Empty(e)) return Empty(c) ? NULLREGION : SIMPLEREGION;
    TRect r = c;
    // The band covers the full height, so it can be cut off at the left or right. From 0..100,
    // excluding 0..30 leaves 30..100; excluding 40..60 would leave two pieces, so COMPLEXREGION is
    // returned and the clip stays as it was.
    if (e.Top <= c.Top && e.Bottom >= c.Bottom) {
        if (e.Left <= c.Left)
            r.Left = e.Right;
        else if (e.Right >= c.Right)
            r.Right = e.Left;
        else
            return COMPLEXREGION;
    } else if (e.Left <= c.Left && e.Right >= c.Right) {
        if (e.Top <= c.Top)
            r.Top = e.Bottom;
        else if (e.Bottom >= c.Bottom)
            r.Bottom = e.Top;
        else
            return COMPLEXREGION;
    } else {
        // A corner or a hole would leave a shape that is no rectangle, so the clip is not changed.
        return COMPLEXREGION;
    }
    // Excluding the whole clip moves Left onto Right; that result is stored as the default empty
    // rectangle.
    dc->Clip = Empty(r) ? TRect{} : r;
    dc->HasClip = true;
    return Empty(dc->Clip) ? NULLREGION : SIMPLEREGION;
}

int SelectClipRgn(HDC dc, HRGN region) {
    if (!dc) return ERROR;
    // A null region removes the clip, so drawing is limited by the surface alone.
    if (!region) {
        dc->HasClip = false;
        return SIMPLEREGION;
    }
    TGdiRegion* r = dynamic_cast<TGdiRegion*>(static_cast<HGDIOBJ>(region));
    if (!r) return ERROR;
    dc->HasClip = true;
    // Replaces the old clip rather than intersecting with it. The bounds are taken as device
    // coordinates, so the DC's origins do not shift them, unlike in IntersectClipRect.
    dc->Clip = r->Bounds;
    // Judged after cutting to the surface: a region that lies wholly outside it gives NULLREGION.
    return Empty(dc->DeviceClip()) ? NULLREGION : SIMPLEREGION;
}
