// Keyboard and mouse through the window's messages: key presses and typed
// characters become key texts in a queue, the mouse reading comes from the
// pointer's place plus the wheel and clicks seen.
#include "platform/common/cp437.h"
#include "platform/platform.h"
#include "platform/win32/win32_state.h"

namespace {

bool held(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

}  // namespace

void queueKey(const std::string& text) {
    std::deque<std::string>& keys = win32State().keys;
    if (text.empty()) return;
    if (keys.size() >= maxQueuedKeys && text != namedKeyText(NamedKey::closeButton)) return;
    keys.push_back(text);
}

std::string keyDownText(WPARAM virtualKey) {
    // AltGr arrives as Ctrl with Alt; it types characters, not control codes.
    if (held(VK_CONTROL) && !held(VK_MENU) && virtualKey >= 'A' && virtualKey <= 'Z')
        return ctrlLetterText(static_cast<char>(virtualKey));
    switch (virtualKey) {
    case VK_BACK: return namedKeyText(NamedKey::backspace);
    case VK_TAB: return namedKeyText(NamedKey::tab);
    case VK_RETURN: return namedKeyText(NamedKey::enter);
    case VK_ESCAPE: return namedKeyText(NamedKey::escape);
    case VK_UP: return namedKeyText(NamedKey::up);
    case VK_DOWN: return namedKeyText(NamedKey::down);
    case VK_LEFT: return namedKeyText(NamedKey::left);
    case VK_RIGHT: return namedKeyText(NamedKey::right);
    case VK_HOME: return namedKeyText(NamedKey::home);
    case VK_END: return namedKeyText(NamedKey::end);
    case VK_DELETE: return namedKeyText(NamedKey::del);
    default: return "";
    }
}

void queueTypedUnit(wchar_t unit) {
    Win32State& state = win32State();
    char32_t character = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        state.highSurrogate = unit;
        return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (!state.highSurrogate) return;
        character = 0x10000 + ((static_cast<char32_t>(state.highSurrogate) - 0xD800) << 10) + (unit - 0xDC00);
    }
    state.highSurrogate = 0;
    // Control codes come from WM_KEYDOWN (Enter, Esc, Ctrl+letter, ...);
    // a typed character only ever gives a printable byte.
    const unsigned char byte = unicodeToCp437(character);
    if (byte != 0) queueKey(std::string(1, static_cast<char>(byte)));
}

std::string pollKey() {
    pumpMessages();
    Win32State& state = win32State();
    if (state.keys.empty()) return "";
    std::string key = state.keys.front();
    state.keys.pop_front();
    return key;
}

std::string waitKey() {
    for (;;) {
        std::string key = pollKey();
        // Without a window no key can ever come.
        if (!key.empty() || !win32State().window) return key;
        MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

bool keyHeld(int scanCode) {
    pumpMessages();
    if (!win32State().window) return false;
    switch (scanCode) {
    case scanLeftShift: return held(VK_LSHIFT);
    case scanRightShift: return held(VK_RSHIFT);
    case scanCtrl: return held(VK_CONTROL);
    default: return false;
    }
}

MouseReading pollMouse() {
    pumpMessages();
    Win32State& state = win32State();
    // A press seen now belongs to this reading only, inside the window or not.
    int buttons = state.pressedButtons;
    state.pressedButtons = 0;
    if (!state.window) return {};
    POINT pointer;
    if (!GetCursorPos(&pointer) || WindowFromPoint(pointer) != state.window) return {};
    ScreenToClient(state.window, &pointer);
    const int width = state.frameWidth * state.scale, height = state.frameHeight * state.scale;
    if (pointer.x < 0 || pointer.y < 0 || pointer.x >= width || pointer.y >= height) return {};
    if (held(VK_LBUTTON)) buttons |= 1;
    if (held(VK_RBUTTON)) buttons |= 2;
    if (held(VK_MBUTTON)) buttons |= 4;
    return {pointer.x / state.scale, pointer.y / state.scale, state.wheel, buttons};
}
