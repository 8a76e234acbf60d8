// The DOS screens, read back from the video memory itself: the VBE modes and
// the conversion of changed rows, the fallback for a size without a mode,
// the VGA message screens and the text mode, the drawn mouse pointer; the
// keys of the BIOS buffer, the text grid's editor, and the timer's clock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "platform/common/common_state.h"
#include "platform/dos/dos_services.h"
#include "platform/dos/dpmi.h"
#include "platform/dos/machine.h"
#include "platform/dos/screen_state.h"
#include "platform/platform.h"

namespace {

// The video mode as the BIOS reports it (int 10h 4F03h, else 0Fh).
int biosVideoMode() {
    RealModeRegisters r{};
    r.eax = 0x4F03;
    r = realInterrupt(0x10, r);
    if ((r.eax & 0xFFFF) == 0x004F && (r.ebx & 0x3FFF) >= 0x100) return static_cast<int>(r.ebx & 0x3FFF);
    r = {};
    r.eax = 0x0F00;
    r = realInterrupt(0x10, r);
    return static_cast<int>(r.eax & 0x7F);
}

// The linear frame buffer of the VBE mode that shows, read directly.
struct Frame {
    const std::uint8_t* pixels = nullptr;
    int pitch = 0, bytesPerPixel = 0;
    std::uint32_t at(int x, int y) const {
        std::uint32_t value = 0;
        std::memcpy(&value, pixels + y * pitch + x * bytesPerPixel, static_cast<std::size_t>(bytesPerPixel));
        return value;
    }
    void put(int x, int y, std::uint32_t value) const {
        std::memcpy(const_cast<std::uint8_t*>(pixels) + y * pitch + x * bytesPerPixel, &value,
                    static_cast<std::size_t>(bytesPerPixel));
    }
};

Frame currentFrame() {
    Frame frame;
    const int mode = biosVideoMode();
    RealModeRegisters r{};
    r.eax = 0x4F01;
    r.ecx = static_cast<std::uint32_t>(mode);
    r.es = transferSegment();
    r.edi = 0x1800;
    r = realInterrupt(0x10, r);
    const auto* info = reinterpret_cast<const std::uint8_t*>(transferBuffer() + 0x1800);
    std::uint32_t physical;
    std::memcpy(&physical, info + 0x28, 4);
    frame.pitch = info[0x10] | info[0x11] << 8;
    frame.bytesPerPixel = (info[0x19] + 7) / 8;
    const int height = info[0x14] | info[0x15] << 8;
    std::uint32_t linear = 0;
    if (dpmiMapPhysical(physical, static_cast<std::uint32_t>(frame.pitch * height), &linear) == 0)
        frame.pixels = static_cast<const std::uint8_t*>(conventionalPointer(linear));
    return frame;
}

// Puts a key into the BIOS buffer as the keyboard would (int 16h 05h).
void typeKey(std::uint8_t scan, std::uint8_t character) {
    RealModeRegisters r{};
    r.eax = 0x0500;
    r.ecx = static_cast<std::uint32_t>(scan) << 8 | character;
    realInterrupt(0x16, r);
}

void emptyKeyBuffer() {
    while (!pollKey().empty()) {
    }
}

std::uint32_t biosTicks() { return *static_cast<volatile std::uint32_t*>(conventionalPointer(0x46C)); }

void backToText() {
    resetClip();
    openMessageScreen(MessageScreen::plainText);
}

}  // namespace

