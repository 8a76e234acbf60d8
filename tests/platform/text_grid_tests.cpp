// The text grid: opaque cells at the cursor, wrapping and scrolling, the
// message screens and their colours, standard output before any screen, and
// the one-line editor driven by scripted keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/common/line_editor.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

// Prints text and plays queued keys through the platform's grid functions, then reads the result
// back as pixels, as recorded lines or as captured standard output. The fixture paints a small
// screen in one marker colour before its tests, so a cell that was painted can be told from one
// that was not. The message screen and plain text tests open what they need themselves and call
// headlessReset around their work, because screen, cursor, colours and key queue are shared
// between calls. The last two tests need no screen: they feed keys straight to editLine and
// compare text, cursor and outcome.
constexpr Argb32 fg = 0xFF20C040;
constexpr Argb32 bg = 0xFF101080;
// Differs from both fg and bg, so even a blank cell, which is all background, counts as painted.
constexpr Argb32 untouched = 0xFF0000FF;

// True when the cell at (row, column) shows the character opaquely: every
// pixel is the foreground where the glyph is set and the background elsewhere.
::testing::AssertionResult cellShows(int row, int column, char character, Argb32 foreground = fg,
                                     Argb32 background = bg, int cellHeight = 16) {
    // The cast to an unsigned byte matters for characters above 127: where char is signed, '\xDB'
    // would otherwise be a negative glyph number instead of 219.
    const std::uint8_t* glyph = cellHeight == 8 ? glyph8x8(static_cast<std::uint8_t>(character))
                                                : glyph8x16(static_cast<std::uint8_t>(character));
    for (int y = 0; y < cellHeight; ++y)
        for (int x = 0; x < 8; ++x) {
            // Each glyph row is one byte with its leftmost pixel in the top bit: x = 0 tests bit
            // 7, x = 7 tests bit 0.
            const Argb32 expected = (glyph[y] >> (7 - x)) & 1 ? foreground : background;
            // Rows and columns count from 1, pixels from 0. Cell (2, 3) with 16-pixel rows starts
            // at pixel (16, 16).
            const int px = (column - 1) * 8 + x, py = (row - 1) * cellHeight + y;
            if (getPixel(nullptr, px, py) != expected)
                return ::testing::AssertionFailure() << "cell " << row << "," << column << " is not '" << character
                                                     << "' at pixel " << px << "," << py;
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult cellUntouched(int row, int column) {
    // The cell height is fixed at 16 here, so this check fits the fixture's grid but not the
    // 8-pixel rows of the small message screen. One pixel of another colour is enough to fail it.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            if (getPixel(nullptr, (column - 1) * 8 + x, (row - 1) * 16 + y) != untouched)
                return ::testing::AssertionFailure() << "cell " << row << "," << column << " was painted";
    return ::testing::AssertionSuccess();
}

// A 64 x 48 main screen: 8 columns and 3 rows of 8 x 16 cells.
class TextGrid : public ::testing::Test {
protected:
    // The order counts: the reset drops what an earlier test left, the screen must be open before
    // it can be filled, and the fill comes before any text. If the screen does not open, the fatal
    // assertion keeps the test body from running.
    void SetUp() override {
        headlessReset();
        ASSERT_TRUE(openScreen(64, 48));
        setTextGrid(8, 3);
        // Both corners belong to the box, so 63 and 47 are the last pixel column and row of the 64
        // x 48 screen.
        fillBox(nullptr, 0, 0, 63, 47, untouched);
        setTextColour(fg, bg);
    }
    void TearDown() override { headlessReset(); }
};

TEST_F(TextGrid, PrintsOpaqueCellsFromTheCursor) {
    locateCursor(2, 3);
    // With false the cursor stays behind the text, so "C" joins "AB" in row 2. The line end after
    // "C" then puts "D" at column 1 of row 3, not at the column where the text began.
    printText("AB", false);
    printText("C");
    printText("D");
    EXPECT_TRUE(cellShows(2, 3, 'A'));
    EXPECT_TRUE(cellShows(2, 4, 'B'));
    EXPECT_TRUE(cellShows(2, 5, 'C'));
    EXPECT_TRUE(cellShows(3, 1, 'D'));
    EXPECT_TRUE(cellUntouched(2, 6));
    EXPECT_TRUE(cellUntouched(2, 2));
    // The recorded lines hold the printed text only: neither the two columns left of "ABC" nor the
    // empty first row appear in them.
    EXPECT_EQ(headlessGridLines(), (std::vector<std::string>{"ABC", "D"}));
    // A foreground alone keeps the background; a blank is a whole background cell.
    setTextColour(0xFFFFFFFF);
    locateCursor(1, 1);
    printText("E ", false);
    EXPECT_TRUE(cellShows(1, 1, 'E', 0xFFFFFFFF, bg));
    EXPECT_TRUE(cellShows(1, 2, ' ', 0xFFFFFFFF, bg));
}

TEST_F(TextGrid, WrapsAtTheLastColumn) {
    // Three characters fit in columns 6 to 8 of row 1, and "DE" goes on at column 1 of row 2.
    locateCursor(1, 6);
    printText("ABCDE");
    EXPECT_TRUE(cellShows(1, 8, 'C'));
    EXPECT_TRUE(cellShows(2, 1, 'D'));
    EXPECT_TRUE(cellShows(2, 2, 'E'));
    // A line that fills the row exactly and then ends leaves no empty row.
    locateCursor(1, 1);
    // The eighth character fills the row and the line end follows. Were the wrap and the line end
    // both carried out, "X" would land in row 3 instead of row 2.
    printText("12345678");
    printText("X", false);
    EXPECT_TRUE(cellShows(1, 8, '8'));
    EXPECT_TRUE(cellShows(2, 1, 'X'));
    // The cursor is kept inside the grid.
    locateCursor(99, 99);
    // Row 99, column 99 becomes the last cell (3, 8), and below -5, 0 becomes the first cell (1,
    // 1).
    printText("Z", false);
    EXPECT_TRUE(cellShows(3, 8, 'Z'));
    locateCursor(-5, 0);
    printText("Y", false);
    EXPECT_TRUE(cellShows(1, 1, 'Y'));
}

TEST_F(TextGrid, ScrollsOnlyWhenTextGoesPastTheLastRow) {
    // Four columns cover only the left 32 of the 64 pixels, which leaves columns 5 to 8 as a strip
    // that a scroll must not touch.
    setTextGrid(4, 3);
    locateCursor(1, 1);
    for (const char* line : {"A", "B", "C"}) printText(line);
    // The line end after "C" scrolls nothing yet.
    EXPECT_TRUE(cellShows(1, 1, 'A'));
    EXPECT_TRUE(cellShows(3, 1, 'C'));
    // The scroll put off after "C" happens now, as "D" needs a fourth row: "A" is lost, "B" and
    // "C" move up, and "D" takes row 3.
    printText("D", false);
    EXPECT_TRUE(cellShows(1, 1, 'B'));
    EXPECT_TRUE(cellShows(2, 1, 'C'));
    EXPECT_TRUE(cellShows(3, 1, 'D'));
    EXPECT_TRUE(cellShows(3, 2, ' ', fg, bg)) << "the new row is cleared to the background";
    // Columns beyond the grid's four are not moved.
    EXPECT_TRUE(cellUntouched(1, 5));
    EXPECT_TRUE(cellUntouched(3, 8));
}

TEST_F(TextGrid, TextOutsideALockIsShownAtOnce) {
    // The count is compared with its value at this point, since setting up the fixture may already
    // have shown the screen.
    const int before = headlessPresentCount();
    printText("A");
    EXPECT_EQ(headlessPresentCount(), before + 1);
    // Inside the lock the text is drawn but not shown; the unlock shows it with a single present,
    // which makes two in all since the count was taken.
    lockScreen();
    printText("B");
    EXPECT_EQ(headlessPresentCount(), before + 1);
    unlockScreen();
    EXPECT_EQ(headlessPresentCount(), before + 2);
}

TEST(TextGridMessageScreens, SizesCellsAndStandardColours) {
    struct Case {
        MessageScreen mode;
        HeadlessScreen shown;
        int width, height, columns, rows, cellHeight;
    };
    // The cell sizes follow from the others: 320 / 40 and 640 / 80 give 8 pixels across, 200 / 25
    // gives 8 down and 480 / 30 gives 16.
    const Case cases[] = {
        {MessageScreen::vga320x200, HeadlessScreen::vga320x200, 320, 200, 40, 25, 8},
        {MessageScreen::vga640x480, HeadlessScreen::vga640x480, 640, 480, 80, 30, 16},
    };
    for (const auto& c : cases) {
        headlessReset();
        openMessageScreen(c.mode);
        EXPECT_EQ(headlessScreen(), c.shown);
        ASSERT_EQ(screenWidth(), c.width);
        ASSERT_EQ(screenHeight(), c.height);
        EXPECT_GE(headlessPresentCount(), 1) << "the cleared screen is shown";
        // The default colours are 7 (light grey) on 0 (black).
        printText("Hi");
        EXPECT_TRUE(cellShows(1, 1, 'H', 0xFFAAAAAA, 0xFF000000, c.cellHeight));
        // A small number picks a standard colour, here 12 for light red, and without a second
        // argument the black background stays.
        setTextColour(12);
        printText("E", false);
        EXPECT_TRUE(cellShows(2, 1, 'E', 0xFFFF5555, 0xFF000000, c.cellHeight));
        setTextColour(15, 1);
        // The block character goes into the very last cell without a line end, so nothing scrolls
        // and the cell can be checked where it was printed.
        locateCursor(c.rows, c.columns);
        printText("\xDB", false);
        EXPECT_TRUE(cellShows(c.rows, c.columns, '\xDB', 0xFFFFFFFF, 0xFF0000AA, c.cellHeight));
        // The bottom-right cell ends at the screen's last pixel.
        EXPECT_NE(getPixel(nullptr, c.width - 1, c.height - 1), 0u);
    }
    // Going back to plain text closes the grid: the width reads 0 and printText writes to standard
    // output again.
    openMessageScreen(MessageScreen::plainText);
    EXPECT_EQ(headlessScreen(), HeadlessScreen::plainText);
    EXPECT_EQ(screenWidth(), 0);
    ::testing::internal::CaptureStdout();
    printText("back");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "back\n");
    headlessReset();
}

TEST(TextGridMessageScreens, ScrollByOneCellRowOfTheirOwnHeight) {
    const std::pair<MessageScreen, int> cases[] = {{MessageScreen::vga320x200, 8}, {MessageScreen::vga640x480, 16}};
    for (const auto& [mode, cellHeight] : cases) {
        headlessReset();
        openMessageScreen(mode);
        const int rows = screenHeight() / cellHeight;
        // One line more than the grid holds: line k shows the character '0' + k.
        for (int k = 0; k <= rows; ++k) printText(std::string(1, static_cast<char>('0' + k)), k < rows);
        for (int row = 1; row <= rows; ++row)
            EXPECT_TRUE(cellShows(row, 1, static_cast<char>('0' + row), 0xFFAAAAAA, 0xFF000000, cellHeight))
                << "row " << row << " of " << rows;
    }
    headlessReset();
}

TEST(TextGridMessageScreens, FallBackToStandardOutputWithoutADisplay) {
    headlessReset();
    // With every open made to fail, the message must still reach the user, so it goes to standard
    // output and the width stays 0.
    headlessFailScreens(true);
    openMessageScreen(MessageScreen::vga320x200);
    EXPECT_EQ(screenWidth(), 0);
    ::testing::internal::CaptureStdout();
    printText("Error!");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Error!\n");
    headlessReset();
}

TEST(TextGridPlainText, GoesToStandardOutputBeforeAnyScreen) {
    headlessReset();
    // Without a screen, colour and cursor calls must add nothing to the output: the captured text
    // below holds no extra bytes, blanks or line ends for them.
    setTextColour(12);
    locateCursor(5, 5);
    ::testing::internal::CaptureStdout();
    // Only "a" omits its line end, so "b" joins it, and the empty text still ends a line of its
    // own.
    printText("hello");
    printText("a", false);
    printText("b");
    printText("");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "hello\nab\n\n");
    EXPECT_EQ(headlessPlainLines(), (std::vector<std::string>{"hello", "ab", ""}));
    EXPECT_TRUE(headlessGridLines().empty());
    headlessReset();
}

