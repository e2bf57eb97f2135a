/*
 * Draws a data module's icons and their names onto a temporary bitmap and copies its pixels into a
 * surface. Icons are painted in list order, so a later one covers an earlier one where they
 * overlap.
 */
#include "ModulePicture.h"

#include <algorithm>

#include "raster/Surface.h"

namespace {

constexpr int kIconSize = 28;

// The default picture: a small raised box with a dark outline, as for a component whose
// package brings no bitmap.
void DrawDefaultGlyph(TCanvas* canvas, int left, int top) {
    // Seven pixels on each side centre the 14 pixel box in the 28 pixel button.
    TRect box = Bounds(left + 7, top + 7, 14, 14);
    canvas->Brush()->SetColor(clBtnShadow);
    canvas->FrameRect(box);
    InflateRect(&box, -1, -1);
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(Bounds(box.Left, box.Top, box.Width(), 1));
    canvas->FillRect(Bounds(box.Left, box.Top, 1, box.Height()));
    canvas->Brush()->SetColor(clTeal);
    // From 12 pixels the box shrinks to 10, and moving its top left corner makes it 9, leaving a
    // one-pixel gap beside the white edges.
    InflateRect(&box, -1, -1);
    box.Left += 1;
    box.Top += 1;
    canvas->FillRect(box);
}

} // namespace

TSurface RenderModulePicture(int width, int height, const std::vector<TModuleIcon>& icons) {
    TOwned<TBitmap> bitmap(TBitmap::Create());
    // Sizes of zero or below become 1, and the upper bound limits the memory taken.
    bitmap->SetSize(std::clamp(width, 1, 4096), std::clamp(height, 1, 4096));
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWindow);
    canvas->FillRect(Rect(0, 0, bitmap->Width(), bitmap->Height()));
    for (const TModuleIcon& icon : icons) {
        TRect button = Bounds(icon.Left, icon.Top, kIconSize, kIconSize);
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(button);
        DrawEdge(canvas->Handle(), &button, EDGE_RAISED, BF_RECT);
        DrawDefaultGlyph(canvas, icon.Left, icon.Top);
        // The name centred under its icon.
        canvas->Brush()->SetStyle(bsClear);
        canvas->Font()->SetColor(clWindowText);
        const int w = canvas->TextWidth(icon.Name);
        // A name wider than the icon starts left of it: a width of 60 gives an offset of -16.
        canvas->TextOut(icon.Left + (kIconSize - w) / 2, icon.Top + kIconSize + 2, icon.Name);
        // The next icon's FillRect needs a solid brush again.
        canvas->Brush()->SetStyle(bsSolid);
    }
    TSurface out(bitmap->Width(), bitmap->Height());
    for (int y = 0; y < out.Height; ++y)
        for (int x = 0; x < out.Width; ++x)
            out.Row(y)[x] = bitmap->ScanLine(y)[x];
    return out;
}
