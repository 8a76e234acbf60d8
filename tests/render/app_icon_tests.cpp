// The Windows program's icon: the committed platform/win32/wrenbay.ico is
// what tools/app_icon draws now, and it holds a side view of a car at each size.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/headless/headless.h"
#include "tools/app_icon.h"

namespace {

const std::string sourceDir = WRENBAY_SOURCE_DIR;

// Binary mode keeps line-end translation away from the icon's bytes. A file that cannot be opened
// gives an empty string, which the size check or the comparison in the tests then rejects.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a little-endian number by starting at its highest byte: the bytes 20 01 give 0x01, then
// 0x0120. The cast stops bytes from 0x80 up being sign-extended. Nothing checks the range here, so
// the caller must know that at + width lies within the string.
unsigned field(const std::string& bytes, std::size_t at, int width) {
    unsigned value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

TEST(AppIcon, TheCommittedIconIsWhatTheToolDrawsNow) {
    headlessReset();
    const std::string drawn = makeAppIcon(sourceDir + "/data/defmat.txt");
    // Without this, an empty drawing would equal a missing icon file and the test would pass.
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(drawn == bytesOf(sourceDir + "/platform/win32/wrenbay.ico"))
        << "redraw it: tools/app_icon data/defmat.txt platform/win32/wrenbay.ico";
}

TEST(AppIcon, EachSizeShowsACarSideOnOverTransparency) {
    const std::string icon = bytesOf(sourceDir + "/platform/win32/wrenbay.ico");
    ASSERT_GE(icon.size(), 6u + 4 * 16);
    EXPECT_EQ(field(icon, 0, 2), 0u);
    EXPECT_EQ(field(icon, 2, 2), 1u) << "an icon, not a cursor";
    ASSERT_EQ(field(icon, 4, 2), 4u);
    int entry = 0;
    for (const int side : {16, 32, 48, 256}) {
        const std::size_t at = 6 + 16 * static_cast<std::size_t>(entry++);
        // The directory stores the side in one byte, where 256 does not fit and is written as 0.
        EXPECT_EQ(field(icon, at, 1), side == 256 ? 0u : static_cast<unsigned>(side));
        EXPECT_EQ(field(icon, at + 6, 2), 32u) << side;
        const unsigned size = field(icon, at + 8, 4), offset = field(icon, at + 12, 4);
        ASSERT_LE(std::size_t{offset} + size, icon.size()) << side;
        int width = 0, height = 0, channels = 0;
        // Asking for four channels puts alpha at offset 3 of each pixel, whatever the stored
        // format.
        stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(icon.data() + offset),
                                                static_cast<int>(size), &width, &height, &channels, 4);
        ASSERT_NE(pixels, nullptr) << side;
        EXPECT_EQ(width, side);
        EXPECT_EQ(height, side);
        auto alpha = [&](int x, int y) { return pixels[(static_cast<std::size_t>(y) * side + x) * 4 + 3]; };
        // Side on: wider than high, the corners clear, the middle covered.
        int coveredColumns = 0, coveredRows = 0;
        // The image is square, so one pair of loops scans column i and row i together.
        for (int i = 0; i < side; ++i) {
            bool column = false, row = false;
            for (int j = 0; j < side; ++j) {
                column = column || alpha(i, j) > 128;
                row = row || alpha(j, i) > 128;
            }
            coveredColumns += column;
            coveredRows += row;
        }
        // With 20 covered rows, more than 30 columns must be covered.
        EXPECT_GT(coveredColumns, coveredRows * 3 / 2) << side;
        EXPECT_EQ(alpha(0, 0), 0) << side;
        EXPECT_EQ(alpha(side - 1, 0), 0) << side;
        EXPECT_GT(alpha(side / 2, side / 2), 128) << side;
        stbi_image_free(pixels);
    }
}
