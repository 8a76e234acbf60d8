// Moving the files of one operation: renames within a file system; across
// file systems copies into unnamed files (or hidden named ones where the file
// system has none), durable under their names before any source is deleted.
// Also the removal of a whole folder and of copies an interrupted move left.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <map>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/common/text_rules.h"
#include "platform/platform.h"
#include "platform/posix/fault_hooks.h"
#include "platform/posix/file_copy.h"
#include "platform/posix/file_writing.h"
#include "platform/posix/folder_names.h"
#include "platform/posix/native_path.h"

namespace {

constexpr int temporaryNameTries = 100;
// An unnamed copy stays open until it is named: so many at a time keep a
// large move well within the process's descriptor limit.
constexpr std::size_t copiesAtOnce = 128;
constexpr std::time_t staleCopySeconds = 60 * 60;
constexpr std::size_t foldersSyncedAtOnce = 8;

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const Identity&) const = default;
};

Identity identityOf(const struct stat& status) { return {status.st_dev, status.st_ino}; }

// One pair of the operation with its system paths, once it has passed the checks.
struct Pair {
    FileMove* move = nullptr;
    std::string from, to;
    Identity source;
    mode_t mode = 0;
    bool fault = false;
};

// A copy on its way: written into `out`, unnamed until it is linked in,
// or into the hidden file `temporary` where the file system has no unnamed files.
struct Copy {
    Pair* pair = nullptr;
    int in = -1;
    int out = -1;
    std::string temporary;
};

void closeCopy(Copy& copy) {
    if (copy.in >= 0) close(copy.in);
    if (copy.out >= 0) close(copy.out);
    copy.in = copy.out = -1;
}

// Gives up a copy: the target stays as it was and the source stays.
void discardCopy(Copy& copy) {
    closeCopy(copy);
    if (!copy.temporary.empty()) unlink(copy.temporary.c_str());
    copy.temporary.clear();
    copy.pair = nullptr;
}

// Two targets that differ only in letter case would be one file on a file
// system that ignores it (FAT, NTFS), so they count as one.
std::string targetKey(const std::string& path) { return lowerCase(path); }

std::string freshCopyName(const std::string& folder) {
    static std::mt19937 random{std::random_device{}()};
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = copyNamePrefix;
    for (int i = 0; i < 6; ++i) name += digits[random() % 36];
    return inFolder(folder, name);
}

// Gives an unnamed file the path; a taken path is not replaced.
bool linkUnnamed(int fd, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == EEXIST) return false;
    // Without /proc; this needs a privilege that most users lack.
    return linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

// Puts the finished copy under the target's name, replacing a file there.
bool nameCopy(Copy& copy) {
    const std::string& target = copy.pair->to;
    if (copy.temporary.empty()) {
        if (linkUnnamed(copy.out, target)) return true;
        if (errno != EEXIST) return false;
        // A link cannot replace a file: link beside it, then rename over it.
        for (int attempt = 0; attempt < temporaryNameTries && copy.temporary.empty(); ++attempt) {
            const std::string name = freshCopyName(parentFolder(target));
            if (linkUnnamed(copy.out, name)) copy.temporary = name;
            else if (errno != EEXIST) return false;
        }
        if (copy.temporary.empty()) return false;
    }
    if (rename(copy.temporary.c_str(), target.c_str()) != 0) return false;
    copy.temporary.clear();
    return true;
}

// Opens the source and makes the file the copy is written into; false leaves nothing.
bool startCopy(Copy& copy) {
    const Pair& pair = *copy.pair;
    struct stat status;
    copy.in = openRegularFile(pair.from, status);
    if (copy.in < 0) return false;
    const std::string folder = parentFolder(pair.to);
    copy.out = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, pair.mode);
    if (copy.out < 0) copy.out = createNamedCopy(pair.to, copy.temporary);
    return copy.out >= 0;
}

// unlink(2) of a system path, the kept folder names following it.
bool unlinkEntry(const std::string& path) {
    const FolderChange change = beginFolderChange(path);
    const bool removed = unlink(path.c_str()) == 0;
    endFolderChange(change, "", removed ? lastNameOf(path) : "");
    return removed;
}

bool syncFolder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // A file system that cannot sync a folder (EINVAL) has nothing to sync.
    const bool good = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return good;
}

