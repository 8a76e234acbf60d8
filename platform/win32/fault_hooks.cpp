// The fault hooks: the k-th copyFile or write from now, and every creation
// below a folder, fail on request.
#include "platform/win32/fault_hooks.h"

#include "platform/platform.h"
#include "platform/win32/native_path.h"

namespace {

int writesUntilFault = 0;  // 0: disarmed
int copiesUntilFault = 0;    // 0: disarmed
std::wstring blockedFolder;  // comparable form; "" : disarmed

}  // namespace

void failCopyNumber(int k) { copiesUntilFault = k > 0 ? k : 0; }

void failWriteNumber(int k) { writesUntilFault = k > 0 ? k : 0; }

void failCreationBelow(std::string_view folder) {
    blockedFolder.clear();
    if (folder.empty()) return;
    if (const std::optional<std::wstring> mapped = mapPath(folder)) blockedFolder = comparablePath(*mapped);
}

bool copyFaultDue() {
    if (copiesUntilFault == 0) return false;
    return --copiesUntilFault == 0;
}

bool writeFaultDue() {
    if (writesUntilFault == 0) return false;
    return --writesUntilFault == 0;
}

bool creationBlocked(const std::wstring& target) {
    if (blockedFolder.empty()) return false;
    const std::wstring parent = comparablePath(parentFolder(target));
    if (parent == blockedFolder) return true;
    const std::wstring prefix = blockedFolder.back() == L'\\' ? blockedFolder : blockedFolder + L"\\";
    return parent.compare(0, prefix.size(), prefix) == 0;
}
