// Whole-file writes and replaces on DOS: a file takes its name only when it
// is whole and on the disk. DOS renames onto no existing name, so the old
// file goes just before the rename: a crash between the two leaves the new
// file whole under its temporary name, never a part of it under the real one.
#include "platform/common/attribute_filter.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/fault_hooks.h"
#include "platform/dos/open_files.h"
#include "platform/platform.h"

namespace {

// Writes a closed file's buffers to the disk (DOS 3.3 commit).
bool commitFile(const std::string& path) {
    int error = 0;
    const int handle = openHandle(path, OpenAction::existing, accessReadWrite, error);
    if (handle < 0) return false;
    const bool committed = commitHandle(handle);
    closeHandle(handle);
    return committed;
}

}  // namespace

int replaceFile(std::string_view source, std::string_view target) {
    const std::optional<std::string> from = dosPath(source);
    const std::optional<std::string> to = dosPath(target);
    if (!from || !to || !fileExists(*from)) return dosFileNotFound;
    const std::optional<int> targetAttributes = entryAttributes(*to);
    if (creationBlocked(*to) || (targetAttributes && (*targetAttributes & (readOnlyAttribute | folderAttribute))))
        return dosAccessDenied;
    if (targetAttributes && sameFile(*from, *to)) return 0;  // already in its place
    if (!commitFile(*from)) return dosAccessDenied;
    if (targetAttributes) {
        const int error = deleteFile(*to);
        if (error != 0) return error;
    }
    return renameFile(*from, *to);
}

bool writeWholeFile(std::string_view path, const void* bytes, std::size_t count, bool durable) {
    const bool fault = writeFaultDue();
    const std::optional<std::string> target = dosPath(path);
    if (!target || creationBlocked(*target)) return false;
    const std::optional<int> attributes = entryAttributes(*target);
    if (attributes && (*attributes & (folderAttribute | readOnlyAttribute))) return false;
    std::string temporary;
    const int out = createTemporaryIn(parentFolder(*target), temporary);
    if (out < 0) return false;
    const std::size_t wanted = fault ? count / 2 : count;
    bool good = writeHandle(out, bytes, wanted) == wanted && !fault;
    good = good && (!durable || commitHandle(out));
    closeHandle(out);
    good = good && replaceFile(temporary, *target) == 0;
    if (!good) (void)deleteFile(temporary);
    return good;
}
