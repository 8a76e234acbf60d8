// Whole-file and folder operations: existence, length, copy, delete, rename,
// folder creation, the program's folder and environment variables.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/fault_hooks.h"
#include "platform/posix/file_copy.h"
#include "platform/posix/file_writing.h"
#include "platform/posix/folder_names.h"
#include "platform/posix/native_path.h"

bool fileExists(std::string_view path) {
    bool missing = false;
    const std::optional<std::string> native = resolvePath(path, &missing);
    if (!native || native->empty() || missing) return false;
    struct stat status;
    const int fd = openRegularFile(*native, status);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool folderExists(std::string_view path) {
    const std::optional<std::string> native = resolvePath(path);
    if (!native || native->empty()) return false;
    struct stat status;
    return stat(native->c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

long long fileLength(std::string_view path) {
    bool missing = false;
    const std::optional<std::string> native = resolvePath(path, &missing);
    if (!native || native->empty() || missing) return 0;
    struct stat status;
    const int fd = openRegularFile(*native, status);
    if (fd < 0) return 0;
    close(fd);
    return static_cast<long long>(status.st_size);
}

int copyFile(std::string_view source, std::string_view target) {
    const bool fault = copyFaultDue();
    const std::optional<std::string> from = resolvePath(source);
    const std::optional<std::string> to = resolvePath(target);
    if (!from || !to || from->empty() || to->empty()) return 1;
    struct stat sourceStatus;
    const int in = openRegularFile(*from, sourceStatus);
    if (in < 0) return 1;

    mode_t mode = 0666 & ~creationMask();
    struct stat targetStatus;
    if (stat(to->c_str(), &targetStatus) == 0) {
        // A copy onto itself would report success for a copy that does not
        // exist, and a caller would then delete the only one.
        if (!S_ISREG(targetStatus.st_mode) ||
            (targetStatus.st_dev == sourceStatus.st_dev && targetStatus.st_ino == sourceStatus.st_ino)) {
            close(in);
            return 1;
        }
        mode = targetStatus.st_mode & 07777;
    }
    if (creationBlocked(*to)) {
        close(in);
        return 1;
    }

    // The copy is written beside the target and renamed over it only when
    // complete, so a failure leaves the old target (or none) in place.
    std::string temporary = temporaryBeside(*to);
    const FolderChange change = beginFolderChange(*to);
    const int out = mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) {
        close(in);
        endFolderChange(change, "", "");
        return 1;
    }
    bool good = copyContents(in, out, fault);
    close(in);
    good = good && fchmod(out, mode) == 0 && fsync(out) == 0;
    good = close(out) == 0 && good;
    good = good && rename(temporary.c_str(), to->c_str()) == 0;
    if (!good) unlink(temporary.c_str());
    endFolderChange(change, good ? lastNameOf(*to) : "", "");
    return good ? 0 : 1;
}

int deleteFile(std::string_view path) {
    const std::optional<std::string> native = resolvePath(path);
    if (!native || native->empty()) return ENOENT;
    if (deletionBlocked(*native)) return EACCES;
    const FolderChange change = beginFolderChange(*native);
    const int result = unlink(native->c_str()) == 0 ? 0 : errno;
    endFolderChange(change, "", result == 0 ? lastNameOf(*native) : "");
    return result;
}

int renameFile(std::string_view oldPath, std::string_view newPath) {
    const std::optional<std::string> from = resolvePath(oldPath);
    const std::optional<std::string> to = resolvePath(newPath);
    if (!from || !to || from->empty() || to->empty()) return ENOENT;
    if (creationBlocked(*to) || deletionBlocked(*from)) return EACCES;
    return renameEntry(*from, *to) ? 0 : errno;
}

int makeFolder(std::string_view path) {
    const std::optional<std::string> native = resolvePath(path);
    if (!native || native->empty() || creationBlocked(*native)) return -1;
    const FolderChange change = beginFolderChange(*native);
    const bool made = mkdir(native->c_str(), 0777) == 0;
    endFolderChange(change, made ? lastNameOf(*native) : "", "");
    return made ? 0 : -1;
}

std::string programFolder() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return "";
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return parentFolder(std::string(buffer.data(), static_cast<std::size_t>(length)));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string environmentVariable(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return "";
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::string(value) : std::string();
}

std::string homeFolder() { return environmentVariable("HOME"); }

unsigned long processId() { return static_cast<unsigned long>(getpid()); }

bool sameFile(std::string_view a, std::string_view b) {
    const std::optional<std::string> first = resolvePath(a);
    const std::optional<std::string> second = resolvePath(b);
    if (!first || !second || first->empty() || second->empty()) return false;
    struct stat one, other;
    return stat(first->c_str(), &one) == 0 && stat(second->c_str(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}
