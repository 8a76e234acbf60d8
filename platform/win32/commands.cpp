// Outside commands with their standard output read as lines, and the values
// put into a command line. A line that only starts a program (.exe or .com)
// is started directly, so that its values reach it unchanged whatever they
// hold; any other line goes through cmd.exe, where a value that holds one of
// cmd.exe's own characters cannot be carried.
#include <algorithm>
#include <array>
#include <cwctype>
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

// A value in a command line travels as a mark, its bytes in hex and the mark,
// so that openCommand tells it from the text around it.
constexpr char valueMark = '\x01';

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A command line cut into the text written around the values and the values,
// in turn: pieces[0], values[0], pieces[1], ...
struct MarkedLine {
    std::vector<std::string> pieces{std::string()};
    std::vector<std::string> values;
};

// false for a mark that does not close or holds other than hex.
bool readMarks(std::string_view line, MarkedLine& marked) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != valueMark) {
            marked.pieces.back() += line[i];
            continue;
        }
        const std::size_t end = line.find(valueMark, i + 1);
        if (end == std::string_view::npos || (end - i - 1) % 2 != 0) return false;
        std::string value;
        for (std::size_t k = i + 1; k < end; k += 2) {
            const int high = hexDigit(line[k]), low = hexDigit(line[k + 1]);
            if (high < 0 || low < 0) return false;
            value += static_cast<char>(high * 16 + low);
        }
        marked.values.push_back(value);
        marked.pieces.emplace_back();
        i = end;
    }
    return true;
}

