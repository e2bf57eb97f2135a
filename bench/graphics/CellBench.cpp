// One Object Inspector value cell of 150 x 16: fill, a 13 x 13 check box, a short word.
// BM_CellRatios times the three workloads side by side in one run and reports
//   vs_cairo = cairo+pango time / our time   (the target is at least 5)
//   vs_floor = our time / memset time        (the target is at most 10)
#include <chrono>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "graphics/Graphics.h"
#if KVR_HAVE_CAIRO
#include <cairo.h>
#include <pango/pangocairo.h>
#endif

namespace {

constexpr int W = 150, H = 16;

struct TOurCell {
    TOwned<TBitmap> Bitmap{TBitmap::Create()};
    TCanvas* Canvas;
    TOurCell() {
        Bitmap->SetSize(W, H);
        Canvas = Bitmap->Canvas();
        Canvas->Brush()->SetColor(clWindow);
        Canvas->Font()->SetColor(clWindowText);
        Paint(); // the first paint resolves the face and caches glyphs and the check box
    }
    void Paint() {
        Canvas->FillRect(Rect(0, 0, W, H));
        TRect box{1, 1, 14, 14};
        DrawFrameControl(Canvas->Handle(), &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
        Canvas->TextOut(16, 1, "True");
    }
};

struct TFloor {
    std::vector<uint32_t> Pixels = std::vector<uint32_t>(W * H);
    void Paint() {
        std::memset(Pixels.data(), 0xFF, Pixels.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(Pixels.data());
        benchmark::ClobberMemory();
    }
};

#if KVR_HAVE_CAIRO
struct TCairoCell {
    cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* Cr = cairo_create(Surface);
    PangoLayout* Layout = pango_cairo_create_layout(Cr);
    TCairoCell() {
        PangoFontDescription* desc = pango_font_description_from_string("Liberation Sans 8");
        pango_layout_set_font_description(Layout, desc);
        pango_font_description_free(desc);
        cairo_set_antialias(Cr, CAIRO_ANTIALIAS_NONE);
        Paint();
    }
    ~TCairoCell() {
        g_object_unref(Layout);
        cairo_destroy(Cr);
        cairo_surface_destroy(Surface);
    }
    void Rect(double x, double y, double w, double h, double grey) {
        cairo_set_source_rgb(Cr, grey, grey, grey);
        cairo_rectangle(Cr, x, y, w, h);
        cairo_fill(Cr);
    }
    void Paint() {
        Rect(0, 0, W, H, 1.0);
        // The sunken two-pixel border, the window-coloured face and the check mark.
        Rect(1, 1, 12, 1, 0.5);
        Rect(1, 1, 1, 12, 0.5);
        Rect(1, 13, 13, 1, 1.0);
        Rect(13, 1, 1, 13, 1.0);
        Rect(2, 2, 10, 1, 0.0);
        Rect(2, 2, 1, 10, 0.0);
        Rect(2, 12, 11, 1, 0.875);
        Rect(12, 2, 1, 11, 0.875);
        Rect(3, 3, 9, 9, 1.0);
        cairo_set_source_rgb(Cr, 0, 0, 0);
        cairo_set_line_width(Cr, 2);
        cairo_move_to(Cr, 4.5, 7.5);
        cairo_line_to(Cr, 6.5, 9.5);
        cairo_line_to(Cr, 10.5, 5.5);
        cairo_stroke(Cr);
        cairo_move_to(Cr, 16, 1);
        pango_layout_set_text(Layout, "True", -1);
        pango_cairo_show_layout(Cr, Layout);
        cairo_surface_flush(Surface);
    }
};
#endif

void BM_MemsetFloor(benchmark::State& state) {
    TFloor floor;
    for (auto _ : state)
        floor.Paint();
}
BENCHMARK(BM_MemsetFloor);

void BM_CellTCanvas(benchmark::State& state) {
    TOurCell cell;
    for (auto _ : state)
        cell.Paint();
}
BENCHMARK(BM_CellTCanvas);

#if KVR_HAVE_CAIRO
void BM_CellCairoPango(benchmark::State& state) {
    TCairoCell cell;
    for (auto _ : state)
        cell.Paint();
}
BENCHMARK(BM_CellCairoPango);
#endif

template <class T> double Time(T& workload, int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        workload.Paint();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CellRatios(benchmark::State& state) {
    TOurCell ours;
    TFloor floor;
    double tOurs = 0, tFloor = 0;
#if KVR_HAVE_CAIRO
    TCairoCell cairo;
    double tCairo = 0;
#endif
    constexpr int rounds = 200;
    for (auto _ : state) {
        tFloor += Time(floor, rounds);
        tOurs += Time(ours, rounds);
#if KVR_HAVE_CAIRO
        tCairo += Time(cairo, rounds);
#endif
    }
    state.counters["vs_floor"] = tOurs / tFloor;
#if KVR_HAVE_CAIRO
    state.counters["vs_cairo"] = tCairo / tOurs;
#endif
}
BENCHMARK(BM_CellRatios);

} // namespace

BENCHMARK_MAIN();
