// The TGA reader and writers against ImageMagick: files that ImageMagick writes
// read as ImageMagick decodes them, and ImageMagick decodes what we write.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "image/tga.h"
#include "tests/image/image_test_helpers.h"

using namespace imagetest;

namespace {

// The real ImageMagick, never a stand-in earlier on PATH.
const std::string convertProgram = "/usr/bin/convert";

// Gives each test a scratch folder and two ways to run the external program: converting one file
// to another, and decoding a file to plain RGBA bytes. One test lets ImageMagick write TGA files
// and compares loadTga with ImageMagick's own decoding; the other saves with our writers and
// compares that decoding with the source pixels. Files in the folder are overwritten from case to
// case, so a result has to be read into memory before the next run. A missing program fails the
// test in SetUp, before its body starts.
class TgaImageMagick : public ::testing::Test {
protected:
    void SetUp() override {
        ensureScreen();
        ASSERT_TRUE(std::filesystem::exists(convertProgram)) << "ImageMagick is needed (Debian imagemagick)";
    }

    // Runs convert on two files of our temporary folder; true on success.
    bool convert(const std::string& from, const std::string& options, const std::string& to) {
        // File names are quoted for the shell, while the options stay bare so that it splits them
        // into separate arguments. Error output goes to a log that each run starts afresh.
        const std::string command = convertProgram + " '" + from + "' " + options + " '" + to + "' 2>'" +
                                    folder.file("convert.log") + "'";
        const int status = std::system(command.c_str());
        const Bytes log = readFile(folder.file("convert.log"));
        // Any message, even a warning with a zero exit status, fails the test, but the run goes on
        // and the return value depends on the status alone.
        EXPECT_TRUE(log.empty()) << std::string(log.begin(), log.end());
        return status == 0;
    }

    // ImageMagick's decoding of a file as 8-bit R, G, B, A per pixel, top row
    // first. ImageMagick keeps a TGA's rows as stored and only notes the row
    // order; -auto-orient applies it.
    Bytes decodeWithImageMagick(const std::string& file) {
        const std::string raw = folder.file("decoded.rgba");
        // A failed run gives empty bytes, which the callers catch by checking the size before they
        // index. The raw format has no header, so the 13 x 7 picture must give exactly 4 * 91 =
        // 364 bytes.
        if (!convert(file, "-auto-orient -depth 8", "rgba:" + raw)) return {};
        return readFile(raw);
    }

    ScratchFolder folder;
};

// Wide enough for any channel, and printed as numbers in failure messages, where bytes would come
// out as characters.
struct Rgba {
    int r, g, b, a;
};

// The pixel number i counts row by row from the top; the caller must have checked that decoded
// holds at least 4 * i + 4 bytes.
Rgba rgbaAt(const Bytes& decoded, std::size_t i) {
    return {decoded[4 * i], decoded[4 * i + 1], decoded[4 * i + 2], decoded[4 * i + 3]};
}

// A 13 x 7 test picture with runs, lone pixels, a run across a row end and,
// when asked, varied alpha; under 256 colours so it can be colour-mapped.
constexpr int pictureWidth = 13, pictureHeight = 7;

std::vector<Argb32> testPicture(bool alpha) {
    std::vector<Argb32> pixels;
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            Argb32 c = 0xFF000000u | static_cast<Argb32>((x * 37 + y * 91) % 256) << 16 |
                       static_cast<Argb32>((x * 11 + y * 53) % 256) << 8 | static_cast<Argb32>((x * y * 29) % 256);
            // Counted row by row from the top, the run that starts at column 10 of row 3 goes on
            // through column 8 of row 4, 3 + 9 = 12 pixels. Its channels 20, C0 and 40 all differ,
            // so a swapped pair would be noticed.
            if ((x >= 3 && x <= 8 && y % 2 == 0) || (y == 3 && x >= 10) || (y == 4 && x <= 2)) c = 0xFF20C040;
            // This comes after the runs are set, so it changes alpha inside them too: pixel (5, 0)
            // becomes 0xC820C040 between neighbours of 0xFF20C040. A run-length coder that ignored
            // alpha would join them wrongly.
            if (alpha && x % 4 == 1) c = (c & 0x00FFFFFF) | static_cast<Argb32>((x * 40 + y * 30) % 256) << 24;
            pixels.push_back(c);
        }
    }
    return pixels;
}

// Writes the picture as a PAM file (with alpha) or a PPM file (without).
void writeNetpbm(const std::string& path, const std::vector<Argb32>& pixels, bool alpha) {
    std::ofstream out(path, std::ios::binary);
    if (alpha) {
        out << "P7\nWIDTH " << pictureWidth << "\nHEIGHT " << pictureHeight
            << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    } else {
        out << "P6\n" << pictureWidth << " " << pictureHeight << "\n255\n";
    }
    // Both formats store red first and alpha last, so the bytes are taken from the Argb32 by
    // shifts and do not depend on the machine's byte order.
    for (Argb32 c : pixels) {
        out.put(static_cast<char>(c >> 16)).put(static_cast<char>(c >> 8)).put(static_cast<char>(c));
        if (alpha) out.put(static_cast<char>(c >> 24));
    }
}

