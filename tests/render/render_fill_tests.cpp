// The scan-line fills (edges, rows, spans, clamping, patterns) and drawing of
// each primitive type by drawPrimitives.
#include <algorithm>
#include <iterator>

#include "render_test_helpers.h"

using namespace rendertest;

namespace {

constexpr Argb32 red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;

// Gives each test a new blank target. The screen is made ready first, and the assertion stops a
// test from drawing when the target could not be created.
class Fill : public ::testing::Test {
protected:
    void SetUp() override {
        ensureScreen();
        target = newTarget();
        ASSERT_NE(target, nullptr);
    }
    ImagePtr target;
};

// Both ends are included when the step reaches them: range(11, 21, 2) is 11, 13 and so on up to
// 21. A start beyond the end gives an empty set.
std::set<int> range(int from, int to, int step = 1) {
    std::set<int> s;
    for (int x = from; x <= to; x += step) s.insert(x);
    return s;
}

// A renderer drawing into its own target, with materials 1 to 6 set.
class Draw : public Fill {
protected:
    void SetUp() override {
        // The base set-up must run first, since the renderer is pointed at the target it creates.
        // The renderer holds only a plain pointer, and as a member of the derived class it is
        // destroyed before that target.
        Fill::SetUp();
        r = freshRenderer();
        r->renderTarget = target.get();
        // Each colour encodes its material number and shade index, so one pixel read back tells
        // which table entry was used.
        for (int m = 0; m < materialTableSize; ++m)
            for (int s = 0; s < shadeCount; ++s) r->materialTable[m].colour[s] = 0xFF000000u | (m << 8) | s;
        r->materialTable[2].pattern = patternGrill;
    }
    // Shades count from -8 while table indices count from 0, hence the 8: material 1 with shade 3
    // is index 11 and gives 0xFF00010B.
    static Argb32 colourOf(int material, int shade) { return 0xFF000000u | (material << 8) | (shade + 8); }
    std::unique_ptr<Renderer> r;
};

}  // namespace

// The rows run from 0 to 319. The first triangle lies below them, the second above, and the third
// is a single row just past the end.
TEST_F(Fill, TrianglesOutsideTheRowsDrawNothing) {
    fillTriangle(target.get(), 10, 320, 20, 330, 0, 400, red);
    fillTriangle(target.get(), 10, -1, 20, -30, 0, -5, red);
    fillTriangle(target.get(), 10, 320, 30, 320, 20, 320, red);
    EXPECT_TRUE(drawnPixels(target.get()).empty());
    fillTriangle(target.get(), 10, 319, 30, 319, 20, 400, red);  // its first row is the last one
    EXPECT_FALSE(drawnPixels(target.get()).empty());
}

TEST_F(Fill, FlatBottomRowsAndTheSpanAtPixelZero) {
    // Row y spans -y to y, and the part left of column 0 is cut off, which leaves 0 to y. The flat
    // bottom row 10 belongs to the triangle.
    fillTriangle(target.get(), 0, 0, -10, 10, 10, 10, red);
    std::set<std::pair<int, int>> expected;
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x <= y; ++x) expected.insert({x, y});
    EXPECT_EQ(drawnPixels(target.get()), expected);

    // Without an outline, the row-0 span from 0 to 0 stays empty.
    ImagePtr patterned = newTarget();
    fillTrianglePattern(patterned.get(), 0, 0, -10, 10, 10, 10, red, patternGrate);
    EXPECT_TRUE(drawnColumns(patterned.get(), 0).empty());
    // Grate fills even rows completely, so rows 2 and 10 show the full span.
    EXPECT_EQ(drawnColumns(patterned.get(), 2), range(0, 2));
    EXPECT_EQ(drawnColumns(patterned.get(), 10), range(0, 10));
    EXPECT_TRUE(drawnColumns(patterned.get(), 11).empty());
}

