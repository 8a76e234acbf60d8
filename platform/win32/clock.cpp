// Time for the Win32 backend: a monotonic clock from the performance
// counter, and waits that block in the system's message wait, take in the
// input that ends them and end a long sleep on a key.
#include <algorithm>

#include "platform/common/event_wait.h"
#include "platform/platform.h"
#include "platform/win32/win32_state.h"

namespace {

constexpr int interruptibleMs = 100;

long long counterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double counterFrequency() {
    static const double frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return static_cast<double>(value.QuadPart);
    }();
    return frequency;
}

bool keyWaiting() { return !win32State().keys.empty(); }
bool never() { return false; }

}  // namespace

void sleepMs(int ms) {
    if (ms <= 0) {
        pumpMessages();
        return;
    }
    waitUntil(ms, ms >= interruptibleMs ? keyWaiting : never, waitMessages);
}

void waitForKey(int ms) {
    pumpMessagesIfStale();
    // Other input (the pointer, a button the key loop does not read) wakes
    // the message wait but not the caller.
    waitUntil(ms < 0 ? longestEventWaitMs : ms, keyWaiting, waitMessages);
}

void waitForInput(int ms) {
    pumpMessagesIfStale();
    Win32State& state = win32State();
    if (!state.inputArrived && ms != 0) waitMessages(ms < 0 ? longestEventWaitMs : std::min(ms, longestEventWaitMs));
    state.inputArrived = false;
}

double clockSeconds() {
    static const long long start = counterNow();
    return static_cast<double>(counterNow() - start) / counterFrequency();
}
