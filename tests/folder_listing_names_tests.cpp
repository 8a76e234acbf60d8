// The order of a folder listing's names and their handing out, apart from any
// real folder.
#include <gtest/gtest.h>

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

TEST(FolderListingNames, DotAndDotDotComeFirstTheRestInTheirOrder) {
    using Names = std::vector<std::string>;
    const std::pair<Names, Names> cases[] = {
        {{"b", "..", "a", "."}, {".", "..", "b", "a"}},
        {{"..", "z", "."}, {".", "..", "z"}},
        {{"z", "..", "y"}, {"..", "z", "y"}},
        {{"...", ".x", "."}, {".", "...", ".x"}},
        {{}, {}},
    };
    for (const auto& [added, expected] : cases) EXPECT_EQ(listingOf(added), expected);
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
