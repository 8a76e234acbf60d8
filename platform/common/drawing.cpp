// The 2D drawing operations on the screen or an image, at 8, 16 and 32 bits,
// everything limited to the clip and the target's bounds.
#include <algorithm>
#include <cmath>

#include "platform/common/common_state.h"
#include "platform/common/pixels.h"

namespace {

// Corners may come in either order and are inclusive, so equal corners fill one pixel. The limits
// are cut to the drawable area first, which is why the loops write without testing each pixel.
void fillSpanRect(ImageBuffer& image, long long left, long long top, long long right, long long bottom, Argb32 colour) {
    const PixelRect rect = drawableRect(image);
    const long long l = std::max<long long>(std::min(left, right), rect.left);
    const long long r = std::min<long long>(std::max(left, right), rect.right);
    const long long t = std::max<long long>(std::min(top, bottom), rect.top);
    const long long b = std::min<long long>(std::max(top, bottom), rect.bottom);
    // Columns need this test because std::fill must not get a reversed range; an empty row range
    // simply never enters the loops.
    if (l > r) return;
    if (image.bytesPerPixel == 4) {
        // Whole rows of 32-bit pixels at once: areas, icons' discs and boxes are filled this way.
        for (long long y = t; y <= b; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(image.pixels + y * image.pitch);
            // The end of the range is one past the last pixel: l = 2 and r = 5 fill four pixels.
            std::fill(row + l, row + r + 1, colour);
        }
        return;
    }
    for (long long y = t; y <= b; ++y)
        for (long long x = l; x <= r; ++x) storePixel(image, static_cast<int>(x), static_cast<int>(y), colour);
}

// Step 0 reads the highest bit and the pattern repeats after 16 steps: 0xF0F0 draws four pixels,
// skips four, and so on.
bool styleBit(std::uint16_t style, long long step) { return ((style >> (15 - step % 16)) & 1) != 0; }

// Step i of the line lies at major = start + i along the longer axis and
// minor = start + floor((2 i dMinor + dMajor) / (2 dMajor)) along the other,
// so the steps inside the clip can be found without walking the others. From
// the first of them on, that quotient is carried along with its remainder:
// each step adds 2 dMinor, which carries at most once as dMinor <= dMajor.
void plotLine(ImageBuffer& image, long long x1, long long y1, long long x2, long long y2, Argb32 colour,
              std::uint16_t style) {
    const PixelRect rect = drawableRect(image);
    if (rect.empty()) return;
    const long long dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
    const long long sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
    const bool xMajor = dx >= dy;
    const long long steps = xMajor ? dx : dy;
    // A line whose ends coincide has 0 steps; the 1 keeps the divisor from being zero, and the
    // single point is still drawn.
    const long long dMajor = std::max(steps, 1LL), dMinor = xMajor ? dy : dx;
    const long long majorStart = xMajor ? x1 : y1, minorStart = xMajor ? y1 : x1;
    const long long majorSign = xMajor ? sx : sy, minorSign = xMajor ? sy : sx;
    const long long low = xMajor ? rect.left : rect.top, high = xMajor ? rect.right : rect.bottom;
    // Steps are counted from the line's own start. Going up from 3 with low = 10, the first step
    // inside is 7; going down from 50 with high = 40, it is 10.
    long long first = majorSign > 0 ? low - majorStart : majorStart - high;
    long long last = majorSign > 0 ? high - majorStart : majorStart - low;
    first = std::max(first, 0LL);
    last = std::min(last, steps);
    if (first > last) return;
    const long long denominator = 2 * dMajor, stepNumerator = 2 * dMinor;
    // Adding dMajor rounds to the nearest pixel: from (0, 0) to (4, 2) the numerators 4, 8, 12,
    // 16, 20 over 8 give offsets 0, 1, 1, 2, 2. As toPixel keeps coordinates within 2^29,
    // distances reach at most 2^30 and the product at most 2^61, which fits.
    const long long numerator = first * stepNumerator + dMajor;
    long long offset = numerator / denominator, remainder = numerator % denominator;
    auto step = [&](auto store) {
        for (long long i = first; i <= last; ++i) {
            // i counts from the start of the line, not from the clip edge, so dashes stay in place
            // when the clip changes.
            if (styleBit(style, i)) {
                const long long major = majorStart + majorSign * i;
                const long long minor = minorStart + minorSign * offset;
                const long long x = xMajor ? major : minor, y = xMajor ? minor : major;
                // The range first to last covers the longer axis only; the other coordinate can
                // still lie outside.
                if (rect.contains(x, y)) store(static_cast<int>(x), static_cast<int>(y));
            }
            // Must run for steps the style leaves blank too, or the pixels after a gap would lie
            // on the wrong row or column.
            remainder += stepNumerator;
            if (remainder >= denominator) {
                remainder -= denominator;
                ++offset;
            }
        }
    };
    // 32-bit pixels stored as one word each: the renderer's outlines are drawn this way.
    if (image.bytesPerPixel == 4)
        step([&image, colour](int x, int y) {
            reinterpret_cast<std::uint32_t*>(image.pixels + static_cast<std::ptrdiff_t>(y) * image.pitch)[x] = colour;
        });
    else step([&image, colour](int x, int y) { storePixel(image, x, y, colour); });
}

std::uint8_t blendChannel(int s, int d, int a) {
    // With s = 200, d = 100 and a = 128 this gives 100 + (12800 >> 8) = 150; alpha 0 leaves d
    // unchanged.
    return static_cast<std::uint8_t>(d + (((s - d) * a) >> 8));  // >> floors negative values
}

}  // namespace

