// The TGA reader: the decoding table, row order, run-length packets across
// rows, the colour map, truncated data and the error codes in their order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "image/tga.h"
#include "tests/image/image_test_helpers.h"

using namespace imagetest;

namespace {

// gtest builds a new fixture object for each test, so each test gets its own folder and sees no
// files of another. SetUp opens the screen because loadTga refuses even a well-formed file with
// code 205 while there is none, as the test below shows.
class TgaReader : public ::testing::Test {
protected:
    void SetUp() override { ensureScreen(); }

    // With the default name, a later save in the same test overwrites the earlier file. The loops
    // below rely on loading each image before the next one is saved.
    std::string save(const Bytes& bytes, const std::string& name = "in.tga") {
        const std::string path = folder.file(name);
        writeFile(path, bytes);
        return path;
    }

    ScratchFolder folder;
};

constexpr Argb32 red = 0xFFFF0000, blue = 0xFF0000FF;

// Declared first, so it runs before any test opens the screen.
TEST(TgaReaderWithoutScreen, GivesNoneAndLeavesNoFileOpen) {
    // This suite does not use the fixture, so nothing in it opens the screen. If the order is
    // changed, for instance by shuffling, an earlier test may have opened it already; the
    // condition can then no longer be set up, and the test is skipped rather than failed.
    if (screenWidth() != 0) GTEST_SKIP() << "a screen is already open in this process";
    ScratchFolder folder;
    const std::string path = folder.file("pixel.tga");
    // The same default header with three bytes of pixel data loads in SuccessClearsTheOutcome, so
    // the file is not at fault here and code 205 comes from the lack of a screen.
    writeFile(path, concat({tgaHeader({}), {1, 2, 3}}));
    // Counted after the file is written, so only what loadTga opens and keeps can change the
    // number.
    const int filesBefore = openFileCount();
    EXPECT_EQ(loadTga(path), nullptr);
    EXPECT_EQ(tgaErrorCode(), 205);
    EXPECT_EQ(tgaErrorText(), "Unsupported format");
    EXPECT_EQ(openFileCount(), filesBefore);
}

// Blue comes first and alpha is dropped. Each cast keeps the low eight bits of the shifted value,
// so red, 0xFFFF0000, becomes 0x00, 0x00, 0xFF.
Bytes bgr(Argb32 c) {
    return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c >> 16)};
}
Bytes bgra(Argb32 c) { return concat({bgr(c), {static_cast<std::uint8_t>(c >> 24)}}); }
// Low byte first: 0x7C00 becomes 0x00, 0x7C.
Bytes le16(std::uint16_t v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; }

