// Track scenes: whole resource files of shapes, the base box, sloped and
// recoloured copies, the translation table and the objects a track places.
#include <cmath>
#include <filesystem>
#include <tuple>

#include "render/track.h"
#include "render_test_helpers.h"
#include "tools/current_folder.h"
#include "tools/track_writer.h"

using namespace rendertest;
namespace fs = std::filesystem;

namespace {

constexpr double quarterTurn = 1.57079625;

ShapeModel model(int paintJobs, std::vector<ShapeVertex> vertices, std::vector<ShapePrimitive> primitives) {
    ShapeModel m;
    m.paintJobCount = paintJobs;
    m.vertices = std::move(vertices);
    m.primitives = std::move(primitives);
    return m;
}

// A shape of `vertexCount` vertices at x = 1, 2, ... (in units) and one point.
Bytes pointShape(int vertexCount, std::uint8_t material = 5) {
    std::vector<ShapeVertex> vertices;
    for (int k = 1; k <= vertexCount; ++k) vertices.push_back({512 * k, 0, 0});
    return encodeShape(model(1, vertices, {{1, 0, {material}, {0}}}));
}

// A shape written straight into the pools.
std::int16_t addShape(Renderer& r, const std::vector<Vertex>& vertices, const std::vector<Primitive>& primitives,
                      double centre = 0.25) {
    ShapeEntry& s = r.shapeTable[++r.shapeCount];
    s.firstVertex = r.vertexPoolCount + 1;
    s.vertexCount = static_cast<std::int16_t>(vertices.size());
    s.firstPrimitive = r.primitivePoolCount + 1;
    s.primitiveCount = static_cast<std::int16_t>(primitives.size());
    s.centre = centre;
    for (const Vertex& v : vertices) r.vertexPool[++r.vertexPoolCount] = v;
    for (const Primitive& p : primitives) r.primitivePool[++r.primitivePoolCount] = p;
    return r.shapeCount;
}

// A track and its translation table in a scratch folder.
struct TrackScene {
    TempFolder temp;
    TrackLayout layout;
    std::unique_ptr<Renderer> r = freshRenderer();

    void load(const std::string& translation) {
        writeFileBytes(temp.file("t.trk"), encodeTrack(layout));
        writeText(temp.file("stxlat.cfg"), translation);
        loadTrack(*r, temp.file("t.trk"), temp.file("stxlat.cfg"));
    }
    const RenderObject& object(int k) const { return r->objectList[k]; }
};

}  // namespace

// ---------------------------------------------------------------- loadAllShapes

TEST(LoadAllShapes, AppendsEveryResourceInTableOrderAfterTheExistingShapes) {
    TempFolder temp;
    auto r = freshRenderer();
    addShape(*r, {{9, 9, 9}}, {});
    // Names play no part: "car1" is neither looked for nor skipped.
    const std::string path = writeBytes(temp.file("game.3sh"), encodeResourceFile({{"zzzz", pointShape(2)},
                                                                                   {"car1", pointShape(3)},
                                                                                   {"ab  ", pointShape(1)}}));
    loadAllShapes(*r, path, 1);
    ASSERT_EQ(r->shapeCount, 4);
    EXPECT_EQ(r->shapeTable[2].vertexCount, 2);
    EXPECT_EQ(r->shapeTable[3].vertexCount, 3);
    EXPECT_EQ(r->shapeTable[4].vertexCount, 1);
    EXPECT_EQ(r->shapeTable[2].firstVertex, 2);
    EXPECT_EQ(r->shapeTable[3].firstVertex, 4);
    EXPECT_EQ(r->shapeTable[4].firstVertex, 7);
    EXPECT_EQ(r->vertexPoolCount, 7);
    EXPECT_DOUBLE_EQ(r->vertexPool[6].x, 3.0);
    EXPECT_EQ(r->primitivePoolCount, 3);
}