TEST_F(TextGrid, LineInputEditsWithBackspaceAndEndsAtEnter) {
    locateCursor(1, 1);
    printText(">old");
    // Extended keys and control characters edit nothing; keys after Enter stay queued.
    headlessQueueKeys("ab\bc\xFFH\x01xyz\b\bd\rnext");
    // The text grows as a, ab, a, ac, then acxyz, back to acx, and ends as acxd. The byte 0xFF and
    // the 'H' after it are one extended key, so no 'H' is typed.
    EXPECT_EQ(lineInput("? "), "acxd");
    EXPECT_TRUE(cellShows(2, 1, '?'));
    EXPECT_TRUE(cellShows(2, 2, ' '));
    EXPECT_TRUE(cellShows(2, 3, 'a'));
    EXPECT_TRUE(cellShows(2, 4, 'c'));
    EXPECT_TRUE(cellShows(2, 5, 'x'));
    EXPECT_TRUE(cellShows(2, 6, 'd'));
    EXPECT_TRUE(cellShows(2, 7, ' ')) << "the erased 'z' leaves a background cell";
    // The longest text, "acxyz", reached column 7 behind the two-column prompt, so column 8 was
    // never written.
    EXPECT_TRUE(cellUntouched(2, 8));
    // The four keys left are "next": reading stops at Enter and leaves them for the next reader.
    EXPECT_EQ(headlessQueuedKeys(), 4u);
    // Enter moved the cursor to the next line.
    printText("Q", false);
    EXPECT_TRUE(cellShows(3, 1, 'Q'));
    // The record shows the line as it stood at Enter, without the characters that were rubbed out.
    EXPECT_EQ(headlessGridLines(), (std::vector<std::string>{">old", "? acxd", "Q"}));
}

