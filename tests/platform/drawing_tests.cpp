// The shared drawing operations, checked pixel by pixel on the headless screen
// and on images of every depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

// Draws lines, boxes, circles, text and blended images, then reads the pixels back and compares
// them with small pictures or with values worked out in the test. A null target means the screen,
// an ImageBuffer an image in memory. The Drawing fixture opens a fresh 64 by 48 screen for each
// test. Two kinds of state outlive a drawing call: the clip, which applies to every target until
// resetClip, and the last line end point, which each target keeps for itself. Tests that compare
// clipped with unclipped results therefore reset the clip in between.
constexpr Argb32 ink = 0xFF123456;
// A newly opened screen reads as this colour: the clip test expects it at (6, 6) without clearing
// first.
constexpr Argb32 paper = 0xFF000000;

// Lets a unique_ptr free images through destroyImage, also when a failed ASSERT leaves the test
// early.
struct ImageDeleter {
    void operator()(ImageBuffer* image) const { destroyImage(image); }
};
using ImagePtr = std::unique_ptr<ImageBuffer, ImageDeleter>;

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        headlessReset();
        // A failed ASSERT in SetUp keeps the test body from running, so no test draws without a
        // screen.
        ASSERT_TRUE(openScreen(64, 48));
    }
    void TearDown() override { headlessReset(); }
};

// One row of a target as '#' for pixels of the colour and '.' for others.
std::string row(const ImageBuffer* target, int y, int fromX, int toX, Argb32 colour = ink) {
    std::string text;
    // Both ends count, so 0 to 19 gives 20 characters. The colour must match exactly; a pixel off
    // the target reads 0 and shows as '.'.
    for (int x = fromX; x <= toX; ++x) text += getPixel(target, x, y) == colour ? '#' : '.';
    return text;
}

// Takes the y range before the x range: rows(nullptr, 6, 14, 26, 34) shows y 6..14 and x 26..34.
std::vector<std::string> rows(const ImageBuffer* target, int fromY, int toY, int fromX, int toX, Argb32 colour = ink) {
    std::vector<std::string> text;
    for (int y = fromY; y <= toY; ++y) text.push_back(row(target, y, fromX, toX, colour));
    return text;
}

int countColour(const ImageBuffer* target, Argb32 colour) {
    // Scans the whole target, so a count finds stray pixels that a picture of a small window would
    // miss.
    const int width = target ? imageInfo(target).width : screenWidth();
    const int height = target ? imageInfo(target).height : screenHeight();
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) count += getPixel(target, x, y) == colour;
    return count;
}

TEST_F(Drawing, LineStyleStartsAtBit15AndAfreshOnEveryCall) {
    // 0xA5F0 is 1010 0101 1111 0000; pixel 16 takes bit 15 again.
    const std::string expected = "#.#..#.#####....#.#.";
    drawLine(nullptr, 0, 0, 19, 0, ink, 0xA5F0);
    drawLine(nullptr, 0, 1, 19, 1, ink, 0xA5F0);
    // If the style ran on from call to call, the second line would start 20 pixels in, at bit 11,
    // and the rows would differ.
    EXPECT_EQ(row(nullptr, 0, 0, 19), expected);
    EXPECT_EQ(row(nullptr, 1, 0, 19), expected);
    // Drawn right to left, the pattern starts at the first end point.
    drawLine(nullptr, 19, 2, 0, 2, ink, 0xA5F0);
    EXPECT_EQ(row(nullptr, 2, 0, 19), std::string(expected.rbegin(), expected.rend()));
}

TEST_F(Drawing, LineToContinuesFromThePreviousEndPointWithAFreshStyle) {
    drawLine(nullptr, 0, 5, 9, 5, ink);
    drawLineTo(nullptr, 9, 30, ink, 0xC000);  // from (9, 5) downward: steps 0, 1, 16, 17
    std::string column;
    for (int y = 5; y <= 30; ++y) column += getPixel(nullptr, 9, y) == ink ? '#' : '.';
    // 0xC000 has only bits 15 and 14 set, so the lit pixels are y 5 and 6, and after 16 steps y 21
    // and 22.
    EXPECT_EQ(column, "##..............##........");
    // Each target keeps its own end point.
    ImagePtr image(createImage(16, 16, paper, 32));
    drawLine(image.get(), 1, 1, 3, 1, ink);
    drawLineTo(image.get(), 3, 4, ink);
    EXPECT_EQ(getPixel(image.get(), 3, 4), ink);
    drawLineTo(nullptr, 20, 30, ink);  // the screen's end point is still (9, 30)
    // Had the image's lines moved the screen's end point, this line would start at (3, 4) and row
    // 30 would not be solid from x 9.
    EXPECT_EQ(row(nullptr, 30, 9, 20), "############");
}