TEST(LoadAllShapes, DecodesWithTheGivenPaintJob) {
    TempFolder temp;
    const Bytes shape = encodeShape(model(3, {{0, 0, 0}}, {{1, 0, {4, 7, 9}, {0}}}));
    const std::string path = writeBytes(temp.file("g.3sh"), encodeResourceFile({{"a", shape}, {"b", shape}}));
    for (const auto& [paintJob, material] : {std::pair{1, 4}, {2, 7}, {3, 9}, {5, 4}}) {
        auto r = freshRenderer();
        loadAllShapes(*r, path, static_cast<std::int8_t>(paintJob));
        ASSERT_EQ(r->shapeCount, 2);
        EXPECT_EQ(r->primitivePool[1].frontMaterial, material) << paintJob;
        EXPECT_EQ(r->primitivePool[2].frontMaterial, material) << paintJob;
    }
}

TEST(LoadAllShapes, LoadsNothingForAMissingFileOrACountBelowOne) {
    TempFolder temp;
    Bytes negative = encodeResourceFile({{"a", pointShape(1)}});
    negative[4] = 0xFF;
    negative[5] = 0xFF;  // -1 as a signed 16-bit count
    Bytes zero = encodeResourceFile({});
    for (const auto& [name, path] : {std::pair<std::string, std::string>{"missing", temp.file("none.3sh")},
                                     {"negative", writeBytes(temp.file("neg.3sh"), negative)},
                                     {"zero", writeBytes(temp.file("zero.3sh"), zero)},
                                     {"folder", temp.folder()}}) {
        auto r = freshRenderer();
        loadAllShapes(*r, path, 1);
        EXPECT_EQ(r->shapeCount, 0) << name;
        EXPECT_EQ(r->vertexPoolCount, 0) << name;
    }
}

// Bytes past the end read as 0: resources cut off become shapes with nothing in them.
TEST(LoadAllShapes, AFileCutShortGivesEmptyShapes) {
    TempFolder temp;
    Bytes bytes = encodeResourceFile({{"a", pointShape(3)}, {"b", pointShape(2)}});
    bytes.resize(6 + 8 * 2 + 4 + 6 * 3 - 2);  // into the first shape's last vertex
    auto r = freshRenderer();
    loadAllShapes(*r, writeBytes(temp.file("cut.3sh"), bytes), 1);
    ASSERT_EQ(r->shapeCount, 2);
    EXPECT_EQ(r->shapeTable[1].vertexCount, 3);
    EXPECT_DOUBLE_EQ(r->vertexPool[2].x, 2.0);
    EXPECT_DOUBLE_EQ(r->vertexPool[3].x, 3.0);
    EXPECT_EQ(r->primitivePool[1].type, 0);  // its record lies past the end
    EXPECT_EQ(r->shapeTable[2].vertexCount, 0);
    EXPECT_EQ(r->shapeTable[2].primitiveCount, 0);
}

TEST(LoadAllShapes, TakesAtMostAHundredResources) {
    TempFolder temp;
    std::vector<Resource> resources;
    for (int k = 0; k < 101; ++k) resources.push_back({"r", pointShape(k % 3 + 1)});
    const std::string path = writeBytes(temp.file("many.3sh"), encodeResourceFile(resources));
    auto r = freshRenderer();
    loadAllShapes(*r, path, 1);
    EXPECT_EQ(r->shapeCount, resourceTableCapacity);
    EXPECT_EQ(r->shapeTable[100].vertexCount, 99 % 3 + 1);  // resource 100 holds k = 99
}

// A full shape table keeps what fits; later resources do not take the numbers of earlier ones.
TEST(LoadAllShapes, StopsAtTheFirstResourceThatDoesNotFit) {
    TempFolder temp;
    const std::string path = writeBytes(temp.file("g.3sh"),
                                        encodeResourceFile(
                                            {{"a", pointShape(1)}, {"b", pointShape(200)}, {"c", pointShape(1)}}));
    auto r = freshRenderer();
    r->vertexPoolCount = vertexPoolCapacity - 100;
    loadAllShapes(*r, path, 1);
    EXPECT_EQ(r->shapeCount, 1);
    EXPECT_EQ(r->vertexPoolCount, vertexPoolCapacity - 99);

    auto full = freshRenderer();
    full->shapeCount = shapeTableCapacity - 1;
    loadAllShapes(*full, path, 1);
    EXPECT_EQ(full->shapeCount, shapeTableCapacity);
    EXPECT_EQ(full->shapeTable[shapeTableCapacity].vertexCount, 1);
}

