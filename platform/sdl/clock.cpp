// Time for the SDL backend: a monotonic clock, and sleeps that keep the
// window responsive and end early on a key.
#include <chrono>
#include <thread>

#include "platform/platform.h"
#include "platform/sdl/sdl_state.h"

namespace {

using Clock = std::chrono::steady_clock;

// Short steps, so events are pumped often and a key ends a long wait soon.
constexpr auto pumpStep = std::chrono::milliseconds(5);
constexpr int interruptibleMs = 100;

}  // namespace

void sleepMs(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms > 0 ? ms : 0);
    for (;;) {
        pumpEvents();
        if (ms >= interruptibleMs && !sdlState().keys.empty()) return;
        const auto now = Clock::now();
        if (now >= end) return;
        std::this_thread::sleep_for(std::min<Clock::duration>(end - now, pumpStep));
    }
}

double clockSeconds() {
    static const auto start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}
