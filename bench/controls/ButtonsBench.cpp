// BM_GlyphButtonRatio: painting a bit button with a 16-colour glyph and its caption (layout,
// transparent glyph, text) against painting a plain push button of the same size and caption:
//   vs_button = glyph button time / push button time
// BM_DisabledGlyphRatio: the same bit button disabled, its one-image glyph embossed on each
// paint, against the enabled one:
//   vs_enabled = disabled time / enabled time
#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include "controls/Buttons.h"
#include "controls/Forms.h"

namespace {

struct TScene {
    TOwned<TForm> Form{TCustomForm::CreateNew<TForm>(nullptr)};
    TButton* Plain;
    TBitBtn* Glyph;
    TScene() {
        Form->SetBorderStyle(bsDialog);
        Form->SetClientSize(200, 80);
        Plain = TButton::Create(Form.get());
        Plain->SetParent(Form.get());
        Plain->SetBounds(8, 8, 90, 25);
        Plain->SetCaption("&Print");
        Glyph = TBitBtn::Create(Form.get());
        Glyph->SetParent(Form.get());
        Glyph->SetBounds(8, 40, 90, 25);
        Glyph->SetCaption("&Print");
        TBitmap* glyph = Glyph->Glyph();
        glyph->SetSize(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                glyph->Surface().Row(y)[x] = (x + y) % 3 ? 0x808000 : 0x000080;
        Form->Show();
        Application->ProcessMessages();
    }
};

double PaintSeconds(TWinControl* control, int rounds) {
    HWND h = control->Handle();
    return Seconds(
        [&] {
            InvalidateRect(h, nullptr, TRUE);
            UpdateWindow(h);
        },
        rounds);
}

void BM_GlyphButtonRatio(benchmark::State& state) {
    TScene scene;
    double glyph = 0, plain = 0;
    for (auto _ : state) {
        glyph += PaintSeconds(scene.Glyph, 200);
        plain += PaintSeconds(scene.Plain, 200);
    }
    state.counters["vs_button"] = plain > 0 ? glyph / plain : 0;
}
BENCHMARK(BM_GlyphButtonRatio)->Unit(benchmark::kMillisecond);

void BM_DisabledGlyphRatio(benchmark::State& state) {
    TScene scene;
    TScene other;
    other.Glyph->SetEnabled(false);
    double disabled = 0, enabled = 0;
    for (auto _ : state) {
        disabled += PaintSeconds(other.Glyph, 200);
        enabled += PaintSeconds(scene.Glyph, 200);
    }
    state.counters["vs_enabled"] = enabled > 0 ? disabled / enabled : 0;
}
BENCHMARK(BM_DisabledGlyphRatio)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv) ? 0 : 1;
}