// Syncs the folders at the same time: on a journalling file system the first
// sync commits every folder's change and the others wait for that same
// commit, where one after the other each would wait for a commit and a disk
// flush of its own. Returns when all are synced.
void syncFoldersTogether(const std::vector<std::string>& folders) {
    for (std::size_t first = 0; first < folders.size(); first += foldersSyncedAtOnce) {
        const std::size_t end = std::min(folders.size(), first + foldersSyncedAtOnce);
        std::vector<std::thread> helpers;
        for (std::size_t i = first + 1; i < end; ++i) {
            try {
                helpers.emplace_back([&folders, i] { syncFolder(folders[i]); });
            } catch (const std::system_error&) {
                syncFolder(folders[i]);  // no thread to be had: in this one
            }
        }
        syncFolder(folders[first]);
        for (std::thread& helper : helpers) helper.join();
    }
}

// Writes the copies, makes them durable together and gives them their names;
// the folders they went into are added to `folders`.
void writeAndName(std::span<Copy> copies, std::set<std::string>& folders) {
    for (Copy& copy : copies) {
        const bool good = startCopy(copy) && copyContents(copy.in, copy.out, copy.pair->fault) &&
                          fchmod(copy.out, copy.pair->mode) == 0;
        if (!good) {
            discardCopy(copy);
            continue;
        }
        close(copy.in);
        copy.in = -1;
    }
    // Every copy's writing starts before any wait; then one syncfs per file
    // system makes them durable together with a single flush of its disk,
    // where an fdatasync of each would flush it once per file. (It reports a
    // failed write back since Linux 5.8.)
    for (Copy& copy : copies)
        if (copy.pair) sync_file_range(copy.out, 0, 0, SYNC_FILE_RANGE_WRITE);
    std::map<dev_t, bool> synced;  // per file system: whether its syncfs succeeded
    for (Copy& copy : copies) {
        if (!copy.pair) continue;
        struct stat status;
        bool durable = fstat(copy.out, &status) == 0;
        if (durable) {
            const auto [entry, first] = synced.emplace(status.st_dev, false);
            if (first) entry->second = syncfs(copy.out) == 0;
            durable = entry->second;
        }
        if (!durable) discardCopy(copy);
    }
    for (Copy& copy : copies) {
        if (!copy.pair) continue;
        const std::string target = copy.pair->to;
        const FolderChange change = beginFolderChange(target);
        const bool named = nameCopy(copy);
        if (named) closeCopy(copy);
        else discardCopy(copy);
        endFolderChange(change, named ? lastNameOf(target) : "", "");
        if (named) folders.insert(parentFolder(target));
    }
}

// The pairs that may move: each source a regular file, no path reached twice.
std::vector<Pair> checkedPairs(std::span<FileMove> moves) {
    std::vector<Pair> pairs;
    std::vector<Identity> targets;  // of existing targets, per pair
    std::map<Identity, int> sourceUses;
    std::map<std::string, int> targetUses;
    for (FileMove& move : moves) {
        move.outcome = MoveOutcome::notCopied;
        const bool fault = copyFaultDue();
        const std::optional<std::string> from = resolvePath(move.source);
        const std::optional<std::string> to = resolvePath(move.target);
        if (!from || !to || from->empty() || to->empty()) continue;
        struct stat source, target;
        if (stat(from->c_str(), &source) != 0 || !S_ISREG(source.st_mode)) continue;
        Identity existing;
        if (stat(to->c_str(), &target) == 0) {
            if (!S_ISREG(target.st_mode)) continue;
            existing = identityOf(target);
        }
        if (creationBlocked(*to)) continue;
        pairs.push_back(Pair{&move, *from, *to, identityOf(source), static_cast<mode_t>(source.st_mode & 0777), fault});
        targets.push_back(existing);
        ++sourceUses[identityOf(source)];
        ++targetUses[targetKey(*to)];
    }
    // A file reached twice (one file under two spellings included) could be
    // copied onto itself or replaced before it moves: such pairs stay.
    std::vector<Pair> usable;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const bool shared = sourceUses[pairs[i].source] > 1 || targetUses[targetKey(pairs[i].to)] > 1 ||
                            (targets[i] != Identity{} && sourceUses.count(targets[i]) != 0);
        if (!shared) usable.push_back(pairs[i]);
    }
    return usable;
}

}  // namespace

