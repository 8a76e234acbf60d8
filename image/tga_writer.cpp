// The TGA writers: header, optional colour map, run-length-encoded rows bottom
// row first, and the version 2.0 footer.
#include <array>

#include "image/rle_encoder.h"
#include "image/tga.h"
#include "image/tga_format.h"

namespace {

using Header = std::array<std::uint8_t, tga::headerSize>;

// The header's u16 fields are little-endian.
void putU16(Header& header, std::size_t at, int value) {
    header[at] = static_cast<std::uint8_t>(value & 0xFF);
    header[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

Header makeHeader(const ImageInfo& info, std::uint8_t imageType, std::uint8_t pixelDepth, std::uint8_t descriptor) {
    Header header{};
    header[tga::imageTypeAt] = imageType;
    putU16(header, tga::widthAt, info.width);
    putU16(header, tga::heightAt, info.height);
    header[tga::pixelDepthAt] = pixelDepth;
    header[tga::descriptorAt] = descriptor;
    return header;
}

// The common checks of every writer; false (outcome set) when nothing may be written.
bool checkImage(const ImageBuffer* image, int bytesPerPixel, std::string_view wrongDepthText, ImageInfo& info) {
    tga::setOutcome(0, "");
    if (image == nullptr) {
        tga::setOutcome(tga::noImage, tga::noImageText);
        return false;
    }
    info = imageInfo(image);
    if (info.bytesPerPixel != bytesPerPixel || info.pixels == nullptr) {
        tga::setOutcome(tga::wrongDepth, wrongDepthText);
        return false;
    }
    return true;
}

// Encodes the header, the colour map, the rows and the footer into one
// buffer and writes it as the whole file, which appears only when it is
// whole (an icon cache needs no sync). False, with the outcome set, when it
// could not be written.
bool writeTgaFile(std::string_view fileName, const Header& header, const std::vector<std::uint8_t>& colourMap,
                  const ImageInfo& info, TgaPixelOutput output) {
    std::vector<std::uint8_t> file;
    file.reserve(header.size() + colourMap.size() +
                 maxEncodedRowSize(info.width, output) * static_cast<std::size_t>(info.height) + tga::footerSize);
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), colourMap.begin(), colourMap.end());
    for (int k = 0; k < info.height; ++k) {
        const int row = info.height - 1 - k;
        encodeRow(info.pixels + static_cast<std::ptrdiff_t>(row) * info.pitch, info.width, output, file);
    }
    file.resize(file.size() + 8);  // no extension area, no developer directory
    file.insert(file.end(), tga::signature.begin(), tga::signature.end());
    file.push_back(0);
    if (!writeWholeFile(fileName, file.data(), file.size(), false)) {
        tga::setOutcome(tga::cannotCreate, tga::cannotCreateText);
        return false;
    }
    return true;
}

// True when some pixel's alpha byte is not 255.
bool anyTranslucentPixel(const ImageInfo& info) {
    for (int r = 0; r < info.height; ++r) {
        const std::uint8_t* row = info.pixels + static_cast<std::ptrdiff_t>(r) * info.pitch;
        // One AND over the row's alpha bytes, which the compiler can vectorise.
        std::uint8_t all = 255;
        for (int x = 0; x < info.width; ++x) all &= row[4 * x + 3];
        if (all != 255) return true;
    }
    return false;
}

constexpr int maxMapEntries = 0xFFFF;  // the header's u16 map length

}  // namespace

bool saveTga(std::string_view fileName, const ImageBuffer* image) { return saveTga32(fileName, image); }

bool saveTga32(std::string_view fileName, const ImageBuffer* image) {
    ImageInfo info;
    if (!checkImage(image, 4, tga::wrongDepth32Text, info)) return false;
    const bool alpha = anyTranslucentPixel(info);
    const Header header = makeHeader(info, tga::typeRleTrueColour, alpha ? 32 : 24, alpha ? 8 : 0);
    return writeTgaFile(fileName, header, {}, info, alpha ? TgaPixelOutput::argb32AsBgra : TgaPixelOutput::argb32AsBgr);
}

bool saveTga8(std::string_view fileName, const ImageBuffer* image, const Palette& palette) {
    ImageInfo info;
    if (!checkImage(image, 1, tga::wrongDepth8Text, info)) return false;
    std::vector<std::uint8_t> colourMap;
    if (palette.empty()) {
        colourMap.reserve(3 * 256);
        for (int index = 0; index < 256; ++index) {
            const PaletteEntry entry = getPaletteEntry(index);
            colourMap.insert(colourMap.end(), {entry.blue, entry.green, entry.red});
        }
    } else {
        // Only whole entries, and no more than the header can count, so the
        // map length always matches the bytes written.
        std::size_t entries = palette.size() / 3;
        if (entries > maxMapEntries) entries = maxMapEntries;
        colourMap.assign(palette.begin(), palette.begin() + static_cast<std::ptrdiff_t>(3 * entries));
    }
    Header header = makeHeader(info, tga::typeRleColourMapped, 8, 0);
    header[tga::colourMapTypeAt] = 1;
    putU16(header, tga::mapLengthAt, static_cast<int>(colourMap.size() / 3));
    header[tga::mapEntrySizeAt] = 24;
    return writeTgaFile(fileName, header, colourMap, info, TgaPixelOutput::index8);
}

bool saveTga16(std::string_view fileName, const ImageBuffer* image) {
    ImageInfo info;
    if (!checkImage(image, 2, tga::wrongDepth16Text, info)) return false;
    const Header header = makeHeader(info, tga::typeRleTrueColour, 16, 0);
    return writeTgaFile(fileName, header, {}, info, TgaPixelOutput::rgb565As1555);
}
