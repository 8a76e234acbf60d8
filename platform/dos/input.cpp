// Keyboard, mouse and time on DOS: characters from the BIOS keyboard buffer,
// held keys from the keyboard interrupt, the int 33h mouse, the 1 kHz timer's
// clock and sleeps that idle the processor, and the date from DOS.
#include <cstdio>

#include "platform/common/common_state.h"
#include "platform/dos/dos_services.h"
#include "platform/dos/machine.h"
#include "platform/dos/screen_state.h"
#include "platform/platform.h"

namespace {

constexpr int interruptibleMs = 100;
constexpr std::uint8_t characterLeadOfGreyKeys = 0xE0;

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
};
MouseDriver mouse;

RealModeRegisters mouseCall(std::uint32_t function, std::uint32_t bx = 0, std::uint32_t cx = 0,
                            std::uint32_t dx = 0) {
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
    checkMouse();
    if (!mouse.present || !mainScreenShown()) return {};
    const ImageBuffer* surface = screenSurface();
    if (!surface) return {};
    fitMouseRange(surface->width, surface->height);
    const RealModeRegisters state = mouseCall(3);
    int buttons = static_cast<int>(state.ebx & 7);
    // A press and release between two readings still counts once.
    for (std::uint32_t button = 0; button < 3; ++button)
        if ((mouseCall(5, button).ebx & 0xFFFF) != 0) buttons |= 1 << button;
    if (mouse.wheel) mouse.wheelCount -= static_cast<std::int8_t>(state.ebx >> 8 & 0xFF);  // positive: toward the user
    const int x = static_cast<int>(state.ecx & 0xFFFF), y = static_cast<int>(state.edx & 0xFFFF);
    if (x >= surface->width || y >= surface->height) return {};
    showPointerAt(x, y);
    return {x, y, mouse.wheel ? mouse.wheelCount : 0, buttons};
}

void sleepMs(int ms) {
    const std::uint64_t end = timerMilliseconds() + static_cast<std::uint64_t>(ms > 0 ? ms : 0);
    while (timerMilliseconds() < end) {
        if (ms >= interruptibleMs && keyWaiting()) return;
        idleProcessor();
    }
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
