// The glyphs of the standard bit button kinds, drawn here as pixel maps. Each glyph is two
// images side by side: the picture and its disabled form. The transparent colour is olive,
// the colour of the bottom-left pixel.
#include <array>

#include "controls/Buttons.h"

namespace kvr_detail {

namespace {

// Width and height of one picture, so a whole glyph is 32 by 16. Each row string must have 16
// characters, because they are indexed without a length check.
constexpr int kSize = 16;
using TArt = std::array<const char*, kSize>;

// '.' transparent, k black, s grey, l silver, w white, g green, G lime, r maroon, R red,
// b navy, B blue, y yellow, o brown.
TPixel ArtPixel(char c) {
    // Colours are written as 0xRRGGBB. A letter not listed here comes out olive too, yet the
    // disabled image would still count it as part of the shape, since that test looks for '.'
    // alone.
    switch (c) {
    case 'k':
        return 0x000000;
    case 's':
        return 0x808080;
    case 'l':
        return 0xC0C0C0;
    case 'w':
        return 0xFFFFFF;
    case 'g':
        return 0x008000;
    case 'G':
        return 0x00FF00;
    case 'r':
        return 0x800000;
    case 'R':
        return 0xFF0000;
    case 'b':
        return 0x000080;
    case 'B':
        return 0x0000FF;
    case 'y':
        return 0xFFFF00;
    case 'o':
        return 0x804000;
    default:
        return 0x808000; // olive: transparent
    }
}

// The bottom-left character has to stay '.' in each picture, as that pixel names the transparent
// colour.
const TArt kOK = {
    "................", "................", "................", "............g...",
    "...........gg...", "..........ggg...", ".........ggg....", "..g.....ggg.....",
    "..gg...ggg......", "..ggg.ggg.......", "...ggggg........", "....ggg.........",
    ".....g..........", "................", "................", "................",
};
const TArt kCancel = {
    "................", "................", "..RR.......RR...", "..RRR.....RRR...",
    "...RRR...RRR....", "....RRR.RRR.....", ".....RRRRR......", "......RRR.......",
    ".....RRRRR......", "....RRR.RRR.....", "...RRR...RRR....", "..RRR.....RRR...",
    "..RR.......RR...", "................", "................", "................",
};
const TArt kHelp = {
    "................", ".....bbbbb......", "....bBBBBBb.....", "...bBBb.bBBb....",
    "...bBBb.bBBb....", "........bBBb....", ".......bBBb.....", "......bBBb......",
    "......bBBb......", "......bBBb......", "................", "......bBBb......",
    "......bBBb......", "................", "................", "................",
};
const TArt kNo = {
    "................", ".....RRRRR......", "...RRRRRRRRR....", "..RRR.....RRR...",
    "..RR.....RRRR...", ".RR.....RRR.RR..", ".RR....RRR..RR..", ".RR...RRR...RR..",
    ".RR..RRR....RR..", ".RR.RRR.....RR..", "..RRRR.....RR...", "..RRR.....RRR...",
    "...RRRRRRRRR....", ".....RRRRR......", "................", "................",
};
const TArt kClose = {
    "................", "..kkkkkkkkkkk...", "..k.........k...", "..k.oo......k...",
    "..k.ooo.....k...", "..k.oooo....k...", "..k.oooo....k...", "..k.ooyo....k...",
    "..k.oooo....k...", "..k.oooo....k...", "..k.oooo....k...", "..k.ooo.....k...",
    "..k.oo......k...", "..kkkkkkkkkkk...", "................", "................",
};
// The white cross is visible only in the normal image. The disabled one keeps just the outline of
// what is not '.', so this becomes a plain grey disc.
const TArt kAbort = {
    "................", ".....RRRRR......", "...RRRRRRRRR....", "..RRRRRRRRRRR...",
    "..RRwRRRRRwRR...", ".RRRwwRRRwwRRR..", ".RRRRwwRwwRRRR..", ".RRRRRwwwRRRRR..",
    ".RRRRwwRwwRRRR..", ".RRRwwRRRwwRRR..", "..RRwRRRRRwRR...", "..RRRRRRRRRRR...",
    "...RRRRRRRRR....", ".....RRRRR......", "................", "................",
};
const TArt kRetry = {
    "................", "......gggg......", "....gg....gg.g..", "...g........gg..",
    "..g........ggg..", "..g.......gggg..", ".g..............", ".g..............",
    ".g..............", ".g............g.", "..g...........g.", "..g..........g..",
    "...g........g...", "....gg....gg....", "......gggg......", "................",
};
const TArt kIgnore = {
    "................", "........kk......", "........kk......", "................",
    ".......kkk......", "......kkkkk.....", ".....k.kkk.k....", "....k..kkk..k...",
    ".......kkk......", "......kk.kk.....", "......k...k.....", ".....k.....k....",
    ".....k.....k....", "....kk.....kk...", "................", "................",
};
const TArt kAll = {
    "................", "................", "..............g.", ".............gg.",
    "........g...ggg.", ".......gg..ggg..", "......ggg.ggg...", "g....ggg.ggg....",
    "gg..ggg.ggg.....", "ggg.gggggg......", ".gggggggg.......", "..ggg.gg........",
    "...g............", "................", "................", "................",
};

// OK and Yes share one picture. Custom has none and gives null, as does a value without a case
// here, because there is no default branch.
const TArt* ArtOf(TBitBtnKind kind) {
    switch (kind) {
    case bkOK:
    case bkYes:
        return &kOK;
    case bkCancel:
        return &kCancel;
    case bkHelp:
        return &kHelp;
    case bkNo:
        return &kNo;
    case bkClose:
        return &kClose;
    case bkAbort:
        return &kAbort;
    case bkRetry:
        return &kRetry;
    case bkIgnore:
        return &kIgnore;
    case bkAll:
        return &kAll;
    case bkCustom:
        break;
    }
    return nullptr;
}

// Returns a new bitmap, which BitBtnKindGlyph keeps. The picture fills columns 0 to 15 and its
// disabled form columns 16 to 31.
TBitmap* MakeKindGlyph(const TArt& art) {
    TBitmap* bitmap = TBitmap::Create();
    bitmap->SetSize(2 * kSize, kSize);
    TSurface& s = bitmap->Surface();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            s.Row(y)[x] = ArtPixel(art[static_cast<size_t>(y)][x]);
    // The disabled image: the picture's shape embossed in white and grey.
    const TPixel key = ArtPixel('.');
    // The right half is cleared to the transparent colour first, since the two passes after it
    // write only where the picture has a shape.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            s.Row(y)[kSize + x] = key;
    // White goes one pixel down and right of the shape. The bounds stop one short so that the
    // shift stays inside the image. In the OK tick, the pixel at row 3, column 12 puts white at
    // row 4, column 16 + 12 + 1 = 29.
    for (int y = 0; y + 1 < kSize; ++y)
        for (int x = 0; x + 1 < kSize; ++x)
            if (art[static_cast<size_t>(y)][x] != '.') s.Row(y + 1)[kSize + x + 1] = 0xFFFFFF;
    // Grey must come after white: it covers the highlight wherever the shape itself lies and
    // leaves only the rim. The white at row 4, column 29 survives because the tick has nothing at
    // row 4, column 13.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (art[static_cast<size_t>(y)][x] != '.') s.Row(y)[kSize + x] = 0x808080;
    return bitmap;
}

} // namespace

// Gives the shared glyph of a kind, or null for a kind without a picture. The bitmap stays in the
// table, so a caller must not free or alter it: later calls return the same pointer.
TBitmap* BitBtnKindGlyph(TBitBtnKind kind) {
    // Made once and kept for the life of the process (buttons copy them).
    static std::array<TBitmap*, 11> glyphs{};
    const TArt* art = ArtOf(kind);
    // Leaves before the table is indexed, so only kinds with a picture reach it. The table needs a
    // slot for the highest of those values, so a new kind may mean enlarging it.
    if (!art) return nullptr;
    // A reference, so the assignment below fills the table itself. Slots go by kind and not by
    // picture, so OK and Yes get separate bitmaps with equal pixels.
    TBitmap*& slot = glyphs[static_cast<size_t>(kind)];
    if (!slot) slot = MakeKindGlyph(*art);
    return slot;
}

} // namespace kvr_detail
