// The gallery entry of kvrshared, listed in its package record under GalleryEntryName.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include "designintf/Gallery.h"

extern "C" __attribute__((visibility("default"))) void
KVRPaintGallery(std::vector<TGalleryPicture>& pictures);

#pragma GCC visibility pop