void setPixel(ImageBuffer* target, double x, double y, Argb32 colour) {
    ImageBuffer* image = drawingTarget(target);
    if (!image) return;
    const long long px = toPixel(x), py = toPixel(y);
    if (drawableRect(*image).contains(px, py)) storePixel(*image, static_cast<int>(px), static_cast<int>(py), colour);
}

Argb32 getPixel(const ImageBuffer* target, double x, double y) {
    // Does not go through drawingTarget, so reading never marks the screen as changed. The clip is
    // not applied either, only the image's bounds.
    const ImageBuffer* image = target ? target : commonState().surface;
    if (!image) return 0;
    const long long px = toPixel(x), py = toPixel(y);
    if (px < 0 || py < 0 || px >= image->width || py >= image->height) return 0;
    return loadPixel(*image, static_cast<int>(px), static_cast<int>(py));
}

void drawLine(ImageBuffer* target, double x1, double y1, double x2, double y2, Argb32 colour, std::uint16_t style) {
    ImageBuffer* image = drawingTarget(target);
    if (!image) return;
    // Stored unrounded and even when the clip hides the line, so a following drawLineTo continues
    // from the true end. The key is the target as passed, with nullptr standing for the screen.
    commonState().lineEnds.set(target, {x2, y2});
    plotLine(*image, toPixel(x1), toPixel(y1), toPixel(x2), toPixel(y2), colour, style);
}

void drawLineTo(ImageBuffer* target, double x2, double y2, Argb32 colour, std::uint16_t style) {
    // drawLine records the new end in turn, so repeated calls draw a connected path; the first on
    // a target without an earlier line starts at (0, 0).
    const PointD start = commonState().lineEnds.find(target);
    drawLine(target, start.x, start.y, x2, y2, colour, style);
}

void drawBox(ImageBuffer* target, double x1, double y1, double x2, double y2, Argb32 colour) {
    ImageBuffer* image = drawingTarget(target);
    if (!image) return;
    // Rounded once, so that the four sides meet exactly at the corners. The corner pixels are
    // written twice with the same colour.
    const long long l = toPixel(x1), t = toPixel(y1), r = toPixel(x2), b = toPixel(y2);
    fillSpanRect(*image, l, t, r, t, colour);
    fillSpanRect(*image, l, b, r, b, colour);
    fillSpanRect(*image, l, t, l, b, colour);
    fillSpanRect(*image, r, t, r, b, colour);
}

void fillBox(ImageBuffer* target, double x1, double y1, double x2, double y2, Argb32 colour) {
    ImageBuffer* image = drawingTarget(target);
    if (!image) return;
    fillSpanRect(*image, toPixel(x1), toPixel(y1), toPixel(x2), toPixel(y2), colour);
}

void fillCircle(ImageBuffer* target, double x, double y, double r, Argb32 colour) {
    // Written as a negation so that NaN is turned away along with zero and negative radii, before
    // drawingTarget can mark the screen as changed.
    if (!(r > 0)) return;
    ImageBuffer* image = drawingTarget(target);
    if (!image) return;
    // Keeps the half * half products below within 64 bits.
    r = std::min(r, 536870912.0);
    const long long cx = toPixel(x), cy = toPixel(y);
    // Midpoint rule: a pixel belongs to the disc when its centre lies within
    // r + 1/2 of the disc's centre (rows 3, 5, 7, 7, 7, 5, 3 for r = 3).
    const double limit = (r + 0.5) * (r + 0.5);
    // For r = 3 the limit is 12.25 and reach is 3; the row two above the centre has room 8.25, so
    // half is 2 and five pixels are filled.
    const long long reach = static_cast<long long>(std::floor(r + 0.5));
    const PixelRect rect = drawableRect(*image);
    const long long top = std::max(cy - reach, static_cast<long long>(rect.top));
    const long long bottom = std::min(cy + reach, static_cast<long long>(rect.bottom));
    for (long long py = top; py <= bottom; ++py) {
        const double dy = static_cast<double>(py - cy);
        const double room = limit - dy * dy;
        if (room <= 0) continue;
        // The root may be off after rounding, so the loops below settle half as the largest whole
        // number whose square is less than room.
        auto half = static_cast<long long>(std::sqrt(room));
        while (half > 0 && static_cast<double>(half * half) >= room) --half;
        while (static_cast<double>((half + 1) * (half + 1)) < room) ++half;
        if (static_cast<double>(half * half) >= room) continue;
        fillSpanRect(*image, cx - half, py, cx + half, py, colour);
    }
}

