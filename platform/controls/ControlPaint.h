// Painting shared by the standard controls: the classic 3-D look drawn on a canvas.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>

#include "graphics/Graphics.h"

namespace kvr_detail {

// A one-pixel frame: top and left in topColor, bottom and right in bottomColor, width times,
// shrinking rect by what was drawn.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

// The classic push button's frame and face without caption: the default button's black
// frame, the raised edge (a shadow frame when pressed). The rectangle inside is returned.
TRect DrawPushButtonFace(TCanvas* canvas, const TRect& rect, bool pressed, bool isDefault);
// The classic push button face: raised edge (sunken when pressed), the default button's
// black frame, caption centred with its accelerator, focus rectangle.
void DrawPushButton(TCanvas* canvas, const TRect& rect, const std::string& caption, bool pressed,
                    bool isDefault, bool focused, bool enabled);

// Text with "&" accelerators drawn the classic way, greyed and embossed when disabled.
void DrawControlText(TCanvas* canvas, const std::string& text, TRect rect, UINT format,
                     bool enabled);

// A scroll bar with its two arrow buttons, the checkered track and a thumb (position and page
// as fractions 0..1; no thumb when the page covers everything or the bar is disabled).
void DrawScrollBar(TCanvas* canvas, const TRect& rect, bool vertical, bool enabled,
                   double position = 0, double page = 1);
void DrawScrollBar(HDC dc, const TRect& rect, bool vertical, bool enabled, double position = 0,
                   double page = 1);
// Where DrawScrollBar puts the thumb; empty when it draws none.
TRect ScrollBarThumb(const TRect& rect, bool vertical, bool enabled, double position, double page);

// A font's cell height (tmHeight) as measured on the screen.
int ScreenFontHeight(TFont* font);
// The height of a line of text in the font; 13 where it measures nothing.
inline int FontLineHeight(TFont* font) {
    int h = ScreenFontHeight(font);
    return h > 0 ? h : 13;
}

// The width of a vertical scroll bar / height of a horizontal one.
int ScrollBarSize();

} // namespace kvr_detail

#pragma GCC visibility pop
