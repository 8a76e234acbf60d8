// Opening the files of one large folder with openFile against plain
// open(2)/close(2), by exact names and by lower-case names of upper-case files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/common/text_rules.h"
#include "platform/platform.h"
#include "tools/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int fileCount = 2400;

// The folder, its files and both name lists are made once in the constructor. `scratch` must stay
// declared before `path`, whose initializer calls it.
struct BenchFolder {
    ScratchFolder scratch{"wrenbay-open-bench-"};
    fs::path path = scratch.root();
    std::vector<std::string> exactNames;  // full paths as the files are named
    std::vector<std::string> lowerNames;  // full paths with lower-case file names
    BenchFolder() {
        for (int i = 0; i < fileCount; ++i) {
            char name[32];
            // For i = 7 the file is CAR00007.RES, and the lower-case list holds car00007.res. Only
            // the file name is lowered; the folder part keeps its case.
            std::snprintf(name, sizeof name, "CAR%05d.RES", i);
            std::ofstream(path / name) << "x";
            exactNames.push_back((path / name).string());
            lowerNames.push_back((path / lowerCase(name)).string());
        }
    }
};

// Benchmark functions receive only the State, so they reach the fixture through this pointer. It
// is null until main sets it.
BenchFolder* folder = nullptr;

void plainOpenClose(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& name : folder->exactNames) {
            const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) state.SkipWithError("open failed");
            close(fd);
        }
    }
    // One iteration opens every file, so 10 iterations count as 24,000 items and the reported rate
    // is per file.
    state.SetItemsProcessed(state.iterations() * fileCount);
}

// Both variants share this loop, so their times differ only by the spelling of the names.
void openFileByNames(benchmark::State& state, const std::vector<std::string>& names) {
    for (auto _ : state) {
        for (const std::string& name : names) {
            File file;
            if (openFile(file, name, FileMode::binaryRead) != 0) state.SkipWithError("openFile failed");
            closeFile(file);
        }
    }
    state.SetItemsProcessed(state.iterations() * fileCount);
}

void openFileExact(benchmark::State& state) { openFileByNames(state, folder->exactNames); }
void openFileLowerCase(benchmark::State& state) { openFileByNames(state, folder->lowerNames); }

}  // namespace

BENCHMARK(plainOpenClose)->Unit(benchmark::kMillisecond);
BENCHMARK(openFileExact)->Unit(benchmark::kMillisecond);
BENCHMARK(openFileLowerCase)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Built before any benchmark runs, so writing the files is never timed, and kept in main's
    // scope so that `folder` stays valid until the last run ends.
    BenchFolder made;
    folder = &made;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
