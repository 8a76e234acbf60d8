// Fuzzes the car resource reader: any CAR<id>.RES gives a name of at most 39
// bytes without a zero byte, read both directly and through a folder scan.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "manager/car_name.h"
#include "manager/load_pane.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeFuzzInput("CARFUZZ.RES", data, size);
    const std::string name = readCarName(path);
    if (name.size() > 39 || name.find('\0') != std::string::npos) std::abort();

    auto manager = std::make_unique<Manager>();
    manager->settings.gameFolder = fuzzFolder().path();
    loadPane(*manager, 0, gameFolderKind, 0);
    if (manager->carLists[0].count != 1 || manager->carLists[0].cars[1].name != name) std::abort();
    return 0;
}
