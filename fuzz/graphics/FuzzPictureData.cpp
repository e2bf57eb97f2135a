// Reads arbitrary bytes as a picture's stored data (class name, then the graphic's data) and
// draws what it read: only EReadError may come out.
#include <cstddef>
#include <cstdint>

#include "graphics/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TOwned<TPicture> picture(TPicture::Create());
    try {
        picture->ReadData(data, size);
    } catch (const EReadError&) {
        return 0;
    }
    if (TGraphic* graphic = picture->Graphic(); graphic && !graphic->Empty()) {
        TOwned<TBitmap> target(TBitmap::Create());
        target->SetSize(8, 8);
        target->Canvas()->StretchDraw(Rect(0, 0, 8, 8), graphic);
    }
    return 0;
}
