// Clipping the working primitives against the near plane in view space and
// against the four edges of the render target in screen space.
#include <utility>

#include "render/pipeline.h"

namespace {

double& slot(Vertex& v, int coordinate) { return coordinate == 0 ? v.x : coordinate == 1 ? v.y : v.z; }

struct Boundary {
    int coordinate;  // the slot tested: 0, 1 or 2
    double bound;
    bool insideAbove;    // inside when the slot >= bound, else when <= bound
    bool nearPlaneRule;  // crossing by the parameter t in view space, else by the slope rule
    bool clipsLines;
};

bool inside(const Boundary& b, Vertex v) {
    const double c = slot(v, b.coordinate);
    return b.insideAbove ? c >= b.bound : c <= b.bound;
}

// Appends the crossing point of the edge from a to x; its number.
int appendCrossing(Renderer& r, const Boundary& b, int a, int x) {
    Vertex va = r.workVertices[a], vx = r.workVertices[x];
    Vertex n;
    const double ac = slot(va, b.coordinate), xc = slot(vx, b.coordinate);
    if (b.nearPlaneRule) {
        const double t = (b.bound - ac) / (xc - ac);
        n.x = va.x + (vx.x - va.x) * t;
        n.z = va.z + (vx.z - va.z) * t;
    } else {
        for (int o = 0; o < 3; ++o) {
            if (o == b.coordinate) continue;
            slot(n, o) = slot(va, o) + (b.bound - ac) * ((slot(vx, o) - slot(va, o)) / (xc - ac));
        }
    }
    slot(n, b.coordinate) = b.bound;
    r.workVertices[++r.workVertexCount] = n;
    return r.workVertexCount;
}

void removeAt(Renderer& r, int i) {
    std::swap(r.workPrimitives[i], r.workPrimitives[r.workPrimitiveCount]);
    --r.workPrimitiveCount;
}

// Turns the vertex numbers cyclically so that vertex `first` (0, 1 or 2) comes first.
void turnToFront(Primitive& p, int first) {
    const auto v = p.vertexIndex;
    for (int k = 0; k < 3; ++k) p.vertexIndex[k] = v[(first + k) % 3];
}

void clipAgainst(Renderer& r, const Boundary& b) {
    int i = 1;
    while (i <= r.workPrimitiveCount) {
        Primitive& p = r.workPrimitives[i];
        if (p.type == primitiveLine && b.clipsLines) {
            if (inside(b, r.workVertices[p.vertexIndex[0]]) && inside(b, r.workVertices[p.vertexIndex[1]])) ++i;
            else removeAt(r, i);
            continue;
        }
        if (p.type != primitiveTriangle) {
            ++i;
            continue;
        }
        bool in[3];
        int n = 0;
        for (int k = 0; k < 3; ++k) n += (in[k] = inside(b, r.workVertices[p.vertexIndex[k]])) ? 1 : 0;
        // A step that would pass the working capacity drops the triangle instead.
        const int vertexRoom = workCapacity - r.workVertexCount;
        const int primitiveRoom = workCapacity - r.workPrimitiveCount;
        if (n == 3) {
            ++i;
        } else if (n == 0 || vertexRoom < 2 || (n == 2 && primitiveRoom < 1)) {
            removeAt(r, i);
        } else if (n == 1) {
            turnToFront(p, in[1] ? 1 : in[2] ? 2 : 0);
            const int a = p.vertexIndex[0];
            const int n1 = appendCrossing(r, b, a, p.vertexIndex[1]);
            const int n2 = appendCrossing(r, b, a, p.vertexIndex[2]);
            p.vertexIndex[1] = n1;
            p.vertexIndex[2] = n2;
            ++i;
        } else {
            turnToFront(p, !in[1] ? 1 : !in[2] ? 2 : 0);
            const int a = p.vertexIndex[0];
            const int pNew = appendCrossing(r, b, a, p.vertexIndex[1]);
            const int qNew = appendCrossing(r, b, a, p.vertexIndex[2]);
            p.vertexIndex[0] = pNew;
            const int m = ++r.workPrimitiveCount;
            r.workPrimitives[m] = p;
            r.workPrimitives[m].vertexIndex[0] = qNew;
            r.workPrimitives[m].vertexIndex[1] = pNew;
            // The new triangle follows its parent; the one it displaces goes to the end.
            std::swap(r.workPrimitives[i + 1], r.workPrimitives[m]);
            i += 2;
        }
    }
}

}  // namespace

void clipNear(Renderer& r) { clipAgainst(r, {1, nearPlane, true, true, true}); }

void clipScreen(Renderer& r) {
    clipAgainst(r, {0, 0.0, true, false, false});
    clipAgainst(r, {0, renderWidth - 1.0, false, false, false});
    clipAgainst(r, {1, 0.0, true, false, false});
    clipAgainst(r, {1, renderHeight - 1.0, false, false, false});
}
