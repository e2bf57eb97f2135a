// The glyph of bit buttons and speed buttons: its images, its layout with the caption, and
// the embossed look of a disabled button.
#include <algorithm>

#include "controls/Buttons.h"
#include "controls/ControlPaint.h"
#include "winapi/WinGdiInternal.h"

namespace kvr_detail {

// The bitmap belongs to this object and is freed in the destructor. Its change notice is passed on
// through OnChange, which is looked up at each call and so may be set later or not at all; the
// sender passed on is null. The lambda keeps this, so the object must stay at its address.
TButtonGlyph::TButtonGlyph() : FGlyph(TBitmap::Create()) {
    FGlyph->OnChange = [this](TObject*) {
        if (OnChange) OnChange(nullptr);
    };
}

TButtonGlyph::~TButtonGlyph() {
    FGlyph->Free();
}

// The images lie side by side in one bitmap with equal widths: a bitmap 32 wide with 2 images
// gives 16. FNumGlyphs must be at least 1.
TSize TButtonGlyph::ImageSize() const {
    if (FGlyph->Empty()) return {0, 0};
    return {FGlyph->Width() / FNumGlyphs, FGlyph->Height()};
}

TButtonGlyph::TLayout TButtonGlyph::Calculate(TCanvas* canvas, const TRect& client,
                                              const std::string& caption, TButtonLayout layout,
                                              int margin, int spacing) const {
    const TSize glyph = ImageSize();
    TRect textBounds = Rect(0, 0, 0, 0);
    if (!caption.empty()) {
        textBounds.Right = client.Width();
        canvas->RequiredState({csHandleValid, csFontValid});
        DrawText(canvas->Handle(), caption.c_str(), static_cast<int>(caption.size()), &textBounds,
                 DT_CALCRECT | DT_SINGLELINE);
    }
    const TSize text{textBounds.Width(), textBounds.Height()};
    const bool across = layout == blGlyphLeft || layout == blGlyphRight;
    // From here the layout is worked out along one direction, so the same sums serve side-by-side
    // and stacked layouts.
    const int room = across ? client.Width() : client.Height();
    const int glyphLength = across ? glyph.cx : glyph.cy;
    const int textLength = across ? text.cx : text.cy;

    TPoint glyphPos, textPos;
    // Centred in the other direction.
    if (across) {
        // The added 1 rounds an odd remainder up: a glyph 17 high in 22 starts at (22 - 17 + 1) /
        // 2 = 3.
        glyphPos.Y = (client.Height() - glyph.cy + 1) / 2;
        textPos.Y = (client.Height() - text.cy + 1) / 2;
    } else {
        glyphPos.X = (client.Width() - glyph.cx + 1) / 2;
        textPos.X = (client.Width() - text.cx + 1) / 2;
    }
    // Without a caption or a glyph there is nothing to space.
    if (text.cx == 0 || glyph.cx == 0) spacing = 0;
    // A value of -1 asks for an automatic one. For a room of 75, a glyph of 16 and a text of 25,
    // both automatic give (75 - 41) / 3 = 11 each; a spacing of 4 gives a margin of (75 - 16 - 4 -
    // 25 + 1) / 2 = 15. A glyph alone has spacing 0 by now and is simply centred.
    if (margin == -1) {
        if (spacing == -1) {
            margin = (room - glyphLength - textLength) / 3;
            spacing = margin;
        } else {
            margin = (room - glyphLength - spacing - textLength + 1) / 2;
        }
    } else if (spacing == -1) {
        // The text is centred in what the glyph leaves: with a margin of 5 and the sizes above,
        // (75 - 5 - 16 - 25) / 2 = 14.
        spacing = (room - margin - glyphLength - textLength) / 2;
    }
    // For right and bottom the margin counts from the far edge and the text lies before the glyph:
    // with a width of 75, margin 15 and spacing 4, the glyph is at 44 and the text at 15.
    switch (layout) {
    case blGlyphLeft:
        glyphPos.X = margin;
        textPos.X = glyphPos.X + glyph.cx + spacing;
        break;
    case blGlyphRight:
        glyphPos.X = client.Width() - margin - glyph.cx;
        textPos.X = glyphPos.X - spacing - text.cx;
        break;
    case blGlyphTop:
        glyphPos.Y = margin;
        textPos.Y = glyphPos.Y + glyph.cy + spacing;
        break;
    case blGlyphBottom:
        glyphPos.Y = client.Height() - margin - glyph.cy;
        textPos.Y = glyphPos.Y - spacing - text.cy;
        break;
    }
    TLayout result;
    result.GlyphPos = {client.Left + glyphPos.X, client.Top + glyphPos.Y};
    result.TextRect = Bounds(client.Left + textPos.X, client.Top + textPos.Y, text.cx, text.cy);
    return result;
}

namespace {
// Pixels that make the embossed shape: the dark ones, not the transparent colour.
bool IsInk(TPixel p, TPixel transparent) {
    if (p == transparent) return false;
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // A weighted brightness from 0 to 255. Mid grey 0x80 gives 128 and is ink; light grey 0xC0
    // gives 192, which is not below the limit.
    return (r * 30 + g * 59 + b * 11) / 100 < 0xC0;
}
} // namespace

void TButtonGlyph::DrawImage(TCanvas* canvas, TPoint p, TButtonState state) const {
    if (FGlyph->Empty()) return;
    const TSize size = ImageSize();
    const TSurface& s = FGlyph->Surface();
    // The bottom left pixel of the whole bitmap names the transparent colour for all its images.
    // The empty check above must come first, since this needs a row.
    const TPixel key = s.Row(s.Height - 1)[0];
    canvas->RequiredState({csHandleValid});
    HDC dc = canvas->Handle();
    if (state == bsDisabled && FNumGlyphs == 1) {
        // The first image embossed: highlight one pixel down and right, shadow on top.
        const TPixel light = ColorRefToPixel(static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
        const TPixel dark = ColorRefToPixel(static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
        // Black marks the see-through background unless one of the two emboss colours is black;
        // then white does, so that black pixels of the emboss are still drawn.
        const TPixel none = light == 0 || dark == 0 ? 0xFFFFFF : 0;
        // One pixel larger each way to hold the shifted highlight.
        TSurface emboss(size.cx + 1, size.cy + 1, none);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                if (IsInk(s.Row(y)[x], key)) emboss.Row(y + 1)[x + 1] = light;
        // A separate pass after the highlight, so the shadow wins where the two overlap.
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                if (IsInk(s.Row(y)[x], key)) emboss.Row(y)[x] = dark;
        DrawSurface(dc, Bounds(p.X, p.Y, emboss.Width, emboss.Height), emboss,
                    Rect(0, 0, emboss.Width, emboss.Height), nullptr, &none, "DrawGlyph");
        return;
    }
    // The state's number picks the image; when the bitmap has too few, the first one is used.
    int index = static_cast<int>(state);
    if (index >= FNumGlyphs) index = 0;
    DrawSurface(dc, Bounds(p.X, p.Y, size.cx, size.cy), s,
                Bounds(index * size.cx, 0, size.cx, size.cy), nullptr, &key, "DrawGlyph");
}

// The offset moves glyph and caption together after the layout is done, so a pressed button shifts
// its content without changing its arrangement.
void TButtonGlyph::Draw(TCanvas* canvas, const TRect& client, TPoint offset,
                        const std::string& caption, TButtonLayout layout, int margin, int spacing,
                        TButtonState state) const {
    TLayout at = Calculate(canvas, client, caption, layout, margin, spacing);
    DrawImage(canvas, {at.GlyphPos.X + offset.X, at.GlyphPos.Y + offset.Y}, state);
    if (caption.empty()) return;
    TRect text = at.TextRect;
    OffsetRect(&text, offset.X, offset.Y);
    DrawControlText(canvas, caption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                    state != bsDisabled);
}

} // namespace kvr_detail