TEST_F(Drawing, SolidLinesIncludeBothEndPoints) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<std::string> picture;  // x 0..6, y 0..2
    };
    // In the first case the line moves 6 across and 2 down, so the row changes at steps 2 and 5.
    // The last case has equal end points and still gives one pixel.
    const Case cases[] = {
        {0, 0, 6, 2, {"##.....", "..###..", ".....##"}}, {6, 2, 0, 0, {"##.....", "..###..", ".....##"}},
        {3, 0, 3, 2, {"...#...", "...#...", "...#..."}}, {5, 1, 1, 1, {".......", ".#####.", "......."}},
        {2, 2, 2, 2, {".......", ".......", "..#...."}},
    };
    for (const auto& c : cases) {
        fillBox(nullptr, 0, 0, 63, 47, paper);
        drawLine(nullptr, c.x1, c.y1, c.x2, c.y2, ink);
        EXPECT_EQ(rows(nullptr, 0, 2, 0, 6), c.picture) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        int expected = 0;
        for (const auto& line : c.picture) expected += static_cast<int>(std::count(line.begin(), line.end(), '#'));
        // The picture covers only x 0..6 and y 0..2; the count over the whole screen must equal
        // its '#' signs.
        EXPECT_EQ(countColour(nullptr, ink), expected) << "nothing drawn elsewhere";
    }
}

TEST_F(Drawing, ClippedLinesKeepTheirPixelsAndStylePhase) {
    // Every line drawn through a clip must show exactly the unclipped line's
    // pixels inside the clip, the style counted from the real first end point.
    struct Case {
        double x1, y1, x2, y2;
        std::uint16_t style;
    };
    // With style 0x8421 from (2, 2) to (14, 2), steps 0, 5 and 10 are lit: x 2, 7 and 12. The clip
    // hides x 2, so 7 and 12 remain; a style restarted at the clip edge would light 3 and 8
    // instead.
    const Case cases[] = {
        {-5, 3, 40, 9, 0xFFFF},    {40, 9, -5, 3, 0xB3C1},          {7, -20, 9, 40, 0x9249},
        {9, 40, 7, -20, 0xF0F0},   {-300, -100, 300, 130, 0xACE1},  {2, 2, 14, 2, 0x8421},
        {-1e7, 6, 1e7, 6, 0xFFFF}, {4.5, -9.5, 11.5, 20.5, 0xDEAD}, {40, 9, -5, 3, 0xFFFF},
        {9, 40, 7, -20, 0xFFFF},   {300, 130, -300, -100, 0xFFFF},  {12, 9, 3, 2, 0xFFFF},
    };
    for (const auto& c : cases) {
        ImagePtr clipped(createImage(48, 32, paper, 32));
        ImagePtr whole(createImage(48, 32, paper, 32));
        setClip(3, 2, 12, 9);
        drawLine(clipped.get(), c.x1, c.y1, c.x2, c.y2, ink, c.style);
        // The clip holds for every target, so it must go before the reference line is drawn.
        resetClip();
        drawLine(whole.get(), c.x1, c.y1, c.x2, c.y2, ink, c.style);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x) {
                const bool inside = x >= 3 && x <= 12 && y >= 2 && y <= 9;
                ASSERT_EQ(getPixel(clipped.get(), x, y), inside ? getPixel(whole.get(), x, y) : paper)
                    << "line " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " at " << x << "," << y;
            }
    }
}

