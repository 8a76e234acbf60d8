// Files on Windows: the open modes, lines and bytes, whole-file operations,
// the copy's guards and the fault hooks, names in any case and spelling.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/native_path.h"
#include "platform/win32/win32_api.h"
#include "tests/win32/check.h"
#include "tests/win32/temp_folder.h"

namespace {

// The marker keeps a failed open apart from an empty file. The loop asks endOfFile before each
// read, so it relies on the end being known as soon as the last line has been taken.
std::vector<std::string> readAllLines(const std::string& path) {
    std::vector<std::string> lines;
    File file;
    if (openFile(file, path, FileMode::textInput) != 0) return {"<not opened>"};
    while (!endOfFile(file)) lines.push_back(readLine(file));
    closeFile(file);
    return lines;
}

// The brackets make empty lines visible: "alpha", "" and "gamma" become "[alpha][][gamma]", where
// plain joining would lose the middle one.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "[" + line + "]";
    return text;
}

}  // namespace

WIN_TEST(textLinesAreWrittenWithCrLfAndReadWithEitherEnd) {
    TempFolder folder;
    const std::string path = folder.at("lines.txt");
    File file;
    CHECK_EQ(openFile(file, path, FileMode::textOutput), 0);
    CHECK(writeLine(file, "alpha"));
    CHECK(writeLine(file, ""));
    CHECK(writeLine(file, "gamma"));
    // Refused because of the mode, even though zero bytes are asked for.
    CHECK(!readBytes(file, 0, nullptr, 0));  // a text file reads no bytes
    closeFile(file);
    CHECK_EQ(readRaw(path), std::string("alpha\r\n\r\ngamma\r\n"));
    CHECK_EQ(joined(readAllLines(path)), std::string("[alpha][][gamma]"));

    // LF alone ends a line too, and a last line needs no end.
    CHECK(writeRaw(path, "one\ntwo\r\nthree"));
    CHECK_EQ(joined(readAllLines(path)), std::string("[one][two][three]"));

    // A line longer than the read block arrives whole.
    const std::string longLine(100000, 'x');
    CHECK(writeRaw(path, longLine + "\r\nend\r\n"));
    const std::vector<std::string> lines = readAllLines(path);
    CHECK_EQ(lines.size(), std::size_t{2});
    // Guards the indexing below when the count is wrong.
    if (lines.size() == 2) {
        CHECK(lines[0] == longLine);
        CHECK_EQ(lines[1], std::string("end"));
    }

    // After the end: "" and endOfFile stay so.
    CHECK_EQ(openFile(file, path, FileMode::textInput), 0);
    // The file still holds the long line and "end", so two reads use it up.
    readLine(file);
    readLine(file);
    // The end shows right after the last line, without a failed read first. Otherwise readAllLines
    // would add an empty line to each result.
    CHECK(endOfFile(file));
    CHECK_EQ(readLine(file), std::string());
    CHECK(!writeLine(file, "not for input"));
    closeFile(file);
    CHECK(endOfFile(file));  // no longer open
    // Zero is the handle of a File that is not open; closeFile puts it back.
    CHECK_EQ(file.handle, 0);
}

WIN_TEST(binaryWriteKeepsTheFileAndTextOutputTruncatesIt) {
    TempFolder folder;
    const std::string path = folder.at("data.bin");
    CHECK(writeRaw(path, "0123456789"));
    File file;
    CHECK_EQ(openFile(file, path, FileMode::binaryWrite), 0);
    CHECK_EQ(openFileSize(file), 10LL);
    // Offsets 4 and 5 take "ab", which leaves the position at 6 for the "c". Three of the ten
    // bytes change and the length stays 10.
    CHECK(writeBytes(file, 4, "ab", 2));
    CHECK(writeBytes(file, currentPosition, "c", 1));  // continues after "ab"
    char back[3] = {};
    // binaryWrite allows reading as well, through the same open file.
    CHECK(readBytes(file, 4, back, 3));
    CHECK_EQ(std::string(back, 3), std::string("abc"));
    closeFile(file);
    CHECK_EQ(readRaw(path), std::string("0123abc789"));

    // Past the end the file grows, with zeros in the gap.
    CHECK_EQ(openFile(file, path, FileMode::binaryWrite), 0);
    // The file has ten bytes, so writing at offset 12 leaves offsets 10 and 11 to be filled with
    // zeros and makes the length 13.
    CHECK(writeBytes(file, 12, "z", 1));
    CHECK_EQ(openFileSize(file), 13LL);
    closeFile(file);
    // The explicit length is needed: without it the string would stop at the first zero byte,
    // after ten characters.
    CHECK_EQ(readRaw(path), std::string("0123abc789\0\0z", 13));

    // binaryWrite creates a missing file; binaryRead does not write.
    const std::string fresh = folder.at("fresh.bin");
    CHECK_EQ(openFile(file, fresh, FileMode::binaryWrite), 0);
    CHECK(writeBytes(file, 0, "\x01\x02\x03\x04", 4));
    closeFile(file);
    CHECK_EQ(fileLength(fresh), 4LL);
    CHECK_EQ(openFile(file, fresh, FileMode::binaryRead), 0);
    CHECK(!writeBytes(file, 0, "x", 1));
    closeFile(file);

    // Opening is enough to empty the 13 bytes; nothing is written before the size is asked.
    CHECK_EQ(openFile(file, path, FileMode::textOutput), 0);
    CHECK_EQ(openFileSize(file), 0LL);
    closeFile(file);
    CHECK_EQ(fileLength(path), 0LL);
}

