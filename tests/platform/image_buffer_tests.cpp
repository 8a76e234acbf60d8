// Image buffers: pitch, fills at every depth, the cases that give no image,
// the information query and the palette.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

// The caller owns what createImage returns. Holding it in a unique_ptr with this deleter releases
// it even when a failed ASSERT leaves the test early.
struct ImageDeleter {
    void operator()(ImageBuffer* image) const { destroyImage(image); }
};
using ImagePtr = std::unique_ptr<ImageBuffer, ImageDeleter>;

class ImageBuffers : public ::testing::Test {
protected:
    void SetUp() override {
        headlessReset();
        // createImage gives nothing without an open screen, so the tests here depend on this call.
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(openScreen(32, 16));
    }
    void TearDown() override { headlessReset(); }
};

// Width times bytes per pixel, rounded up: 17 bytes become 32, nine 16-bit pixels take 18 and
// become 32, and sixty 32-bit pixels take 240, which stays. Depth 0 gives the 32-bit layout.
TEST_F(ImageBuffers, PitchIsTheRowRoundedUpToSixteenBytes) {
    struct Case {
        int width, depth, bytesPerPixel, pitch;
    };
    const Case cases[] = {
        {1, 8, 1, 16},  {16, 8, 1, 16}, {17, 8, 1, 32}, {8, 16, 2, 16},   {9, 16, 2, 32},
        {3, 32, 4, 16}, {4, 32, 4, 16}, {5, 32, 4, 32}, {60, 32, 4, 240}, {5, 0, 4, 32},
    };
    for (const auto& c : cases) {
        ImagePtr image(createImage(c.width, 3, std::nullopt, c.depth));
        ASSERT_NE(image, nullptr) << c.width << " at " << c.depth;
        const ImageInfo info = imageInfo(image.get());
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, 3);
        EXPECT_EQ(info.bytesPerPixel, c.bytesPerPixel) << c.depth;
        EXPECT_EQ(info.pitch, c.pitch) << c.width << " at " << c.depth;
        EXPECT_EQ(info.pixels, image->pixels);
    }
}

// Patterns list the low byte first. Without a colour the fill is 0xFFFF00FF at 32 bits, 0xF81F at
// 16 and 0 at 8. With one, depth 8 keeps the lowest byte of the colour.
TEST_F(ImageBuffers, EveryByteOfEveryRowHoldsTheFill) {
    struct Case {
        int depth;
        std::optional<Argb32> colour;
        std::vector<std::uint8_t> pattern;  // repeated through each whole row
    };
    const Case cases[] = {
        {32, 0x11223344, {0x44, 0x33, 0x22, 0x11}},
        {32, std::nullopt, {0xFF, 0x00, 0xFF, 0xFF}},
        {0, 0x80FEDCBA, {0xBA, 0xDC, 0xFE, 0x80}},
        // 0xFF123456 keeps red 0x12 >> 3, green 0x34 >> 2, blue 0x56 >> 3: 0x11AA.
        {16, 0xFF123456, {0xAA, 0x11}},
        {16, 0xFF000000, {0x00, 0x00}},
        {16, std::nullopt, {0x1F, 0xF8}},
        {8, 0xFF123456, {0x56}},
        {8, std::nullopt, {0x00}},
    };
    for (const auto& c : cases) {
        ImagePtr image(createImage(5, 3, c.colour, c.depth));
        ASSERT_NE(image, nullptr);
        const ImageInfo info = imageInfo(image.get());
        // Runs over the pitch and not the width, so the padding is checked too: five 32-bit pixels
        // fill 20 bytes of a 32-byte row. Pattern lengths of 1, 2 and 4 divide the pitch, so the
        // pattern starts afresh with each row.
        for (int y = 0; y < info.height; ++y)
            for (int b = 0; b < info.pitch; ++b)
                ASSERT_EQ(info.pixels[y * info.pitch + b], c.pattern[b % c.pattern.size()])
                    << "depth " << c.depth << " row " << y << " byte " << b;
    }
}

