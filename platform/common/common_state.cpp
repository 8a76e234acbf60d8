// The shared layer's state, the drawing target and clip rules, and the palette.
#include <algorithm>
#include <cmath>

#include "platform/common/common_state.h"
#include "platform/common/pixels.h"

// Built at the first call and shared by all drawing code, so a clip set once applies to every
// later operation, on images as well as on the screen.
CommonState& commonState() {
    static CommonState state;
    return state;
}

ImageBuffer* drawingTarget(ImageBuffer* target) {
    if (target) return target;
    CommonState& state = commonState();
    // Marked before anything is drawn, so even an operation that the clip then hides entirely
    // counts as a change.
    if (state.surface) state.changed = true;
    return state.surface;
}

// All four bounds are inclusive, hence width - 1: a 320 pixel wide image without a clip gives
// columns 0 to 319.
PixelRect drawableRect(const ImageBuffer& image) {
    const ClipRect& clip = commonState().clip;
    return {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, image.width - 1),
            std::min(clip.bottom, image.height - 1)};
}

// 2.5 gives 3 and -2.5 gives -3. The limit leaves room for plotLine's products in 64 bits.
long long toPixel(double value) {
    constexpr double limit = 536870912.0;                          // 2^29
    if (!(value > -limit)) return -static_cast<long long>(limit);  // NaN too
    if (value > limit) return static_cast<long long>(limit);
    return static_cast<long long>(std::round(value));  // halves away from zero
}

void setClip(int left, int top, int right, int bottom) { commonState().clip = {left, top, right, bottom}; }

void resetClip() { commonState().clip = {}; }

void setPaletteEntry(int index, int red, int green, int blue) {
    if (index < 0 || index >= paletteSize) return;
    // The casts keep the low 8 bits, so 256 is stored as 0.
    commonState().palette[static_cast<std::size_t>(index)] = {static_cast<std::uint8_t>(red),
                                                              static_cast<std::uint8_t>(green),
                                                              static_cast<std::uint8_t>(blue)};
}

PaletteEntry getPaletteEntry(int index) {
    if (index < 0 || index >= paletteSize) return {};
    return commonState().palette[static_cast<std::size_t>(index)];
}

void setTextObserver(TextObserver observer) { commonState().textObserver = observer; }

void resetCommonState() {
    CommonState& state = commonState();
    const TextObserver observer = state.textObserver;
    // Must come before the assignment, which would overwrite the only pointer this state holds to
    // the surface.
    releaseScreenSurface();
    state = CommonState{};
    state.textObserver = observer;
}
