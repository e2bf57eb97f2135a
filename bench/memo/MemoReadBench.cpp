// Reading a form with one memo whose Lines.Strings store many lines ('line N of the memo'),
// against assigning the same lines as one text to a TStringList in code, in the same run, at
// 1,000, 10,000, 100,000 and 500,000 lines:
//   ratio = read time / code time
//   read_ns_per_line, code_ns_per_line: the cost of one line at that size, so that growth
//   with the number of lines shows.
// The last line printed sums every run of each size (repetitions included).
//
// `bench_memo --write-form=FILE [--lines=N]` writes such a form file (500,000 lines unless
// told) and runs nothing: the input for timing `kvride inspect FILE --select Form1`.
#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "classes/Reader.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"

namespace {

std::string LineText(int n) {
    return "line " + IntToStr(n) + " of the memo";
}

std::string MemoFormText(int lines) {
    std::string t = "object Form1: TForm\n  Left = 0\n  Top = 0\n  Caption = 'Form1'\n"
                    "  ClientHeight = 300\n  ClientWidth = 400\n"
                    "  object Memo1: TMemo\n    Left = 8\n    Top = 8\n    Width = 300\n"
                    "    Height = 200\n    Lines.Strings = (";
    t.reserve(t.size() + static_cast<size_t>(lines) * 32);
    for (int i = 1; i <= lines; ++i)
        t += "\n      '" + LineText(i) + "'";
    return t + ")\n    TabOrder = 0\n  end\nend\n";
}

std::string LinesText(int lines) {
    std::string t;
    for (int i = 1; i <= lines; ++i)
        t += LineText(i) + "\r\n";
    return t;
}

void BM_MemoReadVsCode(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::string form = MemoFormText(lines);
    const std::string text = LinesText(lines);
    double read = 0, code = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        TForm* a = TCustomForm::CreateNew<TForm>(nullptr);
        ReadComponentFromText(form, a, nullptr, "memo");
        auto t1 = std::chrono::steady_clock::now();
        TStringList* b = TStringList::Create();
        b->SetText(text);
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(a->ComponentCount() + b->Count());
        a->Free();
        b->Free();
        read += std::chrono::duration<double>(t1 - t0).count();
        code += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations()) * lines;
    state.counters["ratio"] = code > 0 ? read / code : 0;
    state.counters["read_ns_per_line"] = read / n * 1e9;
    state.counters["code_ns_per_line"] = code / n * 1e9;
    AddSizeRun(lines, read, code, n);
}
BENCHMARK(BM_MemoReadVsCode)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond);

// --write-form=FILE [--lines=N]: writes the form and says so; -1 when not asked to.
int WriteFormIfAsked(int argc, char** argv) {
    const char* file = nullptr;
    long lines = 500000;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--write-form=", 13) == 0) file = argv[i] + 13;
        if (std::strncmp(argv[i], "--lines=", 8) == 0)
            lines = std::strtol(argv[i] + 8, nullptr, 10);
    }
    if (!file) return -1;
    if (lines < 1 || lines > 2000000) {
        std::fprintf(stderr, "bench_memo: --lines must be from 1 to 2000000\n");
        return 1;
    }
    const std::string text = MemoFormText(static_cast<int>(lines));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "bench_memo: cannot write %s\n", file);
        return 1;
    }
    std::printf("wrote %s: a memo of %ld lines, %zu bytes\n", file, lines, text.size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (int written = WriteFormIfAsked(argc, argv); written >= 0) return written;
    if (!RunBenchmarks(argc, argv)) return 1;
    const std::string line =
        SizeRatioLine("memo read / string list text", {1e9, 0, "ns/line", "line"}, 1000, 500000);
    std::fflush(stdout);
    std::printf("%s\n", line.c_str());
    return 0;
}
