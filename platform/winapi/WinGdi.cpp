// Device contexts, GDI objects and the drawing calls.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "graphics/Graphics.h"
#include "winapi/WinGdiInternal.h"

using namespace kvr_detail;

namespace {

// "x1,y1,x2,y2,..."
std::string TracePoints(const TPoint* points, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += (i ? "," : "") + std::to_string(points[i].X) + "," + std::to_string(points[i].Y);
    return out;
}

std::unordered_set<const HGDIOBJ__*>& LiveObjects() {
    static std::unordered_set<const HGDIOBJ__*> live;
    return live;
}
std::unordered_set<const HDC__*>& LiveDCs() {
    static std::unordered_set<const HDC__*> live;
    return live;
}

// Lets go of a selected object; one deleted meanwhile is freed now.
template <class T> void Unref(T* object) {
    if (!object) return;
    if (--object->Selected == 0 && object->Doomed) {
        LiveObjects().erase(object);
        delete object;
    }
}

template <class T> T* NewObject() {
    T* object = new T;
    LiveObjects().insert(object);
    return object;
}

TRect Intersect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (r.Right <= r.Left || r.Bottom <= r.Top) return {};
    return r;
}
bool Empty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

TRect ToDevice(HDC dc, const TRect& r) {
    return {r.Left + dc->Dx(), r.Top + dc->Dy(), r.Right + dc->Dx(), r.Bottom + dc->Dy()};
}

TPixel Rop2(int mode, TPixel dst, TPixel pen) {
    TPixel r;
    switch (mode) {
    case R2_BLACK:
        r = 0;
        break;
    case R2_WHITE:
        r = 0xFFFFFF;
        break;
    case R2_NOP:
        r = dst;
        break;
    case R2_NOT:
        r = ~dst;
        break;
    case R2_NOTCOPYPEN:
        r = ~pen;
        break;
    case R2_XORPEN:
        r = dst ^ pen;
        break;
    case R2_NOTXORPEN:
        r = ~(dst ^ pen);
        break;
    case R2_MASKPEN:
        r = dst & pen;
        break;
    case R2_NOTMASKPEN:
        r = ~(dst & pen);
        break;
    case R2_MERGEPEN:
        r = dst | pen;
        break;
    case R2_NOTMERGEPEN:
        r = ~(dst | pen);
        break;
    case R2_MASKNOTPEN:
        r = dst & ~pen;
        break;
    case R2_MASKPENNOT:
        r = pen & ~dst;
        break;
    case R2_MERGENOTPEN:
        r = dst | ~pen;
        break;
    case R2_MERGEPENNOT:
        r = pen | ~dst;
        break;
    default:
        r = pen;
        break;
    }
    return r & 0xFFFFFF;
}

// The 8 x 8 hatch patterns: bit x of row y set where the hatch line is.
uint8_t HatchRow(int hatch, int y) {
    switch (hatch) {
    case HS_HORIZONTAL:
        return y == 7 ? 0xFF : 0x00;
    case HS_VERTICAL:
        return 0x80;
    case HS_FDIAGONAL:
        return static_cast<uint8_t>(1u << y);
    case HS_BDIAGONAL:
        return static_cast<uint8_t>(1u << (7 - y));
    case HS_CROSS:
        return y == 7 ? 0xFF : 0x80;
    case HS_DIAGCROSS:
        return static_cast<uint8_t>((1u << y) | (1u << (7 - y)));
    default:
        return 0;
    }
}

void FillSolid(TSurface& s, const TRect& r, TPixel p) {
    for (int y = r.Top; y < r.Bottom; ++y) {
        FillPixels(s.Row(y) + r.Left, static_cast<size_t>(std::max(0, r.Right - r.Left)), p);
    }
}

// Fills the device rectangle (already clipped) with a brush.
void FillBrush(HDC dc, const TRect& r, const TGdiBrush* brush) {
    if (!brush || Empty(r)) return;
    TSurface& s = *dc->Surface;
    switch (brush->Style) {
    case BS_SOLID:
        FillSolid(s, r, ColorRefToPixel(brush->Color));
        break;
    case BS_HATCHED: {
        const TPixel fg = ColorRefToPixel(brush->Color);
        const TPixel bg = ColorRefToPixel(dc->BkColor);
        const bool opaque = dc->BkMode == OPAQUE;
        for (int y = r.Top; y < r.Bottom; ++y) {
            const uint8_t bits = HatchRow(brush->Hatch, (y - dc->BrushOrg.Y) & 7);
            TPixel* row = s.Row(y);
            for (int x = r.Left; x < r.Right; ++x) {
                if ((bits >> ((x - dc->BrushOrg.X) & 7)) & 1)
                    row[x] = fg;
                else if (opaque)
                    row[x] = bg;
            }
        }
        break;
    }
    case BS_PATTERN: {
        const TSurface& p = brush->Pattern;
        if (p.Width <= 0 || p.Height <= 0) break;
        for (int y = r.Top; y < r.Bottom; ++y) {
            int py = (y - dc->BrushOrg.Y) % p.Height;
            if (py < 0) py += p.Height;
            const TPixel* prow = p.Row(py);
            TPixel* row = s.Row(y);
            for (int x = r.Left; x < r.Right; ++x) {
                int px = (x - dc->BrushOrg.X) % p.Width;
                if (px < 0) px += p.Width;
                row[x] = prow[px];
            }
        }
        break;
    }
    default:
        break; // BS_NULL
    }
}

void FillBrushClipped(HDC dc, const TRect& device, const TGdiBrush* brush) {
    FillBrush(dc, Intersect(device, dc->DeviceClip()), brush);
}

void PlotPen(HDC dc, const TRect& clip, int x, int y, int width, TPixel color) {
    TRect r{x - (width - 1) / 2, y - (width - 1) / 2, 0, 0};
    r.Right = r.Left + width;
    r.Bottom = r.Top + width;
    r = Intersect(r, clip);
    TSurface& s = *dc->Surface;
    for (int py = r.Top; py < r.Bottom; ++py) {
        TPixel* row = s.Row(py);
        if (dc->Rop2 == R2_COPYPEN)
            FillPixels(row + r.Left, static_cast<size_t>(std::max(0, r.Right - r.Left)), color);
        else
            for (int px = r.Left; px < r.Right; ++px)
                row[px] = Rop2(dc->Rop2, row[px], color);
    }
}

