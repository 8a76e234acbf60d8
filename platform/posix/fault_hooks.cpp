// The fault hooks: the k-th copyFile or write from now, and every creation
// below a folder, fail on request.
#include "platform/posix/fault_hooks.h"

#include <climits>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/posix/native_path.h"

namespace {

int writesUntilFault = 0;  // 0: disarmed
int copiesUntilFault = 0;  // 0: disarmed
std::string blockedFolder;  // "" : disarmed

// The folder's canonical form when it exists, else its mapped spelling.
std::string canonical(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.empty() ? "." : path.c_str(), resolved)) return resolved;
    return path;
}

}  // namespace

void failCopyNumber(int k) { copiesUntilFault = k > 0 ? k : 0; }

void failWriteNumber(int k) { writesUntilFault = k > 0 ? k : 0; }

void failCreationBelow(std::string_view folder) {
    blockedFolder.clear();
    if (folder.empty()) return;
    blockedFolder = resolvePath(folder).value_or(std::string(folder));
}

bool copyFaultDue() {
    if (copiesUntilFault == 0) return false;
    return --copiesUntilFault == 0;
}

bool writeFaultDue() {
    if (writesUntilFault == 0) return false;
    return --writesUntilFault == 0;
}

bool creationBlocked(const std::string& nativeTarget) {
    if (blockedFolder.empty()) return false;
    const std::string root = canonical(blockedFolder);
    const std::string parent = canonical(parentFolder(nativeTarget));
    if (parent == root) return true;
    const std::string prefix = root == "/" ? root : root + "/";
    return parent.compare(0, prefix.size(), prefix) == 0;
}
