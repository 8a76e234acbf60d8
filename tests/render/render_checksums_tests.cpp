// The renderer's pixels against the committed table tests/render/icon_checksums.txt:
// every frame and icon of the sample folder's cars and of the generated ones,
// at every paint job, must come out exactly as when the table was written.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/icon_checksums.h"

TEST(RenderChecksums, EveryFrameAndIconMatchesTheTable) {
    if (screenWidth() == 0) {
        ASSERT_TRUE(openScreen(640, 480));
    }
    std::ifstream table(std::string(WRENBAY_SOURCE_DIR) + "/tests/render/icon_checksums.txt");
    std::vector<std::string> expected;
    for (std::string line; std::getline(table, line);) expected.push_back(line);
    ASSERT_GT(expected.size(), 1000u);

    const std::vector<IconChecksum> rendered = renderIconChecksums(std::string(WRENBAY_SOURCE_DIR) + "/data/");
    ASSERT_EQ(rendered.size(), expected.size());
    int differing = 0;
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        const std::string line = iconChecksumLine(rendered[i]);
        if (line == expected[i]) continue;
        // The first few are enough to find the car; the count says how far it goes.
        if (++differing <= 10) ADD_FAILURE() << "rendered " << line << "\n  table   " << expected[i];
    }
    EXPECT_EQ(differing, 0) << "of " << rendered.size() << " frames and icons differ from the table";
}