// Undoes the widening of a 5-bit value to 8 bits by rounding to the nearest step: 16 widened is
// about 131.6, stored as 132, and 132 * 31 / 255 = 16.05 gives 16 again.
int to5Bits(int channel) { return static_cast<int>(std::lround(channel * 31.0 / 255.0)); }

TEST_F(TgaImageMagick, ReadsWhatImageMagickWrites) {
    const std::string opaque = folder.file("picture.ppm");
    const std::string translucent = folder.file("picture.pam");
    writeNetpbm(opaque, testPicture(false), false);
    writeNetpbm(translucent, testPicture(true), true);

    // The type and depth are what the header must show, not inputs to convert. They prove that the
    // options really produced the kind of file the case is meant to cover.
    struct Kind {
        const char* name;
        std::string source;
        std::string options;
        std::uint8_t type, depth;
        bool topFirst = false;
    };
    const Kind kinds[] = {
        {"24 bits", opaque, "-compress None", 2, 24},
        {"24 bits run-length", opaque, "-compress RLE", 10, 24},
        {"24 bits run-length, top row first", opaque, "-orient TopLeft -compress RLE", 10, 24, true},
        {"32 bits", translucent, "-compress None", 2, 32},
        {"32 bits run-length", translucent, "-compress RLE", 10, 32},
        {"8 bits colour-mapped run-length", opaque, "-type Palette -compress RLE", 9, 8},
        {"16 bits", opaque, "-depth 5 -compress None", 2, 16},
        {"16 bits run-length", opaque, "-depth 5 -compress RLE", 10, 16},
    };
    for (const Kind& kind : kinds) {
        const std::string file = folder.file("magick.tga");
        ASSERT_TRUE(convert(kind.source, kind.options, file)) << kind.name;
        const Bytes bytes = readFile(file);
        // The TGA header is 18 bytes long; this must hold before bytes 2 (image type), 16 (pixel
        // depth) and 17 (descriptor, where 0x20 means top row first) are read.
        ASSERT_GE(bytes.size(), 18u) << kind.name;
        ASSERT_EQ(bytes[2], kind.type) << kind.name << ": ImageMagick wrote another kind";
        ASSERT_EQ(bytes[16], kind.depth) << kind.name << ": ImageMagick wrote another kind";
        ASSERT_EQ((bytes[17] & 0x20) != 0, kind.topFirst) << kind.name << ": ImageMagick wrote another row order";

        // Used below for one-byte images alone, where each pixel is an index into its blue, green,
        // red triples.
        Palette palette(768, 0);
        ImagePtr image(loadTga(file, &palette));
        ASSERT_TRUE(image) << kind.name << ": code " << tgaErrorCode() << " " << tgaErrorText();
        const Bytes decoded = decodeWithImageMagick(file);
        ASSERT_EQ(decoded.size(), 4u * pictureWidth * pictureHeight) << kind.name;
        const ImageInfo info = imageInfo(image.get());
        ASSERT_EQ(info.width, pictureWidth);
        ASSERT_EQ(info.height, pictureHeight);

        int mismatches = 0;
        for (int y = 0; y < pictureHeight; ++y) {
            for (int x = 0; x < pictureWidth; ++x) {
                const Rgba want = rgbaAt(decoded, static_cast<std::size_t>(y * pictureWidth + x));
                Rgba got{};
                if (info.bytesPerPixel == 4) {
                    const Argb32 c = pixel32(image.get(), x, y);
                    got = {int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF), int(c >> 24)};
                } else if (info.bytesPerPixel == 1) {
                    const int i = pixel8(image.get(), x, y);
                    got = {palette[3 * i + 2], palette[3 * i + 1], palette[3 * i], 255};
                } else {
                    // RGB565 from a 5-5-5 file: compare the 5-bit fields.
                    const std::uint16_t v = pixel16(image.get(), x, y);
                    // Green has six bits here, so its upper five are taken with a shift by 6
                    // instead of 5.
                    got = {v >> 11, (v >> 6) & 31, v & 31, 255};
                    // A 5-5-5 file has no sixth green bit, so the lowest green bit of the RGB565
                    // pixel must stay clear.
                    EXPECT_EQ(v & 0x20, 0) << kind.name;
                }
                // ImageMagick reports 8-bit channels even for a 5-bit file, so its colours are
                // brought back to 5 bits; alpha is compared as it is and must be 255.
                const Rgba expected = info.bytesPerPixel == 2
                                          ? Rgba{to5Bits(want.r), to5Bits(want.g), to5Bits(want.b), want.a}
                                          : want;
                if (got.r != expected.r || got.g != expected.g || got.b != expected.b || got.a != expected.a) {
                    // Every mismatch is counted but only the first five of a kind are described,
                    // which keeps a wholly wrong picture from flooding the output.
                    if (++mismatches <= 5)
                        ADD_FAILURE() << kind.name << " at " << x << "," << y << ": read " << got.r << " " << got.g
                                      << " " << got.b << " " << got.a << ", ImageMagick " << expected.r << " "
                                      << expected.g << " " << expected.b << " " << expected.a;
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << kind.name;
    }
}

TEST_F(TgaImageMagick, ImageMagickReadsWhatWeWrite) {
    const std::string file = folder.file("ours.tga");
    // saveTga32 in both of its depths.
    for (const bool alpha : {false, true}) {
        const std::vector<Argb32> picture = testPicture(alpha);
        ImagePtr image = makeImage(32, pictureWidth, pictureHeight, {picture.begin(), picture.end()});
        saveTga32(file, image.get());
        // The save's result is not taken from a return value; the error code must be 0 before the
        // file is worth reading.
        ASSERT_EQ(tgaErrorCode(), 0);
        // No depth is passed to saveTga32, so it has to follow from the pixels: 24 bits when all
        // are opaque, 32 when alpha varies. In the 24-bit case the decoded alpha of 255 still
        // matches the picture's FF.
        ASSERT_EQ(readFile(file)[16], alpha ? 32 : 24);
        const Bytes decoded = decodeWithImageMagick(file);
        ASSERT_EQ(decoded.size(), 4 * picture.size()) << alpha;
        for (std::size_t i = 0; i < picture.size(); ++i) {
            const Rgba d = rgbaAt(decoded, i);
            const Argb32 got = static_cast<Argb32>(d.a) << 24 | static_cast<Argb32>(d.r) << 16 |
                               static_cast<Argb32>(d.g) << 8 | static_cast<Argb32>(d.b);
            ASSERT_EQ(got, picture[i]) << "alpha " << alpha << ", pixel " << i;
        }
    }

    // saveTga8 with a palette of its own.
    std::vector<std::uint32_t> indexes;
    // Runs of four equal indexes alternate with five stepped ones: pixels 0 to 3 are 200, then
    // come 68, 85, 102, 119 and 136. The run at 36 to 39 crosses from row 2 into row 3, since row
    // 3 starts at 39.
    for (int i = 0; i < pictureWidth * pictureHeight; ++i) indexes.push_back(i % 9 < 4 ? 200 : (i * 17) % 256);
    Palette palette;
    for (int k = 0; k < 256; ++k)
        palette.insert(palette.end(), {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k * 5),
                                       static_cast<std::uint8_t>(255 - k)});
    ImagePtr image8 = makeImage(8, pictureWidth, pictureHeight, indexes);
    saveTga8(file, image8.get(), palette);
    ASSERT_EQ(tgaErrorCode(), 0);
    Bytes decoded = decodeWithImageMagick(file);
    ASSERT_EQ(decoded.size(), 4 * indexes.size());
    // The decoding gives colours, not indexes. Blue equals the entry number, so a match also
    // proves the index: entry 200 is blue 200, green 1000 - 768 = 232, red 55.
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const Rgba d = rgbaAt(decoded, i);
        const std::size_t k = indexes[i];
        ASSERT_EQ(d.b, palette[3 * k]) << i;
        ASSERT_EQ(d.g, palette[3 * k + 1]) << i;
        ASSERT_EQ(d.r, palette[3 * k + 2]) << i;
        ASSERT_EQ(d.a, 255) << i;
    }

    // saveTga16 with every RGB565 value.
    std::vector<std::uint32_t> all(65536);
    for (std::uint32_t v = 0; v < 65536; ++v) all[v] = v;
    ImagePtr image16 = makeImage(16, 256, 256, all);
    saveTga16(file, image16.get());
    ASSERT_EQ(tgaErrorCode(), 0);
    decoded = decodeWithImageMagick(file);
    ASSERT_EQ(decoded.size(), 4 * all.size());
    for (std::uint32_t v = 0; v < 65536; ++v) {
        const Rgba d = rgbaAt(decoded, v);
        ASSERT_EQ(to5Bits(d.r), static_cast<int>(v >> 11)) << v;
        // The lowest green bit is left out of the comparison: 0x07E0 and 0x07C0 both count as
        // green 31.
        ASSERT_EQ(to5Bits(d.g), static_cast<int>((v >> 6) & 31)) << v;
        ASSERT_EQ(to5Bits(d.b), static_cast<int>(v & 31)) << v;
        ASSERT_EQ(d.a, 255) << v;
    }
}

}  // namespace
