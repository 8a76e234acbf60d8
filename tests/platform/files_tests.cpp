// Files: path mapping and letter case, existence, text lines and bytes,
// copies, renames, the fault hooks, descriptors, files read by name from a
// folder held open; on the POSIX backend and, where the cases hold there too,
// on the Windows one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/platform.h"
#ifdef _WIN32
#include "platform/win32/win32_api.h"
#endif
#include "tools/current_folder.h"
#include "tools/open_handles.h"
#include "tools/scoped_variable.h"
#include "tools/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Parent folders are made first, so a test can name a nested path in one step. Binary mode keeps
// the standard library from turning LF into CR LF on Windows. The temporary stream closes at the
// end of its statement, so the bytes are on file before the caller looks. Only the standard
// library is used, which keeps the setup apart from the functions being tested.
void writeBytesTo(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads the raw bytes, so line ends show exactly as they were written. A file that cannot be
// opened gives empty text, the same as an empty file; where that difference matters a test has to
// check existence or size as well.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A directory iterator promises no order, so the names are sorted by byte value, which puts upper
// case before lower: "SRC.RES" comes before "new.res". Comparing the whole list also shows
// leftovers, such as a temporary file or a second spelling of the same name.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Reads a whole file through the functions under test. The end is asked for before each read, so
// an empty file gives no lines at all, not one empty line.
std::vector<std::string> linesOf(std::string_view path) {
    File file;
    std::vector<std::string> lines;
    // The marker line keeps a failed open apart from an empty file, whose result is an empty list.
    if (openFile(file, path, FileMode::textInput) != 0) return {"<not opened>"};
    while (!endOfFile(file)) lines.push_back(readLine(file));
    closeFile(file);
    return lines;
}

// The number on its own means little, since the test program holds handles of its own. Callers
// take it before and after their work and compare the two.
int openDescriptors() { return openHandleCount(); }

}  // namespace

TEST(LetterCase, NamesAreFoundRegardlessOfCase) {
    ScratchFolder folder;
    writeBytesTo(folder.file("CARCOUN.RES"), "top");
    writeBytesTo(folder.file("DIR/CARCOUN.RES"), "inner");
    // Each row holds the name asked for, the spelling on disk and the content. The two files
    // differ in content, so finding the one at the top when the one in DIR was asked for would
    // show.
    for (const auto& [asked, expected, content] : {
             std::tuple{std::string("carcoun.res"), std::string("CARCOUN.RES"), "top"},
             {"Dir\\carcoun.res", "DIR/CARCOUN.RES", "inner"},
             {"dir/CarCoun.Res", "DIR/CARCOUN.RES", "inner"},
         }) {
        const std::string path = folder.file(asked);
        EXPECT_TRUE(fileExists(path)) << asked;
        EXPECT_EQ(fileLength(path), static_cast<long long>(std::string(content).size())) << asked;
#ifndef _WIN32  // the POSIX backend spells the path as found on disk
        EXPECT_EQ(nativePath(path), folder.file(expected)) << asked;
#endif
        EXPECT_EQ(linesOf(path), std::vector<std::string>{content}) << asked;
    }
    // The same with backslashes all the way: the folder part is found too.
    std::string dosPath = folder.path() + "\\dir\\carcoun.res";
    EXPECT_EQ(linesOf(dosPath), std::vector<std::string>{"inner"});
}

#ifndef _WIN32  // POSIX backend only: names that differ only in case, and the kept folder names
// Needs a file system that keeps "a.txt" and "A.TXT" apart; on one that ignores case the second
// write would replace the first.
TEST(LetterCase, ExactSpellingWinsOverOtherCases) {
    ScratchFolder folder;
    writeBytesTo(folder.file("a.txt"), "lower");
    writeBytesTo(folder.file("A.TXT"), "upper");
    EXPECT_EQ(linesOf(folder.file("a.txt")), std::vector<std::string>{"lower"});
    EXPECT_EQ(linesOf(folder.file("A.TXT")), std::vector<std::string>{"upper"});
    // Neither as spelled: the first in listing order, where upper case comes first.
    EXPECT_EQ(linesOf(folder.file("A.txt")), std::vector<std::string>{"upper"});
    // The mapped path has to agree with the file that opening picks, or a check and a later open
    // could reach different files.
    EXPECT_EQ(nativePath(folder.file("a.TXT")), folder.file("A.TXT"));
}

TEST(LetterCase, KeptFolderNamesFollowChangesMadeOutsideTheProgram) {
    ScratchFolder folder;
    writeBytesTo(folder.file("CARA.RES"), "a");
    const std::string asked = folder.file("carb.res");
    EXPECT_FALSE(fileExists(asked));  // the folder's names are now kept
    // A pause between a lookup and the next outside change. File systems stamp a folder's change
    // time in ticks, and a change within the same tick as the one before could leave that stamp as
    // it was, so nothing would tell the two states apart.
    const auto afterATick = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    afterATick();
    writeBytesTo(folder.file("CARB.RES"), "b");
    EXPECT_TRUE(fileExists(asked));
    EXPECT_EQ(nativePath(asked), folder.file("CARB.RES"));
    afterATick();
    // Only the letter case changes here: a name that still matches must come back in its new
    // spelling, not in the one kept from before.
    fs::rename(folder.file("CARB.RES"), folder.file("CarB.Res"));
    EXPECT_EQ(nativePath(asked), folder.file("CarB.Res"));
    afterATick();
    fs::remove(folder.file("CarB.Res"));
    EXPECT_FALSE(fileExists(asked));
    // Without a match the path comes back as asked, which is what lets a new file take the
    // caller's spelling.
    EXPECT_EQ(nativePath(asked), asked);
    // A folder put in the place of another with the same name is listed anew.
    afterATick();
    // The scratch folder itself goes away here. The write below makes it again, because
    // writeBytesTo creates missing parent folders, so the same path now names a different folder.
    fs::remove_all(folder.root());
    writeBytesTo(folder.file("CARB.RES"), "again");
    EXPECT_EQ(nativePath(asked), folder.file("CARB.RES"));
}

// Unlike the test of outside changes, this one has no pauses: what the program itself creates,
// renames or deletes must show in the very next lookup, even within one clock tick.
TEST(LetterCase, KeptFolderNamesFollowTheProgramsOwnChanges) {
    ScratchFolder folder;
    writeBytesTo(folder.file("SRC.BIN"), "source");
    // Looking for a missing name first gets the folder's names kept before the first change, so
    // each later step has an old list to outdate.
    EXPECT_FALSE(fileExists(folder.file("made.txt")));
    // Gives the last part of the path as the backend spells it. A name found on disk comes back in
    // the disk's spelling and a missing one as asked, so "copy.bin" returning unchanged after the
    // rename means that "Copy.Bin" is gone from the kept names.
    const auto spelling = [&](const std::string& name) { return fs::path(nativePath(folder.file(name))).filename(); };

    File file;
    ASSERT_EQ(openFile(file, folder.file("Made.Txt"), FileMode::textOutput), 0);
    closeFile(file);
    EXPECT_EQ(spelling("MADE.TXT"), "Made.Txt");
    EXPECT_EQ(copyFile(folder.file("src.bin"), folder.file("Copy.Bin")), 0);
    EXPECT_EQ(spelling("copy.bin"), "Copy.Bin");
    EXPECT_EQ(renameFile(folder.file("copy.bin"), folder.file("Renamed.Bin")), 0);
    EXPECT_EQ(spelling("renamed.bin"), "Renamed.Bin");
    EXPECT_EQ(spelling("copy.bin"), "copy.bin");
    EXPECT_EQ(makeFolder(folder.file("Sub")), 0);
    EXPECT_EQ(spelling("SUB"), "Sub");
    EXPECT_TRUE(writeWholeFile(folder.file("Whole.Dat"), "w", 1, false));
    EXPECT_EQ(spelling("whole.dat"), "Whole.Dat");
    EXPECT_EQ(replaceFile(folder.file("whole.dat"), folder.file("Replaced.Dat")), 0);
    EXPECT_EQ(spelling("replaced.dat"), "Replaced.Dat");
    EXPECT_EQ(spelling("whole.dat"), "whole.dat");
    EXPECT_EQ(deleteFile(folder.file("made.txt")), 0);
    EXPECT_EQ(spelling("MADE.TXT"), "MADE.TXT");
    EXPECT_FALSE(fileExists(folder.file("made.txt")));
    EXPECT_EQ(namesIn(folder.root()), (std::vector<std::string>{"Renamed.Bin", "Replaced.Dat", "SRC.BIN", "Sub"}));
}
#endif

