// Fuzzes the shape loader and the whole renderer: any shape file loads and
// renders into an icon without harm.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "platform/platform.h"
#include "render/icon.h"

namespace {

// The data folder: the run's folder with a material table that uses every
// pattern, written on first use.
const std::string& dataFolder() {
    static const std::string folder = [] {
        static const char* const words[] = {"",        " grate", " igrate", " grill",
                                            " igrill", " glass", " iglass", " trans"};
        std::ofstream materials(fuzzFolder().file("defmat.txt"), std::ios::binary);
        for (int m = 0; m < 129; ++m) {
            char colour[8];
            std::snprintf(colour, sizeof colour, "%06X", (m * 0x10305) & 0xFFFFFF);
            materials << colour << words[m % 8] << "\r\n";
        }
        return fuzzFolder().path() + "/";
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (screenWidth() == 0 && !openScreen(640, 480)) std::abort();
    const std::string shapePath = writeFuzzInput("STFUZZ.3SH", data, size);
    const auto paintJob = static_cast<std::int8_t>(1 + size % 9);
    ImageBuffer* icon = renderCarIcon(shapePath, paintJob, dataFolder());
    if (icon == nullptr) std::abort();
    const ImageInfo info = imageInfo(icon);
    if (info.width != 60 || info.height != 40 || info.bytesPerPixel != 4) std::abort();
    destroyImage(icon);
    return 0;
}