WIN_TEST(bytesPastTheEndReadAsZeros) {
    TempFolder folder;
    const std::string path = folder.at("abc.bin");
    CHECK(writeRaw(path, "abc"));
    File file;
    CHECK_EQ(openFile(file, path, FileMode::binaryRead), 0);
    char bytes[5];
    // Filled with a letter so that the zeros found later must have come from readBytes.
    std::memset(bytes, 'q', sizeof bytes);
    // From offset 1 the file has two bytes left, "bc". The other three of the five asked for
    // become zeros, and the call still succeeds.
    CHECK(readBytes(file, 1, bytes, 5));
    CHECK_EQ(std::string(bytes, 5), std::string("bc\0\0\0", 5));
    CHECK(endOfFile(file));  // the position is past the end
    std::memset(bytes, 'q', sizeof bytes);
    // Reading from an earlier offset takes the end state back: after two of three bytes the
    // position is 2, and the next byte moves it to 3, the end.
    CHECK(readBytes(file, 0, bytes, 2));
    CHECK(!endOfFile(file));
    CHECK(readBytes(file, currentPosition, bytes + 2, 1));
    CHECK_EQ(std::string(bytes, 3), std::string("abc"));
    CHECK(endOfFile(file));
    // A negative position other than the named currentPosition is refused.
    CHECK(!readBytes(file, -5, bytes, 1));
    closeFile(file);

    std::memset(bytes, 'q', sizeof bytes);
    CHECK(!readBytes(file, 0, bytes, 5));  // not open: nothing read
    // A failed read leaves the caller's buffer untouched instead of filling it with zeros.
    CHECK_EQ(std::string(bytes, 5), std::string("qqqqq"));
}

WIN_TEST(openFailsOnFoldersDevicesAndMissingPlaces) {
    TempFolder folder;
    CHECK(writeRaw(folder.at("present.txt"), "x"));
    struct Case {
        std::string path;
        FileMode mode;
    };
    // Passed on as a C string, this name would end at the zero byte and reach present.txt, which
    // exists. The whole name has to be refused, or a different file than the one named would be
    // opened.
    const std::string withNul = folder.at("present.txt") + std::string(1, '\0') + "x";
    // Folders are tried in all four modes. The later cases cover missing files, a missing parent,
    // a file used as a folder, an empty name and the NUL device, which Windows itself would open
    // in either case of letters.
    const std::vector<Case> cases = {
        {folder.path, FileMode::textInput},
        {folder.path, FileMode::textOutput},
        {folder.path, FileMode::binaryRead},
        {folder.path, FileMode::binaryWrite},
        {folder.at("missing.txt"), FileMode::textInput},
        {folder.at("missing.txt"), FileMode::binaryRead},
        {folder.at("no folder\\new.txt"), FileMode::textOutput},
        {folder.at("present.txt\\below.txt"), FileMode::textOutput},
        {withNul, FileMode::textInput},
        {"", FileMode::textInput},
        {"NUL", FileMode::textInput},
        {"nul", FileMode::textOutput},
    };
    for (const Case& test : cases) {
        File file;
        const int result = openFile(file, test.path, test.mode);
        // One result, 2, stands for each of these failures, so a caller cannot tell the causes
        // apart by it.
        if (result != 2) recordFailure(__FILE__, __LINE__, "opened " + describe(test.path));
        CHECK_EQ(file.handle, 0);
        // closeFile also has to accept a File that was not opened.
        closeFile(file);
    }
    CHECK(!fileExists("NUL"));
    CHECK(!fileExists(withNul));
    CHECK_EQ(fileLength(withNul), 0LL);
}

