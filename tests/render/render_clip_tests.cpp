// Near-plane and screen-edge clipping: the cyclic turning, crossing points,
// removals and the order of the list after a split.
#include "render_test_helpers.h"

using namespace rendertest;

namespace {

// Crossing points come from interpolation, so they are compared within a tolerance; tests that
// need an exact bound compare that coordinate separately.
void expectVertex(const Vertex& v, double x, double y, double z, double within = 1e-12) {
    EXPECT_NEAR(v.x, x, within);
    EXPECT_NEAR(v.y, y, within);
    EXPECT_NEAR(v.z, z, within);
}

// Returns the position as a vector so that a whole vertex can be compared exactly in one
// expectation. The number counts from 1, as in the primitives' vertex lists.
std::vector<double> coordinates(const Renderer& r, int vertex) {
    const Vertex& v = r.workVertices[vertex];
    return {v.x, v.y, v.z};
}

}  // namespace

// The plane lies at depth 0.02. From vertex 2 at depth 1 to vertex 3 at depth -1 the crossing is
// at 0.98 / 2 = 0.49 of the way, so x = -2 * 0.49 = -0.98. The two crossings are appended as
// vertices 4 and 5, and the three old vertices stay in the list.
TEST(ClipNear, TrimsATriangleWithOneVertexInside) {
    auto r = freshRenderer();
    // View space: x, depth, z.
    setWorkVertices(*r, {{2, -1, 0}, {0, 1, 0}, {-2, -1, 0}});
    Primitive parent = triangle(1, 2, 3, 7, 7, 3);
    parent.shade = 2;
    setWorkPrimitives(*r, {parent});
    clipNear(*r);
    ASSERT_EQ(r->workPrimitiveCount, 1);
    ASSERT_EQ(r->workVertexCount, 5);
    // Vertex 2 is inside: (1, 2, 3) turns to (2, 3, 1).
    EXPECT_EQ(vertexNumbers(r->workPrimitives[1]), (std::vector<int>{2, 4, 5}));
    expectVertex(r->workVertices[4], -0.98, 0.02, 0);
    expectVertex(r->workVertices[5], 0.98, 0.02, 0);
    // An exact comparison: the new depth is the bound itself, not an interpolated value that might
    // fall just behind the plane and count as outside.
    EXPECT_EQ(r->workVertices[4].y, 0.02);
    EXPECT_EQ(r->workPrimitives[1].frontMaterial, 7);
    EXPECT_EQ(r->workPrimitives[1].shade, 2);
}

// No turning is needed here. The third coordinate is interpolated as well: 0.49 of the way from 0
// to 0.5 gives 0.245.
TEST(ClipNear, TheExampleWithTheInsideVertexFirst) {
    auto r = freshRenderer();
    setWorkVertices(*r, {{0, 1, 0}, {2, -1, 0}, {-2, -1, 0.5}});
    setWorkPrimitives(*r, {triangle(1, 2, 3)});
    clipNear(*r);
    ASSERT_EQ(r->workPrimitiveCount, 1);
    EXPECT_EQ(r->workVertexCount, 5);
    EXPECT_EQ(vertexNumbers(r->workPrimitives[1]), (std::vector<int>{1, 4, 5}));
    expectVertex(r->workVertices[4], 0.98, 0.02, 0);
    expectVertex(r->workVertices[5], -0.98, 0.02, 0.245);
}

// Two vertices lie exactly at depth 0.02. If the test were strict, the triangle would be trimmed
// and the line removed; instead both stay and no vertex is added.
TEST(ClipNear, BoundaryCountsAsInside) {
    auto r = freshRenderer();
    setWorkVertices(*r, {{0, 0.02, 0}, {1, 0.02, 0}, {0, 5, 1}});
    setWorkPrimitives(*r, {triangle(1, 2, 3), primitiveOf(primitiveLine, {1, 2})});
    clipNear(*r);
    EXPECT_EQ(r->workPrimitiveCount, 2);
    EXPECT_EQ(r->workVertexCount, 3);
    EXPECT_EQ(vertexNumbers(r->workPrimitives[1]), (std::vector<int>{1, 2, 3}));
}

