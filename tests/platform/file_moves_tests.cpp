// Moving the files of one operation: renames within a file system, durable
// copies across file systems (a tmpfs folder against the temporary folder;
// under wine Z:\dev\shm), the pairs that are refused, faults, sources that
// cannot be deleted, a move killed part-way, and the folder clean-ups; on the
// POSIX backend and, where the cases hold there too, on the Windows one.
#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/win32/win32_api.h"
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "tools/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* copyPrefix = ".wrenbay-copy-";

void writeBytesTo(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Which file a path reaches: device and inode on POSIX, volume and file index
// on Windows; all zero for none.
struct FileIdentity {
    unsigned long long volume = 0, file = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const fs::path& path) {
#ifdef _WIN32
    FileIdentity identity;
    const HANDLE file = CreateFileW(path.wstring().c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return identity;
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(file, &information))
        identity = {information.dwVolumeSerialNumber,
                    static_cast<unsigned long long>(information.nFileIndexHigh) << 32 | information.nFileIndexLow};
    CloseHandle(file);
    return identity;
#else
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return {};
    return {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino)};
#endif
}

// Takes the write permission away (on Windows: sets the read-only attribute).
void makeReadOnly(const fs::path& path) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(path.wstring().c_str());
    ASSERT_TRUE(SetFileAttributesW(path.wstring().c_str(), attributes | FILE_ATTRIBUTE_READONLY)) << path;
#else
    fs::permissions(path,
                    fs::is_directory(path) ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_read);
#endif
}

// Sets the time of the last write to the given number of seconds ago.
void age(const fs::path& path, int seconds) {
#ifdef _WIN32
    // The C runtime sets no times on a folder: a handle opened for it does.
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time;
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    time.QuadPart -= static_cast<unsigned long long>(seconds) * 10000000ULL;
    const FILETIME then{time.LowPart, time.HighPart};
    const HANDLE file = CreateFileW(path.wstring().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    const bool set = SetFileTime(file, nullptr, nullptr, &then);
    CloseHandle(file);
    ASSERT_TRUE(set) << path;
#else
    std::error_code error;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(seconds), error);
    ASSERT_FALSE(error) << path << ": " << error.message();
#endif
}

int copiesLeftIn(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += entry.path().filename().string().starts_with(copyPrefix);
    return count;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Two folders on one file system, and one on another where the machine has it.
struct MoveFolders : ::testing::Test {
    ScratchFolder scratch{"wrenbay-moves-"};
    fs::path disk = scratch.folder("disk");
    fs::path nearby = scratch.folder("nearby");
#ifdef _WIN32
    ScratchFolder memoryScratch{"wrenbay-moves-", "Z:\\dev\\shm"};
#else
    ScratchFolder memoryScratch{"wrenbay-moves-", "/dev/shm"};
#endif
    fs::path memory = memoryScratch.root();

    void TearDown() override {
        failCopyNumber(0);
        failCreationBelow("");
        failDeletionBelow("");
    }
    bool haveOtherFileSystem() const {
        return fs::is_directory(memory) && identityOf(memory).volume != identityOf(disk).volume;
    }
    // The destinations to try: the same file system, and another one when there is one.
    std::vector<fs::path> destinations() const {
        std::vector<fs::path> folders = {nearby};
        if (haveOtherFileSystem()) folders.push_back(memory);
        return folders;
    }
};

std::vector<FileMove> pairs(const fs::path& from, const fs::path& to, const std::vector<std::string>& names) {
    std::vector<FileMove> moves;
    for (const std::string& name : names) moves.push_back({(from / name).string(), (to / name).string()});
    return moves;
}

}  // namespace

TEST_F(MoveFolders, WithinOneFileSystemFilesMoveByRename) {
    writeBytesTo(disk / "CARABCD.RES", "resource");
    writeBytesTo(disk / "STABCD.3SH", std::string(300000, 's'));
    writeBytesTo(nearby / "STABCD.3SH", "the older shape");
    const FileIdentity resource = identityOf(disk / "CARABCD.RES"), shape = identityOf(disk / "STABCD.3SH");
    // The shape's target is spelled in another case than the file it replaces.
    std::vector<FileMove> moves = {{(disk / "CARABCD.RES").string(), (nearby / "CARABCD.RES").string()},
                                   {(disk / "STABCD.3SH").string(), (nearby / "stabcd.3sh").string()}};

    moveFiles(moves);

    for (const FileMove& move : moves) EXPECT_EQ(move.outcome, MoveOutcome::moved) << move.source;
    // The same files under their new names: renamed, not copied.
    EXPECT_EQ(identityOf(nearby / "CARABCD.RES"), resource);
    EXPECT_EQ(identityOf(nearby / "STABCD.3SH"), shape);
    EXPECT_EQ(bytesOf(nearby / "STABCD.3SH"), std::string(300000, 's'));
    EXPECT_EQ(namesIn(nearby), (std::vector<std::string>{"CARABCD.RES", "STABCD.3SH"}));
    EXPECT_TRUE(namesIn(disk).empty());
}

