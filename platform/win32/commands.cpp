// Outside commands through cmd.exe with their standard output read as lines,
// and the one quoting helper for values put into a command line.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/native_path.h"
#include "platform/win32/open_files.h"

namespace {

// cmd.exe from the system folder, never one found first on the PATH or in
// the current folder.
std::wstring commandInterpreter() {
    std::vector<wchar_t> folder(MAX_PATH);
    const UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (length == 0 || length >= folder.size()) return L"";
    return inFolder(std::wstring(folder.data(), length), L"cmd.exe");
}

// An inheritable handle for the child: the parent's standard error when it
// has one, else the null device.
HANDLE childErrorHandle(HANDLE nullDevice) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    HANDLE copy = nullptr;
    if (error && error != INVALID_HANDLE_VALUE &&
        DuplicateHandle(GetCurrentProcess(), error, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
        return copy;
    HANDLE nullCopy = nullptr;
    DuplicateHandle(GetCurrentProcess(), nullDevice, GetCurrentProcess(), &nullCopy, 0, TRUE, DUPLICATE_SAME_ACCESS);
    return nullCopy;
}

// Characters that cmd.exe reads as its own (variables, escapes, pipes,
// redirections, command separators) even inside double quotes, or that end
// the command line.
bool unsafeForCmd(char c) {
    switch (c) {
    case '"': case '%': case '!': case '^': case '&': case '|': case '<': case '>':
    case '\n': case '\r': case '\0':
        return true;
    default:
        return false;
    }
}

}  // namespace

int openCommand(File& file, std::string_view commandLine) {
    if (findOpenFile(file)) closeFile(file);
    file.handle = 0;
    if (commandLine.find('\0') != std::string_view::npos || openFilesFull()) return 2;
    const std::wstring interpreter = commandInterpreter();
    if (interpreter.empty()) return 2;

    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return 2;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    // The child reads the null device, so a command that asks for input never waits.
    const HANDLE nullDevice = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          &inheritable, OPEN_EXISTING, 0, nullptr);
    const HANDLE errorEnd = childErrorHandle(nullDevice);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullDevice;
    startup.hStdOutput = writeEnd;
    startup.hStdError = errorEnd;
    // /d: no AutoRun commands from the registry; /s /c: the line between the
    // outer quotes is run exactly as given.
    std::wstring line = L"\"" + interpreter + L"\" /d /s /c \"" + wideText(commandLine) + L"\"";
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(interpreter.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (nullDevice != INVALID_HANDLE_VALUE) CloseHandle(nullDevice);
    if (errorEnd) CloseHandle(errorEnd);
    if (!started) {
        CloseHandle(readEnd);
        return 2;
    }
    CloseHandle(process.hThread);
    OpenFileEntry entry;
    entry.handle = readEnd;
    entry.command = process.hProcess;
    if (addOpenFile(file, entry)) return 0;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    return 2;
}

bool commandArgument(std::string_view value, bool isPath, std::string& argument) {
    argument.clear();
    const std::string text = isPath ? nativePath(value) : std::string(value);
    if (isPath && text.empty() && !value.empty()) return false;
    if ((!text.empty() && text.front() == '-') || (!value.empty() && value.front() == '-')) return false;
    for (const char c : text)
        if (unsafeForCmd(c)) return false;
    // Inside quotes only the backslashes before the closing quote are special
    // to a program reading its arguments: doubled, they stay the value's own.
    std::size_t trailing = 0;
    while (trailing < text.size() && text[text.size() - 1 - trailing] == '\\') ++trailing;
    argument = "\"" + text + std::string(trailing, '\\') + "\"";
    return true;
}
