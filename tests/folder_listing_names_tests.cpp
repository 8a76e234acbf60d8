// The order of a folder listing's names and their handing out, apart from any
// real folder.
#include <gtest/gtest.h>

#include <algorithm>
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
