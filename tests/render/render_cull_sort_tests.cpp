// The winding test, back-face removal and the painter's depth sort.
#include <algorithm>

#include "render_test_helpers.h"

using namespace rendertest;

namespace {

// Two-vertex primitives (lines) whose depths give the range [near, far].
struct Ranged {
    double near, far;
    int layer;
};

// One line per range, tagged by its material (1, 2, ...); the tags in list order after sorting.
std::vector<int> sortRanges(const std::vector<Ranged>& ranges) {
    auto r = freshRenderer();
    r->workVertexCount = 0;
    r->workPrimitiveCount = 0;
    int tag = 0;
    for (const Ranged& range : ranges) {
        r->workVertices[++r->workVertexCount] = {0, 0, range.near};
        r->workVertices[++r->workVertexCount] = {0, 0, range.far};
        Primitive p = primitiveOf(primitiveLine, {r->workVertexCount - 1, r->workVertexCount}, ++tag);
        p.layer = static_cast<std::int8_t>(range.layer);
        r->workPrimitives[++r->workPrimitiveCount] = p;
    }
    sortPrimitives(*r);
    std::vector<int> order;
    for (int i = 1; i <= r->workPrimitiveCount; ++i) order.push_back(r->workPrimitives[i].frontMaterial);
    return order;
}

}  // namespace

TEST(IsFrontFacing, ClockwiseOnTheScreenFacesTheViewer) {
    auto r = freshRenderer();
    setWorkVertices(*r, {{0, 0, 1}, {10, 0, 1}, {0, 10, 1}, {20, 0, 1}});
    EXPECT_TRUE(isFrontFacing(*r, triangle(1, 2, 3)));
    EXPECT_TRUE(isFrontFacing(*r, triangle(2, 3, 1)));
    EXPECT_FALSE(isFrontFacing(*r, triangle(1, 3, 2)));
    EXPECT_FALSE(isFrontFacing(*r, triangle(1, 2, 4)));  // on one line: no area
    EXPECT_FALSE(isFrontFacing(*r, triangle(1, 1, 3)));
    for (const int type : {1, 2, 11, 12, 0, 200})
        EXPECT_TRUE(isFrontFacing(*r, primitiveOf(static_cast<std::uint8_t>(type), {1, 3, 2, 1, 3, 2}))) << type;
}

TEST(CullBackFaces, RemovesOneSidedBackFacesAndMarksTheRest) {
    auto r = freshRenderer();
    setWorkVertices(*r, {{0, 0, 1}, {10, 0, 1}, {0, 10, 1}});
    setWorkPrimitives(*r, {
                              triangle(1, 3, 2, 1, -1),  // back, one-sided: removed
                              triangle(1, 2, 3, 2, -1),  // front
                              triangle(1, 3, 2, 3, 0),   // back with a back material: kept
                              primitiveOf(primitiveLine, {1, 2}, 4),
                              triangle(1, 3, 2, 5, -1),  // back: removed in place 1 in turn
                              triangle(2, 1, 3, 6, -1),  // back: the first to move into place 1
                          });
    cullBackFaces(*r);
    ASSERT_EQ(r->workPrimitiveCount, 3);
    struct Expect {
        int material;
        std::uint8_t facing;
    };
    const Expect expected[] = {{4, flagSet}, {2, flagSet}, {3, 0}};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(r->workPrimitives[i].frontMaterial, expected[i - 1].material) << i;
        EXPECT_EQ(r->workPrimitives[i].frontFacing, expected[i - 1].facing) << i;
    }
}

TEST(CullBackFaces, OtherTypesAreAlwaysFacingAndKept) {
    auto r = freshRenderer();
    setWorkVertices(*r, {{0, 0, 1}, {10, 0, 1}, {0, 10, 1}, {5, 5, 2}, {1, 1, 1}, {2, 2, 2}});
    setWorkPrimitives(*r, {primitiveOf(primitivePoint, {1}), primitiveOf(primitiveLine, {3, 2}),
                           primitiveOf(primitiveSphere, {3, 2}), primitiveOf(primitiveWheel, {3, 2, 1, 6, 5, 4})});
    for (int i = 1; i <= 4; ++i) r->workPrimitives[i].frontFacing = 0;
    cullBackFaces(*r);
    ASSERT_EQ(r->workPrimitiveCount, 4);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(r->workPrimitives[i].frontFacing, flagSet);
}

TEST(SortPrimitives, PairsOfRanges) {
    struct Case {
        Ranged first, second;
        std::vector<int> order;
    };
    for (const auto& [first, second, order] : {
             Case{{1, 2, 0}, {3, 4, 0}, {2, 1}},  // the first lies wholly nearer
             Case{{3, 4, 0}, {1, 2, 0}, {1, 2}},
             Case{{1, 3, 0}, {2, 4, 0}, {2, 1}},  // overlap, same layer: mid 4 against 6
             Case{{2, 4, 0}, {1, 3, 0}, {1, 2}}, Case{{1, 3, 1}, {2, 4, 0}, {2, 1}},  // overlap: the lower layer first
             Case{{1, 3, 0}, {2, 4, 1}, {1, 2}},  // although the second lies farther
             Case{{1, 2, 0}, {2, 3, 0}, {2, 1}},  // touching counts as overlapping
             Case{{1, 2, 0}, {2, 3, -1}, {2, 1}}, Case{{1, 2, -1}, {2, 3, 0}, {1, 2}},     // layer -1 before 0
             Case{{2, 3, 0}, {1, 4, 0}, {1, 2}},                                           // mid 5 against 5: kept
             Case{{1, 4, 0}, {2, 3, 0}, {1, 2}}, Case{{-3, 1, 0}, {0.5, 0.5, 0}, {1, 2}},  // mid |-2| = 2 against 1
         }) {
        EXPECT_EQ(sortRanges({first, second}), order)
            << first.near << "-" << first.far << " / " << second.near << "-" << second.far;
    }
}

