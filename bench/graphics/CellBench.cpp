// One Object Inspector value cell of 150 x 16: fill, a 13 x 13 check box, a short word; and
// whole-screen fills. BM_CellRatios times the cell workloads side by side in one run:
//   cairo+pango / canvas   the same cell drawn by cairo with a pango layout built once (the
//                          target is at least 5), and with new text in every cell
//   canvas / memset        our cell against setting the cell's bytes (the target is at most 10)
// BM_FillRatio/<size> fills a bitmap of the size against memset of its bytes (memset / fill:
// the target is at least 0.5). The last line gives every ratio summed over all runs.
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchRun.h"
#include "graphics/Graphics.h"
#if KVR_HAVE_CAIRO
#include <cairo.h>
#include <pango/pangocairo.h>
#endif

namespace {

constexpr int W = 150, H = 16;
// Words of the length of the values an inspector shows, one per cell.
const char* const kWords[] = {"True", "False", "clWindow", "alClient", "12345", "bsSingle"};
constexpr size_t kWordCount = sizeof kWords / sizeof kWords[0];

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
    void Paint(const char* text = "True") {
        Canvas->FillRect(Rect(0, 0, W, H));
        TRect box{1, 1, 14, 14};
        DrawFrameControl(Canvas->Handle(), &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
        Canvas->TextOut(16, 1, text);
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
        pango_layout_set_text(Layout, "True", -1);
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
    // The work of our cell: the fill, the check box as its three rectangles (the sunken frame's
    // outer and inner edge and the face) and the word, from a layout shaped once.
    void Paint() {
        Rect(0, 0, W, H, 1.0);
        Rect(1, 1, 13, 13, 0.5);
        Rect(2, 2, 11, 11, 0.0);
        Rect(3, 3, 9, 9, 1.0);
        cairo_set_source_rgb(Cr, 0, 0, 0);
        cairo_move_to(Cr, 16, 1);
        pango_cairo_show_layout(Cr, Layout);
        cairo_surface_flush(Surface);
    }
    // The same with the layout's text set anew, as a cell of another value needs.
    void Paint(const char* text) {
        pango_layout_set_text(Layout, text, -1);
        Paint();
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

// Each side's seconds for `rounds` cells, the same word in all or a new word in each.
template <class T> double SameText(T& cell, int rounds) {
    return Seconds([&] { cell.Paint(); }, rounds);
}
template <class T> double NewText(T& cell, int rounds) {
    size_t i = 0;
    return Seconds([&] { cell.Paint(kWords[i++ % kWordCount]); }, rounds);
}

void BM_CellRatios(benchmark::State& state) {
    TOurCell ours;
    TFloor floor;
#if KVR_HAVE_CAIRO
    TCairoCell cairo;
#endif
    constexpr int rounds = 200;
    double tOurs = 0, tFloor = 0;
    for (auto _ : state) {
        const double f = Seconds([&] { floor.Paint(); }, rounds);
        const double o = SameText(ours, rounds);
        AddRatio("canvas / memset", o, f);
        tOurs += o;
        tFloor += f;
#if KVR_HAVE_CAIRO
        AddRatio("cairo+pango / canvas", SameText(cairo, rounds), o);
        const double newOurs = NewText(ours, rounds);
        AddRatio("cairo+pango / canvas, new text per cell", NewText(cairo, rounds), newOurs);
#endif
    }
    state.counters["vs_floor"] = tOurs / tFloor;
}
BENCHMARK(BM_CellRatios);

// A solid fill of a whole bitmap of the size against memset of the same bytes.
void BM_FillRatio(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    TOwned<TBitmap> bitmap(TBitmap::Create());
    bitmap->SetSize(w, h);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetColor(clWindow);
    std::vector<uint32_t> bytes(static_cast<size_t>(w) * h);
    const TRect all = Rect(0, 0, w, h);
    canvas->FillRect(all);
    double tFill = 0, tMemset = 0;
    for (auto _ : state) {
        const double m = Seconds(
            [&] {
                std::memset(bytes.data(), 0xFF, bytes.size() * sizeof(uint32_t));
                benchmark::DoNotOptimize(bytes.data());
                benchmark::ClobberMemory();
            },
            1);
        const double f = Seconds([&] { canvas->FillRect(all); }, 1);
        tMemset += m;
        tFill += f;
    }
    AddRatio("memset / fill " + std::to_string(w) + "x" + std::to_string(h), tMemset, tFill);
    state.counters["vs_memset"] = tFill > 0 ? tMemset / tFill : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w * h * 4);
}
BENCHMARK(BM_FillRatio)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Args({8192, 4096})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, "cell and fills");
}
