// Files on DOS: the open modes, lines and bytes, names DOS would change,
// devices, copies and their guards, the fault hooks, environment and folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/line_buffer.h"
#include "platform/platform.h"
#include "tests/dos/dos_test_files.h"

namespace {

// The marker line keeps a failed open apart from an empty file, which gives no lines at all. The
// end is tested before each read, so a line end at the very end of the file adds no extra line.
std::vector<std::string> linesOf(const std::string& path) {
    File file;
    if (openFile(file, path, FileMode::textInput) != 0) return {"<not opened>"};
    std::vector<std::string> lines;
    while (!endOfFile(file)) lines.push_back(readLine(file));
    closeFile(file);
    return lines;
}

// Counts the temporary files by their name pattern; the tests expect 0 after copies and whole-file
// writes, whether these succeeded or failed.
int temporaryFilesIn(const std::string& folder) { return static_cast<int>(namesRaw(folder, "~WR*.TMP").size()); }

// DOS lists names in the order of the directory entries, which depends on earlier deletions.
// Sorting gives a fixed order to compare with, in which "." and ".." come before names that start
// with a letter.
std::vector<std::string> sortedNames(const std::string& folder) {
    std::vector<std::string> names = namesRaw(folder);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(Files, LinesAreWrittenWithCrLfAndReadWithEitherEnd) {
    ScratchFolder folder;
    const std::string path = folder.at("LINES.TXT");
    File file;
    ASSERT_EQ(openFile(file, path, FileMode::textOutput), 0);
    EXPECT_TRUE(writeLine(file, "alpha"));
    EXPECT_TRUE(writeLine(file, ""));
    EXPECT_TRUE(writeLine(file, "gamma"));
    closeFile(file);
    EXPECT_EQ(readRaw(path), "alpha\r\n\r\ngamma\r\n");
    EXPECT_EQ(linesOf(path), (std::vector<std::string>{"alpha", "", "gamma"}));

    // A bare line feed, a CR LF pair and the end of the file each finish a line here, and no
    // carriage return may stay in "two".
    ASSERT_TRUE(writeRaw(path, "one\ntwo\r\nthree"));
    EXPECT_EQ(linesOf(path), (std::vector<std::string>{"one", "two", "three"}));

    // Longer than the transfer buffer: whole up to the longest line kept,
    // then cut, the rest of it skipped.
    const std::string longLine(50000, 'x'), hugeLine(100000, 'y');
    ASSERT_TRUE(writeRaw(path, longLine + "\r\n" + hugeLine + "\nend\r\n"));
    const std::vector<std::string> lines = linesOf(path);
    ASSERT_EQ(lines.size(), 3u);
    // The long lines are compared inside EXPECT_TRUE, so a failure prints the expression and not
    // tens of thousands of characters.
    EXPECT_TRUE(lines[0] == longLine);
    EXPECT_TRUE(lines[1] == hugeLine.substr(0, maxLineLength));
    EXPECT_EQ(lines[2], "end");

    ASSERT_EQ(openFile(file, path, FileMode::textInput), 0);
    // 50000 + 2 for the first line, 100000 + 1 for the second and 3 + 2 for the last make 150008.
    EXPECT_EQ(openFileSize(file), 150008);
    for (int line = 0; line < 3; ++line) readLine(file);
    EXPECT_TRUE(endOfFile(file));
    EXPECT_EQ(readLine(file), "");
    EXPECT_FALSE(writeLine(file, "not for input"));
    closeFile(file);
    // A closed file counts as ended, so a loop that reads until endOfFile stops on it too.
    EXPECT_TRUE(endOfFile(file));
    EXPECT_EQ(file.handle, 0);
}

TEST(Files, BytesAtPositionsWithZerosPastTheEndAndInGaps) {
    ScratchFolder folder;
    const std::string path = folder.at("DATA.BIN");
    ASSERT_TRUE(writeRaw(path, "0123456789"));
    File file;
    ASSERT_EQ(openFile(file, path, FileMode::binaryWrite), 0);
    EXPECT_EQ(openFileSize(file), 10);
    // The write at 4 covers bytes 4 and 5, and the next one goes on at byte 6 through
    // currentPosition. The digits around them stay, which gives "0123abc789".
    EXPECT_TRUE(writeBytes(file, 4, "ab", 2));
    EXPECT_TRUE(writeBytes(file, currentPosition, "c", 1));
    char back[3] = {};
    EXPECT_TRUE(readBytes(file, 4, back, 3));
    EXPECT_EQ(std::string(back, 3), "abc");
    // Past the end the file grows, zeros in the gap whatever the disk held.
    EXPECT_TRUE(writeBytes(file, 40000, "z", 1));
    EXPECT_EQ(openFileSize(file), 40001);
    closeFile(file);
    const std::string bytes = readRaw(path);
    EXPECT_EQ(bytes.substr(0, 10), "0123abc789");
    EXPECT_EQ(bytes.size(), 40001u);
    // Bytes 10 to 39999 must all be zero: the first other byte after the old end is the "z" at
    // 40000.
    EXPECT_EQ(bytes.find_first_not_of('\0', 10), 40000u);

    ASSERT_EQ(openFile(file, path, FileMode::binaryRead), 0);
    char tail[5];
    // The filler shows which bytes a read has set: a zero found afterwards was put there by
    // readBytes, and a "q" was left alone.
    std::memset(tail, 'q', sizeof tail);
    // The five bytes are 39998 and 39999 from the gap, the "z" at 40000, and two past the end,
    // which come back as zeros. Running over the end still counts as success.
    EXPECT_TRUE(readBytes(file, 39998, tail, 5));
    EXPECT_EQ(std::string(tail, 5), std::string("\0\0z\0\0", 5));
    EXPECT_TRUE(endOfFile(file));
    // The end is judged by the latest read: going back to the start clears it.
    EXPECT_TRUE(readBytes(file, 0, tail, 2));
    EXPECT_FALSE(endOfFile(file));
    EXPECT_FALSE(writeBytes(file, 0, "x", 1));  // opened for reading
    // A position before the start is refused, whereas one past the end reads as zeros.
    EXPECT_FALSE(readBytes(file, -5, tail, 1));
    closeFile(file);
    std::memset(tail, 'q', sizeof tail);
    EXPECT_FALSE(readBytes(file, 0, tail, 5));
    // A read from a closed file fails and leaves the buffer as it was; it does not fill it with
    // zeros.
    EXPECT_EQ(std::string(tail, 5), "qqqqq");

    // binaryWrite creates a missing file; text output truncates.
    ASSERT_EQ(openFile(file, folder.at("FRESH.BIN"), FileMode::binaryWrite), 0);
    EXPECT_TRUE(writeBytes(file, 0, "\x01\x02\x03\x04", 4));
    closeFile(file);
    EXPECT_EQ(fileLength(folder.at("FRESH.BIN")), 4);
    // Opening for text output is enough to cut the 40001 bytes to none; nothing is written before
    // the close.
    ASSERT_EQ(openFile(file, path, FileMode::textOutput), 0);
    closeFile(file);
    EXPECT_EQ(fileLength(path), 0);
}

TEST(Files, OpenRefusesFoldersDevicesMissingPlacesAndNamesDosWouldChange) {
    ScratchFolder folder;
    ASSERT_TRUE(writeRaw(folder.at("PRESENT.TXT"), "x"));
    ASSERT_EQ(makeFolder(folder.at("SUB")), 0);
    // The list mixes folders, paths through a missing folder or through a plain file, device names
    // with and without folder or extension, names outside 8.3, wildcards and a character DOS does
    // not allow. The last one has a zero byte inside: a call that stopped there would open
    // PRESENT.TXT instead.
    for (const std::string& path :
         {folder.path, folder.at("SUB"), folder.at("MISSING.TXT"), folder.at("NOFOLDER\\NEW.TXT"),
          folder.at("PRESENT.TXT\\BELOW.TXT"), std::string(), std::string("NUL"), std::string("con"), folder.at("NUL"),
          folder.at("SUB\\AUX.TXT"), folder.at("ABCDEFGHIJ.TXT"), folder.at("A.B.C"), folder.at("NAME.LONG"),
          folder.at("X*.TXT"), folder.at("Q?.TXT"), folder.at("A+B.TXT"),
          folder.at("PRESENT.TXT") + std::string(1, '\0') + "X"}) {
        for (const FileMode mode :
             {FileMode::textInput, FileMode::textOutput, FileMode::binaryRead, FileMode::binaryWrite}) {
            // A missing file is an error only for the two reading modes. The writing modes would
            // create it, and the later checks that it does not exist and is not listed would fail.
            if (mode != FileMode::textInput && mode != FileMode::binaryRead && path == folder.at("MISSING.TXT"))
                continue;
            File file;
            EXPECT_EQ(openFile(file, path, mode), 2) << path << " mode " << static_cast<int>(mode);
            // A failed open must leave the handle at 0, and closeFile is then called on that file
            // as well.
            EXPECT_EQ(file.handle, 0);
            closeFile(file);
        }
        EXPECT_FALSE(fileExists(path)) << path;
    }
    // Nothing was made under a name DOS would have cut short.
    EXPECT_FALSE(existsRaw(folder.at("ABCDEFGH.TXT")));
    EXPECT_FALSE(existsRaw(folder.at("NAME.LON")));
    // The full listing catches a file made under any other name as well, such as one from "A.B.C"
    // or "A+B.TXT".
    EXPECT_EQ(sortedNames(folder.path), (std::vector<std::string>{".", "..", "PRESENT.TXT", "SUB"}));
}

TEST(Files, NamesInAnyCaseEitherSeparatorAndDriveRoots) {
    ScratchFolder folder;
    ASSERT_EQ(makeFolder(folder.at("Sub")), 0);
    ASSERT_TRUE(writeRaw(folder.at("SUB\\MIXED.TXT"), "12345"));
    EXPECT_TRUE(fileExists(folder.at("sub/mixed.txt")));
    EXPECT_EQ(fileLength(folder.at("Sub\\Mixed.Txt")), 5);
    EXPECT_TRUE(folderExists(folder.at("sub")));
    EXPECT_TRUE(folderExists(folder.at("sub\\")));
    EXPECT_FALSE(fileExists(folder.at("sub")));
    EXPECT_FALSE(folderExists(folder.at("sub\\mixed.txt")));
    // A folder and a missing file both give length 0, so a 0 alone does not tell that an empty
    // file is there.
    EXPECT_EQ(fileLength(folder.at("sub")), 0);
    EXPECT_EQ(fileLength(folder.at("sub\\missing.txt")), 0);
    for (const char* root : {"C:", "C:\\", "c:/", "."}) EXPECT_TRUE(folderExists(root)) << root;
    // These need a machine without a drive Q: and without a C:\NOSUCH.DIR.
    for (const char* missing : {"", "Q:\\", "Q:", "C:\\NOSUCH.DIR"}) EXPECT_FALSE(folderExists(missing)) << missing;
    EXPECT_EQ(nativePath("C:/games/stunts/"), "C:\\games\\stunts\\");
    // To DOS a bare "C:" means the current folder of that drive; nativePath adds the separator so
    // that it means the root.
    EXPECT_EQ(nativePath("C:"), "C:\\");
    EXPECT_EQ(nativePath(".\\temp.3sh"), ".\\temp.3sh");
    // "toolongname" has 11 characters where DOS keeps 8. The empty result stands for a path that
    // has no exact DOS form.
    EXPECT_EQ(nativePath("C:\\toolongname\\x"), "");
}

TEST(Files, CopyReplacesTheTargetOnlyWhenTheCopyIsWhole) {
    ScratchFolder folder;
    const std::string source = folder.at("SOURCE.BIN"), target = folder.at("TARGET.BIN");
    std::string big(70000, '\0');
    // n * 7 alone repeats every 256 bytes, so a lost or doubled block could go unseen. The n / 251
    // term shifts the pattern: 16384 bytes further on, the value differs by 65 or 66.
    for (std::size_t n = 0; n < big.size(); ++n) big[n] = static_cast<char>(n * 7 + n / 251);
    ASSERT_TRUE(writeRaw(source, big));
    ASSERT_TRUE(writeRaw(target, "old"));
    EXPECT_EQ(copyFile(source, target), 0);
    EXPECT_TRUE(readRaw(target) == big);
    EXPECT_EQ(copyFile(source, folder.at("NEW.BIN")), 0);
    EXPECT_TRUE(readRaw(folder.at("NEW.BIN")) == big);

    // Half-way failures keep the old target, and leave no temporary file.
    ASSERT_TRUE(writeRaw(target, "old"));
    // The hook counts copies from here: FIRST.BIN is number 1 and succeeds, the copy onto the
    // target is number 2 and fails, and the one after it works again.
    failCopyNumber(2);
    EXPECT_EQ(copyFile(source, folder.at("FIRST.BIN")), 0);
    EXPECT_EQ(copyFile(source, target), 1);
    EXPECT_EQ(readRaw(target), "old");
    EXPECT_EQ(copyFile(source, target), 0);  // disarmed after the one
    EXPECT_EQ(temporaryFilesIn(folder.path), 0);

    // Onto itself, however spelled: refused, the file kept.
    for (const std::string& same : {source, folder.at("source.bin"), folder.path + "/SOURCE.BIN"}) {
        // The contents are checked besides the result, because opening the target for output
        // before noticing that it is the source would empty the file.
        EXPECT_EQ(copyFile(source, same), 1) << same;
        EXPECT_TRUE(readRaw(source) == big) << same;
    }
    // A read-only target (where DOS keeps the attribute), a folder, a
    // missing source, a device: refused.
    ASSERT_TRUE(writeRaw(folder.at("LOCKED.BIN"), "keep"));
    // Where the attribute does not stick the file is an ordinary one, and the copy would rightly
    // succeed, so the checks are skipped.
    if (attributeKept(folder.at("LOCKED.BIN"), 1)) {
        EXPECT_EQ(copyFile(source, folder.at("LOCKED.BIN")), 1);
        EXPECT_EQ(readRaw(folder.at("LOCKED.BIN")), "keep");
        setAttributes(folder.at("LOCKED.BIN"), 0);
    }
    ASSERT_EQ(makeFolder(folder.at("DIR")), 0);
    EXPECT_EQ(copyFile(source, folder.at("DIR")), 1);
    EXPECT_EQ(copyFile(folder.at("MISSING.BIN"), folder.at("OTHER.BIN")), 1);
    EXPECT_FALSE(existsRaw(folder.at("OTHER.BIN")));
    // NUL reads as an empty file, so without the refusal this copy would make an empty OTHER.BIN.
    EXPECT_EQ(copyFile("NUL", folder.at("OTHER.BIN")), 1);
    EXPECT_EQ(copyFile(source, "NUL"), 1);
    EXPECT_EQ(temporaryFilesIn(folder.path), 0);
}

TEST(Files, DeleteRenameFoldersAndTheCreationHook) {
    ScratchFolder folder;
    ASSERT_TRUE(writeRaw(folder.at("A.TXT"), "a"));
    EXPECT_EQ(renameFile(folder.at("a.txt"), folder.at("B.TXT")), 0);
    EXPECT_EQ(readRaw(folder.at("B.TXT")), "a");
    EXPECT_NE(renameFile(folder.at("A.TXT"), folder.at("C.TXT")), 0);
    ASSERT_TRUE(writeRaw(folder.at("C.TXT"), "c"));
    // A rename does not replace. The deletion of B.TXT in the next line returns 0, which shows
    // that the refused rename left the source in place.
    EXPECT_NE(renameFile(folder.at("B.TXT"), folder.at("C.TXT")), 0);  // onto an existing name
    EXPECT_EQ(deleteFile(folder.at("b.txt")), 0);
    EXPECT_EQ(deleteFile(folder.at("B.TXT")), 2);
    EXPECT_NE(deleteFile(folder.at("NOFOLDER\\B.TXT")), 0);  // 3 on DOS, 2 in DOSBox
    if (attributeKept(folder.at("C.TXT"), 1)) {
        // 5 is the DOS code for access denied, and the 2 above is file not found.
        EXPECT_EQ(deleteFile(folder.at("C.TXT")), 5);
        EXPECT_TRUE(existsRaw(folder.at("C.TXT")));
        setAttributes(folder.at("C.TXT"), 0);
    }
    // The pattern is taken as a plain name that does not exist, so C.TXT, which it would match,
    // survives.
    EXPECT_EQ(deleteFile(folder.at("*.TXT")), 2);  // no wildcards
    EXPECT_TRUE(existsRaw(folder.at("C.TXT")));

    EXPECT_EQ(makeFolder(folder.at("NEW")), 0);
    EXPECT_EQ(makeFolder(folder.at("NEW")), -1);
    // makeFolder gives the same -1 for an existing folder, for a file of that name and for a name
    // that is too long.
    EXPECT_EQ(makeFolder(folder.at("C.TXT")), -1);
    EXPECT_EQ(makeFolder(folder.at("LONGFOLDERNAME")), -1);

    // The block is set in lower case and tried in upper case, so it has to match without regard to
    // case. Each way of making something below the folder is tried: both writing modes, a copy, a
    // new folder and a rename.
    failCreationBelow(folder.at("new"));
    File file;
    EXPECT_EQ(openFile(file, folder.at("NEW\\X.TXT"), FileMode::textOutput), 2);
    EXPECT_EQ(openFile(file, folder.at("NEW\\X.TXT"), FileMode::binaryWrite), 2);
    EXPECT_EQ(copyFile(folder.at("C.TXT"), folder.at("NEW\\X.TXT")), 1);
    EXPECT_EQ(makeFolder(folder.at("NEW\\DEEPER")), -1);
    EXPECT_NE(renameFile(folder.at("C.TXT"), folder.at("NEW\\X.TXT")), 0);
    // Only the two entries DOS itself keeps are there, so none of the refused calls left a file
    // behind.
    EXPECT_EQ(sortedNames(folder.at("NEW")), (std::vector<std::string>{".", ".."}));
    EXPECT_EQ(openFile(file, folder.at("D.TXT"), FileMode::textOutput), 0);  // beside it: allowed
    closeFile(file);
    // Beside it a rename goes on, under the name it was given.
    EXPECT_EQ(renameFile(folder.at("D.TXT"), folder.at("E.TXT")), 0);
    EXPECT_TRUE(existsRaw(folder.at("E.TXT")));
    // The block is lifted here: the makeFolder that gave -1 above now gives 0.
    failCreationBelow("");
    EXPECT_EQ(makeFolder(folder.at("NEW\\DEEPER")), 0);
}

TEST(Files, WholeFileWritesAndReplacesLeaveTheOldFileOnFailure) {
    ScratchFolder folder;
    const std::string path = folder.at("WHOLE.DAT");
    const std::string bytes(40000, 'w');
    EXPECT_TRUE(writeWholeFile(path, bytes.data(), bytes.size(), true));
    EXPECT_TRUE(readRaw(path) == bytes);
    // 3 bytes replace 40000, and no tail of the longer file may remain.
    EXPECT_TRUE(writeWholeFile(path, "new", 3, false));
    EXPECT_EQ(readRaw(path), "new");
    EXPECT_TRUE(writeWholeFile(folder.at("EMPTY.DAT"), "", 0, true));
    EXPECT_TRUE(existsRaw(folder.at("EMPTY.DAT")));

    // A write stopped half-way, a folder, a blocked folder, a name DOS would
    // change: nothing replaced, nothing left over.
    failWriteNumber(1);
    // The hook stops this write, yet the file still reads "new": the old contents must stay until
    // the new ones are complete.
    EXPECT_FALSE(writeWholeFile(path, bytes.data(), bytes.size(), true));
    EXPECT_EQ(readRaw(path), "new");
    ASSERT_EQ(makeFolder(folder.at("SUB")), 0);
    EXPECT_FALSE(writeWholeFile(folder.at("SUB"), "x", 1, true));
    EXPECT_FALSE(writeWholeFile(folder.at("LONGFILENAME.DAT"), "x", 1, true));
    failCreationBelow(folder.at("SUB"));
    EXPECT_FALSE(writeWholeFile(folder.at("SUB\\IN.DAT"), "x", 1, true));
    failCreationBelow("");
    if (attributeKept(path, 1)) {
        EXPECT_FALSE(writeWholeFile(path, "x", 1, true));
        EXPECT_EQ(readRaw(path), "new");
        EXPECT_NE(replaceFile(folder.at("EMPTY.DAT"), path), 0);
        setAttributes(path, 0);
    }
    // Both folders that were written to are searched, since a temporary file may lie beside its
    // target.
    EXPECT_EQ(temporaryFilesIn(folder.path), 0);
    EXPECT_EQ(temporaryFilesIn(folder.at("SUB")), 0);

    // replaceFile: the source takes the target's place and name.
    ASSERT_TRUE(writeRaw(folder.at("TEMP.CFG"), "fresh"));
    // renameFile refuses an existing target, while replaceFile takes its place; afterwards the
    // source name is gone and the target has its bytes.
    EXPECT_EQ(replaceFile(folder.at("temp.cfg"), path), 0);
    EXPECT_EQ(readRaw(path), "fresh");
    EXPECT_FALSE(existsRaw(folder.at("TEMP.CFG")));
    EXPECT_EQ(replaceFile(path, folder.at("FIRST.DAT")), 0);  // no target yet
    EXPECT_EQ(readRaw(folder.at("FIRST.DAT")), "fresh");
    // The source has to be found missing before the target is touched. Deleting the target first
    // would lose FIRST.DAT, which the next line reads again.
    EXPECT_NE(replaceFile(folder.at("MISSING.DAT"), folder.at("FIRST.DAT")), 0);
    EXPECT_EQ(readRaw(folder.at("FIRST.DAT")), "fresh");
    // Replacing a file by itself succeeds and keeps it, unlike copyFile, which returns 1 for the
    // same case.
    EXPECT_EQ(replaceFile(folder.at("FIRST.DAT"), folder.at("first.dat")), 0);  // onto itself
    EXPECT_EQ(readRaw(folder.at("FIRST.DAT")), "fresh");
    EXPECT_NE(replaceFile(folder.at("FIRST.DAT"), folder.at("SUB")), 0);
    failCreationBelow(folder.path);
    // The block also covers names directly in the given folder, so the replacement is refused and
    // EMPTY.DAT must still exist.
    EXPECT_NE(replaceFile(folder.at("FIRST.DAT"), folder.at("EMPTY.DAT")), 0);
    failCreationBelow("");
    EXPECT_TRUE(existsRaw(folder.at("EMPTY.DAT")));
}

TEST(Files, TheWriteHookStopsLinesAndBytesHalfWay) {
    ScratchFolder folder;
    File file;
    ASSERT_EQ(openFile(file, folder.at("HALF.TXT"), FileMode::textOutput), 0);
    EXPECT_TRUE(writeLine(file, "first"));
    // Counting starts when the hook is set, so "first" does not count: "second" is write 1 and
    // "abcdefgh" is write 2.
    failWriteNumber(2);
    EXPECT_TRUE(writeLine(file, "second"));
    // The line with its CR LF is 10 bytes, and half of them, "abcde", reach the file before the
    // failure.
    EXPECT_FALSE(writeLine(file, "abcdefgh"));
    closeFile(file);
    EXPECT_EQ(readRaw(folder.at("HALF.TXT")), "first\r\nsecond\r\nabcde");
    ASSERT_EQ(openFile(file, folder.at("HALF.BIN"), FileMode::binaryWrite), 0);
    failWriteNumber(1);
    // Half of the 8 bytes, "1234", is written. The hook is then used up, so the write at 4
    // succeeds and the file holds "1234x".
    EXPECT_FALSE(writeBytes(file, 0, "12345678", 8));
    EXPECT_TRUE(writeBytes(file, 4, "x", 1));
    closeFile(file);
    EXPECT_EQ(readRaw(folder.at("HALF.BIN")), "1234x");
}

TEST(Files, SameFileHoweverSpelled) {
    ScratchFolder folder;
    ASSERT_TRUE(writeRaw(folder.at("ONE.TXT"), "1"));
    ASSERT_TRUE(writeRaw(folder.at("TWO.TXT"), "2"));
    EXPECT_TRUE(sameFile(folder.at("ONE.TXT"), folder.at("one.txt")));
    EXPECT_TRUE(sameFile(folder.at("ONE.TXT"), folder.path + "\\.\\ONE.TXT"));
    // substr(3) drops the drive and its separator, so for C:\PT7 the path goes up and down again
    // as C:\PT7\..\PT7\ONE.TXT.
    EXPECT_TRUE(sameFile(folder.at("ONE.TXT"), folder.path + "\\..\\" + folder.path.substr(3) + "\\ONE.TXT"));
    EXPECT_FALSE(sameFile(folder.at("ONE.TXT"), folder.at("TWO.TXT")));
    EXPECT_FALSE(sameFile(folder.at("ONE.TXT"), folder.at("MISSING.TXT")));
    // Two spellings of one missing name are not the same file: both must exist.
    EXPECT_FALSE(sameFile(folder.at("MISSING.TXT"), folder.at("missing.txt")));
    // Folders and drive roots too.
    EXPECT_TRUE(sameFile(folder.path, folder.path + "\\."));
    EXPECT_TRUE(sameFile("C:\\", "c:"));
    EXPECT_FALSE(sameFile(folder.path, "C:\\"));
    EXPECT_FALSE(sameFile(folder.path, folder.at("ONE.TXT")));
}

TEST(Environment, VariablesProgramFolderAndDate) {
    // The script sets WRTEST before it starts the program.
    EXPECT_EQ(environmentVariable("WRTEST"), "two words");
    // The name has to match whole: neither a shorter beginning of WRTEST nor a longer name may
    // find its value.
    EXPECT_EQ(environmentVariable("WRTES"), "");
    EXPECT_EQ(environmentVariable("WRTESTX"), "");
    EXPECT_EQ(environmentVariable(""), "");
    EXPECT_NE(environmentVariable("COMSPEC"), "");
    // The test program must therefore be started from the root of C:.
    EXPECT_EQ(programFolder(), "C:\\");
    EXPECT_EQ(homeFolder(), programFolder());
    const std::string date = localDate();
    // This has to be an ASSERT, because the lines below index into the text and cut it by
    // position: MM-DD-YYYY has the month at 0, the day at 3 and the year at 6.
    ASSERT_EQ(date.size(), 10u);
    EXPECT_TRUE(date[2] == '-' && date[5] == '-') << date;
    const int month = std::stoi(date.substr(0, 2)), day = std::stoi(date.substr(3, 2)),
              year = std::stoi(date.substr(6));
    // The year check needs a machine whose clock is set.
    EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31 && year >= 2020) << date;
}
