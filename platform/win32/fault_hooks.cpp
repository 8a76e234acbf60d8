// The fault hooks: the k-th copy or write from now, every creation below a
// folder and every deletion below a folder fail on request.
#include "platform/win32/fault_hooks.h"

#include "platform/platform.h"
#include "platform/win32/native_path.h"

namespace {

int writesUntilFault = 0;      // 0: disarmed
int copiesUntilFault = 0;      // 0: disarmed
std::wstring blockedFolder;    // comparable form; "" : disarmed
std::wstring undeletableFolder;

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

void failCopyNumber(int k) { copiesUntilFault = k > 0 ? k : 0; }

void failWriteNumber(int k) { writesUntilFault = k > 0 ? k : 0; }

void failCreationBelow(std::string_view folder) { blockedFolder = armedFolder(folder); }

void failDeletionBelow(std::string_view folder) { undeletableFolder = armedFolder(folder); }

bool copyFaultDue() {
    if (copiesUntilFault == 0) return false;
    return --copiesUntilFault == 0;
}

bool writeFaultDue() {
    if (writesUntilFault == 0) return false;
    return --writesUntilFault == 0;
}

bool creationBlocked(const std::wstring& target) { return below(blockedFolder, target); }

bool deletionBlocked(const std::wstring& path) { return below(undeletableFolder, path); }
