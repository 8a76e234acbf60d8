// The kept names of folders for look-ups regardless of letter case, checked
// against the folder's status at every use.
#include "platform/posix/folder_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/common/folder_listing_names.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"
#include "platform/posix/native_path.h"

namespace {

constexpr std::size_t maxKeptFolders = 64;

// What changes whenever a folder's entries change. The change time cannot be
// set back by a user; timestamps to the nanosecond (and, on current kernels,
// a fine-grained one for the first change after a status call) tell apart
// changes that follow each other closely.
struct FolderState {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{}, changed{};
};

bool operator==(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
bool operator==(const FolderState& a, const FolderState& b) {
    return a.device == b.device && a.inode == b.inode && a.modified == b.modified && a.changed == b.changed;
}

FolderState stateOf(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_mtim, status.st_ctim};
}

struct KeptNames {
    FolderState state;
    // Every spelling of each name, keyed by the name in lower case.
    std::unordered_map<std::string, std::vector<std::string>> spellings;
};

// The kept folders, keyed by folderKey.
using KeptFolders = std::unordered_map<std::string, KeptNames>;

KeptFolders& keptFolders() {
    static KeptFolders kept;
    return kept;
}

const bool keptFoldersReset = addStateReset([] { keptFolders().clear(); });

// One key per folder however its path ends.
std::string folderKey(const std::string& folder) {
    std::string key = folder.empty() ? std::string(".") : folder;
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

std::optional<FolderState> currentState(const std::string& key) {
    struct stat status;
    if (stat(key.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
    return stateOf(status);
}

void addSpelling(KeptNames& names, const std::string& name) {
    if (name.empty() || name == "." || name == "..") return;
    std::vector<std::string>& spellings = names.spellings[lowerCase(name)];
    if (std::find(spellings.begin(), spellings.end(), name) == spellings.end()) spellings.push_back(name);
}

void removeSpelling(KeptNames& names, const std::string& name) {
    const auto found = names.spellings.find(lowerCase(name));
    if (found == names.spellings.end()) return;
    std::erase(found->second, name);
    if (found->second.empty()) names.spellings.erase(found);
}

// The folder's names and the state they were listed in, taken before the
// names, so that a change made while listing shows at the next check.
bool listFolder(const std::string& key, KeptNames& names) {
    DIR* listing = opendir(key.c_str());
    if (!listing) return false;
    struct stat status;
    if (fstat(dirfd(listing), &status) != 0) {
        closedir(listing);
        return false;
    }
    names.state = stateOf(status);
    names.spellings.clear();
    while (const dirent* entry = readdir(listing)) addSpelling(names, entry->d_name);
    closedir(listing);
    return true;
}

// The look-up in names that are current.
FolderEntryLookup lookUp(const std::string& key, const KeptNames& names, const std::string& name) {
    FolderEntryLookup lookup;
    lookup.folderFound = true;
    lookup.folderKey = key;
    if (name == "." || name == "..") return lookup;
    const auto found = names.spellings.find(lowerCase(name));
    if (found == names.spellings.end()) return lookup;
    const std::vector<std::string>& spellings = found->second;
    if (std::find(spellings.begin(), spellings.end(), name) != spellings.end()) lookup.entry = name;
    else lookup.entry = *std::min_element(spellings.begin(), spellings.end(), listingOrderBefore);
    return lookup;
}

// The kept names of the folder made current: checked by one status call and
// listed again when the folder has changed; nullptr when it cannot be listed.
const KeptNames* currentNames(const std::string& key, bool listUnkept) {
    (void)keptFoldersReset;
    KeptFolders& kept = keptFolders();
    auto names = kept.find(key);
    if (names == kept.end() && !listUnkept) return nullptr;
    const std::optional<FolderState> state = currentState(key);
    if (!state) {
        if (names != kept.end()) kept.erase(names);
        return nullptr;
    }
    if (names != kept.end() && names->second.state == *state) return &names->second;
    if (names == kept.end() && kept.size() >= maxKeptFolders) kept.clear();
    KeptNames fresh;
    if (!listFolder(key, fresh)) {
        kept.erase(key);
        return nullptr;
    }
    return &kept.insert_or_assign(key, std::move(fresh)).first->second;
}

}  // namespace

FolderEntryLookup folderEntryIgnoringCase(const std::string& folder, const std::string& name) {
    const std::string key = folderKey(folder);
    const KeptNames* names = currentNames(key, true);
    if (!names) return {};
    return lookUp(key, *names, name);
}

std::optional<FolderEntryLookup> keptFolderEntry(const std::string& folder, const std::string& name) {
    const std::string key = folderKey(folder);
    if (!keptFolders().contains(key)) return std::nullopt;
    const KeptNames* names = currentNames(key, false);
    if (!names) return std::nullopt;
    return lookUp(key, *names, name);
}

FolderChange beginFolderChange(const std::string& entryPath) {
    FolderChange change{folderKey(parentFolder(entryPath))};
    KeptFolders& kept = keptFolders();
    const auto names = kept.find(change.folder);
    if (names == kept.end()) return change;
    const std::optional<FolderState> state = currentState(change.folder);
    if (state && *state == names->second.state) change.kept = true;
    else kept.erase(names);
    return change;
}

FolderChange beginFolderChange(const FolderEntryLookup& lookup) {
    return FolderChange{lookup.folderKey, lookup.folderFound && keptFolders().contains(lookup.folderKey)};
}

void endFolderChange(const FolderChange& change, const std::string& addedName, const std::string& removedName) {
    KeptFolders& kept = keptFolders();
    const auto names = kept.find(change.folder);
    if (names == kept.end()) return;
    const std::optional<FolderState> state = change.kept ? currentState(change.folder) : std::nullopt;
    if (!state) {
        kept.erase(names);
        return;
    }
    removeSpelling(names->second, removedName);
    addSpelling(names->second, addedName);
    names->second.state = *state;
}
