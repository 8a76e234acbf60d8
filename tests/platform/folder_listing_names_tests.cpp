// The order of a folder listing's names and their handing out, apart from any
// real folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/folder_listing_names.h"
#include "platform/platform.h"

namespace {

std::vector<std::string> listingOf(const std::vector<std::string>& names) {
    clearFolderListing();
    for (const std::string& name : names) addListedName(name);
    std::vector<std::string> listed;
    for (std::string name = startFolderListing(); !name.empty(); name = nextFolderEntry()) listed.push_back(name);
    return listed;
}

}  // namespace

TEST(FolderListingNames, DotAndDotDotComeFirstTheRestByNameRegardlessOfCase) {
    using Names = std::vector<std::string>;
    const std::pair<Names, Names> cases[] = {
        {{"b", "..", "a", "."}, {".", "..", "a", "b"}},
        {{"..", "z", "."}, {".", "..", "z"}},
        {{"z", "..", "y"}, {"..", "y", "z"}},
        {{"...", ".x", "."}, {".", "...", ".x"}},
        {{}, {}},
        // Letters compare as lower case, every byte by its value.
        {{"STB.3SH", "carb.res", "CARA.RES", "Cara.ccf", "stdaa.vsh"},
         {"Cara.ccf", "CARA.RES", "carb.res", "STB.3SH", "stdaa.vsh"}},
        {{"_a", "Z", "a", "[", "\xE9", "0"}, {"0", "[", "_a", "a", "Z", "\xE9"}},
        {{"ab", "a", "AB", "A"}, {"A", "a", "AB", "ab"}},
        // Names equal regardless of case: the byte values decide, upper case first.
        {{"carx.res", "CarX.Res", "CARX.RES", "cArx.res"}, {"CARX.RES", "CarX.Res", "cArx.res", "carx.res"}},
    };
    for (const auto& [added, expected] : cases) EXPECT_EQ(listingOf(added), expected);
}

TEST(FolderListingNames, TheOrderDoesNotDependOnTheOrderNamesCameIn) {
    std::vector<std::string> names;
    for (int i = 0; i < 400; ++i)
        names.push_back((i % 3 == 0 ? "CAR" : i % 3 == 1 ? "car" : "St") + std::to_string(i * 7919 % 1000) + ".res");
    const std::vector<std::string> forward = listingOf(names);
    std::reverse(names.begin(), names.end());
    EXPECT_EQ(listingOf(names), forward);
    std::rotate(names.begin(), names.begin() + 123, names.end());
    EXPECT_EQ(listingOf(names), forward);
    EXPECT_TRUE(std::is_sorted(forward.begin(), forward.end(), listingOrderBefore));
}

TEST(FolderListingNames, AFinishedOrClearedListingGivesEmptyText) {
    EXPECT_EQ(listingOf({"one"}), std::vector<std::string>{"one"});
    EXPECT_EQ(nextFolderEntry(), "");
    EXPECT_EQ(nextFolderEntry(), "");

    // A new listing starts empty: names of the last one do not come back.
    clearFolderListing();
    addListedName("a");
    addListedName("..");
    EXPECT_EQ(startFolderListing(), "..");
    clearFolderListing();
    EXPECT_EQ(nextFolderEntry(), "");
    EXPECT_EQ(startFolderListing(), "");
    addListedName("b");
    EXPECT_EQ(startFolderListing(), "b");
    EXPECT_EQ(nextFolderEntry(), "");
}

TEST(FolderListingNames, LongNamesAndEveryKindOfByteSortAsTheRuleSays) {
    // Bytes on both sides of A-Z and a-z, above 127, and names that share
    // their first 16 bytes or more, in any case.
    const std::string alphabet = "@AZ[`az{._09\x80\xC1\xDA\xE9\xFF";
    std::uint32_t seed = 12345;
    const auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    std::vector<std::string> names;
    for (int i = 0; i < 600; ++i) {
        std::string name = i % 3 == 0 ? "CarLongSharedPrefix" : i % 3 == 1 ? "carlongsharedprefix" : "";
        const std::size_t length = 1 + next() % 24;
        for (std::size_t k = 0; k < length; ++k) name += alphabet[next() % alphabet.size()];
        if (name != "." && name != "..") names.push_back(name);
    }
    const std::vector<std::string> listed = listingOf(names);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(), listingOrderBefore));
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end(), listingOrderBefore);
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(listingOrderBefore("A", "a"));
    EXPECT_TRUE(listingOrderBefore("a", "B"));
    EXPECT_TRUE(listingOrderBefore("[", "Z"));  // Z counts as z, which comes after [
    EXPECT_FALSE(listingOrderBefore("Z", "["));
    EXPECT_TRUE(listingOrderBefore("@", "a"));
    EXPECT_TRUE(listingOrderBefore("z", "{"));
    EXPECT_TRUE(listingOrderBefore("\xC1", "\xE1"));  // bytes above 127 are not folded
}
