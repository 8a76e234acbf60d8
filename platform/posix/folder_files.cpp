// Files of a listed folder: the folder held open as a descriptor, its files
// opened relative to it and read with one call.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "platform/common/open_folder_table.h"
#include "platform/platform.h"
#include "platform/posix/native_path.h"

namespace {

struct OpenFolder {
    int fd = -1;
};

void closeFolderDescriptor(const OpenFolder& entry) { close(entry.fd); }

OpenFolderTable<OpenFolder>& openFolders() {
    static OpenFolderTable<OpenFolder> table(closeFolderDescriptor);
    return table;
}

const bool openFoldersResets = addStateReset([] { openFolders().clear(); });

// A name the folder's listing can give: no separator, not the folder itself or its parent.
bool plainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

int openFolder(Folder& folder, std::string_view path) {
    (void)openFoldersResets;
    closeFolder(folder);
    const std::optional<std::string> resolved = resolvePath(path);
    if (!resolved || resolved->empty() || openFolders().full()) return 2;
    int fd;
    do fd = open(resolved->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return 2;
    return openFolders().add(folder, OpenFolder{fd}) ? 0 : 2;
}

void closeFolder(Folder& folder) { openFolders().close(folder); }

long long readFolderFile(Folder& folder, std::string_view name, long long offset, void* destination,
                         std::size_t count) {
    const OpenFolder* entry = openFolders().find(folder);
    if (!entry || !plainName(name) || offset < 0) return -1;
    // The name ended by a zero byte, on the stack: a folder scan reads
    // hundreds of files and no name of a file is longer than NAME_MAX.
    char file[NAME_MAX + 1];
    if (name.size() > NAME_MAX) return -1;
    std::memcpy(file, name.data(), name.size());
    file[name.size()] = '\0';
    // Not blocking: a named pipe listed among the files must not stop the program.
    int fd;
    do fd = openat(entry->fd, file, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    ssize_t got;
    do got = pread(fd, destination, count, offset);
    while (got < 0 && errno == EINTR);
    close(fd);
    return got < 0 ? -1 : static_cast<long long>(got);
}
