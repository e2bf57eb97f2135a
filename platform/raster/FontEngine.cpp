// FreeType rasterising behind TFontEngine. Every face is rendered once for all 256 byte values
// when it is first asked for, so drawing text later is a blend loop over cached coverage and
// touches neither fontconfig nor the font files.
#include "raster/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SIZES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

#include "rtl/FileAccess.h"
#include "rtl/SysUtils.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The largest collections of faces (CJK) are a few tens of MiB.
constexpr uint64_t kMaxFontFileSize = 256 * kMiB;

// Gives names one spelling for use as lookup keys. The cast to unsigned char matters because
// tolower is undefined for the negative values that bytes above 0x7F take where char is signed.
std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Installed faces tried in order for the Windows faces that forms name. Liberation's faces
// share the metrics of Arial, Times New Roman and Courier New; DejaVu is the fallback.
struct TSubstitution {
    // Compared without regard to case, since Substitute lowers both this and the requested name.
    const char* WindowsName;
    std::vector<const char*> Candidates;
};

// Order is preference: FirstInstalled takes the first name that is installed, so a list should run
// from the best metric match to the broadest fallback.
const std::vector<const char*> kSans = {"Liberation Sans", "Arimo", "DejaVu Sans"};
const std::vector<const char*> kSerif = {"Liberation Serif", "Tinos", "DejaVu Serif"};
const std::vector<const char*> kMono = {"Liberation Mono", "Cousine", "DejaVu Sans Mono"};
// If no narrow face is installed, the regular width comes before the condensed fallback.
const std::vector<const char*> kNarrow = {"Liberation Sans Narrow", "Liberation Sans",
                                          "DejaVu Sans Condensed"};
const std::vector<const char*> kWide = {"DejaVu Sans", "Liberation Sans"};
const std::vector<const char*> kCondensed = {"DejaVu Sans Condensed", "Liberation Sans",
                                             "DejaVu Sans"};

// Built on the first call and scanned from the top, so if a name were listed twice the first entry
// would win. Substitute remembers its answers, so the scan runs once per distinct name.
const std::vector<TSubstitution>& Substitutions() {
    static const std::vector<TSubstitution> table = {
        {"MS Sans Serif", kSans},
        {"Microsoft Sans Serif", kSans},
        {"MS Shell Dlg", kSans},
        {"MS Shell Dlg 2", kSans},
        {"Arial", kSans},
        {"Helvetica", kSans},
        {"Small Fonts", kSans},
        {"System", kSans},
        {"Segoe UI", kSans},
        {"MS UI Gothic", kSans},
        {"Lucida Sans Unicode", kSans},
        {"Trebuchet MS", kSans},
        {"Verdana", kWide},
        {"Tahoma", kCondensed},
        {"Arial Narrow", kNarrow},
        {"Times New Roman", kSerif},
        {"Times", kSerif},
        {"MS Serif", kSerif},
        {"Georgia", kSerif},
        {"Roman", kSerif},
        {"Courier New", kMono},
        {"Courier", kMono},
        {"Fixedsys", kMono},
        {"Terminal", kMono},
        {"Lucida Console", kMono},
        {"Consolas", kMono},
        {"sans-serif", kSans},
        {"serif", kSerif},
        {"monospace", kMono},
    };
    return table;
}

// Replaces a requested height of 0. It equals the default in TFontRequest, so a request for 0 and
// one left at its default share a cached face.
constexpr int kDefaultHeight = -11;
// Bounds both signs of the height. Besides limiting bitmap sizes, it keeps the negation in Build
// from overflowing on the smallest int.
constexpr int kMaxPixelHeight = 2048;

// A default glyph is a valid blank one: DrawText skips it because Width is 0 and still moves the
// pen by Advance. Advance is filled in by GlyphSet, the other fields by Render.
struct TGlyph {
    int Left = 0; // from the pen position to the bitmap's first column
    int Top = 0;  // from the baseline up to the bitmap's first row
    int Width = 0;
    int Rows = 0;
    int Advance = 0;               // whole pixels
    const uint8_t* Bits = nullptr; // Width x Rows coverage bytes
};

// What one file at one size rasterises to, shared by requests that differ only in their
// underline and strike-out. Advances are known from the start; a glyph's bitmap is rendered
// from the font data in memory the first time its byte is drawn, so a huge font in a form
// costs only the glyphs it shows.
class TGlyphSet {
public:
    // Keeps references to things it does not own: the engine's mutex, a face shared with other
    // sizes and styles, and a size object of that face. All of them must outlive the set.
    TGlyphSet(std::mutex& mutex, FT_Face face, FT_Size size, bool synthBold, bool synthItalic)
        : FMutex(mutex), FFace(face), FSize(size), FSynthBold(synthBold),
          FSynthItalic(synthItalic) {}