TEST_F(Drawing, LinesOfEverySlopeStepByTheRoundingRule) {
    // Step i of a line lies at major start + i and minor start +
    // floor((2 i dMinor + dMajor) / (2 dMajor)), worked out here on its own
    // for every end point around (20, 20), unclipped and with the line's
    // first steps cut off by a clip.
    ImagePtr image(createImage(48, 48, paper, 32));
    for (const bool clipped : {false, true})
        for (int x2 = 0; x2 < 41; ++x2)
            for (int y2 = 0; y2 < 41; ++y2) {
                fillBox(image.get(), 0, 0, 47, 47, paper);
                // The clip leaves out the square of 7 around the start.
                const int left = x2 < 20 ? 0 : 23, right = x2 < 20 ? 17 : 47;
                // The clip covers the quadrant the line heads into. To (30, 25) it is x and y
                // 23..47, which hides steps 0 to 4; the first visible pixel is (25, 23). A line
                // that never gets 3 pixels away in both directions is hidden entirely, and its
                // expected picture is blank.
                const int top = y2 < 20 ? 0 : 23, bottom = y2 < 20 ? 17 : 47;
                if (clipped) setClip(left, top, right, bottom);
                drawLine(image.get(), 20, 20, x2, y2, ink);
                // Without the reset, the next fillBox would clear only the clipped part and leave
                // old pixels behind.
                resetClip();
                std::vector<std::string> expected(48, std::string(48, '.'));
                const int dx = std::abs(x2 - 20), dy = std::abs(y2 - 20);
                const bool xMajor = dx >= dy;
                // dMajor is at least 1 so that the single point at (20, 20) does not divide by
                // zero.
                const int steps = std::max(dx, dy), dMajor = std::max(steps, 1), dMinor = xMajor ? dy : dx;
                for (int i = 0; i <= steps; ++i) {
                    // Worked out as a distance, with the sign applied afterwards, so halves go
                    // away from the start in every direction. To (24, 22), step 1 gives (4 + 4) /
                    // 8 = 1; to (24, 18) it gives the same 1, upward.
                    const int minor = (2 * i * dMinor + dMajor) / (2 * dMajor);
                    const int along = xMajor ? (x2 < 20 ? -i : i) : (y2 < 20 ? -i : i);
                    const int across = xMajor ? (y2 < 20 ? -minor : minor) : (x2 < 20 ? -minor : minor);
                    const int x = 20 + (xMajor ? along : across), y = 20 + (xMajor ? across : along);
                    if (!clipped || (x >= left && x <= right && y >= top && y <= bottom)) expected[y][x] = '#';
                }
                ASSERT_EQ(rows(image.get(), 0, 47, 0, 47), expected)
                    << "to " << x2 << "," << y2 << " clipped " << clipped;
            }
}

TEST_F(Drawing, RealCoordinatesRoundHalvesAwayFromZero) {
    // 0.5 and 2.5 tell this rule from rounding halves to even, which would give 0 and 2.
    const std::pair<double, int> cases[] = {{2.5, 3}, {2.49, 2}, {0.5, 1}, {3.5, 4}, {4.51, 5}};
    for (const auto& [value, pixel] : cases) {
        fillBox(nullptr, 0, 0, 63, 47, paper);
        setPixel(nullptr, value, value, ink);
        EXPECT_EQ(getPixel(nullptr, pixel, pixel), ink) << value;
        EXPECT_EQ(countColour(nullptr, ink), 1) << value;
    }
    // A negative half goes to -3: bit 12 of the style (step 3) then lands on x = 0.
    drawLine(nullptr, -2.5, 10, 20, 10, ink, 0x1000);
    EXPECT_EQ(row(nullptr, 10, 0, 3), "#...");
    drawLine(nullptr, -1.5, 11, 20, 11, ink, 0x1000);
    // -1.5 goes to -2, so step 3 lands on x = 1.
    EXPECT_EQ(row(nullptr, 11, 0, 3), ".#..");
    // getPixel rounds the same way.
    EXPECT_EQ(getPixel(nullptr, -0.4, 10), ink);
    // -0.5 goes to -1, which is off the screen and reads 0, while -0.4 goes to 0 and finds the
    // pixel.
    EXPECT_EQ(getPixel(nullptr, -0.5, 10), 0u);
    EXPECT_EQ(getPixel(nullptr, 1.5, 11), paper);
    EXPECT_EQ(getPixel(nullptr, 1.49, 11), ink);
}