TEST_F(TextGrid, LineInputBackspaceCrossesARowAndStopsAtTheStart) {
    locateCursor(1, 7);
    // The first backspace finds no text and must not move the cursor left of column 7. The later
    // two remove '3' and then '2', going from row 2 back to the end of row 1, where '4' takes the
    // place of '2'.
    headlessQueueKeys("\b123\b\b4\r");  // '1' at 1,7, '2' at 1,8, '3' at 2,1
    EXPECT_EQ(lineInput(""), "14");
    EXPECT_TRUE(cellShows(1, 7, '1'));
    EXPECT_TRUE(cellShows(1, 8, '4'));
    EXPECT_TRUE(cellShows(2, 1, ' '));
}

TEST_F(TextGrid, LineInputStaysWithinTheGrid) {
    locateCursor(1, 1);
    printText("keep", false);
    locateCursor(3, 5);
    // From column 5 of the last row only four cells are left, so '5' and '6' are refused. The
    // backspace then removes '4', not a refused key, and '9' takes its cell.
    headlessQueueKeys("123456\b9\r");
    EXPECT_EQ(lineInput(""), "1239");
    EXPECT_TRUE(cellShows(3, 8, '9'));
    EXPECT_TRUE(cellShows(1, 1, 'k')) << "no scroll happened";
}

