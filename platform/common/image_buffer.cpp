// Image buffers: creation with the pitch and fill rules, destruction and the
// information query.
#include <cstring>
#include <new>

#include "platform/common/common_state.h"
#include "platform/common/pixels.h"

namespace {

// Makes and frees pixel buffers whose rows are padded to 16 bytes. createImage turns a depth into
// bytes per pixel and leaves the checks, allocation and filling to newImage; a depth not listed
// here becomes 0, which newImage refuses with nullptr. destroyImage spares the screen's surface
// and passes other images to freeImage.
int bytesPerPixelOfDepth(int depth) {
    switch (depth) {
        case 0:
        case 32: return 4;
        case 16: return 2;
        case 8: return 1;
        default: return 0;
    }
}

}  // namespace

ImageBuffer* newImage(int width, int height, int bytesPerPixel, Argb32 fill, bool keyFill) {
    if (bytesPerPixel != 1 && bytesPerPixel != 2 && bytesPerPixel != 4) return nullptr;
    if (width <= 0 || height <= 0 || width > maxImageSide || height > maxImageSide) return nullptr;
    // Rounds the row up to a multiple of 16 bytes: 10 pixels of 2 bytes take 20, so the pitch is
    // 32.
    const int pitch = (width * bytesPerPixel + 15) / 16 * 16;
    // Multiplied as long long, so the size cannot overflow an int before the limit is checked.
    const long long size = static_cast<long long>(pitch) * height;
    if (size > maxImageBytes) return nullptr;
    auto* pixels = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)];
    if (!pixels) return nullptr;
    auto* image = new (std::nothrow) ImageBuffer{bytesPerPixel, width, height, pitch, pixels};
    if (!image) {
        delete[] pixels;
        return nullptr;
    }
    if (keyFill) fill = bytesPerPixel == 4 ? keyColour : bytesPerPixel == 2 ? 0xFFFF00FF : keyColour8;
    // One row pattern of the pitch's length, then copied to every row: the
    // padding bytes carry the fill too.
    std::uint8_t pattern[4] = {};
    if (bytesPerPixel == 4) {
        // Lowest byte first: a fill of 0x11223344 is stored as 44 33 22 11.
        for (int i = 0; i < 4; ++i) pattern[i] = static_cast<std::uint8_t>(fill >> (8 * i));
    } else if (bytesPerPixel == 2) {
        const std::uint16_t value = toRgb565(fill);
        pattern[0] = static_cast<std::uint8_t>(value);
        pattern[1] = static_cast<std::uint8_t>(value >> 8);
    } else {
        pattern[0] = static_cast<std::uint8_t>(fill);
    }
    for (int i = 0; i < pitch; ++i) pixels[i] = pattern[i % bytesPerPixel];
    for (int row = 1; row < height; ++row) std::memcpy(pixels + static_cast<std::size_t>(row) * pitch, pixels, pitch);
    return image;
}

void freeImage(ImageBuffer* image) {
    if (!image) return;
    // The entry is keyed by the image's address, which a later allocation may get again, so it
    // must go with the image.
    commonState().lineEnds.erase(image);
    delete[] image->pixels;
    delete image;
}

ImageBuffer* createImage(int width, int height, std::optional<Argb32> colour, int depth) {
    if (!commonState().surface) return nullptr;
    const int bytesPerPixel = bytesPerPixelOfDepth(depth);
    // Without a colour the key fill is used, and the 0 passed here is overwritten.
    return newImage(width, height, bytesPerPixel, colour.value_or(0), !colour.has_value());
}

void destroyImage(ImageBuffer* image) {
    // The screen's surface belongs to the screen, never to a caller.
    if (image == commonState().surface) return;
    freeImage(image);
}

ImageInfo imageInfo(const ImageBuffer* image) {
    if (!image) return {};
    return {image->width, image->height, image->bytesPerPixel, image->pitch, image->pixels};
}
