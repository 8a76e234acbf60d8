// Start-up of the car manager up to its first complete frame, with 300 cars
// on each side, on the headless screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "manager/main_loop.h"
#include "tools/sample_cars.h"
#include "tools/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A game folder of 300 cars with a garage of 300 more and a wrenbay.cfg,
// made once in a fresh temporary folder that also serves as the data folder.
struct Fixture {
    ScratchFolder scratch{"wrenbay_startup_bench_"};
    fs::path root = scratch.root();
    fs::path previous;
    bool good = false;

    Fixture() {
        const fs::path garage = root / "garage";
        fs::create_directories(garage);
        good = writeTextLines((root / "opp3.pre").string(), {"opp"}) &&
               writeTextLines((root / "game2.p3s").string(), {"game"}) &&
               writeTextLines((root / "defmat.txt").string(), {"0"}) &&
               writeTextLines((root / "wrenbay.cfg").string(),
                              {"stunts=" + root.string(), "garage=Garage|" + garage.string(), "autoupdate=never"});
        for (const SampleCar& car : makeSampleCars(300, 11)) good = good && writeSampleCar(root.string(), car);
        for (const SampleCar& car : makeSampleCars(300, 12)) good = good && writeSampleCar(garage.string(), car);
        previous = fs::current_path();
        fs::current_path(root);
    }
    ~Fixture() {
        fs::current_path(previous);
    }
};

void startupToFirstFrame(benchmark::State& state) {
    Fixture fixture;
    if (!fixture.good) {
        state.SkipWithError("could not write the fixture folder");
        return;
    }
    for (auto _ : state) {
        auto manager = std::make_unique<Manager>();
        if (!startManager(*manager)) {
            state.SkipWithError("start-up failed");
            break;
        }
        benchmark::DoNotOptimize(manager->carLists[1].count);
    }
}
BENCHMARK(startupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
