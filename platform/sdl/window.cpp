// The SDL window behind the screen hooks: one window per screen, shown
// through SDL's window surface (no OpenGL or other renderer is loaded); a
// present sends only the rows that changed.
#include <SDL.h>

#include <string_view>
#include <vector>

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

// Video drivers that put a window in front of a person. The others (dummy,
// offscreen, a console's frame buffer behind an SSH session) show nothing,
// and the program would wait for keys nobody can press.
bool showsWindows(const char* driver) {
    if (!driver) return false;
    for (const std::string_view shown : {"x11", "wayland", "windows", "cocoa"})
        if (shown == driver) return true;
    return false;
}

// True when the window surface holds the screen's pixels as they are: the
// same size and layout (B, G, R, then alpha or unused, 4 bytes each), with
// its pixels at hand.
bool holdsScreenAsIs(const SDL_Surface& target, const ImageBuffer& surface) {
    const SDL_PixelFormat* format = target.format;
    return format && format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000 && format->Gmask == 0x0000FF00 &&
           format->Bmask == 0x000000FF && target.w == surface.width && target.h == surface.height &&
           !SDL_MUSTLOCK(&target) && target.pixels;
}

// The place of a new window of this size: centred on the usable desktop, and
// when larger than it, with its top-left corner at the desktop's.
SDL_Point windowPlace(int width, int height) {
    SDL_Rect desktop;
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) return {SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED};
    return {windowStart(desktop.x, desktop.w, width), windowStart(desktop.y, desktop.h, height)};
}

// A fresh, non-resizable window showing width x height screen pixels, each
// `scale` window pixels wide.
bool openWindow(int width, int height, int scale) {
    if (width <= 0 || height <= 0 || !startVideo()) return false;
    SdlState& sdl = sdlState();
    closeWindow();
    const SDL_Point place = windowPlace(width * scale, height * scale);
    sdl.window = SDL_CreateWindow(cp437ToUtf8(sdl.caption).c_str(), place.x, place.y, width * scale, height * scale,
                                  SDL_WINDOW_SHOWN);
    if (!sdl.window || !SDL_GetWindowSurface(sdl.window)) {
        closeWindow();
        return false;
    }
    sdl.frameWidth = width;
    sdl.frameHeight = height;
    sdl.scale = scale;
    SDL_StartTextInput();
    pumpEvents();
    return true;
}

// Every window pixel from the screen pixel it shows, for a window surface of
// another layout or size (a window that enlarges its screen).
bool blitWhole(SDL_Surface* target, const ImageBuffer& surface) {
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(surface.pixels, surface.width, surface.height, 32,
                                                             surface.pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!source) return false;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const int result = SDL_BlitScaled(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    return result == 0;
}

}  // namespace

SdlState& sdlState() {
    static SdlState state;
    return state;
}

bool startVideo() {
    SdlState& sdl = sdlState();
    if (sdl.videoStarted || sdl.videoFailed) return sdl.videoStarted;
    // Once: a display that is not there now will not be there for the next screen.
    sdl.videoFailed = true;
    // Ctrl+C and kill keep their ordinary meaning; the close button is the
    // window's own event, reported once.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The window surface is the display's own image, not a texture of a
    // renderer, so no OpenGL stack is loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A manager window: let the screen saver and the compositor be.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (!showsWindows(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    sdl.videoStarted = true;
    sdl.videoFailed = false;
    return true;
}

void closeWindow() {
    SdlState& sdl = sdlState();
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    sdl.window = nullptr;
    sdl.frameWidth = sdl.frameHeight = 0;
    sdl.frameHeld = false;
    sdl.scale = 1;
    sdl.buttons = 0;
    sdl.buttonChanges.clear();
}

bool backendOpenScreen(int width, int height) { return openWindow(width, height, 1); }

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
    if (sdl.window && sdl.frameHeld) SDL_UpdateWindowSurface(sdl.window);
}

void backendPresent(const ImageBuffer& surface) {
    SdlState& sdl = sdlState();
    if (!sdl.window || !presentableSurface(surface)) return;
    if (surface.width != sdl.frameWidth || surface.height != sdl.frameHeight) return;
    SDL_Surface* target = SDL_GetWindowSurface(sdl.window);
    if (!target) return;
    if (holdsScreenAsIs(*target, surface)) {
        // The window surface holds the frame shown last: only the rows that
        // differ from it are copied and sent.
        const std::vector<RowSpan> spans = copyChangedRows(surface, static_cast<std::uint8_t*>(target->pixels),
                                                           target->pitch);
        sdl.frameHeld = true;
        if (!spans.empty()) {
            std::vector<SDL_Rect> rects;
            rects.reserve(spans.size());
            for (const RowSpan& span : spans) rects.push_back({0, span.first, surface.width, span.count});
            SDL_UpdateWindowSurfaceRects(sdl.window, rects.data(), static_cast<int>(rects.size()));
        }
    } else if (blitWhole(target, surface)) {
        sdl.frameHeld = true;
        SDL_UpdateWindowSurface(sdl.window);
    }
    pumpEventsIfStale();
}
