// Moving 30 cars of 8 files each, side by side with its floor, the sources put
// back and flushed to the disk before every timed run:
// - within one file system (two folders of the temporary folder): moveCars,
//   and the batch of file moves alone, against rename(2) of the same files;
// - across two file systems (a /dev/shm folder and the temporary folder, both
//   ways): against a plain copy and delete of the same files (and, into the
//   disk, against copies each synced before its source goes);
// - into a folder that already holds 270 cars: against rename(2).
// Where the time goes: the look-ups of the new names, the two folder syncs that
// a move owes, and the reload and redraw of both panes, each against rename(2).
// The least a durable move can cost, as floors of their own: within one file
// system the renames and one sync of each folder; across file systems plain
// copies, one syncfs of the destination and one sync of its folder before the
// sources go. Each is also measured against the plain floor, which shows how
// much of the plain floor's ratio the file system's syncs alone take.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "manager/car_list.h"
#include "manager/car_moves.h"
#include "manager/load_pane.h"
#include "manager/manager.h"
#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/platform.h"
#include "tools/resource_writer.h"
#include "tools/shape_writer.h"
#include "tools/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int carCount = 30;
constexpr int fullFolderCars = 270;

// Sizes in the range of the game's own files.
struct FileKind {
    const char* prefix;
    const char* suffix;
    std::size_t size;
};
constexpr FileKind fileKinds[] = {
    {"CAR", ".RES", 1500},   {"CAR", ".CCF", 60},     {"ST", ".3SH", 20000},   {"ST", ".P3S", 12000},
    {"STDA", ".VSH", 40000}, {"STDB", ".VSH", 40000}, {"STDA", ".PVS", 20000}, {"STDB", ".PVS", 20000},
};

// Writes cars "<letter>000" onwards into the folder; their file names.
std::vector<std::string> writeCars(const fs::path& folder, char letter, int count) {
    std::vector<std::string> names;
    const std::vector<char> bytes(40000, 'x');
    for (int c = 0; c < count; ++c) {
        char id[16];
        std::snprintf(id, sizeof id, "%c%03d", letter, c % 1000);
        for (const FileKind& kind : fileKinds) {
            const std::string name = std::string(kind.prefix) + id + kind.suffix;
            names.push_back(name);
            if (std::string(kind.suffix) == ".RES") {
                const std::string title = std::string("Bench car ") + id;
                std::vector<std::uint8_t> gnam(title.begin(), title.end());
                gnam.push_back(0);
                gnam.resize(kind.size, 0);
                writeResourceFile((folder / name).string(), {{"gnam", gnam}});
            } else if (std::string(kind.suffix) == ".3SH") {
                // A real shape, so that the panes can cache its icon.
                std::vector<std::uint8_t> shape = encodeCarShapeFile(makeCarShape(static_cast<std::uint32_t>(c)));
                shape.resize(std::max(shape.size(), kind.size), 0);
                std::ofstream(folder / name, std::ios::binary)
                    .write(reinterpret_cast<const char*>(shape.data()), static_cast<std::streamsize>(shape.size()));
            } else if (std::string(kind.suffix) == ".CCF") {
                std::ofstream(folder / name, std::ios::binary) << "author=Bench Author\r\n";
            } else {
                std::ofstream(folder / name, std::ios::binary)
                    .write(bytes.data(), static_cast<std::streamsize>(kind.size));
            }
        }
    }
    return names;
}

dev_t deviceOf(const fs::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_dev : 0;
}

// Flushes the file system that holds the folder to the disk.
void flush(const fs::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    syncfs(fd);
    close(fd);
}

void syncFolder(const fs::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool plainCopyAndDelete(const std::string& from, const std::string& to, bool durable = false) {
    const int in = open(from.c_str(), O_RDONLY);
    if (in < 0) return false;
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) {
        close(in);
        return false;
    }
    static char buffer[256 * 1024];
    bool ok = true;
    for (ssize_t n; (n = read(in, buffer, sizeof buffer)) > 0;)
        if (write(out, buffer, static_cast<std::size_t>(n)) != n) ok = false;
    close(in);
    if (durable && fdatasync(out) != 0) ok = false;
    ok = close(out) == 0 && ok;
    if (ok) unlink(from.c_str());
    return ok;
}