void moveFiles(std::span<FileMove> moves) {
    std::vector<Pair> pairs = checkedPairs(moves);
    std::set<std::string> touchedFolders;
    std::vector<Copy> copies;

    for (Pair& pair : pairs) {
        if (!pair.fault && !deletionBlocked(pair.from) && renameEntry(pair.from, pair.to)) {
            pair.move->outcome = MoveOutcome::moved;
            touchedFolders.insert(parentFolder(pair.from));
            touchedFolders.insert(parentFolder(pair.to));
        } else {
            // Another file system (or a source that cannot leave its folder): a copy.
            copies.push_back(Copy{&pair, -1, -1, {}});
        }
    }

    std::set<std::string> targetFolders;
    for (std::size_t first = 0; first < copies.size(); first += copiesAtOnce)
        writeAndName(std::span<Copy>(copies).subspan(first, std::min(copiesAtOnce, copies.size() - first)),
                     targetFolders);
    std::set<std::string> unsynced;
    for (const std::string& folder : targetFolders)
        if (!syncFolder(folder)) unsynced.insert(folder);

    // Only now is each copy known to be on the disk under its name.
    for (Copy& copy : copies) {
        if (!copy.pair) continue;
        Pair& pair = *copy.pair;
        const bool durable = unsynced.count(parentFolder(pair.to)) == 0;
        if (durable && !deletionBlocked(pair.from) && unlinkEntry(pair.from)) {
            pair.move->outcome = MoveOutcome::moved;
            touchedFolders.insert(parentFolder(pair.from));
        } else {
            pair.move->outcome = MoveOutcome::notDeleted;
        }
    }
    std::vector<std::string> unsyncedFolders;
    for (const std::string& folder : touchedFolders)
        if (targetFolders.count(folder) == 0) unsyncedFolders.push_back(folder);
    syncFoldersTogether(unsyncedFolders);
}

int removeFolderTree(std::string_view path) {
    const std::optional<std::string> native = resolvePath(path);
    if (!native || native->empty()) return ENOENT;
    struct stat status;
    if (lstat(native->c_str(), &status) != 0) return errno;
    if (!S_ISDIR(status.st_mode)) return ENOTDIR;

    // Folders still to empty, deepest last; each removed after its contents.
    std::vector<std::string> folders = {*native};
    for (std::size_t i = 0; i < folders.size(); ++i) {
        // An unpacked archive may have made a folder read-only; its entries
        // could not go otherwise.
        if (lstat(folders[i].c_str(), &status) == 0) chmod(folders[i].c_str(), (status.st_mode & 07777) | S_IRWXU);
        DIR* listing = opendir(folders[i].c_str());
        if (!listing) continue;
        std::vector<std::string> files;
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            const std::string full = inFolder(folders[i], name);
            // Not followed: a link is removed as itself, whatever it points at.
            if (lstat(full.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) folders.push_back(full);
            else files.push_back(full);
        }
        closedir(listing);
        for (const std::string& file : files) unlink(file.c_str());
    }
    // The folders below go with their kept names; the top one leaves its parent's.
    int result = 0;
    for (auto folder = folders.rbegin(); folder + 1 != folders.rend(); ++folder)
        if (rmdir(folder->c_str()) != 0) result = errno;
    const FolderChange change = beginFolderChange(*native);
    const bool removed = rmdir(native->c_str()) == 0;
    const int error = errno;
    endFolderChange(change, "", removed ? lastNameOf(*native) : "");
    return removed ? result : error;
}

void removeStaleCopies(std::string_view folder) {
    const std::optional<std::string> native = resolvePath(folder);
    if (!native || native->empty()) return;
    DIR* listing = opendir(native->c_str());
    if (!listing) return;
    const std::time_t now = std::time(nullptr);
    const std::string_view prefix = copyNamePrefix;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.substr(0, prefix.size()) != prefix) continue;
        struct stat status;
        if (fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // A younger one may belong to a move still under way.
        if (S_ISREG(status.st_mode) && now - status.st_mtime > staleCopySeconds)
            unlinkEntry(inFolder(*native, entry->d_name));
    }
    closedir(listing);
}
