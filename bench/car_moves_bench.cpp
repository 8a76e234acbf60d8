// Moving 30 cars of 8 files each between two folders of one file system:
// moveCars (copy, delete, reload both panes) against the floor of copying and
// deleting the same files with plain POSIX calls, and against `mv`.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "manager/car_list.h"
#include "manager/car_moves.h"
#include "manager/folder_scan.h"
#include "manager/manager.h"
#include "platform/platform.h"
#include "tools/resource_writer.h"
#include "tools/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int carCount = 30;

// Sizes in the range of the game's own files.
struct FileKind {
    const char* prefix;
    const char* suffix;
    std::size_t size;
};
constexpr FileKind fileKinds[] = {
    {"CAR", ".RES", 1500}, {"CAR", ".CCF", 60},    {"ST", ".3SH", 20000},  {"ST", ".P3S", 12000},
    {"STDA", ".VSH", 40000}, {"STDB", ".VSH", 40000}, {"STDA", ".PVS", 20000}, {"STDB", ".PVS", 20000},
};

class Folders {
public:
    Folders() {
        fs::create_directories(root_ / "a");
        fs::create_directories(root_ / "b");
        std::vector<char> bytes(40000, 'x');
        for (int c = 0; c < carCount; ++c) {
            char id[5];
            std::snprintf(id, sizeof id, "B%03d", c);
            for (const FileKind& kind : fileKinds) {
                const std::string name = std::string(kind.prefix) + id + kind.suffix;
                names_.push_back(name);
                if (std::string(kind.suffix) == ".RES") {
                    const std::string title = std::string("Bench car ") + id;
                    std::vector<std::uint8_t> gnam(title.begin(), title.end());
                    gnam.push_back(0);
                    gnam.resize(kind.size, 0);
                    writeResourceFile((root_ / "a" / name).string(), {{"gnam", gnam}});
                } else {
                    std::ofstream(root_ / "a" / name, std::ios::binary).write(bytes.data(),
                                                                              static_cast<std::streamsize>(kind.size));
                }
            }
        }
    }
    fs::path folder(bool second) const { return root_ / (second ? "b" : "a"); }
    std::string root() const { return root_.string() + "/"; }
    const std::vector<std::string>& names() const { return names_; }

private:
    ScratchFolder scratch_{"wrenbay-bench-"};
    fs::path root_ = scratch_.root();
    std::vector<std::string> names_;
};

// Whichever of the two folders holds the files now.
bool filesInSecond(const Folders& folders) {
    return fs::exists(folders.folder(true) / folders.names().front());
}

void BM_moveCars(benchmark::State& state) {
    openScreen(1024, 768);
    Folders folders;
    auto manager = std::make_unique<Manager>();
    manager->dataFolder = folders.root();  // icons are looked up there
    Settings& s = manager->settings;
    s.gameFolder = folders.folder(false).string();
    s.garages[1] = {folders.folder(false).string(), "a"};
    s.garages[2] = {folders.folder(true).string(), "b"};
    s.garageCount = 2;
    loadPane(*manager, 0, garageKind, 1);
    loadPane(*manager, 1, garageKind, 2);
    for (auto _ : state) {
        // The cars lie in one pane; select all of them there and drop.
        const int source = manager->carLists[0].count != 0 ? 0 : 1;
        CarList& list = manager->carLists[source];
        for (int i = 1; i <= list.count; ++i) list.cars[i].selected = 0xFF;
        moveCars(*manager, 0);
        if (manager->messageLine != "30 cars moved") state.SkipWithError(manager->messageLine.c_str());
    }
    state.SetItemsProcessed(state.iterations() * carCount * 8);
}

bool copyAndDelete(const std::string& from, const std::string& to, bool sync) {
    const int in = open(from.c_str(), O_RDONLY);
    if (in < 0) return false;
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) {
        close(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (ssize_t n; (n = read(in, buffer, sizeof buffer)) > 0;)
        if (write(out, buffer, static_cast<std::size_t>(n)) != n) ok = false;
    close(in);
    if (sync && fsync(out) != 0) ok = false;
    ok = close(out) == 0 && ok;
    if (ok) unlink(from.c_str());
    return ok;
}

void posixMoves(benchmark::State& state, bool sync) {
    Folders folders;
    for (auto _ : state) {
        const bool second = filesInSecond(folders);
        const std::string from = folders.folder(second).string() + "/";
        const std::string to = folders.folder(!second).string() + "/";
        for (const std::string& name : folders.names())
            if (!copyAndDelete(from + name, to + name, sync)) state.SkipWithError("copy failed");
    }
    state.SetItemsProcessed(state.iterations() * carCount * 8);
}

void BM_posixCopyAndDelete(benchmark::State& state) {
    posixMoves(state, false);
}

// The same with each copy flushed to the disk before its source goes, as the
// platform's copyFile does.
void BM_posixCopySyncAndDelete(benchmark::State& state) {
    posixMoves(state, true);
}

// The operation's file work alone: the same copies and deletions through
// the platform, without reloading and drawing the panes.
void BM_moveOneFileLoop(benchmark::State& state) {
    Folders folders;
    for (auto _ : state) {
        const bool second = filesInSecond(folders);
        const std::string from = folders.folder(second).string();
        const std::string to = folders.folder(!second).string();
        std::vector<FileMove> moves;
        for (const std::string& name : folders.names()) moves.push_back({filePath(from, name), filePath(to, name)});
        moveFiles(moves);
    }
    state.SetItemsProcessed(state.iterations() * carCount * 8);
}

void BM_mv(benchmark::State& state) {
    Folders folders;
    for (auto _ : state) {
        const bool second = filesInSecond(folders);
        const std::string command = "mv " + folders.folder(second).string() + "/* " + folders.folder(!second).string();
        if (std::system(command.c_str()) != 0) state.SkipWithError("mv failed");
    }
    state.SetItemsProcessed(state.iterations() * carCount * 8);
}

}  // namespace

BENCHMARK(BM_moveCars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_posixCopyAndDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_moveOneFileLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_posixCopySyncAndDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mv)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
