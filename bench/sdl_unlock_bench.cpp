// Cost of showing a frame in the SDL window: the outermost unlockScreen after
// drawing sends the rows of the 1024 x 768 surface that changed to the window
// surface. Run by hand under Xvfb or a desktop.
#include <benchmark/benchmark.h>

#include "platform/platform.h"

namespace {

constexpr int width = 1024;
constexpr int height = 768;

bool screenReady() {
    static const bool opened = [] {
        setCaption("Wrenbay bench");
        return openScreen(width, height);
    }();
    return opened;
}

// One changed pixel: the unlock sends its row.
void unlockAfterOnePixel(benchmark::State& state) {
    if (!screenReady()) return state.SkipWithError("no window (is DISPLAY set?)");
    Argb32 colour = 0xFF000000;
    for (auto _ : state) {
        lockScreen();
        setPixel(nullptr, 0, 0, ++colour);
        unlockScreen();
    }
    state.SetItemsProcessed(state.iterations());
}

// A full-screen fill and the unlock, as a whole repaint costs.
void fillAndUnlock(benchmark::State& state) {
    if (!screenReady()) return state.SkipWithError("no window (is DISPLAY set?)");
    Argb32 colour = 0xFF000000;
    for (auto _ : state) {
        lockScreen();
        fillBox(nullptr, 0, 0, width - 1, height - 1, ++colour);
        unlockScreen();
    }
    state.SetItemsProcessed(state.iterations());
}

// Drawn over but unchanged: the unlock compares the rows and sends none.
void unlockSameFrame(benchmark::State& state) {
    if (!screenReady()) return state.SkipWithError("no window (is DISPLAY set?)");
    lockScreen();
    fillBox(nullptr, 0, 0, width - 1, height - 1, 0xFF102030);
    unlockScreen();
    for (auto _ : state) {
        lockScreen();
        setPixel(nullptr, 0, 0, 0xFF102030);
        unlockScreen();
    }
}

// The fill alone, to tell drawing from showing.
void fillOnly(benchmark::State& state) {
    if (!screenReady()) return state.SkipWithError("no window (is DISPLAY set?)");
    Argb32 colour = 0xFF000000;
    lockScreen();
    for (auto _ : state) fillBox(nullptr, 0, 0, width - 1, height - 1, ++colour);
    unlockScreen();
}

// Nothing drawn: an idle pass must present nothing and cost next to nothing.
void unlockIdle(benchmark::State& state) {
    if (!screenReady()) return state.SkipWithError("no window (is DISPLAY set?)");
    lockScreen();
    setPixel(nullptr, 0, 0, 0xFF000000);
    unlockScreen();
    for (auto _ : state) {
        lockScreen();
        unlockScreen();
    }
}

}  // namespace

BENCHMARK(unlockAfterOnePixel)->Unit(benchmark::kMillisecond);
BENCHMARK(fillAndUnlock)->Unit(benchmark::kMillisecond);
BENCHMARK(unlockSameFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(fillOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(unlockIdle);
BENCHMARK_MAIN();