TEST_F(ImageBuffers, NoImageForABadSizeOrDepth) {
    // The last two sizes are positive but overflow 32-bit arithmetic: 2 to the 20th squared is 2
    // to the 40th, and 2147483647 cannot be rounded up to a multiple of sixteen.
    const int sizes[][2] = {{0, 5}, {5, 0}, {-1, 5}, {5, -3}, {0, 0}, {1 << 20, 1 << 20}, {2147483647, 1}};
    for (const auto& size : sizes)
        for (const int depth : {0, 8, 16, 32})
            EXPECT_EQ(createImage(size[0], size[1], std::nullopt, depth), nullptr)
                << size[0] << " x " << size[1] << " at " << depth;
    for (const int depth : {1, 4, 15, 24, 64, -8}) EXPECT_EQ(createImage(4, 4, 0xFF000000, depth), nullptr) << depth;
}

TEST(ImageBuffersWithoutScreen, NoImageWhileNoScreenIsOpen) {
    // This test does not use the fixture, which would open a screen, so it resets the backend
    // itself here and at its end.
    headlessReset();
    for (const int depth : {0, 8, 16, 32}) EXPECT_EQ(createImage(4, 4, std::nullopt, depth), nullptr);
    // After the screen has gone back to plain text, again none.
    ASSERT_TRUE(openScreen(16, 16));
    ImagePtr image(createImage(4, 4));
    EXPECT_NE(image, nullptr);
    openMessageScreen(MessageScreen::plainText);
    EXPECT_EQ(createImage(4, 4), nullptr);
    // An image made earlier still lives and can be drawn on.
    fillBox(image.get(), 0, 0, 3, 3, 0xFF00FF00);
    EXPECT_EQ(getPixel(image.get(), 3, 3), 0xFF00FF00u);
    headlessReset();
}

TEST_F(ImageBuffers, MissingImageInfoIsAllMinusOne) {
    // A missing image is told apart by -1, which no real image can have as its size.
    const ImageInfo info = imageInfo(nullptr);
    EXPECT_EQ(info.width, -1);
    EXPECT_EQ(info.height, -1);
    EXPECT_EQ(info.bytesPerPixel, -1);
    EXPECT_EQ(info.pitch, -1);
    EXPECT_EQ(info.pixels, nullptr);
    destroyImage(nullptr);  // harmless
}

TEST_F(ImageBuffers, PaletteKeepsTwoHundredFiftySixEntries) {
    // Red, green and blue get different values, so swapped channels would show. Entry 10, for
    // instance, holds 10, 245 and 5.
    for (int i = 0; i < 256; ++i) setPaletteEntry(i, i, 255 - i, i / 2);
    // Reads after all the writes are done, so a write that spilled into another entry would be
    // found.
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry entry = getPaletteEntry(i);
        EXPECT_EQ(entry.red, i);
        EXPECT_EQ(entry.green, 255 - i);
        EXPECT_EQ(entry.blue, i / 2);
    }
    // Indexes outside the table are ignored and read as black.
    setPaletteEntry(256, 1, 2, 3);
    setPaletteEntry(-1, 1, 2, 3);
    EXPECT_EQ(getPaletteEntry(256).red, 0);
    EXPECT_EQ(getPaletteEntry(-1).green, 0);
    // An index of -1 wrapped round to 255 would have set this red to 1.
    EXPECT_EQ(getPaletteEntry(255).red, 255);
    // No visible effect on the 32-bit screen.
    fillBox(nullptr, 0, 0, 31, 15, 0xFF000005);
    // The pixel's low byte is 5, the entry changed here, so a screen that looked its colours up in
    // the palette would show another colour.
    setPaletteEntry(5, 200, 200, 200);
    EXPECT_EQ(getPixel(nullptr, 0, 0), 0xFF000005u);
}

}  // namespace
