// A 32-bit pixel surface: the memory every device context draws on.
#pragma once

#include <cstdint>
#include <vector>

// Pixels are 0x00RRGGBB (the reverse byte order of a TColor's 0x00BBGGRR).
using TPixel = uint32_t;

constexpr TPixel RGBToPixel(uint8_t r, uint8_t g, uint8_t b) {
    return (static_cast<TPixel>(r) << 16) | (static_cast<TPixel>(g) << 8) | b;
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
