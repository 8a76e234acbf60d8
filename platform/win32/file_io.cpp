// Open files: the four open modes, lines by the text-file convention (LF, or
// CR LF, ends a line; CR LF written) and bytes at positions, zeros past the end.
#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "platform/win32/fault_hooks.h"
#include "platform/win32/file_writing.h"
#include "platform/win32/native_path.h"
#include "platform/win32/open_files.h"

namespace {

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD maxTransfer = 1u << 30;  // bytes per ReadFile or WriteFile call

DWORD accessFor(FileMode mode) {
    switch (mode) {
        case FileMode::textOutput: return GENERIC_WRITE;
        case FileMode::binaryWrite: return GENERIC_READ | GENERIC_WRITE;
        case FileMode::textInput:
        case FileMode::binaryRead: break;
    }
    return GENERIC_READ;
}

bool createsMissing(FileMode mode) { return mode == FileMode::textOutput || mode == FileMode::binaryWrite; }
bool readsLines(const OpenFileEntry& entry) { return entry.command || entry.mode == FileMode::textInput; }
bool readsBytes(const OpenFileEntry& entry) {
    return !entry.command && (entry.mode == FileMode::binaryRead || entry.mode == FileMode::binaryWrite);
}

// Opens the file as it exists (text output truncates it), else creates it
// when the mode creates missing files; folders and devices are not files.
HANDLE openNative(const std::wstring& path, FileMode mode) {
    const DWORD access = accessFor(mode);
    const DWORD existing = mode == FileMode::textOutput ? TRUNCATE_EXISTING : OPEN_EXISTING;
    HANDLE handle = CreateFileW(path.c_str(), access, shareAll, nullptr, existing, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND && createsMissing(mode) &&
        !creationBlocked(path))
        handle = CreateFileW(path.c_str(), access, shareAll, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

// Reads the next block of a line-read file or command.
ReadBlock blockReader(const OpenFileEntry& entry) {
    return [handle = entry.handle](char* destination, std::size_t count) -> long long {
        DWORD got = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count, maxTransfer));
        if (!ReadFile(handle, destination, chunk, &got, nullptr)) return -1;
        return got;
    };
}

bool fillBuffer(OpenFileEntry& entry) { return fillLineBuffer(entry.lines, blockReader(entry)); }

// A write that the fault hook stops half-way: half the bytes, then failure.
bool writeChecked(HANDLE handle, const char* data, std::size_t count, long long offset) {
    if (!writeFaultDue()) return writeAll(handle, data, count, offset);
    writeAll(handle, data, count / 2, offset);
    return false;
}

long long sizeOf(HANDLE handle) {
    LARGE_INTEGER size;
    return GetFileSizeEx(handle, &size) ? size.QuadPart : -1;
}

}  // namespace

int openFile(File& file, std::string_view path, FileMode mode) {
    if (findOpenFile(file)) closeFile(file);
    file.handle = 0;
    const std::optional<std::wstring> mapped = mapPath(path);
    if (!mapped || mapped->empty() || openFilesFull()) return 2;
    const HANDLE handle = openNative(*mapped, mode);
    if (handle == INVALID_HANDLE_VALUE) return 2;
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
    if (entry->command) {
        // The command runs to its end, as it would with nobody reading: its
        // remaining output is read and dropped rather than cut off.
        while (fillBuffer(*entry)) {
        }
        CloseHandle(entry->handle);
        WaitForSingleObject(entry->command, INFINITE);
        CloseHandle(entry->command);
    } else {
        CloseHandle(entry->handle);
    }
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
    return writeChecked(entry->handle, line.data(), line.size(), -1);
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
    const long long size = sizeOf(entry->handle);
    return size < 0 ? 0 : size;
}

bool readBytes(File& file, long long offset, void* destination, std::size_t count) {
    OpenFileEntry* entry = findOpenFile(file);
    if (!entry || !readsBytes(*entry)) return false;
    const long long start = offset == currentPosition ? entry->position : offset;
    if (start < 0) return false;
    auto* bytes = static_cast<char*>(destination);
    std::size_t done = 0;
    bool good = true;
    while (done < count) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, maxTransfer));
        DWORD got = 0;
        OVERLAPPED place = overlappedAt(start + static_cast<long long>(done));
        if (!ReadFile(entry->handle, bytes + done, chunk, &got, &place)) {
            // Reading at or past the end is not an error: those bytes read as 0.
            if (GetLastError() != ERROR_HANDLE_EOF) good = false;
            break;
        }
        if (got == 0) break;
        done += got;
    }
    if (done < count) std::memset(bytes + done, 0, count - done);
    entry->position = start + static_cast<long long>(count);
    return good;
}

bool writeBytes(File& file, long long offset, const void* source, std::size_t count) {
    OpenFileEntry* entry = findOpenFile(file);
    if (!entry || entry->command || entry->mode != FileMode::binaryWrite) return false;
    const long long start = offset == currentPosition ? entry->position : offset;
    if (start < 0) return false;
    if (!writeChecked(entry->handle, static_cast<const char*>(source), count, start)) return false;
    entry->position = start + static_cast<long long>(count);
    return true;
}
