// The gallery entry of kvrshared, listed in its package record under GalleryEntryName.
#pragma once

#include "designintf/Gallery.h"

extern "C" __attribute__((visibility("default"))) void
KVRPaintGallery(std::vector<TGalleryPicture>& pictures);
