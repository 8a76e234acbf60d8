// Files of a listed folder on DOS: the folder's canonical path found once,
// and each of its files opened by that path and its name (DOS opens nothing
// relative to a folder) and read through the transfer buffer.
#include <string>

#include "platform/common/open_folder_table.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/open_files.h"
#include "platform/platform.h"

namespace {

struct OpenFolder {
    std::string path;  // canonical, so a change of the current folder or drive does not move it
};

void forgetFolder(const OpenFolder&) {}

OpenFolderTable<OpenFolder> openFolders(forgetFolder);

// A name the folder's listing can give: no separator or drive, not the
// folder itself or its parent.
bool plainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

}  // namespace

int openFolder(Folder& folder, std::string_view path) {
    closeFolder(folder);
    const std::optional<std::string> name = dosPath(path);
    if (!name || openFolders.full() || !folderExists(*name)) return 2;
    const std::optional<std::string> full = canonicalPath(*name);
    if (!full) return 2;
    return openFolders.add(folder, OpenFolder{*full}) ? 0 : 2;
}

void closeFolder(Folder& folder) { openFolders.close(folder); }

long long readFolderFile(Folder& folder, std::string_view name, long long offset, void* destination,
                         std::size_t count) {
    const OpenFolder* entry = openFolders.find(folder);
    if (!entry || !plainName(name) || offset < 0) return -1;
    const std::optional<std::string> path = dosPath(inFolder(entry->path, name));
    if (!path) return -1;
    int error = 0;
    const int handle = openHandle(*path, OpenAction::existing, accessRead, error);  // no device, no folder
    if (handle < 0) return -1;
    // No DOS file reaches 4 GiB: an offset beyond what a seek can say is past the end.
    long long result = 0;
    if (offset <= 0xFFFFFFFFLL)
        result = offset == 0 || seekHandle(handle, offset, 0) == offset ? readHandle(handle, destination, count) : -1;
    closeHandle(handle);
    return result;
}
