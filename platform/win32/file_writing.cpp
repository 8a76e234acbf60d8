// Writing helpers shared by the file operations.
#include "platform/win32/file_writing.h"

#include <algorithm>

#include "platform/win32/native_path.h"

namespace {

constexpr DWORD maxTransfer = 1u << 30;  // bytes per WriteFile call
constexpr int temporaryNameTries = 100;

}  // namespace

OVERLAPPED overlappedAt(long long offset) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(static_cast<unsigned long long>(offset) & 0xFFFFFFFFu);
    place.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(offset) >> 32);
    return place;
}

bool writeAll(HANDLE handle, const void* data, std::size_t count, long long offset) {
    const char* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count, maxTransfer));
        DWORD written = 0;
        OVERLAPPED place = overlappedAt(offset);
        if (!WriteFile(handle, bytes, chunk, &written, offset < 0 ? nullptr : &place) || written == 0) return false;
        bytes += written;
        count -= written;
        if (offset >= 0) offset += written;
    }
    return true;
}

HANDLE createTemporaryBeside(const std::wstring& target, std::wstring& temporary) {
    static unsigned serial = 0;
    const std::wstring folder = parentFolder(target);
    for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
        temporary = inFolder(folder, copyNamePrefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                         std::to_wstring(++serial) + L".tmp");
        HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
        if (handle != INVALID_HANDLE_VALUE) return handle;
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}
