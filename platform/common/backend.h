// What each screen backend (sdl/, headless/, later win32/) provides to the
// shared software layer in common/, and what common/ offers them back.
#pragma once

#include "platform/platform.h"

// ---- provided by the backend

// Makes the window (or in-memory surface) for a main screen of that size.
bool backendOpenScreen(int width, int height);
// Makes a message screen of that size; false for the plain text screen,
// where the backend closes any window it has.
bool backendOpenMessageScreen(int width, int height);
void backendSetCaption(std::string_view text);
// Shows the whole surface; called at the outermost unlockScreen after drawing.
void backendPresent(const ImageBuffer& surface);

// ---- provided by common/

// The surface all screen drawing goes to, nullptr while no screen is open.
ImageBuffer* screenSurface();
// The drawable surface of the currently open screen (32-bit pixels, message
// screens included); the backend shows it, common/ draws on it.
void resetScreenSurface(int width, int height);
void releaseScreenSurface();
// True once something was drawn since the last present.
bool screenChanged();

// Called with every text put on the text grid (plainText false) or the plain
// text screen (plainText true); a backend may keep it for its own use.
using TextObserver = void (*)(std::string_view text, bool newLine, bool plainText);
void setTextObserver(TextObserver observer);
// Forgets the screen surface, clip, lock count, palette, line end points and
// text grid, keeping the text observer (for tests that start afresh).
void resetCommonState();
// Runs every reset added with addStateReset.
void runStateResets();
