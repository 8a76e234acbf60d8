// Time for the Win32 backend: a monotonic clock from the performance
// counter, and sleeps that keep the window responsive and end early on a key.
#include <algorithm>
#include <cmath>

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

}  // namespace

void sleepMs(int ms) {
    const double end = clockSeconds() + std::max(ms, 0) / 1000.0;
    for (;;) {
        pumpMessages();
        if (ms >= interruptibleMs && !win32State().keys.empty()) return;
        const double left = end - clockSeconds();
        if (left <= 0) return;
        // Wakes for any message, so a key ends a long wait at once.
        const DWORD wait = static_cast<DWORD>(std::ceil(left * 1000.0));
        MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

double clockSeconds() {
    static const long long start = counterNow();
    return static_cast<double>(counterNow() - start) / counterFrequency();
}
