// A file's bytes copied in the kernel where it can, and the temporary files
// that copies are written into before they get their names.
#include "platform/posix/file_copy.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/posix/file_writing.h"

namespace {

constexpr std::size_t copyBlockSize = 256 * 1024;

// Errors by which a kernel copy says it cannot copy between these two files;
// the plain copy then goes on from where it stopped.
bool kernelCopyUnavailable(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF ||
           error == EPERM || error == ETXTBSY;
}

// Copies until the end of `in` with one of the kernel's copies; false when
// that copy is not available here or fails (errno tells), having possibly
// copied a part, with both offsets moved on alike.
template <typename Copy>
bool kernelCopy(Copy copy) {
    for (;;) {
        const ssize_t copied = copy(copyBlockSize * 16);
        if (copied < 0 && errno == EINTR) continue;
        if (copied < 0) return false;
        if (copied == 0) return true;
    }
}

bool plainCopy(int in, int out, bool fault) {
    thread_local std::vector<char> block(copyBlockSize);
    for (;;) {
        const ssize_t got = read(in, block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return !fault;
        const std::size_t count = fault ? static_cast<std::size_t>(got) / 2 : static_cast<std::size_t>(got);
        if (!writeAll(out, block.data(), count)) return false;
        if (fault) return false;
    }
}

}  // namespace

int openRegularFile(const std::string& path, struct stat& status) {
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

bool copyContents(int in, int out, bool fault) {
    if (fault) return plainCopy(in, out, true);
    // A copy that ends early (a file that shrank, a file system that copies
    // nothing) is finished by the plain copy, which reads to the end.
    if (kernelCopy([&](std::size_t n) { return copy_file_range(in, nullptr, out, nullptr, n, 0); }))
        return plainCopy(in, out, false);
    if (!kernelCopyUnavailable(errno)) return false;
    if (kernelCopy([&](std::size_t n) { return sendfile(out, in, nullptr, n); })) return plainCopy(in, out, false);
    if (!kernelCopyUnavailable(errno)) return false;
    return plainCopy(in, out, false);
}

int createNamedCopy(const std::string& target, std::string& path) {
    path = temporaryBeside(target);
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) path.clear();
    return fd;
}
