// A table of open files keyed by a handle number that is never reused soon, so
// a stale File cannot reach a newer file; each backend fills in its own entry.
#pragma once

#include <climits>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/platform.h"

constexpr int maxOpenFiles = 64;

template <typename Entry>
class OpenFileTable {
public:
    // Releases the OS handles of an entry the table could not take.
    using CloseEntry = void (*)(const Entry&);

    explicit OpenFileTable(CloseEntry close) : closeEntry(close) {}

    // True when no further file or command can be opened.
    bool full() const { return entries.size() >= static_cast<std::size_t>(maxOpenFiles); }

    // Takes the entry in and gives the file its handle number; false (the
    // entry closed, the handle cleared) when the table is full.
    bool add(File& file, const Entry& entry) {
        if (full()) {
            closeEntry(entry);
            file.handle = 0;
            return false;
        }
        do {
            lastHandle = lastHandle == INT_MAX ? 1 : lastHandle + 1;
        } while (find(File{lastHandle}));
        entries.emplace_back(lastHandle, entry);
        file.handle = lastHandle;
        return true;
    }

    // The entry behind a handle, nullptr when the file is not open.
    Entry* find(const File& file) {
        if (file.handle == 0) return nullptr;
        for (auto& [handle, entry] : entries)
            if (handle == file.handle) return &entry;
        return nullptr;
    }

    // Closes every entry and drops it; handle numbers go on from the last one,
    // so a File kept from before cannot reach a file opened after.
    void clear() {
        for (const auto& [handle, entry] : entries) closeEntry(entry);
        entries.clear();
    }

    // Drops the entry (the caller has closed its handles) and clears the handle.
    void remove(File& file) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->first == file.handle) {
                entries.erase(it);
                break;
            }
        }
        file.handle = 0;
    }

private:
    CloseEntry closeEntry;
    std::vector<std::pair<int, Entry>> entries;
    int lastHandle = 0;
};