// More folders than are synced at the same time: every file still moves, and
// each by rename.
TEST_F(MoveFolders, AMoveThroughManyFoldersMovesEveryFile) {
    std::vector<FileMove> moves;
    std::vector<FileIdentity> identities;
    for (int k = 0; k < 11; ++k) {
        const fs::path from = disk / ("from" + std::to_string(k)), to = nearby / ("to" + std::to_string(k));
        fs::create_directories(to);
        writeBytesTo(from / "CARABCD.RES", "car " + std::to_string(k));
        identities.push_back(identityOf(from / "CARABCD.RES"));
        moves.push_back({(from / "CARABCD.RES").string(), (to / "CARABCD.RES").string()});
    }

    moveFiles(moves);

    for (int k = 0; k < 11; ++k) {
        const fs::path to = nearby / ("to" + std::to_string(k));
        EXPECT_EQ(moves[k].outcome, MoveOutcome::moved) << k;
        EXPECT_EQ(identityOf(to / "CARABCD.RES"), identities[k]) << k;
        EXPECT_EQ(bytesOf(to / "CARABCD.RES"), "car " + std::to_string(k));
        EXPECT_TRUE(namesIn(disk / ("from" + std::to_string(k))).empty()) << k;
    }
}

TEST_F(MoveFolders, AcrossFileSystemsCopiesArriveWholeBeforeTheSourcesGo) {
    if (!haveOtherFileSystem()) GTEST_SKIP() << "no tmpfs folder on a file system of its own";
    const std::string big(3 * 1024 * 1024 + 17, 'b');
    for (const bool toMemory : {true, false}) {
        SCOPED_TRACE(toMemory ? "disk to tmpfs" : "tmpfs to disk");
        const fs::path from = toMemory ? disk : memory;
        const fs::path to = toMemory ? memory : disk;
        writeBytesTo(from / "CARABCD.RES", "resource");
        writeBytesTo(from / "STABCD.3SH", big);
        writeBytesTo(from / "EMPTY.CCF", "");
#ifndef _WIN32  // POSIX backend only: permission bits
        fs::permissions(from / "CARABCD.RES", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
        writeBytesTo(to / "STABCD.3SH", "the older shape");
        std::vector<FileMove> moves = pairs(from, to, {"CARABCD.RES", "STABCD.3SH", "EMPTY.CCF"});

        moveFiles(moves);

        for (const FileMove& move : moves) EXPECT_EQ(move.outcome, MoveOutcome::moved) << move.source;
        EXPECT_EQ(bytesOf(to / "CARABCD.RES"), "resource");
        EXPECT_EQ(bytesOf(to / "STABCD.3SH"), big);
        EXPECT_TRUE(fs::exists(to / "EMPTY.CCF"));
        EXPECT_EQ(fs::file_size(to / "EMPTY.CCF"), 0u);
#ifndef _WIN32  // POSIX backend only: permission bits
        EXPECT_EQ(fs::status(to / "CARABCD.RES").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
        EXPECT_TRUE(namesIn(from).empty());
        EXPECT_EQ(copiesLeftIn(to), 0);
        for (const std::string& name : namesIn(to)) fs::remove(to / name);
    }
}

// Each refused pair leaves both places as they were; the other pairs of the
// batch still move.
TEST_F(MoveFolders, RefusedPairsChangeNothing) {
    struct Case {
        const char* what;
        std::string source, target;  // relative to the source and destination folder
    };
    const std::vector<Case> cases = {
        {"missing source", "MISSING.RES", "MISSING.RES"},    {"source is a folder", "FOLDER", "FOLDER"},
        {"target is a folder", "ONE.RES", "TAKEN"},          {"target folder missing", "ONE.RES", "nowhere/ONE.RES"},
        {"target below a file", "ONE.RES", "PLAIN/ONE.RES"},
    };
    for (const fs::path& to : destinations()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (to == nearby ? "" : ", other file system"));
            writeBytesTo(disk / "ONE.RES", "one");
            writeBytesTo(disk / "GOOD.RES", "good");
            fs::create_directories(disk / "FOLDER");
            fs::create_directories(to / "TAKEN");
            writeBytesTo(to / "PLAIN", "plain");
            std::vector<FileMove> moves = {{(disk / c.source).string(), (to / c.target).string()},
                                           {(disk / "GOOD.RES").string(), (to / "GOOD.RES").string()}};

            moveFiles(moves);

            EXPECT_EQ(moves[0].outcome, MoveOutcome::notCopied);
            EXPECT_EQ(moves[1].outcome, MoveOutcome::moved);
            EXPECT_EQ(bytesOf(disk / "ONE.RES"), "one");
            EXPECT_TRUE(fs::is_directory(to / "TAKEN"));
            EXPECT_EQ(bytesOf(to / "PLAIN"), "plain");
            EXPECT_EQ(copiesLeftIn(to), 0);
            fs::remove_all(to / "TAKEN");
            fs::remove(to / "PLAIN");
            fs::remove(to / "GOOD.RES");
        }
    }
}

