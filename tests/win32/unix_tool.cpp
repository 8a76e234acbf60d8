// A stand-in Windows program for the tests under wine: built as curl.exe and
// unzip.exe, it runs the Linux program of its own name (/usr/bin/curl,
// /usr/bin/unzip) with the same arguments, each Windows path among them
// ("C:\...", ".\...", "..\...", "file:///C:/...") turned into the Linux path
// that wine gives it. So the Windows program's commands go through cmd.exe as
// on Windows and the real tools do the work. Its exit status is the tool's.
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/win32/win32_api.h"

namespace {

using UnixName = char*(CDECL*)(LPCWSTR);

// The Linux path of a Windows path, "" when wine cannot tell.
std::wstring unixPath(const std::wstring& path) {
    static const auto toUnix = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    wchar_t full[4096];
    const DWORD length = GetFullPathNameW(path.c_str(), 4096, full, nullptr);
    if (!toUnix || length == 0 || length >= 4096) return L"";
    char* name = toUnix(full);
    if (!name) return L"";
    wchar_t wide[4096];
    const int count = MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, 4096);
    HeapFree(GetProcessHeap(), 0, name);
    return count > 0 ? std::wstring(wide) : L"";
}

bool isWindowsPath(const std::wstring& text) {
    const bool drive = text.size() >= 3 && std::iswalpha(text[0]) && text[1] == L':' &&
                       (text[2] == L'\\' || text[2] == L'/');
    return drive || text.rfind(L".\\", 0) == 0 || text.rfind(L"..\\", 0) == 0;
}

std::wstring translated(const std::wstring& argument) {
    for (const std::wstring scheme : {L"file:///", L"file://"})
        if (argument.rfind(scheme, 0) == 0 && isWindowsPath(argument.substr(scheme.size())))
            return L"file://" + unixPath(argument.substr(scheme.size()));
    return isWindowsPath(argument) ? unixPath(argument) : argument;
}

// One argument quoted by the C runtime's rules, which wine follows when it
// splits the line for the Linux program.
std::wstring quotedArgument(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// Copies the file to standard output and deletes it.
void passOn(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    char block[4096];
    DWORD got = 0, written = 0;
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0)
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), block, got, &written, nullptr);
    CloseHandle(file);
    DeleteFileW(path.c_str());
}

}  // namespace

// wine neither waits for a Linux program it started nor hands it our pipes: the
// shell writes the program's output and then its exit status into files, and
// once the status is there the output is passed on.
int wmain(int argc, wchar_t** argv) {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring name(self, length);
    name = name.substr(name.find_last_of(L"\\/") + 1);
    if (name.size() > 4) name.resize(name.size() - 4);  // ".exe"

    wchar_t temporary[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temporary);
    const std::wstring status = std::wstring(temporary) + L"wrenbay-unix-tool-" +
                                std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
    const std::wstring output = status + L".out";
    const std::wstring statusUnix = unixPath(status), outputUnix = unixPath(output);
    if (statusUnix.empty() || outputUnix.empty()) return 126;
    const std::wstring script = L"\"$0\" \"$@\" >'" + outputUnix + L"'; echo $? >'" + statusUnix + L".part' && mv '" +
                                statusUnix + L".part' '" + statusUnix + L"'";
    std::wstring line = quotedArgument(L"/bin/sh") + L" -c " + quotedArgument(script) + L" " +
                        quotedArgument(L"/usr/bin/" + name);
    for (int i = 1; i < argc; ++i) line += L" " + quotedArgument(translated(argv[i]));
    if (GetEnvironmentVariableW(L"WRENBAY_UNIX_TOOL_TRACE", nullptr, 0) > 0)
        fwprintf(stderr, L"unix_tool: %ls\n", line.c_str());

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return 127;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    for (;;) {
        const HANDLE file = CreateFileW(status.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            char text[16] = {};
            DWORD got = 0;
            ReadFile(file, text, sizeof text - 1, &got, nullptr);
            CloseHandle(file);
            DeleteFileW(status.c_str());
            passOn(output);
            return std::atoi(text);
        }
        Sleep(5);
    }
}
