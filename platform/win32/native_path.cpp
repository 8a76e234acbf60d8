// Path and text conversion between the program's byte strings and the
// system's UTF-16 paths.
#include "platform/win32/native_path.h"

#include <vector>

#include "platform/common/cp437.h"
#include "platform/platform.h"
#include "platform/win32/win32_api.h"

namespace {

// Every path reaches the system through mapPath, so this file is part of any
// program that could touch a drive: an empty removable drive then simply
// fails, rather than the system asking the user for a disk.
[[maybe_unused]] const UINT quietDriveErrors = SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS |
                                                            SEM_NOOPENFILEERRORBOX);

bool isDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// Valid UTF-8 as it is; anything else is taken as code page 437 bytes.
std::wstring widened(std::string_view text) {
    if (text.empty()) return L"";
    const int count = static_cast<int>(text.size());
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), count, nullptr, 0);
    if (length <= 0) {
        const std::string utf8 = cp437ToUtf8(text);
        return widened(utf8);
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), count, wide.data(), length);
    return wide;
}

}  // namespace

std::wstring wideText(std::string_view text) { return widened(text); }

std::string narrowText(std::wstring_view text) {
    if (text.empty()) return "";
    const int count = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), count, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return "";
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), count, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::optional<std::wstring> mapPath(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) return std::nullopt;
    std::wstring wide = widened(path);
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    if (wide.size() == 2 && wide[1] == L':' && isDriveLetter(wide[0])) wide += L'\\';
    return wide;
}

std::wstring parentFolder(const std::wstring& path) {
    const bool drive = path.size() >= 2 && path[1] == L':' && isDriveLetter(path[0]);
    const std::size_t rootEnd = drive ? 2 : 0;  // where a leading "\" would be the root
    std::size_t end = path.size();
    while (end > rootEnd + 1 && path[end - 1] == L'\\') --end;
    const std::size_t slash = path.rfind(L'\\', end == 0 ? 0 : end - 1);
    if (slash == std::wstring::npos || slash < rootEnd) return drive ? path.substr(0, 2) : L"";
    if (slash == rootEnd) return path.substr(0, rootEnd + 1);
    return path.substr(0, slash);
}

std::wstring inFolder(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty() || folder.back() == L'\\' || folder.back() == L':') return folder + name;
    return folder + L"\\" + name;
}

std::wstring comparablePath(const std::wstring& path) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetFullPathNameW(path.empty() ? L"." : path.c_str(), static_cast<DWORD>(buffer.size()),
                                              buffer.data(), nullptr);
        if (length == 0) return L"";
        if (length < buffer.size()) {
            std::wstring full(buffer.data(), length);
            for (wchar_t& c : full)
                if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
            while (full.size() > 3 && full.back() == L'\\') full.pop_back();
            return full;
        }
        buffer.resize(length + 1);
    }
}

std::string nativePath(std::string_view path) {
    const std::optional<std::wstring> mapped = mapPath(path);
    return mapped ? narrowText(*mapped) : std::string();
}
