// The shared drawing layer as the Windows build compiles it, on an in-memory
// screen surface (no window): images, lines, discs, text, alpha and the clip.
#include <vector>

#include "platform/common/backend.h"
#include "platform/platform.h"
#include "tests/win32/check.h"

namespace {

constexpr Argb32 black = 0xFF000000;
constexpr Argb32 white = 0xFFFFFFFF;

// A fresh 64 x 48 screen surface cleared to black, without any window.
void freshScreen() {
    resetCommonState();
    resetScreenSurface(64, 48);
    fillBox(nullptr, 0, 0, 63, 47, black);
}

int rowCount(int y, Argb32 colour) {
    int count = 0;
    for (int x = 0; x < 64; ++x) count += getPixel(nullptr, x, y) == colour;
    return count;
}

}  // namespace

WIN_TEST(imagesHaveTheirDepthPitchAndFill) {
    resetCommonState();
    CHECK(createImage(4, 4) == nullptr);  // no screen yet
    resetScreenSurface(64, 48);
    struct Case {
        int width, depth;
        std::optional<Argb32> colour;
        int bytesPerPixel, pitch;
        Argb32 firstPixel;
    };
    const std::vector<Case> cases = {
        {10, 32, 0x80123456, 4, 48, 0x80123456},
        {10, 16, 0xFFFF0000, 2, 32, 0xF800},
        {10, 8, 0x12345678, 1, 16, 0x78},
        {3, 32, std::nullopt, 4, 16, keyColour},
        {9, 16, std::nullopt, 2, 32, keyColour16},
        {17, 8, std::nullopt, 1, 32, keyColour8},
        {5, 0, 0xFF00FF00, 4, 32, 0xFF00FF00},
    };
    for (const Case& test : cases) {
        ImageBuffer* image = createImage(test.width, 3, test.colour, test.depth);
        CHECK(image != nullptr);
        if (!image) continue;
        const ImageInfo info = imageInfo(image);
        CHECK_EQ(info.bytesPerPixel, test.bytesPerPixel);
        CHECK_EQ(info.pitch, test.pitch);
        CHECK_EQ(getPixel(image, test.width - 1, 2), test.firstPixel);
        // Every byte of every row is filled, padding included.
        CHECK_EQ(info.pixels[info.pitch * 3 - 1], info.pixels[info.pitch - 1]);
        destroyImage(image);
    }
    CHECK(createImage(0, 3) == nullptr);
    CHECK_EQ(imageInfo(nullptr).width, -1);
    releaseScreenSurface();
}

WIN_TEST(discsLinesAndBoxesLandOnTheirPixels) {
    freshScreen();
    fillCircle(nullptr, 10, 10, 3, white);
    const int widths[] = {3, 5, 7, 7, 7, 5, 3};
    for (int row = 0; row < 7; ++row) CHECK_EQ(rowCount(7 + row, white), widths[row]);
    CHECK_EQ(rowCount(6, white), 0);
    CHECK_EQ(rowCount(14, white), 0);

    // A dashed line: bit 15 first, both end points included.
    freshScreen();
    drawLine(nullptr, 0, 20, 19, 20, white, 0xF0F0);
    std::string pattern;
    for (int x = 0; x < 21; ++x) pattern += getPixel(nullptr, x, 20) == white ? '#' : '.';
    CHECK_EQ(pattern, std::string("####....####....####."));

    // Halves round away from zero; boxes take both corners in either order.
    freshScreen();
    setPixel(nullptr, 2.5, 3.5, white);
    CHECK_EQ(getPixel(nullptr, 3, 4), white);
    fillBox(nullptr, 30, 30, 20, 25, white);
    CHECK_EQ(rowCount(25, white), 11);
    CHECK_EQ(rowCount(30, white), 11);
    CHECK_EQ(rowCount(31, white), 0);
    CHECK_EQ(getPixel(nullptr, 100, 100), Argb32{0});
}

WIN_TEST(textPaintsOnlyTheGlyphsPixels) {
    freshScreen();
    fillBox(nullptr, 0, 0, 15, 15, 0xFF0000FF);
    drawText(nullptr, 0, 0, "A\x82", white);
    for (int cell = 0; cell < 2; ++cell) {
        const std::uint8_t* rows = glyph8x16(cell == 0 ? 'A' : 0x82);
        bool matches = true;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool set = rows[y] & (0x80 >> x);
                matches = matches && getPixel(nullptr, cell * 8 + x, y) == (set ? white : 0xFF0000FF);
            }
        CHECK(matches);
    }
}

WIN_TEST(alphaCopyMovesEachChannelByFloor) {
    freshScreen();
    fillBox(nullptr, 0, 0, 63, 47, 0xFF10FF00);
    ImageBuffer* image = createImage(2, 1, 0x80FF0010, 32);
    CHECK(image != nullptr);
    if (!image) return;
    setPixel(image, 1, 0, 0x00FFFFFF);  // alpha 0: no change
    putImageAlpha(nullptr, 5, 5, image);
    // red 0x10 + floor((0xFF - 0x10) * 128 / 256) = 0x87; green 0xFF + floor(-255 / 2) = 0x7F;
    // blue 0 + floor(16 * 128 / 256) = 8; the destination keeps its alpha.
    CHECK_EQ(getPixel(nullptr, 5, 5), Argb32{0xFF877F08});
    CHECK_EQ(getPixel(nullptr, 6, 5), Argb32{0xFF10FF00});

    // The clip limits it, edges included.
    fillBox(nullptr, 0, 0, 63, 47, 0xFF10FF00);
    setClip(6, 0, 63, 47);
    putImageAlpha(nullptr, 5, 5, image);
    CHECK_EQ(getPixel(nullptr, 5, 5), Argb32{0xFF10FF00});
    fillBox(nullptr, 0, 10, 63, 10, white);
    CHECK_EQ(rowCount(10, white), 58);
    resetClip();
    destroyImage(image);
    releaseScreenSurface();
}
