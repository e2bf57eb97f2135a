// A 32-bit pixel surface: the memory every device context draws on.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <vector>

// Pixels are 0x00RRGGBB (the reverse byte order of a TColor's 0x00BBGGRR).
using TPixel = uint32_t;

constexpr TPixel RGBToPixel(uint8_t r, uint8_t g, uint8_t b) {
    return (static_cast<TPixel>(r) << 16) | (static_cast<TPixel>(g) << 8) | b;
}
// A COLORREF (0x00BBGGRR) as a pixel and back: the same byte swap either way.
constexpr TPixel ColorRefToPixel(uint32_t c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr uint32_t PixelToColorRef(TPixel p) {
    return ColorRefToPixel(p);
}

// Sets count pixels to one colour. wchar_t is 32 bits here and glibc's wmemset is vectorised,
// where a plain loop of 32-bit stores is not at -O2.
inline void FillPixels(TPixel* first, size_t count, TPixel color) {
    static_assert(sizeof(wchar_t) == sizeof(TPixel));
    std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(color), count);
}

struct TSurface {
    int Width = 0;
    int Height = 0;
    std::vector<TPixel> Pixels; // row-major, top row first, Width * Height entries

    TSurface() = default;
    TSurface(int width, int height, TPixel fill = 0)
        : Width(width), Height(height), Pixels(static_cast<size_t>(width) * height, fill) {}

    TPixel* Row(int y) { return Pixels.data() + static_cast<size_t>(y) * Width; }
    const TPixel* Row(int y) const { return Pixels.data() + static_cast<size_t>(y) * Width; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
};

#pragma GCC visibility pop
