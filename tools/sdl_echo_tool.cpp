// sdl_echo: opens the SDL window, draws a known picture and echoes every key
// text, mouse reading and held-key change, one line each, for the window tests.
//
//   sdl_echo screen WIDTH HEIGHT [SECONDS]   the main screen
//   sdl_echo message 320|640 [SECONDS]       a message screen
//   sdl_echo waits [SECONDS]                 a 200 x 100 screen that first
//       waits for a key ("waited B1 [B2]"), then sleeps 30 s, which a key
//       ends early ("sleeping", "slept"), the key staying to be echoed
//   sdl_echo busy FILE [SECONDS]             a 200 x 100 screen that reads no
//       input ("busy") until FILE exists ("awake"), then echoes as usual
//
// Lines: "picture W H", "glyph-pixels N" (set pixels of the drawn text),
// "ready", "key B1 [B2]" (decimal bytes), "mouse X Y WHEEL BUTTONS", followed
// by " shift" and " ctrl" when the reading has them held,
// "held SCAN 0|1", and last "closed" or "timeout". Exits 0 at the close
// button or when SECONDS (default 60) have passed, 2 on bad arguments or when
// the window cannot open.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace {

constexpr std::string_view caption = "Wrenbay echo";
constexpr std::string_view sampleText = "Wrenbay";
constexpr Argb32 background = 0xFF000000;
constexpr Argb32 textColour = 0xFFFFFF00;

void echo(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string byteValues(const std::string& key) {
    std::string values;
    for (const char c : key) values += " " + std::to_string(static_cast<unsigned char>(c));
    return values;
}

int setPixels(std::string_view text) {
    int count = 0;
    for (const char c : text) {
        const std::uint8_t* rows = glyph8x16(static_cast<std::uint8_t>(c));
        for (int row = 0; row < 16; ++row)
            for (int bit = 0; bit < 8; ++bit) count += (rows[row] >> bit) & 1;
    }
    return count;
}

// Boxes in distinct colours at known places (the test knows them too), the
// corner box touching the last row and column, and a line of text.
void drawPicture(int width, int height) {
    lockScreen();
    fillBox(nullptr, 0, 0, width - 1, height - 1, background);
    fillBox(nullptr, 10, 10, 49, 39, 0xFFFF0000);
    fillBox(nullptr, 60, 10, 99, 39, 0xFF00FF00);
    fillBox(nullptr, 110, 10, 149, 39, 0xFF0000FF);
    fillBox(nullptr, width - 10, height - 10, width - 1, height - 1, 0xFF00FFFF);
    drawText(nullptr, 10, 50, sampleText, textColour);
    unlockScreen();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    int width = 0, height = 0, seconds = 60;
    bool opened = false;
    const bool waits = mode == "waits";
    const std::string wakeFile = mode == "busy" && argc > 2 ? argv[2] : "";
    setCaption(caption);
    if (waits || !wakeFile.empty()) {
        width = 200;
        height = 100;
        if (argc > (waits ? 2 : 3)) seconds = std::atoi(argv[waits ? 2 : 3]);
        opened = openScreen(width, height);
    } else if (mode == "screen" && argc >= 4) {
        width = std::atoi(argv[2]);
        height = std::atoi(argv[3]);
        if (argc > 4) seconds = std::atoi(argv[4]);
        opened = openScreen(width, height);
    } else if (mode == "message" && argc >= 3) {
        const std::string size = argv[2];
        if (argc > 3) seconds = std::atoi(argv[3]);
        if (size == "320") openMessageScreen(MessageScreen::vga320x200);
        if (size == "640") openMessageScreen(MessageScreen::vga640x480);
        width = screenWidth();
        height = screenHeight();
        opened = width > 0;
    } else {
        std::fprintf(stderr,
                     "usage: sdl_echo screen WIDTH HEIGHT [SECONDS] | message 320|640 [SECONDS]\n"
                     "                | waits [SECONDS] | busy FILE [SECONDS]\n");
        return 2;
    }
    if (!opened) {
        std::fprintf(stderr, "sdl_echo: the window could not be opened\n");
        return 2;
    }
    const double end = clockSeconds() + seconds;
    drawPicture(width, height);
    echo("picture " + std::to_string(width) + " " + std::to_string(height));
    echo("glyph-pixels " + std::to_string(setPixels(sampleText)));
    echo("ready");
    if (waits) {
        echo("waited" + byteValues(waitKey()));
        echo("sleeping");
        sleepMs(30000);
        echo("slept");
    }
    if (!wakeFile.empty()) {
        // Busy elsewhere: no event is pumped, the input waits in the system.
        echo("busy");
        while (!fileExists(wakeFile) && clockSeconds() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        echo("awake");
    }

    const int heldScans[] = {scanLeftShift, scanRightShift, scanCtrl};
    bool held[3] = {false, false, false};
    MouseReading last{-2, -2, -2, -2};  // never a real reading, so the first is echoed
    while (clockSeconds() < end) {
        for (std::string key = pollKey(); !key.empty(); key = pollKey()) {
            echo("key" + byteValues(key));
            if (key == keys::closeButton) {
                echo("closed");
                return 0;
            }
        }
        for (int i = 0; i < 3; ++i) {
            const bool now = keyHeld(heldScans[i]);
            if (now != held[i]) echo("held " + std::to_string(heldScans[i]) + (now ? " 1" : " 0"));
            held[i] = now;
        }
        const MouseReading mouse = pollMouse();
        if (mouse.x != last.x || mouse.y != last.y || mouse.wheel != last.wheel || mouse.buttons != last.buttons ||
            mouse.shift != last.shift || mouse.ctrl != last.ctrl)
            echo("mouse " + std::to_string(mouse.x) + " " + std::to_string(mouse.y) + " " +
                 std::to_string(mouse.wheel) + " " + std::to_string(mouse.buttons) + (mouse.shift ? " shift" : "") +
                 (mouse.ctrl ? " ctrl" : ""));
        last = mouse;
        sleepMs(5);
    }
    echo("timeout");
    return 0;
}
