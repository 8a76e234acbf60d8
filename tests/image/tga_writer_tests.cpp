// The TGA writers: the run-length encoder's packets, the file layout, the
// alpha scan, the 16-bit conversion, the colour map and the error codes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "image/rle_encoder.h"
#include "image/tga.h"
#include "tests/image/image_test_helpers.h"

using namespace imagetest;

namespace {

// A new folder for each test means that a file found in it was written by that same test, which
// the checks for absent files and the count of folder entries depend on.
class TgaWriter : public ::testing::Test {
protected:
    void SetUp() override { ensureScreen(); }
    ScratchFolder folder;
};

Bytes encode8(const Bytes& row) {
    Bytes out;
    encodeRow(row.data(), static_cast<int>(row.size()), TgaPixelOutput::index8, out);
    return out;
}

// The round brackets matter: with braces the two arguments would become a list of two bytes.
Bytes repeated(int count, std::uint8_t value) { return Bytes(static_cast<std::size_t>(count), value); }

// 0, 1, 2, ... cycling below 250, so no two neighbours are equal.
Bytes distinct(int count, int from = 0) {
    Bytes row;
    // Value 249 is followed by 0, which still differs from it. The start value lets a test name a
    // later part of the same row: distinct(72, 128) is what follows the first 128 values of
    // distinct(200).
    for (int i = 0; i < count; ++i) row.push_back(static_cast<std::uint8_t>((from + i) % 250));
    return row;
}

// Good for 1 to 128 one-byte pixels. With 129 the first byte would be 0x80, which marks a run, and
// with none it would wrap round to 0xFF.
Bytes literal(const Bytes& values) {
    Bytes packet{static_cast<std::uint8_t>(values.size() - 1)};
    packet.insert(packet.end(), values.begin(), values.end());
    return packet;
}

constexpr std::uint8_t A = 0xA1, B = 0xB2, C = 0xC3, D = 0xD4;

TEST(RleEncoder, PacketsOfOneRow) {
    // Two equal pixels are enough for a run, even between literals: A, B, C, C, D splits into
    // three packets. A packet holds at most 128 pixels, so 129 equal ones become 0xFF and a
    // literal of one, while 130 become 0xFF and a run of two (0x81).
    const std::vector<std::pair<Bytes, Bytes>> cases = {
        {{A, A, B}, {0x81, A, 0x00, B}},
        {{A, B, B}, {0x00, A, 0x81, B}},
        {{A, B, C}, {0x02, A, B, C}},
        {{A, B}, {0x01, A, B}},
        {{A}, {0x00, A}},
        {{A, A}, {0x81, A}},
        {{A, B, C, C, D}, {0x01, A, B, 0x81, C, 0x00, D}},
        {{A, A, B, B}, {0x81, A, 0x81, B}},
        {repeated(128, A), {0xFF, A}},
        {repeated(129, A), {0xFF, A, 0x00, A}},
        {repeated(130, A), {0xFF, A, 0x81, A}},
        {repeated(256, A), {0xFF, A, 0xFF, A}},
        {distinct(128), literal(distinct(128))},
        {distinct(200), concat({literal(distinct(128)), literal(distinct(72, 128))})},
        // A literal of 128 followed by a pair: the pair still makes its own run.
        {concat({distinct(128), {B, B}}), concat({literal(distinct(128)), {0x81, B}})},
        // A literal that fills up exactly where a run would begin.
        {concat({distinct(129), {A, A}}), concat({literal(distinct(128)), {0x00, 128}, {0x81, A}})},
    };
    for (const auto& [row, expected] : cases) {
        EXPECT_EQ(encode8(row), expected) << "row of " << row.size() << " pixels";
    }
}

TEST(RleEncoder, ComparesWholeStoredValues) {
    // 32-bit pixels that differ only in alpha, and 16-bit ones that differ only
    // in the green bit the file drops, are not one run.
    const Bytes row32{1, 2, 3, 255, 1, 2, 3, 254};
    Bytes out;
    // The second argument counts pixels, not bytes: these 8 bytes are two pixels.
    encodeRow(row32.data(), 2, TgaPixelOutput::argb32AsBgra, out);
    EXPECT_EQ(out, (Bytes{0x01, 1, 2, 3, 255, 1, 2, 3, 254}));

    // The pixels are 0x0020 and 0x0000. Both are written as 0x8000, yet they stay a literal of
    // two, because the encoder compares the values in memory and not the converted ones.
    const Bytes row16{0x20, 0x00, 0x00, 0x00};
    out.clear();
    encodeRow(row16.data(), 2, TgaPixelOutput::rgb565As1555, out);
    EXPECT_EQ(out, (Bytes{0x01, 0x00, 0x80, 0x00, 0x80}));

    // Here alpha is the same in all three pixels, so they do form a run, and the fourth byte is
    // left out of the written value.
    const Bytes row24{9, 8, 7, 255, 9, 8, 7, 255, 9, 8, 7, 255};
    out.clear();
    encodeRow(row24.data(), 3, TgaPixelOutput::argb32AsBgr, out);
    EXPECT_EQ(out, (Bytes{0x82, 9, 8, 7}));
}

// The colour of row y is y times 0x010203. The largest product of one channel is 39 * 3 = 117, so
// nothing carries into the next channel and each file row can be told apart by its bytes.
TEST_F(TgaWriter, IconFileLayout) {
    // Each row one colour, so each row is one run packet of 60 pixels.
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(y * 0x010203));
    ImagePtr icon = makeImage(32, 60, 40, pixels);
    const std::string path = folder.file("icon.tga");
    saveTga(path, icon.get());
    EXPECT_EQ(tgaErrorCode(), 0);
    EXPECT_EQ(tgaErrorText(), "");

