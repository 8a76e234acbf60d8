// Builds track files, replay files and frame files in the game's layouts for
// the tests and the fuzz seeds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int trackWriterCells = 30;

// Piece and terrain code of every cell (c, r), each at [30 * r + c].
struct TrackLayout {
    std::array<std::uint8_t, trackWriterCells * trackWriterCells> pieces{};
    std::array<std::uint8_t, trackWriterCells * trackWriterCells> terrain{};
    void setPiece(int c, int r, std::uint8_t code) {
        pieces[static_cast<std::size_t>(trackWriterCells * r + c)] = code;
    }
    void setTerrain(int c, int r, std::uint8_t code) {
        terrain[static_cast<std::size_t>(trackWriterCells * r + c)] = code;
    }
};

// The 1802-byte track file: the piece rows, one byte, then the terrain rows
// last row first, one byte.
std::vector<std::uint8_t> encodeTrack(const TrackLayout& layout);

// A replay file: the 4-byte car id, the paint job less 1, and `padding` further bytes.
std::vector<std::uint8_t> encodeReplay(const std::string& carId, int paintJob, std::size_t padding = 16);

// The fields of one frame record that the viewer reads, as stored.
struct FrameFields {
    std::int32_t x = 32768, z = 0, y = 32768;
    std::int16_t yaw = 0, pitch = 0, roll = 0;
};

// A frame file: 2 leading bytes, then one 1120-byte record per entry.
std::vector<std::uint8_t> encodeFrameFile(const std::vector<FrameFields>& frames);

// Writes bytes to a native path with plain standard-library I/O; false on failure.
bool writeFileBytes(const std::string& nativePath, const std::vector<std::uint8_t>& bytes);
