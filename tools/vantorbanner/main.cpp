// kvr_vantorbanner FILE.jpg: draws the Vantor About banner (440 x 200, the About dialog's
// picture area) and writes it as a colour JFIF file: 3 components, 8-bit, progressive,
// 96 x 96 dots per inch.
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "graphics/Graphics.h"

namespace {

constexpr int Width = 440;
constexpr int Height = 200;

// Blends each 8-bit channel on its own, so no carry spills into its neighbour. Step 0 gives a,
// step == steps gives b, and steps must not be 0. Halfway from 0x501000 to 0x806000 (100 of 200),
// the middle channel is 16 + 80 * 100 / 200 = 56, the high one 104, giving 0x683800.
TColor Mix(TColor a, TColor b, int step, int steps) {
    auto channel = [&](int shift) {
        const int from = (a >> shift) & 0xFF, to = (b >> shift) & 0xFF;
        return (from + (to - from) * step / steps) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// Sets all four font properties on every call, so nothing carries over from the text drawn before.
void Text(TCanvas* c, int x, int y, const std::string& text, const char* face, int height,
          TColor color, TFontStyles style = {}) {
    c->Font()->SetName(face);
    c->Font()->SetHeight(height);
    c->Font()->SetColor(color);
    c->Font()->SetStyle(style);
    c->TextOut(x, y, text);
}

// A small monitor with a chart on its screen, the pack's emblem.
void Emblem(TCanvas* c, int left, int top) {
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clSilver);
    c->Rectangle(left, top, left + 120, top + 92);
    c->Brush()->SetColor(TColor(0x402000));
    c->Rectangle(left + 8, top + 8, left + 112, top + 78);
    // Bar heights in pixels, measured up from the baseline at top + 72. The tallest, 60, reaches
    // top + 12, still below the screen's upper edge at top + 8.
    const int bars[] = {30, 46, 22, 54, 38, 60};
    const TColor colours[] = {clLime, clAqua, clYellow, clLime, clFuchsia, clAqua};
    for (int i = 0; i < 6; ++i) {
        c->Brush()->SetColor(colours[i]);
        c->Pen()->SetColor(colours[i]);
        // Bars are 10 wide and start every 16 pixels; the last spans left + 96 to left + 106,
        // inside the screen's right edge at left + 112.
        c->Rectangle(left + 16 + i * 16, top + 72 - bars[i], left + 26 + i * 16, top + 72);
    }
    // The loop leaves the pen in the last bar's colour, so the stand needs its black outline set
    // again.
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clGray);
    c->Rectangle(left + 48, top + 92, left + 72, top + 102);
    c->Brush()->SetColor(clSilver);
    c->Rectangle(left + 28, top + 102, left + 92, top + 110);
}

// Paints from back to front, since later shapes cover earlier ones. The caller takes over the
// returned bitmap.
TBitmap* Draw() {
    TBitmap* b = TBitmap::Create();
    b->SetSize(Width, Height);
    TCanvas* c = b->Canvas();
    // A dark blue to teal sky, a band at the foot.
    for (int y = 0; y < Height; ++y) {
        c->Pen()->SetColor(Mix(TColor(0x501000), TColor(0x806000), y, Height));
        c->MoveTo(0, y);
        c->LineTo(Width, y);
    }
    c->Brush()->SetColor(TColor(0x30A0F0));
    c->Pen()->SetColor(TColor(0x30A0F0));
    c->Rectangle(0, 176, Width, 180);
    // Grid lines, faint.
    c->Pen()->SetColor(TColor(0x704020));
    // Lines stand at x = 20, 60 and so on to 420, and end where the foot band begins.
    for (int x = 20; x < Width; x += 40) {
        c->MoveTo(x, 0);
        c->LineTo(x, 176);
    }
    Emblem(c, 300, 40);
    // Text is drawn with a clear brush; otherwise TextOut would fill the box behind the letters
    // with the emblem's last brush colour.
    c->Brush()->SetStyle(bsClear);
    Text(c, 24, 28, "Brixo", "Arial", -18, TColor(0x30A0F0), TFontStyles{fsBold});
    Text(c, 22, 50, "KVR Vantor", "Arial", -44, clWhite, TFontStyles{fsBold});
    Text(c, 26, 106, "System information components", "Arial", -16, TColor(0xF0E0C0));
    Text(c, 26, 128, "Version 2.0", "Arial", -13, TColor(0xF0E0C0));
    Text(c, 24, 182, "Tarvique", "Arial", -12, clWhite, TFontStyles{fsBold});
    return b;
}

// Takes its dimensions from Width and Height, not from the bitmap, which must therefore be at
// least that large.
void WriteJpeg(TBitmap* bitmap, const std::string& file) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + file);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = Width;
    info.image_height = Height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set first. They also reset quality, scan
    // script and density, so those settings have to follow this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_simple_progression(&info);
    info.write_JFIF_header = TRUE;
    info.density_unit = 1; // dots per inch
    info.X_density = 96;
    info.Y_density = 96;
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(Width * 3);
    const TSurface& s = bitmap->Surface();
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        const TPixel* p = s.Row(int(info.next_scanline));
        for (int x = 0; x < Width; ++x) {
            // Pixels hold red in bits 16-23 and blue in the low byte, while JCS_RGB wants the
            // bytes as red, green, blue: 0x00F0A030 becomes F0 A0 30. The top byte is dropped.
            row[x * 3] = JSAMPLE((p[x] >> 16) & 0xFF);
            row[x * 3 + 1] = JSAMPLE((p[x] >> 8) & 0xFF);
            row[x * 3 + 2] = JSAMPLE(p[x] & 0xFF);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing writes out what stdio still buffers, so a full disk may show up only here.
    if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kvr_vantorbanner FILE.jpg\n";
        return 2;
    }
    try {
        TOwned<TBitmap> banner(Draw());
        WriteJpeg(banner.get(), argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "kvr_vantorbanner: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