    // Loads the glyph outline for byte b at this size, transformed as the style needs; the
    // caller holds the engine's lock.
    FT_GlyphSlot Load(int b) const {
        // A face has one active size at a time and several glyph sets share the face, so the size
        // has to be selected before each load.
        FT_Activate_Size(FSize);
        // 0x3800 / 0x10000 is 0.21875, so a point 16 pixels above the baseline moves 3.5 pixels to
        // the right, while points on the baseline stay put.
        FT_Matrix shear = {0x10000, 0x3800, 0, 0x10000}; // about 12 degrees
        FT_Set_Transform(FFace, FSynthItalic ? &shear : nullptr, nullptr);
        const FT_Error error =
            FT_Load_Glyph(FFace, Index[b], FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL);
        // The transform is state of the shared face. It is cleared before the error check so that
        // a failed load cannot leave the next user of the face with slanted glyphs.
        FT_Set_Transform(FFace, nullptr, nullptr);
        if (error != 0) return nullptr;
        FT_GlyphSlot slot = FFace->glyph;
        // Widens horizontally only, so the glyph's height is unchanged. The strength is in 1/64
        // pixel: at 11 pixels per em 704 / 24 gives 29, raised to 32 or half a pixel; at 48 it is
        // 128, two pixels. Embedded bitmaps have no outline and are left as they are.
        if (FSynthBold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_EmboldenXY(&slot->outline,
                                  std::max<FT_Pos>(32, FSize->metrics.x_ppem * 64 / 24), 0);
        // The slot belongs to the face and is overwritten by its next load, so callers must use or
        // copy the result before they release the lock.
        return slot;
    }

    // The acquire load pairs with the release store at the end of Render: a thread that sees true
    // also sees the finished glyph, and takes no lock. Render locks the engine's mutex itself, so
    // calling this with that mutex held would deadlock.
    const TGlyph& Bitmap(uint8_t b) const {
        if (!FReady[b].load(std::memory_order_acquire)) Render(b);
        return FGlyphs[b];
    }
    // Needs no lock, because advances are written only while GlyphSet builds the set, before
    // another thread can reach it.
    int Advance(uint8_t b) const { return FGlyphs[b].Advance; }
    void SetAdvance(uint8_t b, int advance) { FGlyphs[b].Advance = advance; }

    // Glyph index in the font for each Windows-1252 byte, filled by GlyphSet. 0 is the font's
    // missing-glyph entry.
    FT_UInt Index[256] = {};

private:
    // The engine's own mutex rather than one per set, since all sets use the same FreeType library
    // and may share a face.
    std::mutex& FMutex;
    FT_Face FFace;
    FT_Size FSize;
    bool FSynthBold, FSynthItalic;
    mutable TGlyph FGlyphs[256];
    // Set once per byte, also when the glyph turned out blank or failed to load, so the attempt is
    // not repeated at each draw.
    mutable std::atomic<bool> FReady[256] = {};
    mutable std::vector<std::unique_ptr<uint8_t[]>> FChunks;
    // Size and unused tail of the last chunk only; earlier chunks are full or given up.
    mutable size_t FChunkSize = 0, FChunkFree = 0;

    // Hands out consecutive pieces of 16384-byte chunks; the caller holds the lock. After a first
    // request for 100 bytes, 16284 are free and the next piece starts at offset 100. A request
    // that does not fit starts a new chunk, made larger if needed: 20000 bytes get a chunk of
    // exactly that size. Growing the vector moves only the owning pointers, so addresses already
    // stored in Bits stay valid.
    uint8_t* Allocate(size_t bytes) const {
        constexpr size_t kChunk = 16384;
        if (FChunks.empty() || bytes > FChunkFree) {
            FChunkSize = std::max(bytes, kChunk);
            FChunks.push_back(std::make_unique<uint8_t[]>(FChunkSize));
            FChunkFree = FChunkSize;
        }
        uint8_t* p = FChunks.back().get() + (FChunkSize - FChunkFree);
        FChunkFree -= bytes;
        return p;
    }

    void Render(uint8_t b) const;
};

void TGlyphSet::Render(uint8_t b) const {
    std::lock_guard lock(FMutex);
    // Another thread may have rendered the byte while this one waited for the lock. The mutex
    // already orders the two, so a relaxed load is enough here.
    if (FReady[b].load(std::memory_order_relaxed)) return;
    TGlyph& g = FGlyphs[b];
    // A printable byte that the font lacks still loads index 0 and shows the missing-glyph shape.
    // A control byte with neither an index nor an advance stays blank.
    FT_GlyphSlot slot = g.Advance || Index[b] ? Load(b) : nullptr;
    if (slot && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.width > 0 &&
        slot->bitmap.rows > 0) {
        const FT_Bitmap& bm = slot->bitmap;
        g.Left = slot->bitmap_left;
        g.Top = slot->bitmap_top;
        g.Width = static_cast<int>(bm.width);
        g.Rows = static_cast<int>(bm.rows);
        uint8_t* out = Allocate(static_cast<size_t>(g.Width) * g.Rows);
        for (int row = 0; row < g.Rows; ++row) {
            // FreeType may pad its rows, so the source steps by pitch while the copy is packed at
            // Width bytes per row, which is the layout DrawText steps through.
            const uint8_t* in = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
            uint8_t* line = out + static_cast<size_t>(row) * g.Width;
            // Bitmaps embedded in a font can arrive with one bit per pixel, leftmost in the high
            // bit. Column 10 is read from byte 1 with mask 0x20 and becomes 0 or 255.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                for (int col = 0; col < g.Width; ++col)
                    line[col] = (in[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
            else
                std::copy(in, in + g.Width, line);
        }
        g.Bits = out;
    }
    // Must come last: once this is visible, other threads read the glyph without locking.
    FReady[b].store(true, std::memory_order_release);
}

// The face reads from Bytes for as long as it is open, so the two are kept together and the buffer
// must not be resized or freed while Face is in use.
struct TFontFile {
    std::vector<uint8_t> Bytes; // FreeType reads the face from memory, never from disk again
    FT_Face Face = nullptr;
};

// Resolve fills the family, file and index and caches them with both synthetic flags false. Build
// sets the flags on the copy held by the face, so the cached entry stays neutral.
struct TResolved {
    std::string Family;
    std::string File;
    int Index = 0;
    bool SynthBold = false; // set from the face itself once it is open
    bool SynthItalic = false;
};

class TFaceImpl final : public TFontFace {
public:
    TFontRequest FRequest;
    TResolved FResolved;
    TFontMetrics FMetrics;
    // Shared with faces that differ only in underline and strike-out, which DrawText adds on top
    // of the glyphs.
    std::shared_ptr<const TGlyphSet> FGlyphs;
    int FUnderlineOffset = 1; // rows below the baseline
    int FUnderlineThickness = 1;
    int FStrikeOffset = 3; // rows above the baseline to the line's top
    int FStrikeThickness = 1;

    const TFontRequest& Request() const override { return FRequest; }
    const std::string& FamilyName() const override { return FResolved.Family; }
    const std::string& FileName() const override { return FResolved.File; }
    const TFontMetrics& Metrics() const override { return FMetrics; }

    // Sums whole-pixel advances without kerning, in the same way DrawText moves its pen, so the
    // two agree on the width of a text.
    int TextWidth(std::string_view text) const override {
        int w = 0;
        for (char c : text)
            w += FGlyphs->Advance(static_cast<uint8_t>(c));
        return w;
    }

    int DrawText(TSurface& surface, const TIntRect& clip, int x, int y, TPixel color,
                 std::string_view text) const override;
};

// Mixes src over dst with weight a out of 255 and keeps dst's top byte. Red and blue share one
// word: a channel reaches at most 255 * 255 + 128 + 254 = 65407, which fits 16 bits, so nothing
// carries into its neighbour.
inline TPixel Blend(TPixel dst, TPixel src, unsigned a) {
    const unsigned na = 255 - a;
    uint32_t rb = (src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * na;
    uint32_t g = (src & 0x00FF00u) * a + (dst & 0x00FF00u) * na;
    // Division by 255, rounded, on both packed channels at once.
    rb += 0x800080u;
    // Adding 128 and then the value's own high byte before the shift gives the rounded quotient by
    // 255. For src 200, dst 0 and a 64: 12800 + 128 = 12928, plus 50 is 12978, and shifted by 8
    // that is 50.
    g += 0x008000u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    g = ((g + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
    return (dst & 0xFF000000u) | rb | g;
}

// Blends one row of coverage over n pixels. Four at a time where SSE2 is there: the small
// glyphs of dialog text are mostly runs of empty or fully covered pixels, which take no
// arithmetic at all.
void BlendRow(TPixel* dst, const uint8_t* cov, int n, TPixel color) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i c128 = _mm_set1_epi16(128);
    const __m128i src = _mm_set1_epi32(static_cast<int>(color));
    // Two copies of the colour, widened to 16 bits per channel. As both are equal, the same
    // register serves the lower and the upper pair of pixels.
    const __m128i src16 = _mm_unpacklo_epi8(src, zero);
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        uint32_t quad;
        // The coverage pointer may have any alignment, so the four bytes are copied rather than
        // read through a uint32_t pointer.
        std::memcpy(&quad, cov + i, 4);
        if (quad == 0) continue;
        if (quad == 0xFFFFFFFFu) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            // Takes the colour's lower three bytes and the destination's top byte, so full
            // coverage replaces the pixel without blending.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                             _mm_or_si128(_mm_andnot_si128(keep, src), _mm_and_si128(d, keep)));
            continue;
        }
        __m128i a = _mm_cvtsi32_si128(static_cast<int>(quad));
        a = _mm_unpacklo_epi8(a, a);
        a = _mm_unpacklo_epi16(a, a); // each pixel's coverage in all four of its bytes
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // Blends two pixels with the same rounding as Blend, so a pixel's result does not depend
        // on whether it falls in a group of four or in the tail. The sums stay below 65536, so the
        // unsigned 16-bit lanes do not wrap.
        auto half = [&](__m128i d16, __m128i a16) {
            __m128i t = _mm_add_epi16(_mm_mullo_epi16(src16, a16),
                                      _mm_mullo_epi16(d16, _mm_sub_epi16(c255, a16)));
            t = _mm_add_epi16(t, c128);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        const __m128i lo = half(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(a, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(a, zero));
        const __m128i r = _mm_packus_epi16(lo, hi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_andnot_si128(keep, r), _mm_and_si128(d, keep)));
    }
#endif
    // Finishes what the groups of four left, or does the whole row without SSE2. With n = 10, the
    // groups cover pixels 0 to 7 and this loop covers 8 and 9.
    for (; i < n; ++i) {
        const unsigned a = cov[i];
        if (a == 255)
            dst[i] = (dst[i] & 0xFF000000u) | color;
        else if (a != 0)
            dst[i] = Blend(dst[i], color, a);
    }
}

// Fills a rectangle whose right and bottom edges are excluded. It does no clipping, and right must
// not be below left: the difference is cast to size_t and would become a huge count.
void FillSpan(TSurface& s, int left, int top, int right, int bottom, TPixel color) {
    for (int row = top; row < bottom; ++row)
        FillPixels(s.Row(row) + left, static_cast<size_t>(right - left), color);
}

int TFaceImpl::DrawText(TSurface& surface, const TIntRect& clip, int x, int y, TPixel color,
                        std::string_view text) const {
    // The clip is cut down to the surface here once. The row pointers below are computed without
    // bounds checks and rely on these four limits.
    const int cl = std::max(clip.Left, 0);
    const int ct = std::max(clip.Top, 0);
    const int cr = std::min(clip.Right, surface.Width);
    const int cb = std::min(clip.Bottom, surface.Height);
    // BlendRow also depends on this: its full-coverage tail case ORs the colour in whole, so stray
    // top bits would end up in the pixel.
    color &= 0x00FFFFFFu; // text leaves the surface's top byte alone
    const int baseline = y + FMetrics.Ascent;
    int pen = x;
    // With nothing to paint, the loop only adds up advances, which gives the caller the right
    // width without rendering a glyph.
    const bool visible = cl < cr && ct < cb;
    for (char ch : text) {
        const uint8_t byte = static_cast<uint8_t>(ch);
        if (!visible) {
            pen += FGlyphs->Advance(byte);
            continue;
        }
        const TGlyph& g = FGlyphs->Bitmap(byte);
        if (g.Width > 0) {
            const int gx = pen + g.Left;
            const int gy = baseline - g.Top;
            const int x0 = std::max(gx, cl), x1 = std::min(gx + g.Width, cr);
            const int y0 = std::max(gy, ct), y1 = std::min(gy + g.Rows, cb);
            if (x0 < x1 && y0 < y1) {
                // Skips the rows and columns cut off at the top and left. For a glyph 8 wide,
                // losing 2 rows and 3 columns starts at byte 2 * 8 + 3 = 19. The loop then steps
                // by the full glyph width, not the clipped one.
                const uint8_t* src = g.Bits + static_cast<size_t>(y0 - gy) * g.Width + (x0 - gx);
                for (int row = y0; row < y1; ++row, src += g.Width)
                    BlendRow(surface.Row(row) + x0, src, x1 - x0, color);
            }
        }
        pen += g.Advance;
    }
    // Lines run from the starting x to the final pen position, not to the edges of the ink, so
    // spaces are covered too. An empty text draws no line.
    if (visible && (FRequest.Underline || FRequest.StrikeOut) && pen > x) {
        const int x0 = std::max(x, cl), x1 = std::min(pen, cr);
        auto line = [&](int top, int thickness) {
            const int y0 = std::max(top, ct), y1 = std::min(top + thickness, cb);
            if (x0 < x1 && y0 < y1) FillSpan(surface, x0, y0, x1, y1, color);
        };
        if (FRequest.Underline) line(baseline + FUnderlineOffset, FUnderlineThickness);
        if (FRequest.StrikeOut) line(baseline - FStrikeOffset, FStrikeThickness);
    }
    // The full advance, whatever was clipped away.
    return pen - x;
}

// The average character width as the first OS/2 tables defined it, in font units: lower-case
// letters and the space weighted by their frequency in English text. 0 if a letter is missing.
long WeightedAverageWidth(FT_Face face) {
    // These weights and the 166 for the space add up to 1000, hence the final division. A font
    // whose letters and space all advance 1229 units yields exactly 1229.
    static constexpr int kWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                         56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
    long sum = 0;
    for (int i = 0; i <= 26; ++i) {
        // The extra step, i = 26, is the space. One missing character gives up the whole average,
        // since a partial sum divided by 1000 would come out too small.
        const FT_UInt index = FT_Get_Char_Index(face, i < 26 ? 'a' + i : ' ');
        FT_Fixed advance = 0;
        if (index == 0 || FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
        sum += advance * (i < 26 ? kWeights[i] : 166);
    }
    return sum / 1000;
}

// Scales a length in font units to pixels at an em size given in 26.6 pixels.
double Scale(long units, long em26, int unitsPerEm) {
    return static_cast<double>(units) * em26 / 64.0 / unitsPerEm;
}

// Rounds up so that a partly covered row is counted: 1854 units at 11 pixels and 2048 units per em
// are 9.96, giving 10. The small subtraction keeps floating-point noise on an exact whole number
// from adding a row.
int CeilScale(long units, long em26, int unitsPerEm) {
    return static_cast<int>(std::ceil(Scale(units, em26, unitsPerEm) - 1e-6));
}

int RoundScale(long units, long em26, int unitsPerEm) {
    return static_cast<int>(std::lround(Scale(units, em26, unitsPerEm)));
}

// A private fontconfig configuration, released at exit: the library's global one keeps
// memory that leak checkers report, and ours leaves other users of fontconfig alone.
struct TFontConfig {
    FcConfig* Config = FcInitLoadConfigAndFonts();
    ~TFontConfig() {
        if (Config) FcConfigDestroy(Config);
        Config = nullptr;
    }
};

// Loaded on the first call, which the engine's constructor makes. The caller borrows the pointer
// and must not destroy it.
FcConfig* Config() {
    static TFontConfig config;
    return config.Config;
}

class TFontEngineImpl final : public TFontEngine {
public:
    TFontEngineImpl() {
        if (FT_Init_FreeType(&FLibrary) != 0)
            throw Exception("Cannot initialise the font rasteriser");
        // The classic TrueType interpreter honours the fonts' horizontal hints too, which
        // gives the crisp stems small dialog text had.
        FT_UInt version = TT_INTERPRETER_VERSION_35;
        // The result is not checked: if the library refuses the property, its default interpreter
        // stays in use and text is still drawn.
        FT_Property_Set(FLibrary, "truetype", "interpreter-version", &version);
        if (!Config()) throw Exception("Cannot load the font configuration");
        // Read once, so Substitute judges what is installed by the state at startup.
        LoadInstalledFamilies();
    }

    // Returns the cached face or builds it under the lock. Requests that differ only in the case
    // of the name, or in 0 against the default height, share one face, whose Request() reports the
    // first of them. Entries are not removed and each face has its own heap object, so the
    // reference stays valid as the map grows.
    const TFontFace& Face(const TFontRequest& request) override {
        std::lock_guard lock(FMutex);
        TFontRequest key = request;
        key.Name = Lower(request.Name);
        if (key.Height == 0) key.Height = kDefaultHeight;
        key.Height = std::clamp(key.Height, -kMaxPixelHeight, kMaxPixelHeight);
        auto it = FFaces.find(key);
        if (it != FFaces.end()) return *it->second;
        auto face = std::make_unique<TFaceImpl>();
        face->FRequest = request;
        face->FResolved = Resolve(key.Name.empty() ? std::string("ms sans serif") : request.Name,
                                  key.Bold, key.Italic);
        // May throw. The face enters the map only afterwards, so a failure leaves no half-built
        // entry and the next request tries again.
        Build(*face, key.Height);
        const TFontFace& result = *face;
        FFaces.emplace(std::move(key), std::move(face));
        return result;
    }

    // The locking entry to Substitute. Resolve runs with the lock held and so calls Substitute
    // directly; going through here would deadlock.
    std::string SubstituteFamily(const std::string& windowsName) override {
        std::lock_guard lock(FMutex);
        return Substitute(windowsName);
    }

    int FileLoads() const override {
        std::lock_guard lock(FMutex);
        return FFileLoads;
    }

    // Lists one entry per installed face under its first family name, skipping those without one.
    // The strings belong to the font set, so they are copied before it is destroyed.
    std::vector<TInstalledFace> InstalledFaces() const override {
        std::lock_guard lock(FMutex);
        std::vector<TInstalledFace> faces;
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects =
            FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_SCALABLE, FC_FONTFORMAT, nullptr);
        FcFontSet* set = FcFontList(Config(), pattern, objects);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcPattern* font = set->fonts[i];
            FcChar8* family = nullptr;
            if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch) continue;
            TInstalledFace face;
            face.Family = reinterpret_cast<const char*>(family);
            // fontconfig can leave the spacing out, which counts as proportional. Only FC_MONO and
            // above count as fixed pitch, so dual-width faces do not.
            int spacing = FC_PROPORTIONAL;
            face.FixedPitch = FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch &&
                              spacing >= FC_MONO;
            FcBool scalable = FcFalse;
            face.Scalable =
                FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
            FcChar8* format = nullptr;
            face.TrueType = FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                            std::string_view(reinterpret_cast<const char*>(format)) == "TrueType";
            faces.push_back(std::move(face));
        }
        if (set) FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        return faces;
    }

private:
    // Compares every field of TFontRequest. A field added there must be added here too, or
    // requests that differ only in it would get the same face.
    struct TKeyLess {
        bool operator()(const TFontRequest& a, const TFontRequest& b) const {
            return std::tie(a.Name, a.Height, a.Bold, a.Italic, a.Underline, a.StrikeOut) <
                   std::tie(b.Name, b.Height, b.Bold, b.Italic, b.Underline, b.StrikeOut);
        }
    };

    // Guards the maps below and the FreeType calls, including those of the glyph sets. It is not
    // recursive: public methods take it once, and the private helpers expect it to be held
    // already.
    mutable std::mutex FMutex;
    FT_Library FLibrary = nullptr;
    int FFileLoads = 0;
    std::set<std::string> FInstalled; // lower-case family names
    // From the lower-case requested name to the family chosen for it.
    std::map<std::string, std::string> FSubstituted;
    std::map<std::string, TResolved> FResolvedFaces; // family|bold|italic
    std::map<std::string, TFontFile> FFiles;         // path|index
    // Keyed by file, face index, em size in 1/64 pixel and synthetic styles; underline and
    // strike-out are left out on purpose so that such faces share bitmaps.
    std::map<std::string, std::shared_ptr<const TGlyphSet>> FGlyphSets;
    std::map<TFontRequest, std::unique_ptr<TFaceImpl>, TKeyLess> FFaces;

    void LoadInstalledFamilies() {
        // An empty pattern matches every font, so this lists all families.
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* set = FcFontList(Config(), pattern, objects);
        if (set) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* family = nullptr;
                // A font can carry several family names, for example in different languages. Each
                // is recorded, so any of them counts as installed.
                for (int n = 0;
                     FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
                    FInstalled.insert(Lower(reinterpret_cast<const char*>(family)));
            }
            FcFontSetDestroy(set);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }

    std::string FirstInstalled(const std::vector<const char*>& candidates) const {
        for (const char* c : candidates)
            if (FInstalled.count(Lower(c))) return c;
        return {};
    }

    // Tries the substitution table first, then the requested family if installed, then the
    // sans-serif list. A name in the table therefore maps to its candidates even when the real
    // face is installed: "ARIAL" gives "Liberation Sans" if that is present, and Arial itself only
    // if no candidate is.
    std::string Substitute(const std::string& name) {
        const std::string key = Lower(name);
        auto it = FSubstituted.find(key);
        if (it != FSubstituted.end()) return it->second;
        std::string result;
        for (const TSubstitution& s : Substitutions())
            if (Lower(s.WindowsName) == key) {
                result = FirstInstalled(s.Candidates);
                break;
            }
        if (result.empty() && FInstalled.count(key)) result = name;
        if (result.empty()) result = FirstInstalled(kSans);
        if (result.empty()) result = "sans-serif"; // leave it to fontconfig's own defaults
        FSubstituted.emplace(key, result);
        return result;
    }

    // Asks fontconfig for the file that best matches the family and style. The match is a nearest
    // one, so the face may be of another family or lack the bold or italic asked for; Build checks
    // the style on the opened face.
    TResolved Resolve(const std::string& name, bool bold, bool italic) {
        const std::string family = Substitute(name);
        const std::string key = Lower(family) + (bold ? "|b" : "|") + (italic ? "i" : "");
        auto it = FResolvedFaces.find(key);
        if (it != FResolvedFaces.end()) return it->second;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfig* config = Config();
        if (!config) {
            FcPatternDestroy(pattern);
            throw Exception("The font configuration is no longer available");
        }
        // fontconfig needs both substitution steps, in this order, before FcFontMatch; without
        // them unset properties would not be compared properly.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) throw Exception("No font is installed to draw \"" + name + "\"");
        TResolved r;
        FcChar8* s = nullptr;
        // The strings returned here belong to match, so they are copied into r before match is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &s) == FcResultMatch)
            r.File = reinterpret_cast<const char*>(s);
        if (FcPatternGetString(match, FC_FAMILY, 0, &s) == FcResultMatch)
            r.Family = reinterpret_cast<const char*>(s);
        int value = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &value) == FcResultMatch) r.Index = value;
        FcPatternDestroy(match);
        if (r.File.empty()) throw Exception("No font is installed to draw \"" + name + "\"");
        FResolvedFaces.emplace(key, r);
        return r;
    }

