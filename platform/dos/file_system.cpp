// Whole-file and folder operations on DOS: existence, length, copy, delete,
// rename, folder creation, the program's folder and environment variables.
#include <cstring>

#include "platform/common/attribute_filter.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/fault_hooks.h"
#include "platform/dos/open_files.h"
#include "platform/platform.h"

namespace {

// A handle open for reading on a file, else -1.
int openReadable(std::string_view path) {
    const std::optional<std::string> name = dosPath(path);
    if (!name) return -1;
    int error = 0;
    return openHandle(*name, OpenAction::existing, accessRead, error);
}

bool removeEntry(const std::string& path, RealModeRegisters& r) {
    r.esi = 0;  // 7141h: no wildcards
    return dosNameCall(nameFunction(0x41, 0x41), path, r);
}

}  // namespace

bool fileExists(std::string_view path) {
    const int handle = openReadable(path);
    if (handle < 0) return false;
    closeHandle(handle);
    return true;
}

bool folderExists(std::string_view path) {
    const std::optional<std::string> name = dosPath(path);
    if (!name) return false;
    // A root has no entry of its own: its canonical form shows the drive is there.
    const std::optional<std::string> full = canonicalPath(*name);
    if (!full) return false;
    if (full->size() == 3 && (*full)[1] == ':') return true;
    const std::optional<int> attributes = entryAttributes(*full);
    return attributes && (*attributes & folderAttribute);
}

long long fileLength(std::string_view path) {
    const int handle = openReadable(path);
    if (handle < 0) return 0;
    const long long size = seekHandle(handle, 0, 2);
    closeHandle(handle);
    return size < 0 ? 0 : size;
}

int copyFile(std::string_view source, std::string_view target) {
    const bool fault = copyFaultDue();
    const std::optional<std::string> to = dosPath(target);
    if (!to) return 1;
    const int in = openReadable(source);
    if (in < 0) return 1;
    const std::optional<int> targetAttributes = entryAttributes(*to);
    // A read-only target stays, and a copy onto itself would report success
    // for a copy that does not exist, after which a caller deletes the only one.
    if ((targetAttributes &&
         ((*targetAttributes & (folderAttribute | readOnlyAttribute)) || sameFile(source, target))) ||
        creationBlocked(*to)) {
        closeHandle(in);
        return 1;
    }
    // The copy is written beside the target and takes its name only when
    // complete and on the disk, so a failure leaves the old target (or none).
    std::string temporary;
    const int out = createTemporaryIn(parentFolder(*to), temporary);
    if (out < 0) {
        closeHandle(in);
        return 1;
    }
    bool good = copyHandleContents(in, out, fault);
    closeHandle(in);
    good = good && commitHandle(out);
    closeHandle(out);
    good = good && replaceFile(temporary, *to) == 0;
    if (!good) {
        (void)deleteFile(temporary);
        return 1;
    }
    return 0;
}

int deleteFile(std::string_view path) {
    const std::optional<std::string> name = dosPath(path);
    if (!name) return dosFileNotFound;
    if (deletionBlocked(*name)) return dosAccessDenied;
    RealModeRegisters r{};
    if (removeEntry(*name, r)) return 0;
    return dosError(r) != 0 ? dosError(r) : dosAccessDenied;
}

int renameFile(std::string_view oldPath, std::string_view newPath) {
    const std::optional<std::string> from = dosPath(oldPath);
    const std::optional<std::string> to = dosPath(newPath);
    if (!from || !to) return dosFileNotFound;
    // The hooks' checks use the transfer buffer too: the new name goes in after them.
    if (creationBlocked(*to) || deletionBlocked(*from)) return dosAccessDenied;
    if (!putName(*to, secondNameOffset)) return dosFileNotFound;
    RealModeRegisters r{};
    r.es = transferSegment();
    r.edi = secondNameOffset;
    if (dosNameCall(nameFunction(0x56, 0x56), *from, r)) return 0;
    return dosError(r) != 0 ? dosError(r) : dosAccessDenied;
}

int makeFolder(std::string_view path) {
    const std::optional<std::string> name = dosPath(path);
    if (!name || creationBlocked(*name)) return -1;
    RealModeRegisters r{};
    return dosNameCall(nameFunction(0x39, 0x39), *name, r) ? 0 : -1;
}

std::string programFolder() {
    const char* path = systemLoaderInfo()->programPath;
    return parentFolder(std::string(path, boundedLength(path, sizeof systemLoaderInfo()->programPath)));
}

std::string environmentVariable(std::string_view name) {
    if (name.empty() || name.find('=') != std::string_view::npos) return "";
    // The DOS environment: "NAME=value" strings, an empty one after the last.
    const char* at = static_cast<const char*>(systemRealModePointer(systemLoaderInfo()->environmentSegment));
    constexpr std::size_t maxEnvironment = 32768;
    const char* end = at + maxEnvironment;
    while (at < end && *at) {
        const std::size_t length = boundedLength(at, static_cast<std::size_t>(end - at));
        const std::string_view entry(at, length);
        if (entry.size() > name.size() && entry[name.size()] == '=' && entry.substr(0, name.size()) == name)
            return std::string(entry.substr(name.size() + 1));
        at += length + 1;
    }
    return "";
}

// DOS has no home folder: `newgarage` without a folder takes the program's.
std::string homeFolder() { return programFolder(); }

// DOS runs one program at a time.
unsigned long processId() { return 1; }

bool sameFile(std::string_view a, std::string_view b) {
    // The canonical forms of two existing entries, drive roots included.
    const auto existing = [](std::string_view path) -> std::optional<std::string> {
        const std::optional<std::string> name = dosPath(path);
        if (!name || (!entryAttributes(*name) && !folderExists(*name))) return std::nullopt;
        return canonicalPath(*name);
    };
    const std::optional<std::string> one = existing(a);
    return one && existing(b) == one;
}

std::string nativePath(std::string_view path) { return dosPath(path).value_or(""); }
