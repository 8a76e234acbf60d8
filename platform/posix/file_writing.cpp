// Writing helpers shared by the file operations.
#include "platform/posix/file_writing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/posix/folder_names.h"
#include "platform/posix/native_path.h"

bool writeAll(int fd, const void* data, std::size_t count, long long offset) {
    const char* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t written = offset < 0 ? write(fd, bytes, count) : pwrite(fd, bytes, count, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
        if (offset >= 0) offset += written;
    }
    return true;
}

mode_t creationMask() {
    static const mode_t mask = [] {
        const mode_t current = umask(0);
        umask(current);
        return current;
    }();
    return mask;
}

std::string temporaryBeside(const std::string& target) {
    const std::string folder = parentFolder(target);
    return (folder.empty() ? std::string() : folder == "/" ? folder : folder + "/") + copyNamePrefix + "XXXXXX";
}

bool renameEntry(const std::string& from, const std::string& to) {
    const FolderChange leaving = beginFolderChange(from);
    const FolderChange arriving = beginFolderChange(to);
    const bool renamed = rename(from.c_str(), to.c_str()) == 0;
    const int error = errno;
    if (leaving.folder == arriving.folder) {
        endFolderChange(arriving, renamed ? lastNameOf(to) : "", renamed ? lastNameOf(from) : "");
    } else {
        endFolderChange(leaving, "", renamed ? lastNameOf(from) : "");
        endFolderChange(arriving, renamed ? lastNameOf(to) : "", "");
    }
    errno = error;
    return renamed;
}

bool syncFolderOf(const std::string& path) {
    const std::string folder = parentFolder(path);
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}
