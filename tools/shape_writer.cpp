// Encodes shapes in the game's resource format and generates car-like shapes.
#include "tools/shape_writer.h"

#include <algorithm>
#include <array>

#include "tools/resource_writer.h"

namespace {

// Turns vertex and primitive lists into the bytes of a shape resource, and makes up car models
// from a seed to feed that encoder. makeCarShape drives a CarBuilder, which draws measurements
// from a seeded number sequence and appends to one growing shape. Primitives refer to vertices by
// one-byte number, so a corner must be added before the primitive that uses it. encodeShape writes
// coordinates as 16 bits, low byte first, and the file functions store its result under two
// resource names.
void put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// Number of vertex numbers a record of this type carries.
int vertexNumbersOf(std::uint8_t type) {
    // Up to 10 the type is itself the count, which is why face() can store its number of corners
    // as the type.
    if (type >= 1 && type <= 10) return type;
    if (type == 11) return 2;
    if (type == 12) return 6;
    return 0;
}

// Materials of the generated cars.
constexpr std::array<std::uint8_t, 8> paintMaterials = {53, 50, 69, 61, 74, 77, 66, 99};
constexpr std::uint8_t tyreMaterial = 38;  // its hub is material 40, two further on
constexpr std::uint8_t windowMaterial = 121;
constexpr std::uint8_t rearWindowMaterial = 122;
constexpr std::uint8_t headlightMaterial = 123;
constexpr std::uint8_t taillightMaterial = 125;
constexpr std::uint8_t grillMaterial = 119;
constexpr std::uint8_t bumperMaterial = 19;
constexpr int carPaintJobs = 4;

struct CarBuilder {
    ShapeModel shape;
    std::uint32_t state;

    // Advances the state modulo 2^32 and uses the upper 16 bits, since the low bits of such a
    // generator repeat after short periods. high must not be below low. For next(42, 50) the
    // remainder is 0 to 8, giving 42 to 50.
    int next(int low, int high) {  // a whole number from low to high
        state = state * 1664525u + 1013904223u;
        return low + static_cast<int>((state >> 16) % static_cast<std::uint32_t>(high - low + 1));
    }

    // Returns the new vertex's 0-based number. It fits a byte because a car has at most 82
    // vertices: 16 for the boxes, 36 for nine panels, 24 for the wheels, 4 for the wing and 2 for
    // the aerial.
    std::uint8_t vertex(int x, int y, int z) {
        shape.vertices.push_back({x, y, z});
        return static_cast<std::uint8_t>(shape.vertices.size() - 1);
    }

    // A face whose corners are ordered so that it faces a viewer outside,
    // `inside` being a point within the solid it bounds.
    void face(std::vector<std::uint8_t> corners, std::vector<std::uint8_t> materials, std::uint8_t flags,
              const ShapeVertex& inside) {
        const ShapeVertex& a = shape.vertices[corners[0]];
        const ShapeVertex& b = shape.vertices[corners[1]];
        const ShapeVertex& c = shape.vertices[corners[2]];
        const long long ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const long long vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        const long long nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        long long cx = 0, cy = 0, cz = 0;
        for (std::uint8_t k : corners) {
            cx += shape.vertices[k].x;
            cy += shape.vertices[k].y;
            cz += shape.vertices[k].z;
        }
        const long long n = static_cast<long long>(corners.size());
        // The corner sum less n times the inside point is n times the vector from that point to
        // the face's centre. This avoids a rounding division, and only the sign of the product
        // below matters.
        const long long ox = cx - inside.x * n, oy = cy - inside.y * n, oz = cz - inside.z * n;
        // Seen from the front, the corners run clockwise on the screen: their
        // cross product then points into the solid.
        if (nx * ox + ny * oy + nz * oz > 0) std::reverse(corners.begin() + 1, corners.end());
        const auto type = static_cast<std::uint8_t>(corners.size());
        shape.primitives.push_back({type, flags, std::move(materials), std::move(corners)});
    }