// Several files have two faults at once, and the expected code tells which check must win: 202 for
// the size, then 203 for the X axis, then 204 for data that ends before the pixels, then 205.
// Swapping two checks in the reader fails here even when each check on its own still works.
TEST_F(TgaReader, ErrorCodesInTheirOrder) {
    struct Case {
        const char* name;
        Bytes file;
        std::uint16_t code;
        std::string text;
    };
    const Bytes pixel = bgr(red);
    // 8193 is one more than the width that WidestImage loads. The cut colour map needs 10 entries
    // of 3 bytes, 30 in all, and only 3 bytes follow. The low four bits of the descriptor count
    // alpha bits: a 32-bit file with 0 there, or a 24-bit file with 8, is refused with 205. A size
    // of 0 and a file shorter than its header give 205 as well, not 202 or 204.
    const Case cases[] = {
        {"width 8193", concat({tgaHeader({.width = 8193}), pixel}), 202, "Image is too large"},
        {"height 8193", concat({tgaHeader({.height = 8193}), pixel}), 202, "Image is too large"},
        {"too large before inverted X", concat({tgaHeader({.width = 9000, .descriptor = 0x10}), pixel}), 202,
         "Image is too large"},
        {"inverted X", concat({tgaHeader({.descriptor = 0x10}), pixel}), 203,
         "Format not supported: X axis is inverted"},
        {"inverted X on an unsupported type", concat({tgaHeader({.imageType = 3, .descriptor = 0x30}), pixel}), 203,
         "Format not supported: X axis is inverted"},
        {"inverted X before short data", concat({tgaHeader({.idLength = 200, .descriptor = 0x10})}), 203,
         "Format not supported: X axis is inverted"},
        {"ends before its image ID", concat({tgaHeader({.idLength = 200}), pixel}), 204,
         "Could not allocate a buffer to decompress image"},
        {"ends inside its colour map",
         concat({tgaHeader({.colourMapType = 1, .mapLength = 10, .mapEntrySize = 24}), pixel}), 204,
         "Could not allocate a buffer to decompress image"},
        {"short data before unsupported type", concat({tgaHeader({.idLength = 9, .imageType = 3})}), 204,
         "Could not allocate a buffer to decompress image"},
        {"8 bits uncompressed", concat({tgaHeader({.pixelDepth = 8}), {0}}), 205, "Unsupported format"},
        {"32 bits without alpha bits", concat({tgaHeader({.imageType = 10, .pixelDepth = 32}), {0, 1, 2, 3, 4}}), 205,
         "Unsupported format"},
        {"24 bits with alpha bits", concat({tgaHeader({.imageType = 10, .descriptor = 8}), {0x00, 1, 2, 3}}), 205,
         "Unsupported format"},
        {"raw 32 bits without alpha bits", concat({tgaHeader({.pixelDepth = 32}), bgra(red)}), 205,
         "Unsupported format"},
        {"colour-mapped with 16-bit entries",
         concat({tgaHeader({.colourMapType = 1, .imageType = 9, .mapLength = 1, .mapEntrySize = 16, .pixelDepth = 8}),
                 {0, 0, 0x00, 0}}),
         205, "Unsupported format"},
        {"uncompressed colour-mapped",
         concat({tgaHeader({.colourMapType = 1, .imageType = 1, .mapLength = 1, .mapEntrySize = 24, .pixelDepth = 8}),
                 pixel,
                 {0}}),
         205, "Unsupported format"},
        {"greyscale", concat({tgaHeader({.imageType = 3, .pixelDepth = 8}), {7}}), 205, "Unsupported format"},
        {"run-length greyscale", concat({tgaHeader({.imageType = 11, .pixelDepth = 8}), {0, 7}}), 205,
         "Unsupported format"},
        {"15 bits per pixel", concat({tgaHeader({.pixelDepth = 15}), le16(1)}), 205, "Unsupported format"},
        {"width 0", concat({tgaHeader({.width = 0}), pixel}), 205, "Unsupported format"},
        {"height 0", concat({tgaHeader({.height = 0}), pixel}), 205, "Unsupported format"},
        {"shorter than a header", Bytes{0, 0, 2, 0, 0}, 205, "Unsupported format"},
        {"empty file", Bytes{}, 205, "Unsupported format"},
    };
    // Taken once, before the loop, so a file left open by one case also fails the cases after it.
    // The first name reported is the one to look at.
    const int filesBefore = openFileCount();
    for (const Case& c : cases) {
        const std::string path = save(c.file);
        // The checks in this loop are EXPECT, not ASSERT, so one wrong case does not hide the
        // results of the rest.
        EXPECT_EQ(loadTga(path), nullptr) << c.name;
        EXPECT_EQ(tgaErrorCode(), c.code) << c.name;
        EXPECT_EQ(tgaErrorText(), c.text) << c.name;
        EXPECT_EQ(openFileCount(), filesBefore) << c.name << ": a file was left open";
    }
}

TEST_F(TgaReader, MissingFileOrFolder) {
    // The second path is the folder itself. It exists but is no file, and has to count as not
    // found instead of as an empty file, which would give 205.
    for (const std::string& path : {folder.file("missing.tga"), folder.path()}) {
        EXPECT_EQ(loadTga(path), nullptr);
        EXPECT_EQ(tgaErrorCode(), 201);
        EXPECT_EQ(tgaErrorText(), "File not found");
    }
}

TEST_F(TgaReader, SuccessClearsTheOutcome) {
    // The failed load comes first so that a code and a text are set. Without it, 0 and the empty
    // text could simply be the starting values.
    EXPECT_EQ(loadTga(folder.file("missing.tga")), nullptr);
    ImagePtr image(loadTga(save(concat({tgaHeader({}), bgr(red)}))));
    ASSERT_TRUE(image);
    EXPECT_EQ(tgaErrorCode(), 0);
    EXPECT_EQ(tgaErrorText(), "");
}

