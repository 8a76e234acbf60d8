// The backends' shared wait loop.
#include "platform/common/event_wait.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

// Asks done() before looking at the clock, so a zero or negative ms still checks the condition
// once.
void waitUntil(int ms, bool (*done)(), void (*eventWait)(int ms)) {
    const double end = clockSeconds() + std::max(ms, 0) / 1000.0;
    for (;;) {
        if (done()) return;
        const double left = (end - clockSeconds()) * 1000.0;
        if (left <= 0) return;
        // Rounding up makes 0.4 ms left a wait of 1, not a spinning 0.
        eventWait(std::min(static_cast<int>(std::ceil(left)), longestEventWaitMs));
    }
}
