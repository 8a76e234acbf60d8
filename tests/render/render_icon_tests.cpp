// Scene rendering (object order, the far limit, clearing) and the icon maker:
// the downsampling sums and whole icons of generated cars.
#include <cmath>
#include <cstring>

#include "platform/headless/headless.h"
#include "render/icon.h"
#include "render_test_helpers.h"

using namespace rendertest;

namespace {

// Neither colour is the key colour, so a pixel that holds one of them was painted by a triangle
// and is not left over from clearing.
constexpr Argb32 green = 0xFF00FF00, red = 0xFFFF0000;

class Icon : public ::testing::Test {
protected:
    // Rendering needs an open screen: without one renderCarIcon returns null, as the last test of
    // this file shows.
    void SetUp() override { ensureScreen(); }
};

// A source image whose block (0, 0) holds the given pixels row by row, the rest key colour.
ImagePtr sourceWithBlock(const std::vector<Argb32>& block) {
    ImagePtr source(createImage(renderWidth, renderHeight));
    // A block is 8 x 8 pixels, so entry k lands in column k % 8 of row k / 8: entry 17 goes to (1,
    // 2). The integer division has to happen before the cast to double, or the row would get a
    // fraction.
    for (std::size_t k = 0; k < block.size(); ++k)
        setPixel(source.get(), static_cast<double>(k % 8), static_cast<double>(k / 8), block[k]);
    return source;
}

// The pools hold one two-sided triangle per shape, facing the viewer, large
// enough to show at a depth of 5000.
void addTriangleShape(Renderer& r, int material, double centre = 0) {
    // The pools and the shape table are filled from index 1, and each count is also the index of
    // the last entry in use. The first vertex must be noted before the three increments below:
    // with three vertices already stored, the new shape starts at 4.
    const int first = r.vertexPoolCount + 1;
    r.vertexPool[++r.vertexPoolCount] = {-100, 0, -100};
    r.vertexPool[++r.vertexPoolCount] = {100, 0, -100};
    r.vertexPool[++r.vertexPoolCount] = {0, 0, 100};
    // Giving the material twice colours both faces alike, so the triangle shows whichever side is
    // turned to the viewer.
    r.primitivePool[++r.primitivePoolCount] = triangle(1, 2, 3, material, material);
    // The row holds the first vertex, the vertex count, the first primitive, the primitive count
    // and the centre. primitivePoolCount is read after its increment, so it names the triangle
    // just stored.
    r.shapeTable[++r.shapeCount] = {first, 3, r.primitivePoolCount, 1, centre};
}

// The renderer holds only a plain pointer to the target, which this struct owns. The struct has to
// stay alive for as long as its renderer is used.
struct SceneRenderer {
    std::unique_ptr<Renderer> r = freshRenderer();
    ImagePtr target = newTarget();
    SceneRenderer() {
        r->renderTarget = target.get();
        // The whole colour array is filled, so the result does not depend on which of its entries
        // the renderer picks.
        r->materialTable[1].colour.fill(green);
        r->materialTable[2].colour.fill(red);
        addTriangleShape(*r, 1);
        addTriangleShape(*r, 2);
    }
    // Only y and the shape are set. The object then stands on the view axis and y alone decides
    // its distance, which lets the tests place it exactly at, before or beyond a limit.
    void object(double y, std::int16_t shape) {
        RenderObject& o = r->objectList[++r->objectCount];
        o.y = y;
        o.shape = shape;
    }
    // This is the middle of the 480 x 320 frame. The triangles reach from -100 to 100 around the
    // view axis, so they cover this pixel at the depths used here.
    Argb32 centre() const { return getPixel(target.get(), 240, 160); }
};

std::string writeMaterials(const TempFolder& temp, const std::string& line) {
    std::string text;
    // The file gets one line for each material it can define, all the same, so no material keeps a
    // colour from elsewhere.
    for (int m = 0; m < fileMaterialCount; ++m) text += line + "\r\n";
    writeText(temp.file("defmat.txt"), text);
    return temp.folder();
}

std::string dataFolder() { return std::string(WRENBAY_SOURCE_DIR) + "/data/"; }

// Pixels are listed row by row, so entry k is pixel (k % 60, k / 60). The values are copied, and
// the vector stays usable after the image is gone.
std::vector<Argb32> iconPixels(const ImageBuffer* icon) {
    std::vector<Argb32> pixels;
    for (int y = 0; y < iconHeight; ++y)
        for (int x = 0; x < iconWidth; ++x) pixels.push_back(getPixel(icon, x, y));
    return pixels;
}

// Where the icon scene puts a model vertex (in file units), worked out here
// on its own: heading about z, the camera's place, its pitch, perspective.
std::pair<double, double> iconScreenPosition(const ShapeVertex& v) {
    // The heading is very nearly three quarters of a turn, with cosine 0 and sine -1. The car is
    // thus seen from the side: model y runs across the picture and model x becomes depth.
    const double heading = 4.71238875, pitch = 0.15, scale = 0.3 * 76800.0 / 23.0;
    // 512 file units make one world unit. The model's origin shows the whole path: wy = 0.5 and wz
    // = -0.1 give a depth of about 0.509 and an up of about -0.024, which lands near (240, 207.5),
    // below the middle of the frame.
    const double x = v.x / 512.0, y = v.y / 512.0, z = v.z / 512.0;
    const double wx = x * std::cos(heading) - y * std::sin(heading);
    const double wy = x * std::sin(heading) + y * std::cos(heading) + 0.5;
    const double wz = z - 0.1;
    const double depth = wy * std::cos(pitch) - wz * std::sin(pitch);
    const double up = wy * std::sin(pitch) + wz * std::cos(pitch);
    // Screen y grows downwards, so up is subtracted. The division needs a positive depth, which
    // holds for vertices in front of the camera.
    return {240 + scale * wx / depth, 160 - scale * up / depth};
}

}  // namespace

