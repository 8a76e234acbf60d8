// The game's little-endian fields and the directory of its resource files,
// shared by the shape loaders and the car-name reader.
#pragma once

#include <cstdint>
#include <optional>

inline std::uint16_t read16(const std::uint8_t* bytes) { return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8); }

inline std::int16_t readSigned16(const std::uint8_t* bytes) { return static_cast<std::int16_t>(read16(bytes)); }

inline std::uint32_t read32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline std::int32_t readSigned32(const std::uint8_t* bytes) { return static_cast<std::int32_t>(read32(bytes)); }

// A resource file: a signed 16-bit count at byte 4, then that many 4-byte
// names, as many 32-bit offsets, and the data area the offsets count from.
constexpr long long resourceCountOffset = 4;
constexpr long long resourceNamesOffset = 6;
constexpr int resourceNameSize = 4;

// Where the parts of one file's directory lie, from its count as stored: a
// count of 0x8000 or more is negative, and the positions follow from it all the same.
struct ResourceDirectory {
    long long count = 0;

    // The position of name `slot` (0-based).
    long long namePosition(long long slot) const { return resourceNamesOffset + resourceNameSize * slot; }
    // The position of the offset of resource `slot` (0-based).
    long long offsetPosition(long long slot) const { return resourceNamesOffset + 4 * count + 4 * slot; }
    // The position of the data at `offset` of the data area.
    long long dataPosition(std::uint32_t offset) const { return resourceNamesOffset + 8 * count + offset; }
};

// The directory whose count is stored in these two bytes (those at resourceCountOffset).
inline ResourceDirectory resourceDirectory(const std::uint8_t* countBytes) { return {readSigned16(countBytes)}; }

// The position of resource `slot`'s data, its offset read with `readAt(position,
// destination, count)`, which returns whether it could read; none when it could not.
template <typename ReadAt>
std::optional<long long> resourceDataStart(const ResourceDirectory& directory, long long slot, ReadAt&& readAt) {
    std::uint8_t offset[4] = {0, 0, 0, 0};
    if (!readAt(directory.offsetPosition(slot), offset, sizeof offset)) return std::nullopt;
    return directory.dataPosition(read32(offset));
}
