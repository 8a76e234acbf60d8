// Fuzzes the material table reader: any "defmat.txt" fills materials 0 to
// 128, each one opaque colour in all 17 shades and a known pattern, leaves
// 129 to 256 alone, and a car renders with it into an icon without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "platform/platform.h"
#include "render/icon.h"
#include "render/pipeline.h"
#include "tools/shape_writer.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

constexpr Argb32 untouched = 0x12345678;
constexpr std::uint8_t lastPattern = 7;  // trans

// A car shape of the generator, written once beside the input.
const std::string& carShape() {
    static const std::string path = writeCarShapeFile(fuzzFolder().folder("cars"), "MATS", makeCarShape(3));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (screenWidth() == 0 && !openScreen(640, 480)) std::abort();
    writeFuzzInput("defmat.txt", data, size);
    const std::string dataFolder = fuzzFolder().path() + "/";

    // One renderer for the run (it is large).
    static const std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>();
    Renderer& r = *renderer;
    for (int m = fileMaterialCount; m < materialTableSize; ++m) r.materialTable[m].colour.fill(untouched);
    loadMaterials(r, dataFolder);
    for (int m = 0; m < materialTableSize; ++m) {
        const Material& material = r.materialTable[m];
        for (const Argb32 colour : material.colour) check(colour == material.colour[0]);
        if (m < fileMaterialCount) {
            check((material.colour[0] >> 24) == 0xFF);
            check(material.pattern <= lastPattern);
        } else {
            check(material.colour[0] == untouched);
        }
    }

    check(!carShape().empty());
    const auto paintJob = static_cast<std::int8_t>(1 + size % 4);
    ImageBuffer* icon = renderCarIcon(r, carShape(), paintJob, dataFolder);
    check(icon != nullptr);
    const ImageInfo info = imageInfo(icon);
    check(info.width == iconWidth && info.height == iconHeight && info.bytesPerPixel == 4);
    destroyImage(icon);
    return 0;
}