// On a file system that keeps case apart, creating "foo.txt" beside "FOO.TXT" would leave two
// files that later lookups could mix up. Each write here names the file in another case, and the
// result is read back under the first spelling.
TEST(LetterCase, NewFilesTakeTheSpellingOfAnExistingOne) {
    ScratchFolder folder;
    writeBytesTo(folder.file("FOO.TXT"), "old");
    writeBytesTo(folder.file("SRC.BIN"), "copied");

    File file;
    ASSERT_EQ(openFile(file, folder.file("foo.txt"), FileMode::textOutput), 0);
    EXPECT_TRUE(writeLine(file, "new"));
    closeFile(file);
    EXPECT_EQ(bytesOf(folder.file("FOO.TXT")), "new\r\n");

    ASSERT_EQ(openFile(file, folder.file("Foo.Txt"), FileMode::binaryWrite), 0);
    // Binary writing keeps the old content, so one byte at offset 0 turns "new\r\n" into
    // "New\r\n". A truncated file, or a second one named "Foo.Txt", would give another result.
    EXPECT_TRUE(writeBytes(file, 0, "N", 1));
    closeFile(file);
    EXPECT_EQ(bytesOf(folder.file("FOO.TXT")), "New\r\n");

    EXPECT_EQ(copyFile(folder.file("SRC.BIN"), folder.file("foo.TXT")), 0);
    EXPECT_EQ(bytesOf(folder.file("FOO.TXT")), "copied");
    // A file that already holds the name in another case blocks a folder of that name too.
    EXPECT_EQ(makeFolder(folder.file("foo.txt")), -1);

    // Without another spelling a new name stays exactly as given.
    ASSERT_EQ(openFile(file, folder.file("Brand.New"), FileMode::textOutput), 0);
    closeFile(file);
    EXPECT_EQ(makeFolder(folder.file("Sub.Folder")), 0);
    // A new file in a folder named in another case goes into that folder.
    ASSERT_EQ(openFile(file, folder.path() + "\\SUB.FOLDER\\Inner.Txt", FileMode::textOutput), 0);
    closeFile(file);
    EXPECT_EQ(makeFolder(folder.file("sub.folder/Deeper")), 0);
    EXPECT_EQ(namesIn(folder.root() / "Sub.Folder"), (std::vector<std::string>{"Deeper", "Inner.Txt"}));
    // The full list shows that none of the other spellings used above became an entry of its own.
    EXPECT_EQ(namesIn(folder.root()), (std::vector<std::string>{"Brand.New", "FOO.TXT", "SRC.BIN", "Sub.Folder"}));
}

#ifndef _WIN32  // POSIX only: a shell that prints its own process number
TEST(ProcessId, TwoProgramsRunningAtOnceHaveDifferentOnes) {
    // The shell that a command runs in is a second program running beside this one.
    File command;
    // The shell replaces $$ with its own process number. The first line of the command's output,
    // read like a line of a text file, is then the number of a program that runs beside this one.
    ASSERT_EQ(openCommand(command, "echo $$"), 0);
    const std::string other = readLine(command);
    closeFile(command);
    ASSERT_FALSE(other.empty());
    EXPECT_NE(other, std::to_string(processId()));
}
#endif

TEST(Existence, FilesAndFolders) {
    ScratchFolder folder;
    writeBytesTo(folder.file("FILE.DAT"), "x");
    fs::create_directory(folder.file("Folder"));
    // The columns are the name, whether it counts as a file and whether it counts as a folder. No
    // row has both set, and a path that leads on through a plain file is neither.
    std::vector<std::tuple<const char*, bool, bool>> cases = {
        {"FILE.DAT", true, false}, {"file.dat", true, false}, {"Folder", false, true},
        {"FOLDER", false, true},   {"missing", false, false}, {"FILE.DAT/below", false, false},
    };
#ifndef _WIN32  // symbolic links need rights on Windows that a user seldom has
    // Links are followed: each counts as the kind of thing it leads to, and one that leads to a
    // missing name counts as neither.
    fs::create_symlink(folder.file("FILE.DAT"), folder.file("filelink"));
    fs::create_symlink(folder.file("Folder"), folder.file("folderlink"));
    fs::create_symlink(folder.file("missing"), folder.file("broken"));
    cases.insert(cases.end(), {{"filelink", true, false}, {"folderlink", false, true}, {"broken", false, false}});
#endif
    for (const auto& [name, isFile, isFolder] : cases) {
        EXPECT_EQ(fileExists(folder.file(name)), isFile) << name;
        EXPECT_EQ(folderExists(folder.file(name)), isFolder) << name;
    }
    EXPECT_FALSE(fileExists(""));
    // A NUL inside a path must not cut it short to another, existing one.
    const std::string withNul = folder.file(std::string("FILE.DAT\0/x", 11));
    // The text is built with its length, 8 letters, the NUL and "/x" making 11 bytes, since a
    // plain literal would stop at the NUL. A system call that takes C strings would see just
    // "FILE.DAT", which exists.
    EXPECT_FALSE(fileExists(withNul));
    EXPECT_FALSE(folderExists(folder.file(std::string("Folder\0x", 8))));
    File file;
    // Opening for text output truncates, so a path cut at the NUL would empty FILE.DAT here, and
    // the delete that follows would remove it. The file still being there afterwards is the point
    // of both lines.
    EXPECT_EQ(openFile(file, withNul, FileMode::textOutput), 2);
    EXPECT_EQ(deleteFile(withNul), ENOENT);
    EXPECT_TRUE(fs::exists(folder.file("FILE.DAT")));
    // A length of 0 stands for an empty file, a folder and a missing name alike, so a caller that
    // needs to know which must ask for existence separately.
    EXPECT_EQ(fileLength(folder.file("Folder")), 0);
    EXPECT_EQ(fileLength(folder.file("missing")), 0);
}

#ifndef _WIN32  // POSIX backend only: the mapping of drive letters to folders
TEST(DriveMapping, DriveLettersNameTheirFolders) {
    ScratchFolder folder;
    const ScopedVariable driveC("WRENBAY_DRIVE_C", folder.path());
    // D and Q are unset so that settings of the machine running the tests cannot change the
    // outcome: D must fall back to its built-in folder, and Q must have none.
    const ScopedVariable driveD("WRENBAY_DRIVE_D", std::nullopt);
    const ScopedVariable driveQ("WRENBAY_DRIVE_Q", std::nullopt);
    writeBytesTo(folder.file("x/y.txt"), "drive");

    // Slash and backslash mean the same, and the drive letter may be in either case. "C:x\\y.txt",
    // with no separator after the colon, is taken from the drive's folder and not from a current
    // folder on that drive.
    for (const char* path : {"C:\\x\\y.txt", "c:\\X\\Y.TXT", "C:/x/y.txt", "C:x\\y.txt"})
        EXPECT_EQ(linesOf(path), std::vector<std::string>{"drive"}) << path;
    for (const char* root : {"C:", "C:\\", "c:/"}) {
        EXPECT_TRUE(folderExists(root)) << root;
        EXPECT_EQ(nativePath(root), folder.path()) << root;
    }
    // The folder part is matched on disk while the missing last name stays as given, so a file
    // about to be created gets a usable path.
    EXPECT_EQ(nativePath("C:\\x\\new.txt"), folder.file("x/new.txt"));
    EXPECT_EQ(nativePath("D:\\cars"), "/media/cars");
    // The drive's root maps to the bare folder name, without a slash at its end.
    EXPECT_EQ(nativePath("E:\\"), "/mnt");

    // A drive without a folder exists for nothing.
    EXPECT_EQ(nativePath("Q:\\x"), "");
    // An unmapped drive turns into an empty path, and the operations must treat that as a failure
    // with their usual results: false for the checks, 2 for opening and -1 for making a folder.
    EXPECT_FALSE(folderExists("Q:"));
    EXPECT_FALSE(fileExists("Q:\\x\\y.txt"));
    File file;
    EXPECT_EQ(openFile(file, "Q:\\new.txt", FileMode::textOutput), 2);
    EXPECT_EQ(makeFolder("Q:\\new"), -1);
}
#endif