    // A box, its top face narrowed by `inset` across and `taper` lengthwise.
    void box(int x0, int x1, int y0, int y1, int z0, int z1, int inset, int taper,
             const std::vector<std::uint8_t>& paint) {
        std::array<std::uint8_t, 8> v{};
        // Bit 0 of k picks the x side, bit 1 the y end and bit 2 the height, so v[5] is at x1, y0,
        // z1. The face lists below rely on this numbering.
        for (int k = 0; k < 8; ++k) {
            const bool high = (k & 4) != 0;
            const int x = (k & 1) ? x1 - (high ? inset : 0) : x0 + (high ? inset : 0);
            const int y = (k & 2) ? y1 - (high ? taper : 0) : y0 + (high ? taper : 0);
            v[k] = vertex(x, y, high ? z1 : z0);
        }
        const ShapeVertex inside{(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2};
        // Here v4 to v5 runs along +x and v4 to v7 adds +y, so the cross product points up, away
        // from the inside point, and face() turns the order into v4, v6, v7, v5.
        face({v[4], v[5], v[7], v[6]}, paint, 0, inside);
        face({v[0], v[1], v[5], v[4]}, paint, 0, inside);  // rear
        face({v[2], v[3], v[7], v[6]}, paint, 0, inside);  // front
        face({v[0], v[2], v[6], v[4]}, paint, 0, inside);  // left
        face({v[1], v[3], v[7], v[5]}, paint, 0, inside);  // right
        face({v[0], v[1], v[3], v[2]}, {bumperMaterial}, 0, inside);
    }

    // A flat quad on the plane x = x (a side window) or y = y, drawn above
    // the face it lies on (layer 1).
    void panelX(int x, int y0, int y1, int z0, int z1, std::uint8_t material, int insideX) {
        const std::uint8_t a = vertex(x, y0, z0), b = vertex(x, y1, z0), c = vertex(x, y1, z1), d = vertex(x, y0, z1);
        // The other two coordinates are the panel's own middle, so insideX alone decides which
        // side is the back.
        face({a, b, c, d}, {material}, 0x02, {insideX, (y0 + y1) / 2, (z0 + z1) / 2});
    }
    void panelY(int y, int x0, int x1, int z0, int z1, std::uint8_t material, int insideY) {
        const std::uint8_t a = vertex(x0, y, z0), b = vertex(x1, y, z0), c = vertex(x1, y, z1), d = vertex(x0, y, z1);
        face({a, b, c, d}, {material}, 0x02, {(x0 + x1) / 2, insideY, (z0 + z1) / 2});
    }

    void wheel(int x, int y, int radius, int width, int outward) {
        const int inner = x - outward * width;
        // Each side gives its centre, its top and its foremost point, outer side first. The centre
        // sits at height radius, so the tyre touches z = 0.
        std::vector<std::uint8_t> corners = {vertex(x, y, radius),          vertex(x, y, 2 * radius),
                                             vertex(x, y + radius, radius), vertex(inner, y, radius),
                                             vertex(inner, y, 2 * radius),  vertex(inner, y + radius, radius)};
        shape.primitives.push_back({12, 0, {tyreMaterial}, std::move(corners)});
    }
};

}  // namespace

std::vector<std::uint8_t> encodeShape(const ShapeModel& shape) {
    std::vector<std::uint8_t> out;
    const int jobs = shape.paintJobCount;
    out.push_back(static_cast<std::uint8_t>(shape.vertices.size()));
    out.push_back(static_cast<std::uint8_t>(shape.primitives.size()));
    out.push_back(static_cast<std::uint8_t>(jobs));
    out.push_back(0);
    for (const ShapeVertex& v : shape.vertices) {
        put16(out, v.x);
        put16(out, v.z);  // the file holds the height second and the depth third
        put16(out, v.y);
    }
    // Uses the same low byte as the primitive count in the header, so the block agrees with it: 27
    // primitives give 216 zero bytes.
    out.insert(out.end(), 8 * (shape.primitives.size() & 0xFF), 0);
    for (const ShapePrimitive& p : shape.primitives) {
        out.push_back(p.type);
        out.push_back(p.flags);
        for (int j = 0; j < jobs; ++j) {
            std::uint8_t m = 0;
            if (!p.materials.empty()) m = p.materials[std::min<std::size_t>(j, p.materials.size() - 1)];
            out.push_back(m);
        }
        const int n = vertexNumbersOf(p.type);
        // Missing vertex numbers become 0 and surplus ones are dropped, so a record's length
        // follows from its type and the job count alone: a wheel with 4 jobs takes 2 + 4 + 6 = 12
        // bytes.
        for (int k = 0; k < n; ++k) out.push_back(k < static_cast<int>(p.vertices.size()) ? p.vertices[k] : 0);
    }
    return out;
}

ShapeModel makeCarShape(std::uint32_t seed) {
    // The multiplier is odd, so different seeds start from different states.
    CarBuilder car{{}, seed * 2654435761u + 12345u};
    car.shape.paintJobCount = carPaintJobs;
    // Each call to next() moves the sequence on, so adding, dropping or reordering one changes the
    // cars that existing seeds give.
    const int halfLength = car.next(42, 50);
    const int halfWidth = car.next(17, 21);
    const int bodyTop = car.next(14, 18);
    const int roof = bodyTop + car.next(9, 13);
    const int cabinRear = -halfLength + car.next(10, 18);
    const int cabinFront = cabinRear + car.next(34, 42);
    const int wheelRadius = car.next(7, 9);
    const int firstPaint = car.next(0, static_cast<int>(paintMaterials.size()) - 1);

    std::vector<std::uint8_t> paint;
    // Steps of 3 through 8 entries do not repeat within four jobs: from firstPaint 6 the indices
    // are 6, 1, 4 and 7, that is materials 66, 50, 74 and 99.
    for (int j = 0; j < carPaintJobs; ++j)
        paint.push_back(paintMaterials[(firstPaint + 3 * j) % paintMaterials.size()]);

    // Lower body and cabin.
    car.box(-halfWidth, halfWidth, -halfLength, halfLength, 3, bodyTop, 0, 0, paint);
    car.box(-halfWidth + 2, halfWidth - 2, cabinRear, cabinFront, bodyTop, roof, 2, 5, paint);

    // Windows on both sides, windscreen and rear window.
    const int sideX = halfWidth - 1;
    car.panelX(sideX, cabinRear + 6, cabinFront - 6, bodyTop + 2, roof - 2, windowMaterial, 0);
    car.panelX(-sideX, cabinRear + 6, cabinFront - 6, bodyTop + 2, roof - 2, windowMaterial, 0);
    car.panelY(cabinFront - 2, -halfWidth + 5, halfWidth - 5, bodyTop + 2, roof - 3, windowMaterial, 0);
    car.panelY(cabinRear + 2, -halfWidth + 5, halfWidth - 5, bodyTop + 2, roof - 3, rearWindowMaterial, 0);

    // Lights and grill on the body's ends.
    car.panelY(halfLength + 1, -halfWidth + 2, -halfWidth + 7, bodyTop - 6, bodyTop - 2, headlightMaterial, 0);
    car.panelY(halfLength + 1, halfWidth - 7, halfWidth - 2, bodyTop - 6, bodyTop - 2, headlightMaterial, 0);
    car.panelY(halfLength + 1, -halfWidth + 9, halfWidth - 9, 5, bodyTop - 3, grillMaterial, 0);
    car.panelY(-halfLength - 1, -halfWidth + 2, -halfWidth + 7, bodyTop - 6, bodyTop - 2, taillightMaterial, 0);
    car.panelY(-halfLength - 1, halfWidth - 7, halfWidth - 2, bodyTop - 6, bodyTop - 2, taillightMaterial, 0);

    // Four wheels, wholly outside the body so that the near ones sort in front of it.
    const int axle = halfLength - wheelRadius - 5;
    // side sets both the position and the outward direction. With halfWidth 17 the right wheels
    // reach from 19 to 21, leaving 2 between tyre and body.
    for (const int side : {-1, 1})
        for (const int end : {-1, 1}) car.wheel(side * (halfWidth + 4), end * axle, wheelRadius, 2, side);

    // Some cars carry a two-sided rear wing or an aerial line.
    if (seed & 1) {
        const std::uint8_t a = car.vertex(-halfWidth, -halfLength, bodyTop + 5);
        const std::uint8_t b = car.vertex(halfWidth, -halfLength, bodyTop + 5);
        const std::uint8_t c = car.vertex(halfWidth, -halfLength + 7, bodyTop + 5);
        const std::uint8_t d = car.vertex(-halfWidth, -halfLength + 7, bodyTop + 5);
        // Added without face(), since a quad visible from both sides needs no outward order. Flags
        // 0x03 set the two-sided bit and layer 1.
        car.shape.primitives.push_back({4, 0x03, paint, {a, b, c, d}});
    }
    // The two bits are independent: seed 3 gives both wing and aerial, seed 4 neither.
    if (seed & 2) {
        const std::uint8_t a = car.vertex(halfWidth - 3, cabinRear, roof);
        const std::uint8_t b = car.vertex(halfWidth - 3, cabinRear - 4, roof + 14);
        car.shape.primitives.push_back({2, 0, {bumperMaterial}, {a, b}});
    }
    return car.shape;
}

std::vector<std::uint8_t> encodeCarShapeFile(const ShapeModel& shape) {
    const std::vector<std::uint8_t> data = encodeShape(shape);
    return encodeResourceFile({{"car0", data}, {"car1", data}});
}

std::string writeCarShapeFile(const std::string& folder, const std::string& id, const ShapeModel& shape) {
    std::string path = folder;
    // An empty folder gets no separator, which keeps the path relative to the current folder.
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    path += "ST" + id + ".3SH";
    const std::vector<std::uint8_t> data = encodeShape(shape);
    if (!writeResourceFile(path, {{"car0", data}, {"car1", data}})) return "";
    return path;
}
