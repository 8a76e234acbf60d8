// State shared by the SDL backend's files: the window and its surface, the
// key queue and the mouse readings gathered from SDL's events.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>

#include "platform/platform.h"

// Like the keyboard buffer of a PC: keys typed while the program is busy
// wait, up to a point; the close button is always kept.
constexpr std::size_t maxQueuedKeys = 64;
// Button changes not yet read by pollMouse, kept in order up to this many.
constexpr std::size_t maxQueuedButtonChanges = 64;

struct SdlState {
    bool videoStarted = false;
    bool videoFailed = false;  // tried once and found no display that shows a window
    SDL_Window* window = nullptr;
    int frameWidth = 0;  // in screen pixels
    int frameHeight = 0;
    bool frameHeld = false;  // something was presented into the window surface
    int scale = 1;           // window pixels per screen pixel (2 for 320 x 200)
    std::string caption;
    std::deque<std::string> keys;            // key texts not yet read by pollKey
    int wheel = 0;                           // accumulated, positive away from the user
    int buttons = 0;                         // button bits as the events so far left them
    Uint16 modifiers = 0;                    // SDL's modifier state as the key events so far left it
    std::deque<MouseReading> buttonChanges;  // readings right after each button change
    std::chrono::steady_clock::time_point lastPump;
    bool inputArrived = false;  // input taken in since waitForInput last returned
};

SdlState& sdlState();
// Starts SDL's video subsystem once; false when there is no display that
// shows a window to a person.
bool startVideo();
// Destroys the window (and its surface).
void closeWindow();
// Shows the window surface again (the window was uncovered).
void showLastFrame();
// Moves every waiting SDL event into the key queue and the mouse readings.
void pumpEvents();
// The same, unless events were taken in a moment ago: the waits take them in
// once per pass, and the reads right after them need not again.
void pumpEventsIfStale();
// Blocks in SDL's event wait until an event arrives or ms pass (ms < 0: until
// an event arrives), then takes in every waiting event.
void waitEvents(int ms);
// Takes one SDL event into the key queue and the mouse readings.
void handleEvent(const SDL_Event& event);
