// Folder listings on DOS: the attribute filters on DOS's own attributes, the
// wildcard rules, "." and ".." first, one listing at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/dos/dos_test_files.h"

namespace {

// Drives the one shared listing from its first entry to the empty name that ends it. A pattern
// that matches nothing yields an empty first name, so the result is an empty vector.
std::vector<std::string> listing(const std::string& pattern, int filter) {
    std::vector<std::string> names;
    for (std::string name = firstFolderEntry(pattern, filter); !name.empty(); name = nextFolderEntry())
        names.push_back(name);
    return names;
}

// Takes a copy, so the caller's order stays as it was. Names compare byte by byte: "A.TXT"
// precedes "AB.TXT" because '.' is below 'B', and expected lists must be written in that order.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(Listing, FiltersTakeDosAttributes) {
    ScratchFolder folder;
    for (const char* name : {"PLAIN.TXT", "ARCHIVE.TXT", "READONLY.TXT", "HIDDEN.TXT", "SYSTEM.TXT"})
        ASSERT_TRUE(writeRaw(folder.at(name), "x"));
    ASSERT_EQ(makeFolder(folder.at("SUB")), 0);
    const std::string all = folder.at("*.*");
    // The values are DOS attribute bits: 32 is archive, and 33, 34 and 36 add read-only (1),
    // hidden (2) and system (4). One false result selects the weaker expectations below.
    const bool kept = attributeKept(folder.at("PLAIN.TXT"), 0) && attributeKept(folder.at("ARCHIVE.TXT"), 32) &&
                      attributeKept(folder.at("READONLY.TXT"), 33) && attributeKept(folder.at("HIDDEN.TXT"), 34) &&
                      attributeKept(folder.at("SYSTEM.TXT"), 36);
    // Folders, "." and ".." first.
    const std::vector<std::string> folders = listing(all, 16);
    // Ends the test here if entries are missing, since the indexing and begin() + 2 below need at
    // least two.
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(folders[0], ".");
    EXPECT_EQ(folders[1], "..");
    if (kept) {
        EXPECT_EQ(sorted(listing(all, 0)), (std::vector<std::string>{"ARCHIVE.TXT", "PLAIN.TXT"}));
        // PLAIN.TXT, with attribute 0, passes filter 0 but not 33, while ARCHIVE.TXT passes both.
        EXPECT_EQ(sorted(listing(all, 33)), (std::vector<std::string>{"ARCHIVE.TXT", "READONLY.TXT"}));
        // Files with no attribute at all pass filter 16 too.
        EXPECT_EQ(sorted(std::vector<std::string>(folders.begin() + 2, folders.end())),
                  (std::vector<std::string>{"PLAIN.TXT", "SUB"}));
    } else {
        // Every file archived: plain for filter 0 and 33, none beside the folders for 16.
        const std::vector<std::string> files = {"ARCHIVE.TXT", "HIDDEN.TXT", "PLAIN.TXT", "READONLY.TXT", "SYSTEM.TXT"};
        EXPECT_EQ(sorted(listing(all, 0)), files);
        EXPECT_EQ(sorted(listing(all, 33)), files);
        EXPECT_EQ(std::vector<std::string>(folders.begin() + 2, folders.end()), (std::vector<std::string>{"SUB"}));
    }
    // Only binds where attributes were not kept: no file is hidden there, so filter 2 must find
    // nothing.
    EXPECT_TRUE(listing(all, 2).empty() || kept);
    // DOS refuses to delete a read-only file, so the attributes are cleared before the scratch
    // folder goes out of scope.
    for (const char* name : {"READONLY.TXT", "HIDDEN.TXT", "SYSTEM.TXT"}) setAttributes(folder.at(name), 0);
}

TEST(Listing, WildcardsFollowTheDosRulesInAnyCase) {
    ScratchFolder folder;
    for (const char* name : {"CARCOUN.RES", "CARCOUN.CCF", "STCOUN.3SH", "STCOUN.P3S", "README", "A.TXT", "AB.TXT"})
        ASSERT_TRUE(writeRaw(folder.at(name), "x"));
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    for (const Case& test : std::vector<Case>{
             {"*.*", {"A.TXT", "AB.TXT", "CARCOUN.CCF", "CARCOUN.RES", "README", "STCOUN.3SH", "STCOUN.P3S"}},
             {"*", {"A.TXT", "AB.TXT", "CARCOUN.CCF", "CARCOUN.RES", "README", "STCOUN.3SH", "STCOUN.P3S"}},
             {"car*.res", {"CARCOUN.RES"}},
             {"CAR????.*", {"CARCOUN.CCF", "CARCOUN.RES"}},
             {"st*.?3?", {"STCOUN.P3S"}},
             {"st*.3*", {"STCOUN.3SH"}},
             {"?.TXT", {"A.TXT"}},
             {"??.txt", {"A.TXT", "AB.TXT"}},
             {"readme.*", {"README"}},
             {"NONE*.*", {}},
         }) {
        EXPECT_EQ(sorted(listing(folder.at(test.pattern), 0)), test.names) << test.pattern;
    }
    // Forward slashes, and a pattern with no folder lists the current folder.
    EXPECT_EQ(listing(folder.path + "/CAR*.RES", 0), (std::vector<std::string>{"CARCOUN.RES"}));
    EXPECT_EQ(listing("PLATTEST.EXE", 0), (std::vector<std::string>{"PLATTEST.EXE"}));
    // "C:" without a backslash means the current folder of drive C, so the test must run from
    // there, beside PLATTEST.EXE.
    EXPECT_EQ(listing("C:PLATTEST.E*", 0), (std::vector<std::string>{"PLATTEST.EXE"}));
    // A missing folder, a missing drive and an empty pattern all read as an empty listing.
    EXPECT_TRUE(listing(folder.at("NOFOLDER\\*.*"), 0).empty());
    EXPECT_TRUE(listing("Q:\\*.*", 0).empty());
    EXPECT_TRUE(listing("", 0).empty());
}

TEST(Listing, OneListingAtATime) {
    ScratchFolder folder;
    for (const char* name : {"ONE.TXT", "TWO.TXT", "THREE.TXT"}) ASSERT_TRUE(writeRaw(folder.at(name), "x"));
    // Takes one of three matches, leaving two pending for the next call to replace.
    const std::string first = firstFolderEntry(folder.at("*.TXT"), 0);
    ASSERT_FALSE(first.empty());
    // A new listing starts afresh; the old one's names are gone.
    EXPECT_EQ(firstFolderEntry(folder.at("TWO.*"), 0), "TWO.TXT");
    EXPECT_EQ(nextFolderEntry(), "");
    // Asking again past the end still gives the empty name.
    EXPECT_EQ(nextFolderEntry(), "");
    EXPECT_EQ(listing(folder.at("*.TXT"), 0).size(), 3u);
}
