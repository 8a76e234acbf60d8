// What the DOS backend takes over from the machine while it runs (the
// timer at 1 kHz, the keyboard interrupt, the video mode) and gives back at
// the end of the program, however it ends.
#pragma once

#include <cstdint>

// Installs the timer and keyboard handlers once; later calls do nothing.
void takeMachine();
// Puts the timer, the interrupt vectors and the text mode back (at exit,
// and before a fatal message).
void restoreMachine();

// Milliseconds since the timer was taken, counted by its interrupt.
std::uint64_t timerMilliseconds();
// How many bytes the keyboard interrupt has seen, presses and releases alike.
std::uint32_t keyboardEvents();
// Takes one byte from the keyboard into the held-key table, as the keyboard
// interrupt does with each (the tests give it sequences of their own).
void noteKeyboardByte(std::uint8_t code);
// True while the scan code's key is down, as the keyboard interrupt saw it.
bool scanCodeDown(int scanCode);
// Called by the screen: the text mode is to be set again at the end.
void noteVideoModeChanged();
// Sets BIOS video mode 3 (80 x 25 text) when another mode was set.
void restoreTextMode();
