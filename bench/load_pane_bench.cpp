// loadPane of a 300-car folder (2,400 files) against the floor of listing that
// folder and reading the 300 "gnam" names with plain POSIX calls, and loadPane
// of a 300-id group of the same cars.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "manager/car_author.h"
#include "manager/folder_scan.h"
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
            ids += (ids.empty() ? "" : ",") + car.id;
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

// The name in "gnam" with the fewest calls: one open, three reads, a close.
std::string posixCarName(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return "";
    std::uint8_t header[38] = {};
    std::string name;
    if (pread(fd, header, sizeof header, 0) > 0) {
        const int n = static_cast<std::int16_t>(header[4] | header[5] << 8);
        int slot = 0;
        for (int i = 0; i < 8; ++i)
            if (std::memcmp(header + 6 + 4 * i, "gnam", 4) == 0) {
                slot = i;
                break;
            }
        std::uint8_t offset[4] = {};
        pread(fd, offset, 4, 6 + 4 * n + 4 * slot);
        const std::uint32_t at = offset[0] | offset[1] << 8 | offset[2] << 16 | static_cast<std::uint32_t>(offset[3]) << 24;
        char data[40] = {};
        pread(fd, data, sizeof data, 6 + 8 * n + at);
        name.assign(data, strnlen(data, sizeof data));
    }
    close(fd);
    return name;
}

void posixFloor(benchmark::State& state) {
    const std::string& folder = bigFolder().folder;
    for (auto _ : state) {
        int names = 0;
        DIR* entries = opendir(folder.c_str());
        while (const dirent* entry = readdir(entries)) {
            const std::size_t length = std::strlen(entry->d_name);
            if (length == 11 && strncasecmp(entry->d_name, "car", 3) == 0 &&
                strncasecmp(entry->d_name + 7, ".res", 4) == 0) {
                benchmark::DoNotOptimize(posixCarName(folder + "/" + entry->d_name));
                ++names;
            }
        }
        closedir(entries);
        if (names != 300) state.SkipWithError("expected 300 resource files");
    }
}

// The same floor with one fstatat per entry, as a listing that reads every
// entry's attributes makes.
void posixFloorWithStat(benchmark::State& state) {
    const std::string& folder = bigFolder().folder;
    for (auto _ : state) {
        DIR* entries = opendir(folder.c_str());
        while (const dirent* entry = readdir(entries)) {
            struct stat status;
            fstatat(dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW);
            const std::size_t length = std::strlen(entry->d_name);
            if (length == 11 && strncasecmp(entry->d_name, "car", 3) == 0 &&
                strncasecmp(entry->d_name + 7, ".res", 4) == 0)
                benchmark::DoNotOptimize(posixCarName(folder + "/" + entry->d_name));
        }
        closedir(entries);
    }
}

void loadPaneFolder(benchmark::State& state) {
    auto manager = benchManager();
    for (auto _ : state) {
        loadPane(*manager, 0, gameFolderKind, 0);
        if (manager->carLists[0].count != 300) state.SkipWithError("expected 300 cars");
    }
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

void carNames(benchmark::State& state) {
    auto manager = benchManager();
    loadPane(*manager, 0, gameFolderKind, 0);
    const CarList& list = manager->carLists[0];
    for (auto _ : state)
        for (int i = 1; i <= list.count; ++i)
            benchmark::DoNotOptimize(readCarName(bigFolder().folder + "\\" + list.cars[i].resFile));
}

void carAuthors(benchmark::State& state) {
    auto manager = benchManager();
    loadPane(*manager, 0, gameFolderKind, 0);
    CarList& list = manager->carLists[0];
    for (auto _ : state)
        for (int i = 1; i <= list.count; ++i) readCarAuthor(*manager, list.cars[i]);
}

}  // namespace

BENCHMARK(platformListing)->Unit(benchmark::kMillisecond);
BENCHMARK(carNames)->Unit(benchmark::kMillisecond);
BENCHMARK(carAuthors)->Unit(benchmark::kMillisecond);
BENCHMARK(posixFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(posixFloorWithStat)->Unit(benchmark::kMillisecond);
BENCHMARK(loadPaneFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(loadPaneGroup)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
