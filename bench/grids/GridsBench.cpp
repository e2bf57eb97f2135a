// What a repaint of a grid costs should not grow with the cells it does not show.
// BM_StringGridRepaintRatio: a string grid of 20,000 rows of 10 filled columns scrolled to the
// middle against the same grid with 20 rows (both show the same page of cells), repainted in
// full:
//   vs_page = many-rows time / page-of-rows time
// BM_StringGridKeyRatio: Down pressed in each, the current cell moving a row (and the grid
// scrolling with it in the large one):
//   vs_page = many-rows time / page-of-rows time
#include <string>

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include "controls/Forms.h"
#include "controls/Grids.h"
#include "controls/WinManager.h"

namespace {

struct TForms {
    TOwned<TForm> Form{TCustomForm::CreateNew<TForm>(nullptr)};
    TForms() {
        Form->SetBorderStyle(bsDialog);
        Form->SetClientSize(700, 300);
        Form->Show();
        Application->ProcessMessages();
    }
};

TStringGrid* MakeGrid(TForm* form, int rows, int left) {
    TStringGrid* grid = TStringGrid::Create(form);
    grid->SetBounds(left, 8, 330, 280);
    grid->SetParent(form);
    grid->SetColCount(10);
    grid->SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 10; ++c)
            grid->SetCells(c, r, std::to_string(c) + ":" + std::to_string(r));
    grid->SetTopRow(rows / 2);
    grid->SetRow(rows / 2);
    return grid;
}

void Repaint(TWinControl* control) {
    control->Invalidate();
    kvr_detail::PaintPending();
}

void Down(TWinControl* control) {
    control->Perform(WM_KEYDOWN, VK_DOWN, 0);
    control->Perform(WM_KEYDOWN, VK_UP, 0);
    kvr_detail::PaintPending();
}

template <class F> void Ratio(benchmark::State& state, TWinControl* many, TWinControl* page, F f) {
    double manyTime = 0, pageTime = 0;
    for (auto _ : state) {
        manyTime += Seconds([&] { f(many); }, 20);
        pageTime += Seconds([&] { f(page); }, 20);
    }
    state.counters["vs_page"] = pageTime > 0 ? manyTime / pageTime : 0;
}

void BM_StringGridRepaintRatio(benchmark::State& state) {
    TForms forms;
    Ratio(state, MakeGrid(forms.Form.get(), 20000, 8), MakeGrid(forms.Form.get(), 20, 350),
          Repaint);
}
BENCHMARK(BM_StringGridRepaintRatio)->Unit(benchmark::kMillisecond);

void BM_StringGridKeyRatio(benchmark::State& state) {
    TForms forms;
    Ratio(state, MakeGrid(forms.Form.get(), 20000, 8), MakeGrid(forms.Form.get(), 20, 350), Down);
}
BENCHMARK(BM_StringGridKeyRatio)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv) ? 0 : 1;
}
