// Checksums of rendered car icons and their 480 x 320 frames, for a fixed set
// of cars: the sample game folder's and a few hundred generated ones of 65 to
// 400 triangles, at every paint job. A committed table of them pins the
// renderer's pixels; the icon_checksums tool writes the table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct IconChecksum {
    std::string car;  // "sample/<file>" or "generated/<number>"
    int paintJob = 1;
    std::uint64_t frame = 0;  // FNV-1a of the frame's pixels, row by row
    std::uint64_t icon = 0;   // the same of the 60 x 40 icon's
};

// Renders every car of the set at each of its paint jobs (the screen must be
// open); empty when the cars cannot be written to a scratch folder.
std::vector<IconChecksum> renderIconChecksums(const std::string& dataFolder);
// One table line: car, paint job and both checksums in hexadecimal.
std::string iconChecksumLine(const IconChecksum& checksum);
