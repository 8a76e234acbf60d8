// Shape-file loading (resource lookup, vertices, polygon fans, flags, paint
// jobs, limits) and the material table.
#include <fstream>
#include <sstream>

#include "platform/common/resource_file.h"
#include "render_test_helpers.h"

using namespace rendertest;

namespace {

// Writes the low byte first, as the readers expect. Masking keeps the two's complement bytes of a
// negative value: -512 is 0xFE00 and goes out as 0x00, 0xFE.
void put16(Bytes& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// Encodes the resources in the order given and returns the path from writeBytes, so a test can
// hand the result straight to loadCarShape.
std::string writeShapeFile(const TempFolder& temp, const std::string& name, const std::vector<Resource>& resources) {
    return writeBytes(temp.file(name), encodeResourceFile(resources));
}

// The model becomes the only resource, under "car1", the name the loader looks up. Tests that need
// neighbours or another name call writeShapeFile instead. A second model in the same folder needs
// its own file name, since the default is the same for each call.
std::string writeModel(const TempFolder& temp, const ShapeModel& model, const std::string& name = "st.3sh") {
    return writeShapeFile(temp, name, {{"car1", encodeShape(model)}});
}

// The vectors are taken by value and moved in, so callers can pass braced lists or keep their own
// copy, as with sixVertices.
ShapeModel model(int paintJobs, std::vector<ShapeVertex> vertices, std::vector<ShapePrimitive> primitives) {
    ShapeModel m;
    m.paintJobCount = paintJobs;
    m.vertices = std::move(vertices);
    m.primitives = std::move(primitives);
    return m;
}

// Six distinct vertices, enough for a hexagon or a wheel. Records name them from 0, while loaded
// primitives number them from 1.
const std::vector<ShapeVertex> sixVertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};

}  // namespace