WIN_TEST(namesMatchInAnyCaseAndWithEitherSeparator) {
    TempFolder folder;
    CHECK(makeFolder(folder.at("Sub")) == 0);
    CHECK(writeRaw(folder.at("Sub\\Mixed.Txt"), "12345"));
    std::string forward = folder.at("SUB/mixed.txt");
    CHECK(fileExists(folder.at("SUB\\MIXED.TXT")));
    CHECK(fileExists(forward));
    CHECK_EQ(fileLength(forward), 5LL);
    CHECK(folderExists(folder.at("sub")));
    CHECK(folderExists(folder.at("sub\\")));
    CHECK(!fileExists(folder.at("sub")));  // a folder is not a file
    CHECK(!folderExists(folder.at("sub\\mixed.txt")));
    CHECK(!fileExists(folder.at("sub\\missing.txt")));
    // Missing files and folders have length 0, the same as an empty file; fileExists is what tells
    // them apart.
    CHECK_EQ(fileLength(folder.at("sub\\missing.txt")), 0LL);
    CHECK_EQ(fileLength(folder.at("sub")), 0LL);
    CHECK(!fileExists(""));
    CHECK(!folderExists(""));
    // To Windows a bare "C:" means the current folder of that drive. nativePath adds the
    // separator, so the name stands for the root.
    CHECK(folderExists("C:"));
    CHECK(folderExists("C:\\"));
    CHECK(folderExists("c:/"));
    // nativePath puts the system's separators in and keeps the rest.
    CHECK_EQ(nativePath("C:/games/stunts/"), std::string("C:\\games\\stunts\\"));
    CHECK_EQ(nativePath("C:"), std::string("C:\\"));
    CHECK_EQ(nativePath(".\\temp.3sh"), std::string(".\\temp.3sh"));
}

WIN_TEST(namesOutsideAsciiReachTheSameFileAsUtf8OrCodePage437) {
    TempFolder folder;
    // C3 A9 is the UTF-8 form of e-acute. The escape ends before the dot; a following letter from
    // a to f or a digit would be read as part of it.
    const std::string utf8Name = folder.at("Caf\xC3\xA9.txt");
    File file;
    CHECK_EQ(openFile(file, utf8Name, FileMode::textOutput), 0);
    CHECK(writeLine(file, "menu"));
    closeFile(file);
    // The system holds it under its Unicode name.
    const std::wstring wide = std::wstring(L"\\Caf\u00E9.txt");
    WIN32_FILE_ATTRIBUTE_DATA data;
    const std::wstring widePath = wideText(folder.path);
    // Asks the system directly with a wide file name, so a wrong conversion in openFile cannot be
    // hidden by the same mistake in fileExists.
    CHECK(GetFileAttributesExW((widePath + wide).c_str(), GetFileExInfoStandard, &data) != 0);
    // Byte 0x82 is the code page 437 e-acute, as typed into the program.
    CHECK(fileExists(folder.at("Caf\x82.txt")));
    CHECK(sameFile(utf8Name, folder.at("CAF\x82.TXT")));
    // Folder entries come back in UTF-8, whichever spelling was used to reach the file.
    CHECK_EQ(firstFolderEntry(folder.at("caf*.*"), 0), std::string("Caf\xC3\xA9.txt"));
}

