// Timing and running shared by the benches.
#pragma once

#include <chrono>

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
