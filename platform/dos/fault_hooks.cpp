// The fault hooks: the k-th copyFile and the k-th write from now, and every
// creation below a folder, fail on request.
#include "platform/dos/fault_hooks.h"

#include "platform/dos/dos_path.h"
#include "platform/platform.h"

namespace {

int copiesUntilFault = 0;  // 0: disarmed
int writesUntilFault = 0;  // 0: disarmed
std::string blockedFolder; // canonical form; "": disarmed

}  // namespace

void failCopyNumber(int k) { copiesUntilFault = k > 0 ? k : 0; }

void failWriteNumber(int k) { writesUntilFault = k > 0 ? k : 0; }

void failCreationBelow(std::string_view folder) {
    blockedFolder.clear();
    if (const std::optional<std::string> path = dosPath(folder))
        blockedFolder = canonicalPath(*path).value_or("");
}

bool copyFaultDue() {
    if (copiesUntilFault == 0) return false;
    return --copiesUntilFault == 0;
}

bool writeFaultDue() {
    if (writesUntilFault == 0) return false;
    return --writesUntilFault == 0;
}

bool creationBlocked(const std::string& target) {
    if (blockedFolder.empty()) return false;
    const std::string parent = canonicalPath(parentFolder(target).empty() ? "." : parentFolder(target)).value_or("");
    if (parent.empty()) return false;
    if (parent == blockedFolder) return true;
    const std::string prefix = blockedFolder.back() == '\\' ? blockedFolder : blockedFolder + "\\";
    return parent.compare(0, prefix.size(), prefix) == 0;
}
