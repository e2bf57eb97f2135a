// Small expected images as text: one character per pixel, from a fixed palette. A failing
// comparison writes the actual image (text and PNG) into the test's working directory.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "graphics/Graphics.h"

namespace pixelart {

// k black, s shadow grey (128), f face grey (192), l light (223), w white, n navy, r red,
// g green (0,128,0), b blue, y yellow, i info background (255,255,225); '?' anything else.
inline char Code(TPixel p) {
    switch (p & 0xFFFFFF) {
    case 0x000000:
        return 'k';
    case 0x808080:
        return 's';
    case 0xC0C0C0:
        return 'f';
    case 0xDFDFDF:
        return 'l';
    case 0xFFFFFF:
        return 'w';
    case 0x000080:
        return 'n';
    case 0xFF0000:
        return 'r';
    case 0x008000:
        return 'g';
    case 0x0000FF:
        return 'b';
    case 0xFFFF00:
        return 'y';
    case 0xFFFFE1:
        return 'i';
    default:
        return '?';
    }
}

inline std::string Art(const TSurface& s, int left = 0, int top = 0, int width = -1,
                       int height = -1) {
    if (width < 0) width = s.Width - left;
    if (height < 0) height = s.Height - top;
    std::string out;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x)
            out += Code(s.Row(y)[x]);
        out += '\n';
    }
    return out;
}

inline std::string ReadExpected(const std::string& name) {
    std::ifstream in(std::string(KVR_TEST_DATA) + "/expected/" + name + ".txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Compares the surface with the expected/ folder of the suite/<name>.txt.
inline void ExpectArt(const TSurface& s, const std::string& name) {
    const std::string actual = Art(s);
    const std::string expected = ReadExpected(name);
    if (actual == expected) return;
    {
        std::ofstream out(name + ".actual.txt");
        out << actual;
    }
    SaveSurfaceToPNG(s, name + ".actual.png");
    ADD_FAILURE() << "image " << name << " differs (actual written to " << name
                  << ".actual.txt/.png)\nexpected:\n"
                  << expected << "actual:\n"
                  << actual;
}

} // namespace pixelart
