// The platform's Jpeg unit: TJPEGImage, a graphic read from JPEG data (baseline and
// progressive) and drawn from its decoded pixels.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include "graphics/Graphics.h"

KVR_ENUM(TJPEGPerformance, jpBestQuality, jpBestSpeed)
KVR_ENUM(TJPEGScale, jsFullSize, jsHalf, jsQuarter, jsEighth)

class TJPEGImage : public TGraphic {
    KVR_CLASS(TJPEGImage, TGraphic)
public:
    TJPEGImage() = default;
    ~TJPEGImage() override;
    // Another JPEG image: its data; a bitmap: its pixels, kept as they are (no new JPEG data
    // is encoded, so saving such an image raises EInvalidGraphic).
    void Assign(TPersistent* source) override;

    int Width() const override { return FPixels.Width; }
    int Height() const override { return FPixels.Height; }
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    bool Empty() const override { return FPixels.Pixels.empty(); }
    void Draw(TCanvas* canvas, const TRect& r) override;
    void LoadFromBytes(const uint8_t* data, size_t size) override;
    std::vector<uint8_t> SaveToBytes() override;
    void ReadData(const uint8_t* data, size_t size) override {
        kvr_detail::ReadSizedData(this, data, size);
    }
    std::vector<uint8_t> WriteData() override { return kvr_detail::WriteSizedData(SaveToBytes()); }

    bool Grayscale() const { return FGrayscale; }
    bool ProgressiveEncoding() const { return FProgressive; }
    TJPEGPerformance Performance() const { return FPerformance; }
    void SetPerformance(TJPEGPerformance p) { FPerformance = p; }
    TJPEGScale Scale() const { return FScale; }
    void SetScale(TJPEGScale s) { FScale = s; }
    // The decoded image as a bitmap owned by the JPEG image.
    TBitmap* Bitmap();
    const TSurface& Surface() const { return FPixels; }

protected:
    void AssignTo(TPersistent* dest) override;

private:
    TSurface FPixels;
    std::vector<uint8_t> FData;
    bool FGrayscale = false;
    bool FProgressive = false;
    TJPEGPerformance FPerformance = jpBestQuality;
    TJPEGScale FScale = jsFullSize;
    TBitmap* FBitmap = nullptr;
};

#pragma GCC visibility pop
