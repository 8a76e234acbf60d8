// Whole-file and folder operations: existence, length, copy, delete, rename,
// folder creation, the program's folder and environment variables.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/fault_hooks.h"
#include "platform/win32/file_copy.h"
#include "platform/win32/file_writing.h"
#include "platform/win32/native_path.h"
#include "platform/win32/win32_api.h"

bool fileExists(std::string_view path) {
    const HANDLE handle = openReadable(path);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    return true;
}

bool folderExists(std::string_view path) {
    const std::optional<std::wstring> mapped = mapPath(path);
    if (!mapped || mapped->empty()) return false;
    const DWORD attributes = GetFileAttributesW(mapped->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

long long fileLength(std::string_view path) {
    const HANDLE handle = openReadable(path);
    if (handle == INVALID_HANDLE_VALUE) return 0;
    LARGE_INTEGER size;
    const bool known = GetFileSizeEx(handle, &size);
    CloseHandle(handle);
    return known ? size.QuadPart : 0;
}

int copyFile(std::string_view source, std::string_view target) {
    const bool fault = copyFaultDue();
    const std::optional<std::wstring> to = mapPath(target);
    if (!to || to->empty()) return 1;
    const HANDLE in = openReadable(source);
    if (in == INVALID_HANDLE_VALUE) return 1;

    const DWORD targetAttributes = GetFileAttributesW(to->c_str());
    if (targetAttributes != INVALID_FILE_ATTRIBUTES) {
        // A copy onto itself would report success for a copy that does not
        // exist, and a caller would then delete the only one.
        const std::optional<FileIdentity> from = identityOf(in);
        // A read-only target stays, as Windows keeps it from being replaced.
        if ((targetAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) || !from ||
            identityOf(*to) == from) {
            CloseHandle(in);
            return 1;
        }
    }
    if (creationBlocked(*to)) {
        CloseHandle(in);
        return 1;
    }

    // The copy is written beside the target and moved over it only when
    // complete, so a failure leaves the old target (or none) in place.
    std::wstring temporary;
    const HANDLE out = createTemporaryBeside(*to, temporary);
    if (out == INVALID_HANDLE_VALUE) {
        CloseHandle(in);
        return 1;
    }
    bool good = copyContents(in, out, fault);
    CloseHandle(in);
    good = good && FlushFileBuffers(out);
    good = CloseHandle(out) && good;
    good = good && MoveFileExW(temporary.c_str(), to->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!good) {
        DeleteFileW(temporary.c_str());
        return 1;
    }
    return 0;
}

int deleteFile(std::string_view path) {
    const std::optional<std::wstring> mapped = mapPath(path);
    if (!mapped || mapped->empty()) return ERROR_FILE_NOT_FOUND;
    if (deletionBlocked(*mapped)) return ERROR_ACCESS_DENIED;
    if (DeleteFileW(mapped->c_str())) return 0;
    const DWORD error = GetLastError();
    return error != 0 ? static_cast<int>(error) : ERROR_ACCESS_DENIED;
}

int renameFile(std::string_view oldPath, std::string_view newPath) {
    const std::optional<std::wstring> from = mapPath(oldPath);
    const std::optional<std::wstring> to = mapPath(newPath);
    if (!from || !to || from->empty() || to->empty()) return ERROR_FILE_NOT_FOUND;
    if (creationBlocked(*to) || deletionBlocked(*from)) return ERROR_ACCESS_DENIED;
    if (MoveFileExW(from->c_str(), to->c_str(), 0)) return 0;
    const DWORD error = GetLastError();
    return error != 0 ? static_cast<int>(error) : ERROR_ACCESS_DENIED;
}

int makeFolder(std::string_view path) {
    const std::optional<std::wstring> mapped = mapPath(path);
    if (!mapped || mapped->empty() || creationBlocked(*mapped)) return -1;
    return CreateDirectoryW(mapped->c_str(), nullptr) ? 0 : -1;
}

std::string programFolder() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return "";
        if (length < buffer.size()) return narrowText(parentFolder(std::wstring(buffer.data(), length)));
        buffer.resize(buffer.size() * 2);
    }
}

std::string environmentVariable(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return "";
    const std::wstring wideName = wideText(name);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        SetLastError(0);
        const DWORD length = GetEnvironmentVariableW(wideName.c_str(), buffer.data(),
                                                     static_cast<DWORD>(buffer.size()));
        if (length == 0) return "";
        if (length < buffer.size()) return narrowText(std::wstring_view(buffer.data(), length));
        buffer.resize(length + 1);
    }
}

std::string homeFolder() { return environmentVariable("HOMEDRIVE") + environmentVariable("HOMEPATH"); }

unsigned long processId() { return GetCurrentProcessId(); }

bool sameFile(std::string_view a, std::string_view b) {
    const std::optional<std::wstring> first = mapPath(a);
    const std::optional<std::wstring> second = mapPath(b);
    if (!first || !second || first->empty() || second->empty()) return false;
    const std::optional<FileIdentity> one = identityOf(*first);
    return one && identityOf(*second) == one;
}
