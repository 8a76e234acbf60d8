// The open-file table: a handful of entries keyed by a number that is never
// reused soon, so a stale File cannot reach a newer file.
#include "platform/win32/open_files.h"

#include <climits>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, OpenFileEntry>> openFiles;
int lastHandle = 0;

}  // namespace

bool openFilesFull() { return openFiles.size() >= static_cast<std::size_t>(maxOpenFiles); }

bool addOpenFile(File& file, const OpenFileEntry& entry) {
    if (openFilesFull()) {
        CloseHandle(entry.handle);
        file.handle = 0;
        return false;
    }
    do {
        lastHandle = lastHandle == INT_MAX ? 1 : lastHandle + 1;
    } while (findOpenFile(File{lastHandle}));
    openFiles.emplace_back(lastHandle, entry);
    file.handle = lastHandle;
    return true;
}

OpenFileEntry* findOpenFile(const File& file) {
    if (file.handle == 0) return nullptr;
    for (auto& [handle, entry] : openFiles)
        if (handle == file.handle) return &entry;
    return nullptr;
}

void removeOpenFile(File& file) {
    for (auto it = openFiles.begin(); it != openFiles.end(); ++it) {
        if (it->first == file.handle) {
            openFiles.erase(it);
            break;
        }
    }
    file.handle = 0;
}