#ifndef _WIN32  // POSIX backend only: the mapping of drive letters to folders
// The drive variable has to be unset as well as HOME being set, because a folder named by
// WRENBAY_DRIVE_C would take its place.
TEST(DriveMapping, DriveCIsTheHomeFolderByDefault) {
    ScratchFolder folder;
    const ScopedVariable driveC("WRENBAY_DRIVE_C", std::nullopt);
    const ScopedVariable home("HOME", folder.path());
    EXPECT_EQ(nativePath("C:\\"), folder.path());
    EXPECT_TRUE(folderExists("C:"));
}
#endif

TEST(TextFiles, LinesByTheTextFileConvention) {
    ScratchFolder folder;
    using Case = std::pair<std::string, std::vector<std::string>>;
    // LF ends a line, and a CR directly before it belongs to the line end; a CR elsewhere is text.
    // So "a\rb\n\r" gives "a\rb" and then a last line holding the lone CR. A final line without LF
    // still counts, while a closing LF does not start another, empty line.
    std::vector<Case> cases{
        {"", {}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo\n", {"one", "two"}},
        {"one\ntwo", {"one", "two"}},
        {"one\r\n\r\nthree", {"one", "", "three"}},
        {"\n", {""}},
        {"a\rb\n\r", {"a\rb", "\r"}},
    };
    // Long lines, with the CR and the LF on either side of any likely read
    // block; beyond 64 KiB a line is cut there and the rest of it skipped.
    for (const std::size_t length : {4095, 4096, 8191, 65535, 65536, 65537, 200000}) {
        const std::string line(length, 'x');
        // 65535 and 65536 characters come back whole; 65537 and 200000 come back as the first
        // 65536. The "end" that follows proves that the skipping stops at the line's own end and
        // does not swallow the next line.
        cases.push_back({line + "\r\nend", {line.substr(0, 65536), "end"}});
    }
    // The UTF-8 byte order mark is dropped at the very start of the file only. The same three
    // bytes at the start of the second line are content and stay.
    cases.push_back({"\xEF\xBB\xBFkey=1\r\n\xEF\xBB\xBFx", {"key=1", "\xEF\xBB\xBFx"}});
    for (const auto& [bytes, expected] : cases) {
        writeBytesTo(folder.file("lines.txt"), bytes);
        // The message shows just the first 20 bytes, since some cases are up to 200000 characters
        // long.
        EXPECT_EQ(linesOf(folder.file("lines.txt")), expected) << bytes.substr(0, 20);
    }
}

TEST(TextFiles, ReadLineAtTheEndGivesEmptyText) {
    ScratchFolder folder;
    writeBytesTo(folder.file("one.txt"), "only\n");
    File file;
    ASSERT_EQ(openFile(file, folder.file("one.txt"), FileMode::textInput), 0);
    EXPECT_EQ(readLine(file), "only");
    // The end is reported as soon as the last line has been read, not after a further read that
    // fails. Loops that ask first and then read depend on this, or they would pick up an extra
    // empty line.
    EXPECT_TRUE(endOfFile(file));
    EXPECT_EQ(readLine(file), "");
    closeFile(file);
    EXPECT_EQ(file.handle, 0);
    // A closed File has handle 0 and counts as being at its end, so a loop that reads until the
    // end also stops when the file was closed or did not open.
    EXPECT_TRUE(endOfFile(file));
    EXPECT_EQ(readLine(file), "");
}

TEST(TextFiles, WriteLineEndsEachLineWithCrLfAndOutputTruncates) {
    ScratchFolder folder;
    writeBytesTo(folder.file("out.txt"), "a much longer old content\r\n");
    File file;
    ASSERT_EQ(openFile(file, folder.file("out.txt"), FileMode::textOutput), 0);
    EXPECT_TRUE(writeLine(file, "one"));
    EXPECT_TRUE(writeLine(file, ""));
    EXPECT_TRUE(writeLine(file, "two"));
    // The mode decides, not the amount: a text output file refuses even a read of zero bytes.
    EXPECT_FALSE(readBytes(file, 0, nullptr, 0));
    closeFile(file);
    EXPECT_EQ(bytesOf(folder.file("out.txt")), "one\r\n\r\ntwo\r\n");
    // Writing to a closed File is reported through the result, so a caller that ignores the result
    // loses the line without a sign.
    EXPECT_FALSE(writeLine(file, "closed"));

    ASSERT_EQ(openFile(file, folder.file("out.txt"), FileMode::textInput), 0);
    EXPECT_FALSE(writeLine(file, "read only"));
    closeFile(file);
}

TEST(BinaryFiles, ReadsPastTheEndGiveZeros) {
    ScratchFolder folder;
    writeBytesTo(folder.file("data.bin"), "ABC");
    File file;
    ASSERT_EQ(openFile(file, folder.file("data.bin"), FileMode::binaryRead), 0);
    EXPECT_EQ(openFileSize(file), 3);
    char bytes[5];
    std::fill(std::begin(bytes), std::end(bytes), '?');
    // Five bytes from offset 1 of a three-byte file: "B" and "C" are there, the other three are
    // filled with zeros, and the read still counts as successful. A caller that must know how much
    // was real has to compare with the file's size.
    EXPECT_TRUE(readBytes(file, 1, bytes, 5));
    EXPECT_EQ(std::string(bytes, 5), std::string("BC\0\0\0", 5));
    EXPECT_TRUE(endOfFile(file));
    // Reading two bytes from the start leaves the position at 2, before the end at 3, so the end
    // is no longer reported. The next read goes on from there, gets "C" and one zero, and buffer
    // and file line up as "ABC\0".
    EXPECT_TRUE(readBytes(file, 0, bytes, 2));
    EXPECT_FALSE(endOfFile(file));
    EXPECT_TRUE(readBytes(file, currentPosition, bytes + 2, 2));
    EXPECT_EQ(std::string(bytes, 4), std::string("ABC\0", 4));
    EXPECT_FALSE(writeBytes(file, 0, "x", 1));
    closeFile(file);

    std::fill(std::begin(bytes), std::end(bytes), '?');
    // A read that fails leaves the buffer untouched, unlike a short read, which overwrites the
    // part past the end with zeros.
    EXPECT_FALSE(readBytes(file, 0, bytes, 5));
    EXPECT_EQ(std::string(bytes, 5), "?????");
    EXPECT_EQ(openFileSize(file), 0);
}

TEST(BinaryFiles, BinaryWriteKeepsTheContentAndCreatesMissingFiles) {
    ScratchFolder folder;
    writeBytesTo(folder.file("keep.bin"), "HELLO");
    File file;
    ASSERT_EQ(openFile(file, folder.file("keep.bin"), FileMode::binaryWrite), 0);
    // Reads and writes share one position. "J" at 0 moves it to 1, the read takes "E" and moves it
    // to 2, and "ll" goes there, giving "JEllO". The write at 7 then lies past the end, so bytes 5
    // and 6 become zeros and the size becomes 8.
    EXPECT_TRUE(writeBytes(file, 0, "J", 1));
    char second = 0;
    EXPECT_TRUE(readBytes(file, currentPosition, &second, 1));
    EXPECT_EQ(second, 'E');
    EXPECT_TRUE(writeBytes(file, currentPosition, "ll", 2));
    EXPECT_TRUE(writeBytes(file, 7, "!", 1));
    EXPECT_EQ(openFileSize(file), 8);
    closeFile(file);
    EXPECT_EQ(bytesOf(folder.file("keep.bin")), std::string("JEllO\0\0!", 8));

    // Binary writing creates a missing file, while the two reading modes, tested below, do not.
    ASSERT_EQ(openFile(file, folder.file("made.bin"), FileMode::binaryWrite), 0);
    EXPECT_TRUE(writeBytes(file, 0, "\x01\x02", 2));
    closeFile(file);
    EXPECT_EQ(bytesOf(folder.file("made.bin")), "\x01\x02");
}

TEST(Opening, FailuresGiveTwoAndLeaveTheFileClosed) {
    ScratchFolder folder;
    writeBytesTo(folder.file("plain"), "x");
    fs::create_directory(folder.file("folder"));
    // The causes differ (a missing file, a folder, a path through a plain file, a missing folder,
    // no name at all), yet each gives 2. Callers can tell that opening failed but not why.
    for (const auto& [path, mode] : {
             std::pair{folder.file("missing"), FileMode::textInput},
             {folder.file("missing"), FileMode::binaryRead},
             {folder.file("folder"), FileMode::textInput},
             {folder.file("folder"), FileMode::binaryWrite},
             {folder.file("plain/below"), FileMode::textOutput},
             {folder.file("plain/below"), FileMode::binaryWrite},
             {folder.file("no/such/folder.txt"), FileMode::textOutput},
             {std::string(), FileMode::textOutput},
         }) {
        File file;
        EXPECT_EQ(openFile(file, path, mode), 2) << path;
        EXPECT_EQ(file.handle, 0) << path;
        EXPECT_TRUE(endOfFile(file));
    }
    // A failed open for reading must not create the file as a side effect.
    EXPECT_FALSE(fs::exists(folder.file("missing")));
}

TEST(Copies, CopyCreatesAndReplaces) {
    ScratchFolder folder;
    writeBytesTo(folder.file("SRC.RES"), "fresh");
    writeBytesTo(folder.file("old.res"), "a longer old content");
    EXPECT_EQ(copyFile(folder.file("src.res"), folder.file("new.res")), 0);
    // The old content is longer than the new one, so a copy that overwrote without shortening
    // would leave a tail behind "fresh".
    EXPECT_EQ(copyFile(folder.file("SRC.RES"), folder.file("old.res")), 0);
    EXPECT_EQ(bytesOf(folder.file("new.res")), "fresh");
    EXPECT_EQ(bytesOf(folder.file("old.res")), "fresh");
    // Failure gives 1 whether the source or the target folder is missing. The list of names at the
    // end shows that a failed copy creates neither a target nor a leftover.
    EXPECT_EQ(copyFile(folder.file("missing"), folder.file("none.res")), 1);
    EXPECT_EQ(copyFile(folder.file("SRC.RES"), folder.file("no/folder/x.res")), 1);
    EXPECT_EQ(namesIn(folder.root()), (std::vector<std::string>{"SRC.RES", "new.res", "old.res"}));
}

TEST(Copies, CopyOntoItselfIsRefusedAndKeepsTheFile) {
    ScratchFolder folder;
    writeBytesTo(folder.file("CAR.RES"), "only copy");
    // Other ways to write the path of the same file. Comparing the path text would not find them
    // equal, and a copy that truncated its target before reading would then destroy the only copy.
    std::vector<std::string> others = {folder.file("car.res"), folder.file("./CAR.RES")};
#ifndef _WIN32  // symbolic links need rights on Windows that a user seldom has
    fs::create_symlink(folder.file("CAR.RES"), folder.file("link.res"));
    others.push_back(folder.file("link.res"));
#endif
    for (const std::string& other : others) {
        EXPECT_TRUE(sameFile(folder.file("CAR.RES"), other)) << other;
        EXPECT_EQ(copyFile(folder.file("CAR.RES"), other), 1) << other;
        EXPECT_EQ(bytesOf(folder.file("CAR.RES")), "only copy");
    }
    // Equal content does not make two paths the same file; what counts is whether both lead to one
    // existing file. A missing path is therefore not even the same as itself.
    writeBytesTo(folder.file("OTHER.RES"), "only copy");
    EXPECT_FALSE(sameFile(folder.file("CAR.RES"), folder.file("OTHER.RES")));
    EXPECT_FALSE(sameFile(folder.file("CAR.RES"), folder.file("missing")));
    EXPECT_FALSE(sameFile(folder.file("missing"), folder.file("missing")));
}

TEST(FaultHooks, TheKthCopyFailsAndLeavesTheTarget) {
    ScratchFolder folder;
    writeBytesTo(folder.file("src"), std::string(200000, 's'));
    writeBytesTo(folder.file("kept"), "old");
    // The count starts at the next copy and strikes once: with 2 the first copy works, the second
    // fails and the third works again. The failing one aims at an existing file, to show that the
    // old content survives.
    failCopyNumber(2);
    EXPECT_EQ(copyFile(folder.file("src"), folder.file("first")), 0);
    EXPECT_EQ(copyFile(folder.file("src"), folder.file("kept")), 1);
    EXPECT_EQ(copyFile(folder.file("src"), folder.file("third")), 0);
    EXPECT_EQ(bytesOf(folder.file("kept")), "old");

    failCopyNumber(1);
    EXPECT_EQ(copyFile(folder.file("src"), folder.file("never")), 1);
    // Setting 0 cancels a pending count. Four copies follow so that the third, which would have
    // failed, is among them.
    failCopyNumber(3);
    failCopyNumber(0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(copyFile(folder.file("src"), folder.file("again")), 0);
    EXPECT_EQ(namesIn(folder.root()), (std::vector<std::string>{"again", "first", "kept", "src", "third"}));
    EXPECT_EQ(bytesOf(folder.file("third")), std::string(200000, 's'));
}

TEST(FaultHooks, CreationBelowAFolderFails) {
    ScratchFolder folder;
    writeBytesTo(folder.file("outside.txt"), "source");
    writeBytesTo(folder.file("locked/EXISTING.TXT"), "kept");
    fs::create_directories(folder.file("locked/deeper"));
    // The folder is given in another case than on disk, and the hook must still match it. It stays
    // in force over many operations, unlike the counted hooks, which strike once, until an empty
    // name turns it off.
    failCreationBelow(folder.file("LOCKED"));

    File file;
    for (const std::string& target : {folder.file("locked/new.txt"), folder.file("locked/deeper/new.txt")}) {
        EXPECT_EQ(openFile(file, target, FileMode::textOutput), 2) << target;
        EXPECT_EQ(openFile(file, target, FileMode::binaryWrite), 2) << target;
        EXPECT_EQ(copyFile(folder.file("outside.txt"), target), 1) << target;
        EXPECT_EQ(makeFolder(target), -1) << target;
        // Moving a file into the folder counts as creating it there. The source must stay where it
        // was, which the check of "outside.txt" after the loop confirms.
        EXPECT_NE(renameFile(folder.file("outside.txt"), target), 0) << target;
        EXPECT_FALSE(fs::exists(target)) << target;
    }
    // Copying onto a file that already exists below the folder is refused too, so the hook covers
    // replacing and not just new names.
    EXPECT_EQ(copyFile(folder.file("outside.txt"), folder.file("locked/existing.txt")), 1);
    EXPECT_EQ(bytesOf(folder.file("locked/EXISTING.TXT")), "kept");
    EXPECT_TRUE(fs::exists(folder.file("outside.txt")));
    // Reading below it and creating elsewhere still work.
    EXPECT_EQ(linesOf(folder.file("locked/existing.txt")), std::vector<std::string>{"kept"});
    EXPECT_EQ(copyFile(folder.file("outside.txt"), folder.file("elsewhere.txt")), 0);

    failCreationBelow("");
    EXPECT_EQ(copyFile(folder.file("outside.txt"), folder.file("locked/new.txt")), 0);
    EXPECT_EQ(makeFolder(folder.file("locked/made")), 0);
}

TEST(WholeFiles, AWriteCreatesOrReplacesTheFileWithExactlyTheBytes) {
    ScratchFolder folder;
    std::string bytes(200000, '\0');
    // Multiplying by 7, an odd number, runs through all 256 byte values before the pattern
    // repeats. NUL, CR and LF are thus among them, and text translation or a stop at a NUL would
    // show.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    writeBytesTo(folder.file("OLD.DAT"), "a longer old content than the new one");
    // Both settings must give the same visible result; what a durable write adds for a crash
    // cannot be seen from here.
    for (const bool durable : {false, true}) {
        EXPECT_TRUE(writeWholeFile(folder.file("new.dat"), bytes.data(), bytes.size(), durable));
        EXPECT_EQ(bytesOf(folder.file("new.dat")), bytes);
        EXPECT_TRUE(writeWholeFile(folder.file("old.dat"), "new", 3, durable));  // the existing spelling
        EXPECT_EQ(bytesOf(folder.file("OLD.DAT")), "new");
        EXPECT_TRUE(writeWholeFile(folder.file("empty.dat"), "", 0, durable));
        EXPECT_EQ(fs::file_size(folder.file("empty.dat")), 0u);
        EXPECT_EQ(namesIn(folder.root()), (std::vector<std::string>{"OLD.DAT", "empty.dat", "new.dat"}));
        // The new files are removed so that the second round creates them again instead of
        // replacing them. "OLD.DAT" stays, since replacing is its case.
        fs::remove(folder.file("new.dat"));
        fs::remove(folder.file("empty.dat"));
    }
}

#ifndef _WIN32  // POSIX modes and symbolic links
TEST(WholeFiles, AReplacedFileKeepsItsModeAndALinkStaysALink) {
    ScratchFolder folder;
    writeBytesTo(folder.file("OLD.DAT"), "old");
    // Mode 0640 differs from the 0644 that a new file gets under the common mask 022, so a
    // replacement that took on a fresh file's mode would be noticed.
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(folder.file("OLD.DAT"), mode, fs::perm_options::replace);
    writeBytesTo(folder.file("target.dat"), "linked");
    fs::create_symlink(folder.file("target.dat"), folder.file("link.dat"));
    for (const bool durable : {false, true}) {
        EXPECT_TRUE(writeWholeFile(folder.file("old.dat"), "new", 3, durable));
        EXPECT_EQ(fs::status(folder.file("OLD.DAT")).permissions(), mode);
        // Writing through a link changes the file it leads to and leaves the link in place.
        // replaceFile does the opposite and puts the new file where the link was.
        EXPECT_TRUE(writeWholeFile(folder.file("LINK.DAT"), "through", 7, durable));  // the link's file
        EXPECT_TRUE(fs::is_symlink(folder.file("link.dat")));
        EXPECT_EQ(bytesOf(folder.file("target.dat")), "through");
    }
    // A new file gets the mode any new file gets.
    EXPECT_TRUE(writeWholeFile(folder.file("mode.dat"), "m", 1, false));
    // The mask can be read only by setting it, so it is set to 0 for a moment and put back at
    // once. With a mask of 022 the expected mode is 0666 less those bits, that is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(folder.file("mode.dat")).permissions()), 0666 & ~mask);
    EXPECT_EQ(namesIn(folder.root()), (std::vector<std::string>{"OLD.DAT", "link.dat", "mode.dat", "target.dat"}));
}
#endif

TEST(WholeFiles, AFailedWriteLeavesTheOldFileOrNoneAndNothingElse) {
    ScratchFolder folder;
    writeBytesTo(folder.file("kept.dat"), "old content");
    writeBytesTo(folder.file("locked.dat"), "read-only");
    // Taking away the owner's write permission works on both systems: on Windows the standard
    // library turns it into the read-only attribute.
    fs::permissions(folder.file("locked.dat"), fs::perms::owner_write, fs::perm_options::remove);
    fs::create_directory(folder.file("folder.dat"));
    const std::string bytes(100000, 'n');
    // Run after the failures to check the content of both files and the full list of names. The
    // list is what would reveal a half-written temporary file or a "never.dat" that should not
    // exist.
    const auto unchanged = [&] {
        EXPECT_EQ(bytesOf(folder.file("kept.dat")), "old content");
        EXPECT_EQ(bytesOf(folder.file("locked.dat")), "read-only");
        EXPECT_EQ(namesIn(folder.root()), (std::vector<std::string>{"folder.dat", "kept.dat", "locked.dat"}));
    };
    for (const bool durable : {false, true}) {
        for (const char* name : {"kept.dat", "never.dat"}) {
            // The count is used up by one failing write, so it is set again for each name and each
            // durable setting.
            failWriteNumber(1);  // the write stops half-way
            EXPECT_FALSE(writeWholeFile(folder.file(name), bytes.data(), bytes.size(), durable)) << name;
            unchanged();
            // Refusing creation in the whole folder also stops the write to "kept.dat", although
            // that file already exists.
            failCreationBelow(folder.path());
            EXPECT_FALSE(writeWholeFile(folder.file(name), bytes.data(), bytes.size(), durable)) << name;
            failCreationBelow("");
            unchanged();
        }
        EXPECT_FALSE(writeWholeFile(folder.file("folder.dat"), "x", 1, durable));
        EXPECT_FALSE(writeWholeFile(folder.file("locked.dat"), "x", 1, durable));  // read-only
        EXPECT_FALSE(writeWholeFile(folder.file("kept.dat/below.dat"), "x", 1, durable));
        EXPECT_FALSE(writeWholeFile(folder.file("missing/new.dat"), "x", 1, durable));
        unchanged();
    }
    // Clears the count, so that no pending failure reaches a test that runs later in the same
    // process.
    failWriteNumber(0);
}

TEST(WholeFiles, ReplaceFilePutsTheSourceInTheTargetsPlace) {
    ScratchFolder folder;
    writeBytesTo(folder.file("temp.cfg"), "new settings");
    writeBytesTo(folder.file("WRENBAY.CFG"), "old settings");
    EXPECT_EQ(replaceFile(folder.file("temp.cfg"), folder.file("wrenbay.cfg")), 0);  // the existing spelling
    EXPECT_EQ(namesIn(folder.root()), std::vector<std::string>{"WRENBAY.CFG"});
    EXPECT_EQ(bytesOf(folder.file("WRENBAY.CFG")), "new settings");
    writeBytesTo(folder.file("tempcri"), "list");
    EXPECT_EQ(replaceFile(folder.file("tempcri"), folder.file("cars.cri")), 0);
    EXPECT_EQ(bytesOf(folder.file("cars.cri")), "list");
#ifndef _WIN32  // symbolic links need rights on Windows that a user seldom has
    // A link in the target's place is replaced, the file it names kept.
    writeBytesTo(folder.file("elsewhere/kept.cfg"), "kept");
    fs::create_symlink(folder.file("elsewhere/kept.cfg"), folder.file("linked.cfg"));
    writeBytesTo(folder.file("temp.cfg"), "replacing the link");
    // Following the link would overwrite "kept.cfg" and leave the link standing, and the three
    // checks below tell the two outcomes apart.
    EXPECT_EQ(replaceFile(folder.file("temp.cfg"), folder.file("linked.cfg")), 0);
    EXPECT_FALSE(fs::is_symlink(folder.file("linked.cfg")));
    EXPECT_EQ(bytesOf(folder.file("linked.cfg")), "replacing the link");
    EXPECT_EQ(bytesOf(folder.file("elsewhere/kept.cfg")), "kept");
    // Clears away what the link case added, because the list of names at the end of the test is
    // the same on both systems.
    fs::remove_all(folder.file("elsewhere"));
    fs::remove(folder.file("linked.cfg"));
#endif

    // Failures leave both files as they were.
    writeBytesTo(folder.file("temp.cfg"), "newer settings");
    // Putting a file in the target's place counts as creating it in the target's folder, so the
    // hook refuses it even though the target exists.
    failCreationBelow(folder.path());
    EXPECT_NE(replaceFile(folder.file("temp.cfg"), folder.file("wrenbay.cfg")), 0);
    failCreationBelow("");
    EXPECT_NE(replaceFile(folder.file("missing"), folder.file("wrenbay.cfg")), 0);
    EXPECT_NE(replaceFile(folder.file("temp.cfg"), folder.file("cars.cri/below")), 0);
    // A rename on POSIX looks at the folder's permissions and not at the target's, so refusing a
    // read-only target takes a check by the backend itself.
    fs::permissions(folder.file("cars.cri"), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_NE(replaceFile(folder.file("temp.cfg"), folder.file("cars.cri")), 0);  // read-only
    EXPECT_EQ(bytesOf(folder.file("cars.cri")), "list");
    EXPECT_EQ(bytesOf(folder.file("WRENBAY.CFG")), "new settings");
    EXPECT_EQ(bytesOf(folder.file("temp.cfg")), "newer settings");
    EXPECT_EQ(namesIn(folder.root()), (std::vector<std::string>{"WRENBAY.CFG", "cars.cri", "temp.cfg"}));
}

TEST(FaultHooks, TheKthWriteStopsHalfWay) {
    ScratchFolder folder;
    File file;
    ASSERT_EQ(openFile(file, folder.file("lines.txt"), FileMode::textOutput), 0);
    // The text and its line end count as one write: "second\r\n" has 8 bytes, half of them,
    // "seco", reach the file, and the call reports failure. The following write goes on right
    // behind them, which is why "third" sticks to "seco" in the result.
    failWriteNumber(2);
    EXPECT_TRUE(writeLine(file, "first"));
    EXPECT_FALSE(writeLine(file, "second"));
    EXPECT_TRUE(writeLine(file, "third"));
    closeFile(file);
    EXPECT_EQ(bytesOf(folder.file("lines.txt")),
              "first\r\nseco"
              "third\r\n");

    ASSERT_EQ(openFile(file, folder.file("bytes.bin"), FileMode::binaryWrite), 0);
    failWriteNumber(1);
    // Half of the four bytes, "ab", are written. The later write supplies just "cd" at offset 2,
    // so reading back "abcd" proves that the first half really is in the file.
    EXPECT_FALSE(writeBytes(file, 0, "abcd", 4));
    failWriteNumber(3);
    failWriteNumber(0);
    EXPECT_TRUE(writeBytes(file, 2, "cd", 2));
    closeFile(file);
    EXPECT_EQ(bytesOf(folder.file("bytes.bin")), "abcd");
}

TEST(FolderOperations, DeleteRenameAndMakeFolder) {
    ScratchFolder folder;
    writeBytesTo(folder.file("GONE.TXT"), "x");
    writeBytesTo(folder.file("OLD.TXT"), "moved");
    EXPECT_EQ(deleteFile(folder.file("gone.txt")), 0);
    EXPECT_NE(deleteFile(folder.file("gone.txt")), 0);
    EXPECT_EQ(renameFile(folder.file("old.txt"), folder.file("New.Txt")), 0);
    // The second rename fails because the first has already moved the source away.
    EXPECT_NE(renameFile(folder.file("old.txt"), folder.file("Other.Txt")), 0);
    EXPECT_EQ(bytesOf(folder.file("New.Txt")), "moved");
    EXPECT_EQ(makeFolder(folder.file("Made")), 0);
    EXPECT_EQ(makeFolder(folder.file("made")), -1);
    EXPECT_EQ(makeFolder(folder.file("New.Txt/below")), -1);
    // Deleting is for files: a folder is refused, even an empty one, and stays.
    EXPECT_NE(deleteFile(folder.file("Made")), 0);
    EXPECT_TRUE(folderExists(folder.file("MADE")));
    EXPECT_EQ(namesIn(folder.root()), (std::vector<std::string>{"Made", "New.Txt"}));
}

TEST(Environment, VariablesAndProgramFolder) {
    const ScopedVariable set("WRENBAY_TEST_VALUE", "a value");
    const ScopedVariable unset("WRENBAY_TEST_UNSET", std::nullopt);
    EXPECT_EQ(environmentVariable("WRENBAY_TEST_VALUE"), "a value");
    // An unset variable and an empty one look the same to the caller, as does an empty name.
    EXPECT_EQ(environmentVariable("WRENBAY_TEST_UNSET"), "");
    EXPECT_EQ(environmentVariable(""), "");

    const std::string folder = programFolder();
    ASSERT_FALSE(folder.empty());
    // The folder comes without a separator at its end, so callers add one themselves when they
    // append a file name, as the checks below do.
    EXPECT_NE(folder.back(), '/');
    EXPECT_NE(folder.back(), '\\');
#ifdef _WIN32
    EXPECT_TRUE(fileExists(folder + "\\files_tests.exe"));
#else
    // Finds the test program itself, so the check depends on the program being built under the
    // name files_tests.
    EXPECT_TRUE(fileExists(folder + "/files_tests"));
#endif
}

TEST(Environment, LocalDateIsMonthDayYear) {
    const std::string date = localDate();
    // The layout is MM-DD-YYYY: two digits, a dash at index 2, two digits, a dash at index 5 and
    // four digits from index 6. Just the ranges are checked, because comparing with a second
    // reading of the clock could fail around midnight.
    ASSERT_EQ(date.size(), 10u);
    EXPECT_EQ(date[2], '-');
    EXPECT_EQ(date[5], '-');
    const int month = std::stoi(date.substr(0, 2)), day = std::stoi(date.substr(3, 2));
    const int year = std::stoi(date.substr(6));
    EXPECT_TRUE(month >= 1 && month <= 12) << date;
    EXPECT_TRUE(day >= 1 && day <= 31) << date;
    EXPECT_GE(year, 2024) << date;
}

TEST(Descriptors, NoOperationLeavesOneOpen) {
    ScratchFolder folder;
    writeBytesTo(folder.file("A.TXT"), "line\n");
    fs::create_directory(folder.file("SUB"));
    // Taken after the setup, so the difference at the end comes from the operations in the rounds
    // alone.
    const int before = openDescriptors();
    for (int round = 0; round < 3; ++round) {
        File file;
        EXPECT_EQ(openFile(file, folder.file("a.txt"), FileMode::textInput), 0);
        while (!endOfFile(file)) readLine(file);
        // The File is still open from the reading above. Opening into it must close the old handle
        // first, or that handle would be lost with nothing left to close it.
        EXPECT_EQ(openFile(file, folder.file("b.bin"), FileMode::binaryWrite), 0);  // reuses the File
        closeFile(file);
        EXPECT_EQ(openFile(file, folder.file("missing"), FileMode::textInput), 2);
        EXPECT_TRUE(fileExists(folder.file("A.TXT")));
        EXPECT_EQ(fileLength(folder.file("a.txt")), 5);
        EXPECT_EQ(copyFile(folder.file("a.txt"), folder.file("copy.txt")), 0);
        // The ways out on failure are run as well as the successful ones, since an early return is
        // where a handle is easily left open.
        failCopyNumber(1);
        EXPECT_EQ(copyFile(folder.file("a.txt"), folder.file("copy.txt")), 1);
        EXPECT_EQ(copyFile(folder.file("SUB"), folder.file("copy.txt")), 1);
        // The search is left after its first match, so its search handle has to be closed without
        // having reached the end of the folder.
        EXPECT_FALSE(firstFolderEntry(folder.file("*.*"), 33).empty());
        EXPECT_TRUE(sameFile(folder.file("a.txt"), folder.file("A.TXT")));
        EXPECT_FALSE(nativePath(folder.file("sub/x")).empty());
        EXPECT_EQ(openCommand(file, "echo hi"), 0);
        closeFile(file);
    }
    EXPECT_EQ(openDescriptors(), before);
}

TEST(Descriptors, AFullTableRefusesMoreFilesAndLeaksNothing) {
    ScratchFolder folder;
    writeBytesTo(folder.file("shared.txt"), "x");
    const int before = openDescriptors();
    // More entries than the table is expected to hold. The loop stops at the first refusal, so
    // "opened" is both the number of open files and the index of the File that was refused.
    std::vector<File> files(1000);
    std::size_t opened = 0;
    while (opened < files.size() && openFile(files[opened], folder.file("shared.txt"), FileMode::textInput) == 0)
        ++opened;
    EXPECT_GE(opened, 16u);
    EXPECT_LT(opened, files.size());
    EXPECT_EQ(files[opened].handle, 0);
    File command;
    // Commands are refused too once the table is full, and the File then counts as being at its
    // end, so a loop reading its output stops at once.
    EXPECT_NE(openCommand(command, "echo refused"), 0);
    EXPECT_TRUE(endOfFile(command));
    // Goes over all 1000 entries, including those that were not opened; closing a File that is not
    // open has no effect.
    for (File& file : files) closeFile(file);
    EXPECT_EQ(openDescriptors(), before);
    // The table must take files again once the others are closed, which an unchanged number of
    // handles alone does not prove.
    EXPECT_EQ(openFile(files[0], folder.file("shared.txt"), FileMode::textInput), 0);
    closeFile(files[0]);
}

#ifdef _WIN32  // Windows backend only: devices, code pages, attributes and drives of the system

namespace {

// Searching backwards from position 0 can match at the very start only, so this tests for a prefix
// without scanning the rest of the name. The comparison adds 1 or 0 to the count.
int entriesStartingWith(const std::string& folder, const std::string& prefix) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += entry.path().filename().string().rfind(prefix, 0) == 0;
    return count;
}

}  // namespace

TEST(WindowsFiles, DevicesAreNoFiles) {
    // Windows opens NUL from whatever folder it is named in and would accept both reading and
    // writing, so the backend has to turn such names down itself.
    for (const auto& [path, mode] :
         {std::pair{"NUL", FileMode::textInput}, {"nul", FileMode::textOutput}, {"NUL", FileMode::binaryWrite}}) {
        File file;
        EXPECT_EQ(openFile(file, path, mode), 2) << path;
        EXPECT_EQ(file.handle, 0) << path;
    }
    EXPECT_FALSE(fileExists("NUL"));
    EXPECT_EQ(fileLength("NUL"), 0);
}

TEST(WindowsFiles, NamesOutsideAsciiAreUtf8OrCodePage437) {
    ScratchFolder folder;
    File file;
    ASSERT_EQ(openFile(file, folder.file("Caf\xC3\xA9.txt"), FileMode::textOutput), 0);
    EXPECT_TRUE(writeLine(file, "menu"));
    closeFile(file);
    // The system holds it under its Unicode name.
    EXPECT_TRUE(fs::exists(fs::path(folder.path()) / L"Caf\u00E9.txt"));
    // Byte 0x82 is the code page 437 e-acute, as typed into the program.
    EXPECT_TRUE(fileExists(folder.file("Caf\x82.txt")));
    // The two spellings differ in encoding as well as in letter case. Byte 0x82 cannot start a
    // UTF-8 character, which is what marks that name as code page 437.
    EXPECT_TRUE(sameFile(folder.file("Caf\xC3\xA9.txt"), folder.file("CAF\x82.TXT")));
    // Names handed back to the program are in UTF-8, whichever encoding was used to ask.
    EXPECT_EQ(firstFolderEntry(folder.file("caf*.*"), 0), "Caf\xC3\xA9.txt");
}

TEST(WindowsFiles, DriveRootsAndTheSystemsForm) {
    for (const char* root : {"C:", "C:\\", "c:/"}) EXPECT_TRUE(folderExists(root)) << root;
    // Slashes become backslashes and a separator at the end is kept. A bare "C:" gains one,
    // because to Windows it would otherwise mean the current folder on that drive. A relative path
    // stays relative.
    EXPECT_EQ(nativePath("C:/games/stunts/"), "C:\\games\\stunts\\");
    EXPECT_EQ(nativePath("C:"), "C:\\");
    EXPECT_EQ(nativePath(".\\temp.3sh"), ".\\temp.3sh");
}

TEST(WindowsFiles, CopiesLeaveNoTemporaryFileAndKeepAReadOnlyTarget) {
    ScratchFolder folder;
    writeBytesTo(folder.file("source.res"), std::string(200000, 'n'));
    fs::create_directory(folder.file("sub"));
    EXPECT_EQ(copyFile(folder.file("source.res"), folder.file("sub")), 1) << "onto a folder";
    EXPECT_EQ(copyFile(folder.path(), folder.file("target.res")), 1) << "a folder is no source";
    failCopyNumber(1);
    EXPECT_EQ(copyFile(folder.file("source.res"), folder.file("never.res")), 1);
    EXPECT_FALSE(fs::exists(folder.file("never.res")));

    // Windows keeps a read-only file from being replaced: it stays as it was.
    writeBytesTo(folder.file("locked.res"), "locked");
    SetFileAttributesW(fs::path(folder.file("locked.res")).wstring().c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(copyFile(folder.file("source.res"), folder.file("locked.res")), 1);
    EXPECT_EQ(bytesOf(folder.file("locked.res")), "locked");
    // The attribute is taken off again, as a read-only file would also resist being deleted with
    // the scratch folder.
    SetFileAttributesW(fs::path(folder.file("locked.res")).wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(entriesStartingWith(folder.path(), ".wrenbay-copy"), 0);
}

TEST(WindowsFiles, RenameKeepsAnExistingTarget) {
    ScratchFolder folder;
    writeBytesTo(folder.file("a.txt"), "a");
    writeBytesTo(folder.file("b.txt"), "b");
    // A POSIX rename replaces an existing target without asking. Here it is refused, and both
    // files keep their content.
    EXPECT_NE(renameFile(folder.file("a.txt"), folder.file("b.txt")), 0);
    EXPECT_EQ(bytesOf(folder.file("a.txt")), "a");
    EXPECT_EQ(bytesOf(folder.file("b.txt")), "b");
}

TEST(WindowsFiles, SameFileByAnySpelling) {
    ScratchFolder folder;
    writeBytesTo(folder.file("one.res"), "1");
    writeBytesTo(folder.file("two.res"), "1");
    // Makes the scratch folder the current one, so that the relative names in the first two rows
    // lead to its files.
    const CurrentFolder here(folder.path());
    for (const auto& [other, same] : {
             std::pair{std::string("one.res"), true},
             {".\\ONE.RES", true},
             // Windows resolves ".." by the text, even below a folder that does not exist.
             {folder.file("sub\\..\\one.res"), true},
             {folder.file("two.res"), false},
         }) {
        EXPECT_EQ(sameFile(folder.file("one.res"), other), same) << other;
    }
}

TEST(WindowsFiles, VariablesInUnicodeAndTheHomeFolder) {
    // Set through the wide call, so the character reaches the environment without passing through
    // a code page. The value has to come back in UTF-8.
    ASSERT_TRUE(SetEnvironmentVariableW(L"WRENBAY_TEST_VALUE", L"x \u00E9 y"));
    EXPECT_EQ(environmentVariable("WRENBAY_TEST_VALUE"), "x \xC3\xA9 y");
    SetEnvironmentVariableW(L"WRENBAY_TEST_VALUE", nullptr);
    // The name has 6 bytes, "PATH", a NUL and "X". Cut at the NUL it would return the value of
    // PATH, which is hardly ever empty.
    EXPECT_EQ(environmentVariable(std::string("PATH\0X", 6)), "");
    const ScopedVariable drive("HOMEDRIVE", "Q:"), path("HOMEPATH", "\\Users\\tester");
    EXPECT_EQ(homeFolder(), "Q:\\Users\\tester");
}

// Run by the test below in a child with the system's default error mode and
// without GoogleTest's own (--gtest_catch_exceptions=0): writes the mode the
// platform left in force.
TEST(WindowsFiles, DISABLED_ReportErrorMode) {
    // The parent passes the path of the report in this variable. The mode is written as a plain
    // decimal number, which the parent turns back with stoul.
    std::ofstream(environmentVariable("WRENBAY_ERROR_MODE_REPORT")) << GetErrorMode();
}

TEST(WindowsFiles, AnEmptyRemovableDriveAsksForNoDisk) {
    ScratchFolder folder;
    const ScopedVariable report("WRENBAY_ERROR_MODE_REPORT", folder.file("mode.txt"));
    // Kept in a string that can be changed, because CreateProcessW may write into the command line
    // it is given. The quotes keep a program path with spaces in one piece.
    std::wstring line = L"\"" + (fs::path(programFolder()) / "files_tests.exe").wstring() +
                        L"\" --gtest_catch_exceptions=0 --gtest_also_run_disabled_tests"
                        L" --gtest_filter=WindowsFiles.DISABLED_ReportErrorMode";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    // A child normally inherits its parent's error mode, which would hide whether the platform
    // sets it by itself; the flag gives it the system's default instead. The null environment
    // passes on this process's own, with the report variable in it.
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr,
                               nullptr, &startup, &child));
    // The report is complete only after the child has ended.
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    const std::string mode = bytesOf(folder.file("mode.txt"));
    // An empty text means that the child wrote no report, which must not pass for a mode of 0.
    ASSERT_FALSE(mode.empty());
    // With this bit set Windows returns an error to the program instead of showing a box that asks
    // for a disk.
    EXPECT_TRUE(std::stoul(mode) & SEM_FAILCRITICALERRORS) << mode;
}

TEST(WindowsFiles, TheOpenFileTableHoldsSixtyFourAndStaleNumbersReachNothing) {
    ScratchFolder folder;
    writeBytesTo(folder.file("shared.txt"), "line\r\n");
    std::vector<File> files;
    // The bound ends the loop even if the table refused nothing, and the count of 64 below would
    // then fail.
    while (files.size() <= 1000) {
        File file;  // a fresh one: opening into an open File closes it first
        if (openFile(file, folder.file("shared.txt"), FileMode::textInput) != 0) break;
        files.push_back(file);
    }
    EXPECT_EQ(files.size(), 64u);
    // A closed file's number is not given to the next one.
    const File stale = files.back();
    closeFile(files.back());
    files.pop_back();
    File next;
    ASSERT_EQ(openFile(next, folder.file("shared.txt"), FileMode::textInput), 0);
    // The freed place is taken again, but under a new number, so a copy of the old File cannot
    // reach the file opened after it.
    EXPECT_NE(next.handle, stale.handle);
    // readLine takes a File it can change, so the constant is copied first. The stale copy gives
    // empty text, and the read from "next" still gets the first line, so its position was not
    // moved.
    File staleCopy = stale;
    EXPECT_EQ(readLine(staleCopy), "");
    EXPECT_EQ(readLine(next), "line");
    closeFile(next);
    for (File& file : files) closeFile(file);
}

#endif

TEST(FolderFiles, ListedFilesAreReadByNameWithOneCall) {
    ScratchFolder scratch;
    const std::string folder = scratch.folder("Cars");
    writeBytesTo(folder + "/CARABCD.RES", "0123456789");
    writeBytesTo(folder + "/empty.ccf", "");
    fs::create_directory(folder + "/SUB");
    Folder open;
    // The folder is found as the other file operations find it: any case, backslashes.
    ASSERT_EQ(openFolder(open, scratch.path() + "\\cars"), 0);
    char buffer[16];
    // "result" is the number of bytes read, or -1 for a failure, and "bytes" is the expected
    // content. At most "count" bytes are asked for, and none of the rows asks for more than the
    // buffer's 16.
    struct Case {
        const char* name;
        long long offset;
        std::size_t count;
        long long result;
        const char* bytes;
    };
    // Reading at or past the end gives 0, while a negative offset or a name that cannot be read
    // gives -1. Names must be plain entries of the folder: empty, "." and "..", and
    // "SUB/../CARABCD.RES" are refused, although the last would lead back to an existing file.
    const Case cases[] = {
        {"CARABCD.RES", 0, 16, 10, "0123456789"},  // a shorter file comes whole
        {"CARABCD.RES", 0, 4, 4, "0123"},
        {"CARABCD.RES", 6, 16, 4, "6789"},
        {"CARABCD.RES", 10, 16, 0, ""},  // at and past the end: nothing
        {"CARABCD.RES", 99, 16, 0, ""},
        {"CARABCD.RES", -1, 16, -1, ""},
        {"empty.ccf", 0, 16, 0, ""},
        {"missing.res", 0, 16, -1, ""},
        {"SUB", 0, 16, -1, ""},
        {"", 0, 16, -1, ""},
        {".", 0, 16, -1, ""},
        {"..", 0, 16, -1, ""},
        {"SUB/../CARABCD.RES", 0, 16, -1, ""},
#ifdef _WIN32  // the system's own separators, streams and devices are no plain names either
        {"SUB\\..\\CARABCD.RES", 0, 16, -1, ""},
        {"CARABCD.RES:stream", 0, 16, -1, ""},
        {"CON", 0, 16, -1, ""},
#else  // the name as listed, no other case (Windows finds any case itself)
        {"carabcd.res", 0, 16, -1, ""},
#endif
    };
    for (const Case& c : cases) {
        const long long got = readFolderFile(open, c.name, c.offset, buffer, c.count);
        EXPECT_EQ(got, c.result) << c.name << " at " << c.offset;
        // With 0 or -1 there is nothing to compare, and -1 turned into a size would be a huge
        // length.
        if (got > 0) {
            EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(got)), c.bytes) << c.name;
        }
    }
    // The 13 bytes are the 11 of the name, a NUL and "x". The name has to be refused as a whole,
    // not cut to the file that exists.
    EXPECT_EQ(readFolderFile(open, std::string("CARABCD.RES\0x", 13), 0, buffer, 16), -1);
#ifndef _WIN32  // POSIX backend only: Windows opens a file of an open folder by its path
    // Files are opened relative to the folder held open, wherever it went since.
    fs::rename(folder, scratch.path() + "/Moved");
    // The path used to open the folder no longer exists, so a read that built a path from it would
    // fail. Getting all 10 bytes shows that the handle is what leads to the file.
    EXPECT_EQ(readFolderFile(open, "CARABCD.RES", 0, buffer, 16), 10);
#endif
    closeFolder(open);
    EXPECT_EQ(open.handle, 0);
    // Once closed, the Folder refuses reads with the same -1 as a missing file.
    EXPECT_EQ(readFolderFile(open, "CARABCD.RES", 0, buffer, 16), -1);
}

