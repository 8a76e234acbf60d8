// The TGA run-length encoder: one image row into run and literal packets.
#pragma once

#include <cstdint>
#include <vector>

// How a row's pixels are read from the image and written to the file.
enum class TgaPixelOutput {
    index8,        // 1-byte palette indexes, written as they are
    rgb565As1555,  // 16-bit RGB565, written as 1-5-5-5 with the attribute bit set
    argb32AsBgr,   // 32-bit Argb32 (runs compare alpha too), written as blue, green, red
    argb32AsBgra,  // 32-bit Argb32, written as blue, green, red, alpha
};

// Appends the packets of one row of `width` pixels (nothing for width <= 0):
// runs of 2 to 128 equal pixels, literals of 1 to 128; no packet leaves the row.
void encodeRow(const std::uint8_t* row, int width, TgaPixelOutput output, std::vector<std::uint8_t>& out);

// The most bytes encodeRow can append for a row of `width` pixels.
std::size_t maxEncodedRowSize(int width, TgaPixelOutput output);
