// Painting every row of the demo label's inspector with the editors the shared package
// registers (all switches on) against the platform's plain editors, in the same run. The
// `ratio` counter is enhanced time / plain time; the enhanced painting should stay within 1.5.
#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "Designer.h"
#include "InspectorEditorRule.h"
#include "InspectorPainter.h"
#include "Packages.h"
#include "demo/DemoForm.h"

namespace {

// The packages loaded with every switch on (a registry file of our own that stores nothing),
// the demo form open, and one inspector of its label per kind of editors.
struct TBenchHost {
    TBenchHost() {
        std::string dir = (std::filesystem::temp_directory_path() / "kvrbench-XXXXXX").string();
        if (mkdtemp(dir.data())) Folder = dir;
        setenv("KVR_REGISTRY", (std::filesystem::path(Folder) / "registry.reg").c_str(), 1);
        Registrations.Install();
        Packages.LoadFolders(DefaultPackageFolders());
        Designer = OpenDemoForm();
        Designer->SetSelections({Designer->GetRoot()->FindComponent("Label1")});
        {
            TEditorRuleScope rule(Registrations.Registrations());
            Enhanced = std::make_unique<TObjectInspector>(Designer.get());
        }
        Plain = std::make_unique<TObjectInspector>(Designer.get());
        for (TObjectInspector* i : {Enhanced.get(), Plain.get()}) {
            i->Expand("Font");
            i->Expand("Font.Style");
        }
    }
    ~TBenchHost() {
        Enhanced.reset();
        Plain.reset();
        Designer = TDesignerRef();
        Packages.UnloadAll();
        Registrations.Uninstall();
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }
    std::string Folder;
    TRegistrationTable Registrations;
    TPackageManager Packages{Registrations};
    TDesignerRef Designer;
    std::unique_ptr<TObjectInspector> Enhanced, Plain;
};

// Ended by main before it returns: the packages unload while everything they use is alive.
std::unique_ptr<TBenchHost>& HostSlot() {
    static std::unique_ptr<TBenchHost> host;
    return host;
}

TBenchHost* Host(benchmark::State& state) {
    std::unique_ptr<TBenchHost>& host = HostSlot();
    static std::string error;
    if (!host && error.empty()) {
        try {
            host = std::make_unique<TBenchHost>();
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (!host) state.SkipWithError(error.c_str());
    return host.get();
}

// Every visible row's value cell, each on the inspector's canvas state.
void PaintCells(TObjectInspector& inspector, TCanvas* canvas) {
    int top = 0;
    for (TInspectorRow* row : inspector.VisibleRows()) {
        PaintValueCell(*row, canvas, Rect(0, top, 150, top + 16));
        top += 17;
    }
}

// Runs enhanced and plain in turn on every iteration; reports each in microseconds and the
// ratio of the two.

template <class E, class P>
void TimeEnhancedVsPlain(benchmark::State& state, const char* name, E&& enhanced, P&& plain) {
    using Clock = std::chrono::steady_clock;
    double enhancedSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        enhanced();
        auto t1 = Clock::now();
        plain();
        auto t2 = Clock::now();
        enhancedSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["enhanced_us"] = enhancedSeconds / n * 1e6;
    state.counters["plain_us"] = plainSeconds / n * 1e6;
    state.counters["ratio"] = plainSeconds > 0 ? enhancedSeconds / plainSeconds : 0;
    AddRatio(name, enhancedSeconds, plainSeconds);
}

void BM_ValueCellsEnhancedVsPlain(benchmark::State& state) {
    TBenchHost* host = Host(state);
    if (!host) return;
    TOwned<TBitmap> bitmap(TBitmap::Create());
    bitmap->SetSize(150, static_cast<int>(host->Enhanced->VisibleRows().size()) * 17);
    TimeEnhancedVsPlain(
        state, "value cells", [&] { PaintCells(*host->Enhanced, bitmap->Canvas()); },
        [&] { PaintCells(*host->Plain, bitmap->Canvas()); });
    state.counters["rows"] = static_cast<double>(host->Enhanced->VisibleRows().size());
}
BENCHMARK(BM_ValueCellsEnhancedVsPlain);

void BM_WholeInspectorEnhancedVsPlain(benchmark::State& state) {
    TBenchHost* host = Host(state);
    if (!host) return;
    TInspectorPaintOptions options;
    TOwned<TBitmap> enhancedBitmap(RenderWholeInspector(*host->Enhanced, options));
    TOwned<TBitmap> plainBitmap(RenderWholeInspector(*host->Plain, options));
    TimeEnhancedVsPlain(
        state, "whole inspector",
        [&] { PaintWholeInspector(*host->Enhanced, enhancedBitmap->Canvas(), options); },
        [&] { PaintWholeInspector(*host->Plain, plainBitmap->Canvas(), options); });
}
BENCHMARK(BM_WholeInspectorEnhancedVsPlain);

} // namespace

int main(int argc, char** argv) {
    if (!RunBenchmarks(argc, argv)) return 1;
    HostSlot().reset();
    std::fflush(stdout);
    std::printf("%s\n", RatioLine("enhanced / plain").c_str());
    return 0;
}