TEST_F(Fill, SplitsAtTheMiddleVertex) {
    // Vertex order does not matter; the split point is (150, 40).
    fillTriangle(target.get(), 200, 70, 100, 10, 50, 40, red);
    ImagePtr halves = newTarget();
    fillTriangle(halves.get(), 100, 10, 50, 40, 150, 40, red);
    fillTriangle(halves.get(), 50, 40, 150, 40, 200, 70, red);
    EXPECT_EQ(drawnPixels(target.get()), drawnPixels(halves.get()));
    EXPECT_EQ(drawnColumns(target.get(), 40), range(50, 150));

    ImagePtr grill = newTarget(), grillHalves = newTarget();
    fillTrianglePattern(grill.get(), 100, 10, 50, 40, 200, 70, red, patternGrill);
    fillTrianglePattern(grillHalves.get(), 100, 10, 50, 40, 150, 40, red, patternGrill);
    fillTrianglePattern(grillHalves.get(), 50, 40, 150, 40, 200, 70, red, patternGrill);
    EXPECT_EQ(drawnPixels(grill.get()), drawnPixels(grillHalves.get()));
    EXPECT_FALSE(drawnPixels(grill.get()).empty());
    // Column 49 is just left of the middle vertex, where an edge that had run one step too far
    // would show.
    EXPECT_EQ(drawnPixels(grill.get()).count({49, 40}), 0u);
}

TEST_F(Fill, RowsAboveTheTargetAdvanceTheEdges) {
    // Edges of slope -1 and +1 from (100, -10): row 0 spans 90 to 110.
    fillTrianglePattern(target.get(), 100, -10, 0, 90, 200, 90, red, patternGrate);
    EXPECT_EQ(drawnColumns(target.get(), 0), range(90, 110));
    EXPECT_EQ(drawnColumns(target.get(), 90), range(0, 200));

    ImagePtr tall = newTarget();
    fillTrianglePattern(tall.get(), 100, 0, 0, 400, 200, 400, red, patternGrate);
    // On row 318 each edge has moved 79.5 pixels, to 20.5 and 179.5, and both are rounded down.
    EXPECT_EQ(drawnColumns(tall.get(), 318), range(20, 179));  // edges 100 -/+ 318 / 4, rounded down
    EXPECT_FALSE(drawnColumns(tall.get(), 319).empty());
}

TEST_F(Fill, SpansAreClampedToTheTarget) {
    // Grill follows the span's first pixel, so a span clamped at 0 starts its pattern there.
    fillTrianglePattern(target.get(), -40, 0, 9, 0, -15, 30000, red, patternGrill);
    EXPECT_EQ(drawnColumns(target.get(), 4), (std::set<int>{0, 1, 4, 5, 8, 9}));
    // On odd rows grill starts with the gap, so the pairs of pixels are the ones row 4 left out.
    EXPECT_EQ(drawnColumns(target.get(), 5), (std::set<int>{2, 3, 6, 7}));

    ImagePtr right = newTarget();
    fillTrianglePattern(right.get(), 470, 0, 600, 0, 535, 30000, red, patternGrate);
    EXPECT_EQ(drawnColumns(right.get(), 10), range(470, 479));

    // Wholly beyond the left or the right edge: no span.
    ImagePtr beyond = newTarget();
    // Column 480 is the first one past the right edge, and column -1 the last one before the left
    // edge.
    fillTrianglePattern(beyond.get(), 480, 0, 480, 300, 600, 300, red, patternGrate);
    fillTrianglePattern(beyond.get(), -50, 0, -50, 300, -1, 300, red, patternGrate);
    EXPECT_TRUE(drawnPixels(beyond.get()).empty());
}

