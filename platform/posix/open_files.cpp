// The open-file table of descriptors.
#include "platform/posix/open_files.h"

#include <unistd.h>

namespace {

// The result of close is dropped here; a caller that needs it must close the descriptor itself
// before removeOpenFile.
void closeDescriptor(const OpenFileEntry& entry) { close(entry.fd); }

OpenFileTable<OpenFileEntry>& openFiles() {
    // Built on the first call, so static initialisers such as openFilesResets can refer to the
    // table whatever order they run in.
    static OpenFileTable<OpenFileEntry> table(closeDescriptor);
    return table;
}

const bool openFilesResets = addStateReset([] { openFiles().clear(); });

}  // namespace

bool openFilesFull() { return openFiles().full(); }

bool addOpenFile(File& file, const OpenFileEntry& entry) {
    (void)openFilesResets;
    return openFiles().add(file, entry);
}

OpenFileEntry* findOpenFile(const File& file) { return openFiles().find(file); }

void removeOpenFile(File& file) { openFiles().remove(file); }
