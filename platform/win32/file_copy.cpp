// A file's bytes copied through one block, the temporary files that copies are
// written into before they get their names, and file identities.
#include "platform/win32/file_copy.h"

#include <vector>

#include "platform/win32/native_path.h"

namespace {

constexpr DWORD copyBlockSize = 256 * 1024;
constexpr int temporaryNameTries = 100;

bool writeAll(HANDLE handle, const char* data, DWORD count) {
    while (count > 0) {
        DWORD written = 0;
        if (!WriteFile(handle, data, count, &written, nullptr) || written == 0) return false;
        data += written;
        count -= written;
    }
    return true;
}

}  // namespace

HANDLE openReadable(std::string_view path) {
    const std::optional<std::wstring> mapped = mapPath(path);
    if (!mapped || mapped->empty()) return INVALID_HANDLE_VALUE;
    HANDLE handle =
        CreateFileW(mapped->c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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

HANDLE createTemporaryBeside(const std::wstring& target, std::wstring& temporary) {
    static unsigned serial = 0;
    const std::wstring folder = parentFolder(target);
    for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
        temporary = inFolder(folder, copyNamePrefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                         std::to_wstring(++serial) + L".tmp");
        HANDLE handle =
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return handle;
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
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