// ---------------------------------------------------------------- derived shapes

TEST(BuildTrackBase, AppendsTheFixedBoxEachTime) {
    auto r = freshRenderer();
    addShape(*r, {{0, 0, 0}}, {triangle(1, 1, 1)});
    buildTrackBase(*r);
    buildTrackBase(*r);
    ASSERT_EQ(r->shapeCount, 3);
    EXPECT_EQ(r->vertexPoolCount, 1 + 16);
    EXPECT_EQ(r->primitivePoolCount, 1 + 20);

    const std::vector<std::tuple<double, double, double>> corners = {{-1, -1, 0}, {59, -1, 0}, {59, 59, 0},
                                                                     {-1, 59, 0}, {-1, -1, 1}, {59, -1, 1},
                                                                     {59, 59, 1}, {-1, 59, 1}};
    const std::vector<std::vector<int>> faces = {{1, 2, 3}, {3, 4, 1}, {2, 6, 3}, {6, 7, 3}, {3, 7, 4},
                                                 {7, 8, 4}, {4, 8, 1}, {8, 5, 1}, {1, 2, 6}, {6, 5, 1}};
    for (int s = 2; s <= 3; ++s) {
        const ShapeEntry& box = r->shapeTable[s];
        EXPECT_EQ(box.firstVertex, 2 + 8 * (s - 2));
        EXPECT_EQ(box.vertexCount, 8);
        EXPECT_EQ(box.firstPrimitive, 2 + 10 * (s - 2));
        EXPECT_EQ(box.primitiveCount, 10);
        EXPECT_EQ(box.centre, 0.0);
        for (int k = 0; k < 8; ++k) {
            const Vertex& v = r->vertexPool[box.firstVertex + k];
            EXPECT_EQ(std::tuple(v.x, v.y, v.z), corners[k]) << "shape " << s << " vertex " << k + 1;
        }
        for (int k = 0; k < 10; ++k) {
            const Primitive& p = r->primitivePool[box.firstPrimitive + k];
            EXPECT_EQ(p.type, primitiveTriangle);
            EXPECT_EQ(vertexNumbers(p, 6), (std::vector<int>{faces[k][0], faces[k][1], faces[k][2], 0, 0, 0}));
            EXPECT_EQ(p.frontMaterial, 16);
            EXPECT_EQ(p.backMaterial, 16);
            EXPECT_EQ(std::tuple(p.layer, p.shade, p.frontFacing), std::tuple(0, 0, 0));
        }
    }
}

TEST(BuildTrackBase, AddsNothingWhenThePoolsOrTableAreFull) {
    for (const auto& [name, vertices, primitives, shapes] : {std::tuple{"vertices", vertexPoolCapacity - 7, 0, 0},
                                                             {"primitives", 0, primitivePoolCapacity - 9, 0},
                                                             {"shapes", 0, 0, shapeTableCapacity}}) {
        auto r = freshRenderer();
        r->vertexPoolCount = vertices;
        r->primitivePoolCount = primitives;
        r->shapeCount = static_cast<std::int16_t>(shapes);
        buildTrackBase(*r);
        EXPECT_EQ(r->vertexPoolCount, vertices) << name;
        EXPECT_EQ(r->primitivePoolCount, primitives) << name;
        EXPECT_EQ(r->shapeCount, shapes) << name;
    }
}

