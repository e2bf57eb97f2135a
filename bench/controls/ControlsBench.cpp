// BM_ClickRatio: a click through the input queue (hit test, capture, dispatch, mouse tracking)
// against Perform of the same two messages on the control:
//   vs_perform = queued time / direct time
// BM_RepaintRatio: a full repaint of a form with 48 painted controls (frame, erase, Paint of
// each, clipping) against filling the same rectangles straight into a surface:
//   vs_fill = repaint time / fill time
#include <chrono>

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include "controls/Forms.h"
#include "controls/InputSim.h"

namespace {

class TBenchControl : public TCustomControl {
public:
    explicit TBenchControl(TComponent* AOwner) : TCustomControl(AOwner) {}
    int Clicks = 0;
    void Click() override { ++Clicks; }
    void Paint() override {
        Canvas()->Brush()->SetColor(clWindow);
        Canvas()->FillRect(ClientRect());
    }
};

struct TScene {
    TOwned<TForm> Form{TCustomForm::CreateNew<TForm>(nullptr)};
    std::vector<TBenchControl*> Controls;
    TScene() {
        Form->SetBorderStyle(bsDialog);
        Form->SetClientSize(400, 300);
        for (int i = 0; i < 48; ++i) {
            auto* c = new TBenchControl(Form.get());
            c->AfterConstruction();
            c->SetBounds(10 + (i % 8) * 48, 10 + (i / 8) * 48, 40, 40);
            c->SetParent(Form.get());
            Controls.push_back(c);
        }
        Form->Show();
        Application->ProcessMessages();
    }
};

void BM_ClickRatio(benchmark::State& state) {
    TScene scene;
    TBenchControl* target = scene.Controls[20];
    TPoint p = TInputSim::Center(target);
    double queued = 0, direct = 0;
    for (auto _ : state) {
        queued += Seconds([&] { TInputSim::Click(p); }, 200);
        direct += Seconds(
            [&] {
                target->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParamPoint(20, 20));
                target->Perform(WM_LBUTTONUP, 0, MakeLParamPoint(20, 20));
            },
            200);
    }
    state.counters["vs_perform"] = direct > 0 ? queued / direct : 0;
    AddRatio("click through the queue / Perform", queued, direct);
}
BENCHMARK(BM_ClickRatio)->Unit(benchmark::kMillisecond);

void BM_RepaintRatio(benchmark::State& state) {
    TScene scene;
    HWND h = scene.Form->Handle();
    TSurface plain(scene.Form->Width(), scene.Form->Height());
    double repaint = 0, fill = 0;
    for (auto _ : state) {
        repaint += Seconds([&] { kvr_detail::PaintWindowNow(h); }, 20);
        fill += Seconds(
            [&] {
                HDC dc = CreateSurfaceDC(&plain);
                TRect all{0, 0, plain.Width, plain.Height};
                FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
                for (TBenchControl* c : scene.Controls) {
                    TRect r = c->BoundsRect();
                    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
                }
                DeleteDC(dc);
            },
            20);
    }
    state.counters["vs_fill"] = fill > 0 ? repaint / fill : 0;
    AddRatio("repaint / fills of the same rectangles", repaint, fill);
}
BENCHMARK(BM_RepaintRatio)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, "controls");
}
