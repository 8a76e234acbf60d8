// Moving the files of one operation on Windows: MoveFileExW within a volume,
// written-through copies across volumes (under wine the tmpfs folder Z:\dev\shm
// is another file system), the refused pairs, faults, sources that cannot be
// deleted, and the folder clean-ups.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/native_path.h"
#include "platform/win32/win32_api.h"
#include "tests/win32/check.h"
#include "tests/win32/temp_folder.h"

namespace {

// Volume serial number and file index together name a file whatever its path is. A rename within a
// volume keeps them, while a copy is a new file with another index, which is how the first test
// tells the two apart.
struct Identity {
    DWORD volume = 0, high = 0, low = 0;
    bool operator==(const Identity&) const = default;
};

// A path that cannot be opened gives the all-zero default, so two failed lookups compare equal.
// Take the identity of a file that is known to exist.
Identity identityOf(const std::string& path) {
    Identity identity;
    // Reading attributes is all the access the query needs, and full sharing lets the open succeed
    // beside other handles. FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder as
    // well.
    const HANDLE file = CreateFileW(wideText(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION information;
    if (file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &information))
        identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return identity;
}

// True for folders as well as files; any failure to read the attributes counts as absence.
bool exists(const std::string& path) { return GetFileAttributesW(wideText(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// A folder on another volume where there is one (wine's Z:\dev\shm), removed afterwards.
struct OtherVolumeFolder {
    OtherVolumeFolder() {
        // The process id keeps runs at the same time apart: process 1234 works in
        // wrenbay-win-1234.
        const std::string candidate = "Z:\\dev\\shm\\wrenbay-win-" + std::to_string(GetCurrentProcessId());
        // path is set only after the folder was really created. An empty path therefore means
        // there is no second volume to use, and the destructor then removes nothing.
        if (CreateDirectoryW(wideText(candidate).c_str(), nullptr)) path = candidate;
    }
    ~OtherVolumeFolder() {
        if (!path.empty()) removeFolderTree(path);
    }
    // Needs a non-empty path; without one the result would point at the root of the current drive.
    std::string at(const std::string& name) const { return path + "\\" + name; }
    std::string path;
};

}  // namespace

WIN_TEST(moveFilesRenamesWithinAVolume) {
    TempFolder folder;
    CHECK(CreateDirectoryW(wideText(folder.at("from")).c_str(), nullptr));
    CHECK(CreateDirectoryW(wideText(folder.at("to")).c_str(), nullptr));
    CHECK(writeRaw(folder.at("from\\CARABCD.RES"), "resource"));
    CHECK(writeRaw(folder.at("from\\STABCD.3SH"), std::string(300000, 's')));
    CHECK(writeRaw(folder.at("to\\STABCD.3SH"), "the older shape"));
    // Taken before the move, because afterwards the source path is gone and the lookup would give
    // zeros.
    const Identity resource = identityOf(folder.at("from\\CARABCD.RES"));
    // The second pair uses forward slashes and a lower-case target name, yet has to replace the
    // existing to\STABCD.3SH. Reading that older spelling below finds the new bytes.
    std::vector<FileMove> moves = {{folder.at("from\\CARABCD.RES"), folder.at("to\\CARABCD.RES")},
                                   {folder.at("from/STABCD.3SH"), folder.at("to/stabcd.3sh")}};
    moveFiles(moves);
    CHECK(moves[0].outcome == MoveOutcome::moved);
    CHECK(moves[1].outcome == MoveOutcome::moved);
    CHECK(identityOf(folder.at("to\\CARABCD.RES")) == resource);  // renamed, not copied
    CHECK(readRaw(folder.at("to\\STABCD.3SH")) == std::string(300000, 's'));
    CHECK(!exists(folder.at("from\\CARABCD.RES")));
    CHECK(!exists(folder.at("from\\STABCD.3SH")));
}

WIN_TEST(moveFilesCopiesAcrossVolumesBeforeTheSourcesGo) {
    OtherVolumeFolder other;
    if (other.path.empty()) return;  // a single volume: nothing to try
    TempFolder folder;
    // 1048581 bytes, an odd length, so a copy working in blocks of a power of two ends with a
    // short block. Losing or padding that tail would show in the comparison.
    const std::string big(1024 * 1024 + 5, 'b');
    CHECK(writeRaw(folder.at("CARABCD.RES"), "resource"));
    CHECK(writeRaw(folder.at("STABCD.3SH"), big));
    CHECK(writeRaw(other.at("STABCD.3SH"), "the older shape"));
    std::vector<FileMove> moves = {{folder.at("CARABCD.RES"), other.at("CARABCD.RES")},
                                   {folder.at("STABCD.3SH"), other.at("STABCD.3SH")}};
    moveFiles(moves);
    CHECK(moves[0].outcome == MoveOutcome::moved);
    CHECK(moves[1].outcome == MoveOutcome::moved);
    CHECK_EQ(readRaw(other.at("CARABCD.RES")), std::string("resource"));
    CHECK(readRaw(other.at("STABCD.3SH")) == big);
    CHECK(!exists(folder.at("CARABCD.RES")));
    CHECK(!exists(folder.at("STABCD.3SH")));
    // The copies are written under temporary names with this prefix; none may remain beside the
    // finished targets.
    CHECK_EQ(countEntriesStartingWith(other.path, ".wrenbay-copy"), 0);

    // And back, with the k-th file failing half-way and a source that stays.
    CHECK(writeRaw(folder.at("STABCD.3SH"), "old"));
    // Copies are counted from this call, so the first pair is copied and the second one fails. The
    // first pair then meets the deletion fault on its source, which gives two different outcomes
    // in one operation.
    failCopyNumber(2);
    moves = {{other.at("CARABCD.RES"), folder.at("CARABCD.RES")}, {other.at("STABCD.3SH"), folder.at("STABCD.3SH")}};
    failDeletionBelow(other.path);
    moveFiles(moves);
    // Both hooks outlast the call to moveFiles, so they are switched off before the checks and the
    // clean-up of the folders.
    failDeletionBelow("");
    failCopyNumber(0);
    // notDeleted means the target is complete but the source is still there, so the file exists
    // twice. notCopied means the old target was left as it was.
    CHECK(moves[0].outcome == MoveOutcome::notDeleted);
    CHECK(moves[1].outcome == MoveOutcome::notCopied);
    CHECK_EQ(readRaw(folder.at("CARABCD.RES")), std::string("resource"));
    CHECK_EQ(readRaw(folder.at("STABCD.3SH")), std::string("old"));
    CHECK(exists(other.at("CARABCD.RES")));
    CHECK_EQ(countEntriesStartingWith(folder.path, ".wrenbay-copy"), 0);
}

WIN_TEST(moveFilesRefusesPairsThatReachAFileTwice) {
    TempFolder folder;
    CHECK(CreateDirectoryW(wideText(folder.at("a")).c_str(), nullptr));
    CHECK(CreateDirectoryW(wideText(folder.at("b")).c_str(), nullptr));
    CHECK(CreateDirectoryW(wideText(folder.at("to")).c_str(), nullptr));
    // The first pair names this file on both sides in different case. Copying and then deleting
    // the source would destroy the single copy.
    CHECK(writeRaw(folder.at("a\\CAR.RES"), "only copy"));
    // Each of these two could be moved alone, but in one folder their names differ only by case
    // and the second would replace the first. Both pairs are refused, not just the later one, so
    // to\CARCAS1.RES must not appear.
    CHECK(writeRaw(folder.at("a\\CARCAS1.RES"), "upper"));
    CHECK(writeRaw(folder.at("b\\carcas1.res"), "lower"));
    CHECK(writeRaw(folder.at("a\\GOOD.RES"), "good"));
    CHECK(writeRaw(folder.at("to\\LOCKED.RES"), "locked"));
    CHECK(setAttributes(folder.at("to\\LOCKED.RES"), FILE_ATTRIBUTE_READONLY));
    CHECK(CreateDirectoryW(wideText(folder.at("to\\FOLDER.RES")).c_str(), nullptr));
    std::vector<FileMove> moves = {
        {folder.at("a\\CAR.RES"), folder.at("A\\car.res")},           // onto itself
        {folder.at("a\\CARCAS1.RES"), folder.at("to\\CARCAS1.RES")},  // these two would be one file
        {folder.at("b\\carcas1.res"), folder.at("to\\carcas1.res")},
        {folder.at("a\\GOOD.RES"), folder.at("to\\LOCKED.RES")},      // a read-only target
        {folder.at("a\\GOOD.RES"), folder.at("to\\FOLDER.RES")},      // a folder
        {folder.at("a\\MISSING.RES"), folder.at("to\\MISSING.RES")},
        {folder.at("a"), folder.at("to\\a")},                         // a folder is no source
    };
    moveFiles(moves);
    // The source goes into the message because all pairs share this one check, and the loop runs
    // on to report each wrong outcome.
    for (const FileMove& move : moves)
        if (move.outcome != MoveOutcome::notCopied) recordFailure(__FILE__, __LINE__, "moved: " + move.source);
    CHECK_EQ(readRaw(folder.at("a\\CAR.RES")), std::string("only copy"));
    CHECK_EQ(readRaw(folder.at("a\\CARCAS1.RES")), std::string("upper"));
    CHECK_EQ(readRaw(folder.at("b\\carcas1.res")), std::string("lower"));
    CHECK_EQ(readRaw(folder.at("a\\GOOD.RES")), std::string("good"));
    CHECK_EQ(readRaw(folder.at("to\\LOCKED.RES")), std::string("locked"));
    CHECK(!exists(folder.at("to\\CARCAS1.RES")));
    CHECK_EQ(countEntriesStartingWith(folder.at("to"), ".wrenbay-copy"), 0);
    // Windows does not delete a read-only file, so the attribute goes before the temporary folder
    // is cleaned up.
    setAttributes(folder.at("to\\LOCKED.RES"), FILE_ATTRIBUTE_NORMAL);
}

WIN_TEST(moveFilesWithinAVolumeReportsFaultsAndUndeletableSources) {
    TempFolder folder;
    CHECK(CreateDirectoryW(wideText(folder.at("from")).c_str(), nullptr));
    CHECK(CreateDirectoryW(wideText(folder.at("to")).c_str(), nullptr));
    CHECK(writeRaw(folder.at("from\\A.RES"), std::string(200000, 'a')));
    CHECK(writeRaw(folder.at("from\\B.RES"), "b"));
    CHECK(writeRaw(folder.at("to\\A.RES"), "old a"));
    std::vector<FileMove> moves = {{folder.at("from\\A.RES"), folder.at("to\\A.RES")},
                                   {folder.at("from\\B.RES"), folder.at("to\\B.RES")}};
    // The copy fault counts here too, although both folders are on one volume: the first pair
    // stops as notCopied with its old target whole.
    failCopyNumber(1);
    // Covers the sources alone, as the targets lie in another folder. B.RES arrives in the target
    // folder but cannot leave its own, so it ends up in both.
    failDeletionBelow(folder.at("from"));
    moveFiles(moves);
    failDeletionBelow("");
    failCopyNumber(0);
    CHECK(moves[0].outcome == MoveOutcome::notCopied);
    CHECK(moves[1].outcome == MoveOutcome::notDeleted);
    CHECK_EQ(readRaw(folder.at("to\\A.RES")), std::string("old a"));
    CHECK(readRaw(folder.at("from\\A.RES")) == std::string(200000, 'a'));
    CHECK_EQ(readRaw(folder.at("to\\B.RES")), std::string("b"));
    CHECK_EQ(readRaw(folder.at("from\\B.RES")), std::string("b"));
    CHECK_EQ(countEntriesStartingWith(folder.at("to"), ".wrenbay-copy"), 0);
}

WIN_TEST(staleCopiesOlderThanAnHourAreRemoved) {
    TempFolder folder;
    // Creates a file and sets its last write time back by the given number of seconds.
    const auto writeAged = [&](const std::string& name, unsigned long long secondsAgo) {
        CHECK(writeRaw(folder.at(name), "x"));
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER time;
        time.LowPart = now.dwLowDateTime;
        time.HighPart = now.dwHighDateTime;
        // FILETIME counts units of 100 nanoseconds, 10000000 to a second. Two hours are
        // 72000000000 units, more than 32 bits hold, so the subtraction needs the joined 64-bit
        // value to borrow from the high half.
        time.QuadPart -= secondsAgo * 10000000ULL;
        const FILETIME then{time.LowPart, time.HighPart};
        const HANDLE file = CreateFileW(wideText(folder.at(name)).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // The null arguments leave the creation and access times alone. The file was created just
        // now, so its age shows in the last write time and not in the creation time.
        CHECK(file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, nullptr, &then));
        CloseHandle(file);
    };
    // With a limit of one hour, 7200 seconds is stale and 600 is not, as that copy may still be in
    // progress. The third file is old enough but lacks the prefix, so age alone must not remove
    // it.
    writeAged(".wrenbay-copy-1-1.tmp", 2 * 3600);
    writeAged(".wrenbay-copy-1-2.tmp", 600);
    writeAged("CARABCD.RES", 2 * 3600);
    removeStaleCopies(folder.path);
    CHECK(!exists(folder.at(".wrenbay-copy-1-1.tmp")));
    CHECK(exists(folder.at(".wrenbay-copy-1-2.tmp")));
    CHECK(exists(folder.at("CARABCD.RES")));
}

WIN_TEST(removeFolderTreeRemovesEverythingBelow) {
    TempFolder folder;
    const std::string tree = folder.at("unpack-1");
    CHECK(CreateDirectoryW(wideText(tree).c_str(), nullptr));
    CHECK(CreateDirectoryW(wideText(tree + "\\deep").c_str(), nullptr));
    CHECK(writeRaw(tree + "\\CARABCD.RES", "car"));
    CHECK(writeRaw(tree + "\\deep\\README.TXT", "read me"));
    // Windows refuses to delete read-only files and read-only folders, so the removal has to clear
    // the attribute at both levels.
    CHECK(setAttributes(tree + "\\deep\\README.TXT", FILE_ATTRIBUTE_READONLY));
    CHECK(setAttributes(tree + "\\deep", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
    CHECK(writeRaw(folder.at("KEEP.TXT"), "kept"));
    CHECK_EQ(removeFolderTree(folder.at("UNPACK-1")), 0);
    CHECK(!exists(tree));
    // A tree that is already gone is reported as a failure, and so is a plain file, which must
    // survive the attempt.
    CHECK(removeFolderTree(tree) != 0);
    CHECK(removeFolderTree(folder.at("KEEP.TXT")) != 0);
    CHECK_EQ(readRaw(folder.at("KEEP.TXT")), std::string("kept"));
}

WIN_TEST(sameFileKnowsAFolderByAnySpelling) {
    TempFolder folder;
    CHECK(CreateDirectoryW(wideText(folder.at("Garage")).c_str(), nullptr));
    CHECK(CreateDirectoryW(wideText(folder.at("Other")).c_str(), nullptr));
    // The spellings differ by case, by a closing separator and by a detour through a sibling
    // folder.
    CHECK(sameFile(folder.at("Garage"), folder.at("GARAGE\\")));
    CHECK(sameFile(folder.at("Garage"), folder.at("other\\..\\garage")));
    CHECK(!sameFile(folder.at("Garage"), folder.at("Other")));
}