// A triangle flattened into one row is still drawn by the solid fill, from its lowest to its
// highest x, but the pattern fill draws nothing for it.
TEST_F(Fill, OneRowTriangles) {
    fillTriangle(target.get(), 10, 50, 40, 50, 25, 50, red);
    std::set<std::pair<int, int>> line;
    for (int x = 10; x <= 40; ++x) line.insert({x, 50});
    EXPECT_EQ(drawnPixels(target.get()), line);

    ImagePtr patterned = newTarget();
    // The loop draws over the same image, so a single pixel from one of the patterns would make
    // the check below fail. It relies on the pattern values being consecutive.
    for (std::uint8_t p = patternGrate; p <= patternTrans; ++p)
        fillTrianglePattern(patterned.get(), 10, 50, 40, 50, 25, 50, red, p);
    EXPECT_TRUE(drawnPixels(patterned.get()).empty());
}

// A value without a pattern of its own is skipped; it does not fall back to a solid fill.
TEST_F(Fill, TransAndUnknownPatternsDrawNothing) {
    for (const std::uint8_t p : {std::uint8_t{7}, std::uint8_t{0}, std::uint8_t{8}, std::uint8_t{255}})
        fillTrianglePattern(target.get(), 10, 10, 5, 100, 200, 60, red, p);
    EXPECT_TRUE(drawnPixels(target.get()).empty());
}

// Grill and glass count from the span's first pixel. Grill draws two and skips two, and starts
// with the gap on odd rows; igrill has the rows the other way round. Glass repeats every 8 pixels,
// with offsets 0, 1, 3, 5 and 6 on even rows and the same moved one to the right on odd rows.
// Grate and igrate go by the absolute column instead.
TEST_F(Fill, PatternPixelsFollowTheSpansFirstPixel) {
    struct Case {
        std::uint8_t pattern;
        int y, from, to;
        std::set<int> pixels;
    };
    for (const auto& [pattern, y, from, to, pixels] : {
             Case{patternGrill, 4, 10, 21, {10, 11, 14, 15, 18, 19}},
             Case{patternGrill, 5, 10, 21, {12, 13, 16, 17, 20, 21}},
             Case{patternIgrill, 4, 10, 21, {12, 13, 16, 17, 20, 21}},
             Case{patternIgrill, 5, 10, 21, {10, 11, 14, 15, 18, 19}},
             Case{patternGlass, 4, 10, 25, {10, 11, 13, 15, 16, 18, 19, 21, 23, 24}},
             Case{patternGlass, 5, 10, 25, {11, 12, 14, 16, 17, 19, 20, 22, 24, 25}},
             Case{patternIglass, 5, 10, 25, {10, 11, 13, 15, 16, 18, 19, 21, 23, 24}},
             Case{patternGrate, 4, 10, 21, range(10, 21)},
             Case{patternGrate, 5, 10, 21, range(11, 21, 2)},  // y / 2 = 2: odd x
             Case{patternGrate, 7, 10, 21, range(10, 20, 2)},  // y / 2 = 3: even x
             Case{patternIgrate, 4, 10, 21, {}},
             Case{patternIgrate, 5, 10, 21, range(10, 20, 2)},
             Case{patternIgrate, 7, 11, 21, range(11, 21, 2)},
         }) {
        ImagePtr image = newTarget();
        // Edges that stay put over the rows: the span is the same on every row.
        const auto middle = static_cast<std::int16_t>((from + to) / 2);
        // 30000 still fits the 16-bit coordinates and is far enough away to keep the edges still
        // on the rows tested.
        fillTrianglePattern(image.get(), static_cast<std::int16_t>(from), 0, static_cast<std::int16_t>(to), 0, middle,
                            30000, green, pattern);
        EXPECT_EQ(drawnColumns(image.get(), y), pixels) << int(pattern) << " row " << y;
    }
}

