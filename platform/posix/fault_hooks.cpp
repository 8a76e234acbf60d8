// The fault hooks: the k-th copy or write from now, every creation below a
// folder and every deletion below a folder fail on request.
#include "platform/posix/fault_hooks.h"

#include <climits>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/posix/native_path.h"

namespace {

// Disarmed when empty.
struct FaultHooks {
    std::string blockedFolder;  // the armed folder
    std::string undeletableFolder;
};

FaultHooks& faultHooks() {
    static FaultHooks hooks;
    return hooks;
}

const bool faultHooksReset = addStateReset([] { faultHooks() = FaultHooks{}; });

// The folder's canonical form when it exists, else its mapped spelling.
std::string canonical(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.empty() ? "." : path.c_str(), resolved)) return resolved;
    return path;
}

std::string armedFolder(std::string_view folder) {
    if (folder.empty()) return "";
    return resolvePath(folder).value_or(std::string(folder));
}

// True when the entry at the system path lies in root or below it.
bool below(const std::string& root, const std::string& nativePath) {
    if (root.empty()) return false;
    const std::string top = canonical(root);
    const std::string parent = canonical(parentFolder(nativePath));
    if (parent == top) return true;
    const std::string prefix = top == "/" ? top : top + "/";
    return parent.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void failCreationBelow(std::string_view folder) {
    (void)faultHooksReset;
    faultHooks().blockedFolder = armedFolder(folder);
}

void failDeletionBelow(std::string_view folder) { faultHooks().undeletableFolder = armedFolder(folder); }

bool creationBlocked(const std::string& nativeTarget) { return below(faultHooks().blockedFolder, nativeTarget); }

bool deletionBlocked(const std::string& nativePath) { return below(faultHooks().undeletableFolder, nativePath); }
