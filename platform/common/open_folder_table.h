// The table of open folders behind Folder::handle, numbered as the open-file
// table numbers its files; each backend keeps its own entry in it.
#pragma once

#include "platform/common/open_file_table.h"
#include "platform/platform.h"

template <typename Entry>
class OpenFolderTable {
public:
    using CloseEntry = typename OpenFileTable<Entry>::CloseEntry;

    explicit OpenFolderTable(CloseEntry closeOne) : entries(closeOne), closeEntry(closeOne) {}

    bool full() const { return entries.full(); }
    // Takes the entry in and gives the folder its handle; false (the entry
    // closed) when the table is full.
    bool add(Folder& folder, const Entry& entry) {
        File handle;
        if (!entries.add(handle, entry)) return false;
        folder.handle = handle.handle;
        return true;
    }
    // The entry behind a folder's handle, nullptr when it is not open.
    const Entry* find(const Folder& folder) { return entries.find(File{folder.handle}); }
    // Closes the folder's entry when it has one, and clears its handle.
    void close(Folder& folder) {
        File handle{folder.handle};
        if (const Entry* entry = entries.find(handle)) {
            closeEntry(*entry);
            entries.remove(handle);
        }
        folder.handle = 0;
    }

    // Closes every folder, as OpenFileTable::clear closes its files.
    void clear() { entries.clear(); }

private:
    OpenFileTable<Entry> entries;
    CloseEntry closeEntry;
};