TEST(Screen, VbeModesShowTheSurfaceInTheirOwnPixelFormat) {
    struct Case {
        int width, height, mostBits, bytesPerPixel;
        std::uint32_t red, green, grey;
    };
    for (const Case& test : {Case{640, 480, 32, 4, 0x00FF0000, 0x0000FF00, 0x00123456},
                             Case{1024, 768, 32, 2, 0xF800, 0x07E0, (0x12 >> 3) << 11 | (0x34 >> 2) << 5 | 0x56 >> 3},
                             Case{800, 600, 15, 2, 0x7C00, 0x03E0, (0x12 >> 3) << 10 | (0x34 >> 3) << 5 | 0x56 >> 3}}) {
        limitScreenModes(true, test.mostBits);  // 15 bits: a 5-5-5 mode
        ASSERT_TRUE(openScreen(test.width, test.height)) << test.width;
        EXPECT_EQ(screenWidth(), test.width);
        EXPECT_GE(biosVideoMode(), 0x100);
        const Frame frame = currentFrame();
        ASSERT_TRUE(frame.pixels != nullptr);
        EXPECT_EQ(frame.bytesPerPixel, test.bytesPerPixel);
        lockScreen();
        fillBox(nullptr, 0, 0, test.width - 1, test.height - 1, 0xFF123456);
        fillBox(nullptr, 10, 20, 19, 29, 0xFFFF0000);
        setPixel(nullptr, test.width - 1, test.height - 1, 0xFF00FF00);
        EXPECT_EQ(frame.at(15, 25) & 0xFFFFFF, 0u) << "nothing shows before the unlock";
        unlockScreen();
        EXPECT_EQ(frame.at(15, 25) & 0xFFFFFF, test.red);
        EXPECT_EQ(frame.at(test.width - 1, test.height - 1) & 0xFFFFFF, test.green);
        EXPECT_EQ(frame.at(5, 5) & 0xFFFFFF, test.grey);
        // Neighbours keep their own colours, whichever of a pair of pixels
        // they are, to the row's last.
        lockScreen();
        for (int x = 0; x < 5; ++x) setPixel(nullptr, x, 60, x % 2 ? 0xFFFF0000 : 0xFF00FF00);
        setPixel(nullptr, test.width - 2, 60, 0xFF00FF00);
        setPixel(nullptr, test.width - 1, 60, 0xFFFF0000);
        unlockScreen();
        for (int x = 0; x < 5; ++x) EXPECT_EQ(frame.at(x, 60) & 0xFFFFFF, x % 2 ? test.red : test.green) << x;
        EXPECT_EQ(frame.at(5, 60) & 0xFFFFFF, test.grey);
        EXPECT_EQ(frame.at(test.width - 2, 60) & 0xFFFFFF, test.green);
        EXPECT_EQ(frame.at(test.width - 1, 60) & 0xFFFFFF, test.red);

        // Only the rows that changed are written again: a row drawn into
        // behind the program's back keeps what was put there.
        frame.put(100, 40, 0);
        lockScreen();
        setPixel(nullptr, 100, 41, 0xFFFF0000);
        unlockScreen();
        EXPECT_EQ(frame.at(100, 40), 0u);
        EXPECT_EQ(frame.at(100, 41) & 0xFFFFFF, test.red);
    }
    limitScreenModes(true, 32);
    backToText();
    EXPECT_EQ(biosVideoMode(), 3);
}

TEST(Screen, TheWindowShowsTheSurfaceWhereNoLinearFrameIs) {
    // The same video memory, written bank by bank through window A, read
    // back through the linear frame buffer DOSBox's card has as well.
    limitScreenModes(false, 32);
    for (const auto& [width, height, red] : {std::tuple{640, 480, 0xFF0000u}, {1024, 768, 0xF800u}}) {
        ASSERT_TRUE(openScreen(width, height)) << width;
        lockScreen();
        fillBox(nullptr, 0, 0, width - 1, height - 1, 0xFF000000);
        fillBox(nullptr, 0, height - 30, width - 1, height - 1, 0xFFFF0000);  // banks far from the first
        setPixel(nullptr, 5, 3, 0xFFFF0000);
        unlockScreen();
        const Frame frame = currentFrame();
        ASSERT_TRUE(frame.pixels != nullptr);
        EXPECT_EQ(frame.at(5, 3) & 0xFFFFFF, red);
        EXPECT_EQ(frame.at(6, 3) & 0xFFFFFF, 0u);
        EXPECT_EQ(frame.at(width - 1, height - 1) & 0xFFFFFF, red);
        EXPECT_EQ(frame.at(width / 2, height - 31) & 0xFFFFFF, 0u);
        // The pointer goes through the window too.
        pollMouse();
        RealModeRegisters r{};
        r.eax = 4;
        r.ecx = 100;
        r.edx = static_cast<std::uint32_t>(height - 20);
        realInterrupt(0x33, r);
        pollMouse();
        EXPECT_EQ(frame.at(100, height - 20) & 0xFFFFFF, 0u);
        EXPECT_EQ(frame.at(101, height - 17) & 0xFFFFFF, frame.bytesPerPixel == 2 ? 0xFFFFu : 0xFFFFFFu);
    }
    limitScreenModes(true, 32);
    backToText();
}

