// The cars behind the renderer's checksum table and the checksums of their
// frames and icons.
#include "tools/icon_checksums.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/platform.h"
#include "render/icon.h"
#include "render/renderer.h"
#include "tools/sample_cars.h"
#include "tools/scratch_folder.h"
#include "tools/shape_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int generatedCars = 300;

struct Random {
    std::uint32_t state;
    int next(int low, int high) {  // a whole number from low to high
        state = state * 1664525u + 1013904223u;
        return low + static_cast<int>((state >> 8) % static_cast<std::uint32_t>(high - low + 1));
    }
};

// A material table of random colours in which every pattern word occurs.
std::vector<std::string> materialLines() {
    static const char* const words[] = {"", "grate", "igrate", "grill", "igrill", "glass", "iglass", "trans"};
    Random random{977};
    std::vector<std::string> lines;
    for (int m = 0; m < fileMaterialCount; ++m) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "%06X", static_cast<unsigned>(random.next(0, 0xFFFFFF)));
        const int word = random.next(0, 15);
        lines.push_back(std::string(colour) + (word < 8 && word > 0 ? std::string(" ") + words[word] : ""));
    }
    return lines;
}

// A shape of 65 to 400 triangles (after polygons are cut) and up to 255
// vertices: small polygons along a random walk, some spanning the whole shape,
// points, lines, spheres, wheels and records that draw nothing; materials,
// sides and layers at random, sizes from well inside the frame to past its
// edges and through the near plane.
ShapeModel generatedCar(int number) {
    Random random{static_cast<std::uint32_t>(number) * 2654435761u + 99u};
    ShapeModel shape;
    shape.paintJobCount = number % 41 == 0 ? 0 : random.next(1, 9);
    const int size = random.next(8, number % 5 == 0 ? 320 : 120);
    const int vertexCount = random.next(40, 255);
    int x = 0, y = 0, z = size / 3;
    for (int v = 0; v < vertexCount; ++v) {
        const int step = std::max(2, size / 4);
        x = std::clamp(x + random.next(-step, step), -size, size);
        y = std::clamp(y + random.next(-step, step), -size, size);
        z = std::clamp(z + random.next(-step, step), -size / 3, size);
        shape.vertices.push_back({x, y, z});
    }
    const int triangles = random.next(65, 400);
    auto vertexNear = [&](int base) {
        // Now and then a number past the shape's vertices, which the renderer leaves out.
        if (random.next(0, 199) == 0) return static_cast<std::uint8_t>(random.next(vertexCount, 255));
        return static_cast<std::uint8_t>(std::clamp(base + random.next(-4, 4), 0, vertexCount - 1));
    };
    int made = 0;
    while (made < triangles && shape.primitives.size() < 255) {
        ShapePrimitive p;
        const int kind = random.next(0, 99);
        p.type = kind < 50   ? 3
                 : kind < 82 ? static_cast<std::uint8_t>(random.next(4, 10))
                 : kind < 86 ? 1
                 : kind < 91 ? 2
                 : kind < 93 ? 11
                 : kind < 95 ? 12
                             : std::array<std::uint8_t, 3>{0, 13, 200}[kind % 3];
        p.flags = static_cast<std::uint8_t>(random.next(0, 255));
        for (int j = 0; j < std::max(shape.paintJobCount, 1); ++j)
            // Mostly materials of the file; a few of the table's empty entries past them.
            p.materials.push_back(
                static_cast<std::uint8_t>(random.next(0, 19) == 0 ? random.next(129, 255) : random.next(0, 128)));
        const bool spread = random.next(0, 9) == 0;
        const int base = random.next(0, vertexCount - 1);
        const int corners = p.type <= 10 ? p.type : p.type == 11 ? 2 : p.type == 12 ? 6 : 0;
        for (int k = 0; k < corners; ++k)
            p.vertices.push_back(spread ? static_cast<std::uint8_t>(random.next(0, vertexCount - 1))
                                        : vertexNear(base));
        if (p.type >= 3 && p.type <= 10) made += p.type - 2;
        shape.primitives.push_back(std::move(p));
    }
    return shape;
}

std::uint64_t fnv1a(std::uint64_t hash, const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    return hash;
}

std::uint64_t pixelChecksum(const ImageBuffer* image) {
    const ImageInfo info = imageInfo(image);
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (int row = 0; row < info.height; ++row)
        hash = fnv1a(hash, info.pixels + static_cast<std::size_t>(row) * info.pitch,
                     static_cast<std::size_t>(info.width) * 4);
    return hash;
}

void addChecksums(Renderer& renderer, const std::string& car, const std::string& shapePath, int paintJobs,
                  const std::string& dataFolder, std::vector<IconChecksum>& out) {
    for (int job = 1; job <= std::max(paintJobs, 1); ++job) {
        bool shapeLoaded = false;
        ImageBuffer* frame = renderCarFrame(renderer, shapePath, static_cast<std::int8_t>(job), dataFolder,
                                            shapeLoaded);
        // The icon as the icon cache gets it, from the frame the renderer keeps
        // from one icon to the next (the frame above drawn in between).
        ImageBuffer* icon = renderCarIcon(renderer, shapePath, static_cast<std::int8_t>(job), dataFolder);
        if (frame && icon) out.push_back({car, job, pixelChecksum(frame), pixelChecksum(icon)});
        destroyImage(icon);
        destroyImage(frame);
    }
}

}  // namespace

std::vector<IconChecksum> renderIconChecksums(const std::string& dataFolder) {
    std::vector<IconChecksum> checksums;
    ScratchFolder scratch("wrenbay-checksums-");
    const auto renderer = std::make_unique<Renderer>();

    const std::string sample = scratch.folder("sample");
    if (!writeSampleGameFolder(sample)) return {};
    std::vector<fs::path> shapes;
    for (const fs::path& folder : {fs::path(sample), fs::path(sample) / "Garage"})
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".3SH") shapes.push_back(entry.path());
    std::sort(shapes.begin(), shapes.end());
    for (const fs::path& shape : shapes)
        addChecksums(*renderer, "sample/" + shape.filename().string(), shape.string(), 4, dataFolder, checksums);

    const std::string generated = scratch.folder("generated") + "/";
    if (!writeTextLines(generated + "defmat.txt", materialLines())) return {};
    for (int number = 1; number <= generatedCars; ++number) {
        const ShapeModel shape = generatedCar(number);
        const std::string path = writeCarShapeFile(generated, "GENR", shape);
        if (path.empty()) return {};
        addChecksums(*renderer, "generated/" + std::to_string(number), path, shape.paintJobCount, generated, checksums);
    }
    return checksums;
}

std::string iconChecksumLine(const IconChecksum& checksum) {
    char line[128];
    std::snprintf(line, sizeof line, "%s %d %016llx %016llx", checksum.car.c_str(), checksum.paintJob,
                  static_cast<unsigned long long>(checksum.frame), static_cast<unsigned long long>(checksum.icon));
    return line;
}