    const Bytes file = readFile(path);
    // 18 bytes of header, 40 packets of one count byte and three colour bytes, and 26 bytes of
    // footer.
    ASSERT_EQ(file.size(), 18u + 40u * 4u + 26u);
    // Byte 2 is the run-length true-colour type, 60 and 40 are the size with the low byte first,
    // and the depth is 24 because each pixel is opaque.
    const Bytes header{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60, 0, 40, 0, 24, 0};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 18), header);
    for (int k = 0; k < 40; ++k) {
        const int y = 39 - k;  // bottom row first
        const std::size_t at = 18 + 4 * static_cast<std::size_t>(k);
        const Bytes row(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4);
        // 187 is 0x80 plus 59, a run of 60 pixels. The colour follows with blue first, so the
        // factor 3 comes before 2 and 1.
        EXPECT_EQ(row, (Bytes{187, static_cast<std::uint8_t>(3 * y), static_cast<std::uint8_t>(2 * y),
                              static_cast<std::uint8_t>(y)}))
            << "file row " << k;
    }
    Bytes footer(8, 0);
    for (char c : std::string("TRUEVISION-XFILE.")) footer.push_back(static_cast<std::uint8_t>(c));
    // The loop over the string leaves out its closing zero, which is part of the footer: 8 + 17 +
    // 1 = 26 bytes.
    footer.push_back(0);
    EXPECT_EQ(Bytes(file.end() - 26, file.end()), footer);
}

// All six pixels are equal, so an encoder that ignored row ends would write one packet, 0x85,
// instead of two of 0x82.
TEST_F(TgaWriter, RunsStopAtRowEnds) {
    ImagePtr image = makeImage(8, 3, 2, {A, A, A, A, A, A});
    const std::string path = folder.file("rows.tga");
    saveTga8(path, image.get(), Bytes(3 * 256, 0));
    const Bytes file = readFile(path);
    const std::size_t pixelsAt = 18 + 3 * 256;
    ASSERT_EQ(file.size(), pixelsAt + 4 + 26);
    EXPECT_EQ(Bytes(file.begin() + pixelsAt, file.begin() + pixelsAt + 4), (Bytes{0x82, A, 0x82, A}));
}

