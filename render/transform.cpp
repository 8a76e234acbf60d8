// Carrying a shape from model coordinates to render-target pixels: selection,
// rotations, translation, the view matrix, projection and the screen mapping.
#include <cmath>

#include "render/pipeline.h"

namespace {

// Only the first vertexNumbersOf(p.type) entries of vertexIndex are tested. Vertex numbers start
// at 1, so in a shape of 8 vertices 1 to 8 pass while 0 and 9 fail.
bool namesOnlyVerticesOf(const Primitive& p, int vertexCount) {
    const int n = vertexNumbersOf(p.type);
    for (int k = 0; k < n; ++k)
        if (p.vertexIndex[k] < 1 || p.vertexIndex[k] > vertexCount) return false;
    return true;
}

// The rotation in the plane of coordinates (u, v): u toward v by the angle.
void turn(double& u, double& v, double c, double s) {
    // Both old values are kept because the second line needs u from before the turn. With c = 0
    // and s = 1, (1, 0) becomes (0, 1); without the copies it would collapse to (0, 0).
    const double oldU = u, oldV = v;
    u = oldU * c - oldV * s;
    v = oldU * s + oldV * c;
}

// viewMatrix := R * viewMatrix for the rotation R that turns row `from` toward row `to`.
void turnRows(Renderer& r, int from, int to, double c, double s) {
    // Each column is turned like a point, which multiplies R from the left: the new rotation acts
    // after those already in the matrix.
    for (int column = 0; column < 3; ++column) turn(r.viewMatrix[from][column], r.viewMatrix[to][column], c, s);
}

}  // namespace

// The counts are cleared first, so a shape number outside 1 to shapeCount leaves an empty working
// shape and the later steps loop over nothing.
void selectShape(Renderer& r, std::int16_t shape) {
    r.workVertexCount = 0;
    r.workPrimitiveCount = 0;
    if (shape < 1 || shape > r.shapeCount) return;
    const ShapeEntry& entry = r.shapeTable[shape];
    // The loader keeps shapes within the pools and the working capacity.
    r.workVertexCount = entry.vertexCount;
    // Both arrays are counted from the entry's first element: with firstVertex 9 and 8 vertices,
    // pool elements 9 to 16 go to working places 1 to 8.
    for (int k = 1; k <= entry.vertexCount; ++k) r.workVertices[k] = r.vertexPool[entry.firstVertex + k - 1];
    for (int k = 1; k <= entry.primitiveCount; ++k) {
        const Primitive& p = r.primitivePool[entry.firstPrimitive + k - 1];
        // The counter rises only for a kept primitive, so the working list has no gaps and may be
        // shorter than entry.primitiveCount.
        if (namesOnlyVerticesOf(p, entry.vertexCount)) r.workPrimitives[++r.workPrimitiveCount] = p;
    }
}

void resetViewMatrix(Renderer& r) {
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) r.viewMatrix[row][column] = row == column ? 1.0 : 0.0;
}

void translateVertices(Renderer& r, double dx, double dy, double dz) {
    for (int k = 1; k <= r.workVertexCount; ++k) {
        Vertex& v = r.workVertices[k];
        v.x += dx;
        v.y += dy;
        v.z += dz;
    }
}

// A nonzero toMatrix turns only viewMatrix and leaves the vertices for applyViewMatrix; zero turns
// the working vertices at once. The angle is in radians.
void rotateX(Renderer& r, double angle, std::uint8_t toMatrix) {
    const double c = std::cos(angle), s = std::sin(angle);
    if (toMatrix != 0) return turnRows(r, 1, 2, c, s);
    for (int k = 1; k <= r.workVertexCount; ++k) turn(r.workVertices[k].y, r.workVertices[k].z, c, s);
}

void rotateY(Renderer& r, double angle, std::uint8_t toMatrix) {
    const double c = std::cos(angle), s = std::sin(angle);
    // About y, z turns toward x.
    if (toMatrix != 0) return turnRows(r, 2, 0, c, s);
    for (int k = 1; k <= r.workVertexCount; ++k) turn(r.workVertices[k].z, r.workVertices[k].x, c, s);
}

void rotateZ(Renderer& r, double angle, std::uint8_t toMatrix) {
    const double c = std::cos(angle), s = std::sin(angle);
    if (toMatrix != 0) return turnRows(r, 0, 1, c, s);
    for (int k = 1; k <= r.workVertexCount; ++k) turn(r.workVertices[k].x, r.workVertices[k].y, c, s);
}

void applyViewMatrix(Renderer& r) {
    const auto& m = r.viewMatrix;
    for (int k = 1; k <= r.workVertexCount; ++k) {
        Vertex& v = r.workVertices[k];
        // All three rows read the old coordinates, so they are copied before v.x is overwritten.
        const double x = v.x, y = v.y, z = v.z;
        v.x = m[0][0] * x + m[0][1] * y + m[0][2] * z;
        v.y = m[1][0] * x + m[1][1] * y + m[1][2] * z;
        v.z = m[2][0] * x + m[2][1] * y + m[2][2] * z;
    }
}

void projectVertices(Renderer& r) {
    for (int k = 1; k <= r.workVertexCount; ++k) {
        Vertex& v = r.workVertices[k];
        // A vertex nearer than nearPlane keeps its undivided x and z. The y of every vertex stays
        // as it is, because toScreen still needs it as depth.
        if (v.y >= nearPlane) {
            v.x = focalFactor * v.x / v.y;
            v.z = focalFactor * v.z / v.y;
        }
    }
}

void toScreen(Renderer& r) {
    for (int k = 1; k <= r.workVertexCount; ++k) {
        Vertex& v = r.workVertices[k];
        const double depth = v.y;
        const double screenX = renderWidth / 2.0 + screenScale * v.x;
        // Screen y grows downward, so z is subtracted. A vertex with x and z 0 lands in the middle
        // of the target, and its depth moves from y to z.
        const double screenY = renderHeight / 2.0 - screenScale * v.z;
        v = {screenX, screenY, depth};
    }
}
