// Refreshing every information component on this machine (what `kvride sysinfo` does) against
// only reading, without parsing, the files they parse, in the same run. `ratio` is refresh
// time / read time: what parsing and building the rows cost on top of the reading itself.
// BM_RefreshOne times each component alone, labelled with its class, to show which dominates.
#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <chrono>

#include "Package.h"
#include "pKVRSysBase.h"

namespace {

std::vector<TOwned<TKVRSysBaseComponent>> InfoComponents() {
    std::vector<TOwned<TKVRSysBaseComponent>> components;
    for (TClass klass : KVRSysComponentClasses())
        if (klass->InheritsFrom(TKVRSysBaseComponent::StaticClass()))
            components.emplace_back(
                static_cast<TKVRSysBaseComponent*>(klass->NewInstance(nullptr)));
    return components;
}

// The files the components parse (not the one-line /sys files).
const char* const ParsedFiles[] = {
    "/proc/meminfo",   "/proc/cpuinfo",        "/proc/self/mounts", "/proc/bus/input/devices",
    "/etc/os-release", "/var/lib/dpkg/status", "/etc/mime.types",   "/etc/resolv.conf",
    "/proc/net/route", "/proc/asound/cards",   "/proc/uptime",      "/etc/cups/printers.conf",
    "/etc/timezone",   "/proc/asound/devices",
};

void ReadParsedFiles() {
    size_t bytes = 0;
    for (const char* file : ParsedFiles)
        if (const auto text = KVRSysReadFile(file, 256u << 20)) bytes += text->Text.size();
    benchmark::DoNotOptimize(bytes);
}

void BM_RefreshAllVsReadingTheirFiles(benchmark::State& state) {
    auto components = InfoComponents();
    using Clock = std::chrono::steady_clock;
    double refreshSeconds = 0, readSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (auto& component : components) {
            try {
                component->Refresh();
            } catch (const EKVRSysError&) {
                // a malformed file of this machine: reported by kvride, timed all the same
            }
        }
        const auto t1 = Clock::now();
        ReadParsedFiles();
        const auto t2 = Clock::now();
        refreshSeconds += std::chrono::duration<double>(t1 - t0).count();
        readSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["refresh_all_ms"] = refreshSeconds / n * 1e3;
    state.counters["read_files_ms"] = readSeconds / n * 1e3;
    state.counters["ratio"] = readSeconds > 0 ? refreshSeconds / readSeconds : 0;
    state.counters["components"] = static_cast<double>(components.size());
}
BENCHMARK(BM_RefreshAllVsReadingTheirFiles)->Unit(benchmark::kMillisecond);

void BM_RefreshOne(benchmark::State& state) {
    auto components = InfoComponents();
    TKVRSysBaseComponent* component = components.at(static_cast<size_t>(state.range(0))).get();
    state.SetLabel(component->ClassName());
    for (auto _ : state) {
        try {
            component->Refresh();
        } catch (const EKVRSysError&) {
        }
    }
}
BENCHMARK(BM_RefreshOne)->DenseRange(0, 21)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv) ? 0 : 1;
}