    // Opens each file and face index once and keeps it in memory. Failures are not cached, so a
    // later request reads the file again.
    FT_Face OpenFile(const TResolved& r) {
        const std::string key = r.File + "|" + std::to_string(r.Index);
        auto it = FFiles.find(key);
        if (it != FFiles.end()) return it->second.Face;
        TFontFile file;
        // Counted before the read, so failed attempts are included.
        ++FFileLoads;
        std::string bytes;
        try {
            bytes = ReadFileLimited(r.File, kMaxFontFileSize, "font file");
        } catch (const Exception& e) {
            throw Exception("Cannot load the font file \"" + r.File + "\": " + e.Message());
        }
        file.Bytes.assign(bytes.begin(), bytes.end());
        if (file.Bytes.empty() ||
            FT_New_Memory_Face(FLibrary, file.Bytes.data(), static_cast<FT_Long>(file.Bytes.size()),
                               r.Index, &file.Face) != 0)
            throw Exception("Cannot load the font file \"" + r.File + "\"");
        // Characters are looked up by Unicode value in GlyphSet and WeightedAverageWidth, so the
        // face's Unicode map has to be the selected one.
        FT_Select_Charmap(file.Face, FT_ENCODING_UNICODE);
        FT_Face face = file.Face;
        // The vector's buffer does not move when the record moves into the map.
        FFiles.emplace(key, std::move(file));
        return face;
    }