TEST_F(Icon, DownsamplingSumsEachBlock) {
    struct Case {
        std::vector<Argb32> block;
        Argb32 pixel;
    };
    // The last of these blocks has the key's red, green and blue but alpha 0. It must still count
    // as background, so the key test may not compare alpha.
    std::vector<Argb32> half(64, keyColour), oneKey(64, 0xFF404040), mixed(64), keyish(64, 0x00FF00FF);
    // Half the block is white and the other half adds nothing: 32 * 255 / 64 = 127.5, cut to 127 =
    // 0x7F in all four channels. The icon's colours are therefore already weighted by coverage.
    for (int k = 0; k < 32; ++k) half[k] = 0xFFFFFFFF;
    // One background pixel leaves 63 covered ones: alpha is 63 * 255 / 64 = 251 = 0xFB, and each
    // colour is 63 * 64 / 64 = 63 = 0x3F.
    oneKey[17] = keyColour;
    for (int k = 0; k < 64; ++k) mixed[k] = k % 2 ? 0xFF102030 : 0x80304050;  // alpha of car pixels is ignored
    std::vector<Argb32> nearKey(64, keyColour);
    // One step away from the key in blue is enough to count as car. A single such pixel gives 255
    // / 64 = 3 for alpha and red, 254 / 64 = 3 for blue and 0 for green.
    nearKey[5] = 0xFFFF00FE;
    for (const auto& [block, pixel] : {
             Case{half, 0x7F7F7F7F},
             Case{oneKey, 0xFB3F3F3F},
             Case{mixed, 0xFF203040},
             Case{std::vector<Argb32>(64, keyColour), 0x00000000},
             Case{keyish, 0x00000000},
             Case{nearKey, 0x03030003},
         }) {
        const ImagePtr source = sourceWithBlock(block);
        const ImagePtr icon(downsampleIcon(source.get()));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(getPixel(icon.get(), 0, 0), pixel);
        // The block to the right holds only key colour, so anything but 0 here would mean that
        // sums leak from one block into the next.
        EXPECT_EQ(getPixel(icon.get(), 1, 0), 0u);
    }
}

