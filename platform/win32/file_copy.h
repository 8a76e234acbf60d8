// Copying a file's bytes, shared by copyFile and moveFiles; and the identity
// that tells two spellings of one file apart.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/win32_api.h"

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The identity of an existing file or folder: volume and file index.
struct FileIdentity {
    DWORD volume = 0, indexHigh = 0, indexLow = 0;
    bool operator==(const FileIdentity&) const = default;
    auto operator<=>(const FileIdentity&) const = default;
};

// A handle open for reading on a file (no folder, no device), else INVALID_HANDLE_VALUE.
HANDLE openReadable(std::string_view path);
std::optional<FileIdentity> identityOf(HANDLE handle);
std::optional<FileIdentity> identityOf(const std::wstring& path);
// Copies everything from `in` to `out`; with `fault` it writes half and fails.
bool copyContents(HANDLE in, HANDLE out, bool fault);
