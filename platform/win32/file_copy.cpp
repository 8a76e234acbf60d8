// A file's bytes copied through one block, and file identities.
#include "platform/win32/file_copy.h"

#include <vector>

#include "platform/win32/file_writing.h"
#include "platform/win32/native_path.h"

namespace {

constexpr DWORD copyBlockSize = 256 * 1024;

}  // namespace

HANDLE openReadable(std::string_view path) {
    const std::optional<std::wstring> mapped = mapPath(path);
    if (!mapped || mapped->empty()) return INVALID_HANDLE_VALUE;
    HANDLE handle = CreateFileW(mapped->c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

std::optional<FileIdentity> identityOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle, &information)) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

std::optional<FileIdentity> identityOf(const std::wstring& path) {
    // Backup semantics lets a folder be opened for its information too.
    HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::optional<FileIdentity> identity = identityOf(handle);
    CloseHandle(handle);
    return identity;
}

bool copyContents(HANDLE in, HANDLE out, bool fault) {
    static std::vector<char> block(copyBlockSize);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, block.data(), copyBlockSize, &got, nullptr)) return false;
        if (got == 0) return !fault;
        if (!writeAll(out, block.data(), fault ? got / 2 : got)) return false;
        if (fault) return false;
    }
}
