// The generated glyph tables of the 256 code page 437 characters (top row
// first, bit 7 the leftmost pixel); see tools/make_font_tables.py.
#pragma once

#include <cstdint>

extern const std::uint8_t font8x16[256][16];
extern const std::uint8_t font8x8[256][8];
