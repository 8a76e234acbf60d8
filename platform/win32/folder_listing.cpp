// Folder listings by DOS wildcard and attribute filter, the attributes those
// the file system keeps for each entry.
#include <cstddef>

#include "platform/common/attribute_filter.h"
#include "platform/common/dos_wildcard.h"
#include "platform/common/folder_listing_names.h"
#include "platform/platform.h"
#include "platform/win32/native_path.h"
#include "platform/win32/win32_api.h"

namespace {

// The file system keeps the DOS attributes by their DOS values.
static_assert(FILE_ATTRIBUTE_READONLY == readOnlyAttribute && FILE_ATTRIBUTE_HIDDEN == hiddenAttribute &&
              FILE_ATTRIBUTE_SYSTEM == systemAttribute && FILE_ATTRIBUTE_DIRECTORY == folderAttribute &&
              FILE_ATTRIBUTE_ARCHIVE == archiveAttribute);

// A folder that is a link or junction is never listed, so a search through
// folders can never loop.
bool passesFilter(DWORD attributes, int filter) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    return filterAllows(static_cast<int>(attributes & dosAttributes), filter);
}

}  // namespace

std::string firstFolderEntry(std::string_view pattern, int filter) {
    clearFolderListing();
    const std::optional<std::wstring> mapped = mapPath(pattern);
    if (!mapped || mapped->empty()) return "";
    // The folder is listed whole and the names matched here, by the long names
    // alone: the system's own matching would also match the short 8.3 names.
    const std::wstring folder = parentFolder(*mapped);
    std::size_t nameStart = mapped->rfind(L'\\');
    if (nameStart == std::wstring::npos) nameStart = folder.size();  // "" or "X:"
    else ++nameStart;
    const std::string wildcard = narrowText(std::wstring_view(*mapped).substr(nameStart));

    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileExW(inFolder(folder, L"*").c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return "";
    do {
        const std::string name = narrowText(entry.cFileName);
        if (wildcardMatches(wildcard, name) && passesFilter(entry.dwFileAttributes, filter)) addListedName(name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return startFolderListing();
}
