// Reading and writing single pixels of an image at any of its depths, and the
// rectangle of an image that the clip leaves drawable.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Argb32 reduced to RGB565 by keeping the top 5, 6 and 5 bits.
constexpr std::uint16_t toRgb565(Argb32 colour) {
    return static_cast<std::uint16_t>(((colour >> 8) & 0xF800) | ((colour >> 5) & 0x07E0) | ((colour >> 3) & 0x001F));
}

// Writes the colour at (x, y), which must lie inside the image: Argb32 at 32
// bits, RGB565 at 16, the low byte at 8.
inline void storePixel(ImageBuffer& image, int x, int y, Argb32 colour) {
    std::uint8_t* p = image.pixels + static_cast<std::ptrdiff_t>(y) * image.pitch +
                      static_cast<std::ptrdiff_t>(x) * image.bytesPerPixel;
    switch (image.bytesPerPixel) {
        case 4:
            p[0] = static_cast<std::uint8_t>(colour);
            p[1] = static_cast<std::uint8_t>(colour >> 8);
            p[2] = static_cast<std::uint8_t>(colour >> 16);
            p[3] = static_cast<std::uint8_t>(colour >> 24);
            break;
        case 2: {
            const std::uint16_t value = toRgb565(colour);
            p[0] = static_cast<std::uint8_t>(value);
            p[1] = static_cast<std::uint8_t>(value >> 8);
            break;
        }
        default: p[0] = static_cast<std::uint8_t>(colour); break;
    }
}

// The stored value at (x, y), which must lie inside the image.
inline Argb32 loadPixel(const ImageBuffer& image, int x, int y) {
    const std::uint8_t* p = image.pixels + static_cast<std::ptrdiff_t>(y) * image.pitch +
                            static_cast<std::ptrdiff_t>(x) * image.bytesPerPixel;
    switch (image.bytesPerPixel) {
        case 4:
            return static_cast<Argb32>(p[0]) | (static_cast<Argb32>(p[1]) << 8) | (static_cast<Argb32>(p[2]) << 16) |
                   (static_cast<Argb32>(p[3]) << 24);
        case 2: return static_cast<Argb32>(p[0]) | (static_cast<Argb32>(p[1]) << 8);
        default: return p[0];
    }
}

// Inclusive bounds; empty when left > right or top > bottom.
struct PixelRect {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool contains(long long x, long long y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool empty() const { return left > right || top > bottom; }
};

// The clip intersected with the image's bounds.
PixelRect drawableRect(const ImageBuffer& image);
// A real coordinate to the nearest pixel, halves away from zero; values far
// outside any image are pinned to +-2^29 so later arithmetic cannot overflow.
long long toPixel(double value);
