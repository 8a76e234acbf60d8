// The TGA reader: header checks, the decoding table, row order, the run-length
// state that runs across rows, and the colour map.
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "image/tga.h"
#include "image/tga_format.h"

namespace {

// loadTga turns a file into an image in a fixed order: parse the header, check its limits, create
// the image, read the rest of the file into memory, then decode. chooseDecoding maps the header to
// one decoder, and decodePixels instantiates it with a pixel kind that converts one file value.
// RowPlacement hides the file's row order from the decoders. A colour map is read separately and
// handed on only after the pixels are decoded. Once the file is open, failures go through fail,
// which sets the outcome and releases the image and the file.
struct TgaHeader {
    int idLength = 0;
    int colourMapType = 0;
    int imageType = 0;
    int mapFirstEntry = 0;
    int mapLength = 0;
    int mapEntrySize = 0;
    int width = 0;
    int height = 0;
    int pixelDepth = 0;
    int descriptor = 0;
};

// Little-endian and unsigned, so the result is 0 to 65535 and header sizes are never negative.
int u16At(const std::uint8_t* bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

TgaHeader parseHeader(const std::array<std::uint8_t, tga::headerSize>& b) {
    TgaHeader h;
    h.idLength = b[tga::idLengthAt];
    h.colourMapType = b[tga::colourMapTypeAt];
    h.imageType = b[tga::imageTypeAt];
    h.mapFirstEntry = u16At(b.data(), tga::mapFirstEntryAt);
    h.mapLength = u16At(b.data(), tga::mapLengthAt);
    h.mapEntrySize = b[tga::mapEntrySizeAt];
    h.width = u16At(b.data(), tga::widthAt);
    h.height = u16At(b.data(), tga::heightAt);
    h.pixelDepth = b[tga::pixelDepthAt];
    h.descriptor = b[tga::descriptorAt];
    return h;
}

// One file value into one image pixel, per row of the decoding table.
struct Bgra32 {
    // In each kind, outBytes must equal the pixel size of the image loadTga creates for that
    // depth, since the decoders step through the rows by it.
    static constexpr int inBytes = 4, outBytes = 4;
    static void put(std::uint8_t* out, const std::uint8_t* in) { std::memcpy(out, in, 4); }
};
struct Bgr24 {
    static constexpr int inBytes = 3, outBytes = 4;
    static void put(std::uint8_t* out, const std::uint8_t* in) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        // The file value has no alpha, so the pixel is made opaque.
        out[3] = 255;
    }
};
struct Rgb1555 {
    static constexpr int inBytes = 2, outBytes = 2;
    static void put(std::uint8_t* out, const std::uint8_t* in) {
        // Assembled from bytes, so alignment does not matter: file bytes FF 7F give 0x7FFF, which
        // becomes 0xFFDF.
        const std::uint16_t v = tga::rgb1555To565(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
        out[0] = static_cast<std::uint8_t>(v);
        out[1] = static_cast<std::uint8_t>(v >> 8);
    }
};
struct Index8 {
    static constexpr int inBytes = 1, outBytes = 1;
    static void put(std::uint8_t* out, const std::uint8_t* in) { *out = *in; }
};

// Where file row k lands in the image.
struct RowPlacement {
    // A reference, so the ImageInfo must outlive the placement.
    const ImageInfo& info;
    bool topFirst;
    std::uint8_t* row(int k) const {
        // Without the top-first flag the file starts with the bottom row: at height 4, file row 0
        // lands in image row 3.
        const int imageRow = topFirst ? k : info.height - 1 - k;
        return info.pixels + static_cast<std::ptrdiff_t>(imageRow) * info.pitch;
    }
};

// Rows follow each other without padding; decoding stops where the data ends.
template <typename Kind>
void decodeUncompressed(const std::uint8_t* data, std::size_t size, const RowPlacement& place) {
    const int width = place.info.width;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * Kind::inBytes;
    for (int k = 0; k < place.info.height; ++k) {
        const std::size_t start = static_cast<std::size_t>(k) * rowBytes;
        // Must precede the subtraction below, which is unsigned and would wrap.
        if (start >= size) return;
        // Counts whole pixels only. With 10 pixels of 3 bytes per row and 50 bytes of data, row 1
        // starts at 30 and gets 20 / 3 = 6 pixels; the last 2 bytes are ignored.
        const std::size_t available = (size - start) / Kind::inBytes;
        const int pixels = available < static_cast<std::size_t>(width) ? static_cast<int>(available) : width;
        const std::uint8_t* in = data + start;
        std::uint8_t* out = place.row(k);
        for (int x = 0; x < pixels; ++x) Kind::put(out + x * Kind::outBytes, in + x * Kind::inBytes);
        if (pixels < width) return;
    }
}

// One repeat count and one literal count for the whole image, so a packet may
// run across the end of a row; decoding stops where the data ends.
template <typename Kind>
void decodeRunLength(const std::uint8_t* data, std::size_t size, const RowPlacement& place) {
    const int width = place.info.width;
    // pos never passes size, because each advance is checked against the remaining bytes first;
    // the unsigned size - pos below relies on this.
    std::size_t pos = 0;
    int repeatCount = 0;
    int literalCount = 0;
    // Points into data instead of holding a copy, so a run continued on a later row still finds
    // its value.
    const std::uint8_t* repeatValue = nullptr;
    for (int k = 0; k < place.info.height; ++k) {
        std::uint8_t* out = place.row(k);
        int x = 0;
        while (x < width) {
            if (repeatCount != 0) {
                // Clipped to the row: a run of 100 in a row of 64 writes 64 pixels here and leaves
                // 36 for the next row.
                const int n = repeatCount < width - x ? repeatCount : width - x;
                for (int i = 0; i < n; ++i) Kind::put(out + (x + i) * Kind::outBytes, repeatValue);
                x += n;
                repeatCount -= n;
            } else if (literalCount != 0) {
                int n = literalCount < width - x ? literalCount : width - x;
                const std::size_t available = (size - pos) / Kind::inBytes;
                const bool endsHere = available < static_cast<std::size_t>(n);
                // Writes the whole pixels that remain before giving up, so a truncated file still
                // shows what it holds.
                if (endsHere) n = static_cast<int>(available);
                for (int i = 0; i < n; ++i) {
                    Kind::put(out + (x + i) * Kind::outBytes, data + pos);
                    pos += Kind::inBytes;
                }
                if (endsHere) return;
                x += n;
                literalCount -= n;
            } else {
                if (pos >= size) return;
                const int h = data[pos++];
                // The high bit marks a run and the low seven bits hold the count less one: 130
                // repeats one value 3 times, while 2 announces 3 literal pixels.
                if (h >= 128) {
                    // The value must be complete before it is kept, as the repeat branch reads it
                    // without a check.
                    if (size - pos < static_cast<std::size_t>(Kind::inBytes)) return;
                    repeatCount = h - 127;
                    repeatValue = data + pos;
                    pos += Kind::inBytes;
                } else {
                    literalCount = h + 1;
                }
            }
        }
    }
}

enum class Decoding { none, rle32, rle24, raw32, raw24, rle16, raw16, rle8 };

// The first row of the decoding table that matches the header.
Decoding chooseDecoding(const TgaHeader& h) {
    // Decides between the true-colour rows below: 32-bit files need a non-zero alpha bit count and
    // 24-bit files need zero. The 16-bit and 8-bit rows ignore it.
    const bool alpha = (h.descriptor & tga::descriptorAlphaBits) != 0;
    const int type = h.imageType;
    if (h.pixelDepth == 32 && type == tga::typeRleTrueColour && alpha) return Decoding::rle32;
    if (h.pixelDepth == 24 && type == tga::typeRleTrueColour && !alpha) return Decoding::rle24;
    if (h.pixelDepth == 32 && type == tga::typeTrueColour && alpha) return Decoding::raw32;
    if (h.pixelDepth == 24 && type == tga::typeTrueColour && !alpha) return Decoding::raw24;
    if (h.pixelDepth == 16 && type == tga::typeRleTrueColour) return Decoding::rle16;
    if (h.pixelDepth == 16 && type == tga::typeTrueColour) return Decoding::raw16;
    // Both accepted entry sizes hold at least the three colour bytes handOnColourMap copies.
    if (h.pixelDepth == 8 && type == tga::typeRleColourMapped && (h.mapEntrySize == 24 || h.mapEntrySize == 32))
        return Decoding::rle8;
    return Decoding::none;
}

void decodePixels(Decoding decoding, const std::uint8_t* data, std::size_t size, const RowPlacement& place) {
    // Choosing once per image keeps the format test out of the pixel loops.
    switch (decoding) {
        case Decoding::rle32: decodeRunLength<Bgra32>(data, size, place); break;
        case Decoding::rle24: decodeRunLength<Bgr24>(data, size, place); break;
        case Decoding::raw32: decodeUncompressed<Bgra32>(data, size, place); break;
        case Decoding::raw24: decodeUncompressed<Bgr24>(data, size, place); break;
        case Decoding::rle16: decodeRunLength<Rgb1555>(data, size, place); break;
        case Decoding::raw16: decodeUncompressed<Rgb1555>(data, size, place); break;
        case Decoding::rle8: decodeRunLength<Index8>(data, size, place); break;
        case Decoding::none: break;
    }
}

// Entry j of the map (blue, green, red first) goes to palette index first + j:
// into the caller's buffer where it fits, else into the platform palette.
// false, with nothing handed on, when the file could not be read.
bool handOnColourMap(File& file, const TgaHeader& h, Palette* palette) {
    // 3 or 4 bytes, as chooseDecoding admits only 24 and 32 bits; a fourth byte is skipped over,
    // not used.
    const std::size_t entryBytes = static_cast<std::size_t>(h.mapEntrySize / 8);
    std::vector<std::uint8_t> map(static_cast<std::size_t>(h.mapLength) * entryBytes);
    if (map.empty()) return true;
    // The map follows the header and the id field.
    if (!readBytes(file, static_cast<long long>(tga::headerSize) + h.idLength, map.data(), map.size())) return false;
    for (int j = 0; j < h.mapLength; ++j) {
        const std::uint8_t* entry = map.data() + static_cast<std::size_t>(j) * entryBytes;
        const std::size_t k = static_cast<std::size_t>(h.mapFirstEntry) + static_cast<std::size_t>(j);
        if (palette != nullptr) {
            // Tests the entry's last byte, so no entry is written in part: a 768-byte palette
            // accepts k = 255 (byte 767) and drops k = 256.
            if (3 * k + 2 < palette->size()) std::memcpy(palette->data() + 3 * k, entry, 3);
        } else if (k < 256) {
            setPaletteEntry(static_cast<int>(k), entry[2], entry[1], entry[0]);
        }
    }
    return true;
}

// Needs an open file; image may be null when none has been created yet.
ImageBuffer* fail(File& file, ImageBuffer* image, std::uint16_t code, std::string_view text) {
    tga::setOutcome(code, text);
    if (image != nullptr) destroyImage(image);
    closeFile(file);
    return nullptr;
}

}  // namespace

ImageBuffer* loadTga(std::string_view fileName, Palette* palette) {
    tga::setOutcome(0, "");
    File file;
    if (!fileExists(fileName) || openFile(file, fileName, FileMode::binaryRead) != 0) {
        tga::setOutcome(tga::fileNotFound, tga::fileNotFoundText);
        return nullptr;
    }
    std::array<std::uint8_t, tga::headerSize> headerBytes{};
    // A read error (not a short file, whose missing bytes read as 0) must not
    // pass for an image.
    if (!readBytes(file, 0, headerBytes.data(), headerBytes.size()))
        return fail(file, nullptr, tga::fileNotFound, tga::fileNotFoundText);
    const TgaHeader h = parseHeader(headerBytes);

    // Checked before createImage, so an oversized header allocates nothing; a side of exactly 8192
    // passes.
    if (h.width > tga::maxSide || h.height > tga::maxSide) return fail(file, nullptr, tga::tooLarge, tga::tooLargeText);
    long long dataOffset = static_cast<long long>(tga::headerSize) + h.idLength;
    // Skips the map even for true-colour files: an id of 5 bytes and 256 entries of 24 bits put
    // the pixels at 18 + 5 + 768 = 791.
    if (h.colourMapType != 0) dataOffset += static_cast<long long>(h.mapLength) * (h.mapEntrySize / 8);
    if ((h.descriptor & tga::descriptorRightToLeft) != 0)
        return fail(file, nullptr, tga::xInverted, tga::xInvertedText);

    // 24-bit files widen to 32. Other depths also get 32 here, but chooseDecoding rejects them
    // later and the image is destroyed.
    const int depth = h.pixelDepth == 8 ? 8 : h.pixelDepth == 16 ? 16 : 32;
    ImageBuffer* image = createImage(h.width, h.height, std::nullopt, depth);
    // No image for a side of 0 or without a screen: nothing can be decoded.
    if (image == nullptr) return fail(file, nullptr, tga::unsupported, tga::unsupportedText);
    const ImageInfo info = imageInfo(image);

    // Runs to the end of the file, so it may include a footer; the decoders stop once the image is
    // full. It is negative when the header's lengths point past the end.
    const long long dataSize = openFileSize(file) - dataOffset;
    if (dataSize < 0 || static_cast<unsigned long long>(dataSize) > std::numeric_limits<std::size_t>::max())
        return fail(file, image, tga::noBuffer, tga::noBufferText);
    const std::size_t size = static_cast<std::size_t>(dataSize);
    // The nothrow form turns a failed allocation into an error code instead of an exception.
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[size == 0 ? 1 : size]);
    if (!buffer) return fail(file, image, tga::noBuffer, tga::noBufferText);
    if (size != 0 && !readBytes(file, dataOffset, buffer.get(), size))
        return fail(file, image, tga::fileNotFound, tga::fileNotFoundText);

    const Decoding decoding = chooseDecoding(h);
    if (decoding == Decoding::none) return fail(file, image, tga::unsupported, tga::unsupportedText);
    decodePixels(decoding, buffer.get(), size, RowPlacement{info, (h.descriptor & tga::descriptorTopFirst) != 0});
    // Done last, so a file rejected earlier leaves the caller's palette and the platform palette
    // untouched.
    if (decoding == Decoding::rle8 && !handOnColourMap(file, h, palette))
        return fail(file, image, tga::fileNotFound, tga::fileNotFoundText);

    closeFile(file);
    return image;
}
