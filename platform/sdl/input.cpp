// Keyboard and mouse through SDL: events become key texts in a queue, button
// changes become mouse readings in order, and the reading between changes
// comes from SDL's mouse state.
#include <SDL.h>

#include "platform/common/cp437.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_state.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads taken this soon after the last pump see the same events.
constexpr auto freshPump = std::chrono::milliseconds(1);
constexpr int eventBatch = 32;
constexpr int keyWaitMs = 50;

void queueKey(const std::string& text) {
    std::deque<std::string>& keys = sdlState().keys;
    if (text.empty()) return;
    if (keys.size() >= maxQueuedKeys && text != namedKeyText(NamedKey::closeButton)) return;
    keys.push_back(text);
}

// The text of a pressed key that types no character, "" for the others
// (typed characters arrive as text input).
std::string keyDownText(const SDL_Keysym& key) {
    const Uint16 otherModifiers = KMOD_ALT | KMOD_GUI | KMOD_MODE;
    if ((key.mod & KMOD_CTRL) && !(key.mod & otherModifiers) && key.sym >= SDLK_a && key.sym <= SDLK_z)
        return ctrlLetterText(static_cast<char>(key.sym));
    switch (key.sym) {
        case SDLK_BACKSPACE: return namedKeyText(NamedKey::backspace);
        case SDLK_TAB: return namedKeyText(NamedKey::tab);
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return namedKeyText(NamedKey::enter);
        case SDLK_ESCAPE: return namedKeyText(NamedKey::escape);
        case SDLK_UP: return namedKeyText(NamedKey::up);
        case SDLK_DOWN: return namedKeyText(NamedKey::down);
        case SDLK_LEFT: return namedKeyText(NamedKey::left);
        case SDLK_RIGHT: return namedKeyText(NamedKey::right);
        case SDLK_HOME: return namedKeyText(NamedKey::home);
        case SDLK_END: return namedKeyText(NamedKey::end);
        case SDLK_DELETE: return namedKeyText(NamedKey::del);
        default: return "";
    }
}

int buttonBit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

// The reading of a pointer at window pixel (x, y) with these buttons; all
// -1 outside the window (the keys are still known).
MouseReading readingAt(int x, int y, int buttons, bool shift, bool ctrl) {
    SdlState& sdl = sdlState();
    MouseReading reading;
    reading.shift = shift;
    reading.ctrl = ctrl;
    if (!sdl.window) return reading;
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(sdl.window, &windowWidth, &windowHeight);
    if (x < 0 || y < 0 || x >= windowWidth || y >= windowHeight) return reading;
    reading.x = x / sdl.scale;
    reading.y = y / sdl.scale;
    reading.wheel = sdl.wheel;
    reading.buttons = buttons;
    return reading;
}

// A button went down or up: the reading right after it, with the Shift and
// Ctrl that the key events before it left held.
void queueButtonChange(const SDL_MouseButtonEvent& event) {
    SdlState& sdl = sdlState();
    const int bit = buttonBit(event.button);
    if (bit == 0) return;
    if (event.type == SDL_MOUSEBUTTONDOWN) sdl.buttons |= bit;
    else sdl.buttons &= ~bit;
    if (sdl.buttonChanges.size() >= maxQueuedButtonChanges) return;
    sdl.buttonChanges.push_back(
        readingAt(event.x, event.y, sdl.buttons, (sdl.modifiers & KMOD_SHIFT) != 0, (sdl.modifiers & KMOD_CTRL) != 0));
}

void takeQueuedEvents() {
    SDL_Event events[eventBatch];
    for (;;) {
        const int count = SDL_PeepEvents(events, eventBatch, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (int i = 0; i < count; ++i) handleEvent(events[i]);
        if (count < eventBatch) break;
    }
    sdlState().lastPump = Clock::now();
}

}  // namespace

void handleEvent(const SDL_Event& event) {
    SdlState& sdl = sdlState();
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_WINDOWEVENT:
        case SDL_QUIT: sdl.inputArrived = true; break;
        default: break;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
            sdl.modifiers = event.key.keysym.mod;
            queueKey(keyDownText(event.key.keysym));
            break;
        case SDL_KEYUP: sdl.modifiers = event.key.keysym.mod; break;
        case SDL_TEXTINPUT:
            // One key text per character, as the keyboard would deliver them.
            for (const char c : utf8ToCp437(event.text.text)) queueKey(std::string(1, c));
            break;
        case SDL_MOUSEWHEEL: {
            const int away = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            sdl.wheel += away;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: queueButtonChange(event.button); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) queueKey(namedKeyText(NamedKey::closeButton));
            // An idle program presents nothing, so an uncovered window is
            // repainted here from the window surface, which still holds the frame.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) showLastFrame();
            break;
        case SDL_QUIT:
            // Normally follows the window's own close event; report it once.
            if (sdl.keys.empty() || sdl.keys.back() != namedKeyText(NamedKey::closeButton))
                queueKey(namedKeyText(NamedKey::closeButton));
            break;
        default: break;
    }
}

void pumpEvents() {
    if (!sdlState().videoStarted) return;
    SDL_PumpEvents();
    takeQueuedEvents();
}

void pumpEventsIfStale() {
    if (Clock::now() - sdlState().lastPump >= freshPump) pumpEvents();
}

void waitEvents(int ms) {
    if (!sdlState().videoStarted) {
        if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
        return;
    }
    // SDL_WaitEventTimeout pumps and sleeps in the display connection's own
    // wait; what it leaves queued is taken without pumping again.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms)) handleEvent(event);
    takeQueuedEvents();
}

std::string pollKey() {
    pumpEventsIfStale();
    SdlState& sdl = sdlState();
    if (sdl.keys.empty()) return "";
    std::string key = sdl.keys.front();
    sdl.keys.pop_front();
    return key;
}

std::string waitKey() {
    SdlState& sdl = sdlState();
    for (;;) {
        std::string key = pollKey();
        // Without a window no key can ever come.
        if (!key.empty() || !sdl.window) return key;
        waitEvents(keyWaitMs);
    }
}

bool keyHeld(int scanCode) {
    pumpEventsIfStale();
    if (!sdlState().videoStarted) return false;
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    switch (scanCode) {
        case scanLeftShift: return state[SDL_SCANCODE_LSHIFT];
        case scanRightShift: return state[SDL_SCANCODE_RSHIFT];
        case scanCtrl: return state[SDL_SCANCODE_LCTRL] || state[SDL_SCANCODE_RCTRL];
        default: return false;
    }
}

MouseReading pollMouse() {
    pumpEventsIfStale();
    SdlState& sdl = sdlState();
    if (!sdl.buttonChanges.empty()) {
        const MouseReading change = sdl.buttonChanges.front();
        sdl.buttonChanges.pop_front();
        return change;
    }
    const bool shift = keyHeld(scanLeftShift) || keyHeld(scanRightShift);
    const bool ctrl = keyHeld(scanCtrl);
    if (!sdl.window || SDL_GetMouseFocus() != sdl.window) return readingAt(-1, -1, 0, shift, ctrl);
    int x = 0, y = 0;
    const Uint32 state = SDL_GetMouseState(&x, &y);
    int buttons = 0;
    if (state & SDL_BUTTON_LMASK) buttons |= 1;
    if (state & SDL_BUTTON_RMASK) buttons |= 2;
    if (state & SDL_BUTTON_MMASK) buttons |= 4;
    return readingAt(x, y, buttons, shift, ctrl);
}
