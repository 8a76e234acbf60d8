// The pixel-format converters and the 3-3-2 palette.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "image/pixel_convert.h"
#include "tests/image/image_test_helpers.h"

using namespace imagetest;

namespace {

// Builds small images pixel by pixel with makeImage, passes them to a converter, and compares the
// result with values worked out by hand or recomputed in the test. Colours are Argb32 values, with
// alpha in the top byte, while palettes are flat byte lists holding blue, green and red for each
// entry. Converters hand back a raw pointer that ImagePtr takes over and destroys, so a null
// result must be asserted before its pixels are read. A screen must be open before images are
// made, which the fixture sees to; if that fails, GoogleTest skips the test body.
class PixelConvert : public ::testing::Test {
protected:
    void SetUp() override { ensureScreen(); }
};

// With a width of 256 the value v lands at column v % 256 of row v / 256, so in the list from
// pixelsOf the position is again the RGB565 value itself.
std::vector<std::uint32_t> every16BitValue() {
    std::vector<std::uint32_t> values(65536);
    for (std::uint32_t v = 0; v < 65536; ++v) values[v] = v;
    return values;
}

TEST_F(PixelConvert, SixteenToThirtyTwo) {
    // Each field is shifted up and its low bits stay zero, so full white gives F8 FC F8 and not FF
    // FF FF. 0x0821 has the lowest bit of each field set: red 1 * 8, green 1 * 4, blue 1 * 8,
    // hence 080408. Alpha comes out as FF.
    const std::vector<std::pair<std::uint16_t, Argb32>> cases = {
        {0xFFFF, 0xFFF8FCF8}, {0xF800, 0xFFF80000}, {0x07E0, 0xFF00FC00},
        {0x001F, 0xFF0000F8}, {0x0000, 0xFF000000}, {0x0821, 0xFF080408},
    };
    for (const auto& [value, expected] : cases) {
        ImagePtr source = makeImage(16, 1, 1, {value});
        ImagePtr result(convert16To32(source.get()));
        ASSERT_TRUE(result);
        EXPECT_EQ(imageInfo(result.get()).bytesPerPixel, 4);
        EXPECT_EQ(pixel32(result.get(), 0, 0), expected) << std::hex << value;
    }
}

TEST_F(PixelConvert, ThirtyTwoToSixteen) {
    // Low bits are cut off, not rounded: 7, 3 and 7 all fall to 0, while 8, 4 and 8 give 1 in each
    // field. Alpha has no influence. For 0xFF8040C0 the fields are 0x80 >> 3 = 16, 0x40 >> 2 = 16
    // and 0xC0 >> 3 = 24, packed as 0x8000 + 0x0200 + 0x0018 = 0x8218.
    const std::vector<std::pair<Argb32, std::uint16_t>> cases = {
        {0xFFFFFFFF, 0xFFFF}, {0x00080408, 0x0821}, {0x00070307, 0x0000}, {0x12FF0000, 0xF800},
        {0xFF00FF00, 0x07E0}, {0xFF0000FF, 0x001F}, {0xFF8040C0, 0x8218},
    };
    for (const auto& [value, expected] : cases) {
        ImagePtr source = makeImage(32, 1, 1, {value});
        ImagePtr result(convert32To16(source.get()));
        ASSERT_TRUE(result);
        EXPECT_EQ(imageInfo(result.get()).bytesPerPixel, 2);
        EXPECT_EQ(pixel16(result.get(), 0, 0), expected) << std::hex << value;
    }
}

TEST_F(PixelConvert, EveryRgb565ValueBothWays) {
    ImagePtr source = makeImage(16, 256, 256, every16BitValue());
    ImagePtr wide(convert16To32(source.get()));
    ASSERT_TRUE(wide);
    const std::vector<std::uint32_t> colours = pixelsOf(wide.get());
    for (std::uint32_t v = 0; v < 65536; ++v) {
        const Argb32 c = colours[v];
        ASSERT_EQ(c >> 24, 255u) << v;
        ASSERT_EQ((c >> 16) & 0xFF, (v >> 11) * 8) << v;
        ASSERT_EQ((c >> 8) & 0xFF, ((v >> 5) & 63) * 4) << v;
        ASSERT_EQ(c & 0xFF, (v & 31) * 8) << v;
    }
    // Widening leaves the lower bits zero and narrowing drops just those bits, so the round trip
    // has to be exact for all 65536 values.
    ImagePtr narrow(convert32To16(wide.get()));
    ASSERT_TRUE(narrow);
    EXPECT_EQ(pixelsOf(narrow.get()), every16BitValue());
    EXPECT_EQ(pixelsOf(source.get()), every16BitValue()) << "the source changed";
}

TEST_F(PixelConvert, EightToThirtyTwo) {
    Palette palette;
    std::vector<std::uint32_t> indexes;
    for (int i = 0; i < 256; ++i) {
        // Green wraps at 256 through the cast, so the three channels differ in pattern and a
        // swapped channel shows up.
        palette.insert(palette.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3),
                                       static_cast<std::uint8_t>(255 - i)});
        // Indexes run backwards so that a pixel's position differs from its index. Position 0
        // holds index 255, whose entry is blue 255, green 765 - 512 = 253, red 0, so 0xFF00FDFF is
        // expected.
        indexes.push_back(static_cast<std::uint32_t>(255 - i));
    }
    ImagePtr source = makeImage(8, 16, 16, indexes);
    ImagePtr result(convert8To32(source.get(), palette));
    ASSERT_TRUE(result);
    const std::vector<std::uint32_t> colours = pixelsOf(result.get());
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t p = indexes[static_cast<std::size_t>(i)];
        const Argb32 expected = 0xFF000000u | (static_cast<Argb32>(palette[3 * p + 2]) << 16) |
                                (static_cast<Argb32>(palette[3 * p + 1]) << 8) | palette[3 * p];
        EXPECT_EQ(colours[static_cast<std::size_t>(i)], expected) << "index " << p;
    }
}

