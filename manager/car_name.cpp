// Reading a car's display name from the resource file at a path.
#include "manager/car_name.h"

#include "platform/platform.h"

std::string readCarName(std::string_view path) {
    File file;
    if (openFile(file, path, FileMode::binaryRead) != 0) return "";
    // A position before the file's start has no bytes, so the read fails there.
    std::string name = carNameFrom([&file](long long offset, std::uint8_t* destination, std::size_t count) {
        return offset >= 0 && readBytes(file, offset, destination, count);
    });
    closeFile(file);
    return name;
}
