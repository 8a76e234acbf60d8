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

struct DepthRange {
    double far = 0, near = 0, mid = 0;
};

DepthRange depthRangeOf(const Renderer& r, const Primitive& p) {
    auto depth = [&](int k) { return r.workVertices[p.vertexIndex[k]].z; };
    DepthRange d;
    switch (p.type) {
        case primitiveTriangle:
            d.far = std::max({depth(0), depth(1), depth(2)});
            d.near = std::min({depth(0), depth(1), depth(2)});
            break;
        case primitiveLine:
            d.far = std::max(depth(0), depth(1));
            d.near = std::min(depth(0), depth(1));
            break;
        case primitivePoint:
        case primitiveSphere:
            d.far = d.near = depth(0);
            break;
        case primitiveWheel:
            d.far = std::max(depth(0), depth(3));
            d.near = std::min(depth(0), depth(3));
            break;
        default:
            break;
    }
    d.mid = std::fabs(d.far + d.near);
    return d;
}

bool mustExchange(const DepthRange& a, const DepthRange& b, std::int8_t layerA, std::int8_t layerB) {
    if (a.far < b.near) return true;
    if (b.far >= a.near) return layerA == layerB ? a.mid < b.mid : layerA > layerB;
    return false;
}

}  // namespace

void sortPrimitives(Renderer& r) {
    const int count = r.workPrimitiveCount;
    std::vector<DepthRange> range(static_cast<std::size_t>(count) + 1);
    for (int i = 1; i <= count; ++i) range[i] = depthRangeOf(r, r.workPrimitives[i]);
    // The comparison is not transitive, so a hostile list could cycle for
    // ever; a consistently ordered one settles within `count` passes.
    for (int pass = 0; pass < count; ++pass) {
        bool exchanged = false;
        for (int i = 1; i <= count - 1; ++i) {
            if (!mustExchange(range[i], range[i + 1], r.workPrimitives[i].layer, r.workPrimitives[i + 1].layer))
                continue;
            std::swap(r.workPrimitives[i], r.workPrimitives[i + 1]);
            std::swap(range[i], range[i + 1]);
            exchanged = true;
        }
        if (!exchanged) break;
    }
}