WIN_TEST(copyReplacesTheTargetAndRefusesItself) {
    TempFolder folder;
    const std::string source = folder.at("source.res");
    const std::string target = folder.at("target.res");
    CHECK(writeRaw(source, "new"));
    // Longer than the source on purpose: writing over it without cutting it would leave "new and
    // longer".
    CHECK(writeRaw(target, "old and longer"));
    CHECK_EQ(copyFile(source, target), 0);
    CHECK_EQ(readRaw(target), std::string("new"));
    CHECK_EQ(copyFile(source, folder.at("created.res")), 0);
    CHECK_EQ(readRaw(folder.at("created.res")), std::string("new"));

    // Onto itself, however spelled: a failure, and the file stays whole.
    std::string otherSpelling = folder.at("SOURCE.RES");
    // The whole path is rewritten, so this spelling differs from the source in its separators as
    // well as in the case of its name.
    for (char& c : otherSpelling)
        if (c == '\\') c = '/';
    CHECK_EQ(copyFile(source, otherSpelling), 1);
    CHECK_EQ(readRaw(source), std::string("new"));

    CHECK(makeFolder(folder.at("sub")) == 0);
    // A folder as target is a failure; the file is not placed inside it.
    CHECK_EQ(copyFile(source, folder.at("sub")), 1);  // onto a folder
    CHECK(folderExists(folder.at("sub")));
    CHECK_EQ(copyFile(folder.at("missing.res"), target), 1);
    CHECK_EQ(copyFile(folder.path, target), 1);  // a folder is no source
    CHECK_EQ(copyFile(source, folder.at("no folder\\x.res")), 1);
    // Two of the failed copies above named this target, and neither may have emptied it.
    CHECK_EQ(readRaw(target), std::string("new"));
    CHECK_EQ(countEntriesStartingWith(folder.path, ".wrenbay-copy"), 0);
}

WIN_TEST(aFailedCopyLeavesTheOldTargetAndNoTemporaryFile) {
    TempFolder folder;
    const std::string source = folder.at("source.res");
    const std::string target = folder.at("target.res");
    const std::string big(200000, 'n');  // several copy blocks
    CHECK(writeRaw(source, big));
    CHECK(writeRaw(target, "old"));

    // Counts from here: the copy to first.res passes, the next one fails, and the one after that
    // works again.
    failCopyNumber(2);
    CHECK_EQ(copyFile(source, folder.at("first.res")), 0);
    CHECK_EQ(copyFile(source, target), 1);
    CHECK_EQ(readRaw(target), std::string("old"));
    CHECK_EQ(copyFile(source, target), 0);  // the fault happened once
    CHECK(readRaw(target) == big);

    failCopyNumber(1);
    // This target did not exist before, so a failure must leave no partly written file under its
    // name.
    CHECK_EQ(copyFile(source, folder.at("never.res")), 1);
    CHECK(!fileExists(folder.at("never.res")));
    failCopyNumber(0);
    CHECK_EQ(countEntriesStartingWith(folder.path, ".wrenbay-copy"), 0);

    // A read-only target cannot be replaced on Windows: it stays as it was.
    CHECK(writeRaw(folder.at("locked.res"), "locked"));
    CHECK(setAttributes(folder.at("locked.res"), FILE_ATTRIBUTE_READONLY));
    CHECK_EQ(copyFile(source, folder.at("locked.res")), 1);
    CHECK_EQ(readRaw(folder.at("locked.res")), std::string("locked"));
    CHECK_EQ(countEntriesStartingWith(folder.path, ".wrenbay-copy"), 0);
    // Cleared so that the temporary folder can be removed; Windows refuses to delete read-only
    // files.
    setAttributes(folder.at("locked.res"), FILE_ATTRIBUTE_NORMAL);
}

WIN_TEST(creationBelowABlockedFolderFails) {
    TempFolder folder;
    CHECK(makeFolder(folder.at("blocked")) == 0);
    CHECK(makeFolder(folder.at("blocked\\inner")) == 0);
    CHECK(writeRaw(folder.at("blocked\\existing.txt"), "kept"));
    CHECK(writeRaw(folder.at("source.res"), "data"));

    // Given in upper case while the calls below use lower case, so the hook has to match names as
    // Windows does. It covers deeper folders too, as inner\new.bin shows.
    failCreationBelow(folder.at("BLOCKED"));
    File file;
    CHECK_EQ(openFile(file, folder.at("blocked\\new.txt"), FileMode::textOutput), 2);
    CHECK_EQ(openFile(file, folder.at("blocked\\inner\\new.bin"), FileMode::binaryWrite), 2);
    CHECK_EQ(makeFolder(folder.at("blocked\\another")), -1);
    CHECK_EQ(copyFile(folder.at("source.res"), folder.at("blocked/copy.res")), 1);
    // A rename into the folder counts as creation there, and its refusal must leave the source in
    // place.
    CHECK(renameFile(folder.at("source.res"), folder.at("blocked\\moved.res")) != 0);
    CHECK(fileExists(folder.at("source.res")));
    // Existing files still open, and places beside the folder are free.
    CHECK_EQ(openFile(file, folder.at("blocked\\existing.txt"), FileMode::textInput), 0);
    closeFile(file);
    // This name and blockedtoo begin with the letters of the blocked folder without lying in it,
    // so the match must end at a separator. This open fails just for want of the folder, while the
    // two calls after it have to succeed.
    CHECK_EQ(openFile(file, folder.at("blocked-not\\x.txt"), FileMode::textOutput), 2);  // no such folder
    CHECK_EQ(makeFolder(folder.at("blockedtoo")), 0);
    CHECK_EQ(copyFile(folder.at("source.res"), folder.at("blockedtoo\\copy.res")), 0);

    failCreationBelow("");
    // The same path that was refused above now opens, which shows the hook is off again.
    CHECK_EQ(openFile(file, folder.at("blocked\\new.txt"), FileMode::textOutput), 0);
    closeFile(file);
    CHECK(fileExists(folder.at("blocked\\new.txt")));
}

