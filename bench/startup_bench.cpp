// Start-up of the car manager up to its first complete frame on the headless
// screen, with 300 cars on each side: without an icon folder (every shown car
// rendered) side by side with the same start-up from cached icons.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/side_by_side.h"
#include "manager/main_loop.h"
#include "tools/sample_cars.h"
#include "tools/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A game folder of 300 cars with a garage of 300 more and a wrenbay.cfg; the
// folder is also the data folder, with or without its icon folder.
struct StartFolder {
    ScratchFolder scratch{"wrenbay_startup_bench_"};
    fs::path root = scratch.root();
    bool good = false;

    explicit StartFolder(bool iconFolder) {
        const fs::path garage = root / "garage";
        fs::create_directories(garage);
        if (iconFolder) fs::create_directories(root / "icons");
        std::error_code error;
        fs::copy_file(fs::path(WRENBAY_SOURCE_DIR) / "data" / "defmat.txt", root / "defmat.txt", error);
        std::string gameLine = "stunts=", garageLine = "garage=Garage|";
        gameLine += root.string();
        garageLine += garage.string();
        good = !error && writeTextLines((root / "opp3.pre").string(), {"opp"}) &&
               writeTextLines((root / "game2.p3s").string(), {"game"}) &&
               writeTextLines((root / "wrenbay.cfg").string(), {gameLine, garageLine, "autoupdate=never"});
        for (const SampleCar& car : makeSampleCars(300, 11)) good = good && writeSampleCar(root.string(), car);
        for (const SampleCar& car : makeSampleCars(300, 12)) good = good && writeSampleCar(garage.string(), car);
    }
};

// Starts the manager in the folder; false when start-up failed.
bool startIn(const StartFolder& folder) {
    if (chdir(folder.root.c_str()) != 0) return false;
    auto manager = std::make_unique<Manager>();
    const bool started = startManager(*manager);
    benchmark::DoNotOptimize(manager->carLists[1].count);
    return started;
}

void startupWithoutIconFolder(benchmark::State& state) {
    const fs::path previous = fs::current_path();
    StartFolder rendering(false), cached(true);
    // The first start-up with an icon folder fills it with the shown cars' icons.
    if (!rendering.good || !cached.good || !startIn(cached) || fs::is_empty(cached.root / "icons")) {
        fs::current_path(previous);
        state.SkipWithError("could not write the fixture folders");
        return;
    }
    bool started = true;
    bench::sideBySide(
        state, [] {}, [&] { started = startIn(rendering) && started; }, [&] { started = startIn(cached) && started; });
    fs::current_path(previous);
    if (!started) state.SkipWithError("start-up failed");
    if (fs::exists(rendering.root / "icons")) state.SkipWithError("the start-up made an icon folder");
}
BENCHMARK(startupWithoutIconFolder)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
