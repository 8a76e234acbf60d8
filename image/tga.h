// Reading and writing Truevision TGA files as image buffers, and the outcome of
// the last call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// 3 bytes per entry in the order blue, green, red; entry i at byte 3i.
using Palette = std::vector<std::uint8_t>;

// The outcome of the last loadTga or save call: 0 and "" on success, else
// 101-103 (writers) or 201-205 (reader) and its message.
std::uint16_t tgaErrorCode();
const std::string& tgaErrorText();

// Reads a TGA file of 16, 24 or 32 bits (uncompressed or run-length encoded)
// or 8 bits colour-mapped run-length encoded into a new image owned by the
// caller (1, 2 or 4 bytes per pixel); nullptr on failure. A colour map goes
// into `palette` (entries beyond its size are dropped) or, without one, into
// the platform palette. Pixels the file does not reach keep the key colour.
ImageBuffer* loadTga(std::string_view fileName, Palette* palette = nullptr);

// The writers create or replace the file in one write, and it takes its name
// only when whole: true when it was written, else the outcome says why and
// the old file, or none, stays as it was.

// Writes a 32-bit image with saveTga32; the entry point of the rest of the program.
bool saveTga(std::string_view fileName, const ImageBuffer* image);
// Run-length-encoded true colour: 32 bits with 8 alpha bits when any pixel is
// not fully opaque, else 24 bits.
bool saveTga32(std::string_view fileName, const ImageBuffer* image);
// Run-length-encoded colour-mapped: the map is `palette` (whole entries) or,
// when it is empty, the 256 entries of the platform palette.
bool saveTga8(std::string_view fileName, const ImageBuffer* image, const Palette& palette = {});
// Run-length-encoded 16 bits: RGB565 stored as 1-5-5-5 with the attribute bit set.
bool saveTga16(std::string_view fileName, const ImageBuffer* image);