void drawText(ImageBuffer* target, double x, double y, std::string_view text, Argb32 colour) {
    ImageBuffer* image = drawingTarget(target);
    if (!image) return;
    const PixelRect rect = drawableRect(*image);
    const long long left = toPixel(x), top = toPixel(y);
    for (std::size_t k = 0; k < text.size(); ++k) {
        // One 8 pixel wide cell per byte, all on one row of text; a line break byte gets a cell
        // like any other.
        const long long cellLeft = left + 8 * static_cast<long long>(k);
        // Cells only move to the right, so nothing after this one can be visible. A cell wholly to
        // the left is skipped instead, as later ones may still show.
        if (cellLeft > rect.right) break;
        if (cellLeft + 7 < rect.left) continue;
        // Without the cast, bytes from 128 up would be negative where char is signed.
        const std::uint8_t* rows = glyph8x16(static_cast<std::uint8_t>(text[k]));
        // The highest bit of a row is its leftmost pixel. Only set bits are drawn, so the
        // background shows through between the strokes.
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 8; ++column)
                if ((rows[row] & (0x80 >> column)) && rect.contains(cellLeft + column, top + row))
                    storePixel(*image, static_cast<int>(cellLeft + column), static_cast<int>(top + row), colour);
    }
}

void putImageAlpha(ImageBuffer* target, double x, double y, const ImageBuffer* image) {
    ImageBuffer* destination = drawingTarget(target);
    // Blending needs colour channels: a 32-bit source and a 16- or 32-bit target.
    if (!destination || !image || !image->pixels || image->bytesPerPixel != 4 || destination->bytesPerPixel == 1)
        return;
    const PixelRect rect = drawableRect(*destination);
    const long long left = toPixel(x), top = toPixel(y);
    // Source rows that fall outside are left out here: with top = -5 and a drawable area from 0,
    // the first row read is 5. Together with the column range this puts each target pixel inside
    // the drawable area, so the loops need no test.
    const long long firstRow = std::max(0LL, rect.top - top),
                    lastRow = std::min<long long>(image->height - 1, rect.bottom - top);
    const long long firstColumn = std::max(0LL, rect.left - left);
    const long long lastColumn = std::min<long long>(image->width - 1, rect.right - left);
    for (long long sy = firstRow; sy <= lastRow; ++sy) {
        for (long long sx = firstColumn; sx <= lastColumn; ++sx) {
            const Argb32 s = loadPixel(*image, static_cast<int>(sx), static_cast<int>(sy));
            const int dxp = static_cast<int>(left + sx), dyp = static_cast<int>(top + sy);
            const int a = static_cast<int>(s >> 24);
            Argb32 d = loadPixel(*destination, dxp, dyp);
            if (destination->bytesPerPixel == 2) {
                const Argb32 r5 = (d >> 11) & 31, g6 = (d >> 5) & 63, b5 = d & 31;
                // The high bits are repeated in the low ones so that the full range is reached: a
                // 5-bit 31 becomes 255, where a plain shift would give 248, and 16 becomes 132.
                d = 0xFF000000 | (((r5 << 3) | (r5 >> 2)) << 16) | (((g6 << 2) | (g6 >> 4)) << 8) |
                    ((b5 << 3) | (b5 >> 2));
            }
            // The colour channels move toward the source; the destination keeps its alpha.
            Argb32 result = d & 0xFF000000;
            // Shifts 0, 8 and 16 cover the three colour channels; stopping there leaves the alpha
            // bits taken from d untouched.
            for (int shift = 0; shift <= 16; shift += 8)
                result |= static_cast<Argb32>(blendChannel(static_cast<int>((s >> shift) & 255),
                                                           static_cast<int>((d >> shift) & 255), a))
                          << shift;
            storePixel(*destination, dxp, dyp, result);
        }
    }
}