// 30 cars in `from`, to be moved into `to` (which may hold 270 other cars),
// and a Manager whose garages 1 and 2 are the two folders.
class MoveBench {
public:
    MoveBench(const fs::path& from, const fs::path& to, int carsAlreadyThere = 0) : from_(from), to_(to) {
        if (!openScreen(1024, 768)) std::abort();  // the headless screen opens; without it nothing is timed
        names_ = writeCars(from_, 'b', carCount);
        if (carsAlreadyThere > 0) writeCars(to_, 'z', carsAlreadyThere);
        // Icons are rendered with the shipped material table and cached in
        // the data folder's icon folder as the panes draw them.
        fs::create_directories(data_.root() / "icons");
        fs::copy_file(fs::path(WRENBAY_SOURCE_DIR) / "data" / "defmat.txt", data_.root() / "defmat.txt");
        manager_->dataFolder = data_.path() + "/";
        Settings& s = manager_->settings;
        s.gameFolder = from_.string();
        s.garages[1] = {from_.string(), "from"};
        s.garages[2] = {to_.string(), "to"};
        s.garageCount = 2;
    }
    bool crossesFileSystems() const { return deviceOf(from_) != deviceOf(to_); }

    // Every car back in `from`, both file systems flushed, both panes loaded
    // and the cars selected, as just before a drop.
    void prepare() {
        for (const std::string& name : names_) {
            const fs::path moved = to_ / name;
            if (!fs::exists(moved)) continue;
            if (crossesFileSystems()) plainCopyAndDelete(moved.string(), (from_ / name).string());
            else fs::rename(moved, from_ / name);
        }
        flush(from_);
        flush(to_);
        loadPane(*manager_, 0, garageKind, 1);
        loadPane(*manager_, 1, garageKind, 2);
        CarList& list = manager_->carLists[0];
        for (int i = 1; i <= list.count; ++i) list.cars[i].selected = 0xFF;
    }
    void moveCars() { ::moveCars(*manager_, 0); }
    void moveBatch() {
        std::vector<FileMove> moves;
        moves.reserve(names_.size());
        for (const std::string& name : names_)
            moves.push_back({filePath(from_.string(), name), filePath(to_.string(), name)});
        moveFiles(moves);
    }
    void renameAll() {
        for (const std::string& name : names_) rename((from_ / name).c_str(), (to_ / name).c_str());
    }
    // Each target looked up without regard to letter case, as every file
    // operation does, before the renames.
    void lookUpTargetsAndRenameAll() {
        for (const std::string& name : names_) benchmark::DoNotOptimize(nativePath(filePath(to_.string(), name)));
        renameAll();
    }
    void renameAllAndSyncBothFolders() {
        renameAll();
        syncFolder(from_);
        syncFolder(to_);
    }
    void copyAndDeleteAll() {
        for (const std::string& name : names_) plainCopyAndDelete((from_ / name).string(), (to_ / name).string());
    }
    // The same with each copy on the disk (fdatasync) before its source goes.
    void copySyncAndDeleteAll() {
        for (const std::string& name : names_) plainCopyAndDelete((from_ / name).string(), (to_ / name).string(), true);
    }
    // The least durable copy: plain copies, one syncfs of the destination and
    // one sync of its folder, then the sources deleted.
    void copyDurablyAndDeleteAll() {
        for (const std::string& name : names_) {
            const std::string from = (from_ / name).string(), to = (to_ / name).string();
            const int in = open(from.c_str(), O_RDONLY);
            const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            static char buffer[256 * 1024];
            for (ssize_t n; in >= 0 && out >= 0 && (n = read(in, buffer, sizeof buffer)) > 0;)
                if (write(out, buffer, static_cast<std::size_t>(n)) != n) break;
            if (in >= 0) close(in);
            if (out >= 0) close(out);
        }
        flush(to_);
        syncFolder(to_);
        for (const std::string& name : names_) unlink((from_ / name).c_str());
    }
    // What moveCars does after the files have moved.
    void reloadAndRedraw() {
        for (int pane = 0; pane <= 1; ++pane)
            loadPane(*manager_, pane, manager_->panes[pane].kind, manager_->panes[pane].index);
        drawArea(*manager_, carPane0Area, -1);
        drawArea(*manager_, carPane1Area, -1);
        drawArea(*manager_, messageArea, -1);
    }
    // True when the last subject moved every car.
    bool allMoved() const {
        return fs::exists(to_ / names_.front()) && fs::exists(to_ / names_.back()) &&
               !fs::exists(from_ / names_.front());
    }
    const std::string& message() const { return manager_->messageLine; }

private:
    fs::path from_, to_;
    std::vector<std::string> names_;
    ScratchFolder data_{"wrenbay-bench-data-"};
    std::unique_ptr<Manager> manager_ = std::make_unique<Manager>();
};