TEST_F(Icon, DownsamplingMapsEveryBlockToItsPixel) {
    ImagePtr source(createImage(renderWidth, renderHeight));
    // Pixel (x, y) of the icon: a block of one grey level from its position.
    for (int y = 0; y < iconHeight; ++y)
        for (int x = 0; x < iconWidth; ++x) {
            // Red comes from the column and green from the row, so each block has its own colour
            // and a swapped or shifted block is noticed. The largest values are 59 * 4 = 236 and
            // 39 * 6 = 234, which fit a byte. Blue stays 0, so no block can match the key colour.
            const Argb32 grey = 0xFF000000u | static_cast<Argb32>(x * 4) << 16 | static_cast<Argb32>(y * 6) << 8;
            // Both corners belong to the box, hence the + 7: column 59 covers x from 472 to 479,
            // the last column of the frame. The average of 64 equal pixels is the pixel itself, so
            // the comparison below can be exact.
            fillBox(source.get(), 8 * x, 8 * y, 8 * x + 7, 8 * y + 7, grey);
        }
    const ImagePtr icon(downsampleIcon(source.get()));
    ASSERT_NE(icon, nullptr);
    const ImageInfo info = imageInfo(icon.get());
    EXPECT_EQ(info.width, iconWidth);
    EXPECT_EQ(info.height, iconHeight);
    EXPECT_EQ(info.bytesPerPixel, 4);
    for (int y = 0; y < iconHeight; ++y)
        for (int x = 0; x < iconWidth; ++x)
            ASSERT_EQ(getPixel(icon.get(), x, y),
                      0xFF000000u | static_cast<Argb32>(x * 4) << 16 | static_cast<Argb32>(y * 6) << 8);
}

TEST_F(Icon, DownsamplingRefusesASmallSource) {
    // One column short of 480 is already refused, since the last block of each row would reach
    // outside the image.
    const ImagePtr small(createImage(479, 320));
    EXPECT_EQ(downsampleIcon(small.get()), nullptr);
    // This source has the right size, so only its 16-bit depth can be the reason for the null
    // result.
    const ImagePtr shallow(createImage(480, 320, std::nullopt, 16));
    EXPECT_EQ(downsampleIcon(shallow.get()), nullptr);
    EXPECT_EQ(downsampleIcon(nullptr), nullptr);
}

TEST_F(Icon, TheDrawnAreaHoldsEveryDrawnPixel) {
    // Cars inside the frame, past its edges and through the near plane, with
    // points, lines and discs: no pixel outside drawnArea may differ from the
    // key colour, or the icon read from that area alone would lose it.
    TempFolder temp;
    ShapeModel wide = makeCarShape(4);
    // Stretching the car by 7 along x and y brings parts of it beyond the frame and behind the
    // camera, where clipping decides what the drawn area has to include.
    for (ShapeVertex& v : wide.vertices) v = {v.x * 7, v.y * 7, v.z * 3};
    ShapeModel marks;
    marks.vertices = {{-30, 0, 10}, {25, 10, 30}, {5, -20, 40}, {12, 3, 2}};
    // A primitive lists its type, a flag, its materials and its vertices. Vertex numbers count
    // from 0 here, unlike in the renderer's pools.
    marks.primitives = {{1, 0, {15}, {0}}, {2, 0, {15}, {1, 2}}, {11, 0, {12}, {3, 0}}};
    const ShapeModel shapes[] = {makeCarShape(1), makeCarShape(2), wide, marks};
    for (std::size_t k = 0; k < std::size(shapes); ++k) {
        const std::string path = writeCarShapeFile(temp.folder(), "AREA", shapes[k]);
        auto r = freshRenderer();
        bool loaded = false;
        const ImagePtr frame(renderCarFrame(*r, path, 1, dataFolder(), loaded));
        ASSERT_NE(frame, nullptr);
        const PixelArea area = r->drawnArea;
        const std::set<std::pair<int, int>> drawn = drawnPixels(frame.get());
        // With no drawn pixel the loop below would pass without checking anything.
        ASSERT_FALSE(drawn.empty()) << k;
        for (const auto& [x, y] : drawn)
            ASSERT_TRUE(x >= area.left && x <= area.right && y >= area.top && y <= area.bottom)
                << "shape " << k << " pixel " << x << "," << y;
        // The area may begin or end inside a block. The icon must still match, because the pixels
        // left out are key colour and would add nothing to the sums.
        EXPECT_EQ(iconPixels(ImagePtr(downsampleIcon(frame.get(), area)).get()),
                  iconPixels(ImagePtr(downsampleIcon(frame.get())).get()))
            << k;
    }
    // Nothing drawn: no block is read, every icon pixel is background.
    const ImagePtr empty(createImage(renderWidth, renderHeight));
    // A default PixelArea is empty. The temporary icon is gone before the loop body runs, which is
    // fine because iconPixels has copied the values.
    for (const Argb32 pixel : iconPixels(ImagePtr(downsampleIcon(empty.get(), PixelArea{})).get()))
        ASSERT_EQ(pixel, 0u);
}