// The rise is 0.88 at y = -1, 0.44 at y = 0 and none at y = 1, falling linearly.
TEST(MakeSlopedShape, RaisesCopiedVerticesAndSharesThePrimitives) {
    auto r = freshRenderer();
    const std::int16_t source = addShape(*r, {{3, -1, 0}, {-2, 0, 0}, {5, 1, 0}, {0, 0.5, 2}},
                                         {triangle(1, 2, 3), triangle(2, 3, 4)}, 0.75);
    makeSlopedShape(*r, source);
    ASSERT_EQ(r->shapeCount, 2);
    const ShapeEntry& copy = r->shapeTable[2];
    EXPECT_EQ(copy.firstVertex, 5);
    EXPECT_EQ(copy.vertexCount, 4);
    EXPECT_EQ(copy.firstPrimitive, 1);
    EXPECT_EQ(copy.primitiveCount, 2);
    EXPECT_EQ(copy.centre, 0.75);
    EXPECT_EQ(r->vertexPoolCount, 8);
    EXPECT_EQ(r->primitivePoolCount, 2);
    const std::vector<std::tuple<double, double, double>> expected = {{3, -1, 0.88},
                                                                      {-2, 0, 0.44},
                                                                      {5, 1, 0},
                                                                      {0, 0.5, 2.22}};
    for (int k = 0; k < 4; ++k) {
        const Vertex& v = r->vertexPool[5 + k];
        EXPECT_DOUBLE_EQ(v.x, std::get<0>(expected[k])) << k;
        EXPECT_DOUBLE_EQ(v.y, std::get<1>(expected[k])) << k;
        EXPECT_NEAR(v.z, std::get<2>(expected[k]), 1e-12) << k;
    }
    EXPECT_EQ(r->vertexPool[1].z, 0.0);  // the source keeps its vertices
}

TEST(MakeRecolouredShape, ShiftsMaterials19To21InCopiedPrimitives) {
    auto r = freshRenderer();
    Primitive wheel = primitiveOf(primitiveWheel, {1, 2, 3, 1, 2, 3}, 21);
    wheel.backMaterial = 20;
    wheel.layer = -3;
    wheel.shade = 4;
    wheel.frontFacing = flagSet;
    const std::int16_t source = addShape(*r, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                                         {triangle(1, 2, 3, 18), triangle(1, 2, 3, 19, 19), wheel,
                                          triangle(3, 2, 1, 22, 21)},
                                         0.5);
    makeRecolouredShape(*r, source, 3);
    ASSERT_EQ(r->shapeCount, 2);
    const ShapeEntry& copy = r->shapeTable[2];
    EXPECT_EQ(copy.firstVertex, 1);
    EXPECT_EQ(copy.vertexCount, 3);
    EXPECT_EQ(copy.firstPrimitive, 5);
    EXPECT_EQ(copy.primitiveCount, 4);
    EXPECT_EQ(copy.centre, 0.5);
    EXPECT_EQ(r->vertexPoolCount, 3);
    const std::vector<std::pair<int, int>> materials = {{18, -1}, {22, 22}, {24, 23}, {22, 24}};
    for (int k = 0; k < 4; ++k) {
        const Primitive& p = r->primitivePool[5 + k];
        EXPECT_EQ((std::pair<int, int>(p.frontMaterial, p.backMaterial)), materials[k]) << k;
        EXPECT_EQ(p.type, r->primitivePool[1 + k].type);
        EXPECT_EQ(p.vertexIndex, r->primitivePool[1 + k].vertexIndex);
    }
    EXPECT_EQ(std::tuple(r->primitivePool[7].layer, r->primitivePool[7].shade, r->primitivePool[7].frontFacing),
              std::tuple(std::int8_t{-3}, std::int8_t{4}, flagSet));
    EXPECT_EQ(r->primitivePool[2].frontMaterial, 19);  // the source keeps its materials
}

TEST(DerivedShapes, AddNothingForAShapeOutsideTheTableOrWhenFull) {
    for (const std::int16_t source : {0, 2, -1}) {
        auto r = freshRenderer();
        addShape(*r, {{0, -1, 0}}, {triangle(1, 1, 1, 19)});
        makeSlopedShape(*r, source);
        makeRecolouredShape(*r, source, 1);
        EXPECT_EQ(r->shapeCount, 1) << source;
        EXPECT_EQ(r->vertexPoolCount, 1) << source;
        EXPECT_EQ(r->primitivePoolCount, 1) << source;
    }
    auto r = freshRenderer();
    addShape(*r, {{0, -1, 0}, {0, 0, 0}}, {triangle(1, 2, 1, 19), triangle(2, 1, 2, 19)});
    r->vertexPoolCount = vertexPoolCapacity - 1;
    r->primitivePoolCount = primitivePoolCapacity - 1;
    makeSlopedShape(*r, 1);
    makeRecolouredShape(*r, 1, 1);
    EXPECT_EQ(r->shapeCount, 1);
    EXPECT_EQ(r->vertexPoolCount, vertexPoolCapacity - 1);
    EXPECT_EQ(r->primitivePoolCount, primitivePoolCapacity - 1);
    r->shapeCount = shapeTableCapacity;
    r->vertexPoolCount = r->primitivePoolCount = 2;
    makeSlopedShape(*r, 1);
    makeRecolouredShape(*r, 1, 1);
    EXPECT_EQ(r->shapeCount, shapeTableCapacity);
    EXPECT_EQ(r->vertexPoolCount, 2);
}

