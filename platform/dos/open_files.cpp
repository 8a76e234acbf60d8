// The DOS backend's open file table.
#include "platform/dos/open_files.h"

#include "platform/dos/dos_services.h"

namespace {

// The functions below forward to one function-local table, built on first use with closeEntry as
// its callback, which passes on only an entry's DOS handle.
void closeEntry(const OpenFileEntry& entry) { closeHandle(entry.handle); }

OpenFileTable<OpenFileEntry>& table() {
    static OpenFileTable<OpenFileEntry> files(closeEntry);
    return files;
}

}  // namespace

void closeHandle(int handle) {
    // An entry's default handle, -1, makes no DOS call.
    if (handle < 0) return;
    RealModeRegisters r{};
    r.eax = 0x3E00;
    r.ebx = static_cast<std::uint32_t>(handle);
    dosCall(r);
}

bool addOpenFile(File& file, const OpenFileEntry& entry) { return table().add(file, entry); }
bool openFilesFull() { return table().full(); }
OpenFileEntry* findOpenFile(const File& file) { return table().find(file); }
void removeOpenFile(File& file) { table().remove(file); }
