// loadPane of a folder of 300 cars with author files (2,400 files), side by
// side with the least system-call floor: one listing, and each resource and
// author file opened relative to the folder and read with one call; and with
// that floor when its listing is put in the program's fixed listing order, as
// every listing is. Also loadPane of a 300-id group of the same cars, and the
// parts of a folder load.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "manager/car_list.h"
#include "manager/load_pane.h"
#include "platform/common/folder_listing_names.h"
#include "platform/platform.h"
#include "tools/sample_cars.h"

namespace {

struct BigFolder {
    ScratchFolder scratch;
    std::string folder = scratch.folder("game");
    std::string ids;

    BigFolder() {
        // 300 cars of 8 files each: RES, CCF, 3SH, STDA/STDB.VSH from the
        // generator, and P3S, STDA/STDB.PVS beside them.
        for (const SampleCar& car : makeSampleCars(300, 99)) {
            SampleCar withAuthor = car;
            if (withAuthor.author.empty()) withAuthor.author = "Bench Author";
            writeSampleCar(folder, withAuthor);
            std::string upper = car.id;
            for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
            for (const std::string& name : {"ST" + upper + ".P3S", "STDA" + upper + ".PVS", "STDB" + upper + ".PVS"})
                std::ofstream(folder + "/" + name, std::ios::binary) << "x";
            if (!ids.empty()) ids += ',';
            ids += car.id;
        }
    }
};

BigFolder& bigFolder() {
    static BigFolder fixture;
    return fixture;
}

std::unique_ptr<Manager> benchManager() {
    auto manager = std::make_unique<Manager>();
    manager->settings.gameFolder = bigFolder().folder;
    manager->settings.groupCount = 1;
    manager->settings.groups[1] = Group{bigFolder().ids, "All"};
    return manager;
}

bool endsWithIgnoringCase(const char* name, std::size_t length, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    return length >= n && strncasecmp(name + length - n, suffix, n) == 0;
}

// The floor: one listing; every CAR*.RES and CAR*.CCF opened relative to the
// folder and read once (a resource file's first 4 KiB, an author file whole).
// With `ordered`, the listing's names are also put in the fixed listing order
// that every listing of the program has, before the files are read.
void floorLoad(const std::string& folder, int& filesRead, bool ordered = false) {
    filesRead = 0;
    char buffer[8192];
    DIR* entries = opendir(folder.c_str());
    if (!entries) return;
    if (ordered) {
        std::vector<std::string> names;
        while (const dirent* entry = readdir(entries)) names.emplace_back(entry->d_name);
        sortInListingOrder(names);
        for (const std::string& name : names) {
            const char* d_name = name.c_str();
            const std::size_t length = name.size();
            if (strncasecmp(d_name, "car", 3) != 0) continue;
            const bool resource = endsWithIgnoringCase(d_name, length, ".res");
            if (!resource && !endsWithIgnoringCase(d_name, length, ".ccf")) continue;
            const int fd = openat(dirfd(entries), d_name, O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            benchmark::DoNotOptimize(read(fd, buffer, resource ? 4096 : sizeof buffer));
            close(fd);
            ++filesRead;
        }
        closedir(entries);
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        const std::size_t length = std::strlen(entry->d_name);
        if (strncasecmp(entry->d_name, "car", 3) != 0) continue;
        const bool resource = endsWithIgnoringCase(entry->d_name, length, ".res");
        if (!resource && !endsWithIgnoringCase(entry->d_name, length, ".ccf")) continue;
        const int fd = openat(dirfd(entries), entry->d_name, O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        benchmark::DoNotOptimize(read(fd, buffer, resource ? 4096 : sizeof buffer));
        close(fd);
        ++filesRead;
    }
    closedir(entries);
}

void loadPaneAgainstFloor(benchmark::State& state) {
    auto manager = benchManager();
    int filesRead = 0;
    bench::sideBySide(
        state, [] {}, [&] { loadPane(*manager, 0, gameFolderKind, 0); },
        [&] { floorLoad(bigFolder().folder, filesRead); });
    const CarList& list = manager->carLists[0];
    if (list.count != 300 || list.cars[1].author.empty() || list.cars[1].name.empty())
        state.SkipWithError("expected 300 cars with names and authors");
    if (filesRead != 600) state.SkipWithError("expected 600 files read by the floor");
}

// The same against the floor whose listing is in the program's listing order.
void loadPaneAgainstOrderedFloor(benchmark::State& state) {
    auto manager = benchManager();
    int filesRead = 0;
    bench::sideBySide(
        state, [] {}, [&] { loadPane(*manager, 0, gameFolderKind, 0); },
        [&] { floorLoad(bigFolder().folder, filesRead, true); });
    if (manager->carLists[0].count != 300 || filesRead != 600) state.SkipWithError("expected 300 cars, 600 files");
}

void loadPaneGroup(benchmark::State& state) {
    auto manager = benchManager();
    for (auto _ : state) {
        loadPane(*manager, 0, groupKind, 1);
        if (manager->carLists[0].count != 300 || manager->carLists[0].cars[1].fileCount != 8)
            state.SkipWithError("expected 300 cars of 8 files");
    }
}

// The parts of a folder load, to see where its time goes.
void platformListing(benchmark::State& state) {
    const std::string pattern = bigFolder().folder + "\\*.*";
    for (auto _ : state) {
        int count = 0;
        for (std::string e = firstFolderEntry(pattern, 33); !e.empty(); e = nextFolderEntry()) ++count;
        if (count != 2400) state.SkipWithError("expected 2,400 files");
    }
}

void sortingTheList(benchmark::State& state) {
    auto manager = benchManager();
    loadPane(*manager, 0, gameFolderKind, 0);
    const CarList loaded = manager->carLists[0];
    for (auto _ : state) {
        state.PauseTiming();
        manager->carLists[0] = loaded;
        state.ResumeTiming();
        sortCarList(*manager, 0, 0);
    }
}

}  // namespace

BENCHMARK(loadPaneAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(loadPaneAgainstOrderedFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(loadPaneGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(platformListing)->Unit(benchmark::kMillisecond);
BENCHMARK(sortingTheList)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
