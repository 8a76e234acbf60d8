// Keyboard and mouse through SDL: events become key texts in a queue, the
// mouse reading comes from SDL's mouse state plus the wheel and clicks seen.
#include <SDL.h>

#include "platform/common/cp437.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_state.h"

namespace {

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

}  // namespace

void handleEvent(const SDL_Event& event) {
    SdlState& sdl = sdlState();
    switch (event.type) {
        case SDL_KEYDOWN:
            queueKey(keyDownText(event.key.keysym));
            break;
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
            sdl.pressedButtons |= buttonBit(event.button.button);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) queueKey(namedKeyText(NamedKey::closeButton));
            // An idle program presents nothing, so an uncovered window is
            // repainted here from the texture, which still holds the frame.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) showLastFrame();
            break;
        case SDL_QUIT:
            // Normally follows the window's own close event; report it once.
            if (sdl.keys.empty() || sdl.keys.back() != namedKeyText(NamedKey::closeButton))
                queueKey(namedKeyText(NamedKey::closeButton));
            break;
        default:
            break;
    }
}

void pumpEvents() {
    if (!sdlState().videoStarted) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

std::string pollKey() {
    pumpEvents();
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
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 50)) handleEvent(event);
    }
}

bool keyHeld(int scanCode) {
    pumpEvents();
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
    pumpEvents();
    SdlState& sdl = sdlState();
    // A press seen now belongs to this reading only, inside the window or not.
    int buttons = sdl.pressedButtons;
    sdl.pressedButtons = 0;
    if (!sdl.window || SDL_GetMouseFocus() != sdl.window) return {};
    int x = 0, y = 0;
    const Uint32 state = SDL_GetMouseState(&x, &y);
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(sdl.window, &windowWidth, &windowHeight);
    if (x < 0 || y < 0 || x >= windowWidth || y >= windowHeight) return {};
    if (state & SDL_BUTTON_LMASK) buttons |= 1;
    if (state & SDL_BUTTON_RMASK) buttons |= 2;
    if (state & SDL_BUTTON_MMASK) buttons |= 4;
    return {x / sdl.scale, y / sdl.scale, sdl.wheel, buttons};
}
