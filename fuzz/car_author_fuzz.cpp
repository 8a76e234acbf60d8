// Fuzzes the author file reader and writer: any CAR<id>.CCF reads without
// harm, and after writing an author, reading gives that author back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "manager/car_author.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeFuzzInput("CARFUZZ.CCF", data, size);
    auto manager = std::make_unique<Manager>();
    manager->settings.gameFolder = fuzzFolder().path();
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
