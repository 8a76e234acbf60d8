// Scratch folders and direct file access for the DOS platform tests.
#include "tests/dos/dos_test_files.h"

#include <cstdio>
#include <cstring>

#include "platform/dos/dos_services.h"

namespace {

// The caller gets the registers back in r, since some calls answer there: a handle in AX,
// attributes in CX.
bool nameCall(std::uint32_t ax, const std::string& path, RealModeRegisters& r) { return dosNameCall(ax, path, r); }

int openRaw(const std::string& path, std::uint32_t ax) {
    RealModeRegisters r{};
    return nameCall(ax, path, r) ? static_cast<int>(r.eax & 0xFFFF) : -1;
}

void closeRaw(int handle) {
    RealModeRegisters r{};
    r.eax = 0x3E00;
    r.ebx = static_cast<std::uint32_t>(handle);
    dosCall(r);
}

}  // namespace

// The serial number runs on through the whole run, and making a folder that exists fails, so a
// PT<n> left on the disk is passed over for the next number. If all 1000 attempts fail, path stays
// empty.
ScratchFolder::ScratchFolder(std::string_view drive) {
    static int serial = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string candidate = std::string(drive) + "\\PT" + std::to_string(++serial);
        RealModeRegisters r{};
        if (nameCall(0x3900, candidate, r)) {
            path = candidate;
            return;
        }
    }
}

ScratchFolder::~ScratchFolder() {
    // With an empty path removeTree would search "\*.*", the root of the current drive, and delete
    // what it found there.
    if (!path.empty()) removeTree(path);
}

std::string ScratchFolder::at(std::string_view name) const { return path + "\\" + std::string(name); }

// Function 3Ch creates the file or cuts an existing one to nothing, so with no bytes to write the
// loop is skipped and an empty file remains.
bool writeRaw(const std::string& path, std::string_view bytes) {
    RealModeRegisters r{};
    r.ecx = 0;
    if (!nameCall(0x3C00, path, r)) return false;
    const int handle = static_cast<int>(r.eax & 0xFFFF);
    bool good = true;
    for (std::size_t done = 0; done < bytes.size() && good;) {
        // 40000 bytes go out as 16384, 16384 and 7232.
        const std::size_t piece = std::min<std::size_t>(bytes.size() - done, 16384);
        std::memcpy(transferBuffer(), bytes.data() + done, piece);
        r = {};
        r.eax = 0x4000;
        r.ebx = static_cast<std::uint32_t>(handle);
        r.ecx = static_cast<std::uint32_t>(piece);
        r.ds = transferSegment();
        // On a full disk DOS reports success with a smaller count in AX, so the count is compared
        // too.
        good = dosCall(r) && (r.eax & 0xFFFF) == piece;
        done += piece;
    }
    closeRaw(handle);
    return good;
}

std::string readRaw(const std::string& path) {
    const int handle = openRaw(path, 0x3D00);
    if (handle < 0) return "";
    std::string bytes;
    for (;;) {
        RealModeRegisters r{};
        r.eax = 0x3F00;
        r.ebx = static_cast<std::uint32_t>(handle);
        r.ecx = 16384;
        r.ds = transferSegment();
        // A count of 0 is the end of the file; a read error also ends the loop, and the bytes read
        // so far are returned.
        if (!dosCall(r) || (r.eax & 0xFFFF) == 0) break;
        bytes.append(transferBuffer(), r.eax & 0xFFFF);
    }
    closeRaw(handle);
    return bytes;
}

bool existsRaw(const std::string& path) {
    RealModeRegisters r{};
    return nameCall(0x4300, path, r);
}

bool setAttributes(const std::string& path, int attributes) {
    RealModeRegisters r{};
    r.ecx = static_cast<std::uint32_t>(attributes);
    return nameCall(0x4301, path, r);
}

bool attributeKept(const std::string& path, int attributes) {
    if (!setAttributes(path, attributes)) return false;
    RealModeRegisters r{};
    // The comparison is exact: asked for 1, a file that reads back as 21h counts as not kept.
    const bool kept = nameCall(0x4300, path, r) && (r.ecx & 0x3F) == static_cast<std::uint32_t>(attributes);
    if (!kept) std::printf("  (this DOS does not keep attribute %d on %s)\n", attributes, path.c_str());
    return kept;
}

std::vector<std::string> namesRaw(const std::string& folder, const std::string& pattern) {
    constexpr std::uint32_t dta = 0x3000;
    RealModeRegisters r{};
    r.eax = 0x1A00;
    r.ds = transferSegment();
    r.edx = dta;
    dosCall(r);
    std::vector<std::string> names;
    r = {};
    // Hidden (2), system (4) and folder (10h) entries come in addition to the plain files.
    r.ecx = 0x16;
    bool found = nameCall(0x4E00, folder + "\\" + pattern, r);
    while (found) {
        // The found name lies at 1Eh of the search record: at most 8 + 1 + 3 characters and a
        // zero, 13 bytes.
        const char* name = transferBuffer() + dta + 0x1E;
        names.emplace_back(name, boundedLength(name, 13));
        r = {};
        r.eax = 0x4F00;
        found = dosCall(r);
    }
    return names;
}

void removeTree(const std::string& folder) {
    // The list is complete before the loop starts, so the searches of the nested calls, which
    // reuse the same record, cannot disturb it.
    for (const std::string& name : namesRaw(folder)) {
        if (name == "." || name == "..") continue;
        const std::string path = folder + "\\" + name;
        // DOS refuses to delete a read-only file, so the attributes are cleared first.
        setAttributes(path, 0);
        RealModeRegisters r{};
        if (!nameCall(0x4100, path, r)) removeTree(path);  // a folder
    }
    RealModeRegisters r{};
    // This comes last because DOS removes only an empty folder.
    nameCall(0x3A00, folder, r);
}
