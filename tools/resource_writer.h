// Writes files in the game's resource layout (a count, 4-byte names, 32-bit
// offsets, a data area); used by the sample-car generator and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Resource {
    std::string name;  // 4 characters
    std::vector<std::uint8_t> data;
};

// The whole file as bytes: 4 bytes of total length, a 16-bit count, the names,
// the offsets, then each resource's data in order.
std::vector<std::uint8_t> encodeResourceFile(const std::vector<Resource>& resources);
// Writes the encoded file with plain standard-library I/O; false on failure.
bool writeResourceFile(const std::string& nativePath, const std::vector<Resource>& resources);