TEST(SortPrimitives, ManyPrimitivesEndFarToNear) {
    EXPECT_EQ(sortRanges({{1, 1.5, 0}, {5, 6, 0}, {3, 3.5, 0}, {7, 8, 0}, {2, 2.5, 0}}),
              (std::vector<int>{4, 2, 3, 5, 1}));
    EXPECT_EQ(sortRanges({{5, 6, 0}}), (std::vector<int>{1}));
    EXPECT_EQ(sortRanges({}), (std::vector<int>{}));
}

TEST(SortPrimitives, DepthRangesByType) {
    auto r = freshRenderer();
    // Depth is the third slot; vertices 2, 3, 5 and 6 are deep, the others shallow.
    setWorkVertices(*r, {{0, 0, 1}, {0, 0, 9}, {0, 0, 9}, {0, 0, 2}, {0, 0, 9}, {0, 0, 9}, {0, 0, 5}});
    Primitive wheel = primitiveOf(primitiveWheel, {1, 2, 3, 4, 5, 6}, 1);  // only vertices 1 and 4 count: [1, 2]
    Primitive sphere = primitiveOf(primitiveSphere, {7, 2}, 2);            // vertex 1 only: [5, 5]
    Primitive point = primitiveOf(primitivePoint, {4}, 3);                 // [2, 2]
    Primitive nothing = primitiveOf(13, {}, 4);                            // [0, 0]
    setWorkPrimitives(*r, {nothing, wheel, point, sphere});
    sortPrimitives(*r);
    std::vector<int> order;
    for (int i = 1; i <= 4; ++i) order.push_back(r->workPrimitives[i].frontMaterial);
    // The wheel [1, 2] and the point [2, 2] touch: mid 3 against 4, the point first.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1, 4}));
}

TEST(SortPrimitives, RecordsMoveWhole) {
    auto r = freshRenderer();
    setWorkVertices(*r, {{1, 2, 1}, {3, 4, 1.5}, {5, 6, 7}, {7, 8, 8}});
    Primitive near = triangle(1, 2, 1, 11, 12, 3);
    near.shade = -4;
    near.frontFacing = flagSet;
    setWorkPrimitives(*r, {near, triangle(3, 4, 3, 21, -1, 0)});
    sortPrimitives(*r);
    const Primitive& moved = r->workPrimitives[2];
    EXPECT_EQ(moved.frontMaterial, 11);
    EXPECT_EQ(moved.backMaterial, 12);
    EXPECT_EQ(moved.layer, 3);
    EXPECT_EQ(moved.shade, -4);
    EXPECT_EQ(moved.frontFacing, flagSet);
    EXPECT_EQ(vertexNumbers(moved), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(r->workVertices[1].x, 1);  // vertices stay where they are
}

TEST(SortPrimitives, EndsOnAListThatWouldCycle) {
    // Overlapping ranges with a non-transitive order: a before b by layer,
    // b before c by layer, c before a by depth. Swapping could go on for ever.
    const auto order = sortRanges({{1, 3, 0}, {2, 5, 1}, {4, 6, 2}, {0, 0.5, 0}, {1, 3, 0}, {2, 5, 1}, {4, 6, 2}});
    EXPECT_EQ(order.size(), 7u);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(SortPrimitives, EndsWithTheOrderOfWholePasses) {
    // Plain whole passes by the rule, up to one pass per primitive, against the
    // sort, on lists of overlapping ranges and mixed layers (cycles included).
    std::uint32_t seed = 99;
    auto next = [&seed](int high) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(high + 1));
    };
    for (int round = 0; round < 200; ++round) {
        const int count = 1 + next(60);
        std::vector<Ranged> ranges;
        for (int i = 0; i < count; ++i) {
            const double near = next(40) / 4.0;
            ranges.push_back({near, near + next(12) / 4.0, round % 2 == 0 ? 0 : next(3) - 1});
        }
        std::vector<int> expected(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) expected[static_cast<std::size_t>(i)] = i + 1;
        auto exchange = [&](int a, int b) {
            const Ranged &x = ranges[static_cast<std::size_t>(a - 1)], &y = ranges[static_cast<std::size_t>(b - 1)];
            if (x.far < y.near) return true;
            if (y.far < x.near) return false;
            return x.layer == y.layer ? std::abs(x.far + x.near) < std::abs(y.far + y.near) : x.layer > y.layer;
        };
        for (int pass = 0; pass < count; ++pass) {
            bool exchanged = false;
            for (std::size_t i = 0; i + 1 < expected.size(); ++i)
                if (exchange(expected[i], expected[i + 1])) {
                    std::swap(expected[i], expected[i + 1]);
                    exchanged = true;
                }
            if (!exchanged) break;
        }
        ASSERT_EQ(sortRanges(ranges), expected) << "round " << round;
    }
}