// On the 8 x 3 grid of 8 x 16 cells: the pixels of the cells written since
// the cursor was placed, erased ones and scrolls included.
TEST_F(TextGrid, WrittenAreaCoversEveryCellWrittenSinceTheCursorWasPlaced) {
    const auto written = [] {
        const TextGridArea area = textGridWritten();
        return std::vector<int>{area.left, area.top, area.right, area.bottom};
    };
    locateCursor(2, 3);
    // An area whose right edge lies left of its left edge is the empty one; check for that before
    // using the edges as a box.
    EXPECT_LT(textGridWritten().right, textGridWritten().left) << "nothing yet";
    printText("AB");
    // The edges are inclusive pixels: columns 3 and 4 span 16 to 31, and row 2 spans 16 to 31. The
    // line end adds nothing.
    EXPECT_EQ(written(), (std::vector<int>{16, 16, 31, 31}));
    headlessQueueKeys("1234567\b\b\b\b\b\b\r");  // to 3,7 and rubbed out again
    EXPECT_EQ(lineInput(""), "1");
    // The input began at (3, 1) and reached column 7, whose last pixel is 7 * 8 - 1 = 55. Joined
    // with "AB" above, the area runs from 0, 16 to 55, 47, although only '1' is left of the input.
    EXPECT_EQ(written(), (std::vector<int>{0, 16, 55, 47}));
    locateCursor(1, 2);
    EXPECT_LT(textGridWritten().right, textGridWritten().left) << "placing the cursor starts afresh";
    printText("x", false);
    EXPECT_EQ(written(), (std::vector<int>{8, 0, 15, 15}));
    locateCursor(3, 8);
    printText("yz", false);  // "z" scrolls the grid: everything moved
    EXPECT_EQ(written(), (std::vector<int>{0, 0, 63, 47}));
}

