// Keyboard and mouse through the window's messages: key presses and typed
// characters become key texts in a queue, button changes become mouse
// readings in order, and the reading between changes comes from the
// pointer's place.
#include "platform/common/cp437.h"
#include "platform/platform.h"
#include "platform/win32/win32_state.h"

namespace {

bool held(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// The reading of a pointer at client pixel (x, y) with these buttons; all -1
// outside the window's screen (the keys are still known).
MouseReading readingAt(int x, int y, int buttons, bool shift, bool ctrl) {
    const Win32State& state = win32State();
    MouseReading reading;
    reading.shift = shift;
    reading.ctrl = ctrl;
    const int width = state.frameWidth * state.scale, height = state.frameHeight * state.scale;
    if (!state.window || x < 0 || y < 0 || x >= width || y >= height) return reading;
    reading.x = x / state.scale;
    reading.y = y / state.scale;
    reading.wheel = state.wheel;
    reading.buttons = buttons;
    return reading;
}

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

bool isInputMessage(UINT message) {
    switch (message) {
        case WM_CLOSE:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_MOUSEMOVE:
        case WM_MOUSEWHEEL:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP: return true;
        default: return false;
    }
}

void queueButtonChange(WPARAM wParam, LPARAM lParam) {
    Win32State& state = win32State();
    if (state.buttonChanges.size() >= maxQueuedButtonChanges) return;
    // The message carries the buttons and the Shift and Ctrl of its moment.
    const int buttons = ((wParam & MK_LBUTTON) ? 1 : 0) | ((wParam & MK_RBUTTON) ? 2 : 0) |
                        ((wParam & MK_MBUTTON) ? 4 : 0);
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    state.buttonChanges.push_back(readingAt(x, y, buttons, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0));
}

void pumpMessagesIfStale() {
    // Reads taken this soon after the last pump see the same messages.
    constexpr double freshPumpSeconds = 0.001;
    Win32State& state = win32State();
    const double now = clockSeconds();
    if (now - state.lastPump < freshPumpSeconds) return;
    pumpMessages();
    state.lastPump = now;
}

void waitMessages(int ms) {
    // Wakes for any message; MWMO_INPUTAVAILABLE also for one already seen
    // but not taken.
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(ms < 0 ? 0 : ms), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    pumpMessages();
    win32State().lastPump = clockSeconds();
}

std::string pollKey() {
    pumpMessagesIfStale();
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
        waitMessages(50);
    }
}

bool keyHeld(int scanCode) {
    pumpMessagesIfStale();
    if (!win32State().window) return false;
    switch (scanCode) {
        case scanLeftShift: return held(VK_LSHIFT);
        case scanRightShift: return held(VK_RSHIFT);
        case scanCtrl: return held(VK_CONTROL);
        default: return false;
    }
}

MouseReading pollMouse() {
    pumpMessagesIfStale();
    Win32State& state = win32State();
    if (!state.buttonChanges.empty()) {
        const MouseReading change = state.buttonChanges.front();
        state.buttonChanges.pop_front();
        return change;
    }
    const bool shift = held(VK_SHIFT), ctrl = held(VK_CONTROL);
    POINT pointer;
    if (!state.window || !GetCursorPos(&pointer) || WindowFromPoint(pointer) != state.window)
        return readingAt(-1, -1, 0, shift, ctrl);
    ScreenToClient(state.window, &pointer);
    int buttons = 0;
    if (held(VK_LBUTTON)) buttons |= 1;
    if (held(VK_RBUTTON)) buttons |= 2;
    if (held(VK_MBUTTON)) buttons |= 4;
    return readingAt(pointer.x, pointer.y, buttons, shift, ctrl);
}
