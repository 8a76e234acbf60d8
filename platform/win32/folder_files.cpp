// Files of a listed folder: the folder's full path found once, and each of its
// files opened by that path and its name and read with one call (the Win32
// API opens no file relative to a folder handle).
#include <algorithm>
#include <string>

#include "platform/common/open_folder_table.h"
#include "platform/platform.h"
#include "platform/win32/native_path.h"
#include "platform/win32/win32_api.h"

namespace {

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr std::size_t maxTransfer = 1u << 30;  // bytes per ReadFile call

struct OpenFolder {
    std::wstring path;  // absolute, so a change of the current folder does not move it
};

void forgetFolder(const OpenFolder&) {}

OpenFolderTable<OpenFolder>& openFolders() {
    static OpenFolderTable<OpenFolder> table(forgetFolder);
    return table;
}

const bool openFoldersResets = addStateReset([] { openFolders().clear(); });

// A name the folder's listing can give: no separator, drive or stream, not
// the folder itself or its parent.
bool plainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

std::wstring fullPath(const std::wstring& path) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0) return L"";
        if (length < buffer.size()) return buffer.substr(0, length);
        buffer.resize(length + 1);
    }
}

}  // namespace

int openFolder(Folder& folder, std::string_view path) {
    (void)openFoldersResets;
    closeFolder(folder);
    const std::optional<std::wstring> mapped = mapPath(path);
    if (!mapped || mapped->empty() || openFolders().full()) return 2;
    const DWORD attributes = GetFileAttributesW(mapped->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return 2;
    const std::wstring full = fullPath(*mapped);
    if (full.empty()) return 2;
    return openFolders().add(folder, OpenFolder{full}) ? 0 : 2;
}

void closeFolder(Folder& folder) { openFolders().close(folder); }

long long readFolderFile(Folder& folder, std::string_view name, long long offset, void* destination,
                         std::size_t count) {
    const OpenFolder* entry = openFolders().find(folder);
    if (!entry || !plainName(name) || offset < 0) return -1;
    const HANDLE file = CreateFileW(inFolder(entry->path, wideText(name)).c_str(), GENERIC_READ, shareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    // A device behind the name would not end; only files are read.
    long long result = -1;
    if (GetFileType(file) == FILE_TYPE_DISK) {
        OVERLAPPED place{};
        place.Offset = static_cast<DWORD>(static_cast<unsigned long long>(offset) & 0xFFFFFFFFu);
        place.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(offset) >> 32);
        DWORD got = 0;
        const DWORD chunk = static_cast<DWORD>(std::min(count, maxTransfer));
        if (ReadFile(file, destination, chunk, &got, &place)) result = got;
        else if (GetLastError() == ERROR_HANDLE_EOF) result = 0;
    }
    CloseHandle(file);
    return result;
}
