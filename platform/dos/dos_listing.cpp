// Every entry of a folder through DOS's own search: int 21h 4Eh/4Fh with
// the DTA in the transfer buffer, or 714Eh/714Fh with long names.
#include "platform/dos/dos_listing.h"

#include "platform/common/attribute_filter.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_services.h"

namespace {

// Hidden, system and folder entries are found too; volume labels are not.
constexpr std::uint32_t searchAttributes = hiddenAttribute | systemAttribute | folderAttribute;
constexpr std::size_t findRecordOffset = 0x2000;  // the DTA or the long-name record

std::uint16_t word(const char* at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(at[0]) | static_cast<unsigned char>(at[1]) << 8);
}

void listShort(const std::string& folder, const std::function<void(const FoundEntry&)>& take) {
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
                        static_cast<unsigned char>(record[0x15]), word(record + 0x18), word(record + 0x16)});
        r = {};
        r.eax = 0x4F00;
        found = dosCall(r);
    }
}

void listLong(const std::string& folder, const std::function<void(const FoundEntry&)>& take) {
    RealModeRegisters r{};
    r.ecx = searchAttributes;
    r.esi = 1;  // times in DOS's date and time format
    r.es = transferSegment();
    r.edi = findRecordOffset;
    if (!dosNameCall(0x714E, inFolder(folder, "*"), r)) return;
    const std::uint32_t search = r.eax & 0xFFFF;
    for (bool found = true; found;) {
        const char* record = transferBuffer() + findRecordOffset;
        take(FoundEntry{std::string(record + 0x2C, boundedLength(record + 0x2C, 260)),
                        static_cast<unsigned char>(record[0]), word(record + 0x16), word(record + 0x14)});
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

void listFolder(const std::string& folder, const std::function<void(const FoundEntry&)>& take) {
    if (longNames()) listLong(folder, take);
    else listShort(folder, take);
}
