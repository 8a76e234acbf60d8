// Keyboard, mouse and time on DOS: characters from the BIOS keyboard buffer,
// held keys from the keyboard interrupt, the int 33h mouse, the 1 kHz timer's
// clock and sleeps that idle the processor, and the date from DOS.
#include <cstdio>
#include <deque>

#include "platform/common/common_state.h"
#include "platform/common/event_wait.h"
#include "platform/dos/dos_services.h"
#include "platform/dos/machine.h"
#include "platform/dos/screen_state.h"
#include "platform/platform.h"

namespace {

constexpr int interruptibleMs = 100;
constexpr std::uint8_t characterLeadOfGreyKeys = 0xE0;
constexpr std::size_t maxQueuedButtonChanges = 64;
constexpr int buttonCount = 3;

// int 16h 11h: true when a key waits in the BIOS buffer.
bool keyWaiting() {
    RealModeRegisters r{};
    r.eax = 0x1100;
    r = realInterrupt(0x16, r);
    return !(r.flags & zeroFlag);
}

struct MouseDriver {
    bool checked = false;
    bool present = false;
    bool wheel = false;
    int wheelCount = 0;
    int rangeWidth = 0, rangeHeight = 0;
    MouseReading last;                       // the driver's state at the last sample
    std::deque<MouseReading> buttonChanges;  // not yet read by pollMouse
    std::uint32_t changesQueued = 0;         // ever, for waitForInput
};
MouseDriver mouse;

// What waitForInput compares with: the state when it last returned.
struct InputMark {
    std::uint32_t keyboardEvents = 0;
    MouseReading mouse;
    std::uint32_t changesQueued = 0;
};
InputMark inputMark;

RealModeRegisters mouseCall(std::uint32_t function, std::uint32_t bx = 0, std::uint32_t cx = 0, std::uint32_t dx = 0) {
    RealModeRegisters r{};
    r.eax = function;
    r.ebx = bx;
    r.ecx = cx;
    r.edx = dx;
    return realInterrupt(0x33, r);
}

// The driver, once: present (reset answers FFFFh) and with the wheel
// extension (function 11h answers 574Dh, CX bit 0).
void checkMouse() {
    if (mouse.checked) return;
    mouse.checked = true;
    mouse.present = (mouseCall(0).eax & 0xFFFF) == 0xFFFF;
    if (!mouse.present) return;
    const RealModeRegisters wheel = mouseCall(0x11);
    mouse.wheel = (wheel.eax & 0xFFFF) == 0x574D && (wheel.ecx & 1);
}

// The driver reports pixels of the screen that shows: its range is set on
// every reading, as a mode change may have reset it; a new size starts the
// pointer in the middle.
void fitMouseRange(int width, int height) {
    mouseCall(7, 0, 0, static_cast<std::uint32_t>(width - 1));
    mouseCall(8, 0, 0, static_cast<std::uint32_t>(height - 1));
    if (mouse.rangeWidth == width && mouse.rangeHeight == height) return;
    mouse.rangeWidth = width;
    mouse.rangeHeight = height;
    mouseCall(4, 0, static_cast<std::uint32_t>(width / 2), static_cast<std::uint32_t>(height / 2));
}

bool shiftHeld() { return scanCodeDown(scanLeftShift) || scanCodeDown(scanRightShift); }

MouseReading readingAt(int x, int y, int wheel, int buttons) {
    MouseReading reading;
    if (x >= 0) {
        reading.x = x;
        reading.y = y;
        reading.wheel = wheel;
        reading.buttons = buttons;
    }
    reading.shift = shiftHeld();
    reading.ctrl = scanCodeDown(scanCtrl);
    return reading;
}

void queueButtonChange(const MouseReading& reading) {
    if (mouse.buttonChanges.size() >= maxQueuedButtonChanges) return;
    mouse.buttonChanges.push_back(reading);
    ++mouse.changesQueued;
}

// Reads the driver's state into mouse.last. The driver calls nobody back, so
// its button changes are found here: each change of a button's state since
// the last sample, and from the press and release counts a click that began
// and ended in between, become queued readings at the place the driver
// noted, with the Shift and Ctrl of the sample (taken at least every
// millisecond while the program waits for input).
void sampleMouse() {
    checkMouse();
    const ImageBuffer* surface = screenSurface();
    if (!mouse.present || !mainScreenShown() || !surface) {
        mouse.last = readingAt(-1, -1, -1, -1);
        mouse.buttonChanges.clear();
        return;
    }
    fitMouseRange(surface->width, surface->height);
    const RealModeRegisters state = mouseCall(3);
    const int buttons = static_cast<int>(state.ebx & 7);
    if (mouse.wheel) mouse.wheelCount -= static_cast<std::int8_t>(state.ebx >> 8 & 0xFF);  // positive: toward the user
    const int wheel = mouse.wheel ? mouse.wheelCount : 0;
    int x = static_cast<int>(state.ecx & 0xFFFF), y = static_cast<int>(state.edx & 0xFFFF);
    if (x >= surface->width || y >= surface->height) x = y = -1;
    int running = mouse.last.buttons < 0 ? 0 : mouse.last.buttons;
    for (int button = 0; button < buttonCount; ++button) {
        const int bit = 1 << button;
        const RealModeRegisters press = mouseCall(5, static_cast<std::uint32_t>(button));
        const RealModeRegisters release = mouseCall(6, static_cast<std::uint32_t>(button));
        const bool pressed = (press.ebx & 0xFFFF) != 0, released = (release.ebx & 0xFFFF) != 0;
        const bool was = running & bit, now = buttons & bit;
        const auto at = [&](const RealModeRegisters& r, int withButtons) {
            return readingAt(static_cast<int>(r.ecx & 0xFFFF), static_cast<int>(r.edx & 0xFFFF), wheel, withButtons);
        };
        if (was == now && pressed && released) {
            // A whole click (or its reverse) between two samples.
            queueButtonChange(at(was ? release : press, running ^ bit));
            queueButtonChange(at(was ? press : release, running));
        } else if (was != now) {
            queueButtonChange(at(now ? press : release, running ^ bit));
            running ^= bit;
        }
    }
    mouse.last = readingAt(x, y, wheel, buttons);
}

bool differs(const MouseReading& a, const MouseReading& b) {
    return a.x != b.x || a.y != b.y || a.wheel != b.wheel || a.buttons != b.buttons;
}

// True when input came since waitForInput last returned.
bool inputCame() {
    if (keyboardEvents() != inputMark.keyboardEvents || keyWaiting()) return true;
    sampleMouse();
    return mouse.changesQueued != inputMark.changesQueued || differs(mouse.last, inputMark.mouse);
}

void idleOnce(int) { idleProcessor(); }
bool never() { return false; }

}  // namespace