// The value as a program reading its arguments by the C runtime's rules takes
// it back from between a pair of quotes: each quote escaped, the backslashes
// before a quote or the closing quote doubled.
std::string runtimeQuoted(std::string_view value) {
    std::string quoted;
    std::size_t backslashes = 0;
    for (const char c : value) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') backslashes = backslashes * 2 + 1;
        quoted.append(backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    return quoted.append(backslashes * 2, '\\');
}

std::string joined(const MarkedLine& marked) {
    std::string line = marked.pieces[0];
    for (std::size_t n = 0; n < marked.values.size(); ++n)
        line += runtimeQuoted(marked.values[n]) + marked.pieces[n + 1];
    return line;
}

// Characters that cmd.exe reads as its own (variables, escapes, pipes,
// redirections, command separators) even inside double quotes, or that end
// the command line.
bool unsafeForCmd(char c) {
    switch (c) {
        case '"':
        case '%':
        case '!':
        case '^':
        case '&':
        case '|':
        case '<':
        case '>':
        case '\n':
        case '\r':
        case '\0': return true;
        default: return false;
    }
}

// cmd.exe's own commands, which it runs whatever program of the name exists.
bool isCmdCommand(std::wstring word) {
    static const std::array<const wchar_t*, 44> names = {
        L"assoc",    L"break",  L"call",  L"cd",   L"chdir",    L"cls",    L"color",  L"copy",  L"date",
        L"del",      L"dir",    L"dpath", L"echo", L"endlocal", L"erase",  L"exit",   L"for",   L"ftype",
        L"goto",     L"if",     L"keys",  L"md",   L"mkdir",    L"mklink", L"move",   L"path",  L"pause",
        L"popd",     L"prompt", L"pushd", L"rd",   L"rem",      L"ren",    L"rename", L"rmdir", L"set",
        L"setlocal", L"shift",  L"start", L"time", L"title",    L"type",   L"ver",    L"vol"};
    for (wchar_t& c : word) c = static_cast<wchar_t>(std::towlower(c));
    for (const wchar_t* name : names)
        if (word == name) return true;
    return false;
}

bool isFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring lowerCase(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// The non-empty parts of a list such as PATH, split at ";".
std::vector<std::wstring> listParts(std::string_view list) {
    const std::wstring text = wideText(list);
    std::vector<std::wstring> parts;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(L';', start), text.size());
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The file that cmd.exe runs for the command word: in the current folder,
// then in each folder of PATH (a word with a folder in it only there), the
// word itself when its ending is one of PATHEXT, else the word with each
// ending of PATHEXT in turn; "" when none is found.
std::wstring findProgram(const std::wstring& word) {
    std::string endings = environmentVariable("PATHEXT");
    if (endings.empty()) endings = ".COM;.EXE;.BAT;.CMD";
    std::vector<std::wstring> extensions = listParts(endings);
    for (std::wstring& extension : extensions) extension = lowerCase(extension);
    const std::size_t dot = word.rfind(L'.');
    const bool hasEnding = dot != std::wstring::npos && word.find_first_of(L"\\/", dot) == std::wstring::npos &&
                           std::find(extensions.begin(), extensions.end(), lowerCase(word.substr(dot))) !=
                               extensions.end();
    std::vector<std::wstring> folders;
    if (word.find_first_of(L"\\/:") != std::wstring::npos) {
        folders.push_back(L"");
    } else {
        folders.push_back(L".");
        for (std::wstring& folder : listParts(environmentVariable("PATH"))) {
            if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
                folder = folder.substr(1, folder.size() - 2);
            folders.push_back(folder);
        }
    }
    for (const std::wstring& folder : folders) {
        const std::wstring base = folder.empty() ? word : inFolder(folder, word);
        if (hasEnding && isFile(base)) return base;
        if (hasEnding) continue;
        for (const std::wstring& extension : extensions)
            if (isFile(base + extension)) return base + extension;
    }
    return L"";
}

// The program that the line starts when it needs nothing of cmd.exe: its
// first word (a value or written) names a .exe or .com file and the text
// written around the values holds none of cmd.exe's own characters; "" when
// the line is for cmd.exe.
std::wstring directProgram(const MarkedLine& marked) {
    for (const std::string& piece : marked.pieces)
        for (const char c : piece)
            if (c != '"' && unsafeForCmd(c)) return L"";
    const std::string& first = marked.pieces[0];
    std::string word;
    if (first == "\"" && !marked.values.empty() && marked.pieces[1].starts_with("\"")) {
        word = marked.values[0];
    } else if (!first.empty() && first.front() == '"') {
        const std::size_t close = first.find('"', 1);
        if (close == std::string::npos) return L"";
        word = first.substr(1, close - 1);
    } else {
        word = first.substr(0, first.find_first_of(" \t"));
        if (word.empty() || (word.size() == first.size() && !marked.values.empty())) return L"";
        // cmd.exe also ends the command word at these, or reads them itself.
        if (word.find_first_of("/;,=+()[]@") != std::string::npos || isCmdCommand(wideText(word))) return L"";
    }
    if (word.empty()) return L"";
    const std::wstring program = findProgram(wideText(word));
    const std::wstring ending = program.size() >= 4 ? lowerCase(program.substr(program.size() - 4)) : L"";
    return ending == L".exe" || ending == L".com" ? program : L"";
}

}  // namespace

int openCommand(File& file, std::string_view commandLine) {
    if (findOpenFile(file)) closeFile(file);
    file.handle = 0;
    if (commandLine.find('\0') != std::string_view::npos || openFilesFull()) return 2;
    MarkedLine marked;
    if (!readMarks(commandLine, marked)) return 2;
    std::wstring program = directProgram(marked);
    std::wstring line;
    if (!program.empty()) {
        line = wideText(joined(marked));
    } else {
        for (const std::string& value : marked.values)
            if (std::any_of(value.begin(), value.end(), unsafeForCmd)) return 2;
        program = commandInterpreter();
        if (program.empty()) return 2;
        // /d: no AutoRun commands from the registry; /s /c: the line between
        // the outer quotes is run exactly as given.
        line = L"\"" + program + L"\" /d /s /c \"" + wideText(joined(marked)) + L"\"";
    }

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
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &startup, &process);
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

std::string valueNotCarried(std::string_view commandLine) {
    MarkedLine marked;
    if (!readMarks(commandLine, marked) || !directProgram(marked).empty()) return "";
    for (const std::string& value : marked.values)
        if (std::any_of(value.begin(), value.end(), unsafeForCmd)) return value;
    return "";
}

bool commandArgument(std::string_view value, bool isPath, std::string& argument) {
    argument.clear();
    std::string text = isPath ? nativePath(value) : std::string(value);
    if (isPath && text.empty() && !value.empty()) return false;
    // A line break cannot be in a Windows path and is no part of a URL.
    if (text.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) return false;
    if (!text.empty() && text.front() == '-') {
        if (!isPath) return false;  // it would become an option
        text.insert(0, ".\\");
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    argument.append(1, '"').append(1, valueMark).append(hex).append(1, valueMark).append(1, '"');
    return true;
}
