// Drawing the working primitives: points, lines, discs and the solid and
// patterned scan-line triangle fills with 8.8 fixed-point edges.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/common/text_rules.h"
#include "render/pipeline.h"

namespace {

// Rasterises the working primitives in list order, so a later one paints over an earlier one. For
// each entry drawPrimitives first widens drawnArea, then looks up the colour and dispatches by
// type. Triangles pass through drawTriangle to one of the two public fills, and both end in fill,
// which orders the corners, splits the triangle at its middle corner and hands one span per row to
// drawSpan. Clip and image bounds are read once per fill into a SpanTarget that the split halves
// share.
constexpr std::uint16_t solidStyle = 0xFFFF;
constexpr std::uint8_t patternNone = 0xFF;  // the solid fill: solid spans and an outline

struct Corner {
    int x, y;
};

// The style of one span of a patterned fill; false when the row has none.
bool spanStyle(std::uint8_t pattern, int y, int xl, std::uint16_t& style) {
    const bool odd = (y & 1) != 0;
    // Bit 15 of a style belongs to xl, so the grate masks swap with the parity of xl to stay fixed
    // to screen columns. On row 1, xl 0 gives 0x5555 and xl 1 gives 0xAAAA: both set the odd
    // columns. Row 3 sets the even ones. The grill and glass masks ignore xl and so start afresh
    // at each span's left end.
    const bool phase = (((y >> 1) ^ xl) & 1) == 0;
    switch (pattern) {
        case patternNone: style = solidStyle; return true;
        case patternGrate: style = !odd ? 0xFFFF : phase ? 0x5555 : 0xAAAA; return true;
        case patternIgrate:
            if (!odd) return false;
            style = phase ? 0xAAAA : 0x5555;
            return true;
        case patternGrill: style = odd ? 0x3333 : 0xCCCC; return true;
        case patternIgrill: style = odd ? 0xCCCC : 0x3333; return true;
        case patternGlass: style = odd ? 0x6B6B : 0xD6D6; return true;
        case patternIglass: style = odd ? 0xD6D6 : 0x6B6B; return true;
        default: return false;
    }
}

// Where the spans of one fill go: straight into the rows of a 32-bit target,
// within the clip and the target's bounds; through drawLine for the screen and
// other depths (no pixels then).
struct SpanTarget {
    ImageBuffer* image = nullptr;
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
};

SpanTarget spanTargetOf(ImageBuffer* target) {
    SpanTarget t;
    t.image = target;
    const ImageInfo info = imageInfo(target);
    // With pixels left null, drawSpan takes the drawLine path and never reads the empty bounds.
    if (info.bytesPerPixel != 4 || info.pixels == nullptr) return t;
    const ClipBounds clip = currentClip();
    t.pixels = info.pixels;
    t.pitch = info.pitch;
    t.left = std::max(clip.left, 0);
    t.top = std::max(clip.top, 0);
    t.right = std::min(clip.right, info.width - 1);
    t.bottom = std::min(clip.bottom, info.height - 1);
    return t;
}

// The pixels drawLine would set for the row from xl to xr: bit 15 of the style
// for xl, the following bits for the pixels on toward xr.
void drawSpan(const SpanTarget& t, int xl, int xr, int y, Argb32 colour, std::uint16_t style) {
    if (t.pixels == nullptr) {
        drawLine(t.image, xl, y, xr, y, colour, style);
        return;
    }
    if (y < t.top || y > t.bottom) return;
    // Only the drawn range is clipped; xl itself stays as it was, because the style bits are
    // counted from it.
    const int low = std::max(std::min(xl, xr), t.left), high = std::min(std::max(xl, xr), t.right);
    if (low > high) return;
    auto* row = reinterpret_cast<std::uint32_t*>(t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch);
    if (style == solidStyle) {
        std::fill(row + low, row + high + 1, colour);
        return;
    }
    const int direction = xl <= xr ? 1 : -1;
    // With xl 10 and a clip starting at 13, the first pixel has index 3 and tests bit 12, just as
    // if the span had been drawn from 10. The mask 15 repeats the style every 16 pixels.
    for (int x = low; x <= high; ++x)
        if ((style >> (15 - (((x - xl) * direction) & 15))) & 1) row[x] = colour;
}

void fill(const SpanTarget& target, Corner v1, Corner v2, Corner v3, Argb32 colour, std::uint8_t pattern) {
    if (pattern == patternTrans) return;
    // Three swaps sort the corners by y; the cases below and the divisions by height differences
    // rely on that order.
    if (v2.y < v1.y) std::swap(v1, v2);
    if (v3.y < v2.y) std::swap(v2, v3);
    if (v2.y < v1.y) std::swap(v1, v2);
    if (v1.y >= renderHeight || v3.y < 0) return;

    // Edges are in 1/256 pixel. An edge from (10,0) to (5,4) starts at 2560 and steps by -320,
    // reaching 1280, column 5, on row 4.
    std::int32_t left = 0, right = 0, leftStep = 0, rightStep = 0;
    int row = 0;
    if (v1.y == v2.y && v2.y == v3.y) {
        // Every row holds the span 0 to 0, which is never drawn.
    } else if (v2.y == v3.y) {
        // Puts the smaller x on the left edge, so that spans run left to right.
        if (v3.x < v2.x) std::swap(v2, v3);
        left = right = v1.x * 256;
        leftStep = (v2.x - v1.x) * 256 / (v2.y - v1.y);
        rightStep = (v3.x - v1.x) * 256 / (v3.y - v1.y);
        row = v1.y;
    } else if (v1.y == v2.y) {
        if (v2.x < v1.x) std::swap(v1, v2);
        left = v1.x * 256;
        leftStep = (v3.x - v1.x) * 256 / (v3.y - v1.y);
        right = v2.x * 256;
        rightStep = (v3.x - v2.x) * 256 / (v3.y - v2.y);
        row = v1.y;
    } else {
        // The point on the long edge level with the middle corner: for (0,0), (20,4), (10,10) it
        // is 10 * 4 / 10 = 4. The product of two 16-bit differences can pass 32 bits, hence long
        // long; the result lies between v1.x and v3.x and so fits 16 bits again.
        const auto x4 = static_cast<std::int16_t>(v1.x +
                                                  static_cast<long long>(v3.x - v1.x) * (v2.y - v1.y) / (v3.y - v1.y));
        fill(target, v1, v2, {x4, v2.y}, colour, pattern);
        fill(target, v2, {x4, v2.y}, v3, colour, pattern);
        // The halves have drawn everything, outlines included.
        return;
    }
    // Skips the rows above the screen in one step. As v3.y is at least 0 here, the rows skipped
    // never exceed the edge's height, so the products stay within 32 bits.
    if (row < 0) {
        left += leftStep * -row;
        right += rightStep * -row;
        row = 0;
    }
    for (int y = row;; ++y) {
        if ((left >> 8) < renderWidth && right >= 0) {
            const int xl = left < 0 ? 0 : left >> 8;
            const int xr = (right >> 8) < renderWidth ? right >> 8 : renderWidth - 1;
            std::uint16_t style = solidStyle;
            // Passing over the span 0 to 0 is what keeps a triangle of height zero from filling
            // column 0.
            if ((xl != 0 || xr != 0) && spanStyle(pattern, y, xl, style)) drawSpan(target, xl, xr, y, colour, style);
        }
        // Tested after drawing, so the bottom row v3.y is included.
        if (y >= v3.y || y >= renderHeight - 1) break;
        left += leftStep;
        right += rightStep;
    }
    if (pattern == patternNone) {
        drawLine(target.image, v1.x, v1.y, v2.x, v2.y, colour);
        drawLine(target.image, v2.x, v2.y, v3.x, v3.y, colour);
        drawLine(target.image, v3.x, v3.y, v1.x, v1.y, colour);
    }
}

// A screen coordinate as the fills take it; clipped triangles lie well within.
std::int16_t pixelCoordinate(double value) {
    // Clamping comes before the narrowing, which would otherwise wrap 40000 to -25536.
    return static_cast<std::int16_t>(roundToInt(std::clamp(value, -32768.0, 32767.0)));
}

// The colour of material m in shade s; false when either lies outside the table.
bool materialColour(const Renderer& r, int m, int s, Argb32& colour) {
    if (m < 0 || m >= materialTableSize || s < -8 || s > 8) return false;
    colour = r.materialTable[m].colour[s + 8];
    return true;
}

void drawTriangle(Renderer& r, const Primitive& p, const Vertex& a, const Vertex& b, const Vertex& c) {
    // Checked even for a back face, since the pattern below is read from the front material
    // whichever side shows; only the colour changes sides.
    if (p.frontMaterial < 0 || p.frontMaterial >= materialTableSize) return;
    const int material = p.frontFacing != 0 ? p.frontMaterial : p.backMaterial;
    if (p.frontFacing == 0 && p.backMaterial < 1) return;
    Argb32 colour = 0;
    if (!materialColour(r, material, p.shade, colour)) return;
    const std::uint8_t pattern = r.materialTable[p.frontMaterial].pattern;
    const std::int16_t x1 = pixelCoordinate(a.x), y1 = pixelCoordinate(a.y);
    const std::int16_t x2 = pixelCoordinate(b.x), y2 = pixelCoordinate(b.y);
    const std::int16_t x3 = pixelCoordinate(c.x), y3 = pixelCoordinate(c.y);
    // patternSolid has no case in spanStyle and would draw nothing there, so it must go through
    // fillTriangle, which passes patternNone.
    if (pattern != patternSolid) fillTrianglePattern(r.renderTarget, x1, y1, x2, y2, x3, y3, colour, pattern);
    else fillTriangle(r.renderTarget, x1, y1, x2, y2, x3, y3, colour);
}

// Grows drawnArea by every pixel the primitive may set, a pixel more on each
// side for the rounding of real coordinates; the whole target for a place
// that is no number.
void markDrawn(Renderer& r, const ImageInfo& target, const Primitive& p) {
    // The number of vertices that bound the primitive. Types that drawPrimitives skips give 0 and
    // leave the area alone.
    const int n = p.type == primitiveTriangle                                                        ? 3
                  : p.type == primitiveLine || p.type == primitiveSphere || p.type == primitiveWheel ? 2
                  : p.type == primitivePoint                                                         ? 1
                                                                                                     : 0;
    if (n == 0 || target.width <= 0) return;
    const Vertex& a = r.workVertices[p.vertexIndex[0]];
    double left = a.x, right = a.x, top = a.y, bottom = a.y, reach = 1;
    if (p.type == primitiveSphere || p.type == primitiveWheel) {
        const Vertex& b = r.workVertices[p.vertexIndex[1]];
        const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        // A disc centred at (100,50) with radius 20 has reach 21 and marks columns 79 to 121.
        reach += std::sqrt(dx * dx + dy * dy + dz * dz);
    } else {
        for (int k = 1; k < n; ++k) {
            const Vertex& v = r.workVertices[p.vertexIndex[k]];
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            top = std::min(top, v.y);
            bottom = std::max(bottom, v.y);
        }
    }
    PixelArea area{0, 0, target.width - 1, target.height - 1};
    // One infinite or NaN term makes the sum non-finite, so a single test covers all five values.
    if (std::isfinite(left + right + top + bottom + reach)) {
        auto pixel = [](double value, int low, int high) {
            return static_cast<int>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
        };
        area = {pixel(std::floor(left - reach), 0, target.width - 1),
                pixel(std::floor(top - reach), 0, target.height - 1),
                pixel(std::ceil(right + reach), 0, target.width - 1),
                pixel(std::ceil(bottom + reach), 0, target.height - 1)};
    }
    // The icon maker reduces and later clears only this area, so it may be too large but never too
    // small.
    PixelArea& drawn = r.drawnArea;
    // An empty area is replaced, not merged: its left and top of 0 would stretch the result to the
    // corner.
    if (drawn.left > drawn.right) {
        drawn = area;
        return;
    }
    drawn.left = std::min(drawn.left, area.left);
    drawn.top = std::min(drawn.top, area.top);
    drawn.right = std::max(drawn.right, area.right);
    drawn.bottom = std::max(drawn.bottom, area.bottom);
}

}  // namespace

