// The names of the folders in which the program looks up entries regardless of
// letter case, kept between look-ups so that a look-up costs one status call of
// the folder instead of a listing. A kept listing is used while the folder's
// device, inode, modification and change times are those it was listed with;
// the program's own creates, deletes and renames keep it up to date. A change
// another program makes within the same timestamp tick as the program's last
// look at the folder can go unseen until the folder changes again (current
// kernels stamp such a change finely), much as a change between a look-up and
// a create always could.
#pragma once

#include <optional>
#include <string>

struct FolderEntryLookup {
    bool folderFound = false;          // the folder exists (and could be listed)
    std::optional<std::string> entry;  // the entry's own spelling, when there is one
    std::string folderKey;             // the folder as its names are kept
};

// The entry of `folder` ("" for the current folder) equal to `name` regardless
// of the case of A-Z: `name` itself when it is there, else the first such entry
// in listing order; "." and ".." never match.
FolderEntryLookup folderEntryIgnoringCase(const std::string& folder, const std::string& name);
// The same, but only when the folder's names are kept already (nothing is
// listed): one status call answers whether the name is there in any case.
std::optional<FolderEntryLookup> keptFolderEntry(const std::string& folder, const std::string& name);

// A change the program makes to one folder's entries: begun right before it,
// so that kept names the folder no longer has are dropped, and ended after it
// with the name it added and the one it removed ("" for none; a change that
// failed leaves the entries as they were), so that the kept names stay those
// of the folder without listing it again.
struct FolderChange {
    std::string folder;
    bool kept = false;  // the folder's names are kept and were current at the start
};
FolderChange beginFolderChange(const std::string& entryPath);
// A change begun right after a look-up in its folder, which found the kept
// names current a moment ago.
FolderChange beginFolderChange(const FolderEntryLookup& lookup);
void endFolderChange(const FolderChange& change, const std::string& addedName, const std::string& removedName);