TEST(SortObjects, FarthestFirstAndTheFirstOfEqualDistances) {
    auto r = freshRenderer();
    r->objectCount = 3;
    // Each object lies on a single axis, so its distance is simply the absolute value of that
    // coordinate.
    r->objectList[1] = {3, 0, 0, 0, 0, 1};     // distance 3
    r->objectList[2] = {0, -5, 0, 0, 0.5, 2};  // 5
    r->objectList[3] = {0, 0, 5, 0, 0.25, 3};  // 5
    sortObjects(*r);
    // Shapes 2 and 3 tie at 5 and keep their list order; shape 1 at 3 is nearest and goes last.
    EXPECT_EQ(r->objectList[1].shape, 2);
    EXPECT_EQ(r->objectList[2].shape, 3);
    EXPECT_EQ(r->objectList[3].shape, 1);
    EXPECT_DOUBLE_EQ(r->objectList[1].distance, 5);
    EXPECT_DOUBLE_EQ(r->objectList[1].heading, 0.5);  // whole records move
    EXPECT_DOUBLE_EQ(r->objectList[3].distance, 3);
}

TEST(SortObjects, MeasuresFromTheCameraAndTheShapesCentre) {
    auto r = freshRenderer();
    r->shapeCount = 1;
    r->shapeTable[1].centre = 1.5;
    // Distance is the sum of the absolute differences along the three axes, not the straight line.
    // The shape's centre is added to the height before the absolute value is taken.
    r->camera = {1, -0.5, 0.1, 0, 0, 0};
    r->objectCount = 2;
    r->objectList[1] = {0, 0, 0, 0, 0, 1};  // 1 + 0.5 + |-0.1 + 1.5|
    r->objectList[2] = {0, 0, 0, 0, 0, 2};  // not a loaded shape: centre 0
    r->viewerObjectCount = 2;
    r->viewerObjects[1] = {0, 2, 0, 0, 0, 0, 0, 7, 1};  // 1 + 2.5 + 0.1
    r->viewerObjects[2] = {0, 9, 0, 0, 0, 0, 0, 8, 2};  // 1 + 9.5 + 0.1
    sortObjects(*r);
    // For the first object this gives 1 + 0.5 + 1.4 = 2.9. The second has no loaded shape and gets
    // 1 + 0.5 + 0.1 = 1.6, so the two already stand in order.
    EXPECT_DOUBLE_EQ(r->objectList[1].distance, 2.9);
    EXPECT_DOUBLE_EQ(r->objectList[2].distance, 1.6);
    // The viewers form a list of their own, sorted apart from the objects. The one at 10.6 moves
    // ahead of the one at 3.6 and takes its playerTag along, which is how a player's object is
    // found after sorting.
    EXPECT_EQ(r->viewerObjects[1].shape, 8);
    EXPECT_EQ(r->viewerObjects[1].playerTag, 2);
    EXPECT_DOUBLE_EQ(r->viewerObjects[1].distance, 10.6);
    EXPECT_DOUBLE_EQ(r->viewerObjects[2].distance, 3.6);
}