TEST_F(TgaWriter, AlphaScanChoosesDepth) {
    struct Case {
        const char* name;
        int x, y;
        std::uint8_t alpha;
        std::uint8_t depth, descriptor;
    };
    // One pixel below 255 is enough to switch to 32 bits with 8 alpha bits. The first and the last
    // pixel are tried so that a scan that starts late or stops early is noticed.
    const Case cases[] = {
        {"all opaque", 0, 0, 255, 24, 0},
        {"first pixel 254", 0, 0, 254, 32, 8},
        {"last pixel 254", 4, 2, 254, 32, 8},
        {"middle pixel 0", 2, 1, 0, 32, 8},
    };
    for (const Case& c : cases) {
        // Filled with alpha 0, so a scan that strayed into the row padding
        // (pitch 32 for 5 pixels) would see it.
        ImagePtr image(createImage(5, 3, 0x00000000, 32));
        ASSERT_TRUE(image);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) setPixel32(image.get(), x, y, 0xFF102030);
        setPixel32(image.get(), c.x, c.y, (static_cast<Argb32>(c.alpha) << 24) | 0x102030);
        const std::string path = folder.file("alpha.tga");
        saveTga32(path, image.get());
        const Bytes file = readFile(path);
        // An ASSERT, since bytes 16 and 17 are read next and must exist.
        ASSERT_GE(file.size(), 18u) << c.name;
        EXPECT_EQ(file[16], c.depth) << c.name;
        EXPECT_EQ(file[17], c.descriptor) << c.name;

        // The 24-bit file holds no alpha, but it is only written when each pixel is opaque, so the
        // image must come back unchanged in all four cases.
        ImagePtr back(loadTga(path));
        ASSERT_TRUE(back) << c.name;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(pixel32(back.get(), x, y), pixel32(image.get(), x, y)) << c.name << " at " << x << "," << y;
    }
}

TEST_F(TgaWriter, ErrorsWriteNothing) {
    ImagePtr image8 = makeImage(8, 2, 2, {1, 2, 3, 4});
    ImagePtr image16 = makeImage(16, 2, 2, {1, 2, 3, 4});
    ImagePtr image32 = makeImage(32, 2, 2, {1, 2, 3, 4});
    // A path below a regular file can never be created, even by root.
    const std::string blocker = folder.file("plain");
    writeFile(blocker, {1});
    struct Case {
        const char* name;
        // Default arguments are not part of a function's type, so saveTga8 with its optional
        // palette does not fit this pointer. The lambda save8 closes the gap; it captures nothing
        // and therefore converts to a plain function pointer.
        bool (*save)(std::string_view, const ImageBuffer*);
        const ImageBuffer* image;
        std::string path;
        std::uint16_t code;
        std::string text;
    };
    auto save8 = [](std::string_view f, const ImageBuffer* i) { return saveTga8(f, i); };
    const Case cases[] = {
        {"saveTga, none", saveTga, nullptr, folder.file("a.tga"), 101, "No image in buffer"},
        {"saveTga, 16 bits", saveTga, image16.get(), folder.file("b.tga"), 102, "Not a 32bit image. Unsupported"},
        {"saveTga32, 8 bits", saveTga32, image8.get(), folder.file("c.tga"), 102, "Not a 32bit image. Unsupported"},
        {"saveTga8, none", save8, nullptr, folder.file("d.tga"), 101, "No image in buffer"},
        {"saveTga8, 32 bits", save8, image32.get(), folder.file("e.tga"), 102, "Not a 8bit image. Unsupported"},
        {"saveTga16, none", saveTga16, nullptr, folder.file("f.tga"), 101, "No image in buffer"},
        {"saveTga16, 8 bits", saveTga16, image8.get(), folder.file("g.tga"), 102, "Not a 16bit image. Unsupported"},
        {"saveTga, uncreatable", saveTga, image32.get(), blocker + "/h.tga", 103, "Failed to create image file"},
        {"saveTga8, uncreatable", save8, image8.get(), blocker + "/i.tga", 103, "Failed to create image file"},
        {"saveTga16, uncreatable", saveTga16, image16.get(), blocker + "/j.tga", 103, "Failed to create image file"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.save(c.path, c.image)) << c.name;
        // Code and text must be read before the good save further down, which resets both.
        EXPECT_EQ(tgaErrorCode(), c.code) << c.name;
        EXPECT_EQ(tgaErrorText(), c.text) << c.name;
        EXPECT_FALSE(std::filesystem::exists(c.path)) << c.name;
        // The next good call clears the outcome.
        EXPECT_TRUE(saveTga16(folder.file("good.tga"), image16.get())) << c.name;
        EXPECT_EQ(tgaErrorCode(), 0) << c.name;
        EXPECT_EQ(tgaErrorText(), "") << c.name;
    }
}