TEST(Screen, ASizeWithoutAModeIsNotOpened) {
    for (const auto& [width, height] : {std::pair{123, 45}, {1024, 767}, {0, 0}, {-640, 480}}) {
        EXPECT_FALSE(openScreen(width, height)) << width << "x" << height;
        EXPECT_EQ(screenWidth(), 0);
        EXPECT_EQ(biosVideoMode(), 3);
    }
    // A screen that is open stays usable after a failed one.
    ASSERT_TRUE(openScreen(800, 600));
    EXPECT_FALSE(openScreen(801, 600));
    EXPECT_EQ(screenWidth(), 0);
    backToText();
}

TEST(Screen, MessageScreensAreVgaModesWithTheTextColours) {
    openMessageScreen(MessageScreen::vga320x200);
    EXPECT_EQ(biosVideoMode(), 0x13);
    setTextColour(12, 1);
    locateCursor(2, 3);
    printText("\xDB ", false);  // a full block, every pixel of its cell set, and a blank
    const auto* vga = static_cast<const std::uint8_t*>(conventionalPointer(0xA0000));
    EXPECT_EQ(vga[8 * 320 + 16], 12);  // row 2, column 3 of 8 x 8 cells
    EXPECT_EQ(vga[15 * 320 + 23], 12);
    EXPECT_EQ(vga[8 * 320 + 24], 1);  // the blank: background
    EXPECT_EQ(vga[0], 0);

    openMessageScreen(MessageScreen::vga640x480);
    EXPECT_EQ(biosVideoMode(), 0x12);
    setTextColour(14, 0);
    locateCursor(2, 3);
    printText("\xDB", false);
    // Each plane's bit of colour 14 (planes 1, 2, 3 set) at row 16, column 16.
    for (int plane = 0; plane < 4; ++plane) {
        outPortWord(0x3CE, static_cast<std::uint16_t>(plane << 8 | 4));  // read map select
        EXPECT_EQ(vga[16 * 80 + 2], (14 >> plane & 1) ? 0xFF : 0x00) << "plane " << plane;
        EXPECT_EQ(vga[16 * 80 + 3], 0) << "plane " << plane;
    }
    outPortWord(0x3CE, 0x0004);
    backToText();
    EXPECT_EQ(biosVideoMode(), 3);
    EXPECT_EQ(screenWidth(), 0);
}

TEST(Screen, ThePointerIsDrawnByTheProgramOverTheFrame) {
    struct Case {
        int width, height;
        std::uint32_t white, green, blue;
    };
    // A 32-bit mode, and a 16-bit one where the pointer's spans begin and
    // end at odd and even pixels.
    for (const Case& test : {Case{640, 480, 0xFFFFFF, 0x00FF00, 0x0000FF}, Case{1024, 768, 0xFFFF, 0x07E0, 0x001F}}) {
        ASSERT_TRUE(openScreen(test.width, test.height));
        lockScreen();
        fillBox(nullptr, 0, 0, test.width - 1, test.height - 1, 0xFF00FF00);
        unlockScreen();
        const Frame frame = currentFrame();
        pollMouse();  // the driver takes the screen's size
        RealModeRegisters r{};
        r.eax = 4;  // the driver's pointer to (200, 100)
        r.ecx = 200;
        r.edx = 100;
        realInterrupt(0x33, r);
        MouseReading reading = pollMouse();
        ASSERT_EQ(reading.x, 200);
        EXPECT_EQ(reading.y, 100);
        EXPECT_EQ(reading.buttons, 0);
        EXPECT_EQ(frame.at(200, 100) & 0xFFFFFF, 0u);          // its black tip
        EXPECT_EQ(frame.at(201, 103) & 0xFFFFFF, test.white);  // white inside
        EXPECT_EQ(frame.at(190, 100) & 0xFFFFFF, test.green);
        EXPECT_EQ(getPixel(nullptr, 200, 100), 0xFF00FF00u);  // the surface knows nothing of it
        r.eax = 4;
        r.ecx = 301;
        r.edx = 300;
        realInterrupt(0x33, r);
        reading = pollMouse();
        EXPECT_EQ(reading.x, 301);
        // The old place shows the frame again, every pixel the pointer covered.
        for (int y = 100; y < 117; ++y)
            for (int x = 200; x < 211; ++x) {
                ASSERT_EQ(frame.at(x, y) & 0xFFFFFF, test.green) << x << "," << y;
            }
        EXPECT_EQ(frame.at(301, 300) & 0xFFFFFF, 0u);
        EXPECT_EQ(frame.at(302, 303) & 0xFFFFFF, test.white);
        // A repaint under the pointer keeps it on top.
        lockScreen();
        fillBox(nullptr, 0, 290, test.width - 1, 320, 0xFF0000FF);
        unlockScreen();
        EXPECT_EQ(frame.at(301, 300) & 0xFFFFFF, 0u);
        EXPECT_EQ(frame.at(291, 300) & 0xFFFFFF, test.blue);
    }
    backToText();
    EXPECT_EQ(pollMouse().x, -1);  // no main screen: no reading
}