// ---------------------------------------------------------------- translation table

TEST(ReadPieceTable, KeysEntriesCommentsAndReplacements) {
    TempFolder temp;
    const std::string path = writeText(temp.file("stxlat.cfg"),
                                       "# header comment\r\n"
                                       "12: 80 z0.5 r1 # note\r\n"
                                       "7 40\n"
                                       "   \n"
                                       "  3 :   90 w  \n"
                                       "5: first\n"
                                       "5: second\n"
                                       "&H10: 17\n"
                                       "256: too big\n"
                                       "-1: negative\n"
                                       "18446744073709551616: 2^64, not 0\n"
                                       "18446744073709551618: 2^64 + 2, not 2\n"
                                       "9:\n"
                                       "20: a:b;c\n"
                                       "30: tab\there");
    const PieceTable table = readPieceTable(path);
    const std::vector<std::pair<int, std::string>> expected = {{12, "80 z0.5 r1"}, {7, "7 40"}, {3, "90 w"},
                                                               {5, "second"},      {16, "17"},  {20, "a:b;c"},
                                                               {30, "tab\there"}};
    for (const auto& [key, entry] : expected) EXPECT_EQ(table[key], entry) << key;
    int filled = 0;
    for (const std::string& entry : table) filled += entry.empty() ? 0 : 1;
    EXPECT_EQ(filled, static_cast<int>(expected.size()));  // 9 has an empty entry; 256, -1 and 2^64 on are passed over
    EXPECT_EQ(table[255], "");
    EXPECT_EQ(table[0], "");

    for (const std::string& entry : readPieceTable(temp.file("missing.cfg"))) EXPECT_EQ(entry, "");
}

// ---------------------------------------------------------------- loadTrack

TEST(LoadTrack, PlacesCellsTwoUnitsApartAndReadsTerrainRowsLastFirst) {
    TrackScene scene;
    scene.layout.setPiece(3, 5, 12);
    scene.layout.setPiece(0, 0, 12);
    scene.layout.setPiece(29, 29, 12);
    scene.layout.setTerrain(2, 29, 1);
    scene.load("12: 40\n");
    // The track file as stored: terrain row 29 is the first stored row.
    const Bytes bytes = encodeTrack(scene.layout);
    ASSERT_EQ(bytes[901 + 2], 1);

    ASSERT_EQ(scene.r->objectCount, 4);
    // Terrain first, then pieces; rows from 29 down to 0, columns upward.
    const std::vector<std::tuple<int, double, double>> expected = {{82, 4, 58}, {40, 58, 58}, {40, 6, 10}, {40, 0, 0}};
    for (int k = 1; k <= 4; ++k) {
        const RenderObject& o = scene.object(k);
        EXPECT_EQ(std::tuple(static_cast<int>(o.shape), o.x, o.y), expected[k - 1]) << k;
        EXPECT_EQ(o.z, 0.0);
        EXPECT_EQ(o.heading, 0.0);
    }
}

