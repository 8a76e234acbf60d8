// Folder listings on the POSIX platform: DOS wildcards regardless of case and
// the attribute filters for plain files, folders and read-only files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#ifdef _WIN32
#include "platform/win32/native_path.h"
#include "platform/win32/win32_api.h"
#endif
#include "tools/current_folder.h"
#include "tools/scoped_variable.h"
#include "tools/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

#ifdef _WIN32
// Sets the file's attributes through the system (FILE_ATTRIBUTE_*).
void setAttributes(const fs::path& path, DWORD attributes) { SetFileAttributesW(path.wstring().c_str(), attributes); }
#endif

// A folder of every kind of entry the filters tell apart, removed afterwards:
// read-only and hidden by the permission bit and the leading dot on POSIX, by
// the attributes on Windows.
struct ListingFolder {
    // Members are built in the order they are declared, so scratch has to stand above path, which
    // is taken from its root. They are destroyed after the destructor's body, so the entries still
    // exist while that body changes their permissions.
    ScratchFolder scratch{"wrenbay-listing-"};
    fs::path path = scratch.root();
    ListingFolder() {
        // The names mix upper and lower case and include two without an extension, so case rules
        // and the meaning of "*.*" both show up in the results. Each temporary stream closes at
        // the end of its statement, so the file is complete before its attributes are changed.
        for (const char* name : {"CARCOUN.RES", "carabc.res", "CAR.RES", "STABCD.3SH", "stab.3sh", "stabcde.3sh",
                                 "readme", "x", ".hidden", "game2.p3s"})
            std::ofstream(path / name) << "x";
        std::ofstream(path / "RO.TXT") << "x";
        fs::create_directory(path / "SUB");
        // This file lies one level down. It must stay out of listings of the root, and it is the
        // one name the folder-part tests expect from SUB.
        std::ofstream(path / "SUB" / "INNER.RES") << "x";
        fs::create_directory(path / ".git");
        fs::create_directory(path / "ROFOLDER");
#ifdef _WIN32
        // SetFileAttributesW replaces the whole set of attributes, so the archive bit is given
        // again beside the one being tested.
        setAttributes(path / "RO.TXT", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
        setAttributes(path / ".hidden", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
        setAttributes(path / ".git", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
        setAttributes(path / "ROFOLDER", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY);
        // Links need rights that a Windows user seldom has; a plain file keeps the names.
        std::ofstream(path / "linkfile") << "x";
#else
        fs::permissions(path / "RO.TXT", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        // The three links cover three outcomes: linkfile leads to a file and counts as a plain
        // file, linkdir leads to a folder but is expected in no folder listing, and broken has no
        // target and is expected nowhere.
        fs::create_directory_symlink(path / "SUB", path / "linkdir");
        fs::create_symlink(path / "CARCOUN.RES", path / "linkfile");
        fs::create_symlink(path / "missing", path / "broken");
        fs::permissions(path / "ROFOLDER", fs::perms::owner_write, fs::perm_options::remove);
#endif
    }
    // Gives write access back before the scratch member is destroyed, since a read-only entry can
    // block the removal of the tree. The error code overload keeps a failed change from throwing
    // out of a destructor.
    ~ListingFolder() {
        std::error_code ignored;
#ifdef _WIN32
        setAttributes(path / "RO.TXT", FILE_ATTRIBUTE_NORMAL);
        setAttributes(path / "ROFOLDER", FILE_ATTRIBUTE_DIRECTORY);
#endif
        fs::permissions(path / "ROFOLDER", fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    // Backslashes in the wildcard are passed on as they are, so splitting them is left to the
    // listing code. An empty wildcard gives the folder's path with a separator at its end.
    std::string pattern(const std::string& wildcard) const { return (path / wildcard).string(); }
};

// Every name of one listing, in listing order.
Names listed(const std::string& pattern, int filter) {
    Names names;
    // An empty name marks the end, also when the first call finds nothing. Both calls work on one
    // shared listing, so the loop must finish before another listing begins.
    for (std::string name = firstFolderEntry(pattern, filter); !name.empty(); name = nextFolderEntry())
        names.push_back(name);
    return names;
}

// Sorts a copy by byte value, which puts capitals before small letters: "STABCD.3SH" comes before
// "carabc.res". Expected lists compared with the result must be written in that order.
Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

// What filter 0 gives for the whole folder. It is compared without being sorted first, so a new
// name must go in at its byte-order place. RO.TXT, .hidden, broken and the folders are left out.
const Names plainFiles{"CAR.RES",  "CARCOUN.RES", "STABCD.3SH", "carabc.res",  "game2.p3s",
                       "linkfile", "readme",      "stab.3sh",   "stabcde.3sh", "x"};

}  // namespace

// wine keeps no read-only attribute on a folder; Windows does.
bool readOnlyFolderKept(const ListingFolder& folder) {
#ifdef _WIN32
    // The masked bit converts to bool: true means the attribute stayed on ROFOLDER, which then has
    // to be missing from folder listings.
    return GetFileAttributesW((folder.path / "ROFOLDER").wstring().c_str()) & FILE_ATTRIBUTE_READONLY;
#else
    (void)folder;
    return true;
#endif
}

// Filter 0 gives the plain files, 33 gives the same files and RO.TXT as well, and 16 gives folders
// with the two dot entries but no files.
TEST(FolderListing, FiltersByAttributes) {
    const ListingFolder folder;
    Names withReadOnly = plainFiles;
    // Added at the end, though it belongs between CARCOUN.RES and STABCD.3SH, which is why the
    // expected value for filter 33 is sorted again.
    withReadOnly.push_back("RO.TXT");
    // The first row spells out std::pair so that the element type can be deduced; the braced rows
    // after it convert to that type.
    for (const auto& [filter, expected] : {
             std::pair{0, plainFiles},
             {33, sorted(withReadOnly)},
             // Hidden, read-only and linked folders are not listed.
             {16, readOnlyFolderKept(folder) ? Names{".", "..", "SUB"} : Names{".", "..", "ROFOLDER", "SUB"}},
         }) {
        // Both wildcards must give the same names, so "*.*" also has to match names without a dot,
        // such as readme and x.
        for (const char* wildcard : {"*.*", "*"})
            EXPECT_EQ(sorted(listed(folder.pattern(wildcard), filter)), expected) << filter << " " << wildcard;
    }
}

TEST(FolderListing, DotEntriesComeFirst) {
    const ListingFolder folder;
    // Left unsorted, because the order of the listing is what is checked here.
    const Names folders = listed(folder.pattern("*.*"), 16);
    // A fatal check, since the two lines below index the vector and must not run on a shorter one.
    ASSERT_GE(folders.size(), 2u);
    EXPECT_EQ(folders[0], ".");
    EXPECT_EQ(folders[1], "..");
}

TEST(FolderListing, DosWildcardsIgnoreCase) {
    const ListingFolder folder;
    for (const auto& [wildcard, expected] : {
             std::pair{"car*.res", Names{"CAR.RES", "CARCOUN.RES", "carabc.res"}},
             {"CAR*.RES", Names{"CAR.RES", "CARCOUN.RES", "carabc.res"}},
             {"car????.res", Names{"CAR.RES", "CARCOUN.RES", "carabc.res"}},
             {"car???.res", Names{"CAR.RES", "carabc.res"}},
             {"st????.3sh", Names{"STABCD.3SH", "stab.3sh"}},
             {"ST*.3SH", Names{"STABCD.3SH", "stab.3sh", "stabcde.3sh"}},
             {"*.3sh", Names{"STABCD.3SH", "stab.3sh", "stabcde.3sh"}},
             {"?", Names{"x"}},
             {"??????", Names{"readme", "x"}},
             {"readme.*", Names{"readme"}},
             {"*e", Names{"linkfile", "readme"}},
             {"*a*.p?s", Names{"game2.p3s"}},
             {"Game2.P3S", Names{"game2.p3s"}},
             {"nothing*", Names{}},
             {"", Names{}},
         }) {
        EXPECT_EQ(sorted(listed(folder.pattern(wildcard), 0)), expected) << wildcard;
    }
}

// Slash and backslash both separate folders, and a last part without wildcards lists the one entry
// it names. The result is spelled as on the disk: "inner.res" comes back as INNER.RES.
TEST(FolderListing, FolderPartIsFoundRegardlessOfCase) {
    const ListingFolder folder;
    for (const char* pattern : {"sub\\*.*", "SUB\\*.res", "Sub/inner.res"}) {
        EXPECT_EQ(listed(folder.pattern(pattern), 33), Names{"INNER.RES"}) << pattern;
    }
    // A folder that does not exist gives an empty listing at the first call, without even the dot
    // entries.
    EXPECT_EQ(listed(folder.pattern("nofolder\\*.*"), 33), Names{});
    EXPECT_EQ(listed(folder.pattern("CAR.RES\\*.*"), 33), Names{}) << "below a file";
}

#ifndef _WIN32  // POSIX backend only: the mapping of drive letters to folders
TEST(FolderListing, FolderPartIsFoundRegardlessOfCaseAndDrive) {
    const ListingFolder folder;
    // Makes C: stand for the test folder. Being declared after folder, the variable goes away
    // before the folder does.
    const ScopedVariable drive("WRENBAY_DRIVE_C", folder.path.string());
    for (const char* pattern : {"C:\\sub\\*.*", "c:\\SUB\\*.res", "C:/Sub/inner.res"}) {
        EXPECT_EQ(listed(pattern, 33), Names{"INNER.RES"}) << pattern;
    }
    // Without a separator after the colon the wildcard applies to the mapped folder itself, so
    // INNER.RES in SUB is not among the results.
    EXPECT_EQ(sorted(listed("C:*.res", 0)), (Names{"CAR.RES", "CARCOUN.RES", "carabc.res"}));
    EXPECT_EQ(listed(folder.pattern("nofolder\\*.*"), 33), Names{});
    // This test maps no folder to Q:, and the listing is expected to be empty, dot entries
    // included.
    EXPECT_EQ(listed("Q:\\*.*", 16), Names{});
}
#endif

TEST(FolderListing, OneListingAtATimeAndEmptyAtTheEnd) {
    const ListingFolder folder;
    // Three names match, but one is taken. The other two are still pending when the next listing
    // starts and must not turn up in it.
    const std::string first = firstFolderEntry(folder.pattern("*.3sh"), 0);
    EXPECT_FALSE(first.empty());
    // A new listing replaces the previous one.
    EXPECT_EQ(firstFolderEntry(folder.pattern("readme"), 0), "readme");
    // The single match has been read already. Asking again after the end gives the empty name
    // again.
    EXPECT_EQ(nextFolderEntry(), "");
    EXPECT_EQ(nextFolderEntry(), "");
}

TEST(FolderListing, NamesComeByNameRegardlessOfCaseWhateverOrderTheyWereMadeIn) {
    Names made{"stb.3sh", "CARB.RES", "zed", "CARA.RES", "Cara.ccf", "_x", "STA.3SH", "a"};
    // The underscore comes first because names compare as if in small letters: '_' is 0x5F and 'a'
    // is 0x61, whereas 'A' at 0x41 would come before it.
    Names expected{"_x", "a", "Cara.ccf", "CARA.RES", "CARB.RES", "STA.3SH", "stb.3sh", "zed"};
#ifndef _WIN32  // names that differ only in case, which Windows cannot hold side by side
    made.push_back("cara.res");
    // Position 4 is right behind CARA.RES. Names equal but for case still need a fixed order, here
    // capitals first, or the two passes below could differ.
    expected.insert(expected.begin() + 4, "cara.res");
#endif
    for (const bool reversed : {false, true}) {
        // A new folder for each pass, so the second does not find the files of the first.
        const ScratchFolder scratch("wrenbay-order-");
        Names order = made;
        if (reversed) std::reverse(order.begin(), order.end());
        for (const std::string& name : order) std::ofstream(scratch.root() / name) << "x";
        EXPECT_EQ(listed((scratch.root() / "*.*").string(), 33), expected)
            << (reversed ? "made backwards" : "made forwards");
    }
}

#ifdef _WIN32  // Windows backend only: attributes the system keeps, short names, drives

TEST(FolderListing, SystemFilesAndFilesWithoutAttributes) {
    const ListingFolder folder;
    for (const char* name : {"sys.res", "bare.dat"}) std::ofstream(folder.path / name) << "x";
    setAttributes(folder.path / "sys.res", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    setAttributes(folder.path / "bare.dat", FILE_ATTRIBUTE_NORMAL);
    // Of all the names in the folder, sys.res alone matches this wildcard, so an empty result
    // shows that filter 33 leaves it out.
    EXPECT_EQ(listed(folder.pattern("s*.res"), 33), Names{}) << "a system file is no plain file";
    // A file without any attribute is listed with the folders; wine keeps the
    // archive attribute on every file, Windows lets it be cleared.
    const DWORD bare = GetFileAttributesW((folder.path / "bare.dat").wstring().c_str());
    // FILE_ATTRIBUTE_NORMAL is a bit of its own and is left out of the mask, so a file that
    // reports nothing else counts as having no attributes.
    const bool bareHasNone = (bare & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                      FILE_ATTRIBUTE_SYSTEM)) == 0;
    Names folders = readOnlyFolderKept(folder) ? Names{".", "..", "SUB"} : Names{".", "..", "ROFOLDER", "SUB"};
    if (bareHasNone) folders.push_back("bare.dat");
    EXPECT_EQ(sorted(listed(folder.pattern("*.*"), 16)), sorted(folders));
}

// A star may run across dots: "a.*" and "*.c" both match a.b.c.
TEST(FolderListing, WildcardsMatchTheLongNamesOnly) {
    const ListingFolder folder;
    for (const char* name : {"LONGNAME.RESX", "a.b.c", "noext"}) std::ofstream(folder.path / name) << "x";
    for (const auto& [wildcard, expected] : {
             std::pair{"*.RESX", Names{"LONGNAME.RESX"}},
             {"LONGNA~1.RES", Names{}},  // short names play no part
             {"a.*", Names{"a.b.c"}},
             {"*.c", Names{"a.b.c"}},
             {"noext.*", Names{"noext"}},  // a final ".*" matches a name without one
         }) {
        EXPECT_EQ(sorted(listed(folder.pattern(wildcard), 0)), expected) << wildcard;
    }
}

TEST(FolderListing, RelativeToTheCurrentFolderAndOnADrive) {
    const ListingFolder folder;
    {
        // The inner block ends this change of folder before the test folder is removed, as Windows
        // does not delete a folder that is some process's current one.
        const CurrentFolder here(folder.path / "SUB");
        EXPECT_EQ(listed("*.res", 0), Names{"INNER.RES"});
        EXPECT_EQ(sorted(listed("..\\car*.res", 0)), (Names{"CAR.RES", "CARCOUN.RES", "carabc.res"}));
    }
    // What lies in the root of C: differs between machines, so the test asks for no more than some
    // entry.
    EXPECT_FALSE(listed("C:\\*.*", 16).empty());
}

#endif
