// Small fixtures for the image-file tests: images built from pixel lists, raw
// file bytes, TGA files assembled in code, and a count of the process's open
// files; tests keep their files in a ScratchFolder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/open_handles.h"
#include "tools/scratch_folder.h"

namespace imagetest {

using Bytes = std::vector<std::uint8_t>;

struct ImageDeleter {
    void operator()(ImageBuffer* image) const { destroyImage(image); }
};
using ImagePtr = std::unique_ptr<ImageBuffer, ImageDeleter>;

// Images need an open screen; the headless one serves every test.
inline void ensureScreen() {
    if (screenWidth() == 0) {
        ASSERT_TRUE(openScreen(320, 200));
    }
}

inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::uint8_t* pixelAt(const ImageBuffer* image, int x, int y) {
    const ImageInfo info = imageInfo(image);
    return info.pixels + y * info.pitch + x * info.bytesPerPixel;
}

inline Argb32 pixel32(const ImageBuffer* image, int x, int y) {
    const std::uint8_t* p = pixelAt(image, x, y);
    return static_cast<Argb32>(p[0]) | (static_cast<Argb32>(p[1]) << 8) | (static_cast<Argb32>(p[2]) << 16) |
           (static_cast<Argb32>(p[3]) << 24);
}
inline std::uint16_t pixel16(const ImageBuffer* image, int x, int y) {
    const std::uint8_t* p = pixelAt(image, x, y);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint8_t pixel8(const ImageBuffer* image, int x, int y) { return *pixelAt(image, x, y); }

inline void setPixel32(ImageBuffer* image, int x, int y, Argb32 v) {
    std::uint8_t* p = pixelAt(image, x, y);
    for (int b = 0; b < 4; ++b) p[b] = static_cast<std::uint8_t>(v >> (8 * b));
}
inline void setPixel16(ImageBuffer* image, int x, int y, std::uint16_t v) {
    std::uint8_t* p = pixelAt(image, x, y);
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// An image of the given depth whose pixels, row by row from the top, are
// `pixels` (indexes, RGB565 values or Argb32 values).
inline ImagePtr makeImage(int depth, int width, int height, const std::vector<std::uint32_t>& pixels,
                          std::optional<Argb32> fill = std::nullopt) {
    ImagePtr image(createImage(width, height, fill, depth));
    if (!image) return image;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = pixels[static_cast<std::size_t>(y * width + x)];
            if (depth == 32) setPixel32(image.get(), x, y, v);
            if (depth == 16) setPixel16(image.get(), x, y, static_cast<std::uint16_t>(v));
            if (depth == 8) *pixelAt(image.get(), x, y) = static_cast<std::uint8_t>(v);
        }
    }
    return image;
}

// Every pixel value of an image, row by row from the top.
inline std::vector<std::uint32_t> pixelsOf(const ImageBuffer* image) {
    const ImageInfo info = imageInfo(image);
    std::vector<std::uint32_t> values;
    for (int y = 0; y < info.height; ++y) {
        for (int x = 0; x < info.width; ++x) {
            if (info.bytesPerPixel == 4) values.push_back(pixel32(image, x, y));
            if (info.bytesPerPixel == 2) values.push_back(pixel16(image, x, y));
            if (info.bytesPerPixel == 1) values.push_back(pixel8(image, x, y));
        }
    }
    return values;
}

// The header fields of a TGA file built in code.
struct TgaFields {
    std::uint8_t idLength = 0;
    std::uint8_t colourMapType = 0;
    std::uint8_t imageType = 2;
    std::uint16_t mapFirst = 0;
    std::uint16_t mapLength = 0;
    std::uint8_t mapEntrySize = 0;
    std::uint16_t width = 1;
    std::uint16_t height = 1;
    std::uint8_t pixelDepth = 24;
    std::uint8_t descriptor = 0;
};

inline Bytes tgaHeader(const TgaFields& f) {
    return {f.idLength,
            f.colourMapType,
            f.imageType,
            static_cast<std::uint8_t>(f.mapFirst),
            static_cast<std::uint8_t>(f.mapFirst >> 8),
            static_cast<std::uint8_t>(f.mapLength),
            static_cast<std::uint8_t>(f.mapLength >> 8),
            f.mapEntrySize,
            0,
            0,
            0,
            0,
            static_cast<std::uint8_t>(f.width),
            static_cast<std::uint8_t>(f.width >> 8),
            static_cast<std::uint8_t>(f.height),
            static_cast<std::uint8_t>(f.height >> 8),
            f.pixelDepth,
            f.descriptor};
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Open file descriptors of the process, or -1 where the system does not list them.
inline int openFileCount() { return openHandleCount(); }

}  // namespace imagetest
