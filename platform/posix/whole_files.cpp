// Whole-file writes and replaces: a file takes its name only when it is whole,
// so a failure or a crash leaves the old file (or none) as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/posix/fault_hooks.h"
#include "platform/posix/file_writing.h"
#include "platform/posix/folder_names.h"
#include "platform/posix/native_path.h"

namespace {

// Where a write of `path` goes: the path found by the letter-case rule, and
// through a symbolic link its file, which writes used to change too; with
// the status of what is there, when something is.
struct WriteTarget {
    std::string path;
    bool exists = false;
    struct stat status {};
    std::optional<FolderEntryLookup> lookup;  // the look-up in its folder's kept names, when there was one
};

std::optional<WriteTarget> writeTarget(std::string_view path) {
    const std::optional<std::string> mapped = mapPath(path);
    if (!mapped || mapped->empty()) return std::nullopt;
    WriteTarget target;
    target.path = *mapped;
    // When the folder's names are kept, one status call of the folder tells
    // whether the name is there in any case, which for a new file is all.
    std::string folder, name;
    if (splitLastName(*mapped, folder, name)) target.lookup = keptFolderEntry(folder, name);
    if (target.lookup) {
        target.path = inFolder(folder, target.lookup->entry.value_or(name));
        target.exists = target.lookup->entry && lstat(target.path.c_str(), &target.status) == 0;
    } else {
        target.exists = lstat(mapped->c_str(), &target.status) == 0;
        if (!target.exists) {
            target.path = letterCaseOfMissing(*mapped);
            // The spelling of an existing file in another case, else a new name.
            target.exists = target.path != *mapped && lstat(target.path.c_str(), &target.status) == 0;
        }
    }
    if (target.exists && S_ISLNK(target.status.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(target.path.c_str(), resolved)) target.path = resolved;
        target.exists = stat(target.path.c_str(), &target.status) == 0;
        target.lookup.reset();  // the file lies elsewhere
    }
    return target;
}

// The bytes through the write fault hook: half of them, then failure.
bool writeBytesOnce(int fd, const void* bytes, std::size_t count, bool fault) {
    if (!fault) return writeAll(fd, bytes, count);
    writeAll(fd, bytes, count / 2);
    return false;
}

// Gives an unnamed file the name `target`, which must not exist.
bool linkUnnamed(int fd, const std::string& target) {
    // AT_EMPTY_PATH needs a capability that ordinary users lack; the file's
    // /proc entry names it for everyone.
    static bool emptyPathRefused = false;
    if (!emptyPathRefused) {
        if (linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0) return true;
        if (errno != ENOENT && errno != EPERM) return false;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0) return false;
    emptyPathRefused = true;
    return true;
}

enum class Outcome { written, failed, unsupported };

// A new file written unnamed (O_TMPFILE) and linked into place when whole: it
// never exists half-written. `unsupported` when the file system cannot do it
// or the name was taken meanwhile, so that the caller writes it another way.
Outcome writeUnnamed(const std::string& target, const void* bytes, std::size_t count, bool durable, bool fault) {
    const std::string folder = parentFolder(target);
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return Outcome::unsupported;
    Outcome outcome = Outcome::written;
    if (!writeBytesOnce(fd, bytes, count, fault) || (durable && fdatasync(fd) != 0)) outcome = Outcome::failed;
    else if (!linkUnnamed(fd, target)) outcome = Outcome::unsupported;
    close(fd);  // unlinked, the file goes with its descriptor
    if (outcome == Outcome::written && durable) syncFolderOf(target);
    return outcome;
}

// The file written under a temporary name beside the target and renamed over
// it, with the mode the target had (or a new file's).
bool writeBeside(const std::string& target, mode_t mode, const void* bytes, std::size_t count, bool durable,
                 bool fault) {
    std::string temporary = temporaryBeside(target);
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // The mode is put right where the file system keeps one (FAT may refuse).
    [[maybe_unused]] const int modeSet = fchmod(fd, mode);
    bool good = writeBytesOnce(fd, bytes, count, fault) && (!durable || fdatasync(fd) == 0);
    good = close(fd) == 0 && good;
    good = good && rename(temporary.c_str(), target.c_str()) == 0;
    if (!good) {
        unlink(temporary.c_str());
        return false;
    }
    if (durable) syncFolderOf(target);
    return true;
}

}  // namespace

bool writeWholeFile(std::string_view path, const void* bytes, std::size_t count, bool durable) {
    const bool fault = writeFaultDue();
    const std::optional<WriteTarget> target = writeTarget(path);
    if (!target || creationBlocked(target->path)) return false;
    // A folder or a device is no file to replace, and a read-only one (its
    // owner may not write it) stays as it is, as it would on Windows.
    if (target->exists && (!S_ISREG(target->status.st_mode) || !(target->status.st_mode & S_IWUSR))) return false;

    const FolderChange change = target->lookup ? beginFolderChange(*target->lookup) : beginFolderChange(target->path);
    Outcome outcome = target->exists ? Outcome::unsupported : writeUnnamed(target->path, bytes, count, durable, fault);
    if (outcome == Outcome::unsupported) {
        const mode_t mode = target->exists ? target->status.st_mode & 07777 : 0666 & ~creationMask();
        outcome = writeBeside(target->path, mode, bytes, count, durable, fault) ? Outcome::written : Outcome::failed;
    }
    const bool written = outcome == Outcome::written;
    endFolderChange(change, written ? lastNameOf(target->path) : "", "");
    return written;
}

int replaceFile(std::string_view source, std::string_view target) {
    // A symbolic link in the target's place is replaced itself, as deleting
    // and renaming did: the file it names may lie on another file system.
    const std::optional<std::string> from = resolvePath(source);
    const std::optional<std::string> native = resolvePath(target);
    if (!from || !native || from->empty() || native->empty()) return ENOENT;
    const std::string& to = *native;
    if (creationBlocked(to)) return EACCES;
    struct stat status;
    if (lstat(to.c_str(), &status) == 0 && !(status.st_mode & S_IWUSR)) return EACCES;  // read-only stays
    // The new content reaches the disk before it takes the name, so that a
    // crash cannot leave an empty file in the old one's place.
    const int fd = open(from->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int synced = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    if (synced != 0) return synced;
    if (!renameEntry(*from, to)) return errno;
    syncFolderOf(to);
    return 0;
}
