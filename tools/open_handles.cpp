// Open files of the process: /proc/self/fd on Linux, the handle count on
// Windows (where wine would list its own descriptors under /proc).
#include "tools/open_handles.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <filesystem>
#include <system_error>
#endif

int openHandleCount() {
#ifdef _WIN32
    DWORD count = 0;
    return GetProcessHandleCount(GetCurrentProcess(), &count) ? static_cast<int>(count) : -1;
#else
    std::error_code error;
    std::filesystem::directory_iterator it("/proc/self/fd", error);
    if (error) return -1;
    int count = 0;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) ++count;
    return count;
#endif
}
