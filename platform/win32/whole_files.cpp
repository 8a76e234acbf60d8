// Whole-file writes and replaces: a file takes its name only when it is whole,
// so a failure or a crash leaves the old file (or none) as it was.
#include "platform/platform.h"
#include "platform/win32/fault_hooks.h"
#include "platform/win32/file_writing.h"
#include "platform/win32/native_path.h"
#include "platform/win32/win32_api.h"

namespace {

constexpr DWORD replaceFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

// A read-only file is not replaced (Windows refuses the move; wine would not).
bool readOnlyFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

int lastError() {
    const DWORD error = GetLastError();
    return error != 0 ? static_cast<int>(error) : ERROR_ACCESS_DENIED;
}

// Flushes a file's data to the disk, so that it is whole before it is renamed.
bool flushFile(const std::wstring& path) {
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(handle);
    CloseHandle(handle);
    return flushed;
}

}  // namespace

bool writeWholeFile(std::string_view path, const void* bytes, std::size_t count, bool durable) {
    const bool fault = writeFaultDue();
    const std::optional<std::wstring> target = mapPath(path);
    if (!target || target->empty() || creationBlocked(*target)) return false;
    const DWORD attributes = GetFileAttributesW(target->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return false;

    std::wstring temporary;
    const HANDLE out = createTemporaryBeside(*target, temporary);
    if (out == INVALID_HANDLE_VALUE) return false;
    bool good = writeAll(out, bytes, fault ? count / 2 : count) && !fault;
    good = good && (!durable || FlushFileBuffers(out));
    good = CloseHandle(out) && good;
    good = good && MoveFileExW(temporary.c_str(), target->c_str(), replaceFlags);
    if (!good) DeleteFileW(temporary.c_str());
    return good;
}

int replaceFile(std::string_view source, std::string_view target) {
    const std::optional<std::wstring> from = mapPath(source);
    const std::optional<std::wstring> to = mapPath(target);
    if (!from || !to || from->empty() || to->empty()) return ERROR_FILE_NOT_FOUND;
    if (creationBlocked(*to) || readOnlyFile(*to)) return ERROR_ACCESS_DENIED;
    // The new content reaches the disk before it takes the name, so that a
    // crash cannot leave an empty file in the old one's place.
    if (!flushFile(*from)) return lastError();
    return MoveFileExW(from->c_str(), to->c_str(), replaceFlags) ? 0 : lastError();
}
