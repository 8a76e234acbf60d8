// Back-face culling by screen winding, and the painter's depth sort of the
// working primitives.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "render/pipeline.h"

bool isFrontFacing(const Renderer& r, const Primitive& primitive) {
    if (primitive.type != primitiveTriangle) return true;
    const Vertex& a = r.workVertices[primitive.vertexIndex[0]];
    const Vertex& b = r.workVertices[primitive.vertexIndex[1]];
    const Vertex& c = r.workVertices[primitive.vertexIndex[2]];
    const double s1 = a.x * b.y + b.x * c.y + c.x * a.y;
    const double s2 = b.x * a.y + c.x * b.y + a.x * c.y;
    return s1 > s2;
}

void cullBackFaces(Renderer& r) {
    int i = 1;
    while (i <= r.workPrimitiveCount) {
        Primitive& p = r.workPrimitives[i];
        const bool front = isFrontFacing(r, p);
        p.frontFacing = front ? flagSet : 0;
        if (!front && p.backMaterial == -1) {
            std::swap(p, r.workPrimitives[r.workPrimitiveCount]);
            --r.workPrimitiveCount;
        } else {
            ++i;
        }
    }
}

namespace {

// What the sort compares of a primitive: its depth range and layer, kept
// apart from the records, which move only once, after the sort.
struct DepthKeys {
    std::vector<double> far, near, mid;  // mid is |far + near|
    std::vector<std::int8_t> layer;
    explicit DepthKeys(std::size_t count) : far(count), near(count), mid(count), layer(count) {}
};

void setDepthKeys(const Renderer& r, int i, DepthKeys& keys) {
    const Primitive& p = r.workPrimitives[i];
    auto depth = [&](int k) { return r.workVertices[p.vertexIndex[k]].z; };
    double far = 0, near = 0;
    switch (p.type) {
        case primitiveTriangle:
            far = std::max({depth(0), depth(1), depth(2)});
            near = std::min({depth(0), depth(1), depth(2)});
            break;
        case primitiveLine:
            far = std::max(depth(0), depth(1));
            near = std::min(depth(0), depth(1));
            break;
        case primitivePoint:
        case primitiveSphere: far = near = depth(0); break;
        case primitiveWheel:
            far = std::max(depth(0), depth(3));
            near = std::min(depth(0), depth(3));
            break;
        default: break;
    }
    keys.far[i] = far;
    keys.near[i] = near;
    keys.mid[i] = std::fabs(far + near);
    keys.layer[i] = p.layer;
}

// Whether primitive a, just before b, must change places with it. Evaluated
// whole, without branches: which way it goes is different for every pair.
bool mustExchange(const DepthKeys& keys, int a, int b) {
    const bool nearer = keys.far[a] < keys.near[b];
    const bool overlap = keys.far[b] >= keys.near[a];
    const bool sameLayer = keys.layer[a] == keys.layer[b];
    const bool byMid = keys.mid[a] < keys.mid[b];
    const bool byLayer = keys.layer[a] > keys.layer[b];
    return nearer | (overlap & ((sameLayer & byMid) | (!sameLayer & byLayer)));
}

}  // namespace

void sortPrimitives(Renderer& r) {
    const int count = r.workPrimitiveCount;
    if (count < 2) return;
    DepthKeys keys(static_cast<std::size_t>(count) + 1);
    std::vector<std::int16_t> order(static_cast<std::size_t>(count) + 1);
    for (int i = 1; i <= count; ++i) {
        setDepthKeys(r, i, keys);
        order[i] = static_cast<std::int16_t>(i);
    }
    // A pass carries one primitive along as long as it exchanges. Behind a
    // pass's last exchange, at position p, every pair from p + 1 on was
    // compared as it now stands and left alone; so once the next pass leaves
    // a pair at p or later alone, it would leave all the rest alone too, and
    // it ends there with the same exchanges a whole pass makes.
    int settledFrom = count;  // the last pass's last exchange; no pair at first
    // The comparison is not transitive, so a hostile list could cycle for
    // ever; a consistently ordered one settles within `count` passes.
    for (int pass = 0; pass < count; ++pass) {
        int lastExchange = 0;
        int carried = order[1];
        int i = 1;
        for (; i <= count - 1; ++i) {
            const int next = order[i + 1];
            const bool exchange = mustExchange(keys, carried, next);
            if (!exchange && i >= settledFrom) break;
            order[i] = static_cast<std::int16_t>(exchange ? next : carried);
            carried = exchange ? carried : next;
            lastExchange = exchange ? i : lastExchange;
        }
        order[i] = static_cast<std::int16_t>(carried);
        if (lastExchange == 0) break;
        settledFrom = lastExchange;
    }
    // The records follow their order once.
    std::vector<Primitive> sorted(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) sorted[static_cast<std::size_t>(i - 1)] = r.workPrimitives[order[i]];
    std::copy(sorted.begin(), sorted.end(), r.workPrimitives.begin() + 1);
}
