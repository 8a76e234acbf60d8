// The SDL window behind the screen hooks: one window per screen, the 32-bit
// surface of common/ uploaded as an ARGB8888 texture at each present.
#include <SDL.h>

#include "platform/common/backend.h"
#include "platform/common/cp437.h"
#include "platform/common/window_rules.h"
#include "platform/sdl/sdl_state.h"

namespace {

// Closes the window at program end. SDL_Quit is left out: it unloads the
// display libraries, whose own remaining allocations would then be reported
// as leaks of unknown origin; the process end releases the connection.
struct SdlShutdown {
    SdlShutdown() { sdlState(); }  // the state is then destroyed after this
    ~SdlShutdown() { closeWindow(); }
} sdlShutdown;

bool makeTexture(SdlState& sdl, int width, int height) {
    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
    sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    sdl.textureWidth = sdl.texture ? width : 0;
    sdl.textureHeight = sdl.texture ? height : 0;
    sdl.textureHoldsFrame = false;
    return sdl.texture != nullptr;
}

// A fresh, non-resizable window showing width x height screen pixels, each
// `scale` window pixels wide.
bool openWindow(int width, int height, int scale) {
    if (width <= 0 || height <= 0 || !startVideo()) return false;
    SdlState& sdl = sdlState();
    closeWindow();
    sdl.window = SDL_CreateWindow(cp437ToUtf8(sdl.caption).c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  width * scale, height * scale, SDL_WINDOW_SHOWN);
    if (sdl.window) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
    if (!sdl.renderer || !makeTexture(sdl, width, height)) {
        closeWindow();
        return false;
    }
    sdl.scale = scale;
    SDL_StartTextInput();
    pumpEvents();
    return true;
}

}  // namespace

SdlState& sdlState() {
    static SdlState state;
    return state;
}

bool startVideo() {
    SdlState& sdl = sdlState();
    if (sdl.videoStarted) return true;
    // Ctrl+C and kill keep their ordinary meaning; the close button is the
    // window's own event, reported once.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // A manager window: let the screen saver and the compositor be.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    sdl.videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    return sdl.videoStarted;
}

void closeWindow() {
    SdlState& sdl = sdlState();
    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    sdl.texture = nullptr;
    sdl.renderer = nullptr;
    sdl.window = nullptr;
    sdl.textureWidth = sdl.textureHeight = 0;
    sdl.textureHoldsFrame = false;
    sdl.scale = 1;
    sdl.pressedButtons = 0;
}

bool backendOpenScreen(int width, int height) {
    return openWindow(width, height, 1);
}

bool backendOpenMessageScreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        closeWindow();
        return false;
    }
    return openWindow(width, height, messageScreenScale(width));
}

void backendSetCaption(std::string_view text) {
    SdlState& sdl = sdlState();
    sdl.caption = std::string(text);
    if (sdl.window) SDL_SetWindowTitle(sdl.window, cp437ToUtf8(sdl.caption).c_str());
}

void showLastFrame() {
    SdlState& sdl = sdlState();
    if (!sdl.renderer || !sdl.textureHoldsFrame) return;
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
    SDL_RenderPresent(sdl.renderer);
}

void backendPresent(const ImageBuffer& surface) {
    SdlState& sdl = sdlState();
    if (!sdl.renderer || !presentableSurface(surface)) return;
    if ((surface.width != sdl.textureWidth || surface.height != sdl.textureHeight) &&
        !makeTexture(sdl, surface.width, surface.height))
        return;
    SDL_UpdateTexture(sdl.texture, nullptr, surface.pixels, surface.pitch);
    sdl.textureHoldsFrame = true;
    showLastFrame();
    pumpEvents();
}