#ifndef _WIN32  // POSIX backend only: the descriptor limit (setrlimit)
// A move of more files than the process may hold open at once: every copy
// stays open until it is named, so they are made in groups.
TEST_F(MoveFolders, ManyFilesAcrossFileSystemsStayWithinTheDescriptorLimit) {
    if (!haveOtherFileSystem()) GTEST_SKIP() << "no tmpfs folder on a file system of its own";
    std::vector<std::string> names;
    for (int i = 0; i < 400; ++i) {
        names.push_back("F" + std::to_string(i) + ".RES");
        writeBytesTo(disk / names.back(), names.back());
    }
    std::vector<FileMove> moves = pairs(disk, memory, names);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = std::min<rlim_t>(saved.rlim_max, 300);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    moveFiles(moves);
    setrlimit(RLIMIT_NOFILE, &saved);

    for (const FileMove& move : moves) EXPECT_EQ(move.outcome, MoveOutcome::moved) << move.source;
    EXPECT_EQ(bytesOf(memory / names.back()), names.back());
    EXPECT_TRUE(namesIn(disk).empty());
}
#endif

// One file reached under two spellings, two targets that would be one file on
// a file system that ignores letter case, or a target that is another pair's
// source: those pairs stay, and no file is lost or copied onto itself.
TEST_F(MoveFolders, AFileReachedTwiceIsNeverCopiedOntoItselfOrReplaced) {
    writeBytesTo(disk / "CAR.RES", "only copy");
    std::vector<std::pair<const char*, std::string>> spellings = {{"letter case", (disk / "car.res").string()},
                                                                  {"dot segment", (disk / "." / "CAR.RES").string()},
                                                                  {"backslashes", disk.string() + "\\CAR.RES"}};
#ifndef _WIN32  // symbolic links need rights on Windows that a user seldom has
    fs::create_directory_symlink(disk, scratch.root() / "link");
    spellings.push_back({"folder link", (scratch.root() / "link" / "CAR.RES").string()});
#endif
    for (const auto& [what, target] : spellings) {
        SCOPED_TRACE(what);
        std::vector<FileMove> moves = {{(disk / "CAR.RES").string(), target}};
        moveFiles(moves);
        EXPECT_EQ(moves[0].outcome, MoveOutcome::notCopied);
        EXPECT_EQ(bytesOf(disk / "CAR.RES"), "only copy");
    }

    for (const fs::path& to : destinations()) {
        SCOPED_TRACE(to == nearby ? "one file system" : "other file system");
        writeBytesTo(disk / "CARCAS1.RES", "upper");
        writeBytesTo(disk / "sub" / "carcas1.res", "lower");
        writeBytesTo(disk / "X.RES", "x");
        writeBytesTo(to / "Y.RES", "y");
        std::vector<FileMove> moves = {
            {(disk / "CARCAS1.RES").string(), (to / "CARCAS1.RES").string()},
            {(disk / "sub" / "carcas1.res").string(), (to / "carcas1.res").string()},
            // X would replace Y before Y moves on.
            {(disk / "X.RES").string(), (to / "Y.RES").string()},
            {(to / "Y.RES").string(), (disk / "Y.RES").string()},
        };
        moveFiles(moves);
        EXPECT_EQ(moves[0].outcome, MoveOutcome::notCopied);
        EXPECT_EQ(moves[1].outcome, MoveOutcome::notCopied);
        EXPECT_EQ(moves[2].outcome, MoveOutcome::notCopied);
        EXPECT_EQ(moves[3].outcome, MoveOutcome::moved);
        EXPECT_EQ(bytesOf(disk / "CARCAS1.RES"), "upper");
        EXPECT_EQ(bytesOf(disk / "sub" / "carcas1.res"), "lower");
        EXPECT_EQ(bytesOf(disk / "X.RES"), "x");
        EXPECT_EQ(bytesOf(disk / "Y.RES"), "y");
        EXPECT_TRUE(namesIn(to).empty());
        fs::remove(disk / "Y.RES");
    }
}