TEST_F(Icon, SceneDrawsUpToTheFarLimit) {
    // The limit itself is still drawn, and a thousandth beyond it is not.
    for (const auto& [y, drawn] : {std::pair{5000.0, true}, {5000.001, false}, {4000.0, true}}) {
        SceneRenderer scene;
        scene.object(y, 1);
        renderScene(*scene.r);
        EXPECT_EQ(scene.centre(), drawn ? green : keyColour) << y;
    }
    SceneRenderer unloaded;
    // Two shapes are loaded, so 3 lies past the end of the table and 0 before its first entry.
    // Both objects are skipped and the frame stays key colour.
    unloaded.object(10, 3);
    unloaded.object(10, 0);
    renderScene(*unloaded.r);
    EXPECT_TRUE(drawnPixels(unloaded.target.get()).empty());
}

TEST_F(Icon, NearerObjectsPaintOverFartherOnesAndViewersComeLast) {
    // The objects are added in both orders, so the green result has to come from sorting and not
    // from the order of the list.
    for (const bool nearFirst : {true, false}) {
        SceneRenderer scene;
        if (nearFirst) {
            scene.object(10, 1);
            scene.object(20, 2);
        } else {
            scene.object(20, 2);
            scene.object(10, 1);
        }
        renderScene(*scene.r);
        EXPECT_EQ(scene.centre(), green) << nearFirst;
    }
    SceneRenderer scene;
    scene.object(10, 1);
    scene.r->viewerObjectCount = 1;
    // The viewer's object is farther away than the green one, yet its red must win: viewers are
    // painted after all objects, whatever their distance.
    scene.r->viewerObjects[1].y = 50;
    scene.r->viewerObjects[1].shape = 2;
    renderScene(*scene.r);
    EXPECT_EQ(scene.centre(), red);
}

TEST_F(Icon, ClearTargetFillsTheWholeTarget) {
    SceneRenderer scene;
    // The target is first painted red up to its last row and column, so an edge missed by clearing
    // would show as drawn pixels.
    fillBox(scene.target.get(), 0, 0, 479, 319, red);
    clearTarget(*scene.r);
    EXPECT_TRUE(drawnPixels(scene.target.get()).empty());
}

