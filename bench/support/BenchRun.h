// Timing and running shared by the benches.
#pragma once

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

// The seconds `rounds` calls of `f` take.
template <class F> double Seconds(F&& f, int rounds) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the benches the command line picks; false when it holds arguments they do not know.
inline bool RunBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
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
