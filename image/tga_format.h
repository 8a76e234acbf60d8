// The TGA layout constants, error codes and texts, and the 16-bit pixel
// conversions shared by the reader and the writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tga {

constexpr std::size_t headerSize = 18;
// Header field offsets.
constexpr std::size_t idLengthAt = 0;
constexpr std::size_t colourMapTypeAt = 1;
constexpr std::size_t imageTypeAt = 2;
constexpr std::size_t mapFirstEntryAt = 3;
constexpr std::size_t mapLengthAt = 5;
constexpr std::size_t mapEntrySizeAt = 7;
constexpr std::size_t widthAt = 12;
constexpr std::size_t heightAt = 14;
constexpr std::size_t pixelDepthAt = 16;
constexpr std::size_t descriptorAt = 17;

constexpr std::uint8_t typeTrueColour = 2;
constexpr std::uint8_t typeRleColourMapped = 9;
constexpr std::uint8_t typeRleTrueColour = 10;

constexpr std::uint8_t descriptorAlphaBits = 0x0F;
constexpr std::uint8_t descriptorRightToLeft = 0x10;
constexpr std::uint8_t descriptorTopFirst = 0x20;

constexpr int maxSide = 8192;

// 8 bytes of zero offsets, the signature and a final zero.
constexpr std::size_t footerSize = 26;
constexpr std::string_view signature = "TRUEVISION-XFILE.";

constexpr std::uint16_t noImage = 101;
constexpr std::uint16_t wrongDepth = 102;
constexpr std::uint16_t cannotCreate = 103;
constexpr std::uint16_t fileNotFound = 201;
constexpr std::uint16_t tooLarge = 202;
constexpr std::uint16_t xInverted = 203;
constexpr std::uint16_t noBuffer = 204;
constexpr std::uint16_t unsupported = 205;

constexpr std::string_view noImageText = "No image in buffer";
constexpr std::string_view wrongDepth32Text = "Not a 32bit image. Unsupported";
constexpr std::string_view wrongDepth8Text = "Not a 8bit image. Unsupported";
constexpr std::string_view wrongDepth16Text = "Not a 16bit image. Unsupported";
constexpr std::string_view cannotCreateText = "Failed to create image file";
constexpr std::string_view fileNotFoundText = "File not found";
constexpr std::string_view tooLargeText = "Image is too large";
constexpr std::string_view xInvertedText = "Format not supported: X axis is inverted";
constexpr std::string_view noBufferText = "Could not allocate a buffer to decompress image";
constexpr std::string_view unsupportedText = "Unsupported format";

// Sets the outcome that tgaErrorCode and tgaErrorText report; (0, "") is success.
void setOutcome(std::uint16_t code, std::string_view text);

// 1-5-5-5 (attribute bit dropped) to RGB565; the lowest green bit becomes 0.
constexpr std::uint16_t rgb1555To565(std::uint16_t v) {
    return static_cast<std::uint16_t>(((v * 2) & 0xFFC0) | (v & 0x1F));
}
// RGB565 to 1-5-5-5 with the attribute bit set; the lowest green bit is dropped.
constexpr std::uint16_t rgb565To1555(std::uint16_t v) {
    return static_cast<std::uint16_t>(((v >> 1) & 0x7FE0) | (v & 0x1F) | 0x8000);
}

}  // namespace tga