// The fields the game's files hold, each byte in its place.
TEST(ResourceFile, LittleEndianFields) {
    // The top bit of the first 16-bit value is clear and that of the 32-bit value is set, so the
    // same four bytes give equal signed and unsigned results at 16 bits but differing ones at 32.
    const std::uint8_t bytes[4] = {0x34, 0x12, 0xCD, 0xAB};
    const std::uint8_t high[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(read16(bytes), 0x1234);
    EXPECT_EQ(readSigned16(bytes), 0x1234);
    EXPECT_EQ(read16(high), 0xFFFF);
    EXPECT_EQ(readSigned16(high), -1);
    EXPECT_EQ(read32(bytes), 0xABCD1234u);
    EXPECT_EQ(read32(high), 0xFFFFFFFFu);
    EXPECT_EQ(readSigned32(high), -1);
    EXPECT_EQ(readSigned32(bytes), static_cast<std::int32_t>(0xABCD1234u));
}

// The directory read back from the writer's files: every name where its slot
// says and every resource's data where its offset leads.
TEST(ResourceFile, DirectoryFindsWhatTheWriterWrote) {
    // Three layouts: a single resource, an empty one in front of others, and forty of the same
    // name. In the second, the data starts at 6 + 8 * 3 = 30; the empty first resource adds
    // nothing, so "simd" also starts at 30 and "car1" at 330.
    const std::vector<std::vector<Resource>> files = {
        {{"car1", {1, 2, 3}}},
        {{"gnam", {}}, {"simd", std::vector<std::uint8_t>(300, 9)}, {"car1", {7}}},
        std::vector<Resource>(40, Resource{"abcd", {5, 6}}),
    };
    for (const std::vector<Resource>& resources : files) {
        const Bytes file = encodeResourceFile(resources);
        // Stands in for reading the file: it copies count bytes from a position, or returns false
        // when the range leaves the file. The negative check has to come first, because the cast
        // to size_t would turn a negative position into a huge one and the sum could wrap.
        const auto readAt = [&file](long long at, std::uint8_t* destination, std::size_t count) {
            if (at < 0 || static_cast<std::size_t>(at) + count > file.size()) return false;
            std::copy_n(file.begin() + at, count, destination);
            return true;
        };
        // The directory is built from the two count bytes alone; names and offsets are then
        // located by arithmetic and fetched when asked for.
        const ResourceDirectory directory = resourceDirectory(&file[resourceCountOffset]);
        ASSERT_EQ(directory.count, static_cast<long long>(resources.size()));
        // Six bytes up to the end of the count, then four bytes of name and four of offset for
        // each resource. The data follows in the same order without gaps, so each start is the
        // previous one plus its size.
        std::size_t expectedStart = 6 + 8 * resources.size();
        for (std::size_t slot = 0; slot < resources.size(); ++slot) {
            const auto at = static_cast<std::size_t>(directory.namePosition(static_cast<long long>(slot)));
            EXPECT_EQ(std::string(file.begin() + static_cast<std::ptrdiff_t>(at),
                                  file.begin() + static_cast<std::ptrdiff_t>(at + resourceNameSize)),
                      resources[slot].name);
            const std::optional<long long> start = resourceDataStart(directory, static_cast<long long>(slot), readAt);
            // Stops the test here on failure, since the next line dereferences the optional.
            ASSERT_TRUE(start.has_value());
            EXPECT_EQ(*start, static_cast<long long>(expectedStart)) << slot;
            expectedStart += resources[slot].data.size();
        }
        // An offset beyond the file cannot be read: no position.
        EXPECT_FALSE(resourceDataStart(directory, directory.count + 1000, readAt).has_value());
    }
}

// A count of 0x8000 or more is negative, and the positions follow from it.
TEST(ResourceFile, NegativeCountGivesPositionsBelowTheNames) {
    // 0xFFFF is -1 as a signed count. Names start at 6, offsets at 6 + 4 * count = 2 and data at 6
    // + 8 * count = -2, so the tables overlap the header.
    const std::uint8_t count[2] = {0xFF, 0xFF};
    const ResourceDirectory directory = resourceDirectory(count);
    EXPECT_EQ(directory.count, -1);
    EXPECT_EQ(directory.namePosition(1), 10);
    EXPECT_EQ(directory.offsetPosition(0), 2);
    EXPECT_EQ(directory.dataPosition(0), -2);
    // The largest offset is added as an unsigned 32-bit value in wider arithmetic; a 32-bit signed
    // sum would go wrong here.
    EXPECT_EQ(directory.dataPosition(0xFFFFFFFFu), 0xFFFFFFFFLL - 2);
}

// The format written byte by byte: second value the height, third the depth,
// 8 x P bytes skipped, the record's bytes in order.
TEST(LoadCarShape, ReadsAHandWrittenResource) {
    TempFolder temp;
    // Two vertices, one record and one paint job. The fourth byte is nonzero on purpose: it has to
    // leave the result unchanged.
    Bytes data = {2, 1, 1, 0x55};
    put16(data, -512);
    put16(data, 1024);
    put16(data, 256);
    put16(data, 512);
    put16(data, 512);
    put16(data, 0);
    // The filler for one record. 0xEE is neither zero nor a valid start of the record, so a loader
    // that skipped too little would give a wrong type below.
    data.insert(data.end(), 8, 0xEE);
    // Type 2 (a line), flags 0, material 7 for the single paint job, then vertices 0 and 1.
    data.insert(data.end(), {2, 0, 7, 0, 1});
    const std::string path = writeShapeFile(temp, "a.3sh", {{"car1", data}});

    auto r = freshRenderer();
    loadCarShape(*r, path, 1);
    ASSERT_EQ(r->shapeCount, 1);
    const ShapeEntry& s = r->shapeTable[1];
    EXPECT_EQ(s.firstVertex, 1);
    EXPECT_EQ(s.vertexCount, 2);
    EXPECT_EQ(s.firstPrimitive, 1);
    EXPECT_EQ(s.primitiveCount, 1);
    // File units are divided by 512, so the heights 1024 and 512 become 2.0 and 1.0. The centre is
    // halfway between the lowest and the highest, 1.5.
    EXPECT_DOUBLE_EQ(s.centre, 1.5);
    EXPECT_DOUBLE_EQ(r->vertexPool[1].x, -1.0);
    EXPECT_DOUBLE_EQ(r->vertexPool[1].z, 2.0);
    EXPECT_DOUBLE_EQ(r->vertexPool[1].y, 0.5);
    EXPECT_DOUBLE_EQ(r->vertexPool[2].x, 1.0);
    EXPECT_DOUBLE_EQ(r->vertexPool[2].z, 1.0);
    const Primitive& p = r->primitivePool[1];
    EXPECT_EQ(p.type, primitiveLine);
    // Vertex numbers start at 1 after loading, which leaves 0 free to mark an unused slot.
    EXPECT_EQ(vertexNumbers(p, 6), (std::vector<int>{1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(p.frontMaterial, 7);
    // -1 means that there is no back side; 0 would be a real material.
    EXPECT_EQ(p.backMaterial, -1);
    EXPECT_EQ(p.layer, 0);
    EXPECT_EQ(p.shade, 0);
    EXPECT_EQ(p.frontFacing, 0);
    EXPECT_EQ(r->vertexPoolCount, 2);
    EXPECT_EQ(r->primitivePoolCount, 1);
}

TEST(LoadCarShape, FindsCar1ByExactNameAmongResources) {
    TempFolder temp;
    // The two shapes differ in vertex count, material and vertex number, so the values checked
    // below show which resource was loaded.
    const Bytes one = encodeShape(model(1, {{1, 1, 1}}, {{1, 0, {5}, {0}}}));
    const Bytes two = encodeShape(model(1, {{2, 2, 2}, {3, 3, 3}}, {{1, 0, {9}, {1}}}));
    const std::string second = writeShapeFile(temp, "second.3sh", {{"car0", one}, {"car1", two}, {"car2", one}});
    auto r = freshRenderer();
    loadCarShape(*r, second, 1);
    ASSERT_EQ(r->shapeCount, 1);
    EXPECT_EQ(r->shapeTable[1].vertexCount, 2);
    EXPECT_EQ(r->primitivePool[1].frontMaterial, 9);
    EXPECT_EQ(r->primitivePool[1].vertexIndex[0], 2);

    // Differences in case, a shorter name and a neighbouring name must all fail to match. "car0"
    // is present each time, so this also shows that the loader does not fall back to the first
    // resource.
    for (const char* name : {"CAR1", "Car1", "car", "cAr1", "car2"}) {
        const std::string path = writeShapeFile(temp, "other.3sh", {{"car0", one}, {name, two}});
        auto fresh = freshRenderer();
        loadCarShape(*fresh, path, 1);
        EXPECT_EQ(fresh->shapeCount, 0) << name;
        EXPECT_EQ(fresh->vertexPoolCount, 0) << name;
    }
}

// The count at offset 4 is signed, as in every reader of the resource layout:
// 0x8000 to 0xFFFF are negative and load nothing, even when a shape lies
// where an unsigned count would put its table.
TEST(LoadCarShape, ACountOfZeroOrBelowLoadsNothing) {
    TempFolder temp;
    for (const int count : {0xFFFF, 0x8000, 0}) {
        Bytes data = {0, 0, 0, 0};
        put16(data, count);
        data.insert(data.end(), {'c', 'a', 'r', '1'});
        // Read as unsigned: the offset table at 6 + 4n, the data at 6 + 8n.
        const std::size_t dataStart = 6 + 8 * static_cast<std::size_t>(count);
        // Leaves the offset table all zero, so slot 0 would point at the very start of the data.
        // For 0xFFFF that start is 6 + 8 * 65535 = 524286. For a count of 0 it is 6, and the
        // resize cuts the name off again.
        data.resize(dataStart, 0);
        const Bytes shape = encodeShape(model(1, {{512, 512, 512}}, {{1, 0, {5}, {0}}}));
        data.insert(data.end(), shape.begin(), shape.end());
        const std::string path = writeBytes(temp.file("count.3sh"), data);
        auto r = freshRenderer();
        loadCarShape(*r, path, 1);
        EXPECT_EQ(r->shapeCount, 0) << count;
        EXPECT_EQ(r->vertexPoolCount, 0) << count;
        EXPECT_EQ(r->primitivePoolCount, 0) << count;
    }
}

TEST(LoadCarShape, MissingFileAppendsNothing) {
    TempFolder temp;
    auto r = freshRenderer();
    loadCarShape(*r, temp.file("none.3sh"), 1);
    // The folder is absent as well here, not only the file.
    loadCarShape(*r, temp.file("folder/none.3sh"), 1);
    EXPECT_EQ(r->shapeCount, 0);
    EXPECT_EQ(r->vertexPoolCount, 0);
    EXPECT_EQ(r->primitivePoolCount, 0);
}

TEST(LoadCarShape, CutsPolygonsIntoFans) {
    TempFolder temp;
    // A hexagon (two-sided, layer 1) then a plain triangle.
    const std::string path = writeModel(temp, model(1, sixVertices,
                                                    {{6, 0x03, {4}, {0, 1, 2, 3, 4, 5}}, {3, 0, {8}, {5, 4, 3}}}));
    auto r = freshRenderer();
    loadCarShape(*r, path, 1);
    ASSERT_EQ(r->shapeCount, 1);
    EXPECT_EQ(r->shapeTable[1].primitiveCount, 5);
    EXPECT_EQ(r->primitivePoolCount, 5);
    // A fan keeps the polygon's first corner and pairs it with each two neighbours after it, so
    // six corners give four triangles. The separate triangle 5, 4, 3 keeps its corner order and
    // becomes 6, 5, 4.
    const std::vector<std::vector<int>> expected = {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 6}, {6, 5, 4}};
    for (int k = 1; k <= 5; ++k) {
        const Primitive& p = r->primitivePool[k];
        EXPECT_EQ(p.type, primitiveTriangle) << k;
        EXPECT_EQ(vertexNumbers(p), expected[k - 1]) << k;
        EXPECT_EQ(p.vertexIndex[3], 0) << k;
    }
    // Each triangle of the fan takes over the record's material and flags. 0x03 has bit 0 set for
    // the back side, and the bits above it give layer 1.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(r->primitivePool[k].frontMaterial, 4) << k;
        EXPECT_EQ(r->primitivePool[k].backMaterial, 4) << k;
        EXPECT_EQ(r->primitivePool[k].layer, 1) << k;
    }
    EXPECT_EQ(r->primitivePool[5].frontMaterial, 8);
    EXPECT_EQ(r->primitivePool[5].backMaterial, -1);
}

TEST(LoadCarShape, EveryPolygonSizeGivesItsTriangleCount) {
    TempFolder temp;
    // Types 4 to 10 are polygons whose type is also their corner count. Each yields corners - 2
    // triangles.
    for (int corners = 4; corners <= 10; ++corners) {
        std::vector<ShapeVertex> vertices(corners);
        std::vector<std::uint8_t> numbers;
        // Corners are listed backwards, so a loader that made up the order instead of reading the
        // bytes would fail. For four corners the file holds 3, 2, 1, 0, loaded as 4, 3, 2, 1 and
        // cut into (4, 3, 2) and (4, 2, 1).
        for (int k = 0; k < corners; ++k) numbers.push_back(static_cast<std::uint8_t>(corners - 1 - k));
        const std::string path = writeModel(
            temp, model(1, vertices, {{static_cast<std::uint8_t>(corners), 0, {1}, numbers}, {1, 0, {2}, {0}}}));
        auto r = freshRenderer();
        loadCarShape(*r, path, 1);
        ASSERT_EQ(r->shapeCount, 1);
        // The polygon's triangles plus the point that follows it. This must hold before the pool
        // is indexed from the same number.
        ASSERT_EQ(r->shapeTable[1].primitiveCount, corners - 1) << corners;
        const Primitive& last = r->primitivePool[corners - 2];
        EXPECT_EQ(vertexNumbers(last), (std::vector<int>{corners, 2, 1})) << corners;
        EXPECT_EQ(r->primitivePool[corners - 1].type, primitivePoint) << corners;  // the next record follows
    }
}

TEST(LoadCarShape, FlagsGiveSidesAndLayer) {
    TempFolder temp;
    struct Case {
        std::uint8_t flags;
        int back;
        int layer;
    };
    // Bit 0 gives the back side the front material; the layer is the byte taken as signed and
    // shifted right by one. So 0x7F gives 63, 0x80 is -128 and gives -64, and 0xFE is -2 and gives
    // -1.
    for (const auto& [flags, back, layer] : {Case{0x00, -1, 0}, Case{0x01, 6, 0}, Case{0x03, 6, 1}, Case{0xFE, -1, -1},
                                             Case{0x7F, 6, 63}, Case{0x80, -1, -64}, Case{0xFF, 6, -1}}) {
        const std::string path = writeModel(temp, model(1, {{0, 0, 0}}, {{1, flags, {6}, {0}}}));
        auto r = freshRenderer();
        loadCarShape(*r, path, 1);
        ASSERT_EQ(r->shapeCount, 1);
        EXPECT_EQ(r->primitivePool[1].backMaterial, back) << int(flags);
        EXPECT_EQ(r->primitivePool[1].layer, layer) << int(flags);
        EXPECT_EQ(r->primitivePool[1].frontMaterial, 6) << int(flags);
    }
}

TEST(LoadCarShape, PaintJobPicksTheMaterialByte) {
    TempFolder temp;
    const std::string three = writeModel(temp, model(3, {{0, 0, 0}}, {{1, 1, {10, 20, 30}, {0}}}), "three.3sh");
    // Requests count from 1. Anything outside 1 to 3, including zero and negative numbers, falls
    // back to the first paint job.
    for (const auto& [request, material] :
         {std::pair{1, 10}, {2, 20}, {3, 30}, {4, 10}, {5, 10}, {9, 10}, {0, 10}, {-3, 10}}) {
        auto r = freshRenderer();
        loadCarShape(*r, three, static_cast<std::int8_t>(request));
        ASSERT_EQ(r->shapeCount, 1);
        EXPECT_EQ(r->primitivePool[1].frontMaterial, material) << request;
        EXPECT_EQ(r->primitivePool[1].backMaterial, material) << request;
    }
    // Without paint jobs there are no material bytes and every material is 0.
    const std::string none = writeModel(temp, model(0, {{0, 0, 0}, {1, 1, 1}}, {{2, 0, {}, {1, 0}}}), "none.3sh");
    auto r = freshRenderer();
    loadCarShape(*r, none, 2);
    ASSERT_EQ(r->shapeCount, 1);
    EXPECT_EQ(r->primitivePool[1].frontMaterial, 0);
    EXPECT_EQ(vertexNumbers(r->primitivePool[1], 2), (std::vector<int>{2, 1}));
}

TEST(LoadCarShape, TypesWithoutVerticesReadNoVertexBytes) {
    TempFolder temp;
    const std::string path = writeModel(
        temp, model(2, sixVertices,
                    {{13, 0, {1, 2}, {}}, {0, 0, {3, 4}, {}}, {200, 0, {5, 6}, {}}, {3, 0, {7, 8}, {2, 3, 4}}}));
    // Types 13, 0 and 200 take up only type, flags and two material bytes, yet each still yields a
    // primitive. The triangle at the end tests the position: one vertex byte too many read earlier
    // and its type, material and corners would all be wrong.
    auto r = freshRenderer();
    loadCarShape(*r, path, 2);
    ASSERT_EQ(r->shapeCount, 1);
    ASSERT_EQ(r->shapeTable[1].primitiveCount, 4);
    EXPECT_EQ(r->primitivePool[1].type, 13);
    EXPECT_EQ(r->primitivePool[2].type, 0);
    EXPECT_EQ(r->primitivePool[3].type, 200);
    EXPECT_EQ(r->primitivePool[3].frontMaterial, 6);
    EXPECT_EQ(vertexNumbers(r->primitivePool[1], 6), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r->primitivePool[4].frontMaterial, 8);
    EXPECT_EQ(vertexNumbers(r->primitivePool[4]), (std::vector<int>{3, 4, 5}));
}

TEST(LoadCarShape, SpheresAndWheelsKeepTheirVertexNumbers) {
    TempFolder temp;
    const std::string path = writeModel(temp, model(1, sixVertices,
                                                    {{11, 0, {3}, {4, 5}}, {12, 0, {38}, {0, 1, 2, 3, 4, 5}}}));
    // These types are not cut into triangles: a sphere has two vertices and a wheel six, and each
    // record stays one primitive with every number raised by one.
    auto r = freshRenderer();
    loadCarShape(*r, path, 1);
    ASSERT_EQ(r->shapeTable[1].primitiveCount, 2);
    EXPECT_EQ(r->primitivePool[1].type, primitiveSphere);
    EXPECT_EQ(vertexNumbers(r->primitivePool[1], 2), (std::vector<int>{5, 6}));
    EXPECT_EQ(r->primitivePool[2].type, primitiveWheel);
    EXPECT_EQ(vertexNumbers(r->primitivePool[2], 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(LoadCarShape, CentreStartsFromTenAndZero) {
    TempFolder temp;
    // The lowest height starts at 10 and the highest at 0 before the vertices are looked at.
    // Heights 12 and 14 therefore give (10 + 14) / 2 = 12 rather than 13, and -3 and -1 give (-3 +
    // 0) / 2 = -1.5 rather than -2.
    for (const auto& [low, high, centre] : {std::tuple{512, 1024, 1.5}, {6144, 7168, 12.0}, {-1536, -512, -1.5}}) {
        const std::string path = writeModel(temp, model(1, {{0, 0, high}, {0, 0, low}}, {}));
        auto r = freshRenderer();
        loadCarShape(*r, path, 1);
        ASSERT_EQ(r->shapeCount, 1);
        EXPECT_DOUBLE_EQ(r->shapeTable[1].centre, centre) << low << " " << high;
        // A shape without any records is still entered in the table.
        EXPECT_EQ(r->shapeTable[1].primitiveCount, 0);
    }
}

TEST(LoadCarShape, LoadsAppendOneAfterAnother) {
    TempFolder temp;
    const std::string first = writeModel(temp, model(1, sixVertices, {{4, 0, {1}, {0, 1, 2, 3}}}), "first.3sh");
    const std::string second = writeModel(temp, model(1, {{0, 0, 0}, {1, 1, 1}}, {{2, 0, {2}, {0, 1}}}), "second.3sh");
    auto r = freshRenderer();
    loadCarShape(*r, first, 1);
    loadCarShape(*r, second, 1);
    ASSERT_EQ(r->shapeCount, 2);
    // The first load used six vertices, and its four-cornered polygon became two triangles, so the
    // second shape starts at vertex 7 and primitive 3.
    EXPECT_EQ(r->shapeTable[2].firstVertex, 7);
    EXPECT_EQ(r->shapeTable[2].firstPrimitive, 3);
    EXPECT_EQ(r->vertexPoolCount, 8);
    EXPECT_EQ(r->primitivePoolCount, 3);
    // Vertex numbers count within their own shape.
    EXPECT_EQ(vertexNumbers(r->primitivePool[3], 2), (std::vector<int>{1, 2}));
}

TEST(LoadCarShape, AResourceCutShortReadsZeros) {
    TempFolder temp;
    // The header promises three vertices and one record, but the data ends after the first vertex.
    // The counts are kept and everything beyond the end reads as zero, so the record becomes one
    // primitive of type 0.
    Bytes data = {3, 1, 1, 0};
    put16(data, 512);
    put16(data, 1024);
    put16(data, 1536);  // only the first vertex is present
    const std::string path = writeShapeFile(temp, "short.3sh", {{"car1", data}});
    auto r = freshRenderer();
    loadCarShape(*r, path, 1);
    ASSERT_EQ(r->shapeCount, 1);
    EXPECT_EQ(r->shapeTable[1].vertexCount, 3);
    EXPECT_DOUBLE_EQ(r->vertexPool[1].z, 2.0);
    EXPECT_DOUBLE_EQ(r->vertexPool[2].x, 0.0);
    EXPECT_DOUBLE_EQ(r->vertexPool[3].z, 0.0);
    EXPECT_DOUBLE_EQ(r->shapeTable[1].centre, 1.0);  // lowest 0, highest 2
    EXPECT_EQ(r->primitivePool[1].type, 0);
    EXPECT_EQ(r->primitivePool[1].frontMaterial, 0);
}

TEST(LoadCarShape, ALargeFileLoadsAsASmallOneDoes) {
    // A small file is read whole in one call, a large one part by part: the
    // same "car1" behind a large first resource, or cut short, loads alike.
    TempFolder temp;
    const Bytes shape = encodeShape(makeCarShape(21));
    Bytes cut = shape;
    // Half the bytes go, while the header still announces the full counts. Both ways of reading
    // must fill in the missing part alike.
    cut.resize(shape.size() / 2);
    for (const Bytes& data : {shape, cut}) {
        const std::string small = writeShapeFile(temp, "small.3sh", {{"car0", {1, 2}}, {"car1", data}});
        const std::string large = writeShapeFile(temp, "large.3sh",
                                                 {{"car0", Bytes(300 * 1024, 0x33)}, {"car1", data}});
        auto fromSmall = freshRenderer(), fromLarge = freshRenderer();
        loadCarShape(*fromSmall, small, 2);
        loadCarShape(*fromLarge, large, 2);
        ASSERT_EQ(fromSmall->shapeCount, 1);
        ASSERT_EQ(fromLarge->shapeCount, 1);
        // The counts have to agree first, as the loops below use the small file's counts to index
        // both pools.
        ASSERT_EQ(fromLarge->vertexPoolCount, fromSmall->vertexPoolCount);
        ASSERT_EQ(fromLarge->primitivePoolCount, fromSmall->primitivePoolCount);
        for (int k = 1; k <= fromSmall->vertexPoolCount; ++k) {
            EXPECT_EQ(fromLarge->vertexPool[k].x, fromSmall->vertexPool[k].x) << k;
            EXPECT_EQ(fromLarge->vertexPool[k].y, fromSmall->vertexPool[k].y) << k;
            EXPECT_EQ(fromLarge->vertexPool[k].z, fromSmall->vertexPool[k].z) << k;
        }
        for (int k = 1; k <= fromSmall->primitivePoolCount; ++k) {
            const Primitive &a = fromLarge->primitivePool[k], &b = fromSmall->primitivePool[k];
            EXPECT_EQ(a.type, b.type) << k;
            EXPECT_EQ(a.vertexIndex, b.vertexIndex) << k;
            EXPECT_EQ(a.frontMaterial, b.frontMaterial) << k;
            EXPECT_EQ(a.backMaterial, b.backMaterial) << k;
            EXPECT_EQ(a.layer, b.layer) << k;
        }
    }
}

// Records that outnumber the vertices push the last ones far past the vertex
// block; they must still be read from the file, not as zeros.
TEST(LoadCarShape, ManyRecordsOnFewVerticesAreReadWhole) {
    TempFolder temp;
    // Ten corners on two vertices. The vertex block takes 2 * 6 = 12 bytes, while the four records
    // take 4 * 13 = 52, so a read sized by the vertices alone would miss the later ones.
    const std::vector<std::uint8_t> corners = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    std::vector<ShapePrimitive> records(4, ShapePrimitive{10, 0, {3}, corners});
    // A material of its own for the last record shows that its bytes came from the file.
    records.back().materials = {9};
    const std::string path = writeModel(temp, model(1, {{0, 0, 0}, {1, 1, 1}}, records));
    auto r = freshRenderer();
    loadCarShape(*r, path, 1);
    ASSERT_EQ(r->shapeCount, 1);
    // Each ten-cornered record gives eight triangles, so the last record fills primitives 25 to
    // 32.
    ASSERT_EQ(r->shapeTable[1].primitiveCount, 32);
    for (int k = 1; k <= 32; ++k) {
        const Primitive& p = r->primitivePool[k];
        EXPECT_EQ(p.type, primitiveTriangle) << k;
        EXPECT_EQ(p.frontMaterial, k > 24 ? 9 : 3) << k;
    }
    // The loaded corners alternate 1, 2, 1, 2 and so on. Triangle 7 of the fan takes corners 1, 8
    // and 9, which are 1, 2, 1; triangle 8 takes corners 1, 9 and 10, which are 1, 1, 2.
    EXPECT_EQ(vertexNumbers(r->primitivePool[31]), (std::vector<int>{1, 2, 1})) << "second to last triangle";
    EXPECT_EQ(vertexNumbers(r->primitivePool[32]), (std::vector<int>{1, 1, 2})) << "last triangle";
}

TEST(LoadCarShape, AShapeThatDoesNotFitIsNotLoaded) {
    TempFolder temp;
    // 255 records of 8 triangles each: 2040 primitives.
    std::vector<ShapePrimitive> octagons(255, ShapePrimitive{10, 0, {1}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}});
    // 255 is the most that a one-byte count can hold.
    std::vector<ShapeVertex> vertices(255);
    const std::string path = writeModel(temp, model(1, vertices, octagons));

    auto fits = freshRenderer();
    // Raising the counts imitates earlier loads. The room left is exactly what the shape needs, so
    // both pools end up full to the last entry.
    fits->vertexPoolCount = vertexPoolCapacity - 255;
    fits->primitivePoolCount = primitivePoolCapacity - 2040;
    loadCarShape(*fits, path, 1);
    ASSERT_EQ(fits->shapeCount, 1);
    EXPECT_EQ(fits->vertexPoolCount, vertexPoolCapacity);
    EXPECT_EQ(fits->primitivePoolCount, primitivePoolCapacity);
    EXPECT_EQ(fits->shapeTable[1].primitiveCount, 2040);

    struct Start {
        int vertices, primitives, shapes;
    };
    // Each start lacks one thing only: one vertex, one primitive or one table entry. The load must
    // then leave all three counts as they were, with no vertices added for a shape that is refused
    // later.
    for (const auto& [vertexStart, primitiveStart, shapeStart] :
         {Start{vertexPoolCapacity - 254, 0, 0}, Start{0, primitivePoolCapacity - 2039, 0},
          Start{0, 0, shapeTableCapacity}}) {
        auto r = freshRenderer();
        r->vertexPoolCount = vertexStart;
        r->primitivePoolCount = primitiveStart;
        r->shapeCount = static_cast<std::int16_t>(shapeStart);
        loadCarShape(*r, path, 1);
        EXPECT_EQ(r->shapeCount, shapeStart);
        EXPECT_EQ(r->vertexPoolCount, vertexStart);
        EXPECT_EQ(r->primitivePoolCount, primitiveStart);
    }
}

TEST(ShapeWriter, GeneratedCarsLoadAndVaryWithTheSeed) {
    TempFolder temp;
    const ShapeModel car = makeCarShape(1);
    // Vertex counts and vertex numbers are single bytes in the file.
    ASSERT_LE(car.vertices.size(), 255u);
    const std::string path = writeCarShapeFile(temp.folder(), "TEST", car);
    ASSERT_EQ(path, temp.file("STTEST.3SH"));
    int triangles = 0;
    bool wheels = false, glass = false;
    for (const ShapePrimitive& p : car.primitives) {
        // Repeats the loader's count on the model's side: types 3 to 10 give type - 2 triangles,
        // for example 2 for type 4, and any other record gives one primitive. The sum is compared
        // with the loaded count below.
        triangles += p.type >= 3 && p.type <= 10 ? p.type - 2 : 1;
        wheels = wheels || p.type == 12;
        // 121 is the material with the glass pattern in the shipped table.
        glass = glass || p.materials[0] == 121;
    }
    EXPECT_TRUE(wheels);
    EXPECT_TRUE(glass);

    auto r = freshRenderer();
    loadCarShape(*r, path, 2);
    ASSERT_EQ(r->shapeCount, 1);
    EXPECT_EQ(r->shapeTable[1].vertexCount, static_cast<int>(car.vertices.size()));
    EXPECT_EQ(r->shapeTable[1].primitiveCount, triangles);

    // Paint jobs change the body's material; other seeds change the shape.
    auto other = freshRenderer();
    loadCarShape(*other, path, 1);
    EXPECT_NE(r->primitivePool[1].frontMaterial, other->primitivePool[1].frontMaterial);
    bool differs = false;
    for (std::uint32_t seed = 2; seed < 6; ++seed) {
        const ShapeModel next = makeCarShape(seed);
        // Seeds may give different vertex counts, so only the common part is compared. One
        // differing coordinate among the four seeds is enough.
        for (std::size_t k = 0; k < std::min(next.vertices.size(), car.vertices.size()); ++k)
            differs = differs || next.vertices[k].x != car.vertices[k].x || next.vertices[k].y != car.vertices[k].y ||
                      next.vertices[k].z != car.vertices[k].z;
    }
    EXPECT_TRUE(differs);
}

TEST(MaterialLine, ColourDigitsAndPatternWord) {
    struct Case {
        const char* line;
        Argb32 colour;
        int pattern;
    };
    // The colour is the number formed by the leading hex digits, cut to its low 24 bits and made
    // opaque: "123456789A" keeps 56789A, and " FF0000" has no leading digits. The pattern is
    // looked for after the first six characters, ignoring case and outer spaces, and must match
    // the whole word. Hence "0000g0 glass" is glass, while "12345678 trans" leaves "78 trans" and
    // has no pattern.
    for (const auto& [line, colour, pattern] : {
             Case{"FF0000 grate", 0xFFFF0000, 1},
             Case{"ff8000glass", 0xFFFF8000, 5},
             Case{"12345678 trans", 0xFF345678, 0},
             Case{" FF0000", 0xFF000000, 0},
             Case{"", 0xFF000000, 0},
             Case{"00FF00", 0xFF00FF00, 0},
             Case{"A8A8A8 igrate", 0xFFA8A8A8, 2},
             Case{"010203 GRILL", 0xFF010203, 3},
             Case{"010203 igrill  ", 0xFF010203, 4},
             Case{"010203   glass", 0xFF010203, 5},
             Case{"010203 iglass", 0xFF010203, 6},
             Case{"010203 trans", 0xFF010203, 7},
             Case{"010203 grates", 0xFF010203, 0},
             Case{"010203 solid", 0xFF010203, 0},
             Case{"abc", 0xFF000ABC, 0},
             Case{"123456789A glass", 0xFF56789A, 0},
             Case{"0000g0 glass", 0xFF000000, 5},
         }) {
        const Material m = materialFromLine(line);
        EXPECT_EQ(m.pattern, pattern) << line;
        // One line sets a single colour for every entry of the material's colour array.
        for (const Argb32 c : m.colour) EXPECT_EQ(c, colour) << line;
    }
}

TEST(LoadMaterials, ReadsTheFirst129LinesOnly) {
    TempFolder temp;
    std::ostringstream text;
    for (int m = 0; m <= 129; ++m) {
        if (m == 129) text << "FFFFFF grate\r\n";
        else if (m == 3) text << "102030 grill\r\n";
        else text << "0000" << m % 10 << "\r\n";
    }
    writeText(temp.file("defmat.txt"), text.str());
    auto r = freshRenderer();
    // A marker value that must survive the load, since 128 is the last material taken from the
    // file.
    r->materialTable[129].colour.fill(0x12345678);
    loadMaterials(*r, temp.folder());
    EXPECT_EQ(r->materialTable[0].colour[8], 0xFF000000u);
    EXPECT_EQ(r->materialTable[7].colour[0], 0xFF000007u);
    EXPECT_EQ(r->materialTable[128].colour[16], 0xFF000008u);
    EXPECT_EQ(r->materialTable[128].pattern, 0);
    EXPECT_EQ(r->materialTable[3].colour[8], 0xFF102030u);
    EXPECT_EQ(r->materialTable[3].pattern, patternGrill);
    EXPECT_EQ(r->materialTable[129].colour[8], 0x12345678u);
    EXPECT_EQ(r->materialTable[256].colour[8], 0u);
}

TEST(LoadMaterials, MissingOrShortFileGivesOpaqueBlack) {
    TempFolder temp;
    auto r = freshRenderer();
    // Fills the whole table with something other than the default, so entries reset by the load
    // can be told from entries left alone.
    for (Material& m : r->materialTable) m = materialFromLine("123456 glass");
    loadMaterials(*r, temp.folder());  // no file
    for (int m = 0; m <= 128; ++m) {
        EXPECT_EQ(r->materialTable[m].colour[8], 0xFF000000u) << m;
        EXPECT_EQ(r->materialTable[m].pattern, 0) << m;
    }
    EXPECT_EQ(r->materialTable[129].pattern, patternGlass);  // not touched

    // A bare LF must end a line just as CR LF does, and text after the last line end still counts
    // as a line. Material 2 has no line and is black.
    writeText(temp.file("defmat.txt"), "00A800\nFCFCFC glass");  // LF only, no last line end
    loadMaterials(*r, temp.folder());
    EXPECT_EQ(r->materialTable[0].colour[8], 0xFF00A800u);
    EXPECT_EQ(r->materialTable[1].colour[8], 0xFFFCFCFCu);
    EXPECT_EQ(r->materialTable[1].pattern, patternGlass);
    EXPECT_EQ(r->materialTable[2].colour[8], 0xFF000000u);
}

TEST(ShippedMaterialTable, HoldsTheGameMaterialsInItsLineFormat) {
    const std::string folder = std::string(WRENBAY_SOURCE_DIR) + "/data/";
    // Binary mode keeps the CR characters, which text mode would drop on Windows and so defeat the
    // check below.
    std::ifstream in(folder + "defmat.txt", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t lines = 0;
    for (std::size_t k = 0; k < text.size(); ++k)
        if (text[k] == '\n') {
            ++lines;
            // The test on k comes first so that a file starting with a line feed does not read
            // before the text.
            EXPECT_TRUE(k > 0 && text[k - 1] == '\r') << "line " << lines;
        }
    // One line for each of the materials 0 to 128.
    EXPECT_EQ(lines, 129u);
    EXPECT_EQ(text.back(), '\n');

    auto r = freshRenderer();
    loadMaterials(*r, folder);
    struct Case {
        int material;
        Argb32 colour;
        int pattern;
    };
    // Samples the plain colours at both ends of the table and the entries with patterns, so a line
    // inserted or lost in between would shift the later ones and fail.
    for (const auto& [m, colour, pattern] :
         {Case{0, 0xFF000000, 0}, Case{1, 0xFF0000A8, 0}, Case{15, 0xFFFCFCFC, 0}, Case{22, 0xFF484848, 1},
          Case{118, 0xFF000000, 7}, Case{119, 0xFF484848, 3}, Case{120, 0xFF2C2C2C, 4}, Case{121, 0xFFFCFCFC, 5},
          Case{122, 0xFFB0B0B0, 6}, Case{128, 0xFFDCDCDC, 0}}) {
        EXPECT_EQ(r->materialTable[m].colour[8], colour) << m;
        EXPECT_EQ(r->materialTable[m].pattern, pattern) << m;
    }
}