TEST_F(TgaReader, WidestImage) {
    Bytes data;
    for (int i = 0; i < 64; ++i) data.insert(data.end(), {0xFF, 0x11, 0x22, 0x33});  // 64 runs of 128
    ImagePtr image(loadTga(save(concat({tgaHeader({.imageType = 10, .width = 8192}), data}))));
    ASSERT_TRUE(image);
    EXPECT_EQ(imageInfo(image.get()).width, 8192);
    // The run's value is stored blue first, so 0x11, 0x22, 0x33 reads back as 0xFF332211 with
    // alpha filled in. Column 8191 is reached only if all 64 runs were unpacked in full.
    EXPECT_EQ(pixel32(image.get(), 0, 0), 0xFF332211u);
    EXPECT_EQ(pixel32(image.get(), 8191, 0), 0xFF332211u);
}

// A 2 x 2 picture, top row first: red, green / blue, a half-transparent grey.
const std::vector<Argb32> picture = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80808080};

TEST_F(TgaReader, EveryRowOfTheDecodingTable) {
    // File rows bottom first, as the descriptor's bit 5 is clear.
    auto fileRows = [](auto pixelBytes) {
        // The bottom row, entries 2 and 3, goes in front of the top row. The pixel encoder is a
        // parameter, so one picture serves each of the pixel formats.
        return concat({pixelBytes(picture[2]), pixelBytes(picture[3]), pixelBytes(picture[0]), pixelBytes(picture[1])});
    };
    auto to1555 = [](Argb32 c) {
        // Keeps the top five bits of each channel: a shift by 19 is 16 to reach red plus 3 to drop
        // its low bits. The grey 0x80808080 gives 16 for each channel, and so the stored value
        // 0xC210 with the top bit set.
        const int r = (c >> 19) & 31, g = (c >> 11) & 31, b = (c >> 3) & 31;
        return le16(static_cast<std::uint16_t>(0x8000 | (r << 10) | (g << 5) | b));
    };
    // A 24-bit file has no place for alpha, so the half-transparent grey must come back as
    // 0xFF808080.
    auto opaque = [](Argb32 c) { return c | 0xFF000000u; };
    // Works out the expected pixel from the original colour, not from the stored value, so a slip
    // in to1555 would not cancel out. The grey gives 0x8000, 0x0400 and 0x0010, together 0x8410.
    auto as565 = [](Argb32 c) {
        return ((c >> 19) & 31) << 11 | ((c >> 11) & 31) << 6 | ((c >> 3) & 31);  // lowest green bit 0
    };
    const std::vector<std::uint32_t> expected32 = {picture[0], picture[1], picture[2], picture[3]};
    const std::vector<std::uint32_t> expected24 = {opaque(picture[0]), opaque(picture[1]), opaque(picture[2]),
                                                   opaque(picture[3])};
    const std::vector<std::uint32_t> expected16 = {as565(picture[0]), as565(picture[1]), as565(picture[2]),
                                                   as565(picture[3])};
    // A literal packet starts with its pixel count less one and a clear top bit, 0x03 for four
    // pixels. The count is passed in because the length of values is in bytes, and a pixel takes
    // two to four of them.
    auto literal = [](const Bytes& values, int count) {
        return concat({{static_cast<std::uint8_t>(count - 1)}, values});
    };

    struct Case {
        const char* name;
        Bytes file;
        // The depth of the image in memory, not of the file: both 24-bit and 32-bit files give 4
        // bytes per pixel, and colour-mapped ones give 1.
        int bytesPerPixel;
        std::vector<std::uint32_t> expected;
    };
    // The colour-mapped cases expect the bare indexes. In the first, 0x01, 2, 3 fills the bottom
    // row and 0x81, 0 the top row, hence 0, 0, 2, 3; index 3 lies past the three map entries and
    // is kept all the same. In the last case the map of 2 entries takes 2 * 4 = 8 bytes, and if it
    // or the 3-byte ID were not skipped in full, its bytes would show up as pixels.
    const Case cases[] = {
        {"32 bits run-length",
         concat({tgaHeader({.imageType = 10, .width = 2, .height = 2, .pixelDepth = 32, .descriptor = 8}),
                 literal(fileRows(bgra), 4)}),
         4, expected32},
        {"24 bits run-length",
         concat({tgaHeader({.imageType = 10, .width = 2, .height = 2}), literal(fileRows(bgr), 4)}), 4, expected24},
        {"24 bits in one-pixel runs",
         concat({tgaHeader({.imageType = 10, .width = 2, .height = 2}),
                 {0x80},
                 bgr(picture[2]),
                 {0x80},
                 bgr(picture[3]),
                 {0x80},
                 bgr(picture[0]),
                 {0x80},
                 bgr(picture[1])}),
         4, expected24},
        {"32 bits", concat({tgaHeader({.width = 2, .height = 2, .pixelDepth = 32, .descriptor = 8}), fileRows(bgra)}),
         4, expected32},
        {"24 bits", concat({tgaHeader({.width = 2, .height = 2}), fileRows(bgr)}), 4, expected24},
        {"16 bits run-length",
         concat(
             {tgaHeader({.imageType = 10, .width = 2, .height = 2, .pixelDepth = 16}), literal(fileRows(to1555), 4)}),
         2, expected16},
        {"16 bits with alpha bits",
         concat({tgaHeader({.width = 2, .height = 2, .pixelDepth = 16, .descriptor = 1}), fileRows(to1555)}), 2,
         expected16},
        {"colour-mapped run-length",
         concat({tgaHeader({.colourMapType = 1,
                            .imageType = 9,
                            .mapLength = 3,
                            .mapEntrySize = 24,
                            .width = 2,
                            .height = 2,
                            .pixelDepth = 8}),
                 Bytes(9, 0),
                 {0x01, 2, 3, 0x81, 0}}),
         1,
         {0, 0, 2, 3}},
        {"colour-mapped, 32-bit entries",
         concat({tgaHeader({.colourMapType = 1,
                            .imageType = 9,
                            .mapLength = 3,
                            .mapEntrySize = 32,
                            .width = 2,
                            .height = 2,
                            .pixelDepth = 8}),
                 Bytes(12, 0),
                 {0x83, 5}}),
         1,
         {5, 5, 5, 5}},
        {"image ID and a colour map skipped",
         concat({tgaHeader(
                     {.idLength = 3, .colourMapType = 1, .mapLength = 2, .mapEntrySize = 32, .width = 2, .height = 2}),
                 {'i', 'd', '!'},
                 Bytes(8, 0x77),
                 fileRows(bgr)}),
         4, expected24},
    };
    for (const Case& c : cases) {
        // No palette buffer is passed, so the colour-mapped cases also show that a file loads when
        // the caller does not ask for its map.
        ImagePtr image(loadTga(save(c.file)));
        ASSERT_TRUE(image) << c.name << ": code " << tgaErrorCode();
        EXPECT_EQ(tgaErrorCode(), 0) << c.name;
        EXPECT_EQ(imageInfo(image.get()).bytesPerPixel, c.bytesPerPixel) << c.name;
        EXPECT_EQ(pixelsOf(image.get()), c.expected) << c.name;
    }
}

