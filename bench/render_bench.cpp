// Icon rendering speed: a whole renderCarIcon for a car of 255 vertices and
// 400 triangles, against the floor of clearing the target and downsampling it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

#include "platform/platform.h"
#include "render/icon.h"
#include "render/pipeline.h"
#include "tools/scratch_folder.h"
#include "tools/shape_writer.h"

namespace {

constexpr int rings = 21, ringPoints = 11;  // 231 body vertices, 24 of wheels: 255

// A rounded car body of 21 cross-sections, each an arc of 11 points; the
// quads between neighbouring sections give 400 triangles, wound outward.
ShapeModel denseCar() {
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
    auto index = [](int ring, int point) { return static_cast<std::uint8_t>(ring * ringPoints + point); };
    for (int k = 0; k + 1 < rings; ++k)
        for (int j = 0; j + 1 < ringPoints; ++j) {
            const std::uint8_t a = index(k, j), b = index(k + 1, j), c = index(k + 1, j + 1), d = index(k, j + 1);
            // Outward when the corners' cross product points into the body (toward the ring's axis).
            const ShapeVertex &va = car.vertices[a], &vb = car.vertices[b], &vd = car.vertices[d];
            const double ux = vb.x - va.x, uy = vb.y - va.y, uz = vb.z - va.z;
            const double wx = vd.x - va.x, wy = vd.y - va.y, wz = vd.z - va.z;
            const double nx = uy * wz - uz * wy, nz = ux * wy - uy * wx;
            const bool inward = nx * va.x + nz * (va.z - 4) < 0;
            const std::uint8_t material = j == 4 || j == 5 ? 121 : 53;
            car.primitives.push_back({4, 0, {material, static_cast<std::uint8_t>(material == 53 ? 50 : 121)},
                                      inward ? std::vector<std::uint8_t>{a, b, c, d} : std::vector<std::uint8_t>{a, d, c, b}});
        }
    for (const int side : {-1, 1})
        for (const int end : {-1, 1}) {
            const int x = side * 24, y = end * 32, inner = x - side * 2;
            const auto first = static_cast<std::uint8_t>(car.vertices.size());
            car.vertices.insert(car.vertices.end(), {{x, y, 8}, {x, y, 16}, {x, y + 8, 8}, {inner, y, 8}, {inner, y, 16}, {inner, y + 8, 8}});
            std::vector<std::uint8_t> corners;
            for (int k = 0; k < 6; ++k) corners.push_back(static_cast<std::uint8_t>(first + k));
            car.primitives.push_back({12, 0, {38}, corners});
        }
    return car;
}

struct Fixture {
    ScratchFolder scratch{"wrenbay-render-bench-"};
    std::filesystem::path folder = scratch.root();
    std::string dataFolder;
    std::string densePath, generatedPath;
    Fixture() {
        if (screenWidth() == 0) openScreen(640, 480);
        dataFolder = (std::filesystem::path(__FILE__).parent_path().parent_path() / "data").string() + "/";
        densePath = writeCarShapeFile(folder.string(), "DENS", denseCar());
        generatedPath = writeCarShapeFile(folder.string(), "GENR", makeCarShape(3));
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void renderIcons(benchmark::State& state, const std::string& path) {
    auto r = std::make_unique<Renderer>();
    for (auto _ : state) {
        ImageBuffer* icon = renderCarIcon(*r, path, 1, fixture().dataFolder);
        benchmark::DoNotOptimize(static_cast<const ImageBuffer*>(icon));  // read-only: the non-const form may clobber it
        destroyImage(icon);
    }
    state.counters["icons/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderCarIcon255Vertices400Triangles(benchmark::State& state) { renderIcons(state, fixture().densePath); }
BENCHMARK(BM_RenderCarIcon255Vertices400Triangles)->Unit(benchmark::kMicrosecond);

void BM_RenderGeneratedSampleCar(benchmark::State& state) { renderIcons(state, fixture().generatedPath); }
BENCHMARK(BM_RenderGeneratedSampleCar)->Unit(benchmark::kMicrosecond);

// The work every icon must do: make and clear the 480 x 320 target, reduce it.
void BM_ClearAndDownsampleFloor(benchmark::State& state) {
    fixture();
    auto r = std::make_unique<Renderer>();
    for (auto _ : state) {
        r->renderTarget = createImage(renderWidth, renderHeight);
        clearTarget(*r);
        ImageBuffer* icon = downsampleIcon(r->renderTarget);
        benchmark::DoNotOptimize(static_cast<const ImageBuffer*>(icon));  // read-only: the non-const form may clobber it
        destroyImage(icon);
        destroyImage(r->renderTarget);
    }
    state.counters["icons/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClearAndDownsampleFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
