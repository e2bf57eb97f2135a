// BM_SpinButtonStripRatio: painting a 20 x 20 spin button by copying its cell from the strip
// (what Paint does once the strip exists) against building the strip first, as a paint would
// that drew the four looks each time:
//   vs_rebuild = strip paint time / rebuild-and-paint time  (below 1: the strip pays)
#include <chrono>

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include "controls/Forms.h"
#include "controls/pKVRSpinEdit.h"

namespace {

void BM_SpinButtonStripRatio(benchmark::State& state) {
    TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
    form->SetClientSize(100, 60);
    TKVRSpinButton* button = TKVRSpinButton::Create(form.get());
    button->FTriangleSize = 3;
    button->SetParent(form.get());
    button->SetBounds(10, 10, 20, 20);
    form->Show();
    Application->ProcessMessages();
    HWND h = form->Handle();
    auto paint = [&] {
        button->Invalidate();
        kvr_detail::PaintWindowNow(h);
    };
    double strip = 0, rebuild = 0;
    for (auto _ : state) {
        strip += Seconds(paint, 200);
        rebuild += Seconds(
            [&] {
                button->BuildBitmap();
                paint();
            },
            200);
    }
    state.counters["vs_rebuild"] = rebuild > 0 ? strip / rebuild : 0;
}
BENCHMARK(BM_SpinButtonStripRatio)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv) ? 0 : 1;
}