TEST_F(TgaWriter, ReplacesAnExistingFile) {
    const std::string path = folder.file("old.tga");
    // Much longer than the new file of 48 bytes, so a save that wrote over the start without
    // cutting off the rest would leave the wrong size.
    writeFile(path, Bytes(5000, 0x55));
    ImagePtr image = makeImage(32, 1, 1, {0xFF010203});
    EXPECT_TRUE(saveTga(path, image.get()));
    EXPECT_EQ(readFile(path).size(), 18u + 4u + 26u);
}

TEST_F(TgaWriter, AWriteThatFailsPartWayLeavesTheOldFileOrNone) {
    ImagePtr image = makeImage(32, 60, 40, std::vector<Argb32>(2400, 0x80FF0000));
    const std::string kept = folder.file("kept.tga"), fresh = folder.file("fresh.tga");
    writeFile(kept, Bytes(300, 0x55));
    for (const std::string& path : {kept, fresh}) {
        // Set inside the loop, after the old file is in place, so that the failure hits saveTga
        // and not the helper that prepares the folder. Each of the two saves needs its own call.
        failWriteNumber(1);
        EXPECT_FALSE(saveTga(path, image.get())) << path;
        EXPECT_EQ(tgaErrorCode(), 103) << path;
        EXPECT_EQ(tgaErrorText(), "Failed to create image file") << path;
    }
    EXPECT_EQ(readFile(kept), Bytes(300, 0x55));
    EXPECT_FALSE(std::filesystem::exists(fresh));
    // Nothing half-written is left under any other name either.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.root())) ++entries;
    // The one entry is the old file. A temporary file left by either failed save would raise the
    // count.
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(saveTga(fresh, image.get()));
    EXPECT_EQ(tgaErrorCode(), 0);
}

TEST_F(TgaWriter, ColourMappedHeaderAndMap) {
    // Index 0 stands alone and 3 comes twice, which gives the packets 0x00, 0 and 0x81, 3. The 12
    // palette bytes make 4 entries, the map length in the header, and they are written unchanged.
    ImagePtr image = makeImage(8, 3, 1, {0, 3, 3});
    const Bytes palette{10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42};
    const std::string path = folder.file("mapped.tga");
    saveTga8(path, image.get(), palette);
    EXPECT_EQ(tgaErrorCode(), 0);
    EXPECT_EQ(readFile(path),
              concat({{0, 1, 9, 0, 0, 4, 0, 24, 0, 0, 0, 0, 3, 0, 1, 0, 8, 0},
                      palette,
                      {0x00, 0, 0x81, 3},
                      Bytes(8, 0),
                      {'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O', 'N', '-', 'X', 'F', 'I', 'L', 'E', '.', 0}}));

    // Stray bytes after the last whole entry are not written, so the map
    // length in the header always matches the map.
    saveTga8(path, image.get(), Bytes{1, 2, 3, 4, 5, 6, 7});
    const Bytes file = readFile(path);
    EXPECT_EQ(file[5], 2);
    EXPECT_EQ(Bytes(file.begin() + 18, file.begin() + 24), (Bytes{1, 2, 3, 4, 5, 6}));
    // The map shrinks to 6 bytes, but the packets still take 4: index 3 is written although the
    // map now has only two entries.
    EXPECT_EQ(file.size(), 18u + 6u + 4u + 26u);
}

