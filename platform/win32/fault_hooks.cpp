// The fault hooks: the k-th copy or write from now, every creation below a
// folder and every deletion below a folder fail on request.
#include "platform/win32/fault_hooks.h"

#include "platform/platform.h"
#include "platform/win32/native_path.h"

namespace {

// Disarmed when empty.
struct FaultHooks {
    std::wstring blockedFolder;  // comparable form
    std::wstring undeletableFolder;
};

FaultHooks& faultHooks() {
    static FaultHooks hooks;
    return hooks;
}

const bool faultHooksReset = addStateReset([] { faultHooks() = FaultHooks{}; });

std::wstring armedFolder(std::string_view folder) {
    if (folder.empty()) return L"";
    const std::optional<std::wstring> mapped = mapPath(folder);
    return mapped ? comparablePath(*mapped) : L"";
}

// True when the entry at the mapped path lies in root or below it.
bool below(const std::wstring& root, const std::wstring& path) {
    if (root.empty()) return false;
    const std::wstring parent = comparablePath(parentFolder(path));
    if (parent == root) return true;
    const std::wstring prefix = root.back() == L'\\' ? root : root + L"\\";
    return parent.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void failCreationBelow(std::string_view folder) {
    (void)faultHooksReset;
    faultHooks().blockedFolder = armedFolder(folder);
}

void failDeletionBelow(std::string_view folder) { faultHooks().undeletableFolder = armedFolder(folder); }

bool creationBlocked(const std::wstring& target) { return below(faultHooks().blockedFolder, target); }

bool deletionBlocked(const std::wstring& path) { return below(faultHooks().undeletableFolder, path); }
