// Moving files on DOS: renames within a drive, copies across drives (the
// script mounts a second folder as D:) committed before any source goes,
// refused pairs, the fault hooks, and the folder clean-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/dos/dos_test_files.h"

namespace {

std::vector<MoveOutcome> outcomesOf(std::vector<FileMove>& moves) {
    moveFiles(moves);
    std::vector<MoveOutcome> outcomes;
    for (const FileMove& move : moves) outcomes.push_back(move.outcome);
    return outcomes;
}

}  // namespace

TEST(Moves, RenamesWithinADriveAndCopiesAcrossDrives) {
    ScratchFolder from, sameDrive;
    ScratchFolder otherDrive("D:");
    ASSERT_FALSE(otherDrive.path.empty());
    for (const char* name : {"CARAAAA.RES", "STAAAA.3SH", "CARBBBB.RES"}) ASSERT_TRUE(writeRaw(from.at(name), name));
    ASSERT_TRUE(writeRaw(sameDrive.at("CARAAAA.RES"), "old target"));
    std::vector<FileMove> moves = {{from.at("CARAAAA.RES"), sameDrive.at("CARAAAA.RES")},
                                   {from.at("STAAAA.3SH"), sameDrive.at("staaaa.3sh")},
                                   {from.at("CARBBBB.RES"), otherDrive.at("CARBBBB.RES")}};
    EXPECT_EQ(outcomesOf(moves),
              (std::vector<MoveOutcome>{MoveOutcome::moved, MoveOutcome::moved, MoveOutcome::moved}));
    EXPECT_EQ(readRaw(sameDrive.at("CARAAAA.RES")), "CARAAAA.RES");
    EXPECT_EQ(readRaw(sameDrive.at("STAAAA.3SH")), "STAAAA.3SH");
    EXPECT_EQ(readRaw(otherDrive.at("CARBBBB.RES")), "CARBBBB.RES");
    EXPECT_EQ(namesRaw(from.path, "*.*").size(), 2u);  // "." and ".." alone
    EXPECT_TRUE(namesRaw(otherDrive.path, "~WR*.*").empty());
}

TEST(Moves, FailuresKeepTheSourceAndTheTarget) {
    ScratchFolder from;
    ScratchFolder to("D:");
    ASSERT_TRUE(writeRaw(from.at("ONE.RES"), "one"));
    ASSERT_TRUE(writeRaw(from.at("TWO.RES"), "two"));
    ASSERT_TRUE(writeRaw(to.at("TWO.RES"), "old two"));
    // The second file's copy stops half-way: it is not copied, the other is.
    failCopyNumber(2);
    std::vector<FileMove> moves = {{from.at("ONE.RES"), to.at("ONE.RES")}, {from.at("TWO.RES"), to.at("TWO.RES")}};
    EXPECT_EQ(outcomesOf(moves), (std::vector<MoveOutcome>{MoveOutcome::moved, MoveOutcome::notCopied}));
    EXPECT_EQ(readRaw(from.at("TWO.RES")), "two");
    EXPECT_EQ(readRaw(to.at("TWO.RES")), "old two");
    EXPECT_TRUE(namesRaw(to.path, "~WR*.*").empty());
    // A source that cannot be deleted: the copy is there, the source too.
    failDeletionBelow(from.path);
    moves = {{from.at("TWO.RES"), to.at("TWO.RES")}};
    EXPECT_EQ(outcomesOf(moves), (std::vector<MoveOutcome>{MoveOutcome::notDeleted}));
    EXPECT_EQ(readRaw(to.at("TWO.RES")), "two");
    EXPECT_EQ(readRaw(from.at("TWO.RES")), "two");
    EXPECT_NE(deleteFile(from.at("TWO.RES")), 0);
    EXPECT_NE(renameFile(from.at("TWO.RES"), from.at("THREE.RES")), 0);
    failDeletionBelow("");
    EXPECT_EQ(deleteFile(from.at("TWO.RES")), 0);
}

TEST(Moves, PairsThatReachOneFileTwiceStay) {
    ScratchFolder from, to;
    ASSERT_TRUE(writeRaw(from.at("A.RES"), "a"));
    ASSERT_TRUE(writeRaw(from.at("B.RES"), "b"));
    ASSERT_TRUE(writeRaw(from.at("C.RES"), "c"));
    ASSERT_EQ(makeFolder(to.at("DIR.RES")), 0);
    std::vector<FileMove> moves = {
        {from.at("A.RES"), to.at("A1.RES")},      {from.at("a.res"), to.at("A2.RES")},    // one source twice
        {from.at("B.RES"), to.at("SAME.RES")},    {from.at("C.RES"), to.at("same.res")},  // one target twice
        {from.at("B.RES"), from.at("b.res")},                                             // onto itself
        {from.at("MISSING.RES"), to.at("M.RES")}, {from.at("C.RES"), to.at("DIR.RES")},   // no source, a folder
    };
    for (const MoveOutcome outcome : outcomesOf(moves)) EXPECT_EQ(outcome, MoveOutcome::notCopied);
    for (const char* name : {"A.RES", "B.RES", "C.RES"}) EXPECT_TRUE(existsRaw(from.at(name))) << name;
    EXPECT_EQ(namesRaw(to.path, "*.RES"), (std::vector<std::string>{"DIR.RES"}));
}

TEST(Moves, FolderTreesAndStaleCopiesAreRemoved) {
    ScratchFolder folder;
    ASSERT_EQ(makeFolder(folder.at("TREE")), 0);
    ASSERT_EQ(makeFolder(folder.at("TREE\\INNER")), 0);
    ASSERT_EQ(makeFolder(folder.at("TREE\\INNER\\DEEPER")), 0);
    ASSERT_TRUE(writeRaw(folder.at("TREE\\A.TXT"), "a"));
    ASSERT_TRUE(writeRaw(folder.at("TREE\\INNER\\B.TXT"), "b"));
    ASSERT_TRUE(writeRaw(folder.at("TREE\\INNER\\DEEPER\\C.TXT"), "c"));
    setAttributes(folder.at("TREE\\INNER\\B.TXT"), 1);
    EXPECT_EQ(removeFolderTree(folder.at("tree")), 0);
    EXPECT_FALSE(existsRaw(folder.at("TREE")));
    EXPECT_NE(removeFolderTree(folder.at("TREE")), 0);
    ASSERT_TRUE(writeRaw(folder.at("FILE.TXT"), "f"));
    EXPECT_NE(removeFolderTree(folder.at("FILE.TXT")), 0);
    EXPECT_TRUE(existsRaw(folder.at("FILE.TXT")));

    // The script leaves C:\STALE with ~WR00009.TMP and OTHER.TMP last written
    // in 2000 and a fresh ~WR00010.TMP.
    removeStaleCopies("C:\\STALE");
    EXPECT_FALSE(existsRaw("C:\\STALE\\~WR00009.TMP"));
    EXPECT_TRUE(existsRaw("C:\\STALE\\~WR00010.TMP"));  // young: maybe a move under way
    EXPECT_TRUE(existsRaw("C:\\STALE\\OTHER.TMP"));
    EXPECT_EQ(removeFolderTree("C:\\STALE"), 0);
}
