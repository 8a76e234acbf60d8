// Open files on DOS: the four open modes, lines by the text-file convention
// (LF, or CR LF, ends a line; CR LF written) and bytes at positions, zeros
// past the end and in a gap that a write past the end leaves.
#include <algorithm>
#include <cstring>

#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_services.h"
#include "platform/dos/fault_hooks.h"
#include "platform/dos/open_files.h"
#include "platform/platform.h"

namespace {

bool readsLines(const OpenFileEntry& entry) { return entry.command || entry.mode == FileMode::textInput; }
bool readsBytes(const OpenFileEntry& entry) {
    return !entry.command && (entry.mode == FileMode::binaryRead || entry.mode == FileMode::binaryWrite);
}

// Opens the file as it exists (text output truncates it), else creates it
// when the mode creates missing files.
int openNative(const std::string& path, FileMode mode) {
    int error = 0;
    switch (mode) {
        case FileMode::textInput:
        case FileMode::binaryRead: return openHandle(path, OpenAction::existing, accessRead, error);
        case FileMode::textOutput:
            if (!entryAttributes(path) && creationBlocked(path)) return -1;
            return openHandle(path, OpenAction::createOrTruncate, accessWrite, error);
        case FileMode::binaryWrite: {
            const int handle = openHandle(path, OpenAction::existing, accessReadWrite, error);
            if (handle >= 0 || error != dosFileNotFound || creationBlocked(path)) return handle;
            return openHandle(path, OpenAction::createNew, accessReadWrite, error);
        }
    }
    return -1;
}

ReadBlock blockReader(const OpenFileEntry& entry) {
    return [handle = entry.handle](char* destination, std::size_t count) -> long long {
        const long long got = readToTransfer(handle, count);
        if (got > 0) std::memcpy(destination, transferBuffer(), static_cast<std::size_t>(got));
        return got;
    };
}

long long sizeOf(int handle) { return seekHandle(handle, 0, 2); }

// Writes everything; a write the fault hook stops writes half, then fails.
bool writeChecked(int handle, const void* data, std::size_t count) {
    if (!writeFaultDue()) return writeHandle(handle, data, count) == count;
    writeHandle(handle, data, count / 2);
    return false;
}

// Writes everything at the offset; a gap past the end is filled with zeros
// first, as DOS would leave whatever the disk held there.
bool writeAt(int handle, long long offset, const void* data, std::size_t count) {
    const long long size = sizeOf(handle);
    if (size < 0) return false;
    if (offset > size) {
        if (seekHandle(handle, size, 0) < 0) return false;
        std::memset(transferBuffer(), 0, std::min<std::size_t>(transferSize(), 0xFFF0u));
        for (long long gap = offset - size; gap > 0;) {
            const std::size_t piece = static_cast<std::size_t>(
                std::min<long long>(gap, std::min<std::size_t>(transferSize(), 0xFFF0u)));
            if (writeFromTransfer(handle, piece) != static_cast<long long>(piece)) return false;
            gap -= static_cast<long long>(piece);
        }
    }
    if (seekHandle(handle, offset, 0) < 0) return false;
    return writeChecked(handle, data, count);
}

}  // namespace

int openFile(File& file, std::string_view path, FileMode mode) {
    if (findOpenFile(file)) closeFile(file);
    file.handle = 0;
    const std::optional<std::string> name = dosPath(path);
    if (!name || openFilesFull()) return 2;
    const int handle = openNative(*name, mode);
    if (handle < 0) return 2;
    OpenFileEntry entry;
    entry.handle = handle;
    entry.mode = mode;
    return addOpenFile(file, entry) ? 0 : 2;
}

void closeFile(File& file) {
    OpenFileEntry* entry = findOpenFile(file);
    if (!entry) {
        file.handle = 0;
        return;
    }
    closeHandle(entry->handle);
    // A command has already run to its end; its captured output goes now.
    if (entry->command) (void)deleteFile(entry->outputPath);
    removeOpenFile(file);
}

std::string readLine(File& file) {
    OpenFileEntry* entry = findOpenFile(file);
    if (!entry || !readsLines(*entry)) return "";
    return readBufferedLine(entry->lines, blockReader(*entry));
}

bool writeLine(File& file, std::string_view text) {
    OpenFileEntry* entry = findOpenFile(file);
    if (!entry || entry->command || entry->mode != FileMode::textOutput) return false;
    const std::string line = textFileLine(text);
    return writeChecked(entry->handle, line.data(), line.size());
}

bool endOfFile(File& file) {
    OpenFileEntry* entry = findOpenFile(file);
    if (!entry) return true;
    if (readsLines(*entry)) return lineBufferAtEnd(entry->lines, blockReader(*entry));
    if (!readsBytes(*entry)) return true;
    const long long size = sizeOf(entry->handle);
    return size < 0 || entry->position >= size;
}

long long openFileSize(File& file) {
    OpenFileEntry* entry = findOpenFile(file);
    if (!entry || entry->command) return 0;
    if (readsLines(*entry)) {
        // The size without moving the pointer the line reads go on from.
        const long long here = seekHandle(entry->handle, 0, 1);
        const long long size = sizeOf(entry->handle);
        if (here >= 0) seekHandle(entry->handle, here, 0);
        return size < 0 ? 0 : size;
    }
    const long long size = sizeOf(entry->handle);
    return size < 0 ? 0 : size;
}

bool readBytes(File& file, long long offset, void* destination, std::size_t count) {
    OpenFileEntry* entry = findOpenFile(file);
    if (!entry || !readsBytes(*entry)) return false;
    const long long start = offset == currentPosition ? entry->position : offset;
    if (start < 0) return false;
    long long done = 0;
    const long long size = sizeOf(entry->handle);
    if (size < 0) return false;
    if (start < size)
        done = seekHandle(entry->handle, start, 0) == start ? readHandle(entry->handle, destination, count) : -1;
    // A failed read reads as nothing and fails; the end reads as zeros.
    const std::size_t kept = done < 0 ? 0 : static_cast<std::size_t>(done);
    if (kept < count) std::memset(static_cast<char*>(destination) + kept, 0, count - kept);
    entry->position = start + static_cast<long long>(count);
    return done >= 0;
}

bool writeBytes(File& file, long long offset, const void* source, std::size_t count) {
    OpenFileEntry* entry = findOpenFile(file);
    if (!entry || entry->command || entry->mode != FileMode::binaryWrite) return false;
    const long long start = offset == currentPosition ? entry->position : offset;
    if (start < 0 || !writeAt(entry->handle, start, source, count)) return false;
    entry->position = start + static_cast<long long>(count);
    return true;
}
