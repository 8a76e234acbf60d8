// Folder listings on DOS by wildcard and attribute filter: every entry of the
// folder is found and the program's own wildcard rules and filter pick the
// names.
#include <cstring>

#include "platform/common/attribute_filter.h"
#include "platform/common/dos_wildcard.h"
#include "platform/common/folder_listing_names.h"
#include "platform/dos/dos_listing.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_services.h"
#include "platform/platform.h"

std::string firstFolderEntry(std::string_view pattern, int filter) {
    clearFolderListing();
    // The pattern's own wildcards are not path characters: the folder part
    // alone is a path.
    std::string text(pattern);
    for (char& c : text)
        if (c == '/') c = '\\';
    std::size_t nameStart = text.find_last_of("\\:");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    const std::string wildcard = text.substr(nameStart);
    const std::string folderText = text.substr(0, nameStart);
    std::string folder;
    if (!folderText.empty()) {
        const std::optional<std::string> mapped = dosPath(folderText);
        if (!mapped) return "";
        folder = *mapped;
    }
    const auto take = [&](const FoundEntry& entry) {
        if (wildcardMatches(wildcard, entry.name) && filterAllows(entry.attributes & dosAttributes, filter))
            addListedName(entry.name);
    };
    listFolder(folder, take);
    return startFolderListing();
}
