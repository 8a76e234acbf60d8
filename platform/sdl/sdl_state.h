// State shared by the SDL backend's files: the window and its texture, the
// key queue and the mouse readings gathered from SDL's events.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <deque>
#include <string>

// Like the keyboard buffer of a PC: keys typed while the program is busy
// wait, up to a point; the close button is always kept.
constexpr std::size_t maxQueuedKeys = 64;

struct SdlState {
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    bool textureHoldsFrame = false;  // something was presented from it
    int scale = 1;  // window pixels per screen pixel (2 for 320 x 200)
    std::string caption;
    std::deque<std::string> keys;  // key texts not yet read by pollKey
    int wheel = 0;                 // accumulated, positive away from the user
    int pressedButtons = 0;        // presses since the last pollMouse, so no click is lost
};

SdlState& sdlState();
// Starts SDL's video subsystem once; false when there is no display.
bool startVideo();
// Destroys the window, its renderer and its texture.
void closeWindow();
// Shows the last presented frame again (the window was uncovered).
void showLastFrame();
// Moves every waiting SDL event into the key queue and the mouse readings.
void pumpEvents();
// Takes one SDL event into the key queue and the mouse readings.
void handleEvent(const SDL_Event& event);