// A 5-bit green goes into a 6-bit field with the lowest bit left 0, so full white 0xFFFF becomes
// 0xFFDF and not 0xFFFF. The top bit of the stored value has no effect: 0x8000 is plain black.
TEST_F(TgaReader, SixteenBitConversion) {
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> cases = {
        {0xFFFF, 0xFFDF}, {0x7C00, 0xF800}, {0x03E0, 0x07C0}, {0x001F, 0x001F}, {0x8000, 0x0000}, {0x0421, 0x0841},
    };
    for (const auto& [stored, expected] : cases) {
        ImagePtr image(loadTga(save(concat({tgaHeader({.pixelDepth = 16}), le16(stored)}))));
        ASSERT_TRUE(image);
        EXPECT_EQ(pixel16(image.get(), 0, 0), expected) << std::hex << stored;
    }
    // Every stored value: each 5-bit field lands in its RGB565 place.
    Bytes data;
    for (std::uint32_t v = 0; v < 65536; ++v) {
        const Bytes b = le16(static_cast<std::uint16_t>(v));
        data.insert(data.end(), b.begin(), b.end());
    }
    ImagePtr image(
        loadTga(save(concat({tgaHeader({.width = 256, .height = 256, .pixelDepth = 16, .descriptor = 0x20}), data}))));
    ASSERT_TRUE(image);
    // The picture is 256 by 256 and stored top row first, so the pixel at index v is the one made
    // from the stored value v.
    const std::vector<std::uint32_t> got = pixelsOf(image.get());
    for (std::uint32_t v = 0; v < 65536; ++v) {
        const std::uint32_t p = got[v];
        ASSERT_EQ(p >> 11, (v >> 10) & 31) << v;
        // The six green bits are twice the stored five: 31 becomes 62.
        ASSERT_EQ((p >> 5) & 63, ((v >> 5) & 31) << 1) << v;
        ASSERT_EQ(p & 31, v & 31) << v;
    }
}

