// Files of a folder held open on DOS: read by the names a listing gives,
// whole or in part, beyond the transfer buffer, and never a device, a
// folder or a name with a path in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/dos/dos_test_files.h"

TEST(FolderFiles, ListedFilesAreReadByNameWholeOrInPart) {
    ScratchFolder scratch;
    ASSERT_EQ(makeFolder(scratch.at("CARS")), 0);
    ASSERT_EQ(makeFolder(scratch.at("CARS\\SUB")), 0);
    ASSERT_TRUE(writeRaw(scratch.at("CARS\\CARABCD.RES"), "0123456789"));
    ASSERT_TRUE(writeRaw(scratch.at("CARS\\EMPTY.CCF"), ""));
    ASSERT_TRUE(writeRaw(scratch.at("CARS\\SUB\\INNER.RES"), "inner"));
    Folder open;
    // Found as the other file operations find it: any case, forward slashes.
    ASSERT_EQ(openFolder(open, scratch.at("cars/")), 0);
    EXPECT_NE(open.handle, 0);
    char buffer[16];
    struct Case {
        const char* name;
        long long offset;
        std::size_t count;
        long long result;
        const char* bytes;
    };
    const Case cases[] = {
        {"CARABCD.RES", 0, 16, 10, "0123456789"},  // a shorter file comes whole
        {"CARABCD.RES", 0, 4, 4, "0123"},
        {"CARABCD.RES", 6, 16, 4, "6789"},
        {"carabcd.res", 0, 16, 10, "0123456789"},  // DOS finds any case itself
        {"CARABCD.RES", 10, 16, 0, ""},            // at and past the end: nothing
        {"CARABCD.RES", 99, 16, 0, ""},
        {"CARABCD.RES", 0x100000000LL, 16, 0, ""},  // beyond any DOS file
        {"CARABCD.RES", -1, 16, -1, ""},
        {"EMPTY.CCF", 0, 16, 0, ""},
        {"MISSING.RES", 0, 16, -1, ""},
        {"SUB", 0, 16, -1, ""},
        {"", 0, 16, -1, ""},
        {".", 0, 16, -1, ""},
        {"..", 0, 16, -1, ""},
        {"SUB\\INNER.RES", 0, 16, -1, ""},
        {"SUB/INNER.RES", 0, 16, -1, ""},
        {"C:CARABCD.RES", 0, 16, -1, ""},
        {"NUL", 0, 16, -1, ""},  // devices are no files of the folder
        {"CON", 0, 16, -1, ""},
        {"TOOLONGNAME.RES", 0, 16, -1, ""},  // DOS would cut it to another name
    };
    for (const Case& c : cases) {
        const long long got = readFolderFile(open, c.name, c.offset, buffer, c.count);
        EXPECT_EQ(got, c.result) << c.name << " at " << c.offset;
        if (got > 0) {
            EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(got)), c.bytes) << c.name;
        }
    }
    EXPECT_EQ(readFolderFile(open, std::string("CARABCD.RES\0x", 13), 0, buffer, 16), -1);

    // More than the transfer buffer and than one DOS read: whole, and from an
    // offset to the end.
    std::string big(100000, '\0');
    for (std::size_t n = 0; n < big.size(); ++n) big[n] = static_cast<char>(n * 13 + n / 257);
    ASSERT_TRUE(writeRaw(scratch.at("CARS\\BIG.3SH"), big));
    std::vector<char> whole(big.size() + 50, 'q');
    ASSERT_EQ(readFolderFile(open, "BIG.3SH", 0, whole.data(), whole.size()), 100000);
    EXPECT_TRUE(std::string(whole.data(), big.size()) == big);
    EXPECT_EQ(whole[big.size()], 'q');
    ASSERT_EQ(readFolderFile(open, "BIG.3SH", 70000, whole.data(), 40000), 30000);
    EXPECT_TRUE(std::string(whole.data(), 30000) == big.substr(70000));

    closeFolder(open);
    EXPECT_EQ(open.handle, 0);
    EXPECT_EQ(readFolderFile(open, "CARABCD.RES", 0, buffer, 16), -1);
}

TEST(FolderFiles, DriveRootsOpenAndWhatIsNoFolderDoesNot) {
    ScratchFolder scratch;
    ASSERT_TRUE(writeRaw(scratch.at("PLAIN.TXT"), "x"));
    Folder open;
    for (const std::string& path :
         {scratch.at("PLAIN.TXT"), scratch.at("MISSING"), scratch.at("PLAIN.TXT\\BELOW"), std::string(),
          std::string("Q:\\"), std::string("NUL"), scratch.at("TOOLONGNAME")}) {
        EXPECT_EQ(openFolder(open, path), 2) << path;
        EXPECT_EQ(open.handle, 0) << path;
    }
    // The root of the drive holds the test program itself.
    ASSERT_EQ(openFolder(open, "c:"), 0);
    char start[2] = {};
    EXPECT_EQ(readFolderFile(open, "PLATTEST.EXE", 0, start, 2), 2);
    EXPECT_EQ(std::string(start, 2), "MZ");
    // A failed open closes the folder that was open before.
    EXPECT_EQ(openFolder(open, scratch.at("MISSING")), 2);
    EXPECT_EQ(readFolderFile(open, "PLATTEST.EXE", 0, start, 2), -1);
}

TEST(FolderFiles, NoHandleIsLeftOpen) {
    // DOS gives a program 20 handles: a read or an open folder that kept one
    // would run out long before the last round.
    ScratchFolder scratch;
    ASSERT_TRUE(writeRaw(scratch.at("A.RES"), "abc"));
    char buffer[4];
    for (int round = 0; round < 200; ++round) {
        Folder open;
        ASSERT_EQ(openFolder(open, scratch.path), 0) << "round " << round;
        ASSERT_EQ(readFolderFile(open, "A.RES", 0, buffer, sizeof buffer), 3) << "round " << round;
        EXPECT_EQ(readFolderFile(open, "B.RES", 0, buffer, sizeof buffer), -1);
        ASSERT_EQ(openFolder(open, scratch.path), 0) << "reopening closes the one before, round " << round;
        closeFolder(open);
        closeFolder(open);
    }
    File file;
    ASSERT_EQ(openFile(file, scratch.at("A.RES"), FileMode::binaryRead), 0);
    closeFile(file);
}