TEST_F(Fill, GrateAndIgrateCoverTheRowsExactlyOnce) {
    ImagePtr grate = newTarget(), igrate = newTarget(), both = newTarget();
    const std::int16_t corners[] = {100, 10, 47, 131, 253, 97};
    fillTrianglePattern(grate.get(), corners[0], corners[1], corners[2], corners[3], corners[4], corners[5], red,
                        patternGrate);
    fillTrianglePattern(igrate.get(), corners[0], corners[1], corners[2], corners[3], corners[4], corners[5], blue,
                        patternIgrate);
    fillTrianglePattern(both.get(), corners[0], corners[1], corners[2], corners[3], corners[4], corners[5], red,
                        patternGrate);
    fillTrianglePattern(both.get(), corners[0], corners[1], corners[2], corners[3], corners[4], corners[5], blue,
                        patternIgrate);
    const auto g = drawnPixels(grate.get()), i = drawnPixels(igrate.get());
    std::set<std::pair<int, int>> overlap;
    std::set_intersection(g.begin(), g.end(), i.begin(), i.end(), std::inserter(overlap, overlap.end()));
    EXPECT_TRUE(overlap.empty());
    // The sizes add up only if the second pattern fills gaps and never covers a pixel of the
    // first.
    EXPECT_EQ(drawnPixels(both.get()).size(), g.size() + i.size());
    int rows = 0;
    for (int y = 0; y < renderHeight; ++y) {
        const std::set<int> row = drawnColumns(both.get(), y);
        if (row.empty()) continue;
        ++rows;
        // Together they fill each row's span without a gap.
        EXPECT_EQ(static_cast<int>(row.size()), *row.rbegin() - *row.begin() + 1) << y;
        for (const int x : row) {
            // Even rows belong to grate alone. On odd rows the columns alternate, and the row pair
            // decides which go to grate: on row 5, 5 >> 1 is 2, an even number, so grate takes odd
            // x, while on row 7 it takes even x.
            const bool inGrate = (y % 2 == 0) || ((x & 1) != ((y >> 1) & 1));
            EXPECT_EQ(g.count({x, y}) == 1, inGrate) << x << "," << y;
        }
    }
    // Both end rows count, so even the narrow tips at rows 10 and 131 must have a pixel: 122 rows
    // in all.
    EXPECT_EQ(rows, 131 - 10 + 1);
}

TEST_F(Fill, SpansIntoAnImageSetThePixelsOfLinesOnTheScreen) {
    // Spans go straight into a 32-bit image's rows, and through drawLine on the
    // screen: both must give the same pixels for every pattern, with and
    // without a clip that cuts spans at either end, and for the spans whose
    // edges have crossed (drawn from right to left).
    std::uint32_t seed = 12345;
    auto next = [&seed](int low, int high) {
        seed = seed * 1664525u + 1013904223u;
        // Both bounds can be returned. The low eight bits of the seed are dropped because they
        // repeat with short periods in this kind of generator.
        return low + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(high - low + 1));
    };
    struct Clip {
        int left, top, right, bottom;
    };
    // The first clip is wider than the target and cuts nothing, the second cuts spans at either
    // end, and the third leaves only columns 3 and 4.
    const Clip clips[] = {{-1000, -1000, 1000, 1000}, {37, 21, 301, 250}, {3, 0, 4, 319}};
    for (int round = 0; round < 300; ++round) {
        // First a flat top whose edges cross on row 98 (span 1 to 0), then at random.
        std::int16_t c[6] = {100, 10, 101, 10, -32, 127};
        // Round 0 skips the random values and so keeps the crossing triangle above.
        for (int k = 0; k < 6 && round > 0; k += 2) {
            c[k] = static_cast<std::int16_t>(next(-60, 540));
            c[k + 1] = static_cast<std::int16_t>(next(-40, 360));
        }
        if (round % 3 == 0) c[3] = c[1];  // flat top or bottom, where the edges may cross
        const auto pattern = static_cast<std::uint8_t>(round == 0 ? patternGrill : round % 8);
        const Clip& clip = clips[round % 3];
        // Both surfaces are cleared before the clip is set, since the clip could otherwise leave
        // pixels of the previous round behind.
        fillBox(target.get(), 0, 0, renderWidth - 1, renderHeight - 1, keyColour);
        fillBox(nullptr, 0, 0, screenWidth() - 1, screenHeight() - 1, keyColour);
        setClip(clip.left, clip.top, clip.right, clip.bottom);
        for (ImageBuffer* on : {target.get(), static_cast<ImageBuffer*>(nullptr)}) {
            // The solid pattern has its own fill function; the others go through the pattern fill.
            // A null image stands for the screen.
            if (pattern == patternSolid) fillTriangle(on, c[0], c[1], c[2], c[3], c[4], c[5], green);
            else fillTrianglePattern(on, c[0], c[1], c[2], c[3], c[4], c[5], green, pattern);
        }
        // The clip is shared state and must be lifted, or it would limit the clearing at the start
        // of the next round.
        resetClip();
        for (int y = 0; y < renderHeight; ++y)
            for (int x = 0; x < renderWidth; ++x)
                ASSERT_EQ(getPixel(target.get(), x, y), getPixel(nullptr, x, y))
                    << "round " << round << " pattern " << int(pattern) << " at " << x << "," << y;
    }
}

