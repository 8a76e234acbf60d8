// Moving the files of one operation: MoveFileExW within a volume; across
// volumes copies written through to the disk under their names before any
// source is deleted. Also the removal of a whole folder and of copies an
// interrupted move left.
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/fault_hooks.h"
#include "platform/win32/file_copy.h"
#include "platform/win32/file_writing.h"
#include "platform/win32/native_path.h"
#include "platform/win32/win32_api.h"

namespace {

constexpr DWORD replaceDurably = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
constexpr unsigned long long fileTimeTicksPerSecond = 10000000ULL;
constexpr unsigned long long staleCopySeconds = 60 * 60;

// One pair of the operation with its system paths, once it has passed the checks.
struct Pair {
    FileMove* move = nullptr;
    std::wstring from, to;
    FileIdentity source;
    bool fault = false;
};

// A copy on its way, written into the hidden file `temporary` beside the target.
struct Copy {
    Pair* pair = nullptr;
    HANDLE out = INVALID_HANDLE_VALUE;
    std::wstring temporary;
};

// Gives up a copy: the target stays as it was and the source stays.
void discardCopy(Copy& copy) {
    if (copy.out != INVALID_HANDLE_VALUE) CloseHandle(copy.out);
    copy.out = INVALID_HANDLE_VALUE;
    if (!copy.temporary.empty()) DeleteFileW(copy.temporary.c_str());
    copy.pair = nullptr;
}

bool writeCopy(Copy& copy) {
    const HANDLE in = openReadable(copy.pair->move->source);
    if (in == INVALID_HANDLE_VALUE) return false;
    copy.out = createTemporaryBeside(copy.pair->to, copy.temporary);
    const bool good = copy.out != INVALID_HANDLE_VALUE && copyContents(in, copy.out, copy.pair->fault);
    CloseHandle(in);
    return good;
}

// The pairs that may move: each source a file, no path reached twice.
std::vector<Pair> checkedPairs(std::span<FileMove> moves) {
    std::vector<Pair> pairs;
    std::vector<std::optional<FileIdentity>> targets;  // of existing targets, per pair
    std::map<FileIdentity, int> sourceUses;
    std::map<std::wstring, int> targetUses;
    for (FileMove& move : moves) {
        move.outcome = MoveOutcome::notCopied;
        const bool fault = copyFaultDue();
        const std::optional<std::wstring> from = mapPath(move.source);
        const std::optional<std::wstring> to = mapPath(move.target);
        if (!from || !to || from->empty() || to->empty()) continue;
        const HANDLE in = openReadable(move.source);
        if (in == INVALID_HANDLE_VALUE) continue;
        const std::optional<FileIdentity> source = identityOf(in);
        CloseHandle(in);
        if (!source) continue;
        std::optional<FileIdentity> existing;
        const DWORD attributes = GetFileAttributesW(to->c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            // A read-only target stays, as Windows keeps it from being replaced.
            if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) continue;
            existing = identityOf(*to);
            if (!existing) continue;
        }
        if (creationBlocked(*to)) continue;
        pairs.push_back(Pair{&move, *from, *to, *source, fault});
        targets.push_back(existing);
        ++sourceUses[*source];
        ++targetUses[comparablePath(*to)];
    }
    // A file reached twice (one file under two spellings included) could be
    // copied onto itself or replaced before it moves: such pairs stay.
    std::vector<Pair> usable;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const bool shared = sourceUses[pairs[i].source] > 1 || targetUses[comparablePath(pairs[i].to)] > 1 ||
                            (targets[i] && sourceUses.count(*targets[i]) != 0);
        if (!shared) usable.push_back(pairs[i]);
    }
    return usable;
}

unsigned long long ticksOf(const FILETIME& time) {
    return static_cast<unsigned long long>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

}  // namespace

void moveFiles(std::span<FileMove> moves) {
    std::vector<Pair> pairs = checkedPairs(moves);
    std::vector<Copy> copies;
    for (Pair& pair : pairs) {
        // Without MOVEFILE_COPY_ALLOWED this is a rename, refused across volumes.
        if (!pair.fault && !deletionBlocked(pair.from) &&
            MoveFileExW(pair.from.c_str(), pair.to.c_str(), replaceDurably))
            pair.move->outcome = MoveOutcome::moved;
        else copies.push_back(Copy{&pair, INVALID_HANDLE_VALUE, {}});
    }

    for (Copy& copy : copies)
        if (!writeCopy(copy)) discardCopy(copy);
    for (Copy& copy : copies) {
        if (!copy.pair) continue;
        const bool flushed = FlushFileBuffers(copy.out);
        const bool closed = CloseHandle(copy.out);
        copy.out = INVALID_HANDLE_VALUE;
        if (!flushed || !closed) discardCopy(copy);
    }
    for (Copy& copy : copies) {
        if (!copy.pair) continue;
        // Write-through: the name is on the disk when the call returns.
        if (!MoveFileExW(copy.temporary.c_str(), copy.pair->to.c_str(), replaceDurably)) {
            discardCopy(copy);
            continue;
        }
        copy.temporary.clear();
    }
    // Only now is each copy known to be on the disk under its name.
    for (Copy& copy : copies) {
        if (!copy.pair) continue;
        Pair& pair = *copy.pair;
        const bool deleted = !deletionBlocked(pair.from) && DeleteFileW(pair.from.c_str());
        pair.move->outcome = deleted ? MoveOutcome::moved : MoveOutcome::notDeleted;
    }
}

int removeFolderTree(std::string_view path) {
    const std::optional<std::wstring> mapped = mapPath(path);
    if (!mapped || mapped->empty()) return ERROR_FILE_NOT_FOUND;
    const DWORD attributes = GetFileAttributesW(mapped->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return static_cast<int>(GetLastError());
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return ERROR_DIRECTORY;

    // Folders still to empty, deepest last; each removed after its contents.
    std::vector<std::wstring> folders = {*mapped};
    for (std::size_t i = 0; i < folders.size(); ++i) {
        WIN32_FIND_DATAW entry;
        const HANDLE find = FindFirstFileW(inFolder(folders[i], L"*").c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE) continue;
        std::vector<std::wstring> files;
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring full = inFolder(folders[i], name);
            const DWORD kind = entry.dwFileAttributes;
            // A junction or folder link is removed as itself, never entered.
            if ((kind & FILE_ATTRIBUTE_DIRECTORY) && !(kind & FILE_ATTRIBUTE_REPARSE_POINT)) folders.push_back(full);
            else if (kind & FILE_ATTRIBUTE_DIRECTORY) RemoveDirectoryW(full.c_str());
            else files.push_back(full);
        } while (FindNextFileW(find, &entry));
        FindClose(find);
        for (const std::wstring& file : files) {
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(file.c_str());
        }
    }
    int result = 0;
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        SetFileAttributesW(folder->c_str(), FILE_ATTRIBUTE_DIRECTORY);
        if (!RemoveDirectoryW(folder->c_str())) result = static_cast<int>(GetLastError());
    }
    return result;
}

void removeStaleCopies(std::string_view folder) {
    const std::optional<std::wstring> mapped = mapPath(folder);
    if (!mapped || mapped->empty()) return;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileW(inFolder(*mapped, std::wstring(copyNamePrefix) + L"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // A younger one may belong to a move still under way.
        const unsigned long long written = ticksOf(entry.ftLastWriteTime);
        if (ticksOf(now) > written && ticksOf(now) - written > staleCopySeconds * fileTimeTicksPerSecond)
            DeleteFileW(inFolder(*mapped, entry.cFileName).c_str());
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}
