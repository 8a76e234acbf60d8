// Time for the SDL backend: a monotonic clock, and waits that block in SDL's
// event wait, take in the input that ends them and end a long sleep on a key.
#include <algorithm>
#include <chrono>

#include "platform/common/event_wait.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_state.h"

namespace {

constexpr int interruptibleMs = 100;

bool keyWaiting() { return !sdlState().keys.empty(); }
bool never() { return false; }

}  // namespace

void sleepMs(int ms) {
    if (ms <= 0) {
        pumpEvents();
        return;
    }
    waitUntil(ms, ms >= interruptibleMs ? keyWaiting : never, waitEvents);
}

void waitForKey(int ms) {
    pumpEventsIfStale();
    // Other input (the pointer, a button the key loop does not read) wakes
    // the event wait but not the caller.
    waitUntil(ms < 0 ? longestEventWaitMs : ms, keyWaiting, waitEvents);
}

void waitForInput(int ms) {
    pumpEventsIfStale();
    SdlState& sdl = sdlState();
    if (!sdl.inputArrived && ms != 0) waitEvents(ms < 0 ? longestEventWaitMs : std::min(ms, longestEventWaitMs));
    sdl.inputArrived = false;
}

double clockSeconds() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