TEST_F(TgaReader, RunPacketAcrossRowEnd) {
    // Width 8, top row first, starting with a literal of 5.
    const Argb32 X = 0xFF445566, Y = 0xFF010203;
    // The packets are a literal of 5 (0x04), a run of 10 (0x89), a literal of 3 (0x02) and a run
    // of 6 (0x85). Their sum, 24, is exactly 8 * 3, so a pixel lost or doubled at a row end moves
    // everything behind it.
    Bytes data{0x04};
    const Argb32 lit[] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005};
    for (Argb32 c : lit) data = concat({data, bgr(c)});
    // The run of 10 fills row 0 from x = 5 and row 1 up to x = 6; a literal of
    // 3 then crosses into row 2.
    data = concat({data, {0x89}, bgr(X), {0x02}, bgr(Y), bgr(0xFF0000AA), bgr(0xFF0000BB), {0x85}, bgr(0xFF0000CC)});
    ImagePtr image(
        loadTga(save(concat({tgaHeader({.imageType = 10, .width = 8, .height = 3, .descriptor = 0x20}), data}))));
    ASSERT_TRUE(image);
    const Argb32 Z = 0xFF0000CC;
    const std::vector<std::uint32_t> expected = {
        lit[0],     lit[1],     lit[2], lit[3], lit[4], X, X, X,  //
        X,          X,          X,      X,      X,      X, X, Y,  //
        0xFF0000AA, 0xFF0000BB, Z,      Z,      Z,      Z, Z, Z,  //
    };
    EXPECT_EQ(pixelsOf(image.get()), expected);
}

TEST_F(TgaReader, BothRowOrders) {
    // 2 x 3: the first stored row red, the others blue.
    for (const bool runLength : {false, true}) {
        // Both forms hold the same six pixels. In the run-length form the four blue ones are a
        // single run over two rows, so it is also split at a row end in either direction.
        const Bytes data = runLength ? concat({{0x81}, bgr(red), {0x83}, bgr(blue)})
                                     : concat({bgr(red), bgr(red), bgr(blue), bgr(blue), bgr(blue), bgr(blue)});
        const std::uint8_t type = runLength ? 10 : 2;
        // Only bit 5 of the descriptor differs between the two files. Three rows, with just one of
        // them red, make a wrong order visible.
        ImagePtr bottomFirst(loadTga(save(concat({tgaHeader({.imageType = type, .width = 2, .height = 3}), data}))));
        ImagePtr topFirst(
            loadTga(save(concat({tgaHeader({.imageType = type, .width = 2, .height = 3, .descriptor = 0x20}), data}))));
        ASSERT_TRUE(bottomFirst && topFirst);
        EXPECT_EQ(pixelsOf(bottomFirst.get()), (std::vector<std::uint32_t>{blue, blue, blue, blue, red, red}))
            << runLength;
        EXPECT_EQ(pixelsOf(topFirst.get()), (std::vector<std::uint32_t>{red, red, blue, blue, blue, blue}))
            << runLength;
    }
}