struct DiskFolders {
    ScratchFolder scratch{"wrenbay-bench-"};
    fs::path a = scratch.folder("a");
    fs::path b = scratch.folder("b");
};

template <typename Subject, typename Floor>
void runSideBySide(benchmark::State& state, MoveBench& bench, Subject subject, Floor floor) {
    bench::sideBySide(
        state, [&] { bench.prepare(); }, subject, floor);
    state.SetItemsProcessed(state.iterations() * carCount * 8);
}

// The subjects, each stopping the run when it did not move every car.
void moveCarsChecked(benchmark::State& state, MoveBench& bench) {
    bench.moveCars();
    if (bench.message() != "30 cars moved") state.SkipWithError(bench.message().c_str());
}
void moveBatchChecked(benchmark::State& state, MoveBench& bench) {
    bench.moveBatch();
    if (!bench.allMoved()) state.SkipWithError("not every file moved");
}

void BM_moveCarsWithinOneFileSystem(benchmark::State& state) {
    DiskFolders disk;
    MoveBench bench(disk.a, disk.b);
    runSideBySide(
        state, bench, [&] { moveCarsChecked(state, bench); }, [&] { bench.renameAll(); });
}

void BM_moveBatchWithinOneFileSystem(benchmark::State& state) {
    DiskFolders disk;
    MoveBench bench(disk.a, disk.b);
    runSideBySide(
        state, bench, [&] { moveBatchChecked(state, bench); }, [&] { bench.renameAll(); });
}

// The two folder syncs a move owes, on top of the renames.
void BM_renameAndSyncBothFolders(benchmark::State& state) {
    DiskFolders disk;
    MoveBench bench(disk.a, disk.b);
    runSideBySide(
        state, bench, [&] { bench.renameAllAndSyncBothFolders(); }, [&] { bench.renameAll(); });
}

// One folder sync alone, on top of the renames: what the second one adds.
void BM_renameAndSyncOneFolder(benchmark::State& state) {
    DiskFolders disk;
    MoveBench bench(disk.a, disk.b);
    runSideBySide(
        state, bench,
        [&] {
            bench.renameAll();
            syncFolder(disk.b);
        },
        [&] { bench.renameAll(); });
}

// moveCars and the batch alone against the least a durable move within one
// file system costs: the renames and one sync of each folder.
void BM_moveCarsAgainstRenameAndSync(benchmark::State& state) {
    DiskFolders disk;
    MoveBench bench(disk.a, disk.b);
    runSideBySide(
        state, bench, [&] { moveCarsChecked(state, bench); }, [&] { bench.renameAllAndSyncBothFolders(); });
}

void BM_moveBatchAgainstRenameAndSync(benchmark::State& state) {
    DiskFolders disk;
    MoveBench bench(disk.a, disk.b);
    runSideBySide(
        state, bench, [&] { moveBatchChecked(state, bench); }, [&] { bench.renameAllAndSyncBothFolders(); });
}

// The look-ups of the new names, on top of the renames.
void BM_lookUpTargetsAndRename(benchmark::State& state) {
    DiskFolders disk;
    MoveBench bench(disk.a, disk.b, static_cast<int>(state.range(0)));
    runSideBySide(
        state, bench, [&] { bench.lookUpTargetsAndRenameAll(); }, [&] { bench.renameAll(); });
}

// Reloading and redrawing both panes after a move, against the renames.
void BM_reloadAndRedrawBothPanes(benchmark::State& state) {
    DiskFolders disk;
    MoveBench bench(disk.a, disk.b);
    runSideBySide(
        state, bench,
        [&] {
            bench.renameAll();
            bench.reloadAndRedraw();
        },
        [&] { bench.renameAll(); });
}