// The k-th file of a batch fails half-way: its target keeps its old content,
// no temporary copy is left, and the other files move.
TEST_F(MoveFolders, AFailedCopyLeavesTheOldTargetAndNoTemporaryFile) {
    for (const fs::path& to : destinations()) {
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE((to == nearby ? "one file system, file " : "other file system, file ") + std::to_string(k));
            const std::vector<std::string> names = {"A.RES", "B.RES", "C.RES"};
            for (const std::string& name : names) {
                writeBytesTo(disk / name, std::string(200000, name[0]));
                writeBytesTo(to / name, "old " + name);
            }
            std::vector<FileMove> moves = pairs(disk, to, names);
            failCopyNumber(k);
            moveFiles(moves);
            failCopyNumber(0);
            for (int i = 1; i <= 3; ++i) {
                const std::string& name = names[static_cast<std::size_t>(i - 1)];
                EXPECT_EQ(moves[static_cast<std::size_t>(i - 1)].outcome,
                          i == k ? MoveOutcome::notCopied : MoveOutcome::moved);
                EXPECT_EQ(bytesOf(to / name), i == k ? "old " + name : std::string(200000, name[0]));
                EXPECT_EQ(fs::exists(disk / name), i == k);
            }
            EXPECT_EQ(copiesLeftIn(to), 0);
            for (const std::string& name : names) fs::remove(disk / name), fs::remove(to / name);
        }
    }
}

// A source that cannot leave its folder is copied, and stays: the outcome says so.
TEST_F(MoveFolders, ASourceThatCannotBeDeletedIsCopiedAndKept) {
    for (const fs::path& to : destinations()) {
        SCOPED_TRACE(to == nearby ? "one file system" : "other file system");
        writeBytesTo(disk / "A.RES", "a");
        std::vector<FileMove> moves = pairs(disk, to, {"A.RES"});
        failDeletionBelow(disk.string());
        moveFiles(moves);
        failDeletionBelow("");
        EXPECT_EQ(moves[0].outcome, MoveOutcome::notDeleted);
        EXPECT_EQ(bytesOf(to / "A.RES"), "a");
        EXPECT_EQ(bytesOf(disk / "A.RES"), "a");
        EXPECT_EQ(copiesLeftIn(to), 0);
        fs::remove(to / "A.RES");
    }
}

TEST_F(MoveFolders, CreationBelowABlockedFolderIsRefused) {
    writeBytesTo(disk / "A.RES", "a");
    std::vector<FileMove> moves = pairs(disk, nearby, {"A.RES"});
    failCreationBelow(nearby.string());
    moveFiles(moves);
    EXPECT_EQ(moves[0].outcome, MoveOutcome::notCopied);
    EXPECT_TRUE(namesIn(nearby).empty());
    EXPECT_EQ(bytesOf(disk / "A.RES"), "a");
}

