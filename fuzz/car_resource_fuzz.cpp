// Fuzzes the car resource reader: any CAR<id>.RES gives a name of at most 39
// bytes without a zero byte, read both directly and through a folder scan.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "manager/folder_scan.h"

namespace {

// One folder for the whole run, removed when the fuzzer exits.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        std::random_device random;
        path = (std::filesystem::temp_directory_path() / ("wrenbay-fuzz-res-" + std::to_string(random()))).string();
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

const std::string& scratchFolder() {
    static const ScratchFolder folder;
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratchFolder() + "/CARFUZZ.RES";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::string name = readCarName(path);
    if (name.size() > 39 || name.find('\0') != std::string::npos) std::abort();

    auto manager = std::make_unique<Manager>();
    manager->settings.gameFolder = scratchFolder();
    loadPane(*manager, 0, gameFolderKind, 0);
    if (manager->carLists[0].count != 1 || manager->carLists[0].cars[1].name != name) std::abort();
    return 0;
}
