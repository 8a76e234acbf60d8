// Shape selection, rotations and their composition, the view matrix,
// projection and the screen mapping.
#include <cmath>
#include <numbers>

#include "render_test_helpers.h"

using namespace rendertest;

namespace {

// Each test builds a fresh renderer, fills its pools or working arrays by hand, calls the
// functions under test and compares what they leave in the working arrays. Those arrays are the
// shared state: selectShape fills them from the pools, while turning, moving, projecting and
// screen mapping change the vertices in place. The rotations have a second mode that gathers turns
// in viewMatrix, which needs resetViewMatrix before it and applyViewMatrix after it. Pool, table
// and working slots are counted from 1.
constexpr double halfTurn = std::numbers::pi / 2;
constexpr double tolerance = 1e-12;

// EXPECT_NEAR accepts a difference equal to its bound, so 0 for within asks for exact equality;
// the tests use it where values are merely copied or no rounding is expected.
void expectVertex(const Vertex& v, double x, double y, double z, double within = tolerance) {
    EXPECT_NEAR(v.x, x, within);
    EXPECT_NEAR(v.y, y, within);
    EXPECT_NEAR(v.z, z, within);
}

}  // namespace

TEST(SelectShape, CopiesTheShapesPoolEntries) {
    auto r = freshRenderer();
    // Leftovers of an earlier shape must not matter.
    setWorkVertices(*r, {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
    setWorkPrimitives(*r, {triangle(5, 4, 3), triangle(1, 2, 3)});
    // The values give away their index, so a copy from a wrong offset shows: entry 101 is (101,
    // -101, 50.5).
    for (int k = 1; k <= 103; ++k) r->vertexPool[k] = {double(k), -double(k), 0.5 * k};
    r->primitivePool[7] = triangle(1, 2, 3, 12, 12, 2);
    r->primitivePool[8] = primitiveOf(primitiveLine, {3, 1}, 4);
    r->shapeCount = 2;
    r->shapeTable[1] = {1, 3, 1, 0, 0.0};
    // The row gives first vertex, vertex count, first primitive and primitive count. Shape 2 thus
    // takes pool vertices 101 to 103 and primitives 7 and 8, which must land in working slots from
    // 1 on.
    r->shapeTable[2] = {101, 3, 7, 2, 0.0};

    selectShape(*r, 2);
    ASSERT_EQ(r->workVertexCount, 3);
    for (int k = 1; k <= 3; ++k) expectVertex(r->workVertices[k], 100 + k, -100.0 - k, 0.5 * (100 + k), 0);
    ASSERT_EQ(r->workPrimitiveCount, 2);
    // Primitives number vertices within their shape, so 1, 2, 3 stay unchanged although the
    // vertices came from slot 101 on.
    EXPECT_EQ(vertexNumbers(r->workPrimitives[1]), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r->workPrimitives[1].frontMaterial, 12);
    EXPECT_EQ(r->workPrimitives[1].layer, 2);
    EXPECT_EQ(vertexNumbers(r->workPrimitives[2], 2), (std::vector<int>{3, 1}));

    // Shape 1 has no primitives, so the count must drop from 2 to 0 instead of keeping those of
    // shape 2.
    selectShape(*r, 1);
    EXPECT_EQ(r->workVertexCount, 3);
    EXPECT_EQ(r->workPrimitiveCount, 0);
}

TEST(SelectShape, LeavesOutPrimitivesNamingVerticesOutsideTheShape) {
    auto r = freshRenderer();
    for (int k = 1; k <= 4; ++k) r->vertexPool[k] = {double(k), 1, 0};
    r->primitivePool[1] = triangle(1, 2, 3);
    r->primitivePool[2] = triangle(1, 2, 4);  // vertex 4 is the next shape's
    // The sixth number is 0, below the first valid vertex, so the whole wheel is dropped although
    // its other five numbers are in range.
    r->primitivePool[3] = primitiveOf(primitiveWheel, {1, 2, 3, 1, 2, 0});
    r->primitivePool[4] = primitiveOf(primitiveSphere, {3, 2});
    r->primitivePool[5] = primitiveOf(primitivePoint, {0});
    r->primitivePool[6] = primitiveOf(13, {});  // carries no vertex numbers
    r->shapeCount = 1;
    // With three vertices, only the numbers 1 to 3 are valid. Primitives 1, 4 and 6 pass and close
    // up into working slots 1 to 3 in their pool order.
    r->shapeTable[1] = {1, 3, 1, 6, 0.0};
    selectShape(*r, 1);
    ASSERT_EQ(r->workPrimitiveCount, 3);
    EXPECT_EQ(r->workPrimitives[1].type, primitiveTriangle);
    EXPECT_EQ(r->workPrimitives[2].type, primitiveSphere);
    EXPECT_EQ(r->workPrimitives[3].type, 13);
}

TEST(Transform, ResetViewMatrixIsTheIdentity) {
    auto r = freshRenderer();
    r->viewMatrix = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
    resetViewMatrix(*r);
    setWorkVertices(*r, {{1.5, -2.25, 3}, {0, 0, 0}, {-7, 11, 0.125}});
    applyViewMatrix(*r);
    expectVertex(r->workVertices[1], 1.5, -2.25, 3, 0);
    expectVertex(r->workVertices[3], -7, 11, 0.125, 0);
}

// halfTurn holds pi / 2, which is 90 degrees. The table fixes the sense of a positive angle: x
// goes to y about Z, y to z about X, and z to x about Y.
TEST(Transform, RotationsByAQuarterTurn) {
    using Rotation = void (*)(Renderer&, double, std::uint8_t);
    struct Case {
        Rotation rotate;
        Vertex from, to;
    };
    for (const auto& [rotate, from, to] : {Case{rotateZ, {1, 0, 0}, {0, 1, 0}}, Case{rotateX, {0, 1, 0}, {0, 0, 1}},
                                           Case{rotateY, {1, 0, 0}, {0, 0, -1}}, Case{rotateZ, {0, 1, 0}, {-1, 0, 0}},
                                           Case{rotateX, {0, 0, 1}, {0, -1, 0}}, Case{rotateY, {0, 0, 1}, {1, 0, 0}}}) {
        auto r = freshRenderer();
        setWorkVertices(*r, {from, {0, 0, 2}});
        rotate(*r, halfTurn, 0);
        expectVertex(r->workVertices[1], to.x, to.y, to.z);
        // Matrix mode with the same angle gives the same vertex.
        setWorkVertices(*r, {from});
        resetViewMatrix(*r);
        // With the flag set, the turn goes into viewMatrix and the vertices must wait for
        // applyViewMatrix. If both were turned, (1, 0, 0) about Z would end at (-1, 0, 0) instead
        // of (0, 1, 0).
        rotate(*r, halfTurn, flagSet);
        applyViewMatrix(*r);
        expectVertex(r->workVertices[1], to.x, to.y, to.z);
    }
}

TEST(Transform, VertexModeTurnsEveryWorkingVertex) {
    auto r = freshRenderer();
    setWorkVertices(*r, {{1, 0, 0}, {2, 3, 4}});
    r->workVertexCount = 2;
    const double angle = 0.3;
    rotateZ(*r, angle, 0);
    expectVertex(r->workVertices[1], std::cos(angle), std::sin(angle), 0);
    // Both results need the old x and y: (2, 3, 4) turned by 0.3 becomes about (1.024, 3.457, 4).
    // Overwriting x before computing y would give a wrong y.
    expectVertex(r->workVertices[2], 2 * std::cos(angle) - 3 * std::sin(angle),
                 2 * std::sin(angle) + 3 * std::cos(angle), 4);
}

// The order is visible in where (1, 0, 0) ends. Z first takes it to (0, 1, 0) and X then to (0, 0,
// 1); X first leaves it alone and Z then takes it to (0, 1, 0).
TEST(Transform, MatrixCallsComposeFirstCallFirst) {
    struct Case {
        bool zFirst;
        Vertex to;
    };
    for (const auto& [zFirst, to] : {Case{true, {0, 0, 1}}, Case{false, {0, 1, 0}}}) {
        auto r = freshRenderer();
        resetViewMatrix(*r);
        if (zFirst) {
            rotateZ(*r, halfTurn, 1);
            rotateX(*r, halfTurn, 1);
        } else {
            rotateX(*r, halfTurn, 1);
            rotateZ(*r, halfTurn, 1);
        }
        setWorkVertices(*r, {{1, 0, 0}});
        applyViewMatrix(*r);
        expectVertex(r->workVertices[1], to.x, to.y, to.z);
    }
}

// Uneven angles of both signs about all three axes reveal a swapped factor or sign that quarter
// turns could hide.
TEST(Transform, CameraMatrixMatchesVertexRotationsInTheSameOrder) {
    const Vertex start{0.3, -1.2, 0.7};
    auto viaMatrix = freshRenderer();
    resetViewMatrix(*viaMatrix);
    rotateZ(*viaMatrix, -0.4, flagSet);
    rotateX(*viaMatrix, 0.15, flagSet);
    rotateY(*viaMatrix, -0.9, flagSet);
    setWorkVertices(*viaMatrix, {start});
    applyViewMatrix(*viaMatrix);

    auto viaVertices = freshRenderer();
    setWorkVertices(*viaVertices, {start});
    rotateZ(*viaVertices, -0.4, 0);
    rotateX(*viaVertices, 0.15, 0);
    rotateY(*viaVertices, -0.9, 0);
    const Vertex& want = viaVertices->workVertices[1];
    expectVertex(viaMatrix->workVertices[1], want.x, want.y, want.z);
}

TEST(Transform, TranslateAddsToEveryVertex) {
    auto r = freshRenderer();
    setWorkVertices(*r, {{1, 2, 3}, {-1, 0, 0.5}});
    translateVertices(*r, 0.5, -0.5, 0.1);
    expectVertex(r->workVertices[1], 1.5, 1.5, 3.1);
    expectVertex(r->workVertices[2], -0.5, -0.5, 0.6);
}

TEST(ProjectVertices, DividesFromTheNearPlaneOn) {
    struct Case {
        Vertex from, to;
    };
    // From y = 0.02 on, x and z are multiplied by 0.3 / y and y is kept: (0.4, 2, -0.2) gives 0.4
    // * 0.3 / 2 = 0.06 and -0.03. Anything nearer, at zero or behind stays as it was, so no
    // division by zero arises.
    for (const auto& [from, to] : {
             Case{{0.4, 2, -0.2}, {0.06, 2, -0.03}},
             Case{{0.01, 0.05, 0.02}, {0.06, 0.05, 0.12}},    // divided: one threshold with clipNear
             Case{{0.01, 0.02, -0.01}, {0.15, 0.02, -0.15}},  // exactly the near plane
             Case{{0.01, 0.0199, 0.02}, {0.01, 0.0199, 0.02}},
             Case{{0.4, -2, 0.2}, {0.4, -2, 0.2}},
             Case{{0.4, 0, 0.2}, {0.4, 0, 0.2}},
         }) {
        auto r = freshRenderer();
        setWorkVertices(*r, {{1, 1, 1}, from});
        projectVertices(*r);
        expectVertex(r->workVertices[2], to.x, to.y, to.z, 1e-12);
        // The first vertex is in range in every case, so it must be divided whether or not its
        // neighbour is.
        expectVertex(r->workVertices[1], 0.3, 1, 0.3, 1e-15);
    }
}

TEST(ToScreen, MapsToPixelsAndMovesTheDepth) {
    auto r = freshRenderer();
    // The screen x is 240 + s * x and the screen y is 160 - s * z, with s = 240 / 0.071875, about
    // 3339.13; the old y becomes the third value. For the third vertex, 0.06 * s is about 200.35,
    // giving 440.35. The last vertex lands on the corner (0, 0).
    setWorkVertices(*r, {{0, 7, 0}, {0, -3, 0}, {0.06, 2, -0.03}, {-0.0718750, 1, 0.0479166666666666}});
    toScreen(*r);
    expectVertex(r->workVertices[1], 240, 160, 7, 0);
    expectVertex(r->workVertices[2], 240, 160, -3, 0);
    expectVertex(r->workVertices[3], 440.3478260869565, 260.17391304347825, 2, 1e-9);
    expectVertex(r->workVertices[4], 0, 0, 1, 1e-9);
}
