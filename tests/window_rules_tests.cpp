// The window backends' shared rules: message-screen enlargement and which
// surfaces are shown.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "platform/common/window_rules.h"

TEST(WindowRules, OnlySmallMessageScreensAreEnlarged) {
    // 320 and 321 sit on either side of the limit: the doubling still applies at 320 and ends one
    // pixel later.
    for (const auto& [width, scale] : {std::pair{320, 2}, {200, 2}, {321, 1}, {640, 1}, {1024, 1}})
        EXPECT_EQ(messageScreenScale(width), scale) << "width " << width;
}

TEST(WindowRules, OnlySurfacesWithFourBytePixelsArePresented) {
    // Two rows of 16 bytes fill the array exactly. The pitch stays the same for every depth, so
    // only bytesPerPixel varies in the loop.
    std::uint8_t pixels[32] = {};
    ImageBuffer surface;
    surface.width = surface.height = 2;
    surface.pitch = 16;
    surface.pixels = pixels;
    for (const auto& [bytes, shown] : {std::pair{4, true}, {1, false}, {2, false}, {3, false}}) {
        surface.bytesPerPixel = bytes;
        EXPECT_EQ(presentableSurface(surface), shown) << bytes << " bytes per pixel";
    }
    // The accepted depth is restored so that the null pixels alone can cause the refusal.
    surface.bytesPerPixel = 4;
    surface.pixels = nullptr;
    EXPECT_FALSE(presentableSurface(surface));
}
