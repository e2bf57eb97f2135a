// The gallery contract between the host and a package that shows its controls: the package
// exports one C-linkage routine under GalleryEntryName (listed in its entry record's Exports)
// that paints each control in its interesting states.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "raster/Surface.h"

struct TGalleryPicture {
    std::string Name;    // a file name without extension: "colorbox-dropped"
    std::string Caption; // what the picture shows, one line
    TSurface Picture;
};

inline constexpr const char* GalleryEntryName = "KVRPaintGallery";
// Appends the package's pictures.
using TGalleryProc = void (*)(std::vector<TGalleryPicture>& pictures);

#pragma GCC visibility pop