TEST(FolderFiles, FoldersThatCannotBeOpened) {
    ScratchFolder scratch;
    writeBytesTo(scratch.file("plain.txt"), "x");
    Folder open;
    // Failure gives 2, as openFile does, for a plain file, a missing name and a path through a
    // plain file alike, and the handle stays 0.
    EXPECT_EQ(openFolder(open, scratch.file("plain.txt")), 2);
    EXPECT_EQ(openFolder(open, scratch.file("missing")), 2);
    EXPECT_EQ(openFolder(open, scratch.file("plain.txt/below")), 2);
    EXPECT_EQ(open.handle, 0);
}

#ifndef _WIN32  // POSIX backend only: named pipes among the files
TEST(FolderFiles, ANamedPipeIsNotWaitedFor) {
    // A named pipe is listed like a file, but reading it must not wait for a writer.
    ScratchFolder scratch;
    ASSERT_EQ(mkfifo(scratch.file("pipe.res").c_str(), 0600), 0);
    Folder open;
    ASSERT_EQ(openFolder(open, scratch.path()), 0);
    char buffer[8];
    // Both 0 and -1 are accepted; what matters is that the call returns at all. Nobody opens the
    // pipe for writing, so an ordinary blocking open would hang the test here.
    EXPECT_LE(readFolderFile(open, "pipe.res", 0, buffer, sizeof buffer), 0);
    closeFolder(open);
}
#endif

TEST(FolderFiles, NoHandleIsLeftOpen) {
    ScratchFolder scratch;
    writeBytesTo(scratch.file("A.RES"), "abc");
    const int before = openDescriptors();
    char buffer[4];
    for (int round = 0; round < 3; ++round) {
        Folder open;
        ASSERT_EQ(openFolder(open, scratch.path()), 0);
        EXPECT_EQ(readFolderFile(open, "A.RES", 0, buffer, sizeof buffer), 3);
        // The failing read is part of the round, because a missing file must not cost a handle
        // either.
        EXPECT_EQ(readFolderFile(open, "B.RES", 0, buffer, sizeof buffer), -1);
        EXPECT_EQ(openFolder(open, scratch.path()), 0) << "reopening closes the one before";
        closeFolder(open);
        // The second close finds nothing open and has no effect, so a caller may close again
        // without keeping track.
        closeFolder(open);
    }
    EXPECT_EQ(openDescriptors(), before);
}
