// State shared by the Win32 backend's files: the window and its DIB section,
// the key queue and the mouse readings gathered from the window's messages.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "platform/platform.h"
#include "platform/win32/win32_api.h"

// Like the keyboard buffer of a PC: keys typed while the program is busy
// wait, up to a point; the close button is always kept.
constexpr std::size_t maxQueuedKeys = 64;
// Button changes not yet read by pollMouse, kept in order up to this many.
constexpr std::size_t maxQueuedButtonChanges = 64;

struct Win32State {
    HWND window = nullptr;
    HDC frameDc = nullptr;    // memory device context holding the DIB section
    HBITMAP frame = nullptr;  // top-down 32-bit DIB section, the last presented frame
    HGDIOBJ originalBitmap = nullptr;
    void* framePixels = nullptr;
    int frameWidth = 0;  // in screen pixels
    int frameHeight = 0;
    bool frameHeld = false;                  // something was presented into it
    int scale = 1;                           // window pixels per screen pixel (2 for 320 x 200)
    std::string caption;                     // code page 437
    std::deque<std::string> keys;            // key texts not yet read by pollKey
    bool closeRequested = false;             // the close button, seen during the current pump
    wchar_t highSurrogate = 0;               // first half of a typed character outside the BMP
    int wheel = 0;                           // accumulated notches, positive away from the user
    int wheelRemainder = 0;                  // wheel delta short of a whole notch
    std::deque<MouseReading> buttonChanges;  // readings right after each button change
    double lastPump = -1;                    // clockSeconds of the last pump by a wait or a read
    bool inputArrived = false;               // input taken in since waitForInput last returned
};

Win32State& win32State();
// Moves every waiting window message into the key queue and the mouse readings.
void pumpMessages();
// The same, unless messages were taken in a moment ago: the waits take them in
// once per pass, and the reads right after them need not again.
void pumpMessagesIfStale();
// Blocks in the system's message wait until a message arrives or ms pass,
// then takes in every waiting message.
void waitMessages(int ms);
// True for the messages of input (keys, the pointer, buttons, the wheel, the
// close button), which end a waitForInput.
bool isInputMessage(UINT message);
// A button went down or up (the message's wParam and lParam): queues the
// reading right after it, with the Shift and Ctrl held at that moment.
void queueButtonChange(WPARAM wParam, LPARAM lParam);
// Queues a key text (dropped when the queue is full, except the close button).
void queueKey(const std::string& text);
// The key text of a WM_KEYDOWN for a key that types no character, "" otherwise.
std::string keyDownText(WPARAM virtualKey);
// Takes one typed UTF-16 unit of a WM_CHAR into the key queue.
void queueTypedUnit(wchar_t unit);