TEST_F(PixelConvert, Palette332) {
    const Palette palette = makePalette332();
    ASSERT_EQ(palette.size(), 768u);
    // Blue has two bits at the top of the index, green three in the middle and red three at the
    // bottom. The levels are n * 255 / 3 and n * 255 / 7 rounded to the nearest: 2 * 255 / 7 =
    // 72.86 becomes 73.
    const int blueLevels[] = {0, 85, 170, 255};
    const int levels[] = {0, 36, 73, 109, 146, 182, 218, 255};
    for (int index = 0; index < 256; ++index) {
        EXPECT_EQ(palette[3 * index], blueLevels[index >> 6]) << index;
        EXPECT_EQ(palette[3 * index + 1], levels[(index >> 3) & 7]) << index;
        EXPECT_EQ(palette[3 * index + 2], levels[index & 7]) << index;
    }
}

TEST_F(PixelConvert, NearestPaletteEntry) {
    const Palette palette = makePalette332();
    // 0xFF123456 is red 18, green 52, blue 86. Entry 72 (blue 85, green 36, red 0) is 1 + 16 + 18
    // = 35 away, and entry 73 with red 36 is just as far, so the lower index wins. The zero alpha
    // of 0x00FF0000 must not matter.
    const std::vector<std::pair<Argb32, std::uint8_t>> cases = {
        {0xFFFFFFFF, 255}, {0xFF000000, 0}, {0x00FF0000, 7}, {0xFF123456, 72}, {0xFF0000FF, 192}, {0xFF00FF00, 56},
    };
    for (const auto& [colour, index] : cases) {
        ImagePtr source = makeImage(32, 1, 1, {colour});
        ImagePtr result(convert32To8(source.get(), palette));
        ASSERT_TRUE(result);
        EXPECT_EQ(imageInfo(result.get()).bytesPerPixel, 1);
        EXPECT_EQ(pixel8(result.get(), 0, 0), index) << std::hex << colour;
    }
    // Every entry's own colour (with any alpha) finds that entry.
    std::vector<std::uint32_t> own;
    // No two entries of this palette share a colour, so each pixel has a single match at distance
    // 0. Using k as alpha gives every pixel another alpha value.
    for (std::uint32_t k = 0; k < 256; ++k)
        own.push_back((k << 24) | (static_cast<std::uint32_t>(palette[3 * k + 2]) << 16) |
                      (static_cast<std::uint32_t>(palette[3 * k + 1]) << 8) | palette[3 * k]);
    ImagePtr source = makeImage(32, 16, 16, own);
    ImagePtr result(convert32To8(source.get(), palette));
    ASSERT_TRUE(result);
    const std::vector<std::uint32_t> got = pixelsOf(result.get());
    for (std::uint32_t k = 0; k < 256; ++k) EXPECT_EQ(got[k], k);
}