TEST_F(Icon, AGeneratedCarShowsWhereItIs) {
    TempFolder temp;
    const ShapeModel car = makeCarShape(4);  // no aerial: the box is the body's
    const std::string path = writeCarShapeFile(temp.folder(), "ICON", car);
    auto r = freshRenderer();
    const ImagePtr icon(renderCarIcon(*r, path, 1, dataFolder()));
    ASSERT_NE(icon, nullptr);
    // The frame drawn into lives only during the call, so the renderer may not keep a pointer to
    // it.
    EXPECT_EQ(r->renderTarget, nullptr);
    const ImageInfo info = imageInfo(icon.get());
    ASSERT_EQ(info.width, 60);
    ASSERT_EQ(info.height, 40);
    ASSERT_EQ(info.bytesPerPixel, 4);

    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    std::vector<ShapeVertex> reach = car.vertices;
    for (const ShapePrimitive& p : car.primitives)
        if (p.type == 12) {
            // A wheel's disc reaches as far below its centre as its rim vertex lies above.
            const ShapeVertex centre = car.vertices[p.vertices[0]], rim = car.vertices[p.vertices[1]];
            // The rim vertex is mirrored through the centre: a centre at z = 10 with its rim at 16
            // reaches down to 2 * 10 - 16 = 4. Without this point the box would end too high and
            // the lower wheel blocks would count as outside.
            reach.push_back({centre.x, centre.y, 2 * centre.z - rim.z});
        }
    for (const ShapeVertex& v : reach) {
        const auto [x, y] = iconScreenPosition(v);
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    // The box must lie inside the frame across its width. Positive values also make the cast below
    // round down, as the block numbers need.
    ASSERT_GT(left, 0);
    ASSERT_LT(right, 479);
    // A pixel position becomes a block number by dropping the fraction and dividing by 8: 100.7
    // gives 100, then block 12.
    const int blockLeft = static_cast<int>(left) / 8, blockRight = static_cast<int>(right) / 8;
    const int blockTop = static_cast<int>(top) / 8, blockBottom = static_cast<int>(bottom) / 8;
    int opaque = 0, inside = 0;
    for (int y = 0; y < iconHeight; ++y)
        for (int x = 0; x < iconWidth; ++x) {
            const Argb32 pixel = getPixel(icon.get(), x, y);
            const bool inBox = x >= blockLeft && x <= blockRight && y >= blockTop && y <= blockBottom;
            inside += inBox ? 1 : 0;
            // Alpha is the top byte. A block without car pixels must be zero as a whole, with no
            // trace of the key colour.
            if (pixel >> 24 == 0) {
                EXPECT_EQ(pixel, 0u) << x << "," << y;  // empty blocks are 0x00000000
                continue;
            }
            EXPECT_TRUE(inBox) << x << "," << y;
            // Only alpha 255 counts as opaque, which takes all 64 pixels of a block: one
            // background pixel already lowers it to 251.
            opaque += pixel >> 24 == 255 ? 1 : 0;
        }
    // The body fills most of the car's box; its middle is fully covered.
    EXPECT_GT(opaque, inside / 2) << inside;
    // The sample lies two thirds of the way down the box, where the body is: rows 15 and 27 would
    // give (15 + 54) / 3 = 23.
    EXPECT_EQ(getPixel(icon.get(), (blockLeft + blockRight) / 2, (blockTop + 2 * blockBottom) / 3) >> 24, 255u);
}

TEST_F(Icon, PaintJobsAndTheMaterialFileGiveTheColours) {
    TempFolder temp;
    const std::string path = writeCarShapeFile(temp.folder(), "PAIN", makeCarShape(3));
    auto r = freshRenderer();
    const ImagePtr first(renderCarIcon(*r, path, 1, dataFolder()));
    const ImagePtr second(renderCarIcon(*r, path, 2, dataFolder()));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const auto a = iconPixels(first.get()), b = iconPixels(second.get());
    int differing = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        // A paint job changes materials and not geometry, so alpha has to agree in each pixel
        // while the colours may differ.
        EXPECT_EQ(a[k] >> 24, b[k] >> 24) << k;  // the same coverage
        differing += a[k] != b[k] ? 1 : 0;
    }
    EXPECT_GT(differing, 100);

    // Every material one opaque green: fully covered blocks are exactly that.
    const std::string greenData = writeMaterials(temp, "00FF00");
    // The same renderer is used again with another data folder, so the colours of the earlier
    // calls must be replaced.
    const ImagePtr plain(renderCarIcon(*r, path, 1, greenData));
    ASSERT_NE(plain, nullptr);
    int full = 0;
    for (const Argb32 pixel : iconPixels(plain.get())) {
        // Blocks on the outline are skipped because their colour is scaled by coverage: 32 of 64
        // green pixels would give 0x7F007F00.
        if (pixel >> 24 != 255) continue;
        ++full;
        EXPECT_EQ(pixel, green);
    }
    EXPECT_GT(full, 100);
}

TEST_F(Icon, NoShapeGivesAFullyTransparentIcon) {
    TempFolder temp;
    const Bytes shape = encodeShape(makeCarShape(1));
    ShapeModel empty;
    empty.vertices = {{0, 0, 0}, {10, 10, 10}};
    // Neither name is exactly "car1", so the file exists and holds valid shapes but the lookup
    // finds none: letter case counts.
    const std::string withoutCar1 = writeBytes(temp.file("other.3sh"),
                                               encodeResourceFile({{"car0", shape}, {"CAR1", shape}}));
    const std::string noPrimitives = writeBytes(temp.file("empty.3sh"),
                                                encodeResourceFile({{"car1", encodeShape(empty)}}));
    // Only the shape without primitives counts as loaded.
    for (const auto& [path, loads] :
         {std::pair{withoutCar1, false}, {noPrimitives, true}, {temp.file("missing.3sh"), false}}) {
        auto r = freshRenderer();
        // The flag starts as the opposite of the expected result, so a call that never sets it
        // fails the test.
        bool shapeLoaded = !loads;
        const ImagePtr icon(renderCarIcon(*r, path, 1, dataFolder(), shapeLoaded));
        ASSERT_NE(icon, nullptr) << path;
        EXPECT_EQ(shapeLoaded, loads) << path;
        EXPECT_EQ(imageInfo(icon.get()).width, 60);
        for (const Argb32 pixel : iconPixels(icon.get())) ASSERT_EQ(pixel, 0u) << path;
    }
}

