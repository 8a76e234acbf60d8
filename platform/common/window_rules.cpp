// Window size, present and placement rules shared by the window backends.
#include "platform/common/window_rules.h"

#include <algorithm>
#include <cstring>

// Settles scale, row copying and placement without any state of its own. copyChangedRows brings
// the caller's frame level with the surface, so passing the same frame again reports just the rows
// changed since.
int messageScreenScale(int width) { return width <= 320 ? 2 : 1; }

bool presentableSurface(const ImageBuffer& surface) { return surface.pixels != nullptr && surface.bytesPerPixel == 4; }

std::vector<RowSpan> copyChangedRows(const ImageBuffer& surface, std::uint8_t* frame, std::ptrdiff_t framePitch) {
    std::vector<RowSpan> spans;
    if (!presentableSurface(surface) || !frame || surface.width <= 0) return spans;
    const std::size_t rowBytes = static_cast<std::size_t>(surface.width) * 4;
    for (int y = 0; y < surface.height; ++y) {
        const std::uint8_t* source = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        std::uint8_t* target = frame + static_cast<std::ptrdiff_t>(y) * framePitch;
        if (std::memcmp(source, target, rowBytes) == 0) continue;
        std::memcpy(target, source, rowBytes);
        // A row that follows the last span extends it: changes in rows 3, 4 and 7 give {3, 2} and
        // {7, 1}.
        if (!spans.empty() && spans.back().first + spans.back().count == y) ++spans.back().count;
        else spans.push_back({y, 1});
    }
    return spans;
}

int windowStart(int areaStart, int areaLength, int windowLength) {
    // In an area of 600, a window of 800 would start at -100; max raises that to 0.
    return areaStart + std::max(0, (areaLength - windowLength) / 2);
}
