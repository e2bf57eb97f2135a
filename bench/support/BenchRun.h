// Timing and running shared by the benches.
#pragma once

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <streambuf>
#include <string>
#include <utility>

#include <unistd.h>

#include <benchmark/benchmark.h>

// The seconds `rounds` calls of `f` take.
template <class F> double Seconds(F&& f, int rounds) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The console reporter, with colour on, ends every row with a colour reset after its line
// break: the output would end in an escape, and a line printed after the benches would start
// with it. While one of these is in place, std::cout holds such escapes back until more text
// follows; those still held at the end (resets after the last row) are dropped, so whatever
// is printed next starts its line clean.
class TCleanLineStarts : private std::streambuf {
public:
    TCleanLineStarts() : FOut(std::cout.rdbuf(this)) {}
    TCleanLineStarts(const TCleanLineStarts&) = delete;
    TCleanLineStarts& operator=(const TCleanLineStarts&) = delete;
    ~TCleanLineStarts() override {
        std::cout.rdbuf(FOut);
        FOut->pubsync();
    }

private:
    int overflow(int c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        const char ch = static_cast<char>(c);
        if (FInEscape) {
            FHeld += ch;
            // "ESC [ ... final": the final byte ends it.
            if (FHeld.size() > 2 && ch >= 0x40 && ch <= 0x7E) FInEscape = false;
            return c;
        }
        if (FAtLineStart && ch == '\033') {
            FHeld += ch;
            FInEscape = true;
            return c;
        }
        if (!FHeld.empty()) {
            FOut->sputn(FHeld.data(), static_cast<std::streamsize>(FHeld.size()));
            FHeld.clear();
        }
        FAtLineStart = ch == '\n';
        return FOut->sputc(ch);
    }
    int sync() override { return FOut->pubsync(); }

    std::streambuf* FOut;
    std::string FHeld;
    bool FAtLineStart = true;
    bool FInEscape = false;
};

// The options the library's own console reporter would take from the command line, for a
// console reporter of a bench's own: colour only when asked or, left to itself, on a terminal.
// Read before the library takes its flags off the command line.
inline benchmark::ConsoleReporter::OutputOptions ConsoleOptions(int argc, char** argv) {
    std::string color = "auto";
    bool tabular = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--benchmark_color=", 0) == 0) color = arg.substr(18);
        if (arg == "--benchmark_counters_tabular" || arg == "--benchmark_counters_tabular=true")
            tabular = true;
    }
    const bool colored = color == "true" || color == "yes" || color == "1" ||
                         ((color == "auto" || color.empty()) && isatty(STDOUT_FILENO));
    int options = benchmark::ConsoleReporter::OO_None;
    if (colored) options |= benchmark::ConsoleReporter::OO_Color;
    if (tabular) options |= benchmark::ConsoleReporter::OO_Tabular;
    return static_cast<benchmark::ConsoleReporter::OutputOptions>(options);
}

// Runs the benches the command line picks, with `reporter` when given; false when the
// command line holds arguments they do not know.
inline bool RunBenchmarks(int& argc, char** argv,
                          benchmark::BenchmarkReporter* reporter = nullptr) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    {
        TCleanLineStarts clean;
        if (reporter)
            benchmark::RunSpecifiedBenchmarks(reporter);
        else
            benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    std::fflush(stdout);
    return true;
}

// A comparison's two sides summed over every run of the program, so that the ratio line says
// the same with --benchmark_repetitions as without.
struct TRatioTotal {
    double Numerator = 0;   // seconds of the side on top of the ratio
    double Denominator = 0; // seconds of the side below
};

// Comparisons by the label they print under, in the order of their labels.
inline std::map<std::string, TRatioTotal>& RatioTotals() {
    static std::map<std::string, TRatioTotal> totals;
    return totals;
}

// Adds one run's seconds to both sides of the comparison `label` ("cairo / ours 40").
inline void AddRatio(const std::string& label, double numerator, double denominator) {
    TRatioTotal& total = RatioTotals()[label];
    total.Numerator += numerator;
    total.Denominator += denominator;
}

// "title: label 1.23x, label 4.56x", numerator / denominator of every comparison.
inline std::string RatioLine(const std::string& title) {
    std::string line = title + ":";
    const char* separator = " ";
    for (const auto& [label, total] : RatioTotals()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " %.2fx",
                      total.Denominator > 0 ? total.Numerator / total.Denominator : 0.0);
        line += separator + label + buf;
        separator = ", ";
    }
    if (RatioTotals().empty()) line += " nothing was run";
    return line;
}

// A bench's main: runs the benches, then prints the ratio line as the last line of the output.
// 1 for arguments the benches do not know.
inline int RunBenchmarksWithRatios(int& argc, char** argv, const std::string& title) {
    if (!RunBenchmarks(argc, argv)) return 1;
    std::fflush(stdout);
    std::printf("%s\n", RatioLine(title).c_str());
    return 0;
}

// Reading against building in code at each size of a bench (components, lines): both sides'
// seconds and the items read, summed over every run.
struct TSizeTotal {
    double Read = 0, Code = 0;
    double Items = 0;
};
inline std::map<int, TSizeTotal>& SizeTotals() {
    static std::map<int, TSizeTotal> totals;
    return totals;
}
inline void AddSizeRun(int size, double read, double code, double items) {
    TSizeTotal& t = SizeTotals()[size];
    t.Read += read;
    t.Code += code;
    t.Items += items;
}

// How one item's cost is shown: "%.2f us/component" is {1e6, 2, "us/component"}.
struct TItemCost {
    double Scale;
    int Decimals;
    const char* Unit;
    const char* Item; // "component", for the growth "per component at 40000 / at 400"
};

// "title: 40: 1.23x (4.56 us/component) 400: ...; per component at 40000 / at 400: 1.10x": read
// over code at each size, the cost of one item, and its growth from size `small` to `large`.
inline std::string SizeRatioLine(const std::string& title, const TItemCost& cost, int small,
                                 int large) {
    auto perItem = [](const TSizeTotal& t) { return t.Items > 0 ? t.Read / t.Items : 0; };
    std::string line = title + ":";
    char buf[128];
    for (const auto& [size, t] : SizeTotals()) {
        std::snprintf(buf, sizeof buf, " %d: %.2fx (%.*f %s)", size,
                      t.Code > 0 ? t.Read / t.Code : 0, cost.Decimals, perItem(t) * cost.Scale,
                      cost.Unit);
        line += buf;
    }
    auto& totals = SizeTotals();
    if (totals.count(small) && totals.count(large) && perItem(totals[small]) > 0) {
        std::snprintf(buf, sizeof buf, "; per %s at %d / at %d: %.2fx", cost.Item, large, small,
                      perItem(totals[large]) / perItem(totals[small]));
        line += buf;
    }
    return line;
}