#ifndef _WIN32  // POSIX backend only: a child process killed part-way, its open files read from /proc
// A move killed while it copies (a power cut, SIGKILL) leaves no temporary
// copy behind: the copy has no name until it is whole.
TEST_F(MoveFolders, AMoveKilledPartWayLeavesNoTemporaryCopy) {
    if (!haveOtherFileSystem()) GTEST_SKIP() << "no tmpfs folder on a file system of its own";
    const fs::path source = memory / "STBIG.3SH";
    {
        std::ofstream out(source, std::ios::binary);
        const std::string block(1 << 20, 'k');
        for (int i = 0; i < 64; ++i) out << block;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::vector<FileMove> moves = {{source.string(), (disk / "STBIG.3SH").string()}};
        moveFiles(moves);
        _exit(0);
    }
    // Part-way: the child has a file open in the destination folder, named or not.
    bool caught = false, ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!caught && !ended && std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", error)) {
            const std::string target = fs::read_symlink(entry.path(), error).string();
            if (target.starts_with(disk.string() + "/")) caught = true;
        }
        if (!caught) {
            ended = waitpid(child, nullptr, WNOHANG) == child;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    ASSERT_TRUE(caught) << "the move ended before it could be caught part-way";
    EXPECT_EQ(copiesLeftIn(disk), 0);
    EXPECT_FALSE(fs::exists(disk / "STBIG.3SH"));
    EXPECT_EQ(fs::file_size(source), 64u << 20);
}
#endif

#ifndef _WIN32  // POSIX backend only: the kept folder names
// Look-ups right after a move, a clean-up or a removed tree, in folders whose
// names the program keeps, find what is there now.
TEST_F(MoveFolders, KeptFolderNamesFollowTheMovesAndRemovals) {
    const auto spelling = [](const fs::path& folder, const std::string& name) {
        return fs::path(nativePath((folder / name).string())).filename().string();
    };
    std::vector<fs::path> targets = {scratch.folder("to")};
    if (haveOtherFileSystem()) targets.push_back(memoryScratch.folder("to"));
    for (std::size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "one file system" : "other file system");
        const fs::path from = scratch.folder("from-" + std::to_string(i)), to = targets[i];
        writeBytesTo(from / "CARA.RES", "a");
        writeBytesTo(from / "CARB.RES", "b");
        writeBytesTo(to / "CARB.RES", "the older b");
        // From here on both folders' names are kept.
        EXPECT_FALSE(fileExists((from / "missing").string()));
        EXPECT_FALSE(fileExists((to / "missing").string()));
        std::vector<FileMove> moves = pairs(from, to, {"CARA.RES", "CARB.RES"});

        moveFiles(moves);

        for (const FileMove& move : moves) EXPECT_EQ(move.outcome, MoveOutcome::moved) << move.source;
        EXPECT_EQ(spelling(to, "cara.res"), "CARA.RES");
        EXPECT_EQ(spelling(to, "carb.res"), "CARB.RES");
        EXPECT_EQ(spelling(from, "cara.res"), "cara.res");
        EXPECT_TRUE(fileExists((to / "cara.res").string()));
        EXPECT_FALSE(fileExists((from / "carb.res").string()));
    }

    const fs::path folder = scratch.folder("config");
    writeBytesTo(folder / ".wrenbay-copy-old123", "left by a crash");
    age(folder / ".wrenbay-copy-old123", 2 * 3600);
    ASSERT_EQ(makeFolder((folder / "Unpack-1").string()), 0);
    writeBytesTo(folder / "Unpack-1" / "CARA.RES", "a");
    EXPECT_EQ(spelling(folder, ".WRENBAY-COPY-OLD123"), ".wrenbay-copy-old123");
    EXPECT_EQ(spelling(folder, "UNPACK-1"), "Unpack-1");

    removeStaleCopies(folder.string());
    EXPECT_EQ(removeFolderTree((folder / "unpack-1").string()), 0);

    EXPECT_EQ(spelling(folder, ".WRENBAY-COPY-OLD123"), ".WRENBAY-COPY-OLD123");
    EXPECT_EQ(spelling(folder, "UNPACK-1"), "UNPACK-1");
    EXPECT_FALSE(folderExists((folder / "unpack-1").string()));
}
#endif

TEST(StaleCopies, OnlyTheProgramsCopiesOlderThanAnHourGo) {
    ScratchFolder folder;
    const fs::path root = folder.root();
    writeBytesTo(root / ".wrenbay-copy-old123", "left by a crash");
    age(root / ".wrenbay-copy-old123", 2 * 3600);
    writeBytesTo(root / ".wrenbay-copy-new456", "a move under way");
    age(root / ".wrenbay-copy-new456", 600);
    writeBytesTo(root / ".wrenbay-copyold", "not ours");
    age(root / ".wrenbay-copyold", 2 * 3600);
    writeBytesTo(root / "CARABCD.RES", "a car");
    age(root / "CARABCD.RES", 2 * 3600);
    fs::create_directory(root / ".wrenbay-copy-folder");
    age(root / ".wrenbay-copy-folder", 2 * 3600);

    removeStaleCopies(folder.path());

    EXPECT_EQ(namesIn(root), (std::vector<std::string>{".wrenbay-copy-folder", ".wrenbay-copy-new456",
                                                       ".wrenbay-copyold", "CARABCD.RES"}));
    removeStaleCopies(folder.file("missing"));  // nothing to do, nothing breaks
}

