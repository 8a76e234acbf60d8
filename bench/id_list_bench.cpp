// loadIdList of one long id line (commas only, or ids and commas) against the
// floor of one lower-cased copy of that line: loading stays linear in the
// line's length.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/side_by_side.h"
#include "manager/id_list.h"
#include "platform/common/text_rules.h"
#include "tools/sample_cars.h"

namespace {

// A game folder of a few cars, so that the ids are really looked up.
struct IdListWorld {
    ScratchFolder scratch;
    std::unique_ptr<Manager> manager = std::make_unique<Manager>();

    IdListWorld() {
        manager->settings.gameFolder = scratch.folder("game");
        for (const SampleCar& car : makeSampleCars(8, 7)) writeSampleCar(manager->settings.gameFolder, car);
    }
};

IdListWorld& world() {
    static IdListWorld fixture;
    return fixture;
}

// A line of `bytes` bytes made of the piece repeated.
std::string idLine(const std::string& piece, std::size_t bytes) {
    std::string line;
    line.reserve(bytes + piece.size());
    while (line.size() < bytes) line += piece;
    line.resize(bytes);
    return line;
}

void loadLine(benchmark::State& state, const std::string& piece) {
    const std::string line = idLine(piece, static_cast<std::size_t>(state.range(0)));
    Manager& manager = *world().manager;
    bench::sideBySide(
        state, [] {}, [&] { loadIdList(manager, 0, line); }, [&] { benchmark::DoNotOptimize(lowerCase(line)); });
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void commasOnly(benchmark::State& state) { loadLine(state, ","); }
void idsAndCommas(benchmark::State& state) { loadLine(state, "ABCD, "); }

}  // namespace

BENCHMARK(commasOnly)->RangeMultiplier(4)->Range(64 << 10, 1 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(idsAndCommas)->RangeMultiplier(4)->Range(64 << 10, 1 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