TEST(LoadTrack, TerrainCodesPlaceTheirShapesHeadingsAndHeights) {
    struct Case {
        int code, shape, quarterTurns;
        double z;
    };
    const std::vector<Case> cases = {{1, 82, 0, 0},   {2, 81, 0, 0},    {3, 81, 5, 0},   {4, 81, 2, 0},
                                     {5, 81, 7, 0},   {6, 80, 0, 0.88}, {7, 76, 8, 0},   {8, 76, 9, 0},
                                     {9, 76, 10, 0},  {10, 76, 11, 0},  {11, 75, 12, 0}, {14, 75, 15, 0},
                                     {15, 74, 16, 0}, {18, 74, 19, 0}};
    for (const Case& c : cases) {
        TrackScene scene;
        scene.layout.setTerrain(7, 11, static_cast<std::uint8_t>(c.code));
        scene.load("");
        ASSERT_EQ(scene.r->objectCount, 1) << c.code;
        const RenderObject& o = scene.object(1);
        EXPECT_EQ(o.shape, c.shape) << c.code;
        EXPECT_NEAR(o.heading, c.quarterTurns * quarterTurn, 1e-9) << c.code;
        EXPECT_EQ(o.z, c.z) << c.code;
        EXPECT_EQ(std::pair(o.x, o.y), std::pair(14.0, 22.0)) << c.code;
    }
    // Two headings to the last digit, with 3.1415925 for a half turn.
    for (const auto& [code, heading] : {std::pair{3, 7.85398125}, {7, 12.56637}}) {
        TrackScene scene;
        scene.layout.setTerrain(0, 0, static_cast<std::uint8_t>(code));
        scene.load("");
        EXPECT_DOUBLE_EQ(scene.object(1).heading, heading) << code;
    }
    TrackScene none;
    none.layout.setTerrain(4, 4, 0);
    none.load("");
    EXPECT_EQ(none.r->objectCount, 0);
    // Codes without a shape of their own still take their cell, showing nothing.
    for (const int code : {19, 255}) {
        TrackScene scene;
        scene.layout.setTerrain(4, 4, static_cast<std::uint8_t>(code));
        scene.load("");
        ASSERT_EQ(scene.r->objectCount, 1) << code;
        EXPECT_EQ(std::tuple(scene.object(1).shape, scene.object(1).x, scene.object(1).y, scene.object(1).z,
                             scene.object(1).heading),
                  std::tuple(0, 8.0, 8.0, 0.0, 0.0))
            << code;
    }
}

TEST(LoadTrack, PieceDescriptionsAndTheirLetters) {
    struct Case {
        std::string entry;
        std::vector<std::tuple<int, double, double, double, double>> objects;  // shape, x, y, z, heading
    };
    // The cell is (3, 4): x 6, y 8.
    const std::vector<Case> cases = {
        {"80 z0.5 r1", {{80, 6, 8, 0.5, quarterTurn}}},
        {"80 w h z-1.25 r-2", {{80, 7, 7, -1.25, -2 * quarterTurn}}},
        // Letters anywhere in what is left count for every earlier description.
        {"40;41 w", {{40, 7, 8, 0, 0}, {41, 7, 8, 0, 0}}},
        {"40 r3;41 z2;42", {{40, 6, 8, 2, 3 * quarterTurn}, {41, 6, 8, 2, 0}, {42, 6, 8, 0, 0}}},
        // Only lower-case letters are looked for.
        {"80 W H Z1 R1", {{80, 6, 8, 0, 0}}},
        {"&H20 zr", {{32, 6, 8, 0, 0}}},
        {"70000", {{static_cast<std::int16_t>(70000), 6, 8, 0, 0}}},
    };
    for (const Case& c : cases) {
        TrackScene scene;
        scene.layout.setPiece(3, 4, 200);
        scene.load("200: " + c.entry + "\n");
        ASSERT_EQ(scene.r->objectCount, static_cast<int>(c.objects.size())) << c.entry;
        for (std::size_t k = 0; k < c.objects.size(); ++k) {
            const RenderObject& o = scene.object(static_cast<int>(k) + 1);
            const auto& [shape, x, y, z, heading] = c.objects[k];
            EXPECT_EQ(o.shape, shape) << c.entry << " #" << k;
            EXPECT_EQ(std::pair(o.x, o.y), std::pair(x, y)) << c.entry << " #" << k;
            EXPECT_DOUBLE_EQ(o.z, z) << c.entry << " #" << k;
            EXPECT_DOUBLE_EQ(o.heading, heading) << c.entry << " #" << k;
        }
    }
}