TEST_F(Drawing, BoxesTakeTheirCornersInEitherOrder) {
    const std::vector<std::string> outline = {"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"};
    const std::vector<std::string> filled = {"......", ".####.", ".####.", ".####.", ".####.", "......"};
    // The same box named from each of its four corners. Corners are included, so 1 to 4 is 4
    // pixels a side, and the window 0..5 leaves a margin of one pixel to show any overshoot.
    const int corners[][4] = {{1, 1, 4, 4}, {4, 4, 1, 1}, {4, 1, 1, 4}, {1, 4, 4, 1}};
    for (const auto& c : corners) {
        fillBox(nullptr, 0, 0, 63, 47, paper);
        drawBox(nullptr, c[0], c[1], c[2], c[3], ink);
        EXPECT_EQ(rows(nullptr, 0, 5, 0, 5), outline) << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
        fillBox(nullptr, 0, 0, 63, 47, paper);
        fillBox(nullptr, c[0], c[1], c[2], c[3], ink);
        EXPECT_EQ(rows(nullptr, 0, 5, 0, 5), filled) << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
    }
}

TEST_F(Drawing, CirclesFollowTheMidpointRule) {
    fillCircle(nullptr, 10, 10, 3, ink);
    const std::vector<std::string> disc = {
        ".........", "...###...", "..#####..", ".#######.", ".#######.",
        ".#######.", "..#####..", "...###...", ".........",
    };
    EXPECT_EQ(rows(nullptr, 6, 14, 6, 14), disc);
    // The row widths add up to 37 pixels, so nothing may lie outside the 9 by 9 window.
    EXPECT_EQ(countColour(nullptr, ink), 3 + 5 + 7 + 7 + 7 + 5 + 3);
    // A real centre rounds like every coordinate; r <= 0 draws nothing.
    fillBox(nullptr, 0, 0, 63, 47, paper);
    fillCircle(nullptr, 29.5, 9.5, 3, ink);
    // The centre (29.5, 9.5) rounds to (30, 10), so the same disc appears 20 pixels to the right.
    EXPECT_EQ(rows(nullptr, 6, 14, 26, 34), disc);
    fillBox(nullptr, 0, 0, 63, 47, paper);
    for (const double r : {0.0, -1.0, -0.5}) fillCircle(nullptr, 20, 20, r, ink);
    EXPECT_EQ(countColour(nullptr, ink), 0);
    // A radius of 0.2 is above 0 and so still paints the centre pixel, although it would round to
    // 0.
    fillCircle(nullptr, 20, 20, 0.2, ink);
    EXPECT_EQ(countColour(nullptr, ink), 1);
}

TEST_F(Drawing, ClipLimitsEveryOperationUntilItIsReset) {
    setClip(2, 3, 5, 6);
    fillBox(nullptr, -100, -100, 100, 100, ink);
    // Both edges of the clip belong to it: x 2..5 and y 3..6 make 4 by 4 pixels.
    EXPECT_EQ(countColour(nullptr, ink), 4 * 4);
    EXPECT_EQ(getPixel(nullptr, 2, 3), ink);
    EXPECT_EQ(getPixel(nullptr, 5, 6), ink);
    EXPECT_EQ(getPixel(nullptr, 6, 6), paper);
    // The same absolute rectangle holds on an image, for every operation.
    ImagePtr image(createImage(20, 20, paper, 32));
    fillCircle(image.get(), 4, 4, 10, ink);
    drawLine(image.get(), 0, 0, 19, 19, ink);
    drawText(image.get(), 0, 0, "\xDB\xDB", ink);  // full blocks
    setPixel(image.get(), 10, 10, ink);
    // The circle alone fills the 16 clipped pixels. The line, the text and the pixel at (10, 10)
    // all reach outside the clip and must add nothing.
    EXPECT_EQ(countColour(image.get(), ink), 16);
    resetClip();
    fillBox(nullptr, -100, -100, 100, 100, ink);
    EXPECT_EQ(countColour(nullptr, ink), 64 * 48);
    // A clip reaching past the target is cut to its bounds.
    setClip(-50, -50, 500, 500);
    fillBox(image.get(), -100, -100, 100, 100, 0xFF00FF00);
    EXPECT_EQ(countColour(image.get(), 0xFF00FF00), 400);
}

