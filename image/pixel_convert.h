// Conversions between the 8-bit (palette index), 16-bit (RGB565) and 32-bit
// (Argb32) image buffers, and a fixed 3-3-2 palette.
#pragma once

#include "image/tga.h"
#include "platform/platform.h"

// Each converter returns a new image of the source's size owned by the caller,
// or nullptr when the source is missing or of another pixel size, the palette
// holds fewer than 256 entries, or no image can be created (no screen open).

// Alpha 255; each channel's low bits stay 0 (31 becomes 248, 63 becomes 252).
ImageBuffer* convert16To32(const ImageBuffer* source);
// The top 5, 6 and 5 bits of red, green and blue; alpha dropped.
ImageBuffer* convert32To16(const ImageBuffer* source);
// Each index p becomes palette entry p with alpha 255.
ImageBuffer* convert8To32(const ImageBuffer* source, const Palette& palette);
// Each pixel becomes the index of the nearest entry (sum of the channel
// differences, alpha ignored), the lowest index on ties.
ImageBuffer* convert32To8(const ImageBuffer* source, const Palette& palette);
// 768 bytes: entry 64i + 8j + k has blue 85i, green and red 36.4j and 36.4k rounded.
Palette makePalette332();
