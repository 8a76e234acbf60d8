// Repainting a car pane of 16 rows on the headless screen: from cached icons
// (the usual case), and with no icon folder, where every row renders its car.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "manager/folder_scan.h"
#include "manager/manager.h"
#include "manager/screen_areas.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tools/sample_cars.h"

namespace {

namespace fs = std::filesystem;

struct Fixture {
    ScratchFolder scratch;
    std::unique_ptr<Manager> manager = std::make_unique<Manager>();
    bool good = true;

    explicit Fixture(bool withIconFolder) {
        const std::string data = scratch.folder("data");
        const std::string garage = scratch.folder("garage");
        fs::copy_file(fs::path(WRENBAY_SOURCE_DIR) / "data" / "defmat.txt", data + "/defmat.txt");
        if (withIconFolder) fs::create_directory(data + "/icons");
        for (const SampleCar& car : makeSampleCars(40, 5)) good = good && writeSampleCar(garage, car);
        headlessReset();
        good = good && openScreen(1024, 768);
        Manager& m = *manager;
        m.dataFolder = data + "/";
        m.settings.gameFolder = scratch.folder("game");
        m.settings.garageCount = 1;
        m.settings.garages[1] = {garage, "Garage"};
        loadPane(m, 1, garageKind, 1);
        drawArea(m, 1, -1);  // fills the icon cache, when there is one
    }
};

void repaint(benchmark::State& state, bool cached) {
    Fixture fixture(cached);
    if (!fixture.good) {
        state.SkipWithError("could not write the fixture folder");
        return;
    }
    for (auto _ : state) drawArea(*fixture.manager, 1, -1);
    headlessReset();
}

void repaintFromCachedIcons(benchmark::State& state) { repaint(state, true); }
void repaintRenderingEveryIcon(benchmark::State& state) { repaint(state, false); }

}  // namespace

BENCHMARK(repaintFromCachedIcons)->Unit(benchmark::kMillisecond);
BENCHMARK(repaintRenderingEveryIcon)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