void fillTriangle(ImageBuffer* target, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                  std::int16_t x3, std::int16_t y3, Argb32 colour) {
    fill(spanTargetOf(target), {x1, y1}, {x2, y2}, {x3, y3}, colour, patternNone);
}

void fillTrianglePattern(ImageBuffer* target, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                         std::int16_t x3, std::int16_t y3, Argb32 colour, std::uint8_t pattern) {
    if (pattern == patternNone) return;  // not a material pattern
    fill(spanTargetOf(target), {x1, y1}, {x2, y2}, {x3, y3}, colour, pattern);
}

void drawPrimitives(Renderer& r) {
    const int count = r.workPrimitiveCount;
    const ImageInfo target = imageInfo(r.renderTarget);
    for (int i = 1; i <= count; ++i) {
        const Primitive& p = r.workPrimitives[i];
        const Vertex& a = r.workVertices[p.vertexIndex[0]];
        const Vertex& b = r.workVertices[p.vertexIndex[1]];
        // Marked before the material checks, so a primitive that ends up undrawn still counts.
        markDrawn(r, target, p);
        Argb32 colour = 0;
        switch (p.type) {
            case primitivePoint:
                if (materialColour(r, p.frontMaterial, 0, colour)) setPixel(r.renderTarget, a.x, a.y, colour);
                break;
            case primitiveLine:
                if (materialColour(r, p.frontMaterial, 0, colour)) drawLine(r.renderTarget, a.x, a.y, b.x, b.y, colour);
                break;
            case primitiveTriangle: drawTriangle(r, p, a, b, r.workVertices[p.vertexIndex[2]]); break;
            case primitiveSphere:
            case primitiveWheel: {
                const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
                const double radius = std::sqrt(dx * dx + dy * dy + dz * dz);
                // The hub is painted after the full disc and so lies on top, two materials further
                // on: front material 254 gives hub 256, the last entry, while 255 gives none.
                if (materialColour(r, p.frontMaterial, 0, colour)) fillCircle(r.renderTarget, a.x, a.y, radius, colour);
                // A hub whose material lies beyond the table is not drawn.
                if (p.type == primitiveWheel && materialColour(r, p.frontMaterial + 2, 0, colour))
                    fillCircle(r.renderTarget, a.x, a.y, 0.67 * radius, colour);
                break;
            }
            default: break;
        }
    }
}