TEST(ClipNear, RemovesHiddenTrianglesAndLinesTheLastTakingTheirPlace) {
    auto r = freshRenderer();
    setWorkVertices(*r, {{0, -1, 0}, {1, -2, 0}, {0, -1, 1}, {0, 1, 0}, {1, 1, 0}, {0, 0.01, 1}});
    setWorkPrimitives(*r, {triangle(1, 2, 3, 1), primitiveOf(primitiveLine, {4, 6}, 2),
                           primitiveOf(primitiveLine, {4, 5}, 3), triangle(4, 5, 2, 4) /* two inside */,
                           triangle(3, 2, 1, 5)});
    clipNear(*r);
    // 1 goes, 5 takes its place and goes too, the line 4-6 goes and the
    // split triangle (4) moves into place 2 with its half behind it.
    ASSERT_EQ(r->workPrimitiveCount, 3);
    EXPECT_EQ(r->workPrimitives[1].frontMaterial, 4);
    EXPECT_EQ(r->workPrimitives[2].frontMaterial, 4);
    EXPECT_EQ(r->workPrimitives[3].frontMaterial, 3);
}

// Points, spheres and wheels behind the plane stay in the list, and so do the unknown types 0 and
// 200. The line has one end in front, yet it goes as a whole and no crossing vertex is made. The
// last entry, 6, fills its place, which gives the order 1, 2, 3, 6, 5.
TEST(ClipNear, LinesAreRemovedNeverShortenedAndOtherTypesPass) {
    auto r = freshRenderer();
    setWorkVertices(*r, {{0, 1, 0}, {0, 0.01, 0}, {0, -4, 0}, {1, -4, 0}});
    setWorkPrimitives(*r, {primitiveOf(primitivePoint, {3}, 1), primitiveOf(primitiveSphere, {3, 4}, 2),
                           primitiveOf(primitiveWheel, {3, 4, 3, 4, 3, 4}, 3), primitiveOf(primitiveLine, {1, 2}, 4),
                           primitiveOf(0, {}, 5), primitiveOf(200, {}, 6)});
    clipNear(*r);
    ASSERT_EQ(r->workPrimitiveCount, 5);
    EXPECT_EQ(r->workVertexCount, 4);
    std::vector<int> kept;
    for (int i = 1; i <= 5; ++i) kept.push_back(r->workPrimitives[i].frontMaterial);
    EXPECT_EQ(kept, (std::vector<int>{1, 2, 3, 6, 5}));
}

// The new half takes place 2, and the triangle that stood there moves to the end, so T1 T2 T3
// becomes T1, its half, T3, T2. Later steps see this order, so a change here can alter how equal
// depths are drawn.
TEST(ClipNear, ASplitKeepsItsHalfNextToIt) {
    auto r = freshRenderer();
    // T1 has its first vertex behind the plane; T2 and T3 are wholly in front.
    setWorkVertices(*r, {{0, -1, 0}, {1, 1, 0}, {-1, 3, 0}, {0, 2, 0}, {1, 2, 0}, {0, 2, 1}});
    setWorkPrimitives(*r, {triangle(1, 2, 3, 1), triangle(4, 5, 6, 2), triangle(4, 6, 5, 3)});
    clipNear(*r);
    ASSERT_EQ(r->workPrimitiveCount, 4);
    ASSERT_EQ(r->workVertexCount, 8);
    // A = 1 (outside), B = 2, C = 3; P on A-B, Q on A-C.
    EXPECT_EQ(vertexNumbers(r->workPrimitives[1]), (std::vector<int>{7, 2, 3}));
    EXPECT_EQ(vertexNumbers(r->workPrimitives[2]), (std::vector<int>{8, 7, 3}));
    EXPECT_EQ(r->workPrimitives[2].frontMaterial, 1);
    EXPECT_EQ(r->workPrimitives[3].frontMaterial, 3);
    EXPECT_EQ(r->workPrimitives[4].frontMaterial, 2);
    // P is 1.02 / 2 = 0.51 of the way from depth -1 to 1, and Q is 1.02 / 4 = 0.255 of the way
    // from -1 to 3.
    expectVertex(r->workVertices[7], 0.51, 0.02, 0);
    expectVertex(r->workVertices[8], -0.255, 0.02, 0);
}