std::string pollKey() {
    takeMachine();
    while (keyWaiting()) {
        RealModeRegisters r{};
        r.eax = 0x1000;
        r = realInterrupt(0x16, r);
        const auto character = static_cast<std::uint8_t>(r.eax & 0xFF);
        const auto scan = static_cast<std::uint8_t>(r.eax >> 8 & 0xFF);
        // Keys without a character (and the grey keys, E0h with a scan code)
        // are ExtendedKeys; a typed 255 would pose as their lead byte.
        if (character == 0 || (character == characterLeadOfGreyKeys && scan != 0)) {
            if (scan == 0) continue;
            return std::string{extendedKeyLead, static_cast<char>(scan)};
        }
        if (character == 0xFF) continue;
        return std::string(1, static_cast<char>(character));
    }
    return "";
}

std::string waitKey() {
    for (;;) {
        std::string key = pollKey();
        if (!key.empty()) return key;
        idleProcessor();
    }
}

bool keyHeld(int scanCode) { return scanCodeDown(scanCode); }

MouseReading pollMouse() {
    sampleMouse();
    MouseReading reading = mouse.last;
    if (!mouse.buttonChanges.empty()) {
        reading = mouse.buttonChanges.front();
        mouse.buttonChanges.pop_front();
    }
    if (mouse.last.x >= 0) showPointerAt(mouse.last.x, mouse.last.y);
    return reading;
}

void sleepMs(int ms) {
    takeMachine();
    if (ms <= 0) return;
    // The processor idles until the next interrupt: the timer's comes every millisecond.
    waitUntil(ms, ms >= interruptibleMs ? keyWaiting : never, idleOnce);
}

void waitForKey(int ms) {
    takeMachine();
    waitUntil(ms < 0 ? longestEventWaitMs : ms, keyWaiting, idleOnce);
}

void waitForInput(int ms) {
    takeMachine();
    if (ms != 0) waitUntil(ms < 0 ? longestEventWaitMs : ms, inputCame, idleOnce);
    inputMark.keyboardEvents = keyboardEvents();
    inputMark.mouse = mouse.last;
    inputMark.changesQueued = mouse.changesQueued;
}

double clockSeconds() { return static_cast<double>(timerMilliseconds()) / 1000.0; }

std::string localDate() {
    RealModeRegisters r{};
    r.eax = 0x2A00;
    dosCall(r);
    char text[16];
    std::snprintf(text, sizeof text, "%02u-%02u-%04u", static_cast<unsigned>(r.edx >> 8 & 0xFF),
                  static_cast<unsigned>(r.edx & 0xFF), static_cast<unsigned>(r.ecx & 0xFFFF));
    return text;
}