TEST_F(Draw, PointsLinesAndDiscsUseShadeZero) {
    setWorkVertices(*r, {{100, 100, 2.0}, {110, 100, 2.0}, {300, 50, 1}, {320, 50, 1}, {200, 200, 1}, {206, 200, 9}});
    Primitive point = primitiveOf(primitivePoint, {3}, 1);
    Primitive line = primitiveOf(primitiveLine, {3, 4}, 3);
    Primitive sphere = primitiveOf(primitiveSphere, {1, 2}, 4);
    Primitive wheel = primitiveOf(primitiveWheel, {5, 6, 5, 5, 6, 5}, 5);
    for (Primitive* p : {&point, &line, &sphere, &wheel}) {
        // A shade other than 0 is set on purpose: the expected colours below use shade 0, so a
        // primitive that took its own shade would show.
        p->shade = 5;
        p->frontFacing = flagSet;
    }
    setWorkPrimitives(*r, {line, point, sphere, wheel});
    drawPrimitives(*r);

    ImagePtr expected = newTarget();
    drawLine(expected.get(), 300, 50, 320, 50, colourOf(3, 0));
    // The list is drawn in order, so the point lands on top of the line's first pixel.
    setPixel(expected.get(), 300, 50, colourOf(1, 0));
    fillCircle(expected.get(), 100, 100, 10, colourOf(4, 0));
    fillCircle(expected.get(), 200, 200, 10, colourOf(5, 0));  // the depth difference counts: sqrt(36 + 64)
    // The hub has 0.67 of the wheel's radius, 6.7 of 10, and takes the material two entries
    // further on, 5 + 2 = 7.
    fillCircle(expected.get(), 200, 200, 6.7, colourOf(7, 0));
    for (int y = 0; y < renderHeight; ++y)
        for (int x = 0; x < renderWidth; ++x)
            ASSERT_EQ(getPixel(target.get(), x, y), getPixel(expected.get(), x, y)) << x << "," << y;
    EXPECT_EQ(getPixel(target.get(), 200, 200), colourOf(7, 0));
    // This pixel is 9 from the centre, outside the hub but inside the wheel.
    EXPECT_EQ(getPixel(target.get(), 209, 200), colourOf(5, 0));
}

// The hub's material is the wheel's plus 2. For 255 that is 257, one past the table's last entry
// at 256, so the centre keeps the wheel's colour; for 254 it is exactly 256 and the hub is drawn.
TEST_F(Draw, AWheelWhoseHubLiesBeyondTheTableDrawsNoHub) {
    setWorkVertices(*r, {{200, 200, 1}, {210, 200, 1}});
    setWorkPrimitives(*r, {primitiveOf(primitiveWheel, {1, 2, 1, 1, 2, 1}, 255)});
    drawPrimitives(*r);
    EXPECT_EQ(getPixel(target.get(), 200, 200), colourOf(255, 0));
    EXPECT_EQ(getPixel(target.get(), 209, 200), colourOf(255, 0));

    setWorkPrimitives(*r, {primitiveOf(primitiveWheel, {1, 2, 1, 1, 2, 1}, 254)});
    drawPrimitives(*r);
    EXPECT_EQ(getPixel(target.get(), 200, 200), colourOf(256, 0));  // the last entry of the table
}

