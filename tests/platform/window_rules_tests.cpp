// The window backends' shared rules: message-screen enlargement, which
// surfaces are shown, which rows a present sends and where a window goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>
#include <utility>

#include "platform/common/window_rules.h"

TEST(WindowRules, OnlySmallMessageScreensAreEnlarged) {
    for (const auto& [width, scale] : {std::pair{320, 2}, {200, 2}, {321, 1}, {640, 1}, {1024, 1}})
        EXPECT_EQ(messageScreenScale(width), scale) << "width " << width;
}

TEST(WindowRules, OnlySurfacesWithFourBytePixelsArePresented) {
    std::uint8_t pixels[32] = {};
    ImageBuffer surface;
    surface.width = surface.height = 2;
    surface.pitch = 16;
    surface.pixels = pixels;
    for (const auto& [bytes, shown] : {std::pair{4, true}, {1, false}, {2, false}, {3, false}}) {
        surface.bytesPerPixel = bytes;
        EXPECT_EQ(presentableSurface(surface), shown) << bytes << " bytes per pixel";
    }
    surface.bytesPerPixel = 4;
    surface.pixels = nullptr;
    EXPECT_FALSE(presentableSurface(surface));
}

// A 3 x 5 surface against a frame of a wider pitch: only the rows that
// differ are copied, and they come back as spans, top to bottom.
TEST(WindowRules, OnlyChangedRowsAreCopiedAndReported) {
    constexpr int width = 3, height = 5, pitch = 16, framePitch = 20;
    std::uint8_t pixels[pitch * height] = {};
    std::uint8_t frame[framePitch * height] = {};
    ImageBuffer surface{4, width, height, pitch, pixels};
    EXPECT_TRUE(copyChangedRows(surface, frame, framePitch).empty()) << "nothing changed";

    const auto paint = [&](int row, int column) { pixels[row * pitch + column * 4 + 1] = 0x7F; };
    paint(0, 0);
    paint(2, 2);  // its last pixel
    paint(3, 1);
    frame[4 * framePitch + 15] = 0x55;  // beyond the row's 12 bytes: not compared, kept
    const std::vector<RowSpan> spans = copyChangedRows(surface, frame, framePitch);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].first, 0);
    EXPECT_EQ(spans[0].count, 1);
    EXPECT_EQ(spans[1].first, 2);
    EXPECT_EQ(spans[1].count, 2);
    for (int row = 0; row < height; ++row)
        EXPECT_EQ(std::memcmp(frame + row * framePitch, pixels + row * pitch, width * 4), 0) << "row " << row;
    EXPECT_EQ(frame[4 * framePitch + 15], 0x55);
    EXPECT_TRUE(copyChangedRows(surface, frame, framePitch).empty()) << "the frame is up to date";

    surface.bytesPerPixel = 2;
    paint(4, 0);
    EXPECT_TRUE(copyChangedRows(surface, frame, framePitch).empty()) << "not a presentable surface";
}

TEST(WindowRules, WindowsAreCentredOrStartAtTheDesktopsCorner) {
    const struct {
        int areaStart, areaLength, windowLength, start;
    } cases[] = {
        {0, 1280, 1024, 128},                        // fits: centred
        {0, 1024, 1024, 0},                          // exactly
        {0, 1280, 1920, 0},                          // larger: at the corner, not at -320
        {0, 1024, 1080, 0},   {100, 800, 801, 100},  // a desktop that does not start at 0
        {100, 800, 400, 300}, {-1280, 1280, 2000, -1280},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowStart(c.areaStart, c.areaLength, c.windowLength), c.start)
            << c.areaStart << " " << c.areaLength << " " << c.windowLength;
}
