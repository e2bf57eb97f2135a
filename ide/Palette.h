// The component palette: the pages the packages' RegisterComponents calls made, each with its
// classes in order, and each class's palette bitmap.
#pragma once

#include <string>
#include <vector>

#include "Registrations.h"
#include "graphics/Graphics.h"

struct TPaletteEntry {
    TClass Class = nullptr;
    std::string Package; // the package that put it on the page
    HMODULE Module = 0;  // where its bitmap is looked up
    // The bitmap resource named by the class name in upper case, in that module; nullptr when
    // the package has none (the IDE then shows a default picture).
    HRSRC Bitmap = nullptr;

    std::string BitmapName() const;
    uint32_t BitmapBytes() const;
    // The bitmap as the resource stores it, loaded into a TBitmap; nullptr without one.
    TBitmap* LoadBitmap() const;
};

struct TPalettePage {
    std::string Name;
    std::vector<TPaletteEntry> Entries;
};

// The pages in the order of their first registration; a class is listed once per page, where
// it was first put on it.
std::vector<TPalettePage> PalettePages(const TRegistrationTable& registrations);

// A copy of the bitmap enlarged by a whole factor, each pixel a square (no smoothing).
TBitmap* EnlargeBitmap(TBitmap* bitmap, int factor);

// The page as the IDE's palette shows it: a tab with the page's name over a row of flat
// buttons, 28 x 28 each, with the bitmaps drawn transparently (their bottom-left pixel's
// colour lets the button face show).
TBitmap* RenderPalettePage(const TPalettePage& page);
