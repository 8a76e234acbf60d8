// Scripted keyboard and mouse input and the virtual clock of the headless backend.
#include <algorithm>
#include <cmath>

#include "platform/headless/headless_state.h"

namespace {

constexpr int sleepEndsOnKeyMs = 100;

long long toMs(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<long long>(std::llround(std::min(seconds, 1e12) * 1000.0));
}

bool keyReady() {
    const HeadlessState& state = headlessState();
    return !state.keys.empty() && state.keys.front().atMs <= state.clockMs;
}

// The queue must not be empty: pollKey makes sure through keyReady, waitKey by its own test.
std::string takeKey() {
    HeadlessState& state = headlessState();
    std::string text = std::move(state.keys.front().text);
    state.keys.pop_front();
    return text;
}

}  // namespace

void headlessQueueKey(std::string_view keyText, double atSeconds) {
    headlessState().keys.push_back({std::string(keyText), toMs(atSeconds)});
}

void headlessQueueKeys(std::string_view keyTexts) {
    for (std::size_t i = 0; i < keyTexts.size(); ++i) {
        // A lead byte that ends the text has no partner and is queued alone.
        const std::size_t length = keyTexts[i] == extendedKeyLead && i + 1 < keyTexts.size() ? 2 : 1;
        headlessQueueKey(keyTexts.substr(i, length));
        // The loop's own step covers one byte, so only the second byte of a pair is added here.
        i += length - 1;
    }
}

std::size_t headlessQueuedKeys() { return headlessState().keys.size(); }

int headlessKeyPolls() { return headlessState().keyPolls; }

void headlessSetKeyHeld(int scanCode, bool held) {
    if (held) headlessState().heldKeys.insert(scanCode);
    else headlessState().heldKeys.erase(scanCode);
}

void headlessQueueMouse(MouseReading reading) {
    // Overwrites whatever the caller put in shift and ctrl, so held keys must be set before the
    // reading is queued.
    reading.shift = keyHeld(scanLeftShift) || keyHeld(scanRightShift);
    reading.ctrl = keyHeld(scanCtrl);
    headlessState().mouseReadings.push_back(reading);
}

void headlessAdvanceClock(double seconds) { headlessState().clockMs += toMs(seconds); }

std::string pollKey() {
    ++headlessState().keyPolls;
    // The clock moves before the queue is looked at: from 0, a key due at 1 ms is returned by the
    // first poll.
    headlessState().clockMs += headlessPollStepMs;
    return keyReady() ? takeKey() : std::string();
}

std::string waitKey() {
    HeadlessState& state = headlessState();
    if (state.keys.empty()) {
        state.clockMs += headlessEmptyWaitMs;
        return {};
    }
    // The clock never runs backwards: at 500 ms, a key due at 200 leaves it at 500, while one due
    // at 800 moves it to 800.
    state.clockMs = std::max(state.clockMs, state.keys.front().atMs);
    return takeKey();
}

bool keyHeld(int scanCode) { return headlessState().heldKeys.count(scanCode) != 0; }

MouseReading pollMouse() {
    HeadlessState& state = headlessState();
    if (!state.mouseReadings.empty()) {
        state.lastMouse = state.mouseReadings.front();
        state.mouseReadings.pop_front();
        return state.lastMouse;
    }
    // The pointer stays where it was; the keys are those held now.
    MouseReading reading = state.lastMouse;
    reading.shift = keyHeld(scanLeftShift) || keyHeld(scanRightShift);
    reading.ctrl = keyHeld(scanCtrl);
    return reading;
}

void sleepMs(int ms) {
    HeadlessState& state = headlessState();
    if (ms <= 0) return;
    const long long end = state.clockMs + ms;
    // From 0 with a key due at 50 ms, sleepMs(200) stops at 50, but sleepMs(60) runs on to 60. A
    // key already due makes a long sleep take no time; the key stays queued either way.
    if (ms >= sleepEndsOnKeyMs && !state.keys.empty() && state.keys.front().atMs < end) {
        state.clockMs = std::max(state.clockMs, state.keys.front().atMs);
        return;
    }
    state.clockMs = end;
}

void waitForKey(int ms) {
    HeadlessState& state = headlessState();
    if (ms == 0 || keyReady()) return;
    // The clock moves on to the next key's arrival or the end of the wait;
    // with no key to come, a wait without a limit lasts a second.
    long long end = state.clockMs + (ms < 0 ? headlessEmptyWaitMs : ms);
    // Without a limit the key's time replaces the default second even when it is later: a key due
    // at 5000 ms moves the clock to 5000, whereas a wait of 100 ms from 0 ends at 100.
    if (!state.keys.empty() && (ms < 0 || state.keys.front().atMs < end)) end = state.keys.front().atMs;
    state.clockMs = std::max(state.clockMs, end);
}

void waitForInput(int ms) {
    // Mouse readings carry no arrival time, so a queued one counts as input that has already come.
    if (!headlessState().mouseReadings.empty()) return;
    waitForKey(ms);
}

double clockSeconds() { return static_cast<double>(headlessState().clockMs) / 1000.0; }
