// The headless backend: scripted keys, held keys and mouse readings, the
// virtual clock, lock nesting and presents, the screen modes and caption, the
// screen written to a file, a fresh reset, and the generated fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/tga.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tools/scratch_folder.h"

namespace {

// The backend keeps its clock, queues, locks and screen between calls, outside any object a test
// could own. Resetting before a test gives it time zero, empty queues and no open screen;
// resetting afterwards keeps its leftovers from tests that do not use this fixture.
class Headless : public ::testing::Test {
protected:
    void SetUp() override { headlessReset(); }
    void TearDown() override { headlessReset(); }
};

TEST_F(Headless, KeysArriveInOrderAndExtendedKeysStayWhole) {
    // The byte 0xFF joins with the character after it into one key, so this string holds five keys
    // and not six. The hex escape ends before H, which is no hex digit.
    headlessQueueKeys("a\xFFHb\r\x1B");
    // The braces make a string of these two characters; round brackets would read the first one as
    // a repeat count.
    headlessQueueKey(std::string{extendedKeyLead, 'k'});
    const std::vector<std::string> expected = {"a", "\xFFH", "b", "\r", "\x1B", "\xFFk", "", ""};
    std::vector<std::string> read;
    // Eight polls for six keys: the last two show that an empty queue gives an empty string
    // without waiting.
    for (std::size_t i = 0; i < expected.size(); ++i) read.push_back(pollKey());
    EXPECT_EQ(read, expected);
    // waitKey reads the same queue.
    headlessQueueKeys("xy");
    // waitKey takes "x" off the queue, so the poll after it finds "y".
    EXPECT_EQ(waitKey(), "x");
    EXPECT_EQ(pollKey(), "y");
}

TEST_F(Headless, ClockMovesOnlyWhenTheProgramPollsOrSleeps) {
    // Read twice, to show that looking at the clock does not move it.
    EXPECT_EQ(clockSeconds(), 0.0);
    EXPECT_EQ(clockSeconds(), 0.0);
    // One poll costs a millisecond of virtual time, even when it finds no key.
    pollKey();
    EXPECT_DOUBLE_EQ(clockSeconds(), 0.001);
    sleepMs(250);
    EXPECT_DOUBLE_EQ(clockSeconds(), 0.251);
    sleepMs(0);
    // Zero and negative sleeps leave the clock alone, so it cannot be turned back this way.
    sleepMs(-5);
    EXPECT_DOUBLE_EQ(clockSeconds(), 0.251);
    headlessAdvanceClock(1.5);
    EXPECT_DOUBLE_EQ(clockSeconds(), 1.751);
    // A 3-second question wait ends at once: about 3000 polls of 1 ms.
    const double start = clockSeconds();
    // The pollKey call in the condition is what moves time on. A loop that read nothing but the
    // clock would not end.
    int polls = 0;
    while (clockSeconds() - start <= 3.0 && pollKey().empty()) ++polls;
    EXPECT_EQ(polls, 3000);
}

TEST_F(Headless, TimedKeysArriveAndEndLongSleepsEarly) {
    // The second argument is the clock time at which the key arrives. Until then polls do not see
    // it.
    headlessQueueKey("q", 2.0);
    EXPECT_EQ(pollKey(), "") << "not yet arrived";
    sleepMs(50);  // short sleeps never end early
    EXPECT_DOUBLE_EQ(clockSeconds(), 0.051);
    // Would run from 0.051 to 5.051, but stops at 2.0 when the key arrives.
    sleepMs(5000);
    EXPECT_DOUBLE_EQ(clockSeconds(), 2.0) << "the sleep ended when the key arrived";
    EXPECT_EQ(headlessQueuedKeys(), 1u) << "the key stays to be read";
    EXPECT_EQ(pollKey(), "q");
    // A key already waiting ends a long sleep at once.
    headlessQueueKey("r");
    const double before = clockSeconds();
    // With a key waiting, 100 ms counts as a long sleep and takes no time, while the 99 ms below
    // run in full. The limit lies between the two.
    sleepMs(100);
    EXPECT_DOUBLE_EQ(clockSeconds(), before);
    sleepMs(99);
    EXPECT_DOUBLE_EQ(clockSeconds(), before + 0.099);
    // waitKey jumps to a key's arrival.
    EXPECT_EQ(pollKey(), "r");
    // The arrival time counts from the reset, not from this call: the clock already stands at
    // about 2.1, and the wait ends at 10.0 instead of 12.1. waitKey adds no polling time of its
    // own.
    headlessQueueKey("s", 10.0);
    EXPECT_EQ(waitKey(), "s");
    EXPECT_DOUBLE_EQ(clockSeconds(), 10.0);
}

TEST_F(Headless, WaitsMoveTheClockToTheNextKeyOrTheirEnd) {
    // One row is one wait from a fresh reset. An ms of -1 means no limit, and a keyAt of 0 means a
    // key that is there from the start. For example, a wait of 500 ms with a key at 0.8 ends at
    // 0.5, before the key has arrived.
    const struct {
        const char* what;
        bool forInput;  // waitForInput, else waitForKey
        int ms;
        double keyAt;  // < 0: no key
        bool mouseQueued;
        double clock;  // after the wait
    } cases[] = {
        {"no key: to the end", false, 500, -1, false, 0.5},
        {"a key before the end", false, 500, 0.2, false, 0.2},
        {"a key after the end", false, 500, 0.8, false, 0.5},
        {"a key already waiting", false, 500, 0, false, 0},
        {"no limit: to the key", false, -1, 7.5, false, 7.5},
        {"no limit, no key: a second", false, -1, -1, false, 1.0},
        {"no time at all", false, 0, -1, false, 0},
        {"a mouse reading does not end a key wait", false, 300, -1, true, 0.3},
        {"input: a mouse reading waiting", true, -1, -1, true, 0},
        {"input: a key before the end", true, 400, 0.1, false, 0.1},
        {"input: no limit, no input", true, -1, -1, false, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed for each row, since the clock and any unread key would otherwise carry over into
        // the next one.
        headlessReset();
        // Zero has to pass this test, because a key at time 0 is one of the cases; negative values
        // alone mean no key.
        if (c.keyAt >= 0) headlessQueueKey("k", c.keyAt);
        if (c.mouseQueued) headlessQueueMouse({1, 2, 0, 0});
        // The mouse rows tell the two waits apart: a queued reading ends waitForInput at 0, while
        // waitForKey runs on to 0.3.
        if (c.forInput) waitForInput(c.ms);
        else waitForKey(c.ms);
        EXPECT_DOUBLE_EQ(clockSeconds(), c.clock);
        // The count includes keys that are still to arrive, so the row with its key at 0.8 also
        // expects 1.
        EXPECT_EQ(headlessQueuedKeys(), c.keyAt >= 0 ? 1u : 0u) << "a wait reads nothing";
    }
}

TEST_F(Headless, KeyPollsAreCounted) {
    EXPECT_EQ(headlessKeyPolls(), 0);
    pollKey();
    headlessQueueKey("a");
    pollKey();
    waitForKey(100);
    // Both calls of pollKey count, the one that found nothing and the one that read "a".
    // waitForKey adds nothing.
    EXPECT_EQ(headlessKeyPolls(), 2);
}

TEST_F(Headless, WaitKeyOnAnEmptyQueueReturnsNothingAfterASecond) {
    // With no key in the queue the wait gives up after one virtual second, so a script that has
    // run out of keys does not hang the program.
    EXPECT_EQ(waitKey(), "");
    EXPECT_DOUBLE_EQ(clockSeconds(), 1.0);
}

TEST_F(Headless, HeldKeysAreReadByScanCode) {
    for (const int scan : {scanLeftShift, scanRightShift, scanCtrl}) EXPECT_FALSE(keyHeld(scan));
    // The two shift keys have separate states: holding the right one must not report the left, and
    // letting go of Ctrl must leave the shift held.
    headlessSetKeyHeld(scanRightShift, true);
    headlessSetKeyHeld(scanCtrl, true);
    EXPECT_FALSE(keyHeld(scanLeftShift));
    EXPECT_TRUE(keyHeld(scanRightShift));
    EXPECT_TRUE(keyHeld(scanCtrl));
    headlessSetKeyHeld(scanCtrl, false);
    EXPECT_FALSE(keyHeld(scanCtrl));
    EXPECT_TRUE(keyHeld(scanRightShift));
}

TEST_F(Headless, MouseReadingsArriveInOrderAndTheLastRepeats) {
    // Before the first reading the four fields are -1, which keeps "no mouse yet" apart from a
    // pointer at 0, 0.
    const MouseReading none = pollMouse();
    EXPECT_EQ(none.x, -1);
    EXPECT_EQ(none.y, -1);
    EXPECT_EQ(none.wheel, -1);
    EXPECT_EQ(none.buttons, -1);
    headlessQueueMouse({10, 20, 0, 1});
    headlessQueueMouse({11, 21, 2, 0});
    const MouseReading first = pollMouse();
    const MouseReading second = pollMouse();
    // The queue is empty by now, so the second reading comes back whole, with its wheel value of 2
    // as well.
    const MouseReading again = pollMouse();
    EXPECT_EQ(first.x, 10);
    EXPECT_EQ(first.buttons, 1);
    EXPECT_EQ(second.y, 21);
    EXPECT_EQ(second.wheel, 2);
    EXPECT_EQ(again.x, 11);
    EXPECT_EQ(again.y, 21);
    EXPECT_EQ(again.wheel, 2);
    EXPECT_EQ(again.buttons, 0);
}

// The modifiers are stored when a reading is queued, not when it is polled. Right shift is down
// for the first reading, Ctrl for the second, and left shift during the three polls, so taking the
// keys at poll time would give shift without Ctrl three times.
TEST_F(Headless, MouseReadingsKeepTheModifiersOfTheirMoment) {
    headlessSetKeyHeld(scanRightShift, true);
    headlessQueueMouse({10, 20, 0, 1});
    headlessSetKeyHeld(scanRightShift, false);
    headlessSetKeyHeld(scanCtrl, true);
    headlessQueueMouse({10, 20, 0, 0});
    headlessSetKeyHeld(scanCtrl, false);
    headlessSetKeyHeld(scanLeftShift, true);
    const MouseReading press = pollMouse();
    const MouseReading release = pollMouse();
    const MouseReading now = pollMouse();  // the last reading again, with the keys of now
    EXPECT_TRUE(press.shift);
    EXPECT_FALSE(press.ctrl);
    EXPECT_FALSE(release.shift);
    EXPECT_TRUE(release.ctrl);
    EXPECT_TRUE(now.shift);
    EXPECT_FALSE(now.ctrl);
    EXPECT_EQ(now.buttons, 0);
}

TEST_F(Headless, OnlyTheOutermostUnlockPresentsAndOnlyAfterDrawing) {
    ASSERT_TRUE(openScreen(32, 32));
    // Later counts are compared with this one, so the test does not depend on what was presented
    // before.
    const int start = headlessPresentCount();
    lockScreen();
    unlockScreen();
    EXPECT_EQ(headlessPresentCount(), start) << "nothing drawn, nothing presented";
    lockScreen();
    lockScreen();
    // A null image stands for the screen. The box is drawn two locks deep, so the drawing has to
    // be remembered until the outer unlock.
    fillBox(nullptr, 0, 0, 3, 3, 0xFFFFFFFF);
    unlockScreen();
    EXPECT_EQ(headlessPresentCount(), start) << "an inner unlock shows nothing";
    // Another inner pair after the drawing: its unlock must neither present nor forget that
    // something was drawn.
    lockScreen();
    unlockScreen();
    EXPECT_EQ(headlessPresentCount(), start);
    unlockScreen();
    EXPECT_EQ(headlessPresentCount(), start + 1);
    // Drawing on an image is not drawing on the screen.
    ImageBuffer* image = createImage(4, 4);
    // The lock pair is the outermost one and something is drawn inside it, but on an image, so the
    // count must stay the same.
    lockScreen();
    fillBox(image, 0, 0, 3, 3, 0xFFFFFFFF);
    unlockScreen();
    destroyImage(image);
    EXPECT_EQ(headlessPresentCount(), start + 1);
    // An unmatched unlock changes nothing, and the next lock still works.
    unlockScreen();
    // Had the unmatched unlock taken the depth to -1, this lock would bring it back to 0 and the
    // unlock below would not count as the outermost.
    lockScreen();
    setPixel(nullptr, 1, 1, 0xFF00FF00);
    EXPECT_EQ(headlessPresentCount(), start + 1);
    unlockScreen();
    EXPECT_EQ(headlessPresentCount(), start + 2);
}

TEST_F(Headless, ScreenModesAndCaption) {
    // Plain text is the state after a reset, and it has a size of 0 by 0.
    EXPECT_EQ(headlessScreen(), HeadlessScreen::plainText);
    EXPECT_EQ(screenWidth(), 0);
    EXPECT_EQ(screenHeight(), 0);
    setCaption("Wrenbay 1.2");
    EXPECT_EQ(headlessCaption(), "Wrenbay 1.2");
    ASSERT_TRUE(openScreen(100, 60));
    EXPECT_EQ(headlessScreen(), HeadlessScreen::main);
    EXPECT_EQ(screenWidth(), 100);
    EXPECT_EQ(screenHeight(), 60);
    // Zero and negative sizes are refused, and so is a width of 100000 although its height is
    // fine.
    for (const auto& [width, height] : {std::pair{0, 60}, {100, -1}, {100000, 10}}) {
        EXPECT_FALSE(openScreen(width, height)) << width << " x " << height;
    }
    // Closes the 100 by 60 screen first; otherwise the width of 0 below would not show that the
    // failed call opened nothing.
    headlessReset();
    headlessFailScreens(true);
    EXPECT_FALSE(openScreen(100, 60));
    EXPECT_EQ(screenWidth(), 0);
    EXPECT_EQ(createImage(4, 4), nullptr);
}

TEST_F(Headless, ResetStartsAfresh) {
    ASSERT_TRUE(openScreen(16, 16));
    setCaption("x");
    setClip(1, 1, 2, 2);
    setPaletteEntry(3, 9, 9, 9);
    headlessQueueKeys("abc");
    headlessSetKeyHeld(scanCtrl, true);
    headlessQueueMouse({1, 2, 3, 4});
    // Left locked on purpose, so that the reset has an open lock to clear.
    lockScreen();
    printText("line");
    sleepMs(500);
    headlessReset();
    EXPECT_EQ(clockSeconds(), 0.0);
    EXPECT_EQ(screenWidth(), 0);
    EXPECT_EQ(headlessCaption(), "");
    EXPECT_EQ(headlessPresentCount(), 0);
    EXPECT_EQ(headlessQueuedKeys(), 0u);
    EXPECT_FALSE(keyHeld(scanCtrl));
    // Shows that the queued reading is gone and that no earlier one is left to repeat.
    EXPECT_EQ(pollMouse().x, -1);
    EXPECT_TRUE(headlessGridLines().empty());
    EXPECT_EQ(getPaletteEntry(3).red, 0);
    // No clip and no lock survive.
    ASSERT_TRUE(openScreen(16, 16));
    lockScreen();
    // Covers the whole screen. A surviving clip of 1 to 2 would leave pixel 0, 0 unpainted, and a
    // surviving lock would make the unlock an inner one, with no present to count.
    fillBox(nullptr, 0, 0, 15, 15, 0xFF00FF00);
    unlockScreen();
    EXPECT_EQ(headlessPresentCount(), 1);
    EXPECT_EQ(getPixel(nullptr, 0, 0), 0xFF00FF00u);
}

// The modules' own state goes too: open files and folders, armed faults, a
// listing under way and the last TGA outcome.
TEST_F(Headless, ResetAlsoClearsTheModulesOwnState) {
    const ScratchFolder scratch("wrenbay-headless-");
    std::ofstream(scratch.file("a.txt"), std::ios::binary) << "one\r\ntwo\r\n";
    std::ofstream(scratch.file("b.txt"), std::ios::binary) << "b";
    File file;
    ASSERT_EQ(openFile(file, scratch.file("a.txt"), FileMode::textInput), 0);
    // One of two lines is read, so the end of file reported after the reset comes from closing and
    // not from having read everything.
    ASSERT_EQ(readLine(file), "one");
    Folder folder;
    ASSERT_EQ(openFolder(folder, scratch.path()), 0);
    // Two files match and one is taken, so a listing that outlived the reset would still have
    // b.txt to give.
    ASSERT_NE(firstFolderEntry(scratch.file("*.txt"), 0), "");
    // A failed load sets the error code, which gives the reset something to clear.
    EXPECT_EQ(loadTga(scratch.file("missing.tga")), nullptr);
    ASSERT_NE(tgaErrorCode(), 0);
    // These faults are armed for the first copy and write and for creations and deletions below
    // the folder. One left armed would make the matching call at the end of the test fail.
    failCopyNumber(1);
    failWriteNumber(1);
    failCreationBelow(scratch.path());
    failDeletionBelow(scratch.path());

    headlessReset();
    EXPECT_TRUE(endOfFile(file)) << "the file was closed";
    EXPECT_EQ(readLine(file), "");
    // Closing again after the reset has closed the file must do no harm; the same goes for the
    // folder below.
    closeFile(file);
    char byte = 0;
    EXPECT_EQ(readFolderFile(folder, "b.txt", 0, &byte, 1), -1) << "the folder was closed";
    closeFolder(folder);
    EXPECT_EQ(nextFolderEntry(), "") << "no listing goes on";
    EXPECT_EQ(tgaErrorCode(), 0);
    EXPECT_EQ(tgaErrorText(), "");
    EXPECT_EQ(copyFile(scratch.file("a.txt"), scratch.file("c.txt")), 0) << "no copy fault stays armed";
    const char text[] = "whole";
    // The size leaves out the closing zero of the array, so five bytes are written.
    EXPECT_TRUE(writeWholeFile(scratch.file("d.txt"), text, sizeof text - 1, false)) << "no write fault";
    EXPECT_EQ(makeFolder(scratch.file("sub")), 0) << "no creation fault";
    EXPECT_EQ(deleteFile(scratch.file("b.txt")), 0) << "no deletion fault";
}

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// vector, which the size checks then catch.
std::vector<unsigned char> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Headless, SavesTheScreenAsPpmOrTga) {
    const ScratchFolder scratch("wrenbay-headless-");
    const std::filesystem::path folder = scratch.root();
    EXPECT_FALSE(headlessSaveScreen((folder / "none.ppm").string())) << "no screen";
    ASSERT_TRUE(openScreen(3, 2));
    // Pixel 2, 1 is the last of a 3 by 2 screen, so with rows stored from the top its bytes end
    // both files.
    setPixel(nullptr, 2, 1, 0xFF102030);
    ASSERT_TRUE(headlessSaveScreen((folder / "shot.ppm").string()));
    const auto ppm = readBytes(folder / "shot.ppm");
    const std::string header = "P6\n3 2\n255\n";
    // The header has 11 bytes and six pixels take three each, 29 in all. There is no alpha byte.
    ASSERT_EQ(ppm.size(), header.size() + 3 * 2 * 3);
    EXPECT_EQ(std::string(ppm.begin(), ppm.begin() + static_cast<long>(header.size())), header);
    const std::vector<unsigned char> last(ppm.end() - 3, ppm.end());
    EXPECT_EQ(last, (std::vector<unsigned char>{0x10, 0x20, 0x30}));
    EXPECT_EQ(ppm[header.size()], 0) << "the first pixel is the black of a new screen";
    // The extension picks the format regardless of case.
    ASSERT_TRUE(headlessSaveScreen((folder / "shot.TGA").string()));
    const auto tga = readBytes(folder / "shot.TGA");
    // An 18-byte header and six pixels of four bytes make 42. Byte 2 is the image type, where 2
    // means uncompressed true colour; bytes 12 and 14 are the low bytes of width and height, and
    // byte 16 is the bits per pixel.
    ASSERT_EQ(tga.size(), 18u + 3 * 2 * 4);
    EXPECT_EQ(tga[2], 2);
    EXPECT_EQ(tga[12], 3);
    EXPECT_EQ(tga[14], 2);
    EXPECT_EQ(tga[16], 32);
    const std::vector<unsigned char> lastTga(tga.end() - 4, tga.end());
    // TGA stores blue first and alpha last, so the colour comes out in the reverse of the PPM
    // order.
    EXPECT_EQ(lastTga, (std::vector<unsigned char>{0x30, 0x20, 0x10, 0xFF}));
    EXPECT_FALSE(headlessSaveScreen((folder / "shot.TGA" / "below.ppm").string())) << "below a file";
}

TEST(Fonts, GlyphsOfBothSizes) {
    // Counts the lit pixels of a glyph stored as one byte per row, eight pixels wide.
    const auto setBits = [](const std::uint8_t* rows, int count) {
        int bits = 0;
        for (int i = 0; i < count; ++i)
            for (int b = 0; b < 8; ++b) bits += (rows[i] >> b) & 1;
        return bits;
    };
    for (const int character : {0, 32, 255}) {
        EXPECT_EQ(setBits(glyph8x16(static_cast<std::uint8_t>(character)), 16), 0) << character;
        EXPECT_EQ(setBits(glyph8x8(static_cast<std::uint8_t>(character)), 8), 0) << character;
    }
    // Every pixel is lit: 16 rows of 8 make 128, and 8 rows make 64.
    EXPECT_EQ(setBits(glyph8x16(219), 16), 128) << "full block";
    EXPECT_EQ(setBits(glyph8x8(219), 8), 64);
    // Every other character is visible in both fonts, the control range included.
    for (int character = 1; character < 255; ++character) {
        if (character == 32) continue;
        EXPECT_GT(setBits(glyph8x16(static_cast<std::uint8_t>(character)), 16), 0) << character;
        EXPECT_GT(setBits(glyph8x8(static_cast<std::uint8_t>(character)), 8), 0) << character;
    }
    // 'A' is not 'B'; the bullet (7) is a small centred dot, smaller than the smiley (1).
    EXPECT_NE(std::vector<std::uint8_t>(glyph8x16('A'), glyph8x16('A') + 16),
              std::vector<std::uint8_t>(glyph8x16('B'), glyph8x16('B') + 16));
    EXPECT_LT(setBits(glyph8x16(7), 16), setBits(glyph8x16(1), 16));
    // The first and last rows are empty, so the dot touches neither edge.
    EXPECT_EQ(glyph8x16(7)[0], 0);
    EXPECT_EQ(glyph8x16(7)[15], 0);
    // No two visible characters share a glyph: the triangles are not the
    // arrows, the double box lines not the single ones, the Greek letters not boxes.
    for (const auto glyph : {glyph8x16, glyph8x8}) {
        // The height follows from which font function the loop holds; comparing 16 rows of an
        // 8-row glyph would read past its end.
        const int height = glyph == glyph8x16 ? 16 : 8;
        for (int a = 1; a < 255; ++a)
            for (int b = a + 1; b < 255; ++b) {
                // The space is blank and so not part of this check. The other two blanks, 0 and
                // 255, lie outside both loops.
                if (a == 32 || b == 32) continue;
                const auto* ga = glyph(static_cast<std::uint8_t>(a));
                const auto* gb = glyph(static_cast<std::uint8_t>(b));
                EXPECT_FALSE(std::equal(ga, ga + height, gb)) << a << " and " << b << " at height " << height;
            }
    }
    // The underscore sits low, the caret high.
    EXPECT_NE(glyph8x16('_')[13] | glyph8x16('_')[14], 0);
    // The two rows are joined, so a lit pixel in either one is enough.
    EXPECT_NE(glyph8x16('^')[2] | glyph8x16('^')[3], 0);
}

}  // namespace