TEST_F(PixelConvert, TiesGoToTheLowestIndex) {
    // All entries equal: index 0 everywhere.
    ImagePtr source = makeImage(32, 3, 1, {0xFFFFFFFF, 0xFF000000, 0xFF808080});
    ImagePtr same(convert32To8(source.get(), Palette(768, 0x40)));
    ASSERT_TRUE(same);
    EXPECT_EQ(pixelsOf(same.get()), (std::vector<std::uint32_t>{0, 0, 0}));
    // Entries 9 and 200 equally near (50), every other one farther: 9 wins.
    Palette palette(768, 0);
    palette[3 * 9] = 100;    // blue 100: 20 from 120, plus 30 of green
    palette[3 * 200] = 140;  // blue 140: the same 50
    // Entry 201 would win if blue alone were compared. The entries left black are 120 + 30 = 150
    // away.
    palette[3 * 201] = 120;  // blue exact, but green 90: distance 60
    palette[3 * 201 + 1] = 90;
    ImagePtr pixel = makeImage(32, 1, 1, {0xFF001E78});  // green 30, blue 120
    ImagePtr result(convert32To8(pixel.get(), palette));
    ASSERT_TRUE(result);
    EXPECT_EQ(pixel8(result.get(), 0, 0), 9);
}

TEST_F(PixelConvert, WrongSourcesGiveNone) {
    ImagePtr image8 = makeImage(8, 2, 2, {0, 1, 2, 3});
    ImagePtr image16 = makeImage(16, 2, 2, {0, 1, 2, 3});
    ImagePtr image32 = makeImage(32, 2, 2, {0, 1, 2, 3});
    const Palette palette = makePalette332();
    // One byte short of 256 entries of three bytes, the closest wrong size from below.
    const Palette shortPalette(767, 0);
    EXPECT_EQ(convert16To32(nullptr), nullptr);
    EXPECT_EQ(convert16To32(image8.get()), nullptr);
    EXPECT_EQ(convert16To32(image32.get()), nullptr);
    EXPECT_EQ(convert32To16(nullptr), nullptr);
    EXPECT_EQ(convert32To16(image16.get()), nullptr);
    EXPECT_EQ(convert8To32(nullptr, palette), nullptr);
    EXPECT_EQ(convert8To32(image16.get(), palette), nullptr);
    EXPECT_EQ(convert8To32(image8.get(), shortPalette), nullptr);
    EXPECT_EQ(convert32To8(nullptr, palette), nullptr);
    EXPECT_EQ(convert32To8(image8.get(), palette), nullptr);
    EXPECT_EQ(convert32To8(image32.get(), shortPalette), nullptr);
}

TEST_F(PixelConvert, RowPaddingNeitherReadNorWritten) {
    // 3 pixels of 2 bytes in a 16-byte row: padding filled with 0xF81F by
    // createImage; a converter that read it would write extra pixels, one that
    // wrote it would change the new image's fill.
    ImagePtr source = makeImage(16, 3, 2, {1, 2, 3, 4, 5, 6});
    ImagePtr wide(convert16To32(source.get()));
    ASSERT_TRUE(wide);
    // The offset of 12 used below holds only for a pitch of 16, so the pitch is asserted first.
    const ImageInfo info = imageInfo(wide.get());
    ASSERT_EQ(info.pitch, 16);  // 12 bytes of pixels, 4 of padding
    for (int y = 0; y < 2; ++y) {
        const std::uint8_t* pad = info.pixels + y * info.pitch + 12;
        // The padding is as wide as one 32-bit pixel, read here low byte first; it must still be
        // opaque black in both rows.
        EXPECT_EQ(pad[0] | (pad[1] << 8) | (pad[2] << 16) | (static_cast<Argb32>(pad[3]) << 24), 0xFF000000u) << y;
    }
    ImagePtr back(convert32To16(wide.get()));
    ASSERT_TRUE(back);
    EXPECT_EQ(pixelsOf(back.get()), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    const ImageInfo backInfo = imageInfo(back.get());
    // Bytes 0 to 5 hold the three 16-bit pixels of a row; from byte 6 to the pitch the row must
    // still be zero.
    for (int y = 0; y < 2; ++y)
        for (int b = 6; b < backInfo.pitch; ++b) EXPECT_EQ(backInfo.pixels[y * backInfo.pitch + b], 0) << y << "," << b;
}

}  // namespace
