// Open files: the four open modes, lines by the text-file convention (LF, or
// CR LF, ends a line; CR LF written) and bytes at positions, zeros past the end.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/fault_hooks.h"
#include "platform/posix/file_writing.h"
#include "platform/posix/folder_names.h"
#include "platform/posix/native_path.h"
#include "platform/posix/open_files.h"

namespace {

int openFlags(FileMode mode) {
    switch (mode) {
        case FileMode::textOutput: return O_WRONLY | O_TRUNC | O_CLOEXEC;
        case FileMode::binaryWrite: return O_RDWR | O_CLOEXEC;
        case FileMode::textInput:
        case FileMode::binaryRead: break;
    }
    return O_RDONLY | O_CLOEXEC;
}

bool createsMissing(FileMode mode) { return mode == FileMode::textOutput || mode == FileMode::binaryWrite; }
bool readsLines(const OpenFileEntry& entry) { return entry.command >= 0 || entry.mode == FileMode::textInput; }
bool readsBytes(const OpenFileEntry& entry) {
    return entry.command < 0 && (entry.mode == FileMode::binaryRead || entry.mode == FileMode::binaryWrite);
}

int openWithRetry(const std::string& path, int flags) {
    int fd;
    do fd = open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens the path as spelled, else as found regardless of case, else creates
// it when the mode creates missing files.
int openNative(const std::string& mapped, FileMode mode) {
    const int flags = openFlags(mode);
    int fd = openWithRetry(mapped, flags);
    if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR)) return fd;
    const int firstError = errno;
    const std::string found = letterCaseOfMissing(mapped);
    if (found != mapped) fd = openWithRetry(found, flags);
    else errno = firstError;
    if (fd >= 0 || errno != ENOENT || !createsMissing(mode)) return fd;
    if (creationBlocked(found)) return -1;
    const FolderChange change = beginFolderChange(found);
    fd = openWithRetry(found, flags | O_CREAT);
    endFolderChange(change, fd >= 0 ? lastNameOf(found) : "", "");
    return fd;
}

// A write that the fault hook stops half-way: half the bytes, then failure.
bool writeChecked(int fd, const char* data, std::size_t count, long long offset) {
    if (!writeFaultDue()) return writeAll(fd, data, count, offset);
    writeAll(fd, data, count / 2, offset);
    return false;
}

// Reads the next block of a line-read file or command.
ReadBlock blockReader(const OpenFileEntry& entry) {
    return [fd = entry.fd](char* destination, std::size_t count) -> long long {
        ssize_t got;
        do got = read(fd, destination, count);
        while (got < 0 && errno == EINTR);
        return got;
    };
}

bool fillBuffer(OpenFileEntry& entry) { return fillLineBuffer(entry.lines, blockReader(entry)); }

}  // namespace

int openFile(File& file, std::string_view path, FileMode mode) {
    if (findOpenFile(file)) closeFile(file);
    file.handle = 0;
    const std::optional<std::string> mapped = mapPath(path);
    if (!mapped || mapped->empty()) return 2;
    const int fd = openNative(*mapped, mode);
    if (fd < 0) return 2;
    struct stat status;
    if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        close(fd);
        return 2;
    }
    OpenFileEntry entry;
    entry.fd = fd;
    entry.mode = mode;
    return addOpenFile(file, entry) ? 0 : 2;
}

void closeFile(File& file) {
    OpenFileEntry* entry = findOpenFile(file);
    if (!entry) {
        file.handle = 0;
        return;
    }
    if (entry->command >= 0) {
        // The command runs to its end, as it would with nobody reading: its
        // remaining output is read and dropped rather than cut off.
        while (fillBuffer(*entry)) {
        }
        close(entry->fd);
        int status;
        while (waitpid(entry->command, &status, 0) < 0 && errno == EINTR) {
        }
    } else {
        close(entry->fd);
    }
    removeOpenFile(file);
}

std::string readLine(File& file) {
    OpenFileEntry* entry = findOpenFile(file);
    if (!entry || !readsLines(*entry)) return "";
    return readBufferedLine(entry->lines, blockReader(*entry));
}

bool writeLine(File& file, std::string_view text) {
    OpenFileEntry* entry = findOpenFile(file);
    if (!entry || entry->command >= 0 || entry->mode != FileMode::textOutput) return false;
    const std::string line = textFileLine(text);
    return writeChecked(entry->fd, line.data(), line.size(), -1);
}

bool endOfFile(File& file) {
    OpenFileEntry* entry = findOpenFile(file);
    if (!entry) return true;
    if (readsLines(*entry)) return lineBufferAtEnd(entry->lines, blockReader(*entry));
    if (!readsBytes(*entry)) return true;
    struct stat status;
    return fstat(entry->fd, &status) != 0 || entry->position >= static_cast<long long>(status.st_size);
}

long long openFileSize(File& file) {
    OpenFileEntry* entry = findOpenFile(file);
    struct stat status;
    if (!entry || entry->command >= 0 || fstat(entry->fd, &status) != 0) return 0;
    return static_cast<long long>(status.st_size);
}

bool readBytes(File& file, long long offset, void* destination, std::size_t count) {
    OpenFileEntry* entry = findOpenFile(file);
    if (!entry || !readsBytes(*entry)) return false;
    const long long start = offset == currentPosition ? entry->position : offset;
    if (start < 0) return false;
    auto* bytes = static_cast<char*>(destination);
    std::size_t done = 0;
    bool good = true;
    while (done < count) {
        const ssize_t got = pread(entry->fd, bytes + done, count - done, start + static_cast<long long>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) good = false;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    if (done < count) std::memset(bytes + done, 0, count - done);
    entry->position = start + static_cast<long long>(count);
    return good;
}

bool writeBytes(File& file, long long offset, const void* source, std::size_t count) {
    OpenFileEntry* entry = findOpenFile(file);
    if (!entry || entry->command >= 0 || entry->mode != FileMode::binaryWrite) return false;
    const long long start = offset == currentPosition ? entry->position : offset;
    if (start < 0) return false;
    if (!writeChecked(entry->fd, static_cast<const char*>(source), count, start)) return false;
    entry->position = start + static_cast<long long>(count);
    return true;
}
