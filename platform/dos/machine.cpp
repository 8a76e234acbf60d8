// The timer at 1 kHz (PIT channel 0 as a rate generator) and the keyboard
// interrupt's held-key table, with the handlers of interrupt_entries.S, and
// the return of all of it at the end.
#include "platform/dos/machine.h"

#include <cstdlib>

#include "platform/dos/dos_services.h"
#include "platform/dos/dpmi.h"
#include "platform/dos/runtime/fatal.h"

extern "C" {
extern std::uint32_t dosDataSelector;
extern ProtectedVector timerPrevious, keyboardPrevious;
void dosTimerEntry();
void dosKeyboardEntry();
int dosTimerInterrupt();
int dosKeyboardInterrupt();
}

namespace {

constexpr std::uint32_t pitHz = 1193182;
constexpr std::uint32_t timerDivisor = 1193;  // 1000.15 interrupts a second
constexpr std::uint32_t biosDivisor = 65536;  // the BIOS clock's 18.2
constexpr std::uint8_t timerVector = 0x08, keyboardVector = 0x09;
constexpr std::uint8_t extendedPrefix = 0xE0, pausePrefix = 0xE1;

bool taken = false;
bool videoChanged = false;
volatile std::uint32_t ticksLow = 0, ticksHigh = 0;
volatile std::uint32_t biosClocks = 0;  // PIT clocks not yet passed on to the BIOS
volatile bool keysDown[128] = {};
volatile std::uint32_t keyboardBytes = 0;
volatile int prefix = 0;      // the byte before: 0, E0h or E1h
volatile int pauseBytes = 0;  // bytes of the Pause sequence still to skip

void setTimerDivisor(std::uint32_t divisor, std::uint8_t mode) {
    const int was = dpmiDisableInterrupts();
    outPort(0x43, static_cast<std::uint8_t>(0x30 | mode << 1));  // channel 0, low then high byte
    outPort(0x40, static_cast<std::uint8_t>(divisor & 0xFF));
    outPort(0x40, static_cast<std::uint8_t>(divisor >> 8 & 0xFF));
    if (was) dpmiEnableInterrupts();
}

std::uint16_t codeSelector() {
    std::uint16_t selector;
    __asm__ volatile("movw %%cs, %0" : "=r"(selector));
    return selector;
}

void restoreAtExit() { restoreMachine(); }

}  // namespace

extern "C" int dosTimerInterrupt() {
    ticksLow = ticksLow + 1;
    if (ticksLow == 0) ticksHigh = ticksHigh + 1;
    // The BIOS clock goes on at its own rate: every 65536 PIT clocks.
    biosClocks = biosClocks + timerDivisor;
    if (biosClocks >= biosDivisor) {
        biosClocks = biosClocks - biosDivisor;
        return 1;
    }
    return 0;
}

void noteKeyboardByte(std::uint8_t code) {
    keyboardBytes = keyboardBytes + 1;
    if (pauseBytes > 0) {
        pauseBytes = pauseBytes - 1;
    } else if (code == extendedPrefix) {
        prefix = extendedPrefix;
        return;
    } else if (code == pausePrefix) {
        pauseBytes = 5;
    } else {
        const int key = code & 0x7F;
        // E0h with 2Ah or 36h is the keyboard's own shift around a grey key,
        // not a press of Shift; E0h 1Dh is the right Ctrl, held as Ctrl.
        const bool fakeShift = prefix == extendedPrefix && (key == 0x2A || key == 0x36);
        if (!fakeShift) keysDown[key] = (code & 0x80) == 0;
    }
    prefix = 0;
}

extern "C" int dosKeyboardInterrupt() {
    noteKeyboardByte(inPort(0x60));
    return 1;  // the BIOS takes the key into its buffer
}

void takeMachine() {
    if (taken) return;
    taken = true;
    __asm__ volatile("movl %%ds, %0" : "=r"(dosDataSelector));
    const ProtectedVector timer{reinterpret_cast<std::uint32_t>(&dosTimerEntry), codeSelector()};
    const ProtectedVector keyboard{reinterpret_cast<std::uint32_t>(&dosKeyboardEntry), codeSelector()};
    dpmiGetProtectedVector(timerVector, &timerPrevious);
    dpmiGetProtectedVector(keyboardVector, &keyboardPrevious);
    dpmiSetProtectedVector(keyboardVector, keyboard);
    dpmiSetProtectedVector(timerVector, timer);
    setTimerDivisor(timerDivisor, 2);
    std::atexit(restoreAtExit);
    setFatalHandler(restoreAtExit);
}

void restoreMachine() {
    restoreTextMode();
    if (!taken) return;
    taken = false;
    setTimerDivisor(0, 3);  // 65536, the BIOS's square wave
    dpmiSetProtectedVector(timerVector, timerPrevious);
    dpmiSetProtectedVector(keyboardVector, keyboardPrevious);
}

std::uint64_t timerMilliseconds() {
    takeMachine();
    std::uint32_t low, high;
    do {
        high = ticksHigh;
        low = ticksLow;
    } while (high != ticksHigh);
    const std::uint64_t ticks = static_cast<std::uint64_t>(high) << 32 | low;
    return ticks * timerDivisor * 1000 / pitHz;
}

std::uint32_t keyboardEvents() {
    takeMachine();
    return keyboardBytes;
}

bool scanCodeDown(int scanCode) {
    takeMachine();
    return scanCode >= 0 && scanCode < 128 && keysDown[scanCode];
}

void noteVideoModeChanged() { videoChanged = true; }

void restoreTextMode() {
    if (!videoChanged) return;
    videoChanged = false;
    RealModeRegisters r{};
    r.eax = 0x0003;
    realInterrupt(0x10, r);
}