    // Fills in metrics, glyphs and line positions, in an order that matters: the synthetic flags
    // come from the opened face, and GlyphSet needs them for its key and its advances.
    void Build(TFaceImpl& f, int height) {
        FT_Face face = OpenFile(f.FResolved);
        // fontconfig reports a bold or italic match for a family that has only its regular
        // face (and asks for emboldening): the face's own style says what it really is.
        const auto* os2Style = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        // A weight class of 600 or more counts as bold even without the style flag, so such a face
        // is not thickened a second time.
        const bool isBold =
            (face->style_flags & FT_STYLE_FLAG_BOLD) ||
            (os2Style && os2Style->version != 0xFFFF && os2Style->usWeightClass >= 600);
        f.FResolved.SynthBold = f.FRequest.Bold && !isBold;
        f.FResolved.SynthItalic = f.FRequest.Italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
        // A face without scalable outlines can report 0 here, and the value is a divisor below.
        const int upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
        // FreeType gives the descender as a negative number, while the Windows value is a positive
        // distance, hence the sign change.
        long winAscent = face->ascender, winDescent = -face->descender;
        long lineGap = face->height - (face->ascender - face->descender);
        long avgWidth = 0, strikePos = 0, strikeSize = 0;
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            os2 && os2->version != 0xFFFF) {
            if (os2->usWinAscent + os2->usWinDescent > 0) {
                winAscent = os2->usWinAscent;
                winDescent = os2->usWinDescent;
            }
            avgWidth = os2->xAvgCharWidth;
            strikePos = os2->yStrikeoutPosition;
            strikeSize = os2->yStrikeoutSize;
        }
        // Faces with large repertoires average over all their glyphs; Windows' own faces
        // state the older weighted mean of the lower-case letters and the space, which is
        // what layouts made for them expect.
        if (const long weighted = WeightedAverageWidth(face); weighted > 0) avgWidth = weighted;
        // Without usable vertical metrics the em is split 4 to 1, for example 1638 and 410 of
        // 2048. This also keeps the division for positive heights away from zero.
        if (winAscent + winDescent <= 0) {
            winAscent = upem * 4 / 5;
            winDescent = upem - winAscent;
        }
        if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA)))
            lineGap =
                hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));

        // Negative: the em in pixels. Positive: the cell, ascent + descent, as Windows maps it.
        long em26;
        TFontMetrics& m = f.FMetrics;
        if (height < 0) {
            // For -11 the em is 704. With 2048 units per em, 1854 up and 434 down, ascent is 10
            // and descent 3, so the cell is 13 high with an internal leading of 2.
            em26 = static_cast<long>(-height) * 64;
            m.Ascent = CeilScale(winAscent, em26, upem);
            m.Descent = CeilScale(winDescent, em26, upem);
        } else {
            // With the same font a cell of 16 gives an em of 917, about 14.3 pixels. Ascent rounds
            // to 13 and descent takes the remaining 3, so the two add up to exactly the requested
            // height.
            em26 = std::max(1L, std::lround(static_cast<double>(height) * upem * 64 /
                                            (winAscent + winDescent)));
            m.Ascent = static_cast<int>(
                std::lround(static_cast<double>(height) * winAscent / (winAscent + winDescent)));
            m.Descent = height - m.Ascent;
        }
        m.Height = m.Ascent + m.Descent;
        m.InternalLeading = std::max(0, m.Height - static_cast<int>(std::lround(em26 / 64.0)));
        m.ExternalLeading = std::max(0, RoundScale(lineGap, em26, upem));

        f.FGlyphs = GlyphSet(face, f.FResolved, em26);
        const TGlyphSet& glyphs = *f.FGlyphs;
        m.AveCharWidth = avgWidth > 0 ? std::max(1, RoundScale(avgWidth, em26, upem))
                                      : glyphs.Advance(static_cast<uint8_t>('x'));
        for (int c = 0x20; c < 256; ++c)
            m.MaxCharWidth = std::max(m.MaxCharWidth, glyphs.Advance(static_cast<uint8_t>(c)));
        if (f.FResolved.SynthBold) m.AveCharWidth += 1;

        // FreeType's position is negative below the baseline, so it is negated into a row count.
        // The line is at least one row down and one row thick.
        f.FUnderlineOffset = std::max(1, RoundScale(-face->underline_position, em26, upem));
        f.FUnderlineThickness = std::max(1, RoundScale(face->underline_thickness, em26, upem));
        // Pulls the underline back inside the cell: with descent 3, offset 3 and thickness 1, the
        // offset becomes 2, the cell's last row. A line thicker than the descent starts at the
        // baseline.
        if (f.FUnderlineOffset + f.FUnderlineThickness > m.Descent)
            f.FUnderlineOffset = std::max(0, m.Descent - f.FUnderlineThickness);
        // Fonts that state no strike-out values borrow the underline's thickness and place the
        // line a third of the ascent above the baseline.
        if (strikeSize <= 0) strikeSize = face->underline_thickness;
        if (strikePos <= 0) strikePos = winAscent / 3;
        f.FStrikeThickness = std::max(1, RoundScale(strikeSize, em26, upem));
        f.FStrikeOffset = std::max(1, RoundScale(strikePos, em26, upem));
    }

    // Loads all 256 glyphs once for their advances but renders none. Runs with the lock held, as
    // Load requires.
    std::shared_ptr<const TGlyphSet> GlyphSet(FT_Face face, const TResolved& r, long em26) {
        const std::string key = r.File + "|" + std::to_string(r.Index) + "|" +
                                std::to_string(em26) + (r.SynthBold ? "b" : "") +
                                (r.SynthItalic ? "i" : "");
        if (auto it = FGlyphSets.find(key); it != FGlyphSets.end()) return it->second;
        FT_Size size = nullptr;
        if (FT_New_Size(face, &size) != 0)
            throw Exception("Cannot size the font \"" + r.File + "\"");
        FT_Activate_Size(size);
        // At 72 dpi a point is a pixel, so em26 sets the em directly in 1/64 pixel. The call acts
        // on the active size, which is why the new one is activated first.
        FT_Set_Char_Size(face, 0, em26, 72, 72);
        auto set = std::make_shared<TGlyphSet>(FMutex, face, size, r.SynthBold, r.SynthItalic);
        for (int b = 0; b < 256; ++b) {
            // The text is Windows-1252, so each byte is converted to its Unicode value before the
            // lookup.
            set->Index[b] = FT_Get_Char_Index(face, Cp1252ToUnicode(static_cast<uint8_t>(b)));
            if (b < 0x20 && set->Index[b] == 0)
                continue; // control bytes with no glyph draw nothing and take no room
            // Rounds the 1/64-pixel advance to whole pixels, with one more for synthetic bold,
            // because thickening the outline does not change the advance: 410 gives 6, or 7 in
            // bold. If the load fails the advance stays 0.
            if (FT_GlyphSlot slot = set->Load(b))
                set->SetAdvance(
                    static_cast<uint8_t>(b),
                    static_cast<int>((slot->advance.x + (r.SynthBold ? 64 : 0) + 32) >> 6));
        }
        FGlyphSets.emplace(key, set);
        return set;
    }
};

} // namespace

// The static makes the first call construct the engine exactly once, even with several threads. If
// the constructor throws, nothing is stored and the next call tries again.
TFontEngine& TFontEngine::Instance() {
    // Never destroyed: faces handed out stay valid until the process ends.
    static TFontEngineImpl* engine = new TFontEngineImpl;
    return *engine;
}
