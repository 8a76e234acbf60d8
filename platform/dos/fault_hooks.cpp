// The fault hooks: the k-th copy or write from now, every creation below a
// folder and every deletion below a folder fail on request.
#include "platform/dos/fault_hooks.h"

#include "platform/dos/dos_path.h"
#include "platform/platform.h"

namespace {

std::string blockedFolder;      // canonical form; "": disarmed
std::string undeletableFolder;  // canonical form; "": disarmed

std::string armedFolder(std::string_view folder) {
    const std::optional<std::string> path = dosPath(folder);
    return path ? canonicalPath(*path).value_or("") : "";
}

// True when the entry at the DOS path lies in `root` or below it.
bool below(const std::string& root, const std::string& path) {
    if (root.empty()) return false;
    const std::string folder = parentFolder(path);
    const std::string parent = canonicalPath(folder.empty() ? "." : folder).value_or("");
    if (parent.empty()) return false;
    if (parent == root) return true;
    const std::string prefix = root.back() == '\\' ? root : root + "\\";
    return parent.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void failCreationBelow(std::string_view folder) { blockedFolder = armedFolder(folder); }

void failDeletionBelow(std::string_view folder) { undeletableFolder = armedFolder(folder); }

bool creationBlocked(const std::string& target) { return below(blockedFolder, target); }

bool deletionBlocked(const std::string& path) { return below(undeletableFolder, path); }