TEST(LoadTrack, AnEntryWithoutAColonNamesItsKeyAsTheShape) {
    TrackScene scene;
    scene.layout.setPiece(1, 1, 7);
    scene.layout.setPiece(2, 1, 7);
    scene.load("7 40\n");
    ASSERT_EQ(scene.r->objectCount, 2);
    EXPECT_EQ(scene.object(1).shape, 7);
    EXPECT_EQ(scene.object(2).shape, 7);
}

TEST(LoadTrack, RaisedTerrainLiftsPiecesWhateverTheirHeight) {
    TrackScene scene;
    scene.layout.setPiece(5, 5, 12);
    scene.layout.setTerrain(5, 5, 6);
    scene.load("12: 80 z0.5 r1\n");
    ASSERT_EQ(scene.r->objectCount, 2);
    EXPECT_EQ(scene.object(1).shape, 80);  // the terrain object
    EXPECT_EQ(scene.object(2).shape, 80);
    EXPECT_EQ(scene.object(2).z, 0.88);
    EXPECT_DOUBLE_EQ(scene.object(2).heading, quarterTurn);
}

TEST(LoadTrack, SlopedTerrainReplacesTheListedPieces) {
    struct Case {
        int terrain, piece, shape;
        double heading;  // the entry itself has heading r2
    };
    const double own = 2 * quarterTurn;
    const std::vector<Case> cases = {
        {8, 15, 133, quarterTurn}, {8, 14, 500, own},           {7, 4, 89, 0},      {7, 14, 133, 0},
        {7, 24, 134, 0},           {7, 59, 118, own},           {7, 39, 119, own},  {7, 98, 120, own},
        {8, 5, 89, quarterTurn},   {8, 25, 134, quarterTurn},   {8, 56, 118, own},  {8, 36, 119, own},
        {8, 95, 120, own},         {9, 4, 89, 3.1415925},       {9, 58, 118, own},  {9, 97, 120, own},
        {10, 5, 89, -quarterTurn}, {10, 15, 133, -quarterTurn}, {10, 57, 118, own}, {10, 37, 119, own},
        {10, 96, 120, own},        {10, 4, 500, own},           {11, 15, 500, own}, {6, 15, 500, own},
    };
    for (const Case& c : cases) {
        TrackScene scene;
        scene.layout.setPiece(9, 9, static_cast<std::uint8_t>(c.piece));
        scene.layout.setTerrain(9, 9, static_cast<std::uint8_t>(c.terrain));
        scene.load(std::to_string(c.piece) + ": 500 r2;501 r2\n");
        ASSERT_EQ(scene.r->objectCount, 3) << c.terrain << "/" << c.piece;
        for (int k = 2; k <= 3; ++k) {
            const int shape = c.shape == 500 ? 500 + (k - 2) : c.shape;
            EXPECT_EQ(scene.object(k).shape, shape) << c.terrain << "/" << c.piece << " #" << k;
            EXPECT_DOUBLE_EQ(scene.object(k).heading, c.heading) << c.terrain << "/" << c.piece << " #" << k;
        }
    }
}

// With every byte 0 (no track file) piece code 0 is still looked up in every cell.
TEST(LoadTrack, KeyZeroFillsEveryCellOfAMissingTrack) {
    TempFolder temp;
    writeText(temp.file("stxlat.cfg"), "0: 3\n");
    auto r = freshRenderer();
    loadTrack(*r, temp.file("missing.trk"), temp.file("stxlat.cfg"));
    ASSERT_EQ(r->objectCount, trackGridBytes);
    EXPECT_EQ(std::pair(r->objectList[1].x, r->objectList[1].y), std::pair(0.0, 58.0));
    EXPECT_EQ(std::pair(r->objectList[900].x, r->objectList[900].y), std::pair(58.0, 0.0));

    auto none = freshRenderer();
    loadTrack(*none, temp.file("missing.trk"), temp.file("missing.cfg"));
    EXPECT_EQ(none->objectCount, 0);
}

