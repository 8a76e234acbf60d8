// The headless backend's controls for tests: scripted keys, held keys and
// mouse readings, the virtual clock, and what the program showed (caption,
// presents, screen mode, printed lines, the screen as a picture file).
//
// The clock starts at 0 and moves only when the program polls or sleeps:
// each pollKey advances it by 1 ms, sleepMs(ms) by ms (a sleep of 100 ms or
// more ends at the arrival of a queued key), waitForKey and waitForInput to
// the next key's arrival or the end of their time (1 s when they have none
// and no key is queued; waitForInput not at all while a mouse reading is queued),
// and waitKey with an empty queue advances it by 1 s and returns "" rather
// than hanging the test (lineInput then ends with what was typed). Mouse
// polls leave the clock alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

enum class HeadlessScreen { plainText, main, vga320x200, vga640x480 };

constexpr int headlessPollStepMs = 1;
constexpr int headlessEmptyWaitMs = 1000;

// Everything back to a fresh start: no screen, empty queues, no held keys,
// the clock at 0, no caption, presents or kept lines; the shared drawing
// state (clip, palette, line ends, lock count, text grid) as well, and every
// module's own state added with addStateReset (open files and folders closed,
// fault hooks disarmed, no folder listing, the last TGA outcome cleared).
void headlessReset();

// Queues one key text (a character, or extendedKeyLead and a scan-code
// character), arriving at the virtual time `atSeconds` (at once by default).
// Keys are read in queue order: a later key waits behind an earlier one.
void headlessQueueKey(std::string_view keyText, double atSeconds = 0);
// Queues each byte of the text as one key; the byte 255 takes the next byte
// with it, so "ab\xFFH" is "a", "b", Up.
void headlessQueueKeys(std::string_view keyTexts);
std::size_t headlessQueuedKeys();
// How many times pollKey was called since the reset (a key loop that waits
// between its polls makes few).
int headlessKeyPolls();
void headlessSetKeyHeld(int scanCode, bool held);
// Each pollMouse takes the next reading; with none left the last one repeats
// (all -1, no mouse, before the first). A queued reading's Shift and Ctrl are
// those held when it is queued; a repeated one's those held at the poll.
void headlessQueueMouse(MouseReading reading);
void headlessAdvanceClock(double seconds);

// When set, opening the main screen or a message screen fails, as without a display.
void headlessFailScreens(bool fail);

std::string headlessCaption();
int headlessPresentCount();
HeadlessScreen headlessScreen();
// The lines printed to the text grid of a screen and to the plain text screen;
// a line printed without a new line stays open and later text joins it. A
// lineInput line holds its prompt and the typed text.
const std::vector<std::string>& headlessGridLines();
const std::vector<std::string>& headlessPlainLines();

// Writes the screen surface to a file, TGA when the name ends in ".tga",
// else binary PPM; false without a screen or when the file cannot be written.
bool headlessSaveScreen(const std::string& path);
