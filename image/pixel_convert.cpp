// The pixel-format converters: one walk over the rows, one rule per pixel.
#include "image/pixel_convert.h"

#include <cstdlib>

#include "platform/common/text_rules.h"

namespace {

// Each converter hands its pixel sizes and a per-pixel lambda to convertImage, which checks the
// source, creates the target and walks both images. The palette converters check the palette size
// first, because their lambdas index it without bounds checks. Pixels are read and written lowest
// byte first, so a 32-bit pixel lies in memory as blue, green, red, alpha, the same colour order
// as a palette entry.
constexpr std::size_t paletteBytes = 3 * 256;
constexpr Argb32 opaqueBlack = 0xFF000000;

std::uint32_t load32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void store32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}
std::uint16_t load16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void store16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Makes the target and applies `convert` (source pixel address, target pixel
// address) to every pixel, row by row, leaving the padding alone.
template <typename Convert>
ImageBuffer* convertImage(const ImageBuffer* source, int sourceBytes, int targetDepth, Argb32 fill, Convert convert) {
    if (source == nullptr) return nullptr;
    const ImageInfo from = imageInfo(source);
    // The lambdas read sourceBytes bytes per pixel unchecked, so a source of another pixel size
    // must stop here.
    if (from.bytesPerPixel != sourceBytes || from.pixels == nullptr) return nullptr;
    ImageBuffer* target = createImage(from.width, from.height, fill, targetDepth);
    if (target == nullptr) return nullptr;
    const ImageInfo to = imageInfo(target);
    const int targetBytes = targetDepth / 8;
    for (int r = 0; r < from.height; ++r) {
        // Source and target rows may be padded differently, so each address uses its own pitch.
        const std::uint8_t* in = from.pixels + static_cast<std::ptrdiff_t>(r) * from.pitch;
        std::uint8_t* out = to.pixels + static_cast<std::ptrdiff_t>(r) * to.pitch;
        for (int x = 0; x < from.width; ++x) convert(in + x * sourceBytes, out + x * targetBytes);
    }
    return target;
}

}  // namespace

ImageBuffer* convert16To32(const ImageBuffer* source) {
    return convertImage(source, 2, 32, opaqueBlack, [](const std::uint8_t* in, std::uint8_t* out) {
        const std::uint32_t v = load16(in);
        // Scaling leaves the low bits 0: 0x8218 splits into 16, 16 and 24, giving red 128, green
        // 64, blue 192, stored as 0xFF8040C0.
        const std::uint32_t red = (v >> 11) * 8, green = ((v >> 5) & 63) * 4, blue = (v & 31) * 8;
        store32(out, 0xFF000000u | (red << 16) | (green << 8) | blue);
    });
}

ImageBuffer* convert32To16(const ImageBuffer* source) {
    return convertImage(source, 4, 16, opaqueBlack, [](const std::uint8_t* in, std::uint8_t* out) {
        const std::uint32_t c = load32(in);
        // Each shift moves a channel's top bits to their RGB565 place and the mask clears its
        // neighbours: 0xFF8040C0 gives 0x8000 | 0x0200 | 0x0018 = 0x8218.
        store16(out, static_cast<std::uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F)));
    });
}

ImageBuffer* convert8To32(const ImageBuffer* source, const Palette& palette) {
    if (palette.size() < paletteBytes) return nullptr;
    const std::uint8_t* entries = palette.data();
    return convertImage(source, 1, 32, opaqueBlack, [entries](const std::uint8_t* in, std::uint8_t* out) {
        // Index 255 reads bytes 765 to 767, the last ones the size check guarantees.
        const std::uint8_t* e = entries + 3 * *in;
        out[0] = e[0];
        out[1] = e[1];
        out[2] = e[2];
        out[3] = 255;
    });
}

ImageBuffer* convert32To8(const ImageBuffer* source, const Palette& palette) {
    if (palette.size() < paletteBytes) return nullptr;
    const std::uint8_t* entries = palette.data();
    return convertImage(source, 4, 8, 0, [entries](const std::uint8_t* in, std::uint8_t* out) {
        const int blue = in[0], green = in[1], red = in[2];
        int best = 800;  // above the largest distance, 765, so entry 0 is always taken first
        int bestIndex = 0;
        for (int k = 0; k < 256; ++k) {
            const std::uint8_t* e = entries + 3 * k;
            const int distance = std::abs(e[2] - red) + std::abs(e[1] - green) + std::abs(e[0] - blue);
            // Strictly less, so a later entry at the same distance does not replace an earlier
            // one.
            if (distance < best) {
                best = distance;
                bestIndex = k;
            }
        }
        *out = static_cast<std::uint8_t>(bestIndex);
    });
}

Palette makePalette332() {
    Palette palette(paletteBytes);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 8; ++j) {
            for (int k = 0; k < 8; ++k) {
                // Blue takes index bits 6-7, green bits 3-5, red bits 0-2: i = 1, j = 3, k = 2 is
                // entry 90 with blue 85, green 109, red 73. Step 7 gives 254.8, which rounds to
                // 255 and still fits a byte.
                std::uint8_t* e = palette.data() + 3 * (64 * i + 8 * j + k);
                e[0] = static_cast<std::uint8_t>(85 * i);
                e[1] = static_cast<std::uint8_t>(roundToInt(36.4 * j));
                e[2] = static_cast<std::uint8_t>(roundToInt(36.4 * k));
            }
        }
    }
    return palette;
}
