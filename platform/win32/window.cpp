// The Win32 window behind the screen hooks: one window per screen, the 32-bit
// surface of common/ copied into a DIB section and blitted at each present.
#include <cstring>

#include "platform/common/backend.h"
#include "platform/common/cp437.h"
#include "platform/common/window_rules.h"
#include "platform/win32/native_path.h"
#include "platform/win32/text_screen.h"
#include "platform/win32/window_class.h"
#include "platform/win32/win32_state.h"

namespace {

constexpr wchar_t windowClassName[] = L"WrenbayWindow";
constexpr DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

void releaseFrame(Win32State& state) {
    if (state.frameDc) {
        SelectObject(state.frameDc, state.originalBitmap);
        DeleteDC(state.frameDc);
    }
    if (state.frame) DeleteObject(state.frame);
    state.frameDc = nullptr;
    state.frame = nullptr;
    state.originalBitmap = nullptr;
    state.framePixels = nullptr;
    state.frameWidth = state.frameHeight = 0;
    state.frameHeld = false;
}

// A top-down 32-bit DIB section: its rows have the layout of the surface's
// (B, G, R, A bytes), so a present is a copy of rows.
bool makeFrame(Win32State& state, int width, int height) {
    releaseFrame(state);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    state.frame = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &state.framePixels, nullptr, 0);
    if (!state.frame) return false;
    state.frameDc = CreateCompatibleDC(nullptr);
    if (!state.frameDc) {
        releaseFrame(state);
        return false;
    }
    state.originalBitmap = SelectObject(state.frameDc, state.frame);
    std::memset(state.framePixels, 0, static_cast<std::size_t>(width) * height * 4);
    state.frameWidth = width;
    state.frameHeight = height;
    return true;
}

void showFrame(Win32State& state, HDC target) {
    const int width = state.frameWidth * state.scale, height = state.frameHeight * state.scale;
    if (!state.frameHeld) {
        PatBlt(target, 0, 0, width, height, BLACKNESS);
    } else if (state.scale == 1) {
        BitBlt(target, 0, 0, width, height, state.frameDc, 0, 0, SRCCOPY);
    } else {
        StretchBlt(target, 0, 0, width, height, state.frameDc, 0, 0, state.frameWidth, state.frameHeight, SRCCOPY);
    }
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32State& state = win32State();
    if (isInputMessage(message)) state.inputArrived = true;
    switch (message) {
        case WM_CLOSE:
            // The program decides: the close button is a key like any other,
            // queued once the pump has taken in the input that came before it.
            state.closeRequested = true;
            return 0;
        case WM_KEYDOWN: queueKey(keyDownText(wParam)); return 0;
        case WM_CHAR: queueTypedUnit(static_cast<wchar_t>(wParam)); return 0;
        case WM_MOUSEWHEEL:
            state.wheelRemainder += GET_WHEEL_DELTA_WPARAM(wParam);
            state.wheel += state.wheelRemainder / WHEEL_DELTA;
            state.wheelRemainder %= WHEEL_DELTA;
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP: queueButtonChange(wParam, lParam); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            // An idle program presents nothing; an uncovered window is repainted
            // from the DIB section, which still holds the frame.
            PAINTSTRUCT paint;
            const HDC target = BeginPaint(window, &paint);
            if (window == state.window) showFrame(state, target);
            EndPaint(window, &paint);
            return 0;
        }
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool registerWindowClass() {
    static const bool registered = [] {
        // Screen pixels are window pixels, whatever the display's scaling.
        SetProcessDPIAware();
        return registerProgramWindowClass(windowClassName, windowProcedure);
    }();
    return registered;
}

void closeWindow() {
    Win32State& state = win32State();
    if (state.window) {
        const HWND window = state.window;
        state.window = nullptr;
        DestroyWindow(window);
    }
    releaseFrame(state);
    state.scale = 1;
    state.buttonChanges.clear();
}

// A fresh, fixed-size window showing width x height screen pixels, each
// `scale` window pixels wide.
bool openWindow(int width, int height, int scale) {
    if (width <= 0 || height <= 0 || !registerWindowClass()) return false;
    Win32State& state = win32State();
    closeTextScreen();
    closeWindow();
    RECT outer{0, 0, width * scale, height * scale};
    AdjustWindowRectEx(&outer, windowStyle, FALSE, 0);
    state.window = CreateWindowExW(0, windowClassName, wideText(cp437ToUtf8(state.caption)).c_str(), windowStyle,
                                   CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                                   nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!state.window || !makeFrame(state, width, height)) {
        closeWindow();
        return false;
    }
    state.scale = scale;
    ShowWindow(state.window, SW_SHOW);
    UpdateWindow(state.window);
    pumpMessages();
    return true;
}

// Closes the window at program end.
struct WindowShutdown {
    WindowShutdown() { win32State(); }  // the state is then destroyed after this
    ~WindowShutdown() { closeWindow(); }
} windowShutdown;

}  // namespace

Win32State& win32State() {
    static Win32State state;
    return state;
}

void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // A close request may arrive as a posted message, which the system hands
    // out ahead of keys typed earlier; it follows them in the key queue.
    Win32State& state = win32State();
    if (state.closeRequested) {
        state.closeRequested = false;
        queueKey(namedKeyText(NamedKey::closeButton));
    }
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
    Win32State& state = win32State();
    state.caption = std::string(text);
    if (state.window) SetWindowTextW(state.window, wideText(cp437ToUtf8(state.caption)).c_str());
}

void backendPresent(const ImageBuffer& surface) {
    Win32State& state = win32State();
    if (!state.window || !presentableSurface(surface)) return;
    if ((surface.width != state.frameWidth || surface.height != state.frameHeight) &&
        !makeFrame(state, surface.width, surface.height))
        return;
    GdiFlush();  // GDI is done with the DIB section before it is written
    auto* rows = static_cast<std::uint8_t*>(state.framePixels);
    const std::size_t rowBytes = static_cast<std::size_t>(surface.width) * 4;
    for (int y = 0; y < surface.height; ++y)
        std::memcpy(rows + rowBytes * y, surface.pixels + static_cast<std::size_t>(surface.pitch) * y, rowBytes);
    state.frameHeld = true;
    if (const HDC target = GetDC(state.window)) {
        showFrame(state, target);
        ReleaseDC(state.window, target);
    }
    pumpMessages();
}
