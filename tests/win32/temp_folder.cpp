// Temporary folders and direct file access for the Windows tests, through
// the system API so that the checks do not lean on the code they test.
#include "tests/win32/temp_folder.h"

#include "platform/win32/native_path.h"
#include "platform/win32/win32_api.h"

namespace {

// Works depth first, because RemoveDirectoryW removes only an empty folder. Failures are passed
// over, so whatever cannot be deleted stays behind.
void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // Following "." would recurse into the same folder without end, and ".." would climb
            // out of the tree. In a do-while loop, continue still runs the condition, so the
            // search moves on.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            // DeleteFileW refuses a read-only file, and tests do set that attribute, so it is
            // cleared first.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL |
                                                 (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY));
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTree(path);
            else DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &entry));
        // The search keeps the folder open, so it has to be closed before the folder can be
        // removed.
        FindClose(search);
    }
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_DIRECTORY);
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

// CreateDirectoryW fails on a name that exists, so success means the folder is new and empty. If
// all 1000 attempts fail, path stays empty, which the destructor checks.
TempFolder::TempFolder() {
    wchar_t base[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    std::wstring root(base, length);
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // The process id separates test programs running together, the tick count separates later
        // runs that get the same id, and the serial separates folders within one run.
        // GetTempPathW's result already ends in a backslash.
        const std::wstring candidate = root + L"wrenbay-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                       std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(++serial);
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path = narrowText(candidate);
            return;
        }
    }
}

TempFolder::~TempFolder() {
    // With an empty path the search pattern would become "\*", the root of the current drive.
    if (!path.empty()) removeTree(wideText(path));
}

std::string TempFolder::at(std::string_view name) const { return path + "\\" + std::string(name); }

bool writeRaw(const std::string& path, std::string_view bytes) {
    const HANDLE file = CreateFileW(wideText(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // A write that stores fewer bytes than asked counts as a failure too.
    const bool good = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                      written == bytes.size();
    CloseHandle(file);
    return good;
}

std::string readRaw(const std::string& path) {
    const HANDLE file = CreateFileW(wideText(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // An empty file gives "" as well, so the result alone does not tell it from a missing one.
    if (file == INVALID_HANDLE_VALUE) return "";
    std::string bytes;
    char block[4096];
    DWORD got = 0;
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) bytes.append(block, got);
    CloseHandle(file);
    return bytes;
}

bool setAttributes(const std::string& path, unsigned attributes) {
    return SetFileAttributesW(wideText(path).c_str(), attributes) != 0;
}

int countEntriesStartingWith(const std::string& folder, std::string_view prefix) {
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((wideText(folder) + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do {
        // Searching backwards from position 0 can match only at the start of the name. Case
        // counts, and "." and ".." are counted when the prefix fits them.
        if (narrowText(entry.cFileName).rfind(prefix, 0) == 0) ++count;
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return count;
}
