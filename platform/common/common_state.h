// The shared software layer's own state: the screen surface, the clip, the
// lock counter, the palette and the text grid, in one struct so a test can
// start afresh.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/common/backend.h"

constexpr int paletteSize = 256;
// Each side of a screen or image is limited, and an image's pixel bytes too,
// so sizes from outside files cannot overflow or exhaust memory.
constexpr int maxImageSide = 32768;
constexpr long long maxImageBytes = 256LL * 1024 * 1024;

enum class ScreenMode { plainText, main, vga320x200, vga640x480 };

struct ClipRect {
    int left = INT_MIN, top = INT_MIN, right = INT_MAX, bottom = INT_MAX;
};

struct PointD {
    double x = 0, y = 0;
};

// The end point of the last line drawn on each target, for drawLineTo. A
// program draws on few targets at a time, so a short list searched from the
// front serves better than a hash of every drawLine's target.
class LineEnds {
public:
    void set(const ImageBuffer* target, PointD end) {
        for (auto& [key, point] : ends)
            if (key == target) {
                point = end;
                return;
            }
        ends.emplace_back(target, end);
    }
    // The target's end point; (0, 0) for a target with none.
    PointD find(const ImageBuffer* target) const {
        for (const auto& [key, point] : ends)
            if (key == target) return point;
        return {};
    }
    void erase(const ImageBuffer* target) {
        std::erase_if(ends, [target](const auto& entry) { return entry.first == target; });
    }

private:
    std::vector<std::pair<const ImageBuffer*, PointD>> ends;
};

struct TextGridState {
    int columns = 80, rows = 25;
    int row = 1, column = 1;  // the cursor, from 1
    int cellHeight = 16;      // 8 on the 320 x 200 message screen
    Argb32 foreground = 0xFFAAAAAA;
    Argb32 background = 0xFF000000;
    // The cells written since the cursor was last placed (rows and columns
    // from 1; none while writtenRight < writtenLeft).
    int writtenLeft = 1, writtenTop = 1, writtenRight = 0, writtenBottom = 0;
};

struct CommonState {
    ScreenMode mode = ScreenMode::plainText;
    ImageBuffer* surface = nullptr;  // owned, nullptr on the plain text screen
    bool changed = false;
    int lockCount = 0;
    ClipRect clip;
    LineEnds lineEnds;
    std::array<PaletteEntry, paletteSize> palette{};
    TextGridState grid;
    TextObserver textObserver = nullptr;
};

CommonState& commonState();

// The image a drawing operation works on: the target, or the screen surface
// for nullptr (which also marks the screen as changed). nullptr when neither.
ImageBuffer* drawingTarget(ImageBuffer* target);
// Allocates and fills an image; nullptr for a bad depth or size.
ImageBuffer* newImage(int width, int height, int bytesPerPixel, Argb32 fill, bool keyFill);
void freeImage(ImageBuffer* image);
// Shows the screen when it changed and no lock is held (the text grid's own
// output appears without a lock).
void presentIfUnlocked();