TEST_F(TextGrid, LineInputEndsWhenTheScriptRunsOut) {
    // There is no Enter in the queue, so lineInput has to return what it has instead of waiting
    // for a key that never comes.
    headlessQueueKeys("ab");
    EXPECT_EQ(lineInput(""), "ab");
}

TEST(TextGridLineInput, UsesTheSmallFontOnTheSmallMessageScreen) {
    headlessReset();
    openMessageScreen(MessageScreen::vga320x200);
    headlessQueueKeys("W\r");
    EXPECT_EQ(lineInput(">"), "W");
    EXPECT_TRUE(cellShows(1, 1, '>', 0xFFAAAAAA, 0xFF000000, 8));
    EXPECT_TRUE(cellShows(1, 2, 'W', 0xFFAAAAAA, 0xFF000000, 8));
    headlessReset();
}

TEST(TextGridLineInput, EchoesOnStandardOutputBeforeAnyScreen) {
    headlessReset();
    headlessQueueKeys("oxk\b\bk\r");
    ::testing::internal::CaptureStdout();
    const std::string typed = lineInput("Name: ");
    // Each backspace is echoed as back, blank, back, which wipes the character on a terminal. Two
    // of them take "oxk" to "o" before the second 'k', while the recorded line holds only the
    // result.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Name: oxk\b \b\b \bk\n");
    EXPECT_EQ(typed, "ok");
    EXPECT_EQ(headlessPlainLines(), (std::vector<std::string>{"Name: ok"}));
    headlessReset();
}

