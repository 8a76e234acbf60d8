// Time for the Win32 backend: a monotonic clock from the performance
// counter, and waits that block in the system's message wait, take in the
// input that ends them and end a long sleep on a key.
#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "platform/win32/win32_state.h"

namespace {

constexpr int interruptibleMs = 100;
// A wait without a limit still looks round now and then.
constexpr int longestWaitMs = 100;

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

int msLeft(double end) {
    const double left = (end - clockSeconds()) * 1000.0;
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left));
}

}  // namespace

void sleepMs(int ms) {
    if (ms <= 0) {
        pumpMessages();
        return;
    }
    const double end = clockSeconds() + ms / 1000.0;
    for (;;) {
        if (ms >= interruptibleMs && !win32State().keys.empty()) return;
        const int left = msLeft(end);
        if (left == 0) return;
        waitMessages(std::min(left, longestWaitMs));
    }
}

void waitForKey(int ms) {
    pumpMessagesIfStale();
    // Other input (the pointer, a button the key loop does not read) wakes
    // the message wait but not the caller.
    const double end = clockSeconds() + (ms < 0 ? longestWaitMs : ms) / 1000.0;
    for (;;) {
        if (!win32State().keys.empty()) return;
        const int left = msLeft(end);
        if (left == 0) return;
        waitMessages(std::min(left, longestWaitMs));
    }
}

void waitForInput(int ms) {
    pumpMessagesIfStale();
    Win32State& state = win32State();
    if (!state.inputArrived && ms != 0) waitMessages(ms < 0 ? longestWaitMs : std::min(ms, longestWaitMs));
    state.inputArrived = false;
}

double clockSeconds() {
    static const long long start = counterNow();
    return static_cast<double>(counterNow() - start) / counterFrequency();
}
