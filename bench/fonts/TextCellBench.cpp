// An Object Inspector value cell (150 x 16: a fill and a short word) drawn with the font
// engine, with cairo and pango on a surface of the same size, and as a bare memset of the
// cell's bytes (the floor). The last line gives the ratios over every run of this one.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>

#include "BenchRun.h"
#include "raster/FontEngine.h"

namespace {

constexpr int kWidth = 150, kHeight = 16;
const char* const kWords[] = {"True", "False", "clBtnFace", "alNone"};

void FontEngineCell(benchmark::State& state) {
    TSurface surface(kWidth, kHeight);
    TFontRequest request; // MS Sans Serif, -11
    const TFontFace& face = TFontEngine::Instance().Face(request);
    const TIntRect clip{0, 0, kWidth, kHeight};
    size_t i = 0;
    for (auto _ : state) {
        // wchar_t is 32 bits here: glibc's vectorised wmemset is the fastest 32-bit fill.
        std::wmemset(reinterpret_cast<wchar_t*>(surface.Pixels.data()), 0xFFFFFF,
                     surface.Pixels.size());
        face.DrawText(surface, clip, 2, 1, 0x000000, kWords[i++ & 3]);
        benchmark::DoNotOptimize(surface.Pixels.data());
    }
}
BENCHMARK(FontEngineCell);

// The text alone, drawn over whatever the previous iteration left.
void FontEngineWord(benchmark::State& state) {
    TSurface surface(kWidth, kHeight, 0xFFFFFF);
    const TFontFace& face = TFontEngine::Instance().Face(TFontRequest{});
    const TIntRect clip{0, 0, kWidth, kHeight};
    size_t i = 0;
    for (auto _ : state) {
        face.DrawText(surface, clip, 2, 1, 0x000000, kWords[i++ & 3]);
        benchmark::DoNotOptimize(surface.Pixels.data());
    }
}
BENCHMARK(FontEngineWord);

void CairoPangoCell(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans");
    pango_font_description_set_absolute_size(font, 11 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    size_t i = 0;
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 0, 0, kWidth, kHeight);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, 2, 1);
        pango_layout_set_text(layout, kWords[i++ & 3], -1);
        pango_cairo_show_layout(cr, layout);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(CairoPangoCell);

void MemsetCell(benchmark::State& state) {
    TSurface surface(kWidth, kHeight);
    for (auto _ : state) {
        std::memset(surface.Pixels.data(), 0xFF, surface.Pixels.size() * sizeof(TPixel));
        benchmark::DoNotOptimize(surface.Pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemsetCell);

// Sums each bench's time over its runs (repetitions too; their summaries are not runs).
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    std::map<std::string, double> Seconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
                Seconds[run.run_name.function_name] += run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    TRatioReporter reporter(ConsoleOptions(argc, argv));
    if (!RunBenchmarks(argc, argv, &reporter)) return 1;
    const double ours = reporter.Seconds["FontEngineCell"];
    if (const double cairo = reporter.Seconds["CairoPangoCell"]; cairo > 0)
        AddRatio("cairo+pango / font engine (target >= 5)", cairo, ours);
    if (const double floor = reporter.Seconds["MemsetCell"]; floor > 0)
        AddRatio("font engine / memset floor (target <= 10)", ours, floor);
    std::fflush(stdout);
    std::printf("%s\n", RatioLine("text cell").c_str());
    return 0;
}