TEST_F(Icon, ASecondCarShowsNothingOfTheFirst) {
    TempFolder temp;
    const std::string big = writeCarShapeFile(temp.folder(), "BIG1", makeCarShape(5));
    ShapeModel small;
    // All three vertices have x = 0, so in the side view the triangle is seen flat on and covers
    // just a few pixels.
    small.vertices = {{0, -5, 0}, {0, 5, 0}, {0, 0, 8}};
    small.primitives = {{3, 1, {12}, {0, 1, 2}}};
    const std::string tiny = writeCarShapeFile(temp.folder(), "TINY", small);
    const std::string none = temp.file("none.3sh");

    // References from fresh renderers.
    auto fresh = freshRenderer();
    const ImagePtr tinyAlone(renderCarIcon(*fresh, tiny, 1, dataFolder()));
    ASSERT_NE(tinyAlone, nullptr);
    // An icon's background is 0 and not the key colour, hence the second argument.
    EXPECT_GT(drawnPixels(tinyAlone.get(), 0).size(), 0u);

    // The module's own renderer, used one car after the other.
    const ImagePtr first(renderCarIcon(big, 1, dataFolder()));
    const ImagePtr second(renderCarIcon(tiny, 1, dataFolder()));
    const ImagePtr third(renderCarIcon(none, 1, dataFolder()));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    // The first car has to cover more than the second, or leftovers of it could hide beneath the
    // small one.
    EXPECT_GT(drawnPixels(first.get(), 0).size(), drawnPixels(second.get(), 0).size());
    EXPECT_EQ(iconPixels(second.get()), iconPixels(tinyAlone.get()));
    EXPECT_TRUE(drawnPixels(third.get(), 0).empty());
}

TEST_F(Icon, TheCallersClipNeitherCutsTheIconNorIsLost) {
    TempFolder temp;
    const std::string path = writeCarShapeFile(temp.folder(), "CLIP", makeCarShape(6));
    auto r = freshRenderer();
    const ImagePtr unclipped(renderCarIcon(*r, path, 1, dataFolder()));
    ASSERT_NE(unclipped, nullptr);
    // A right-hand car pane's clip lies wholly outside the 480 x 320 frame.
    setClip(516, 4, 1019, 700);
    const ImagePtr inPane(renderCarIcon(*r, path, 1, dataFolder()));
    const ClipBounds after = currentClip();
    // The clip is global state. It is read first and then reset before the next ASSERT, which
    // could leave the test early and pass the clip on to later tests.
    resetClip();
    ASSERT_NE(inPane, nullptr);
    EXPECT_EQ(iconPixels(inPane.get()), iconPixels(unclipped.get()));
    EXPECT_EQ(after.left, 516);
    EXPECT_EQ(after.top, 4);
    EXPECT_EQ(after.right, 1019);
    EXPECT_EQ(after.bottom, 700);
}

TEST(IconWithoutScreen, GivesNone) {
    // A plain TEST is used so that the fixture does not open a screen. The reset drops one that an
    // earlier test may have left open.
    headlessReset();
    TempFolder temp;
    const std::string path = writeCarShapeFile(temp.folder(), "NOSC", makeCarShape(2));
    auto r = freshRenderer();
    EXPECT_EQ(renderCarIcon(*r, path, 1, dataFolder()), nullptr);
    EXPECT_EQ(renderCarIcon(path, 1, dataFolder()), nullptr);
    // The early return must leave the render target null as well, just as a successful call does.
    EXPECT_EQ(r->renderTarget, nullptr);
}