// The editing core under the rules of its three editors: the command line
// (" " to "~", cursor keys), the header editor (" " to "}", cursor keys and
// Delete) and lineInput (every byte from 32 but 255, at the end only).
TEST(LineEditor, EditsUnderEachEditorsRules) {
    // The values are the lowest and highest byte taken, the length limit, whether the cursor keys
    // work, and whether Delete works.
    const EditRules command{32, 126, 6, true, false};
    const EditRules header{32, 125, 6, true, true};
    const EditRules typing{32, 254, 6, false, false};
    const std::string left(keys::left), right(keys::right), home(keys::home), end(keys::end), del(keys::del);
    struct Case {
        const char* what;
        // Refers to one of the three rule sets above, which must outlive the table of cases.
        const EditRules& rules;
        std::vector<std::string> keys;
        std::string text;
        int cursor;
    };
    // The cursor counts the bytes before it. In the first case "ac" with one step left has cursor
    // 1, and the inserted "b" gives "abc" with cursor 2. In the limit case "7" is refused at six
    // bytes, so the backspace removes "6" and makes room for "8".
    const Case cases[] = {
        {"insert at the cursor", command, {"a", "c", left, "b"}, "abc", 2},
        {"Home and End", command, {"b", home, "a", end, "c"}, "abc", 3},
        {"Right stops at the end", command, {"a", "b", home, right, right, right, "x"}, "abx", 3},
        {"Left stops at the start", command, {"a", left, left, "x"}, "xa", 1},
        {"Backspace in the middle", header, {"a", "b", "c", left, "\b"}, "ac", 1},
        {"Backspace at the start", header, {"a", home, "\b"}, "a", 0},
        {"Delete behind the cursor", header, {"a", "b", home, del}, "b", 0},
        {"Delete at the end", header, {"a", del}, "a", 1},
        {"Delete unknown to the command line", command, {"a", "b", home, del}, "ab", 0},
        {"the limit", command, {"1", "2", "3", "4", "5", "6", "7", "\b", "8"}, "123458", 6},
        {"the command line's last byte", command, {"}", "~", "\x7F"}, "}~", 2},
        {"the header's last byte", header, {"}", "~", "\x80"}, "}", 1},
        {"control characters and Tab", header, {"\x01", "\t", "\x1B", "\r", "a"}, "a", 1},
        {"lineInput takes bytes up to 254", typing, {"\x80", "\xFE", "\xFF"}, "\x80\xFE", 2},
        {"lineInput knows no cursor keys", typing, {"a", "b", left, home, del, "c", "\b"}, "ab", 2},
    };
    for (const Case& c : cases) {
        // A new line for each case, so every key list starts from empty text.
        EditLine line;
        for (const std::string& key : c.keys) editLine(line, key, c.rules);
        EXPECT_EQ(std::tie(line.text, line.cursor), std::tie(c.text, c.cursor)) << c.what;
    }
}

// What each key reports, which decides whether an editor repaints.
TEST(LineEditor, ReportsWhatAKeyDid) {
    const EditRules rules{32, 126, 3, true, true};
    // One line is carried through all the steps, so each row starts from the text and cursor the
    // row before it left; adding or moving a row changes what the later ones must expect.
    EditLine line{"ab", 2};
    // Home and End report a move even when the cursor is already there, while Left at the start
    // and Right at the end report none. A key refused at the limit of three, like "d", also
    // reports none.
    const std::tuple<std::string_view, EditOutcome, std::string, int> steps[] = {
        {keys::right, EditOutcome::none, "ab", 2},  {keys::del, EditOutcome::none, "ab", 2},
        {keys::end, EditOutcome::moved, "ab", 2},   {"c", EditOutcome::inserted, "abc", 3},
        {"d", EditOutcome::none, "abc", 3},         {keys::left, EditOutcome::moved, "abc", 2},
        {keys::del, EditOutcome::removed, "ab", 2}, {keys::backspace, EditOutcome::removed, "a", 1},
        {keys::home, EditOutcome::moved, "a", 0},   {keys::home, EditOutcome::moved, "a", 0},
        {keys::left, EditOutcome::none, "a", 0},    {keys::backspace, EditOutcome::none, "a", 0},
        {keys::up, EditOutcome::none, "a", 0},      {"", EditOutcome::none, "a", 0},
    };
    int step = 0;
    for (const auto& [key, outcome, text, cursor] : steps) {
        EXPECT_EQ(editLine(line, key, rules), outcome) << "step " << step;
        EXPECT_EQ(std::tie(line.text, line.cursor), std::tie(text, cursor)) << "step " << step;
        ++step;
    }
}

}  // namespace
