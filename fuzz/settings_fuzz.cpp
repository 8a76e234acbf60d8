// Fuzzes the configuration reader and the rewrite: any wrenbay.cfg is read
// within the tables' capacities, and repeated rewrites settle on one text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "manager/settings.h"

namespace {

// One folder for the whole run, removed when the fuzzer exits.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        std::random_device random;
        path = (std::filesystem::temp_directory_path() / ("wrenbay-fuzz-cfg-" + std::to_string(random()))).string();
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

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void checkCapacities(const Settings& settings) {
    if (settings.garageCount > maxGarages || settings.repositoryCount > maxRepositories ||
        settings.groupCount > maxGroups)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratchFolder() + "/wrenbay.cfg";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The first rewrite normalises the file and the second may still trim
    // derived names; from then on a rewrite must change nothing.
    std::string previous;
    for (int round = 0; round < 3; ++round) {
        auto manager = std::make_unique<Manager>();
        manager->configFolder = scratchFolder() + "\\";
        loadSettings(*manager);
        checkCapacities(manager->settings);
        saveSettings(*manager);
        const std::string now = contents(path);
        if (round == 2 && now != previous) std::abort();
        previous = now;
    }
    return 0;
}
