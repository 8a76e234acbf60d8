// The main screen and the message screens on top of the backend's hooks: the
// 32-bit surface, its size, the caption and the lock counter that decides
// when a frame is shown.
#include "platform/common/common_state.h"
#include "platform/common/text_colours.h"

namespace {

// Manages the one main surface held in the common state and decides when it reaches the backend.
// Opening a screen replaces the surface, records the screen mode and restarts the text grid to
// fit. Code that draws sets the changed flag and then asks for a present, which is held back while
// the lock count is above zero. The unlock that brings the count to zero shows what was drawn
// meanwhile.
constexpr int maxScreenSide = 16384;
constexpr Argb32 screenClearColour = 0xFF000000;

void startGrid(int columns, int rows, int cellHeight, Argb32 foreground, Argb32 background) {
    TextGridState& grid = commonState().grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.cellHeight = cellHeight;
    grid.row = 1;
    grid.column = 1;
    // Left above right marks the written area as empty; markWritten tests for this before it
    // starts a new area.
    grid.writtenLeft = 1;
    grid.writtenRight = 0;
    grid.foreground = foreground;
    grid.background = background;
}

}  // namespace

ImageBuffer* screenSurface() { return commonState().surface; }

// The old surface is freed first, so a pointer taken earlier from screenSurface must not be used
// after this call.
void resetScreenSurface(int width, int height) {
    CommonState& state = commonState();
    releaseScreenSurface();
    state.surface = newImage(width, height, 4, screenClearColour, false);
}

void releaseScreenSurface() {
    CommonState& state = commonState();
    freeImage(state.surface);
    state.surface = nullptr;
    state.changed = false;
    state.lineEnds.erase(nullptr);
}

bool screenChanged() { return commonState().changed; }

void presentIfUnlocked() {
    CommonState& state = commonState();
    // Under a lock the changed flag stays set, so the frame is delayed and not lost.
    if (state.lockCount == 0 && state.changed && state.surface) {
        backendPresent(*state.surface);
        state.changed = false;
    }
}

bool openScreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > maxScreenSide || height > maxScreenSide) return false;
    CommonState& state = commonState();
    resetScreenSurface(width, height);
    // The surface is made before the backend is asked, so one release undoes either failure.
    if (!state.surface || !backendOpenScreen(width, height)) {
        releaseScreenSurface();
        state.mode = ScreenMode::plainText;
        return false;
    }
    state.mode = ScreenMode::main;
    // Whole cells only: 800 x 600 gives 100 columns and 37 rows, leaving 8 pixel rows below the
    // grid.
    startGrid(width / 8, height / 16, 16, mainTextForeground, mainTextBackground);
    return true;
}

void openMessageScreen(MessageScreen mode) {
    CommonState& state = commonState();
    const bool small = mode == MessageScreen::vga320x200;
    const int width = small ? 320 : 640;
    const int height = small ? 200 : 480;
    if (mode == MessageScreen::plainText || !backendOpenMessageScreen(width, height)) {
        // Without a window the messages still reach the plain text screen;
        // the backend closes whatever window it has.
        backendOpenMessageScreen(0, 0);
        releaseScreenSurface();
        state.mode = ScreenMode::plainText;
        startGrid(80, 25, 16, mainTextForeground, mainTextBackground);
        return;
    }
    resetScreenSurface(width, height);
    if (!state.surface) {
        backendOpenMessageScreen(0, 0);
        state.mode = ScreenMode::plainText;
        return;
    }
    state.mode = small ? ScreenMode::vga320x200 : ScreenMode::vga640x480;
    startGrid(small ? 40 : 80, small ? 25 : 30, small ? 8 : 16, vgaTextColour(messageTextForeground),
              vgaTextColour(messageTextBackground));
    // resetScreenSurface left the flag clear, so without this the blank message screen would not
    // be presented until something was printed.
    state.changed = true;
    presentIfUnlocked();
}

void setCaption(std::string_view text) { backendSetCaption(text); }

int screenWidth() {
    const ImageBuffer* surface = commonState().surface;
    return surface ? surface->width : 0;
}

int screenHeight() {
    const ImageBuffer* surface = commonState().surface;
    return surface ? surface->height : 0;
}

// Locks nest: after two calls the first unlockScreen shows nothing and the second presents.
void lockScreen() { ++commonState().lockCount; }

void unlockScreen() {
    CommonState& state = commonState();
    if (state.lockCount == 0) return;  // an unmatched unlock changes nothing
    --state.lockCount;
    presentIfUnlocked();
}