TEST(RemoveFolderTree, RemovesEverythingBelowAndFollowsNoLink) {
    ScratchFolder folder;
    const fs::path root = folder.root();
    writeBytesTo(root / "outside" / "KEEP.TXT", "outside");
    const fs::path tree = root / "unpack-1";
    writeBytesTo(tree / "CARABCD.RES", "car");
    writeBytesTo(tree / ".hidden", "h");
    writeBytesTo(tree / "deep" / "deeper" / "README.TXT", "read me");
    writeBytesTo(tree / "deep" / "locked.txt", "r");
    makeReadOnly(tree / "deep" / "locked.txt");
#ifndef _WIN32  // symbolic links need rights on Windows that a user seldom has
    fs::create_directory_symlink(root / "outside", tree / "deep" / "folder-link");
    fs::create_symlink(root / "outside" / "KEEP.TXT", tree / "file-link");
#endif
    makeReadOnly(tree / "deep");

    EXPECT_EQ(removeFolderTree(folder.path() + "\\UNPACK-1"), 0);

    EXPECT_FALSE(fs::exists(tree));
    EXPECT_EQ(bytesOf(root / "outside" / "KEEP.TXT"), "outside");
    EXPECT_NE(removeFolderTree(folder.file("unpack-1")), 0);
    EXPECT_NE(removeFolderTree(folder.file("outside/KEEP.TXT")), 0);
    EXPECT_TRUE(fs::exists(root / "outside" / "KEEP.TXT"));
}

TEST(SameFile, FoldersByAnySpelling) {
    ScratchFolder folder;
    fs::create_directories(folder.root() / "Garage");
    fs::create_directories(folder.root() / "Other");
    EXPECT_TRUE(sameFile(folder.file("Garage"), folder.file("garage/")));
    EXPECT_TRUE(sameFile(folder.file("Garage"), folder.path() + "\\GARAGE\\"));
    EXPECT_TRUE(sameFile(folder.file("Garage"), folder.file("Other/../Garage")));
#ifndef _WIN32  // symbolic links need rights on Windows that a user seldom has
    fs::create_directory_symlink(folder.root() / "Garage", folder.root() / "link");
    EXPECT_TRUE(sameFile(folder.file("Garage"), folder.file("link")));
#endif
    EXPECT_FALSE(sameFile(folder.file("Garage"), folder.file("Other")));
    EXPECT_FALSE(sameFile(folder.file("Garage"), ""));
}

#ifdef _WIN32  // Windows backend only: read-only targets and folders

// Windows keeps a read-only file from being replaced: a move onto one stays,
// within a volume and across volumes, and the other pairs still move.
TEST_F(MoveFolders, AReadOnlyTargetStays) {
    for (const fs::path& to : destinations()) {
        SCOPED_TRACE(to == nearby ? "one volume" : "other volume");
        writeBytesTo(disk / "GOOD.RES", "good");
        writeBytesTo(disk / "ONE.RES", "one");
        writeBytesTo(to / "LOCKED.RES", "locked");
        makeReadOnly(to / "LOCKED.RES");
        std::vector<FileMove> moves = {{(disk / "GOOD.RES").string(), (to / "LOCKED.RES").string()},
                                       {(disk / "ONE.RES").string(), (to / "ONE.RES").string()}};

        moveFiles(moves);

        EXPECT_EQ(moves[0].outcome, MoveOutcome::notCopied);
        EXPECT_EQ(moves[1].outcome, MoveOutcome::moved);
        EXPECT_EQ(bytesOf(disk / "GOOD.RES"), "good");
        EXPECT_EQ(bytesOf(to / "LOCKED.RES"), "locked");
        EXPECT_EQ(bytesOf(to / "ONE.RES"), "one");
        EXPECT_EQ(copiesLeftIn(to), 0);
        SetFileAttributesW((to / "LOCKED.RES").wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
        for (const std::string& name : namesIn(to)) fs::remove(to / name);
        fs::remove(disk / "GOOD.RES");
    }
}

#endif