// A front face needs a front material within the table. A back face needs a back material above 0,
// so both -1 and 0 leave it undrawn. Numbers beyond the table, such as 300 and 400, and the
// negative front material -2 draw nothing either.
TEST_F(Draw, TrianglesPickTheirMaterialBySide) {
    setWorkVertices(*r, {{100, 100, 1}, {200, 100, 1}, {100, 200, 1}});
    struct Case {
        std::uint8_t facing;
        int front, back;
        Argb32 colour;  // at a pixel inside; keyColour when not drawn
    };
    for (const auto& [facing, front, back, colour] : {
             Case{flagSet, 1, -1, colourOf(1, 3)},
             Case{0, 1, -1, keyColour},
             Case{0, 1, 0, keyColour},
             Case{0, 1, 5, colourOf(5, 3)},
             Case{flagSet, 300, -1, keyColour},
             Case{0, 1, 400, keyColour},
             Case{flagSet, -2, -1, keyColour},
         }) {
        // The cases share one target, so a triangle left from the case before would hide one that
        // is wrongly missing.
        clearTarget(*r);
        Primitive p = triangle(1, 2, 3, front, back);
        p.frontFacing = facing;
        p.shade = 3;
        setWorkPrimitives(*r, {p});
        drawPrimitives(*r);
        EXPECT_EQ(getPixel(target.get(), 120, 120), colour) << front << " " << back;
    }

    // A back face takes the colour of its back material and the pattern of its front one.
    clearTarget(*r);
    // Material 2 has the grill pattern and 5 does not, so the result shows which side each
    // property came from.
    Primitive grilled = triangle(1, 2, 3, 2, 5);
    grilled.frontFacing = 0;
    setWorkPrimitives(*r, {grilled});
    drawPrimitives(*r);
    ImagePtr expected = newTarget();
    fillTrianglePattern(expected.get(), 100, 100, 200, 100, 100, 200, colourOf(5, 0), patternGrill);
    EXPECT_EQ(drawnPixels(target.get()), drawnPixels(expected.get()));
    // Row 120 is even and column 100 starts its span, a pixel that grill draws.
    EXPECT_EQ(getPixel(target.get(), 100, 120), colourOf(5, 0));
}

// Halves go to the even neighbour: 100.5 becomes 100 and 181.5 becomes 182. Rounding halves up
// would give 101 for the first, and cutting off the fraction would give 181 for the second.
TEST_F(Draw, TriangleCornersRoundHalvesToEven) {
    setWorkVertices(*r, {{100.5, 20.5, 1}, {181.5, 20.5, 1}, {140.5, 90.5, 1}});
    Primitive p = triangle(1, 2, 3, 1);
    p.frontFacing = flagSet;
    setWorkPrimitives(*r, {p});
    drawPrimitives(*r);
    ImagePtr expected = newTarget();
    fillTriangle(expected.get(), 100, 20, 182, 20, 140, 90, colourOf(1, 0));
    EXPECT_EQ(drawnPixels(target.get()), drawnPixels(expected.get()));
}

// These types have no drawing of their own and no vertices, so they must be passed over without
// drawing.
TEST_F(Draw, OtherTypesDrawNothing) {
    setWorkVertices(*r, {{100, 100, 1}, {200, 100, 1}});
    setWorkPrimitives(*r, {primitiveOf(0, {}), primitiveOf(13, {}), primitiveOf(255, {})});
    drawPrimitives(*r);
    EXPECT_TRUE(drawnPixels(target.get()).empty());
}