enum class Across {
    moveCars,
    batch,
    batchAgainstDurableCopies,
    moveCarsAgainstDurableFloor,
    batchAgainstDurableFloor,
    durableFloor
};

void acrossFileSystems(benchmark::State& state, Across what) {
    DiskFolders disk;
    const ScratchFolder memoryScratch("wrenbay-bench-", "/dev/shm");
    const fs::path memory = memoryScratch.root();
    const bool toMemory = state.range(0) == 1;
    if (!fs::is_directory(memory) || deviceOf(memory) == deviceOf(disk.a)) {
        state.SkipWithError("no /dev/shm on a file system of its own");
        return;
    }
    MoveBench bench(toMemory ? disk.a : memory, toMemory ? memory : disk.a);
    state.SetLabel(toMemory ? "disk to tmpfs" : "tmpfs to disk");
    runSideBySide(
        state, bench,
        [&] {
            if (what == Across::durableFloor) bench.copyDurablyAndDeleteAll();
            else if (what == Across::moveCars || what == Across::moveCarsAgainstDurableFloor) bench.moveCars();
            else bench.moveBatch();
            if (!bench.allMoved()) state.SkipWithError("not every file moved");
        },
        [&] {
            if (what == Across::batchAgainstDurableCopies) bench.copySyncAndDeleteAll();
            else if (what == Across::moveCarsAgainstDurableFloor || what == Across::batchAgainstDurableFloor)
                bench.copyDurablyAndDeleteAll();
            else bench.copyAndDeleteAll();
        });
}

void BM_moveCarsAcrossFileSystems(benchmark::State& state) { acrossFileSystems(state, Across::moveCars); }
void BM_moveBatchAcrossFileSystems(benchmark::State& state) { acrossFileSystems(state, Across::batch); }
// Against copies that are each on the disk before their source goes.
void BM_moveBatchAcrossFileSystemsAgainstSyncedCopies(benchmark::State& state) {
    acrossFileSystems(state, Across::batchAgainstDurableCopies);
}

// Against the least durable copy (one syncfs and one folder sync before the
// deletes), and that floor itself against the plain copy.
void BM_moveCarsAcrossFileSystemsAgainstDurableFloor(benchmark::State& state) {
    acrossFileSystems(state, Across::moveCarsAgainstDurableFloor);
}
void BM_moveBatchAcrossFileSystemsAgainstDurableFloor(benchmark::State& state) {
    acrossFileSystems(state, Across::batchAgainstDurableFloor);
}
void BM_durableFloorAcrossFileSystems(benchmark::State& state) { acrossFileSystems(state, Across::durableFloor); }

// 30 cars into a folder of 270: each new name is looked up in that folder.
void BM_moveCarsIntoAFolderOf270(benchmark::State& state) {
    DiskFolders disk;
    MoveBench bench(disk.a, disk.b, fullFolderCars);
    runSideBySide(
        state, bench, [&] { moveCarsChecked(state, bench); }, [&] { bench.renameAll(); });
}

void BM_moveBatchIntoAFolderOf270(benchmark::State& state) {
    DiskFolders disk;
    MoveBench bench(disk.a, disk.b, fullFolderCars);
    runSideBySide(
        state, bench, [&] { moveBatchChecked(state, bench); }, [&] { bench.renameAll(); });
}

}  // namespace

BENCHMARK(BM_moveCarsWithinOneFileSystem)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_moveBatchWithinOneFileSystem)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_renameAndSyncBothFolders)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_renameAndSyncOneFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_moveCarsAgainstRenameAndSync)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_moveBatchAgainstRenameAndSync)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_lookUpTargetsAndRename)
    ->Arg(0)
    ->Arg(fullFolderCars)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_reloadAndRedrawBothPanes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_moveCarsAcrossFileSystems)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_moveBatchAcrossFileSystems)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_moveBatchAcrossFileSystemsAgainstSyncedCopies)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_moveCarsAcrossFileSystemsAgainstDurableFloor)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_moveBatchAcrossFileSystemsAgainstDurableFloor)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_durableFloorAcrossFileSystems)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_moveCarsIntoAFolderOf270)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_moveBatchIntoAFolderOf270)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

BENCHMARK_MAIN();
