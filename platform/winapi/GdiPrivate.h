// What the GDI's own source files share: object bookkeeping, clipping helpers, the pixel
// operations and the trace formatting. Not for use outside winapi/.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>
#include <unordered_set>
#include <vector>

#include "winapi/WinGdiInternal.h"

namespace kvr_gdi {

using kvr_detail::TGdiBrush;

std::unordered_set<const HGDIOBJ__*>& LiveObjects();
std::unordered_set<const HDC__*>& LiveDCs();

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

TRect Intersect(const TRect& a, const TRect& b);
bool Empty(const TRect& r);
TRect ToDevice(HDC dc, const TRect& r);

// Pixels.
TPixel Rop2(int mode, TPixel dst, TPixel pen);
void FillSolid(TSurface& s, const TRect& r, TPixel p);
// Fills the device rectangle (already clipped) with a brush.
void FillBrush(HDC dc, const TRect& r, const TGdiBrush* brush);
void FillBrushClipped(HDC dc, const TRect& device, const TGdiBrush* brush);
// A line in device coordinates from (x0, y0) up to but excluding (x1, y1).
void PenLine(HDC dc, int x0, int y0, int x1, int y1);
TPixel BlitOp(DWORD rop, TPixel dst, TPixel src, TPixel pat);

// Draws text with the DC's font, colours and background mode; device coordinates.
int DrawTextRun(HDC dc, int x, int y, const TRect* clipRect, const char* text, size_t count,
                const int* dx);

// Trace formatting.
bool Traced(HDC dc);
// "x1,y1,x2,y2,..."
std::string TracePoints(const TPoint* points, int count);
std::string R4(int a, int b, int c, int d);
const char* BlitRopName(DWORD rop);

} // namespace kvr_gdi

#pragma GCC visibility pop