WIN_TEST(deleteRenameAndMakeFolder) {
    TempFolder folder;
    CHECK(writeRaw(folder.at("a.txt"), "a"));
    CHECK(writeRaw(folder.at("b.txt"), "b"));
    CHECK_EQ(renameFile(folder.at("a.txt"), folder.at("c.txt")), 0);
    CHECK(!fileExists(folder.at("a.txt")));
    CHECK_EQ(readRaw(folder.at("c.txt")), std::string("a"));
    // Unlike copyFile and moveFiles, renameFile does not replace an existing target; both files
    // keep their content.
    CHECK(renameFile(folder.at("c.txt"), folder.at("b.txt")) != 0);  // the target exists
    CHECK_EQ(readRaw(folder.at("b.txt")), std::string("b"));
    CHECK_EQ(readRaw(folder.at("c.txt")), std::string("a"));
    CHECK(renameFile(folder.at("missing.txt"), folder.at("d.txt")) != 0);

    CHECK_EQ(deleteFile(folder.at("C.TXT")), 0);
    CHECK(!fileExists(folder.at("c.txt")));
    CHECK(deleteFile(folder.at("c.txt")) != 0);
    CHECK(deleteFile("") != 0);

    CHECK_EQ(makeFolder(folder.at("new")), 0);
    CHECK(folderExists(folder.at("new")));
    // An existing folder is reported as -1 and not as success, so a caller that merely needs the
    // folder has to ask folderExists.
    CHECK_EQ(makeFolder(folder.at("new")), -1);
    // One level is created at a time: the parent must already exist.
    CHECK_EQ(makeFolder(folder.at("missing\\new")), -1);
    CHECK(deleteFile(folder.at("new")) != 0);  // not a file
    CHECK(folderExists(folder.at("new")));
}

WIN_TEST(sameFileKnowsOneFileByAnySpelling) {
    TempFolder folder;
    CHECK(writeRaw(folder.at("one.res"), "1"));
    // Has the same content as one.res, so comparing bytes would wrongly call them one file.
    CHECK(writeRaw(folder.at("two.res"), "1"));
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    // The relative names in the cases resolve against the current folder, which belongs to the
    // whole process.
    CHECK(SetCurrentDirectoryW(wideText(folder.path).c_str()));

    std::string forward = folder.at("ONE.res");
    for (char& c : forward)
        if (c == '\\') c = '/';
    struct Case {
        std::string a, b;
        bool same;
    };
    // three.res does not exist, so it is not the same file even as itself: equal text is not
    // enough, the file must be there.
    const std::vector<Case> cases = {
        {folder.at("one.res"), folder.at("one.res"), true},
        {folder.at("one.res"), forward, true},
        {folder.at("one.res"), "one.res", true},
        {folder.at("one.res"), ".\\ONE.RES", true},
        // Windows resolves ".." by the text, even below a folder that does not exist.
        {folder.at("one.res"), folder.at("sub\\..\\one.res"), true},
        {folder.at("one.res"), folder.at("two.res"), false},
        {folder.at("one.res"), folder.at("three.res"), false},
        {folder.at("three.res"), folder.at("three.res"), false},
        {"", "", false},
    };
    for (const Case& test : cases) {
        if (sameFile(test.a, test.b) != test.same)
            recordFailure(__FILE__, __LINE__, "sameFile(" + describe(test.a) + ", " + describe(test.b) + ")");
    }
    // Later tests depend on the old folder, and Windows does not remove a folder while it is some
    // process's current one.
    SetCurrentDirectoryW(previous);
}