TEST_F(Drawing, PutImageAlphaMovesEachColourChannelTowardTheSource) {
    struct Case {
        Argb32 source, destination;
    };
    // Channels chosen so that truncation instead of floor would differ.
    const Case cases[] = {
        {0x80FF0000, 0xFF0000FF}, {0x01000000, 0xFFC9C9C9}, {0xFF102030, 0xFF405060},
        {0x00FFFFFF, 0xFF112233}, {0x40806040, 0x7F204080}, {0xC8000000, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        // The source goes to x = 1 of a target 4 wide, so pixels 0 and 2 show whether a neighbour
        // was touched.
        ImagePtr target(createImage(4, 1, c.destination, 32));
        ImagePtr source(createImage(1, 1, c.source, 32));
        putImageAlpha(target.get(), 1, 0, source.get());
        const int a = static_cast<int>(c.source >> 24);
        // The destination keeps its own alpha, 0x7F in one case; the source's alpha only sets how
        // far the colours move.
        Argb32 expected = c.destination & 0xFF000000;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int s = static_cast<int>((c.source >> shift) & 255),
                      d = static_cast<int>((c.destination >> shift) & 255);
            const int delta = (s - d) * a;
            // Integer division cuts toward zero, so a negative delta needs its own form to round
            // down. Black at alpha 200 over 255 gives -51000, floored to -200, and the channel
            // becomes 55; cutting would give -199 and 56.
            const int floored = delta >= 0 ? delta / 256 : -((-delta + 255) / 256);
            // The sum stays between 0 and 255, as the step never goes past the source, so no
            // channel spills into the next.
            expected |= static_cast<Argb32>(d + floored) << shift;
        }
        EXPECT_EQ(getPixel(target.get(), 1, 0), expected) << std::hex << c.source << " over " << c.destination;
        EXPECT_EQ(getPixel(target.get(), 0, 0), c.destination);
        EXPECT_EQ(getPixel(target.get(), 2, 0), c.destination);
    }
    // Hand-checked: 0xC9 - 1 by alpha 1 floors to 0xC8; red 255 at alpha 128 over 0 gives 127.
    ImagePtr grey(createImage(1, 1, 0xFFC9C9C9, 32));
    ImagePtr faint(createImage(1, 1, 0x01000000, 32));
    putImageAlpha(grey.get(), 0, 0, faint.get());
    EXPECT_EQ(getPixel(grey.get(), 0, 0), 0xFFC8C8C8u);
}

TEST_F(Drawing, PutImageAlphaStopsAtTheClipEdge) {
    ImagePtr icon(createImage(6, 4, 0xFFFFFFFF, 32));
    setPixel(icon.get(), 0, 0, 0x00FFFFFF);  // fully transparent corner
    constexpr Argb32 blended = 0xFFFEFEFE;   // alpha 255 moves 255/256 of the way
    setClip(12, 11, 14, 30);
    putImageAlpha(nullptr, 10.4, 10, icon.get());  // covers x 10..15, y 10..13
    resetClip();
    for (int y = 9; y <= 14; ++y)
        for (int x = 9; x <= 16; ++x) {
            // The visible part is the overlap of clip and icon: the clip bounds x to 12..14 and
            // starts y at 11, while the icon itself ends at y 13.
            const bool inside = x >= 12 && x <= 14 && y >= 11 && y <= 13;
            EXPECT_EQ(getPixel(nullptr, x, y), inside ? blended : paper) << x << "," << y;
        }
    // Partly off the screen: nothing outside it is touched.
    putImageAlpha(nullptr, 60, -2, icon.get());
    // Placed at (60, -2), the 6 by 4 icon covers x 60..65 and y -2..1. Only x 60..63 in rows 0 and
    // 1 is on the screen, so row 2 stays paper.
    EXPECT_EQ(getPixel(nullptr, 63, 0), blended);
    EXPECT_EQ(getPixel(nullptr, 60, 0), blended);
    EXPECT_EQ(getPixel(nullptr, 60, 2), paper);
    // Sources that are not 32 bits draw nothing.
    ImagePtr small(createImage(2, 2, 0xFFFFFFFF, 16));
    fillBox(nullptr, 0, 0, 63, 47, paper);
    putImageAlpha(nullptr, 0, 0, small.get());
    putImageAlpha(nullptr, 0, 0, nullptr);
    // Neither the 16-bit source nor the null one may change a single pixel.
    EXPECT_EQ(countColour(nullptr, paper), 64 * 48);
}

