// Folder listings on DOS by wildcard and attribute filter: every entry of the
// folder is found (int 21h 4Eh/4Fh, or 714Eh/714Fh with long names) and the
// program's own wildcard rules and filter pick the names.
#include <cstring>

#include "platform/common/attribute_filter.h"
#include "platform/common/dos_wildcard.h"
#include "platform/common/folder_listing_names.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_services.h"
#include "platform/platform.h"

namespace {

// Hidden, system and folder entries are found too; volume labels are not.
constexpr std::uint32_t searchAttributes = hiddenAttribute | systemAttribute | folderAttribute;
constexpr std::size_t findRecordOffset = 0x2000;  // the DTA or the long-name record

struct FoundEntry {
    std::string name;
    int attributes = 0;
};

// Lists `folder` with short names (the DTA in the transfer buffer).
template <typename Take>
void listShort(const std::string& folder, Take take) {
    RealModeRegisters r{};
    r.eax = 0x1A00;
    r.ds = transferSegment();
    r.edx = findRecordOffset;
    dosCall(r);
    r = {};
    r.ecx = searchAttributes;
    bool found = dosNameCall(0x4E00, inFolder(folder, "*.*"), r);
    while (found) {
        const char* record = transferBuffer() + findRecordOffset;
        take(FoundEntry{std::string(record + 0x1E, boundedLength(record + 0x1E, 13)),
                        static_cast<unsigned char>(record[0x15])});
        r = {};
        r.eax = 0x4F00;
        found = dosCall(r);
    }
}

// Lists `folder` with long names (714Eh, the record at ES:DI).
template <typename Take>
void listLong(const std::string& folder, Take take) {
    RealModeRegisters r{};
    r.ecx = searchAttributes;
    r.esi = 1;  // DOS date and time
    r.es = transferSegment();
    r.edi = findRecordOffset;
    if (!dosNameCall(0x714E, inFolder(folder, "*"), r)) return;
    const std::uint32_t search = r.eax & 0xFFFF;
    for (bool found = true; found;) {
        const char* record = transferBuffer() + findRecordOffset;
        take(FoundEntry{std::string(record + 0x2C, boundedLength(record + 0x2C, 260)),
                        static_cast<unsigned char>(record[0])});
        r = {};
        r.eax = 0x714F;
        r.ebx = search;
        r.esi = 1;
        r.es = transferSegment();
        r.edi = findRecordOffset;
        found = dosCall(r);
    }
    r = {};
    r.eax = 0x71A1;
    r.ebx = search;
    dosCall(r);
}

}  // namespace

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
    if (longNames()) listLong(folder, take);
    else listShort(folder, take);
    return startFolderListing();
}
