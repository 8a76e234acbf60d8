// Writes files in the game's resource layout.
#include "tools/resource_writer.h"

#include <fstream>

namespace {
// Low byte first, whatever the machine's own byte order: 0x1234 is written as 34 12. Bits above
// the 16th are dropped.
void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
}  // namespace

std::vector<std::uint8_t> encodeResourceFile(const std::vector<Resource>& resources) {
    std::vector<std::uint8_t> out;
    std::uint32_t dataSize = 0;
    for (const Resource& r : resources) dataSize += static_cast<std::uint32_t>(r.data.size());
    const auto n = static_cast<std::uint32_t>(resources.size());
    // The length counts itself: 4 bytes of length and 2 of count make the 6, and each resource
    // adds a 4-byte name and a 4-byte offset. Two resources of 11 and 48 bytes give 6 + 16 + 59 =
    // 81.
    put32(out, 6 + 8 * n + dataSize);
    put16(out, n);
    // Each name takes exactly 4 bytes: a shorter one is padded with zeros, a longer one is cut.
    for (const Resource& r : resources)
        for (int i = 0; i < 4; ++i)
            out.push_back(i < static_cast<int>(r.name.size()) ? static_cast<std::uint8_t>(r.name[i]) : 0);
    // Offsets count from the start of the data area, not of the file; with sizes 11 and 48 they
    // are 0 and 11. The data must therefore follow in the same order and without gaps.
    std::uint32_t offset = 0;
    for (const Resource& r : resources) {
        put32(out, offset);
        offset += static_cast<std::uint32_t>(r.data.size());
    }
    for (const Resource& r : resources) out.insert(out.end(), r.data.begin(), r.data.end());
    return out;
}

bool writeResourceFile(const std::string& nativePath, const std::vector<Resource>& resources) {
    const std::vector<std::uint8_t> bytes = encodeResourceFile(resources);
    std::ofstream file(nativePath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
