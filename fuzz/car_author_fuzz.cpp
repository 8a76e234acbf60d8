// Fuzzes the author file reader and writer: any CAR<id>.CCF reads without
// harm, and after writing an author, reading gives that author back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "manager/car_author.h"

namespace {

// One folder for the whole run, removed when the fuzzer exits.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        std::random_device random;
        path = (std::filesystem::temp_directory_path() / ("wrenbay-fuzz-ccf-" + std::to_string(random()))).string();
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
    const std::string path = scratchFolder() + "/CARFUZZ.CCF";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto manager = std::make_unique<Manager>();
    manager->settings.gameFolder = scratchFolder();
    CarEntry car;
    car.id = "fuzz";
    car.ccfFile = "CARFUZZ.CCF";
    readCarAuthor(*manager, car);
    if (car.author.find('\n') != std::string::npos) std::abort();

    car.author = "Fuzz Author";
    writeCarAuthor(*manager, car);
    car.author.clear();
    readCarAuthor(*manager, car);
    if (car.author != "Fuzz Author") std::abort();
    return 0;
}
