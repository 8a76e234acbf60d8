// The open-file table of Win32 handles.
#include "platform/win32/open_files.h"

namespace {

void closeFileHandle(const OpenFileEntry& entry) { CloseHandle(entry.handle); }

OpenFileTable<OpenFileEntry> openFiles(closeFileHandle);

}  // namespace

bool openFilesFull() { return openFiles.full(); }

bool addOpenFile(File& file, const OpenFileEntry& entry) { return openFiles.add(file, entry); }

OpenFileEntry* findOpenFile(const File& file) { return openFiles.find(file); }

void removeOpenFile(File& file) { openFiles.remove(file); }