WIN_TEST(programFolderEnvironmentAndDate) {
    const std::string folder = programFolder();
    CHECK(!folder.empty());
    // A drive root such as "C:\" has three characters and keeps its separator; a longer folder
    // comes without one, so callers can add a separator and a name.
    CHECK(folder.size() == 3 || folder.back() != '\\');
    CHECK(folderExists(folder));
    // Ties the test to the name of its own program, which has to change here if the build names it
    // differently.
    CHECK(fileExists(folder + "\\win32_platform_tests.exe"));

    CHECK(SetEnvironmentVariableW(L"WRENBAY_TEST_VALUE", L"x \u00E9 y"));
    CHECK_EQ(environmentVariable("WRENBAY_TEST_VALUE"), std::string("x \xC3\xA9 y"));
    // A null value removes the variable, and an unset one reads as an empty string.
    CHECK(SetEnvironmentVariableW(L"WRENBAY_TEST_VALUE", nullptr));
    CHECK_EQ(environmentVariable("WRENBAY_TEST_VALUE"), std::string());
    CHECK_EQ(environmentVariable(""), std::string());
    // Cut at the zero byte, this name would be PATH, which is normally set. The empty result shows
    // that the name was refused as a whole.
    CHECK_EQ(environmentVariable(std::string("PATH\0X", 6)), std::string());
    CHECK(!environmentVariable("HOMEDRIVE").empty() || !environmentVariable("SystemDrive").empty());
    CHECK(SetEnvironmentVariableW(L"HOMEDRIVE", L"Q:"));
    CHECK(SetEnvironmentVariableW(L"HOMEPATH", L"\\Users\\tester"));
    // The drive and the path are joined as they stand; the separator between them comes from
    // HOMEPATH.
    CHECK_EQ(homeFolder(), std::string("Q:\\Users\\tester"));

    // Formatted from the system's own clock, read on both sides of the call.
    auto formatted = [](const SYSTEMTIME& time) {
        char text[16];
        std::snprintf(text, sizeof text, "%02u-%02u-%04u", static_cast<unsigned>(time.wMonth),
                      static_cast<unsigned>(time.wDay), static_cast<unsigned>(time.wYear));
        return std::string(text);
    };
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    const std::string date = localDate();
    GetLocalTime(&after);
    CHECK_EQ(date.size(), std::size_t{10});
    // If midnight passes between the two clock readings, the date may belong to either day.
    CHECK(date == formatted(before) || date == formatted(after));
}

WIN_TEST(theOpenFileTableHasALimitAndStaleHandlesReachNothing) {
    TempFolder folder;
    CHECK(writeRaw(folder.at("shared.txt"), "line\r\n"));
    std::vector<File> files;
    // The same file is opened over and over, so the limit counts opens and not different files.
    // The bound of 1000 ends the loop if there is no limit.
    for (;;) {
        File file;
        if (openFile(file, folder.at("shared.txt"), FileMode::textInput) != 0) break;
        files.push_back(file);
        if (files.size() > 1000) break;
    }
    // Exactly 64 needs an empty table at the start: a file left open by an earlier test would
    // lower the count.
    CHECK_EQ(files.size(), std::size_t{64});
    File command;
    // Commands take their place in the same table as files and fail with the same result, 2.
    CHECK_EQ(openCommand(command, "echo full"), 2);  // a full table starts no command
    CHECK(endOfFile(command));

    // A closed file's handle is not reused for the next one.
    File stale = files.back();
    closeFile(files.back());
    files.pop_back();
    File next;
    CHECK_EQ(openFile(next, folder.at("shared.txt"), FileMode::textInput), 0);
    CHECK(next.handle != stale.handle);
    // Reading through the old handle gives nothing and must not use up a line of next, which still
    // returns "line" below.
    CHECK_EQ(readLine(stale), std::string());
    CHECK(endOfFile(stale));
    CHECK_EQ(readLine(next), std::string("line"));
    closeFile(next);
    for (File& file : files) closeFile(file);
    CHECK_EQ(openCommand(command, "echo free"), 0);
    CHECK_EQ(readLine(command), std::string("free"));
    closeFile(command);
}
