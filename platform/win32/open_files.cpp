// The open-file table of Win32 handles.
#include "platform/win32/open_files.h"

namespace {

void closeFileHandle(const OpenFileEntry& entry) { CloseHandle(entry.handle); }

OpenFileTable<OpenFileEntry>& openFiles() {
    // Built on the first call, so the table is ready even when static initialisation in another
    // file reaches it first.
    static OpenFileTable<OpenFileEntry> table(closeFileHandle);
    return table;
}

// Registered during static initialisation; the lambda captures nothing and looks the table up each
// time it runs.
const bool openFilesResets = addStateReset([] { openFiles().clear(); });

}  // namespace

bool openFilesFull() { return openFiles().full(); }

bool addOpenFile(File& file, const OpenFileEntry& entry) {
    (void)openFilesResets;
    return openFiles().add(file, entry);
}

OpenFileEntry* findOpenFile(const File& file) { return openFiles().find(file); }

void removeOpenFile(File& file) { openFiles().remove(file); }