TEST_F(Drawing, TextPaintsOnlyTheGlyphsSetPixels) {
    constexpr Argb32 background = 0xFF0000FF;
    fillBox(nullptr, 0, 0, 63, 47, background);
    drawText(nullptr, 3, 2, "A ", ink);
    const std::uint8_t* glyph = glyph8x16('A');
    int set = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            // A glyph is 16 bytes, one for each row from the top, with bit 7 as the leftmost
            // pixel.
            const bool bit = (glyph[y] >> (7 - x)) & 1;
            set += bit;
            EXPECT_EQ(getPixel(nullptr, 3 + x, 2 + y), bit ? ink : background) << x << "," << y;
        }
    // Keeps the comparison from passing on an empty glyph, where every pixel would simply be
    // background.
    EXPECT_GT(set, 10);
    EXPECT_EQ(countColour(nullptr, ink), set);  // the blank painted nothing
    // The next cell starts 8 pixels on.
    drawText(nullptr, 20, 20, "\xDB\xDB", ink);
    // Two full blocks fill x 20..35 without a gap; x 19 and 36 on either side stay free.
    EXPECT_EQ(row(nullptr, 25, 19, 36), ".################.");
}

TEST_F(Drawing, ColoursAreStoredAtTheTargetsDepth) {
    // RGB565 of 0x123456: red 0x12 >> 3, green 0x34 >> 2, blue 0x56 >> 3.
    const std::pair<int, Argb32> cases[] = {{32, 0x80123456}, {16, 0x11AA}, {8, 0x56}};
    // getPixel gives the stored form, not a colour widened again. At 16 bits the parts are 2, 13
    // and 10, so 2 << 11 | 13 << 5 | 10 is 0x11AA; at 8 bits the low byte stays; at 32 bits the
    // alpha 0x80 is kept too.
    for (const auto& [depth, expected] : cases) {
        ImagePtr image(createImage(8, 8, 0, depth));
        setPixel(image.get(), 1, 1, 0x80123456);
        fillBox(image.get(), 3, 3, 4, 4, 0x80123456);
        drawLine(image.get(), 0, 7, 7, 7, 0x80123456);
        EXPECT_EQ(getPixel(image.get(), 1, 1), expected) << depth;
        EXPECT_EQ(getPixel(image.get(), 4, 4), expected) << depth;
        EXPECT_EQ(getPixel(image.get(), 7, 7), expected) << depth;
        EXPECT_EQ(getPixel(image.get(), 2, 2), 0u) << depth;
        EXPECT_EQ(getPixel(image.get(), 8, 1), 0u) << "outside the image reads 0";
    }
}

TEST_F(Drawing, NothingIsWrittenIntoTheRowPadding) {
    // Width 3 leaves padding in every row: it keeps its fill whatever is drawn.
    for (const int depth : {8, 16, 32}) {
        ImagePtr image(createImage(3, 4, 0xFF0A0B0C, depth));
        const ImageInfo info = imageInfo(image.get());
        // A copy of all rows with their padding, taken before drawing: pitch is the distance in
        // bytes from one row to the next.
        const std::vector<std::uint8_t> before(info.pixels, info.pixels + info.pitch * info.height);
        fillBox(image.get(), -10, -10, 10, 10, ink);
        drawLine(image.get(), -5, 1, 40, 1, ink);
        drawBox(image.get(), -1, -1, 3, 4, ink);
        fillCircle(image.get(), 1, 1, 9, ink);
        drawText(image.get(), -4, -1, "\xDB\xDB", ink);
        // Worked out without a bounds check, x = 3 would fall just behind the pixels of row 0, and
        // x = -1 in row 1 on the last bytes of row 0, so both would hit padding.
        setPixel(image.get(), 3, 0, ink);
        setPixel(image.get(), -1, 1, ink);
        for (int y = 0; y < info.height; ++y)
            for (int b = 3 * info.bytesPerPixel; b < info.pitch; ++b)
                EXPECT_EQ(info.pixels[y * info.pitch + b], before[y * info.pitch + b]) << depth << " row " << y;
    }
}

// A plain TEST, because the Drawing fixture would open a screen. headlessReset drops one left
// open, and each call with a null target must then do nothing.
TEST(DrawingWithoutScreen, DrawsNothingAndReadsZero) {
    headlessReset();
    drawLine(nullptr, 0, 0, 10, 10, ink);
    fillBox(nullptr, 0, 0, 10, 10, ink);
    fillCircle(nullptr, 5, 5, 3, ink);
    drawText(nullptr, 0, 0, "A", ink);
    setPixel(nullptr, 1, 1, ink);
    EXPECT_EQ(getPixel(nullptr, 1, 1), 0u);
    EXPECT_EQ(screenWidth(), 0);
}

}  // namespace
