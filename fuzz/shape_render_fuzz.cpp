// Fuzzes the shape loader and the whole renderer: any shape file loads and
// renders into an icon without harm.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/platform.h"
#include "render/icon.h"

namespace {

// A scratch folder with a material table that uses every pattern, removed at exit.
struct Scratch {
    std::filesystem::path path;
    Scratch() {
        std::random_device random;
        path = std::filesystem::temp_directory_path() / ("wrenbay-fuzz-shape-" + std::to_string(random()));
        std::filesystem::create_directories(path);
        static const char* const words[] = {"", " grate", " igrate", " grill", " igrill", " glass", " iglass", " trans"};
        std::ofstream materials(path / "defmat.txt", std::ios::binary);
        for (int m = 0; m < 129; ++m) {
            char colour[8];
            std::snprintf(colour, sizeof colour, "%06X", (m * 0x10305) & 0xFFFFFF);
            materials << colour << words[m % 8] << "\r\n";
        }
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const Scratch& scratch() {
    static const Scratch folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (screenWidth() == 0 && !openScreen(640, 480)) std::abort();
    const std::string shapePath = (scratch().path / "STFUZZ.3SH").string();
    {
        std::ofstream out(shapePath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto paintJob = static_cast<std::int8_t>(1 + size % 9);
    ImageBuffer* icon = renderCarIcon(shapePath, paintJob, scratch().path.string() + "/");
    if (icon == nullptr) std::abort();
    const ImageInfo info = imageInfo(icon);
    if (info.width != 60 || info.height != 40 || info.bytesPerPixel != 4) std::abort();
    destroyImage(icon);
    return 0;
}