TEST(LoadTrack, AShortTrackFileLeavesTheMissingCellsEmpty) {
    TempFolder temp;
    TrackLayout layout;
    layout.setTerrain(1, 29, 1);  // the first stored terrain row
    layout.setTerrain(1, 28, 1);  // the second, cut off below
    layout.setPiece(4, 0, 9);
    Bytes bytes = encodeTrack(layout);
    bytes.resize(901 + 30);
    writeBytes(temp.file("short.trk"), bytes);
    writeText(temp.file("stxlat.cfg"), "9: 44\n");
    auto r = freshRenderer();
    loadTrack(*r, temp.file("short.trk"), temp.file("stxlat.cfg"));
    ASSERT_EQ(r->objectCount, 2);
    EXPECT_EQ(std::tuple(r->objectList[1].shape, r->objectList[1].x, r->objectList[1].y), std::tuple(82, 2.0, 58.0));
    EXPECT_EQ(std::tuple(r->objectList[2].shape, r->objectList[2].x, r->objectList[2].y), std::tuple(44, 8.0, 0.0));
}

TEST(LoadTrack, StopsAtTheObjectListCapacity) {
    TempFolder temp;
    TrackLayout layout;
    layout.terrain.fill(1);
    writeFileBytes(temp.file("full.trk"), encodeTrack(layout));
    writeText(temp.file("stxlat.cfg"), "0: 3;4\n");
    auto r = freshRenderer();
    r->viewerObjects[1].shape = 77;
    loadTrack(*r, temp.file("full.trk"), temp.file("stxlat.cfg"));
    EXPECT_EQ(r->objectCount, objectListCapacity);
    EXPECT_EQ(r->objectList[900].shape, 82);
    EXPECT_EQ(r->objectList[901].shape, 3);
    EXPECT_EQ(r->objectList[1000].shape, 4);
    EXPECT_EQ(r->viewerObjects[1].shape, 77);
    EXPECT_EQ(r->viewerObjectCount, 0);

    // Appends after objects already there, and adds nothing to a full list.
    auto nearlyFull = freshRenderer();
    nearlyFull->objectCount = objectListCapacity - 1;
    loadTrack(*nearlyFull, temp.file("full.trk"), temp.file("stxlat.cfg"));
    EXPECT_EQ(nearlyFull->objectCount, objectListCapacity);
    EXPECT_EQ(nearlyFull->objectList[objectListCapacity].shape, 82);
}

TEST(LoadTrack, ReadsStxlatCfgOfTheCurrentFolder) {
    TrackScene scene;
    scene.layout.setPiece(2, 3, 12);
    writeFileBytes(scene.temp.file("t.trk"), encodeTrack(scene.layout));
    writeText(scene.temp.file("stxlat.cfg"), "12: 80 z0.5 r1 # note\n");
    {
        CurrentFolder here(scene.temp.folder());
        loadTrack(*scene.r, "t.trk");
    }
    ASSERT_EQ(scene.r->objectCount, 1);
    EXPECT_EQ(scene.object(1).shape, 80);
    EXPECT_EQ(std::tuple(scene.object(1).x, scene.object(1).y, scene.object(1).z), std::tuple(4.0, 6.0, 0.5));
    EXPECT_DOUBLE_EQ(scene.object(1).heading, quarterTurn);
}

// The base box seen from in front of it and above: its floor fills the middle
// of the view, the sky above and the ground before the box stay key colour.
TEST(TrackScene, TheBaseBoxRenders) {
    ensureScreen();
    auto r = freshRenderer();
    ImagePtr target = newTarget();
    r->renderTarget = target.get();
    r->materialTable[16].colour.fill(0xFF00A000);
    buildTrackBase(*r);
    r->objectCount = 1;
    r->objectList[1].shape = 1;
    r->camera.x = 29;
    r->camera.y = -80;
    r->camera.z = 10;
    r->camera.pitch = -0.1;
    renderScene(*r);
    EXPECT_EQ(getPixel(target.get(), 240, 160), 0xFF00A000u);
    EXPECT_EQ(getPixel(target.get(), 240, 5), keyColour);    // above the horizon
    EXPECT_EQ(getPixel(target.get(), 240, 315), keyColour);  // the ground in front of the box
}