// Dash patterns of the styled pens, on and off lengths in pixels.
const std::vector<int>& DashPattern(int style) {
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3}, solid{};
    switch (style) {
    case PS_DASH:
        return dash;
    case PS_DOT:
        return dot;
    case PS_DASHDOT:
        return dashDot;
    case PS_DASHDOTDOT:
        return dashDotDot;
    default:
        return solid;
    }
}

// A line in device coordinates from (x0, y0) up to but excluding (x1, y1).
void PenLine(HDC dc, int x0, int y0, int x1, int y1) {
    const TGdiPen* pen = dc->Pen;
    if (!pen || pen->Style == PS_NULL) return;
    const TRect clip = dc->DeviceClip();
    if (Empty(clip)) return;
    const TPixel color = ColorRefToPixel(pen->Color);
    const TPixel bk = ColorRefToPixel(dc->BkColor);
    const int width = std::max(1, pen->Width);
    const std::vector<int>& dashes = width == 1 ? DashPattern(pen->Style) : DashPattern(PS_SOLID);
    int total = 0;
    for (int d : dashes)
        total += d;
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const int steps = std::max(dx, dy);
    int err = dx - dy;
    int x = x0, y = y0;
    for (int i = 0; i < steps; ++i) {
        bool on = true;
        if (total) {
            int phase = i % total, segment = 0;
            while (phase >= dashes[static_cast<size_t>(segment)])
                phase -= dashes[static_cast<size_t>(segment++)];
            on = segment % 2 == 0;
        }
        if (on)
            PlotPen(dc, clip, x, y, width, color);
        else if (dc->BkMode == OPAQUE)
            PlotPen(dc, clip, x, y, 1, bk);
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

TGdiFont* MakeFont(const LOGFONT& log) {
    TGdiFont* font = NewObject<TGdiFont>();
    font->Log = log;
    font->Log.lfFaceName[LF_FACESIZE - 1] = 0;
    font->Request.Name = font->Log.lfFaceName[0] ? font->Log.lfFaceName : "MS Sans Serif";
    font->Request.Height = log.lfHeight;
    font->Request.Bold = log.lfWeight >= FW_SEMIBOLD;
    font->Request.Italic = log.lfItalic != 0;
    font->Request.Underline = log.lfUnderline != 0;
    font->Request.StrikeOut = log.lfStrikeOut != 0;
    return font;
}

LOGFONT MakeLogFont(const char* face, int height, int weight) {
    LOGFONT log;
    std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    log.lfHeight = height;
    log.lfWeight = weight;
    return log;
}

struct TStockObjects {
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
        Objects[DEVICE_DEFAULT_FONT] = Objects[SYSTEM_FONT];
        Objects[SYSTEM_FIXED_FONT] = font("Fixedsys", 15, FW_NORMAL);
        Objects[DEFAULT_GUI_FONT] = font("MS Sans Serif", -11, FW_NORMAL);
        DefaultBitmap = NewObject<TGdiBitmap>();
        DefaultBitmap->Surface = TSurface(1, 1, 0);
        DefaultBitmap->Stock = true;
        for (int i = 0; i < SystemColorCount; ++i) {
            TGdiBrush* b = brush(BS_SOLID, GetSysColor(i));
            b->Named = true;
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
    static TSurface* screen = new TSurface(ScreenWidth, ScreenHeight, RGBToPixel(0, 128, 128));
    return *screen;
}

TWindowDCHook WindowDCHook = nullptr;

HDC NewDC(HDC__::TKind kind, TSurface* surface) {
    HDC dc = new HDC__;
    dc->Kind = kind;
    dc->Surface = surface;
    TStockObjects& stock = Stock();
    dc->Font = static_cast<TGdiFont*>(stock.Objects[SYSTEM_FONT]);
    dc->Brush = static_cast<TGdiBrush*>(stock.Objects[WHITE_BRUSH]);
    dc->Pen = static_cast<TGdiPen*>(stock.Objects[BLACK_PEN]);
    dc->Font->Selected++;
    dc->Brush->Selected++;
    dc->Pen->Selected++;
    if (kind == HDC__::kMemory) {
        dc->Bitmap = stock.DefaultBitmap;
        dc->Bitmap->Selected++;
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
    for (const HDC__::TState& s : dc->Saved) {
        Unref(s.Font);
        Unref(s.Brush);
        Unref(s.Pen);
        Unref(s.Bitmap);
    }
    delete dc;
}

bool Traced(HDC dc) {
    return dc && dc->Trace;
}

std::string R4(int a, int b, int c, int d) {
    return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
           std::to_string(d);
}

const char* BlitRopName(DWORD rop) {
    switch (rop) {
    case SRCCOPY:
        return "SRCCOPY";
    case SRCPAINT:
        return "SRCPAINT";
    case SRCAND:
        return "SRCAND";
    case SRCINVERT:
        return "SRCINVERT";
    case NOTSRCCOPY:
        return "NOTSRCCOPY";
    case PATCOPY:
        return "PATCOPY";
    case PATINVERT:
        return "PATINVERT";
    case DSTINVERT:
        return "DSTINVERT";
    case BLACKNESS:
        return "BLACKNESS";
    case WHITENESS:
        return "WHITENESS";
    default:
        return "ROP";
    }
}

TPixel BlitOp(DWORD rop, TPixel dst, TPixel src, TPixel pat) {
    switch (rop) {
    case SRCCOPY:
        return src;
    case SRCPAINT:
        return dst | src;
    case SRCAND:
        return dst & src;
    case SRCINVERT:
        return dst ^ src;
    case SRCERASE:
        return src & ~dst & 0xFFFFFF;
    case NOTSRCCOPY:
        return ~src & 0xFFFFFF;
    case NOTSRCERASE:
        return ~(dst | src) & 0xFFFFFF;
    case MERGEPAINT:
        return (dst | ~src) & 0xFFFFFF;
    case PATCOPY:
        return pat;
    case PATINVERT:
        return dst ^ pat;
    case DSTINVERT:
        return ~dst & 0xFFFFFF;
    case BLACKNESS:
        return 0;
    case WHITENESS:
        return 0xFFFFFF;
    default:
        return src;
    }
}

// Draws text with the DC's font, colours and background mode; device coordinates.
int DrawTextRun(HDC dc, int x, int y, const TRect* clipRect, const char* text, size_t count,
                const int* dx) {
    const TFontFace& face = dc->Font->GetFace();
    std::string_view run(text, count);
    int width = 0;
    if (dx)
        for (size_t i = 0; i < count; ++i)
            width += dx[i];
    else
        width = face.TextWidth(run);
    const TFontMetrics& m = face.Metrics();
    const UINT h = dc->TextAlign & (TA_CENTER | TA_RIGHT);
    if (h == TA_CENTER)
        x -= width / 2;
    else if (h == TA_RIGHT)
        x -= width;
    const UINT v = dc->TextAlign & TA_BASELINE;
    if (v == TA_BASELINE)
        y -= m.Ascent;
    else if (v == TA_BOTTOM)
        y -= m.Height;
    TRect clip = dc->DeviceClip();
    if (clipRect) clip = Intersect(clip, *clipRect);
    if (Empty(clip)) return width;
    if (dc->BkMode == OPAQUE)
        FillSolid(*dc->Surface, Intersect(TRect{x, y, x + width, y + m.Height}, clip),
                  ColorRefToPixel(dc->BkColor));
    const TIntRect c{clip.Left, clip.Top, clip.Right, clip.Bottom};
    const TPixel color = ColorRefToPixel(dc->TextColor);
    if (!dx) {
        face.DrawText(*dc->Surface, c, x, y, color, run);
    } else {
        int cx = x;
        for (size_t i = 0; i < count; ++i) {
            face.DrawText(*dc->Surface, c, cx, y, color, run.substr(i, 1));
            cx += dx[i];
        }
    }
    return width;
}

} // namespace

// ---- Internals shared with the graphics layer.

TRect HDC__::DeviceClip() const {
    TRect r{0, 0, Surface ? Surface->Width : 0, Surface ? Surface->Height : 0};
    return HasClip ? Intersect(r, Clip) : r;
}

namespace kvr_detail {

const TFontFace& TGdiFont::GetFace() {
    if (!Face) Face = &TFontEngine::Instance().Face(Request);
    return *Face;
}

TGdiBitmap* AsBitmap(HGDIOBJ object) {
    return dynamic_cast<TGdiBitmap*>(object);
}
TGdiFont* AsFont(HGDIOBJ object) {
    return dynamic_cast<TGdiFont*>(object);
}
TGdiBrush* AsBrush(HGDIOBJ object) {
    return dynamic_cast<TGdiBrush*>(object);
}

void NameTextColor(HDC dc, int32_t color) {
    dc->TextColorNamed = true;
    dc->TextColorName = color;
}

void DrawSurface(HDC dc, const TRect& dst, const TSurface& src, const TRect& srcRect,
                 const std::vector<uint8_t>* mask, const TPixel* transparentColor,
                 const char* traceName) {
    if (!dc) return;
    if (traceName && Traced(dc))
        TraceLine(dc, std::string(traceName) + "(" + R4(dst.Left, dst.Top, dst.Right, dst.Bottom) +
                          ")");
    const int w = dst.Right - dst.Left, h = dst.Bottom - dst.Top;
    const int sw = srcRect.Right - srcRect.Left, sh = srcRect.Bottom - srcRect.Top;
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    const TRect d = ToDevice(dc, dst);
    const TRect clip = Intersect(d, dc->DeviceClip());
    if (Empty(clip)) return;
    const bool useMask = mask && mask->size() == src.Pixels.size();
    TSurface& out = *dc->Surface;
    for (int y = clip.Top; y < clip.Bottom; ++y) {
        const int sy = srcRect.Top + static_cast<int>(static_cast<int64_t>(y - d.Top) * sh / h);
        if (sy < 0 || sy >= src.Height) continue;
        const TPixel* srow = src.Row(sy);
        const uint8_t* mrow =
            useMask ? mask->data() + static_cast<size_t>(sy) * src.Width : nullptr;
        TPixel* row = out.Row(y);
        if (sw == w && !mrow && !transparentColor) {
            int x0 = clip.Left, sx0 = srcRect.Left + (clip.Left - d.Left);
            int x1 = clip.Right;
            if (sx0 < 0) {
                x0 -= sx0;
                sx0 = 0;
            }
            x1 = std::min(x1, x0 + (src.Width - sx0));
            if (x1 > x0)
                std::memcpy(row + x0, srow + sx0, static_cast<size_t>(x1 - x0) * sizeof(TPixel));
            continue;
        }
        for (int x = clip.Left; x < clip.Right; ++x) {
            const int sx =
                srcRect.Left + static_cast<int>(static_cast<int64_t>(x - d.Left) * sw / w);
            if (sx < 0 || sx >= src.Width) continue;
            if (mrow) {
                const unsigned a = mrow[sx];
                if (a == 0) continue;
                if (a < 255) {
                    const TPixel s = srow[sx], o = row[x];
                    auto mix = [a](TPixel s, TPixel o, int shift) {
                        const unsigned sc = (s >> shift) & 0xFF, oc = (o >> shift) & 0xFF;
                        return ((sc * a + oc * (255 - a) + 127) / 255) << shift;
                    };
                    row[x] = mix(s, o, 16) | mix(s, o, 8) | mix(s, o, 0);
                    continue;
                }
            }
            if (transparentColor && srow[sx] == *transparentColor) continue;
            row[x] = srow[sx];
        }
    }
}

std::string TraceColor(COLORREF color, bool named, int32_t name) {
    if (named) return ColorToString(name);
    return ColorToString(static_cast<TColor>(color & 0xFFFFFF));
}

std::string TraceBrush(const TGdiBrush* brush) {
    if (!brush) return "none";
    const std::string color = TraceColor(brush->Color, brush->Named, brush->Name);
    switch (brush->Style) {
    case BS_NULL:
        return "bsClear";
    case BS_HATCHED: {
        static const char* const names[] = {"bsHorizontal", "bsVertical", "bsFDiagonal",
                                            "bsBDiagonal",  "bsCross",    "bsDiagCross"};
        return std::string(brush->Hatch >= 0 && brush->Hatch < 6 ? names[brush->Hatch] : "hatch") +
               "," + color;
    }
    case BS_PATTERN:
        return "pattern";
    default:
        return color;
    }
}

std::string TraceText(const char* text, size_t count) {
    std::string out = "\"";
    for (size_t i = 0; i < count; ++i) {
        const char c = text[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 32) {
            out += "\\x" + IntToHex(static_cast<unsigned char>(c), 2);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void TraceLine(HDC dc, std::string line) {
    dc->Trace->Lines.push_back(std::move(line));
}

} // namespace kvr_detail

std::string TDrawTrace::Text() const {
    std::string out;
    for (const std::string& line : Lines)
        out += line + "\n";
    return out;
}

void SetDrawTrace(HDC dc, TDrawTrace* trace) {
    if (dc) dc->Trace = trace;
}
TDrawTrace* GetDrawTrace(HDC dc) {
    return dc ? dc->Trace : nullptr;
}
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
    b->Hatch = std::clamp(hatch, 0, 5);
    b->Color = color & 0xFFFFFF;
    return b;
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    TGdiBitmap* bmp = AsBitmap(bitmap);
    if (!bmp) return nullptr;
    TGdiBrush* b = NewObject<TGdiBrush>();
    b->Style = BS_PATTERN;
    b->Pattern = bmp->Surface;
    return b;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush) {
    if (!logBrush) return nullptr;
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
    p->Width = std::max(1, width);
    p->Color = color & 0xFFFFFF;
    return p;
}

HBITMAP CreateBitmap(int width, int height, UINT /*planes*/, UINT /*bitsPerPixel*/,
                     const void* bits) {
    if (width < 0 || height < 0 || static_cast<int64_t>(width) * height > (1 << 28)) return nullptr;
    TGdiBitmap* b = NewObject<TGdiBitmap>();
    b->Surface = TSurface(width, height, 0);
    if (bits && width && height)
        std::memcpy(b->Surface.Pixels.data(), bits, b->Surface.Pixels.size() * sizeof(TPixel));
    return b;
}

HBITMAP CreateCompatibleBitmap(HDC /*dc*/, int width, int height) {
    return CreateBitmap(width, height, 1, 32, nullptr);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    TGdiRegion* r = NewObject<TGdiRegion>();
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
    if (!object || !LiveObjects().count(object)) return FALSE;
    TGdiCommon* common = dynamic_cast<TGdiCommon*>(object);
    if (!common || common->Stock || common->Doomed) return FALSE;
    if (common->Selected > 0) {
        common->Doomed = true;
        return TRUE;
    }
    LiveObjects().erase(object);
    delete object;
    return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
    if (!object) return 0;
    if (TGdiBitmap* b = AsBitmap(object)) {
        if (!buffer) return sizeof(BITMAP);
        if (size < static_cast<int>(sizeof(BITMAP))) return 0;
        BITMAP bm;
        bm.bmWidth = b->Surface.Width;
        bm.bmHeight = b->Surface.Height;
        bm.bmWidthBytes = b->Surface.Width * 4;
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
    if (window && WindowDCHook)
        if (HDC dc = WindowDCHook(window)) return dc;
    return NewDC(HDC__::kScreen, &ScreenSurface());
}

void SetWindowDCHook(TWindowDCHook hook) {
    WindowDCHook = hook;
}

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
    return NewDC(HDC__::kSurface, surface);
}

int SaveDC(HDC dc) {
    if (!dc) return 0;
    dc->Saved.push_back({dc->Font, dc->Brush, dc->Pen, dc->Bitmap, dc->BkColor, dc->TextColor,
                         dc->BkMode, dc->Rop2, dc->TextAlign, dc->Pos, dc->WindowOrg,
                         dc->ViewportOrg, dc->BrushOrg, dc->HasClip, dc->Clip, dc->TextColorNamed,
                         dc->TextColorName});
    dc->Font->Selected++;
    dc->Brush->Selected++;
    dc->Pen->Selected++;
    if (dc->Bitmap) dc->Bitmap->Selected++;
    return static_cast<int>(dc->Saved.size());
}

BOOL RestoreDC(HDC dc, int savedDC) {
    if (!dc) return FALSE;
    const int count = static_cast<int>(dc->Saved.size());
    const int level = savedDC < 0 ? count + 1 + savedDC : savedDC;
    if (level < 1 || level > count) return FALSE;
    while (static_cast<int>(dc->Saved.size()) >= level) {
        HDC__::TState s = dc->Saved.back();
        dc->Saved.pop_back();
        Unref(dc->Font);
        Unref(dc->Brush);
        Unref(dc->Pen);
        Unref(dc->Bitmap);
        dc->Font = s.Font;
        dc->Brush = s.Brush;
        dc->Pen = s.Pen;
        dc->Bitmap = s.Bitmap;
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

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (!dc || !object) return nullptr;
    if (TGdiFont* f = AsFont(object)) {
        HGDIOBJ old = dc->Font;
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
        if (b == dc->Bitmap) return b;
        if (b->Selected > 0 && !b->Stock) return nullptr; // a bitmap lives in one DC at a time
        HGDIOBJ old = dc->Bitmap;
        b->Selected++;
        Unref(dc->Bitmap);
        dc->Bitmap = b;
        dc->Surface = &b->Surface;
        return old;
    }
    if (TGdiRegion* r = dynamic_cast<TGdiRegion*>(object)) {
        SelectClipRgn(dc, r);
        return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(SIMPLEREGION));
    }
    return nullptr;
}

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
    if (!dc) return 0xFFFFFFFF;
    const UINT old = dc->TextAlign;
    dc->TextAlign = align;
    return old;
}
UINT GetTextAlign(HDC dc) {
    return dc ? dc->TextAlign : 0xFFFFFFFF;
}

namespace {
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
    const TRect c = dc->DeviceClip();
    *r = {c.Left - dc->Dx(), c.Top - dc->Dy(), c.Right - dc->Dx(), c.Bottom - dc->Dy()};
    return Empty(c) ? NULLREGION : SIMPLEREGION;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    if (!dc) return ERROR;
    const TRect d = ToDevice(dc, {left, top, right, bottom});
    dc->Clip = Intersect(dc->DeviceClip(), d);
    dc->HasClip = true;
    return Empty(dc->Clip) ? NULLREGION : SIMPLEREGION;
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    if (!dc) return ERROR;
    // One rectangle per DC: the part left is kept only when the excluded band spans a side.
    const TRect c = dc->DeviceClip();
    const TRect e = Intersect(c, ToDevice(dc, {left, top, right, bottom}));
    if (Empty(e)) return Empty(c) ? NULLREGION : SIMPLEREGION;
    TRect r = c;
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
        return COMPLEXREGION;
    }
    dc->Clip = Empty(r) ? TRect{} : r;
    dc->HasClip = true;
    return Empty(dc->Clip) ? NULLREGION : SIMPLEREGION;
}

int SelectClipRgn(HDC dc, HRGN region) {
    if (!dc) return ERROR;
    if (!region) {
        dc->HasClip = false;
        return SIMPLEREGION;
    }
    TGdiRegion* r = dynamic_cast<TGdiRegion*>(static_cast<HGDIOBJ>(region));
    if (!r) return ERROR;
    dc->HasClip = true;
    dc->Clip = r->Bounds;
    return Empty(dc->DeviceClip()) ? NULLREGION : SIMPLEREGION;
}

// ---- Drawing.

int FillRect(HDC dc, const TRect* r, HBRUSH brush) {
    if (!dc || !r) return 0;
    TGdiBrush* b = static_cast<TGdiBrush*>(brush);
    if (Traced(dc))
        TraceLine(dc, "FillRect(" + R4(r->Left, r->Top, r->Right, r->Bottom) +
                          ") brush=" + TraceBrush(b));
    FillBrushClipped(dc, ToDevice(dc, *r), b);
    return 1;
}

int FrameRect(HDC dc, const TRect* r, HBRUSH brush) {
    if (!dc || !r) return 0;
    TGdiBrush* b = static_cast<TGdiBrush*>(brush);
    if (Traced(dc))
        TraceLine(dc, "FrameRect(" + R4(r->Left, r->Top, r->Right, r->Bottom) +
                          ") brush=" + TraceBrush(b));
    const TRect d = ToDevice(dc, *r);
    if (Empty(d)) return 1;
    FillBrushClipped(dc, {d.Left, d.Top, d.Right, d.Top + 1}, b);
    FillBrushClipped(dc, {d.Left, d.Bottom - 1, d.Right, d.Bottom}, b);
    FillBrushClipped(dc, {d.Left, d.Top + 1, d.Left + 1, d.Bottom - 1}, b);
    FillBrushClipped(dc, {d.Right - 1, d.Top + 1, d.Right, d.Bottom - 1}, b);
    return 1;
}

BOOL InvertRect(HDC dc, const TRect* r) {
    if (!dc || !r) return FALSE;
    if (Traced(dc)) TraceLine(dc, "InvertRect(" + R4(r->Left, r->Top, r->Right, r->Bottom) + ")");
    const TRect c = Intersect(ToDevice(dc, *r), dc->DeviceClip());
    for (int y = c.Top; y < c.Bottom; ++y) {
        TPixel* row = dc->Surface->Row(y);
        for (int x = c.Left; x < c.Right; ++x)
            row[x] = ~row[x] & 0xFFFFFF;
    }
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const TRect* r) {
    if (!dc || !r) return FALSE;
    if (Traced(dc))
        TraceLine(dc, "DrawFocusRect(" + R4(r->Left, r->Top, r->Right, r->Bottom) + ")");
    const TRect d = ToDevice(dc, *r);
    const TRect c = dc->DeviceClip();
    auto flip = [&](int x, int y) {
        if (x >= c.Left && x < c.Right && y >= c.Top && y < c.Bottom) {
            TPixel& p = dc->Surface->Row(y)[x];
            p = ~p & 0xFFFFFF;
        }
    };
    // A dotted frame drawn by inverting every other pixel.
    for (int x = d.Left; x < d.Right; ++x) {
        if (((x - d.Left) & 1) == 0) flip(x, d.Top);
        if (((x - d.Left + d.Bottom - 1 - d.Top) & 1) == 0 && d.Bottom - 1 > d.Top)
            flip(x, d.Bottom - 1);
    }
    for (int y = d.Top + 1; y < d.Bottom - 1; ++y) {
        if (((y - d.Top) & 1) == 0) flip(d.Left, y);
        if (((y - d.Top + d.Right - 1 - d.Left) & 1) == 0 && d.Right - 1 > d.Left)
            flip(d.Right - 1, y);
    }
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    if (!dc) return FALSE;
    if (Traced(dc))
        TraceLine(dc, "Rectangle(" + R4(left, top, right, bottom) +
                          ") pen=" + TraceColor(dc->Pen->Color, dc->Pen->Named, dc->Pen->Name) +
                          " brush=" + TraceBrush(dc->Brush));
    TRect d = ToDevice(dc, {left, top, right, bottom});
    if (d.Right < d.Left) std::swap(d.Left, d.Right);
    if (d.Bottom < d.Top) std::swap(d.Top, d.Bottom);
    const TGdiPen* pen = dc->Pen;
    if (pen->Style == PS_NULL) {
        FillBrushClipped(dc, {d.Left, d.Top, d.Right - 1, d.Bottom - 1}, dc->Brush);
        return TRUE;
    }
    const int w = std::max(1, pen->Width);
    FillBrushClipped(dc, {d.Left + w, d.Top + w, d.Right - w, d.Bottom - w}, dc->Brush);
    if (Empty(d)) return TRUE;
    if (w == 1) {
        PenLine(dc, d.Left, d.Top, d.Right - 1, d.Top);
        PenLine(dc, d.Right - 1, d.Top, d.Right - 1, d.Bottom - 1);
        PenLine(dc, d.Right - 1, d.Bottom - 1, d.Left, d.Bottom - 1);
        PenLine(dc, d.Left, d.Bottom - 1, d.Left, d.Top);
        if (d.Right - d.Left == 1 || d.Bottom - d.Top == 1)
            PenLine(dc, d.Left, d.Top, d.Left + 1, d.Top);
    } else {
        const TRect clip = dc->DeviceClip();
        const TPixel color = ColorRefToPixel(pen->Color);
        auto band = [&](TRect b) {
            b = Intersect(b, clip);
            for (int y = b.Top; y < b.Bottom; ++y)
                for (int x = b.Left; x < b.Right; ++x) {
                    TPixel& p = dc->Surface->Row(y)[x];
                    p = Rop2(dc->Rop2, p, color);
                }
        };
        band({d.Left, d.Top, d.Right, std::min(d.Bottom, d.Top + w)});
        band({d.Left, std::max(d.Top + w, d.Bottom - w), d.Right, d.Bottom});
        band({d.Left, d.Top + w, std::min(d.Right, d.Left + w), d.Bottom - w});
        band({std::max(d.Left + w, d.Right - w), d.Top + w, d.Right, d.Bottom - w});
    }
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    if (!dc) return FALSE;
    if (Traced(dc)) TraceLine(dc, "Ellipse(" + R4(left, top, right, bottom) + ")");
    TRect d = ToDevice(dc, {left, top, right, bottom});
    if (d.Right < d.Left) std::swap(d.Left, d.Right);
    if (d.Bottom < d.Top) std::swap(d.Top, d.Bottom);
    if (Empty(d)) return TRUE;
    const int w = dc->Pen->Style == PS_NULL ? 0 : std::max(1, dc->Pen->Width);
    const double cx = (d.Left + d.Right) / 2.0, cy = (d.Top + d.Bottom) / 2.0;
    const double rx = (d.Right - d.Left) / 2.0, ry = (d.Bottom - d.Top) / 2.0;
    const TRect clip = dc->DeviceClip();
    const TPixel pen = ColorRefToPixel(dc->Pen->Color);
    auto span = [](double c, double r, double rr, double dy, int& a, int& b) {
        if (r <= 0 || rr <= 0 || std::abs(dy) >= rr) {
            a = b = 0;
            return false;
        }
        const double half = r * std::sqrt(1.0 - (dy / rr) * (dy / rr));
        a = static_cast<int>(std::ceil(c - half - 0.5));
        b = static_cast<int>(std::ceil(c + half - 0.5));
        return b > a;
    };
    for (int y = std::max(d.Top, clip.Top); y < std::min(d.Bottom, clip.Bottom); ++y) {
        const double dy = y + 0.5 - cy;
        int oa, ob, ia, ib;
        if (!span(cx, rx, ry, dy, oa, ob)) continue;
        const bool inner = span(cx, rx - w, ry - w, dy, ia, ib);
        if (!inner) ia = ib = (oa + ob) / 2;
        FillBrush(dc, Intersect({ia, y, ib, y + 1}, clip), dc->Brush);
        if (w) {
            for (const TRect& band : {TRect{oa, y, ia, y + 1}, TRect{ib, y, ob, y + 1}}) {
                const TRect b = Intersect(band, clip);
                for (int x = b.Left; x < b.Right; ++x) {
                    TPixel& p = dc->Surface->Row(y)[x];
                    p = Rop2(dc->Rop2, p, pen);
                }
            }
        }
    }
    return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, TPoint* previous) {
    if (!dc) return FALSE;
    if (previous) *previous = dc->Pos;
    dc->Pos = {x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    if (!dc) return FALSE;
    if (Traced(dc))
        TraceLine(dc, "LineTo(" + R4(dc->Pos.X, dc->Pos.Y, x, y) +
                          ") pen=" + TraceColor(dc->Pen->Color, dc->Pen->Named, dc->Pen->Name));
    PenLine(dc, dc->Pos.X + dc->Dx(), dc->Pos.Y + dc->Dy(), x + dc->Dx(), y + dc->Dy());
    dc->Pos = {x, y};
    return TRUE;
}

BOOL Polyline(HDC dc, const TPoint* points, int count) {
    if (!dc || !points || count < 2) return FALSE;
    if (Traced(dc)) TraceLine(dc, "Polyline(" + TracePoints(points, count) + ")");
    for (int i = 0; i + 1 < count; ++i)
        PenLine(dc, points[i].X + dc->Dx(), points[i].Y + dc->Dy(), points[i + 1].X + dc->Dx(),
                points[i + 1].Y + dc->Dy());
    return TRUE;
}

BOOL Polygon(HDC dc, const TPoint* points, int count) {
    if (!dc || !points || count < 2) return FALSE;
    if (Traced(dc))
        TraceLine(dc, "Polygon(" + TracePoints(points, count) +
                          ") pen=" + TraceColor(dc->Pen->Color, dc->Pen->Named, dc->Pen->Name) +
                          " brush=" + TraceBrush(dc->Brush));
    const int ox = dc->Dx(), oy = dc->Dy();
    int minY = points[0].Y, maxY = points[0].Y;
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, points[i].Y);
        maxY = std::max(maxY, points[i].Y);
    }
    const TRect clip = dc->DeviceClip();
    std::vector<double> xs;
    if (dc->Brush->Style != BS_NULL) {
        for (int y = std::max(minY + oy, clip.Top); y < std::min(maxY + oy, clip.Bottom); ++y) {
            const double yc = y - oy + 0.5;
            xs.clear();
            for (int i = 0; i < count; ++i) {
                const TPoint& a = points[i];
                const TPoint& b = points[(i + 1) % count];
                if ((a.Y <= yc && yc < b.Y) || (b.Y <= yc && yc < a.Y))
                    xs.push_back(a.X + (yc - a.Y) * (b.X - a.X) / static_cast<double>(b.Y - a.Y));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                const int x0 = static_cast<int>(std::ceil(xs[i] - 0.5)) + ox;
                const int x1 = static_cast<int>(std::ceil(xs[i + 1] - 0.5)) + ox;
                FillBrush(dc, Intersect({x0, y, x1, y + 1}, clip), dc->Brush);
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        const TPoint& a = points[i];
        const TPoint& b = points[(i + 1) % count];
        PenLine(dc, a.X + ox, a.Y + oy, b.X + ox, b.Y + oy);
    }
    return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    if (!dc) return FALSE;
    if (Traced(dc))
        TraceLine(dc, "PatBlt(" + R4(x, y, width, height) + "," + BlitRopName(rop) + ")");
    TRect d = ToDevice(dc, {x, y, x + width, y + height});
    if (d.Right < d.Left) std::swap(d.Left, d.Right);
    if (d.Bottom < d.Top) std::swap(d.Top, d.Bottom);
    d = Intersect(d, dc->DeviceClip());
    if (rop == PATCOPY) {
        FillBrush(dc, d, dc->Brush);
        return TRUE;
    }
    const TPixel pat = ColorRefToPixel(dc->Brush->Color);
    for (int py = d.Top; py < d.Bottom; ++py) {
        TPixel* row = dc->Surface->Row(py);
        for (int px = d.Left; px < d.Right; ++px)
            row[px] = BlitOp(rop, row[px], row[px], pat);
    }
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    if (!dc) return CLR_INVALID;
    if (Traced(dc))
        TraceLine(dc, "SetPixel(" + std::to_string(x) + "," + std::to_string(y) + "," +
                          TraceColor(color, false, 0) + ")");
    const int dx = x + dc->Dx(), dy = y + dc->Dy();
    const TRect c = dc->DeviceClip();
    if (dx < c.Left || dy < c.Top || dx >= c.Right || dy >= c.Bottom) return CLR_INVALID;
    dc->Surface->Row(dy)[dx] = ColorRefToPixel(color);
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    if (!dc) return CLR_INVALID;
    const int dx = x + dc->Dx(), dy = y + dc->Dy();
    const TRect c = dc->DeviceClip();
    if (dx < c.Left || dy < c.Top || dx >= c.Right || dy >= c.Bottom) return CLR_INVALID;
    return PixelToColorRef(dc->Surface->Row(dy)[dx]);
}

namespace {
BOOL Blit(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
          int srcHeight, DWORD rop) {
    const bool usesSource = rop != PATCOPY && rop != PATINVERT && rop != DSTINVERT &&
                            rop != BLACKNESS && rop != WHITENESS;
    if (usesSource && (!src || !src->Surface)) return FALSE;
    if (width == 0 || height == 0) return TRUE;
    // Mirroring by negative sizes on either side.
    const bool flipX = (width < 0) != (srcWidth < 0);
    const bool flipY = (height < 0) != (srcHeight < 0);
    TRect d{x, y, x + width, y + height};
    if (width < 0) std::swap(d.Left, d.Right);
    if (height < 0) std::swap(d.Top, d.Bottom);
    int sx0 = srcX, sy0 = srcY;
    if (srcWidth < 0) sx0 += srcWidth;
    if (srcHeight < 0) sy0 += srcHeight;
    const int sw = std::abs(srcWidth), sh = std::abs(srcHeight);
    const int w = d.Right - d.Left, h = d.Bottom - d.Top;
    d = ToDevice(dst, d);
    const TRect clip = Intersect(d, dst->DeviceClip());
    if (Empty(clip) || sw == 0 || sh == 0) return TRUE;
    const int sdx = usesSource ? src->Dx() : 0, sdy = usesSource ? src->Dy() : 0;
    const TPixel pat = ColorRefToPixel(dst->Brush->Color);
    TSurface& out = *dst->Surface;
    const bool straight = sw == w && sh == h && !flipX && !flipY;
    // Blitting a surface onto itself with overlap copies from a snapshot.
    TSurface snapshot;
    const TSurface* in = usesSource ? src->Surface : nullptr;
    if (in == &out) {
        snapshot = out;
        in = &snapshot;
    }
    for (int py = clip.Top; py < clip.Bottom; ++py) {
        int ry = py - d.Top;
        if (flipY) ry = h - 1 - ry;
        const int sy = sy0 + sdy + static_cast<int>(static_cast<int64_t>(ry) * sh / h);
        TPixel* row = out.Row(py);
        if (!usesSource) {
            for (int px = clip.Left; px < clip.Right; ++px)
                row[px] = BlitOp(rop, row[px], 0, pat);
            continue;
        }
        if (sy < 0 || sy >= in->Height) continue;
        const TPixel* srow = in->Row(sy);
        if (straight && rop == SRCCOPY) {
            int a = clip.Left, b = clip.Right;
            int sa = sx0 + sdx + (a - d.Left);
            if (sa < 0) {
                a -= sa;
                sa = 0;
            }
            b = std::min(b, a + (in->Width - sa));
            if (b > a) std::memcpy(row + a, srow + sa, static_cast<size_t>(b - a) * sizeof(TPixel));
            continue;
        }
        for (int px = clip.Left; px < clip.Right; ++px) {
            int rx = px - d.Left;
            if (flipX) rx = w - 1 - rx;
            const int sx = sx0 + sdx + static_cast<int>(static_cast<int64_t>(rx) * sw / w);
            if (sx < 0 || sx >= in->Width) continue;
            row[px] = BlitOp(rop, row[px], srow[sx], pat);
        }
    }
    return TRUE;
}
} // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    if (!dst) return FALSE;
    if (Traced(dst))
        TraceLine(dst, "BitBlt(" + R4(x, y, width, height) + "," + std::to_string(srcX) + "," +
                           std::to_string(srcY) + "," + BlitRopName(rop) + ")");
    return Blit(dst, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop) {
    if (!dst) return FALSE;
    if (Traced(dst))
        TraceLine(dst, "StretchBlt(" + R4(x, y, width, height) + "," +
                           R4(srcX, srcY, srcWidth, srcHeight) + "," + BlitRopName(rop) + ")");
    return Blit(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
}

// ---- Text.

namespace {
std::string TraceFont(HDC dc) {
    const TFontRequest& r = dc->Font->Request;
    std::string s = " font=\"" + r.Name + "\"," + std::to_string(r.Height);
    if (r.Bold) s += ",bold";
    if (r.Italic) s += ",italic";
    if (r.Underline) s += ",underline";
    if (r.StrikeOut) s += ",strikeout";
    s += " color=" + TraceColor(dc->TextColor, dc->TextColorNamed, dc->TextColorName);
    return s;
}
} // namespace

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    return ExtTextOut(dc, x, y, 0, nullptr, text, count < 0 ? 0 : static_cast<UINT>(count),
                      nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const TRect* r, LPCSTR text, UINT count,
                const int* dx) {
    if (!dc || (!text && count)) return FALSE;
    if (Traced(dc)) {
        std::string line;
        if (options == 0 && !r) {
            line = "TextOut(" + std::to_string(x) + "," + std::to_string(y) + "," +
                   TraceText(text, count) + ")";
        } else {
            std::string opts;
            if (options & ETO_CLIPPED) opts = "ETO_CLIPPED";
            if (options & ETO_OPAQUE) opts += std::string(opts.empty() ? "" : "|") + "ETO_OPAQUE";
            if (opts.empty()) opts = "0";
            line = "ExtTextOut(" + std::to_string(x) + "," + std::to_string(y) + "," + opts;
            if (r) line += ",(" + R4(r->Left, r->Top, r->Right, r->Bottom) + ")";
            line += "," + TraceText(text, count) + ")";
        }
        if (count) line += TraceFont(dc);
        if (options & ETO_OPAQUE || dc->BkMode == OPAQUE)
            line += " bk=" + TraceColor(dc->BkColor, false, 0);
        TraceLine(dc, line);
    }
    const bool updateCP = dc->TextAlign & TA_UPDATECP;
    if (updateCP) {
        x = dc->Pos.X;
        y = dc->Pos.Y;
    }
    TRect device;
    if (r) device = ToDevice(dc, *r);
    if (r && (options & ETO_OPAQUE))
        FillSolid(*dc->Surface, Intersect(device, dc->DeviceClip()), ColorRefToPixel(dc->BkColor));
    int width = 0;
    if (count) {
        // With ETO_OPAQUE the rectangle is already the background.
        const int mode = dc->BkMode;
        if (r && (options & ETO_OPAQUE)) dc->BkMode = TRANSPARENT;
        width = DrawTextRun(dc, x + dc->Dx(), y + dc->Dy(),
                            r && (options & ETO_CLIPPED) ? &device : nullptr, text, count, dx);
        dc->BkMode = mode;
    }
    if (updateCP) dc->Pos.X += width;
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, TSize* size) {
    if (!dc || !size || count < 0 || (!text && count)) return FALSE;
    const TFontFace& face = dc->Font->GetFace();
    size->cx = count ? face.TextWidth(std::string_view(text, static_cast<size_t>(count))) : 0;
    size->cy = face.Metrics().Height;
    return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    if (!dc || !metrics) return FALSE;
    const TFontFace& face = dc->Font->GetFace();
    const TFontMetrics& m = face.Metrics();
    TEXTMETRIC tm;
    tm.tmHeight = m.Height;
    tm.tmAscent = m.Ascent;
    tm.tmDescent = m.Descent;
    tm.tmInternalLeading = m.InternalLeading;
    tm.tmExternalLeading = m.ExternalLeading;
    tm.tmAveCharWidth = m.AveCharWidth;
    tm.tmMaxCharWidth = m.MaxCharWidth;
    const TFontRequest& r = dc->Font->Request;
    tm.tmWeight = r.Bold ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = r.Italic;
    tm.tmUnderlined = r.Underline;
    tm.tmStruckOut = r.StrikeOut;
    tm.tmPitchAndFamily = 0x01 | 0x04; // variable pitch, TrueType
    *metrics = tm;
    return TRUE;
}

namespace {
struct TTextLine {
    std::string Text;
    int Prefix = -1; // index of the underlined character
};

std::vector<TTextLine> SplitText(const TFontFace& face, std::string_view text, UINT format,
                                 int width) {
    std::vector<TTextLine> lines;
    auto strip = [&](std::string_view raw) {
        TTextLine line;
        for (size_t i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            if (!(format & DT_NOPREFIX) && c == '&') {
                if (i + 1 < raw.size()) {
                    ++i;
                    c = raw[i];
                    if (c != '&') line.Prefix = static_cast<int>(line.Text.size());
                } else {
                    continue;
                }
            }
            if (c == '\t' && (format & DT_EXPANDTABS)) {
                line.Text += "        ";
                continue;
            }
            line.Text += c;
        }
        return line;
    };
    std::vector<std::string_view> paragraphs;
    if (format & DT_SINGLELINE) {
        paragraphs.push_back(text);
    } else {
        size_t start = 0;
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
                paragraphs.push_back(text.substr(start, i - start));
                if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
                start = i + 1;
            }
        }
    }
    for (std::string_view p : paragraphs) {
        TTextLine whole = strip(p);
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) ||
            face.TextWidth(whole.Text) <= width) {
            lines.push_back(std::move(whole));
            continue;
        }
        // Break at blanks; a word longer than the width stands on its own line.
        std::string current;
        size_t i = 0;
        const std::string& t = whole.Text;
        while (i < t.size()) {
            size_t j = i;
            while (j < t.size() && t[j] != ' ')
                ++j;
            const std::string word = t.substr(i, j - i);
            const std::string candidate = current.empty() ? word : current + " " + word;
            if (!current.empty() && face.TextWidth(candidate) > width) {
                lines.push_back({current, -1});
                current = word;
            } else {
                current = candidate;
            }
            i = j;
            while (i < t.size() && t[i] == ' ')
                ++i;
        }
        lines.push_back({current, -1});
    }
    return lines;
}
} // namespace

int DrawText(HDC dc, LPCSTR text, int count, TRect* r, UINT format) {
    if (!dc || !r || !text) return 0;
    const std::string_view all(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count));
    if (Traced(dc) && !(format & DT_CALCRECT))
        TraceLine(dc, "DrawText(" + R4(r->Left, r->Top, r->Right, r->Bottom) + "," +
                          TraceText(all.data(), all.size()) + ",$" + IntToHex(format, 4) + ")" +
                          TraceFont(dc));
    const TFontFace& face = dc->Font->GetFace();
    const int lineHeight = face.Metrics().Height;
    std::vector<TTextLine> lines = SplitText(face, all, format, r->Right - r->Left);
    if (format & DT_END_ELLIPSIS)
        for (TTextLine& line : lines) {
            if (face.TextWidth(line.Text) <= r->Right - r->Left) continue;
            std::string t = line.Text;
            while (!t.empty() && face.TextWidth(t + "...") > r->Right - r->Left)
                t.pop_back();
            line.Text = t + "...";
            line.Prefix = -1;
        }
    const int height = lineHeight * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        int width = 0;
        for (const TTextLine& line : lines)
            width = std::max(width, face.TextWidth(line.Text));
        r->Right = r->Left + width;
        r->Bottom = r->Top + height;
        return height;
    }
    int y = r->Top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = r->Top + (r->Bottom - r->Top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = r->Bottom - lineHeight;
    }
    const TRect device = ToDevice(dc, *r);
    const UINT align = dc->TextAlign;
    dc->TextAlign = 0;
    for (const TTextLine& line : lines) {
        const int w = face.TextWidth(line.Text);
        int x = r->Left;
        if (format & DT_CENTER)
            x = r->Left + (r->Right - r->Left - w) / 2;
        else if (format & DT_RIGHT)
            x = r->Right - w;
        DrawTextRun(dc, x + dc->Dx(), y + dc->Dy(), (format & DT_NOCLIP) ? nullptr : &device,
                    line.Text.data(), line.Text.size(), nullptr);
        if (line.Prefix >= 0) {
            const int ux = x + face.TextWidth(std::string_view(line.Text).substr(
                                   0, static_cast<size_t>(line.Prefix)));
            const int uw = face.TextWidth(
                std::string_view(line.Text).substr(static_cast<size_t>(line.Prefix), 1));
            const int uy = y + face.Metrics().Ascent + 1;
            TRect u = ToDevice(dc, {ux, uy, ux + uw, uy + 1});
            u = Intersect(u, dc->DeviceClip());
            if (!(format & DT_NOCLIP)) u = Intersect(u, device);
            FillSolid(*dc->Surface, u, ColorRefToPixel(dc->TextColor));
        }
        y += lineHeight;
    }
    dc->TextAlign = align;
    return height;
}

int GetDeviceCaps(HDC dc, int index) {
    const TSurface* s = dc ? dc->Surface : nullptr;
    switch (index) {
    case HORZRES:
        return s ? s->Width : 0;
    case VERTRES:
        return s ? s->Height : 0;
    case HORZSIZE:
        return s ? MulDiv(s->Width, 254, 960) : 0; // millimetres at 96 dpi
    case VERTSIZE:
        return s ? MulDiv(s->Height, 254, 960) : 0;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}

// MessageBeep lives with the window manager (platform/controls), which records the beeps.
