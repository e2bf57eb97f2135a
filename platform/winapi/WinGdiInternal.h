// The objects behind the GDI handles, for the graphics layer's own use (TCanvas, TBitmap).
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <memory>
#include <vector>

#include "raster/FontEngine.h"
#include "winapi/Windows.h"

namespace kvr_detail {

struct TGdiCommon {
    bool Stock = false;
    int Selected = 0;    // number of DCs (and saved DC states) that have the object selected
    bool Doomed = false; // deleted while selected: freed when the last DC lets go of it
};

struct TGdiBitmap : HBITMAP__, TGdiCommon {
    TSurface Surface;
};

struct TGdiFont : HFONT__, TGdiCommon {
    LOGFONT Log;
    TFontRequest Request;
    const TFontFace* Face = nullptr; // resolved on first use
    const TFontFace& GetFace();
};

struct TGdiBrush : HBRUSH__, TGdiCommon {
    int Style = BS_SOLID;
    COLORREF Color = 0;
    int Hatch = 0;
    TSurface Pattern; // BS_PATTERN
    // The TColor the brush was made from, so a trace can name "clWindow" rather than white.
    bool Named = false;
    int32_t Name = 0;
};

struct TGdiPen : HPEN__, TGdiCommon {
    int Style = PS_SOLID;
    int Width = 1;
    COLORREF Color = 0;
    bool Named = false;
    int32_t Name = 0;
};

struct TGdiRegion : HRGN__, TGdiCommon {
    TRect Bounds;
};

} // namespace kvr_detail

struct HDC__ {
    enum TKind { kMemory, kScreen, kSurface };
    struct TState {
        kvr_detail::TGdiFont* Font;
        kvr_detail::TGdiBrush* Brush;
        kvr_detail::TGdiPen* Pen;
        kvr_detail::TGdiBitmap* Bitmap;
        COLORREF BkColor, TextColor;
        int BkMode, Rop2;
        UINT TextAlign;
        TPoint Pos, WindowOrg, ViewportOrg, BrushOrg;
        bool HasClip;
        TRect Clip;
        bool TextColorNamed;
        int32_t TextColorName;
    };

    TKind Kind = kSurface;
    TSurface* Surface = nullptr;
    kvr_detail::TGdiBitmap* Bitmap = nullptr; // memory DCs
    kvr_detail::TGdiFont* Font = nullptr;
    kvr_detail::TGdiBrush* Brush = nullptr;
    kvr_detail::TGdiPen* Pen = nullptr;
    COLORREF BkColor = 0xFFFFFF;
    COLORREF TextColor = 0;
    int BkMode = OPAQUE;
    int Rop2 = R2_COPYPEN;
    UINT TextAlign = 0;
    TPoint Pos, WindowOrg, ViewportOrg, BrushOrg;
    bool HasClip = false;
    TRect Clip; // device coordinates
    bool TextColorNamed = false;
    int32_t TextColorName = 0;
    TDrawTrace* Trace = nullptr;
    std::vector<TState> Saved;

    int Dx() const { return ViewportOrg.X - WindowOrg.X; }
    int Dy() const { return ViewportOrg.Y - WindowOrg.Y; }
    // The clip rectangle in device coordinates, within the surface.
    TRect DeviceClip() const;
};

namespace kvr_detail {

TGdiBitmap* AsBitmap(HGDIOBJ object);
TGdiFont* AsFont(HGDIOBJ object);
TGdiBrush* AsBrush(HGDIOBJ object);

// Names the text colour of the DC for the trace (SetTextColor forgets the name).
void NameTextColor(HDC dc, int32_t color);

// Draws src (the part srcRect of it) into the logical rectangle dst, nearest neighbour, with an
// optional mask (0 = leave the destination) or transparent pixel colour. Traced as
// "<traceName>(l,t,r,b)" when traceName is given.
void DrawSurface(HDC dc, const TRect& dst, const TSurface& src, const TRect& srcRect,
                 const std::vector<uint8_t>* mask, const TPixel* transparentColor,
                 const char* traceName);

// Trace helpers.
std::string TraceColor(COLORREF color, bool named, int32_t name);
std::string TraceBrush(const TGdiBrush* brush);
std::string TraceText(const char* text, size_t count);
void TraceLine(HDC dc, std::string line);

} // namespace kvr_detail

#pragma GCC visibility pop
