// Comparing a rendered picture with an expected PNG committed beside the tests. On a mismatch
// (or when the expected file is missing) the render is written next to the test's binary so
// that a person can look at it, and the failure says where.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/Graphics.h"
#include "raster/codecs/ImageCodecs.h"

inline TSurface ReadPngFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return DecodePng(bytes.data(), bytes.size()).Pixels;
}

// Same size, and no more differing pixels than a few of glyph rasterisation (one in 5000).
inline ::testing::AssertionResult MatchesExpectedImage(const TSurface& actual,
                                                       const std::string& expectedFile,
                                                       const std::string& actualFile) {
    TSurface expected = ReadPngFile(expectedFile);
    if (expected.Width == 0) {
        SaveSurfaceToPNG(actual, actualFile);
        return ::testing::AssertionFailure()
               << "no expected image " << expectedFile << "; the render is in " << actualFile;
    }
    if (expected.Width != actual.Width || expected.Height != actual.Height) {
        SaveSurfaceToPNG(actual, actualFile);
        return ::testing::AssertionFailure()
               << "the render is " << actual.Width << " x " << actual.Height << ", " << expectedFile
               << " is " << expected.Width << " x " << expected.Height << "; the render is in "
               << actualFile;
    }
    int differing = 0;
    for (size_t i = 0; i < actual.Pixels.size(); ++i)
        if (actual.Pixels[i] != expected.Pixels[i]) ++differing;
    if (differing > actual.Width * actual.Height / 5000) {
        SaveSurfaceToPNG(actual, actualFile);
        return ::testing::AssertionFailure() << differing << " pixels differ from " << expectedFile
                                             << "; the render is in " << actualFile;
    }
    return ::testing::AssertionSuccess();
}