TEST_F(TgaWriter, ColourMapFromPlatformPalette) {
    ImagePtr image = makeImage(8, 1, 1, {7});
    const std::string path = folder.file("platform.tga");
    saveTga8(path, image.get());
    const Bytes file = readFile(path);
    ASSERT_EQ(file.size(), 18u + 768u + 2u + 26u);
    // 256 does not fit in one byte, so both bytes of the map length have to be put together.
    EXPECT_EQ(file[5] | (file[6] << 8), 256);
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry entry = getPaletteEntry(i);
        const std::size_t at = 18 + 3 * static_cast<std::size_t>(i);
        EXPECT_EQ(file[at], entry.blue) << i;
        EXPECT_EQ(file[at + 1], entry.green) << i;
        EXPECT_EQ(file[at + 2], entry.red) << i;
    }
}

TEST_F(TgaWriter, SixteenBitValues) {
    // Green loses its lowest bit on the way to five bits, so 0x0020 becomes black, and the top bit
    // is set in each written value: 0xF800 turns into 0x7C00 with 0x8000 added.
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> cases = {
        {0xFFFF, 0xFFFF}, {0xF800, 0xFC00}, {0x07E0, 0x83E0}, {0x001F, 0x801F}, {0x0000, 0x8000}, {0x0020, 0x8000},
    };
    for (const auto& [value, written] : cases) {
        ImagePtr image = makeImage(16, 1, 1, {value});
        const std::string path = folder.file("sixteen.tga");
        saveTga16(path, image.get());
        const Bytes file = readFile(path);
        ASSERT_EQ(file.size(), 18u + 3u + 26u);
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 18),
                  (Bytes{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 16, 0}));
        // Byte 18 is the packet's count byte, so the value sits in bytes 19 and 20.
        EXPECT_EQ(file[19] | (file[20] << 8), written) << std::hex << value;
    }
}

// What each writer stores, the reader gives back.
TEST_F(TgaWriter, ReadsBackWhatItWrote) {
    const std::string path = folder.file("back.tga");
    // 16 bits: every RGB565 value, the lowest green bit dropped on the way.
    std::vector<std::uint32_t> all(65536);
    for (std::uint32_t v = 0; v < 65536; ++v) all[v] = v;
    ImagePtr image16 = makeImage(16, 256, 256, all);
    saveTga16(path, image16.get());
    ImagePtr back16(loadTga(path));
    ASSERT_TRUE(back16);
    const std::vector<std::uint32_t> got16 = pixelsOf(back16.get());
    // The mask clears bit 5, the lowest green bit, so 0xFFFF is expected back as 0xFFDF.
    for (std::uint32_t v = 0; v < 65536; ++v) ASSERT_EQ(got16[v], v & ~0x20u) << v;

    // 8 bits with its map.
    std::vector<std::uint32_t> indexes;
    Bytes palette;
    for (int i = 0; i < 256; ++i) {
        // 7 and 256 have no common factor, so each index from 0 to 255 turns up exactly once.
        indexes.push_back(static_cast<std::uint32_t>((i * 7) % 256));
        palette.insert(palette.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                       static_cast<std::uint8_t>(i ^ 0x5A)});
    }
    ImagePtr image8 = makeImage(8, 32, 8, indexes);
    saveTga8(path, image8.get(), palette);
    Palette readPalette(768, 0);
    ImagePtr back8(loadTga(path, &readPalette));
    ASSERT_TRUE(back8);
    EXPECT_EQ(pixelsOf(back8.get()), indexes);
    EXPECT_EQ(readPalette, palette);

    // 32 bits, with runs that cross nothing and alpha kept.
    std::vector<std::uint32_t> colours;
    // Groups of three equal pixels alternate with four that differ, so the rows mix runs and
    // literals. A row of 60 is no multiple of 7, which shifts the pattern from row to row. The
    // half-transparent red makes the writer choose 32 bits.
    for (int i = 0; i < 60 * 40; ++i)
        colours.push_back(i % 7 < 3 ? 0x80FF0000u : static_cast<std::uint32_t>(i * 2654435761u));
    ImagePtr image32 = makeImage(32, 60, 40, colours);
    saveTga(path, image32.get());
    ImagePtr back32(loadTga(path));
    ASSERT_TRUE(back32);
    EXPECT_EQ(pixelsOf(back32.get()), colours);
}

}  // namespace
