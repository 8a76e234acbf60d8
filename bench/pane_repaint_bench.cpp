// Repainting a car pane of 16 rows of a 300-car garage on the headless screen:
// with no icon folder, where every row renders its car and the folder is
// looked for once, side by side with the repaint from cached icons.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/side_by_side.h"
#include "manager/load_pane.h"
#include "manager/manager.h"
#include "manager/screen_areas.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tools/sample_cars.h"

namespace {

namespace fs = std::filesystem;

// A garage of 300 cars loaded into pane 1; the data folder beside it, with
// or without its icon folder.
struct Pane {
    ScratchFolder scratch;
    std::unique_ptr<Manager> manager = std::make_unique<Manager>();
    bool good = true;

    Pane(const std::string& garage, bool withIconFolder) {
        const std::string data = scratch.folder("data");
        fs::copy_file(fs::path(WRENBAY_SOURCE_DIR) / "data" / "defmat.txt", data + "/defmat.txt");
        if (withIconFolder) fs::create_directory(data + "/icons");
        Manager& m = *manager;
        m.dataFolder = data + "/";
        m.settings.gameFolder = scratch.folder("game");
        m.settings.garageCount = 1;
        m.settings.garages[1] = {garage, "Garage"};
        loadPane(m, 1, garageKind, 1);
        good = m.carLists[1].count == 300;
    }
};

void repaintWithoutIconFolder(benchmark::State& state) {
    ScratchFolder cars;
    const std::string garage = cars.folder("garage");
    bool good = true;
    for (const SampleCar& car : makeSampleCars(300, 5)) good = good && writeSampleCar(garage, car);
    headlessReset();
    good = good && openScreen(1024, 768);
    Pane rendering(garage, false), cached(garage, true);
    drawArea(*cached.manager, 1, -1);  // fills its icon cache
    if (!good || !rendering.good || !cached.good || fs::is_empty(cached.manager->dataFolder + "icons")) {
        state.SkipWithError("could not write the fixture folders");
        return;
    }
    bench::sideBySide(
        state, [] {}, [&] { drawArea(*rendering.manager, 1, -1); }, [&] { drawArea(*cached.manager, 1, -1); });
    headlessReset();
}
BENCHMARK(repaintWithoutIconFolder)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
