// renderCarIcon of car bodies of 66, 144 and 400 triangles (and four wheels),
// and of a generated sample car, each side by side with a plain floor: clear
// a 480 x 320 frame by filling one row and copying it, and reduce it to
// 60 x 40 by the icon's block sums. The ratio is the figure.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "platform/platform.h"
#include "render/icon.h"
#include "render/renderer.h"
#include "tools/scratch_folder.h"
#include "tools/shape_writer.h"

namespace {

// A rounded car body of `rings` cross-sections, each an arc of `ringPoints`
// points; the quads between neighbouring sections give 2 (rings - 1)
// (ringPoints - 1) triangles, wound outward, and four wheels.
ShapeModel carBody(int rings, int ringPoints) {
    ShapeModel car;
    car.paintJobCount = 2;
    for (int k = 0; k < rings; ++k) {
        const double t = static_cast<double>(k) / (rings - 1);
        const double y = -48 + 96 * t;
        const double profile = 0.55 + 0.45 * std::sin(std::numbers::pi * t);
        for (int j = 0; j < ringPoints; ++j) {
            const double a = std::numbers::pi * j / (ringPoints - 1);
            car.vertices.push_back({static_cast<int>(std::lround(20 * std::cos(a))), static_cast<int>(std::lround(y)),
                                    static_cast<int>(std::lround(4 + 24 * profile * std::sin(a)))});
        }
    }
    auto index = [ringPoints](int ring, int point) { return static_cast<std::uint8_t>(ring * ringPoints + point); };
    for (int k = 0; k + 1 < rings; ++k)
        for (int j = 0; j + 1 < ringPoints; ++j) {
            const std::uint8_t a = index(k, j), b = index(k + 1, j), c = index(k + 1, j + 1), d = index(k, j + 1);
            // Outward when the corners' cross product points into the body (toward the ring's axis).
            const ShapeVertex &va = car.vertices[a], &vb = car.vertices[b], &vd = car.vertices[d];
            const double ux = vb.x - va.x, uy = vb.y - va.y, uz = vb.z - va.z;
            const double wx = vd.x - va.x, wy = vd.y - va.y, wz = vd.z - va.z;
            const double nx = uy * wz - uz * wy, nz = ux * wy - uy * wx;
            const bool inward = nx * va.x + nz * (va.z - 4) < 0;
            // Windows in the middle of the arc, in a glass material.
            const bool window = 2 * j >= ringPoints - 3 && 2 * j <= ringPoints + 1;
            const std::uint8_t material = window ? 121 : 53;
            car.primitives.push_back(
                {4,
                 0,
                 {material, static_cast<std::uint8_t>(material == 53 ? 50 : 121)},
                 inward ? std::vector<std::uint8_t>{a, b, c, d} : std::vector<std::uint8_t>{a, d, c, b}});
        }
    for (const int side : {-1, 1})
        for (const int end : {-1, 1}) {
            const int x = side * 24, y = end * 32, inner = x - side * 2;
            const auto first = static_cast<std::uint8_t>(car.vertices.size());
            car.vertices.insert(
                car.vertices.end(),
                {{x, y, 8}, {x, y, 16}, {x, y + 8, 8}, {inner, y, 8}, {inner, y, 16}, {inner, y + 8, 8}});
            std::vector<std::uint8_t> corners;
            for (int k = 0; k < 6; ++k) corners.push_back(static_cast<std::uint8_t>(first + k));
            car.primitives.push_back({12, 0, {38}, corners});
        }
    return car;
}

struct Fixture {
    ScratchFolder scratch{"wrenbay-render-bench-"};
    std::string dataFolder;
    Fixture() {
        if (screenWidth() == 0 && !openScreen(640, 480)) std::abort();  // without a screen nothing is drawn
        dataFolder = (std::filesystem::path(__FILE__).parent_path().parent_path() / "data").string() + "/";
    }
    std::string shape(const std::string& id, const ShapeModel& model) const {
        return writeCarShapeFile(scratch.path(), id, model);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The floor: the work every icon needs with nothing drawn, in plain code.
struct PlainFloor {
    std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(renderWidth * renderHeight);
    std::vector<std::uint32_t> icon = std::vector<std::uint32_t>(iconWidth * iconHeight);

    void run() {
        std::uint32_t* first = frame.data();
        for (int x = 0; x < renderWidth; ++x) first[x] = keyColour;
        for (int y = 1; y < renderHeight; ++y) std::memcpy(first + y * renderWidth, first, renderWidth * 4);
        for (int by = 0; by < iconHeight; ++by)
            for (int bx = 0; bx < iconWidth; ++bx) {
                std::uint32_t red = 0, green = 0, blue = 0, keys = 0;
                for (int dy = 0; dy < 8; ++dy) {
                    const std::uint32_t* row = first + (by * 8 + dy) * renderWidth + bx * 8;
                    for (int dx = 0; dx < 8; ++dx) {
                        const std::uint32_t p = row[dx];
                        if ((p & 0xFFFFFF) == 0xFF00FF) {
                            ++keys;
                            continue;
                        }
                        red += (p >> 16) & 0xFF;
                        green += (p >> 8) & 0xFF;
                        blue += p & 0xFF;
                    }
                }
                const std::uint32_t alpha = keys == 64 ? 0 : 255 - 4 * keys;
                icon[by * iconWidth + bx] = alpha << 24 | (red >> 6) << 16 | (green >> 6) << 8 | blue >> 6;
            }
        benchmark::DoNotOptimize(icon.data());
        benchmark::ClobberMemory();
    }
};

void renderAgainstFloor(benchmark::State& state, const std::string& path) {
    auto renderer = std::make_unique<Renderer>();
    PlainFloor floor;
    bench::sideBySide(
        state, [] {},
        [&] {
            ImageBuffer* icon = renderCarIcon(*renderer, path, 1, fixture().dataFolder);
            benchmark::DoNotOptimize(
                static_cast<const ImageBuffer*>(icon));  // read-only: the non-const form may clobber it
            destroyImage(icon);
        },
        [&] { floor.run(); });
}

void renderCarBody(benchmark::State& state) {
    const int rings = static_cast<int>(state.range(0)), ringPoints = static_cast<int>(state.range(1));
    state.SetLabel(std::to_string(2 * (rings - 1) * (ringPoints - 1)) + " triangles");
    std::string id = "B";
    id += std::to_string(rings);
    renderAgainstFloor(state, fixture().shape(id, carBody(rings, ringPoints)));
}

void renderGeneratedSampleCar(benchmark::State& state) {
    renderAgainstFloor(state, fixture().shape("GENR", makeCarShape(3)));
}

}  // namespace

BENCHMARK(renderCarBody)->Args({4, 12})->Args({9, 10})->Args({21, 11})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(renderGeneratedSampleCar)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
