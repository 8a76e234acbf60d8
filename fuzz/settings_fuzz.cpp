// Fuzzes the configuration reader and the rewrite: any wrenbay.cfg is read
// within the tables' capacities, and repeated rewrites settle on one text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "manager/settings.h"

namespace {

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
    const std::string path = writeFuzzInput("wrenbay.cfg", data, size);
    // The first rewrite normalises the file and the second may still trim
    // derived names; from then on a rewrite must change nothing.
    std::string previous;
    for (int round = 0; round < 3; ++round) {
        auto manager = std::make_unique<Manager>();
        manager->configFolder = fuzzFolder().path() + "\\";
        loadSettings(*manager);
        checkCapacities(manager->settings);
        saveSettings(*manager);
        const std::string now = contents(path);
        if (round == 2 && now != previous) std::abort();
        previous = now;
    }
    return 0;
}
