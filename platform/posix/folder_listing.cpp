// Folder listings by DOS wildcard and attribute filter, the attributes taken
// from the entries' kinds, names and owner write bits.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>

#include "platform/common/attribute_filter.h"
#include "platform/common/dos_wildcard.h"
#include "platform/common/folder_listing_names.h"
#include "platform/platform.h"
#include "platform/posix/native_path.h"

namespace {

constexpr int notListed = -1;

// The DOS attributes of an entry, or notListed for a link to a folder (so a
// search through folders can never loop).
int entryAttributes(int folder, const char* name) {
    struct stat status;
    if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return notListed;
    if (S_ISLNK(status.st_mode)) {
        if (fstatat(folder, name, &status, 0) != 0) return systemAttribute;
        if (S_ISDIR(status.st_mode)) return notListed;
    }
    const std::string_view text = name;
    int attributes = 0;
    if (S_ISDIR(status.st_mode)) attributes |= folderAttribute;
    else if (S_ISREG(status.st_mode)) attributes |= archiveAttribute;
    else attributes |= systemAttribute;
    if (!(status.st_mode & S_IWUSR)) attributes |= readOnlyAttribute;
    if (text.front() == '.' && text != "." && text != "..") attributes |= hiddenAttribute;
    return attributes;
}

bool passesFilter(int attributes, int filter) { return attributes != notListed && filterAllows(attributes, filter); }

// A regular file seen by the listing itself needs no status call when the
// filter takes read-only files too: its write bit cannot change the answer.
int listedAttributes(int folder, const dirent& entry, int filter) {
    if (entry.d_type == DT_REG && (filter & readOnlyAttribute) != 0) {
        const std::string_view name = entry.d_name;
        return archiveAttribute | (name.front() == '.' ? hiddenAttribute : 0);
    }
    return entryAttributes(folder, entry.d_name);
}

}  // namespace

std::string firstFolderEntry(std::string_view pattern, int filter) {
    clearFolderListing();
    const std::optional<std::string> mapped = mapPath(pattern);
    if (!mapped || mapped->empty()) return "";
    const std::size_t slash = mapped->rfind('/');
    const std::string wildcard = slash == std::string::npos ? *mapped : mapped->substr(slash + 1);
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : mapped->substr(0, slash);
    struct stat status;
    if (stat(folder.c_str(), &status) != 0) folder = letterCaseOfMissing(folder);

    DIR* entries = opendir(folder.c_str());
    if (!entries) return "";
    while (const dirent* entry = readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (wildcardMatches(wildcard, name) && passesFilter(listedAttributes(dirfd(entries), *entry, filter), filter))
            addListedName(name);
    }
    closedir(entries);
    return startFolderListing();
}
