// Time for the SDL backend: a monotonic clock, and waits that block in SDL's
// event wait, take in the input that ends them and end a long sleep on a key.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/platform.h"
#include "platform/sdl/sdl_state.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int interruptibleMs = 100;
// A wait without a limit still looks round now and then.
constexpr int longestWaitMs = 100;

int msLeft(Clock::time_point end) {
    const auto left = std::chrono::duration<double, std::milli>(end - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left));
}

}  // namespace

void sleepMs(int ms) {
    if (ms <= 0) {
        pumpEvents();
        return;
    }
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (ms >= interruptibleMs && !sdlState().keys.empty()) return;
        const int left = msLeft(end);
        if (left == 0) return;
        waitEvents(std::min(left, longestWaitMs));
    }
}

void waitForKey(int ms) {
    pumpEventsIfStale();
    const SdlState& sdl = sdlState();
    // Other input (the pointer, a button the key loop does not read) wakes
    // the event wait but not the caller.
    const auto end = Clock::now() + std::chrono::milliseconds(ms < 0 ? longestWaitMs : ms);
    for (;;) {
        if (!sdl.keys.empty()) return;
        const int left = msLeft(end);
        if (left == 0) return;
        waitEvents(std::min(left, longestWaitMs));
    }
}

void waitForInput(int ms) {
    pumpEventsIfStale();
    SdlState& sdl = sdlState();
    if (!sdl.inputArrived && ms != 0) waitEvents(ms < 0 ? longestWaitMs : std::min(ms, longestWaitMs));
    sdl.inputArrived = false;
}

double clockSeconds() {
    static const auto start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}
