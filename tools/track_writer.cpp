// Builds track files, replay files and frame files in the game's layouts.
#include "tools/track_writer.h"

#include <fstream>

namespace {

// Lays out track, replay and frame files as byte vectors in memory, which writeFileBytes can then
// store. Tracks and replays are built by appending in file order, while frame files are allocated
// whole and patched at fixed offsets.
constexpr std::size_t recordSize = 1120;

// Stores the low bytes of value, lowest first, over bytes that must already exist; bytes may be at
// most 4, the width of value.
void put(std::vector<std::uint8_t>& out, std::size_t offset, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> encodeTrack(const TrackLayout& layout) {
    std::vector<std::uint8_t> out(layout.pieces.begin(), layout.pieces.end());
    out.push_back(0xEE);  // not read
    for (int k = 0; k < trackWriterCells; ++k) {
        // Terrain row 29 comes first, so cell (0, 0) lands at offset 901 + 870 = 1771.
        const int row = trackWriterCells - 1 - k;
        const auto first = layout.terrain.begin() + trackWriterCells * row;
        out.insert(out.end(), first, first + trackWriterCells);
    }
    out.push_back(0xEE);  // not read
    return out;
}

std::vector<std::uint8_t> encodeReplay(const std::string& carId, int paintJob, std::size_t padding) {
    // The zeros pad a short id, and characters past the fourth are dropped.
    std::vector<std::uint8_t> out(4, 0);
    for (std::size_t i = 0; i < 4 && i < carId.size(); ++i) out[i] = static_cast<std::uint8_t>(carId[i]);
    out.push_back(static_cast<std::uint8_t>(paintJob - 1));
    out.insert(out.end(), padding, 0x5A);
    return out;
}

std::vector<std::uint8_t> encodeFrameFile(const std::vector<FrameFields>& frames) {
    // Bytes that no put() overwrites keep 0x11, the two leading ones included. An empty list gives
    // just those two.
    std::vector<std::uint8_t> out(2 + recordSize * frames.size(), 0x11);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const std::size_t at = 2 + recordSize * f;
        const FrameFields& v = frames[f];
        // The height z is stored between x and y. In the second record x starts at 2 + 1120 + 338
        // = 1460.
        put(out, at + 338, static_cast<std::uint32_t>(v.x), 4);
        put(out, at + 342, static_cast<std::uint32_t>(v.z), 4);
        put(out, at + 346, static_cast<std::uint32_t>(v.y), 4);
        put(out, at + 362, static_cast<std::uint16_t>(v.yaw), 2);
        put(out, at + 364, static_cast<std::uint16_t>(v.pitch), 2);
        put(out, at + 366, static_cast<std::uint16_t>(v.roll), 2);
    }
    return out;
}

bool writeFileBytes(const std::string& nativePath, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(nativePath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
