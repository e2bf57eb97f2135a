// Text rendering below the canvas: face lookup with fontconfig and the substitution of the
// Windows faces the forms name, FreeType rasterising, and a glyph cache, so that painting
// text reads nothing from disk after the first use of a face and size.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "raster/Surface.h"

struct TIntRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// What a logical font asks for, in the platform's terms.
struct TFontRequest {
    std::string Name = "MS Sans Serif";
    // Negative: character height in pixels (em size); positive: cell height
    // (ascent + descent); 0: the default height.
    int Height = -11;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    bool operator==(const TFontRequest&) const = default;
};

// The platform's TEXTMETRIC subset.
struct TFontMetrics {
    int Height = 0;          // tmHeight: ascent + descent
    int Ascent = 0;          // tmAscent
    int Descent = 0;         // tmDescent
    int InternalLeading = 0; // tmInternalLeading
    int ExternalLeading = 0; // tmExternalLeading
    int AveCharWidth = 0;    // tmAveCharWidth
    int MaxCharWidth = 0;    // tmMaxCharWidth
};

// A resolved, sized face. Cheap to keep; shared by every canvas that asks for the same request.
class TFontFace {
public:
    virtual ~TFontFace() = default;
    virtual const TFontRequest& Request() const = 0;
    // The installed family and file the request resolved to.
    virtual const std::string& FamilyName() const = 0;
    virtual const std::string& FileName() const = 0;
    virtual const TFontMetrics& Metrics() const = 0;
    // Advance width of the text in pixels (8-bit text, Windows-1252).
    virtual int TextWidth(std::string_view text) const = 0;
    // Draws the text with the top of its cell at y and its origin at x, clipped to clip and to
    // the surface; underline and strike-out included. Returns the advance width.
    virtual int DrawText(TSurface& surface, const TIntRect& clip, int x, int y, TPixel color,
                         std::string_view text) const = 0;
};

// An installed face as fontconfig lists it.
struct TInstalledFace {
    std::string Family;
    bool FixedPitch = false;
    bool Scalable = false;
    bool TrueType = false;
};

// The process-wide engine. Faces live until the process ends.
class TFontEngine {
public:
    static TFontEngine& Instance();
    virtual ~TFontEngine() = default;
    virtual const TFontFace& Face(const TFontRequest& request) = 0;
    // The installed family that a Windows face name maps to ("MS Sans Serif" -> ...).
    virtual std::string SubstituteFamily(const std::string& windowsName) = 0;
    // Number of times a font file has been opened (tests check the cache with it).
    virtual int FileLoads() const = 0;
    // Every installed face, read anew from the font configuration.
    virtual std::vector<TInstalledFace> InstalledFaces() const = 0;
};

#pragma GCC visibility pop