// The map starts at entry 16, so its bytes belong at 16 * 3 = 48 in the buffer, in the order the
// file has them. The fill value 0xEE shows that nothing before or after the 12 map bytes is
// touched.
TEST_F(TgaReader, ColourMapIntoPaletteBuffer) {
    for (const std::uint8_t entrySize : {24, 32}) {
        Bytes map;
        for (std::uint8_t j = 0; j < 4; ++j) {
            map.insert(map.end(), {static_cast<std::uint8_t>(10 * j + 1), static_cast<std::uint8_t>(10 * j + 2),
                                   static_cast<std::uint8_t>(10 * j + 3)});
            // The fourth byte of a 32-bit entry must not reach the palette, so the expected result
            // is the same for both entry sizes.
            if (entrySize == 32) map.push_back(0x99);
        }
        const Bytes file = concat({tgaHeader({.idLength = 2,
                                              .colourMapType = 1,
                                              .imageType = 9,
                                              .mapFirst = 16,
                                              .mapLength = 4,
                                              .mapEntrySize = entrySize,
                                              .pixelDepth = 8}),
                                   {'x', 'y'},
                                   map,
                                   {0x00, 17}});
        Palette palette(768, 0xEE);
        ImagePtr image(loadTga(save(file), &palette));
        ASSERT_TRUE(image);
        // The index is kept as stored; the first entry number 16 is not subtracted from it.
        EXPECT_EQ(pixel8(image.get(), 0, 0), 17);
        Palette expected(768, 0xEE);
        for (int j = 0; j < 4; ++j)
            for (int c = 0; c < 3; ++c)
                expected[static_cast<std::size_t>(48 + 3 * j + c)] = static_cast<std::uint8_t>(10 * j + c + 1);
        EXPECT_EQ(palette, expected) << "entry size " << int(entrySize);

        // A buffer that ends inside the map takes the entries that fit, and no more.
        Palette small(55, 0xEE);
        ImagePtr again(loadTga(save(file), &small));
        ASSERT_TRUE(again);
        // Entries 16 and 17 take bytes 48 to 53 and fit. Byte 54 is there but stays as it was,
        // since an entry is copied whole or not at all.
        Palette expectedSmall(expected.begin(), expected.begin() + 55);
        expectedSmall[54] = 0xEE;  // entry 18 would need bytes 54 to 56
        EXPECT_EQ(small, expectedSmall);
    }
}

// Missing pixel data is not an error: the load succeeds with code 0, and the pixels that were not
// reached hold the key colour.
TEST_F(TgaReader, TruncatedDataKeepsKeyColour) {
    const Argb32 c = 0xFF123456;
    struct Case {
        const char* name;
        Bytes file;
        int reached;  // pixels decoded, in file order, from the bottom row (width 3, height 2)
    };
    // Only whole pixels count. The first file has four pixels and two bytes of a fifth, so 4 are
    // reached. The literal 0x05 claims six pixels and brings two, so 2 are reached. The last
    // file's run 0x83 fills the bottom row and one pixel of the top row.
    const Case cases[] = {
        {"uncompressed, ends inside a pixel",
         concat({tgaHeader({.width = 3, .height = 2}), bgr(c), bgr(c), bgr(c), bgr(c), {1, 2}}), 4},
        {"uncompressed, ends at a row", concat({tgaHeader({.width = 3, .height = 2}), bgr(c), bgr(c), bgr(c)}), 3},
        {"no pixel data", tgaHeader({.width = 3, .height = 2}), 0},
        {"literal claims more", concat({tgaHeader({.imageType = 10, .width = 3, .height = 2}), {0x05}, bgr(c), bgr(c)}),
         2},
        {"run without its value",
         concat({tgaHeader({.imageType = 10, .width = 3, .height = 2}), {0x81}, bgr(c), {0x85, 1}}), 2},
        {"packets end early", concat({tgaHeader({.imageType = 10, .width = 3, .height = 2}), {0x83}, bgr(c)}), 4},
    };
    for (const Case& k : cases) {
        ImagePtr image(loadTga(save(k.file)));
        ASSERT_TRUE(image) << k.name;
        EXPECT_EQ(tgaErrorCode(), 0) << k.name;
        for (int i = 0; i < 6; ++i) {
            // Turns the position in the file into a place in the image, the bottom row first:
            // pixel 2 is at (2, 1) and pixel 4 at (1, 0).
            const int x = i % 3, y = 1 - i / 3;
            EXPECT_EQ(pixel32(image.get(), x, y), i < k.reached ? c : keyColour) << k.name << " pixel " << i;
        }
    }
    // A colour-mapped stream cut short keeps index 0 and still hands on its map.
    const Bytes mapped = concat(
        {tgaHeader(
             {.colourMapType = 1, .imageType = 9, .mapLength = 1, .mapEntrySize = 24, .width = 4, .pixelDepth = 8}),
         {7, 8, 9},
         {0x02, 5}});
    // Three bytes are just enough for the file's single map entry.
    Palette palette(3, 0);
    ImagePtr image(loadTga(save(mapped), &palette));
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelsOf(image.get()), (std::vector<std::uint32_t>{5, 0, 0, 0}));
    EXPECT_EQ(palette, (Palette{7, 8, 9}));
}

}  // namespace
