// Writing helpers shared by the file operations: whole writes and a new
// temporary file beside a target.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32/win32_api.h"

// The position for a ReadFile or WriteFile at a byte offset.
OVERLAPPED overlappedAt(long long offset);
// Writes every byte, at `offset` or (offset < 0) at the file pointer.
bool writeAll(HANDLE handle, const void* data, std::size_t count, long long offset = -1);
// The name every temporary file begins with, so that leftovers can be found.
constexpr const wchar_t* copyNamePrefix = L".wrenbay-copy-";

// A new, empty file ".wrenbay-copy-<process>-<n>.tmp" beside the target, open
// for writing; INVALID_HANDLE_VALUE when none can be made. `temporary`
// receives its path.
HANDLE createTemporaryBeside(const std::wstring& target, std::wstring& temporary);
