// The plain text screen in a window of its own: lines printed before any
// screen is open (the game-folder search) are shown as 80 x 25 cells of light
// grey on black. The window lives on a thread of its own, so it keeps being
// drawn and moved while the program is busy with a long search.
#include "platform/win32/text_screen.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/common/backend.h"
#include "platform/common/cp437.h"
#include "platform/win32/native_path.h"
#include "platform/win32/window_class.h"
#include "platform/win32/win32_state.h"

namespace {

constexpr int textColumns = 80, textRows = 25;
constexpr int cellWidth = 8, cellHeight = 16;
constexpr int textWidth = textColumns * cellWidth, textHeight = textRows * cellHeight;
constexpr std::uint32_t textColour = 0xFFAAAAAA;  // light grey, as on a text screen
constexpr std::uint32_t backgroundColour = 0xFF000000;
constexpr DWORD textWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr wchar_t textWindowClass[] = L"WrenbayTextWindow";
constexpr UINT closeTextWindow = WM_APP + 1;

struct TextScreen {
    std::mutex mutex;               // guards rows and rowOpen
    std::vector<std::string> rows;  // the last textRows rows, code page 437
    bool rowOpen = false;           // the last row still takes text
    HANDLE thread = nullptr;
    HANDLE ready = nullptr;  // set once `window` is known
    HWND window = nullptr;   // written by the window's thread before `ready`
    std::wstring caption;
    std::atomic<bool> closePressed{false};
};

// Never destroyed: the window's thread may still run while the program ends.
TextScreen& textScreen() {
    static TextScreen* screen = new TextScreen;
    return *screen;
}

void paintText(HWND window) {
    TextScreen& screen = textScreen();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(textWidth) * textHeight, backgroundColour);
    {
        const std::lock_guard<std::mutex> lock(screen.mutex);
        for (std::size_t row = 0; row < screen.rows.size(); ++row) {
            const std::string& text = screen.rows[row];
            for (std::size_t column = 0; column < text.size(); ++column) {
                const std::uint8_t* glyph = glyph8x16(static_cast<std::uint8_t>(text[column]));
                for (int y = 0; y < cellHeight; ++y)
                    for (int x = 0; x < cellWidth; ++x)
                        if (glyph[y] & (0x80 >> x))
                            pixels[(row * cellHeight + y) * textWidth + column * cellWidth + x] = textColour;
            }
        }
    }
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = textWidth;
    format.bmiHeader.biHeight = -textHeight;  // top-down rows
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    PAINTSTRUCT paint;
    const HDC target = BeginPaint(window, &paint);
    SetDIBitsToDevice(target, 0, 0, textWidth, textHeight, 0, 0, 0, textHeight, pixels.data(), &format, DIB_RGB_COLORS);
    EndPaint(window, &paint);
}

LRESULT CALLBACK textWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: paintText(window); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_CLOSE:
            // The program decides once it takes input again, as with its other windows.
            textScreen().closePressed = true;
            return 0;
        case closeTextWindow: DestroyWindow(window); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

DWORD WINAPI textWindowThread(void*) {
    TextScreen& screen = textScreen();
    static const bool registered = registerProgramWindowClass(textWindowClass, textWindowProcedure);
    HWND window = nullptr;
    if (registered) {
        RECT outer{0, 0, textWidth, textHeight};
        AdjustWindowRectEx(&outer, textWindowStyle, FALSE, 0);
        window = CreateWindowExW(0, textWindowClass, screen.caption.c_str(), textWindowStyle, CW_USEDEFAULT,
                                 CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    }
    screen.window = window;
    SetEvent(screen.ready);
    if (!window) return 0;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

void openTextWindow(TextScreen& screen) {
    screen.caption = wideText(cp437ToUtf8(win32State().caption));
    screen.window = nullptr;
    screen.ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (screen.ready) screen.thread = CreateThread(nullptr, 0, textWindowThread, nullptr, 0, nullptr);
    if (screen.thread) WaitForSingleObject(screen.ready, INFINITE);
    if (screen.window) return;
    // No window could be made; the text still went to standard output.
    if (screen.thread) {
        WaitForSingleObject(screen.thread, INFINITE);
        CloseHandle(screen.thread);
    }
    if (screen.ready) CloseHandle(screen.ready);
    screen.thread = screen.ready = nullptr;
}

// Takes text printed to the plain text screen into the rows, wrapping at the
// last column, and shows it.
void keepPlainText(std::string_view text, bool newLine, bool plainText) {
    if (!plainText) return;
    TextScreen& screen = textScreen();
    {
        const std::lock_guard<std::mutex> lock(screen.mutex);
        auto startRow = [&] {
            screen.rows.emplace_back();
            screen.rowOpen = true;
        };
        for (const char c : text) {
            if (c == '\r') continue;
            if (c == '\n') {
                if (!screen.rowOpen) startRow();
                screen.rowOpen = false;
                continue;
            }
            if (!screen.rowOpen || screen.rows.back().size() >= static_cast<std::size_t>(textColumns)) startRow();
            screen.rows.back() += c;
        }
        if (newLine) {
            if (!screen.rowOpen) startRow();
            screen.rowOpen = false;
        }
        while (screen.rows.size() > static_cast<std::size_t>(textRows)) screen.rows.erase(screen.rows.begin());
    }
    if (!screen.thread) openTextWindow(screen);
    else InvalidateRect(screen.window, nullptr, FALSE);
}

const bool textKept = [] {
    setTextObserver(keepPlainText);
    return true;
}();

}  // namespace

void closeTextScreen() {
    (void)textKept;
    TextScreen& screen = textScreen();
    if (screen.thread) {
        PostMessageW(screen.window, closeTextWindow, 0, 0);
        WaitForSingleObject(screen.thread, INFINITE);
        CloseHandle(screen.thread);
        CloseHandle(screen.ready);
        screen.thread = screen.ready = nullptr;
        screen.window = nullptr;
        if (screen.closePressed.exchange(false)) queueKey(namedKeyText(NamedKey::closeButton));
    }
    const std::lock_guard<std::mutex> lock(screen.mutex);
    screen.rows.clear();
    screen.rowOpen = false;
}
