/*
 * Holds a JPEG image in two forms: the decoded pixels, used for drawing and copying, and the
 * original bytes, used for saving. Loading fills both, while assigning a bitmap fills only the
 * pixels. A TBitmap copy is made on demand and dropped whenever the pixels are replaced.
 */
#include "graphics/Jpeg.h"

#include "raster/codecs/ImageCodecs.h"
#include "winapi/WinGdiInternal.h"

KVR_IMPLEMENT_CLASS(TJPEGImage, TGraphic) {}

namespace {
// A progressive file has a start-of-frame marker SOF2 before its first scan.
bool IsProgressive(const uint8_t* data, size_t size) {
    // Starts at 2 to step over the two-byte start-of-image marker.
    for (size_t i = 2; i + 3 < size;) {
        if (data[i] != 0xFF) return false;
        const uint8_t marker = data[i + 1];
        if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE) return true;
        // A scan, or a frame of another kind, settles the answer. C4, C8 and CC lie in the same
        // range but are not frame markers.
        if (marker == 0xDA || (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                               marker != 0xC8 && marker != 0xCC))
            return false;
        // The stored length is big-endian and counts its own two bytes but not the marker: bytes
        // 00 10 at offset 4 move i from 2 to 2 + 2 + 16 = 20.
        i += 2 + ((static_cast<size_t>(data[i + 2]) << 8) | data[i + 3]);
    }
    return false;
}

const bool FormatsRegistered = [] {
    TPicture::RegisterFileFormat("jpg", "JPEG Image File", TJPEGImage::StaticClass());
    TPicture::RegisterFileFormat("jpeg", "JPEG Image File", TJPEGImage::StaticClass());
    return true;
}();
} // namespace

TJPEGImage::~TJPEGImage() {
    if (FBitmap) FBitmap->Free();
}

void TJPEGImage::SetWidth(int width) {
    // Setting the current width again is accepted silently.
    if (width != Width()) throw EInvalidGraphicOperation("Cannot change the size of a JPEG image");
}
void TJPEGImage::SetHeight(int height) {
    if (height != Height())
        throw EInvalidGraphicOperation("Cannot change the size of a JPEG image");
}

void TJPEGImage::LoadFromBytes(const uint8_t* data, size_t size) {
    // Decoding comes first, so if it throws, the previous image is still complete.
    TDecodedImage image = DecodeJpeg(data, size);
    FPixels = std::move(image.Pixels);
    FData.assign(data, data + size);
    FGrayscale = image.BitsPerPixel == 8;
    FProgressive = IsProgressive(data, size);
    if (FBitmap) {
        FBitmap->Free();
        FBitmap = nullptr;
    }
    Changed();
}

std::vector<uint8_t> TJPEGImage::SaveToBytes() {
    if (FData.empty()) throw EInvalidGraphic("The JPEG image has no JPEG data to save");
    return FData;
}

void TJPEGImage::Draw(TCanvas* canvas, const TRect& r) {
    if (!canvas || Empty()) return;
    kvr_detail::DrawSurface(canvas->Handle(), r, FPixels, Rect(0, 0, FPixels.Width, FPixels.Height),
                            nullptr, nullptr, "DrawJPEG");
}

// The bitmap is a cached copy, so drawing on it does not alter FPixels. The pointer becomes
// invalid at the next load or assignment.
TBitmap* TJPEGImage::Bitmap() {
    if (!FBitmap) {
        FBitmap = TBitmap::Create();
        FBitmap->Surface() = FPixels;
    }
    return FBitmap;
}

void TJPEGImage::Assign(TPersistent* source) {
    if (TJPEGImage* j = dynamic_cast<TJPEGImage*>(source)) {
        if (j == this) return;
        FPixels = j->FPixels;
        FData = j->FData;
        FGrayscale = j->FGrayscale;
        FProgressive = j->FProgressive;
        if (FBitmap) {
            FBitmap->Free();
            FBitmap = nullptr;
        }
        Changed();
        return;
    }
    if (TBitmap* b = dynamic_cast<TBitmap*>(source)) {
        // The pixels are copied before FBitmap is freed, because the source may be that very
        // bitmap.
        FPixels = b->Surface();
        FData.clear();
        FGrayscale = false;
        FProgressive = false;
        if (FBitmap) {
            FBitmap->Free();
            FBitmap = nullptr;
        }
        Changed();
        return;
    }
    inherited::Assign(source);
}

void TJPEGImage::AssignTo(TPersistent* dest) {
    if (TBitmap* b = dynamic_cast<TBitmap*>(dest)) {
        b->FreeContext();
        b->Surface() = FPixels;
        b->SetPixelFormat(pf24bit);
        b->SetModified(true);
        if (b->OnChange) b->OnChange(b);
        return;
    }
    inherited::AssignTo(dest);
}
