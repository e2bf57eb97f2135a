// Reading a form of real controls (aligned panels holding labels and edits) from its text,
// against creating the same controls and setting the same properties in code, in the same run,
// at 40, 400, 4,000 and 40,000 components:
//   ratio = read time / code time
//   read_us_per_component, code_us_per_component: the cost of one component at that size, so
//   that growth with the size of the form shows.
// The code builds the form between DisableAlign and EnableAlign, as code that makes many
// controls at once is written. Each side is timed right after a form of the same size was
// freed, so that both build into a heap in the same state: the one that went first would
// otherwise also pay for sorting out what the other's freeing left. BM_ReadGrowth reads 40,000 and
// 400 components side by side for the same per-component comparison, free of the machine's load
// changing between the sizes. The last line printed sums every run of each size (repetitions
// included).
#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <chrono>
#include <cstdio>

#include "classes/Reader.h"
#include "controls/ExtCtrls.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"

namespace {

constexpr int kPerPanel = 9; // a panel and nine controls: ten components

int PanelsFor(int components) {
    return components / (kPerPanel + 1);
}

std::string FormText(int components) {
    std::string t = "object Form1: TForm\n  Left = 0\n  Top = 0\n  Width = 800\n  Height = 600\n"
                    "  Caption = 'Form1'\n";
    for (int p = 0; p < PanelsFor(components); ++p) {
        std::string pn = "Panel" + IntToStr(p + 1);
        t += "  object " + pn + ": TPanel\n    Left = 0\n    Top = " + IntToStr(p * 30) +
             "\n    Width = 792\n    Height = 30\n    Align = alTop\n    Caption = '" + pn + "'\n";
        for (int c = 0; c < kPerPanel; ++c) {
            int n = p * kPerPanel + c + 1;
            bool label = c % 2 == 0;
            std::string cn = (label ? "Label" : "Edit") + IntToStr(n);
            t += "    object " + cn + (label ? ": TLabel\n" : ": TEdit\n") +
                 "      Left = " + IntToStr(8 + c * 80) + "\n      Top = 4\n      Width = 75\n" +
                 "      Height = 21\n" +
                 (label ? "      Caption = '" + cn + "'\n"
                        : "      Anchors = [akLeft, akTop, akRight]\n      TabOrder = " +
                              IntToStr(c / 2) + "\n      Text = '" + cn + "'\n") +
                 "    end\n";
        }
        t += "  end\n";
    }
    return t + "end\n";
}

TForm* FormInCode(int components) {
    TForm* form = TCustomForm::CreateNew<TForm>(nullptr);
    form->SetName("Form1");
    form->SetBounds(0, 0, 800, 600);
    form->SetCaption("Form1");
    // As code that builds many controls is written: the form aligns once, at the end.
    form->DisableAlign();
    for (int p = 0; p < PanelsFor(components); ++p) {
        TPanel* panel = TPanel::Create(form);
        std::string pn = "Panel" + IntToStr(p + 1);
        panel->SetName(pn);
        panel->SetParent(form);
        panel->SetBounds(0, p * 30, 792, 30);
        panel->SetAlign(alTop);
        panel->SetCaption(pn);
        for (int c = 0; c < kPerPanel; ++c) {
            int n = p * kPerPanel + c + 1;
            int left = 8 + c * 80;
            if (c % 2 == 0) {
                TLabel* label = TLabel::Create(form);
                label->SetName("Label" + IntToStr(n));
                label->SetParent(panel);
                label->SetBounds(left, 4, 75, 21);
                label->SetCaption(label->Name());
            } else {
                TEdit* edit = TEdit::Create(form);
                edit->SetName("Edit" + IntToStr(n));
                edit->SetParent(panel);
                edit->SetBounds(left, 4, 75, 21);
                edit->SetAnchors({akLeft, akTop, akRight});
                edit->SetTabOrder(static_cast<TTabOrder>(c / 2));
                edit->SetText(edit->Name());
            }
        }
    }
    form->EnableAlign();
    return form;
}

// The seconds one read of the form text takes, freeing excluded.
double ReadSeconds(const std::string& text) {
    auto t0 = std::chrono::steady_clock::now();
    TForm* form = TCustomForm::CreateNew<TForm>(nullptr);
    ReadComponentFromText(text, form, nullptr, "form");
    auto t1 = std::chrono::steady_clock::now();
    form->Free();
    return std::chrono::duration<double>(t1 - t0).count();
}

struct TGrowth {
    double Large = 0, Small = 0; // seconds per component summed over the rounds
};
TGrowth& Growth() {
    static TGrowth growth;
    return growth;
}

void BM_ReadVsCode(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const std::string text = FormText(size);
    const int components = PanelsFor(size) * (kPerPanel + 1) + 1;
    double read = 0, code = 0;
    for (auto _ : state) {
        read += ReadSeconds(text);
        auto t0 = std::chrono::steady_clock::now();
        TForm* form = FormInCode(size);
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(form->ComponentCount());
        form->Free();
        code += std::chrono::duration<double>(t1 - t0).count();
    }
    double n = static_cast<double>(state.iterations()) * components;
    state.counters["ratio"] = code > 0 ? read / code : 0;
    state.counters["read_us_per_component"] = read / n * 1e6;
    state.counters["code_us_per_component"] = code / n * 1e6;
    AddSizeRun(size, read, code, n);
}
BENCHMARK(BM_ReadVsCode)->Arg(40)->Arg(400)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The cost of a component at 40,000 against at 400, read side by side: each round reads the
// large form once and the small one a hundred times, so that the load of the machine changing
// between the runs of different sizes does not pass for growth.
void BM_ReadGrowth(benchmark::State& state) {
    const std::string large = FormText(40000), small = FormText(400);
    const double largeComponents = PanelsFor(40000) * (kPerPanel + 1) + 1;
    const double smallComponents = (PanelsFor(400) * (kPerPanel + 1) + 1) * 100.0;
    double perLarge = 0, perSmall = 0;
    for (auto _ : state) {
        perLarge += ReadSeconds(large) / largeComponents;
        double seconds = 0;
        for (int i = 0; i < 100; ++i)
            seconds += ReadSeconds(small);
        perSmall += seconds / smallComponents;
    }
    state.counters["growth"] = perSmall > 0 ? perLarge / perSmall : 0;
    Growth().Large += perLarge;
    Growth().Small += perSmall;
}
BENCHMARK(BM_ReadGrowth)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!RunBenchmarks(argc, argv)) return 1;
    std::string line =
        SizeRatioLine("form read / code", {1e6, 2, "us/component", "component"}, 400, 40000);
    if (Growth().Small > 0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " (read side by side: %.2fx)",
                      Growth().Large / Growth().Small);
        line += buf;
    }
    std::fflush(stdout);
    std::printf("%s\n", line.c_str());
    return 0;
}
