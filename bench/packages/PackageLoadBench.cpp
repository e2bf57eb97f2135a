// What loading the packages adds to a start of the host: `kvride packages` with the packages
// beside it against the same command with an empty package folder, alternately, in one run.
// The last line gives loaded start / bare start over every run (the target is at most 1.1).
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchRun.h"
#include "ProcessRun.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder with an empty package folder and a registry file of its own inside.
struct TStartFolders {
    TTempFolder Scratch;
    fs::path Empty = Scratch.Path / "no-packages";
    fs::path Packages = fs::path(KVR_KVRIDE).parent_path();
    TStartFolders() {
        fs::create_directory(Empty);
        setenv("KVR_REGISTRY", (Scratch.Path / "registry.reg").c_str(), 1);
    }
};

// The seconds one start takes; an error when it does not end well.
double Start(const TStartFolders& folders, const fs::path& packages, benchmark::State& state) {
    TProcessRun run;
    const double seconds = Seconds(
        [&] {
            run = RunProcess({KVR_KVRIDE, "packages", "--packages", packages.string()},
                             folders.Scratch.Path);
        },
        1);
    if (run.ExitCode != 0) state.SkipWithError(("kvride failed: " + run.Err).c_str());
    return seconds;
}

void BM_PackageLoadVsBareStart(benchmark::State& state) {
    TStartFolders folders;
    double loaded = 0, bare = 0;
    for (auto _ : state) {
        bare += Start(folders, folders.Empty, state);
        loaded += Start(folders, folders.Packages, state);
    }
    state.counters["bare_ms"] = bare / static_cast<double>(state.iterations()) * 1e3;
    state.counters["loaded_ms"] = loaded / static_cast<double>(state.iterations()) * 1e3;
    AddRatio("start with the packages / bare start", loaded, bare);
}
BENCHMARK(BM_PackageLoadVsBareStart)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, "package load");
}