// The turn must be cyclic, because swapping two vertices would reverse the winding that the
// back-face test relies on. For (2, 1, 3) the outside vertex 1 comes first as (1, 3, 2), so B is 3
// and C is 2, and the parent becomes (4, 3, 2).
TEST(ClipNear, OutsideVertexIsTurnedToTheFront) {
    struct Case {
        std::vector<int> numbers;
        std::vector<int> parent;  // (P, B, C)
        std::vector<int> half;    // (Q, P, C)
    };
    // Vertex 1 lies behind; the others in front.
    for (const auto& [numbers, parent, half] :
         {Case{{1, 2, 3}, {4, 2, 3}, {5, 4, 3}}, Case{{2, 1, 3}, {4, 3, 2}, {5, 4, 2}},
          Case{{2, 3, 1}, {4, 2, 3}, {5, 4, 3}}}) {
        // A fresh renderer for each case makes the crossings come out as 4 and 5 again.
        auto r = freshRenderer();
        setWorkVertices(*r, {{0, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
        setWorkPrimitives(*r, {triangle(numbers[0], numbers[1], numbers[2])});
        clipNear(*r);
        ASSERT_EQ(r->workPrimitiveCount, 2);
        EXPECT_EQ(vertexNumbers(r->workPrimitives[1]), parent);
        EXPECT_EQ(vertexNumbers(r->workPrimitives[2]), half);
    }
}

// A split and a trim each append two vertices, and a split also appends one primitive. When either
// list lacks the room, the triangle is removed whole.
TEST(ClipNear, DropsWhatWouldPassTheWorkingCapacity) {
    auto r = freshRenderer();
    setWorkVertices(*r, {{0, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 1, 0}, {1, -1, 0}, {-1, -1, 0}});
    setWorkPrimitives(*r, {triangle(1, 2, 3, 1), triangle(4, 5, 6, 2)});
    // Only the count is raised; the triangles still refer to the vertices 1 to 6 set above.
    r->workVertexCount = workCapacity - 1;  // room for one vertex: neither a split nor a trim fits
    clipNear(*r);
    EXPECT_EQ(r->workPrimitiveCount, 0);
    EXPECT_EQ(r->workVertexCount, workCapacity - 1);

    // The first call emptied the primitive list, so it is filled again; the vertices are still in
    // place.
    setWorkPrimitives(*r, {triangle(1, 2, 3, 1), triangle(4, 5, 6, 2)});
    r->workVertexCount = workCapacity - 2;  // room for exactly one crossing pair
    clipNear(*r);
    EXPECT_EQ(r->workVertexCount, workCapacity);
    EXPECT_EQ(r->workPrimitiveCount, 2);  // the split and its half; the trim no longer fits
    EXPECT_EQ(r->workPrimitives[1].frontMaterial, 1);
    EXPECT_EQ(r->workPrimitives[2].frontMaterial, 1);

    r->workVertexCount = 6;
    r->workPrimitiveCount = workCapacity;
    // These fillers have their three vertices in front of the plane, so they pass unchanged and
    // leave the list full when the last triangle is reached.
    for (int i = 1; i < workCapacity; ++i) r->workPrimitives[i] = triangle(2, 3, 4, 9);
    r->workPrimitives[workCapacity] = triangle(1, 2, 3, 1);  // needs a new primitive: none is left
    clipNear(*r);
    EXPECT_EQ(r->workPrimitiveCount, workCapacity - 1);
    // The triangle is dropped without leaving crossing vertices behind.
    EXPECT_EQ(r->workVertexCount, 6);
}

// The second vertex is outside, so (1, 2, 3) turns to (2, 3, 1). Both crossings of x = 0 lie
// halfway, at (0, 20, 2) and (0, 10, 2), with the depth interpolated between 3 and 1. Halves are
// exact in binary, which is why whole vertices can be compared for equality.
TEST(ClipScreen, LeftEdgeExample) {
    auto r = freshRenderer();
    // Screen x, screen y, depth.
    setWorkVertices(*r, {{10, 10, 1}, {-10, 10, 3}, {10, 30, 1}});
    Primitive parent = triangle(1, 2, 3, 6);
    parent.frontFacing = flagSet;
    setWorkPrimitives(*r, {parent});
    clipScreen(*r);
    ASSERT_EQ(r->workPrimitiveCount, 2);
    const Primitive& kept = r->workPrimitives[1];
    const Primitive& made = r->workPrimitives[2];
    using V = std::vector<double>;
    EXPECT_EQ(coordinates(*r, kept.vertexIndex[0]), (V{0, 20, 2}));
    EXPECT_EQ(coordinates(*r, kept.vertexIndex[1]), (V{10, 30, 1}));
    EXPECT_EQ(coordinates(*r, kept.vertexIndex[2]), (V{10, 10, 1}));
    EXPECT_EQ(coordinates(*r, made.vertexIndex[0]), (V{0, 10, 2}));
    EXPECT_EQ(coordinates(*r, made.vertexIndex[1]), (V{0, 20, 2}));
    EXPECT_EQ(coordinates(*r, made.vertexIndex[2]), (V{10, 10, 1}));
    // The half must carry over the parent's facing and material, or the two pieces would be drawn
    // differently.
    EXPECT_EQ(made.frontFacing, flagSet);
    EXPECT_EQ(made.frontMaterial, 6);
}

TEST(ClipScreen, BottomEdgeCrossingAndEdgesCountingAsInside) {
    auto r = freshRenderer();
    setWorkVertices(*r, {{100, 300, 1}, {100, 340, 5}, {150, 340, 5}});
    setWorkPrimitives(*r, {triangle(1, 2, 3)});
    clipScreen(*r);
    ASSERT_EQ(r->workPrimitiveCount, 1);
    // The bottom bound is row 319, the last one, and not 320. The crossing is 19 / 40 = 0.475 of
    // the way: the depth is 1 + 4 * 0.475 = 2.9, and on the slanting edge x = 100 + 50 * 0.475 =
    // 123.75.
    expectVertex(r->workVertices[4], 100, 319, 2.9, 1e-12);
    expectVertex(r->workVertices[5], 123.75, 319, 2.9, 1e-12);

    // Touching x = 0, x = 479, y = 0 and y = 319 changes nothing.
    setWorkVertices(*r, {{0, 0, 1}, {479, 0, 1}, {479, 319, 1}, {0, 319, 2}});
    setWorkPrimitives(*r, {triangle(1, 2, 3), triangle(1, 3, 4)});
    clipScreen(*r);
    EXPECT_EQ(r->workPrimitiveCount, 2);
    EXPECT_EQ(r->workVertexCount, 4);
}

TEST(ClipScreen, EachEdgeTrimsToItsBound) {
    struct Case {
        Vertex outside;
        int coordinate;
        double bound;
    };
    for (const auto& [outside, coordinate, bound] : {Case{{-100, 100, 1}, 0, 0}, Case{{600, 100, 1}, 0, 479},
                                                     Case{{200, -50, 1}, 1, 0}, Case{{200, 400, 1}, 1, 319}}) {
        auto r = freshRenderer();
        // Only the first vertex is inside; the two others lie beyond one edge.
        Vertex second = outside, third = outside;
        (coordinate == 0 ? second.y : second.x) += 20;
        (coordinate == 0 ? third.y : third.x) -= 20;
        // The two outside vertices are moved 20 apart from the given point along the edge, so both
        // stay beyond it and give two distinct crossings.
        setWorkVertices(*r, {{200, 100, 1}, second, third});
        setWorkPrimitives(*r, {triangle(1, 2, 3)});
        clipScreen(*r);
        ASSERT_EQ(r->workPrimitiveCount, 1);
        EXPECT_EQ(vertexNumbers(r->workPrimitives[1]), (std::vector<int>{1, 4, 5}));
        for (const int v : {4, 5}) {
            const Vertex& n = r->workVertices[v];
            // The clipped coordinate must equal the bound exactly, while the depth is interpolated
            // between equal values and has to remain 1.
            EXPECT_EQ(coordinate == 0 ? n.x : n.y, bound);
            EXPECT_DOUBLE_EQ(n.z, 1);
        }
    }
}

// Vertex 1 lies beyond both the left and the top edge. Its edge to vertex 2 meets x = 0 at y =
// -20, still above the screen, so cutting at one edge is not enough and the pieces made there must
// be cut again at the other.
TEST(ClipScreen, CornerPiecesAreCutByTheLaterPassesAndStayInside) {
    auto r = freshRenderer();
    setWorkVertices(*r, {{-50, -40, 1}, {100, 20, 2}, {30, 200, 3}});
    setWorkPrimitives(*r, {triangle(1, 2, 3)});
    clipScreen(*r);
    ASSERT_GE(r->workPrimitiveCount, 2);
    for (int i = 1; i <= r->workPrimitiveCount; ++i)
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = r->workVertices[r->workPrimitives[i].vertexIndex[k]];
            EXPECT_GE(v.x, -1e-9);
            EXPECT_GE(v.y, -1e-9);
        }
}

TEST(ClipScreen, OnlyTrianglesAreClipped) {
    auto r = freshRenderer();
    setWorkVertices(*r, {{-100, -100, 1}, {900, 900, 1}});
    setWorkPrimitives(*r, {primitiveOf(primitiveLine, {1, 2}), primitiveOf(primitivePoint, {1}),
                           primitiveOf(primitiveSphere, {1, 2}), triangle(1, 1, 2)});
    // Vertex 3 is added by hand, so the count is raised to match, and the placeholder triangle in
    // place 4 is replaced by one whose corners are outside.
    r->workVertices[3] = {-5, -5, 1};
    r->workVertexCount = 3;
    r->workPrimitives[4] = triangle(1, 3, 1);  // wholly outside: removed
    clipScreen(*r);
    ASSERT_EQ(r->workPrimitiveCount, 3);
    EXPECT_EQ(r->workPrimitives[1].type, primitiveLine);
    EXPECT_EQ(r->workPrimitives[2].type, primitivePoint);
    EXPECT_EQ(r->workPrimitives[3].type, primitiveSphere);
    // Neither the removed triangle nor the line crossing the whole screen adds a vertex.
    EXPECT_EQ(r->workVertexCount, 3);
}