TEST(Keys, BiosKeysBecomeCharactersAndExtendedKeys) {
    emptyKeyBuffer();
    struct Case {
        std::uint8_t scan, character;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0x1E, 'a', "a"},   {0x1E, 0x01, "\x01"},  {0x0E, 8, "\x08"},    {0x1C, 13, "\r"},
        {0x01, 27, "\x1B"}, {0x48, 0xE0, "\xFFH"}, {0x50, 0, "\xFFP"},   {0x53, 0xE0, "\xFFS"},
        {0x47, 0, "\xFFG"}, {0x4F, 0xE0, "\xFFO"}, {0x00, 0x82, "\x82"}, {0x00, 0xE0, "\xE0"},
    };
    for (const Case& test : cases) typeKey(test.scan, test.character);
    for (const Case& test : cases) EXPECT_EQ(pollKey(), test.text) << int(test.scan);
    EXPECT_EQ(pollKey(), "");
    typeKey(0, 0xFF);  // 255 would pose as the ExtendedKey lead: dropped
    typeKey(0x10, 'q');
    EXPECT_EQ(pollKey(), "q");
    typeKey(0x15, 'y');
    EXPECT_EQ(waitKey(), "y");
    EXPECT_FALSE(keyHeld(scanLeftShift));
}

TEST(Keys, TheHeldKeyTableFollowsTheKeyboardsBytes) {
    struct Step {
        std::vector<std::uint8_t> bytes;
        bool leftShift, rightShift, ctrl;
    };
    for (const Step& step : std::vector<Step>{
             {{0x2A}, true, false, false},
             // The grey Up with NumLock on comes wrapped in the keyboard's own
             // shift bytes (E0 2A ... E0 AA), which leave the real Shift held.
             {{0xE0, 0x2A, 0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0xAA}, true, false, false},
             {{0xAA}, false, false, false},
             {{0xE0, 0x2A}, false, false, false},
             {{0x36}, false, true, false},
             {{0xB6}, false, false, false},
             {{0xE0, 0x1D}, false, false, true},  // the right Ctrl
             {{0xE0, 0x9D}, false, false, false},
             {{0x1D}, false, false, true},
             // Pause sends E1 1D 45 E1 9D C5: it neither presses nor releases Ctrl.
             {{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, false, false, true},
             {{0x9D}, false, false, false},
             {{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, false, false, false},
         }) {
        for (const std::uint8_t byte : step.bytes) noteKeyboardByte(byte);
        const std::string bytes = ::testing::internal::describe(step.bytes);
        EXPECT_EQ(keyHeld(scanLeftShift), step.leftShift) << bytes;
        EXPECT_EQ(keyHeld(scanRightShift), step.rightShift) << bytes;
        EXPECT_EQ(keyHeld(scanCtrl), step.ctrl) << bytes;
    }
}

TEST(Keys, LineInputEditsOnTheMainScreen) {
    ASSERT_TRUE(openScreen(640, 480));
    emptyKeyBuffer();
    for (const auto& [scan, character] : std::vector<std::pair<std::uint8_t, std::uint8_t>>{
             {0x1E, 'a'}, {0x30, 'b'}, {0x0E, 8}, {0x2E, 'c'}, {0x48, 0xE0}, {0x1C, 13}})
        typeKey(scan, character);
    locateCursor(1, 1);
    EXPECT_EQ(lineInput(">"), "ac");
    backToText();
}

TEST(Time, TheClockRunsWithTheBiosClockAndSleepsEndOnKeys) {
    emptyKeyBuffer();
    const std::uint32_t ticksBefore = biosTicks();
    const double before = clockSeconds();
    sleepMs(550);
    const double slept = clockSeconds() - before;
    const double biosSeconds = (biosTicks() - ticksBefore) / 18.2065;
    EXPECT_GE(slept, 0.549);
    // The two clocks agree within the BIOS clock's own steps.
    EXPECT_LT(slept - biosSeconds, 0.12) << slept << " " << biosSeconds;
    EXPECT_GT(slept - biosSeconds, -0.12) << slept << " " << biosSeconds;
    const double small = clockSeconds();
    sleepMs(1);
    EXPECT_GE(clockSeconds() - small, 0.0009);
    EXPECT_LT(clockSeconds() - small, 0.1);
    // A long wait ends at a key, which stays to be read.
    typeKey(0x1E, 'a');
    const double waited = clockSeconds();
    sleepMs(3000);
    EXPECT_LT(clockSeconds() - waited, 0.5);
    EXPECT_EQ(pollKey(), "a");
    double last = clockSeconds();
    for (int n = 0; n < 1000; ++n) {
        const double now = clockSeconds();
        ASSERT_GE(now, last);
        last = now;
    }
}

TEST(Time, WaitsEndOnTheirInputAndReadNothing) {
    emptyKeyBuffer();
    double start = clockSeconds();
    waitForKey(200);
    EXPECT_GE(clockSeconds() - start, 0.199);
    typeKey(0x1E, 'a');
    start = clockSeconds();
    waitForKey(-1);
    waitForKey(3000);
    EXPECT_LT(clockSeconds() - start, 0.05);
    EXPECT_EQ(pollKey(), "a");

    // waitForInput: input since it last returned ends it at once, a key or
    // the pointer; with none it waits.
    ASSERT_TRUE(openScreen(640, 480));
    pollMouse();
    waitForInput(0);
    start = clockSeconds();
    waitForInput(200);
    EXPECT_GE(clockSeconds() - start, 0.199);
    typeKey(0x1F, 's');
    start = clockSeconds();
    waitForInput(3000);
    EXPECT_LT(clockSeconds() - start, 0.05);
    EXPECT_EQ(pollKey(), "s");
    waitForInput(0);
    RealModeRegisters r{};
    r.eax = 4;
    r.ecx = 123;
    r.edx = 45;
    realInterrupt(0x33, r);
    start = clockSeconds();
    waitForInput(3000);
    EXPECT_LT(clockSeconds() - start, 0.05);
    const MouseReading reading = pollMouse();
    EXPECT_EQ(reading.x, 123);
    EXPECT_EQ(reading.y, 45);
    EXPECT_FALSE(reading.shift);
    EXPECT_FALSE(reading.ctrl);
    start = clockSeconds();
    waitForInput(-1);  // nothing new: it returns now and then, not at once
    EXPECT_GE(clockSeconds() - start, 0.05);
    backToText();
}

TEST(Images, ImagesAndDrawingOnTheScreen) {
    EXPECT_EQ(createImage(4, 4), nullptr);  // no screen open
    ASSERT_TRUE(openScreen(640, 480));
    for (const auto& [depth, bytes, pitch, first] :
         {std::tuple{32, 4, 32, 0xFFFF00FFu}, {16, 2, 16, 0xF81Fu}, {8, 1, 16, 0u}, {0, 4, 32, 0xFFFF00FFu}}) {
        ImageBuffer* image = createImage(5, 3, std::nullopt, depth);
        ASSERT_NE(image, nullptr);
        const ImageInfo info = imageInfo(image);
        EXPECT_EQ(info.bytesPerPixel, bytes) << depth;
        EXPECT_EQ(info.pitch, pitch) << depth;
        EXPECT_EQ(getPixel(image, 4, 2), first) << depth;
        destroyImage(image);
    }
    ImageBuffer* image = createImage(2, 1, 0x80FFFFFF, 32);
    lockScreen();
    fillBox(nullptr, 0, 0, 9, 9, 0xFF000000);
    putImageAlpha(nullptr, 1, 1, image);
    fillCircle(nullptr, 5, 5, 3, 0xFFFF0000);
    unlockScreen();
    destroyImage(image);
    EXPECT_EQ(getPixel(nullptr, 1, 1) & 0xFFFFFF, 0x7F7F7Fu);  // 0 + floor(255 * 128 / 256) each
    EXPECT_EQ(getPixel(nullptr, 3, 1), 0xFF000000u);
    EXPECT_EQ(getPixel(nullptr, 2, 5), 0xFFFF0000u);
    EXPECT_EQ(getPixel(nullptr, 1, 5), 0xFF000000u);
    const Frame frame = currentFrame();
    EXPECT_EQ(frame.at(1, 1) & 0xFFFFFF, 0x7F7F7Fu);
    EXPECT_EQ(frame.at(8, 5) & 0xFFFFFF, 0xFF0000u);
    backToText();
}
