// The icon maker: loads the materials and one car, renders the fixed icon
// scene at 480 x 320 and reduces it to a 60 x 40 icon with coverage alpha.
#include "render/icon.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "render/pipeline.h"

namespace {

constexpr double iconHeading = 4.71238875;
constexpr double iconCameraY = -0.5;
constexpr double iconCameraZ = 0.1;
constexpr double iconCameraPitch = -0.15;
constexpr int blockSize = 8;

}  // namespace

namespace {

// The reduction of the blocks from column `firstBlock` to `lastBlock` and row
// `topBlock` to `bottomBlock`; every other block is taken as background.
ImageBuffer* downsampleBlocks(const ImageBuffer* source, int firstBlock, int lastBlock, int topBlock, int bottomBlock) {
    const ImageInfo info = imageInfo(source);
    if (info.bytesPerPixel != 4 || info.width < renderWidth || info.height < renderHeight) return nullptr;
    ImageBuffer* icon = createImage(iconWidth, iconHeight);
    if (icon == nullptr) return nullptr;
    const ImageInfo out = imageInfo(icon);
    // A pixel is background when its low 24 bits are the key colour's. The
    // sums are kept per column over a block's 8 rows, so that each row is one
    // pass of the same few steps for every pixel; red and blue share a number,
    // red in its top half, as neither sum passes 16320 in a block.
    auto notKey = [](Argb32 pixel) { return (pixel ^ keyColour) & 0xFFFFFF; };
    const int firstColumn = blockSize * firstBlock, endColumn = blockSize * (lastBlock + 1);
    std::array<std::uint32_t, renderWidth> redBlue, green, drawn;
    for (int y = 0; y < iconHeight; ++y) {
        auto* iconRow = reinterpret_cast<std::uint32_t*>(out.pixels + static_cast<std::size_t>(y) * out.pitch);
        // Written straight into the new icon: no clip of the caller's applies to it.
        std::fill(iconRow, iconRow + iconWidth, 0u);  // background blocks
        if (y < topBlock || y > bottomBlock || firstColumn >= endColumn) continue;
        std::fill(redBlue.begin() + firstColumn, redBlue.begin() + endColumn, 0u);
        std::fill(green.begin() + firstColumn, green.begin() + endColumn, 0u);
        std::fill(drawn.begin() + firstColumn, drawn.begin() + endColumn, 0u);
        bool anyDrawn = false;
        for (int dy = 0; dy < blockSize; ++dy) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                info.pixels + static_cast<std::size_t>(blockSize * y + dy) * info.pitch);
            std::uint32_t rowDrawn = 0;
            for (int x = firstColumn; x < endColumn; ++x) rowDrawn |= notKey(row[x]);
            if (rowDrawn == 0) continue;
            anyDrawn = true;
            for (int x = firstColumn; x < endColumn; ++x) {
                const Argb32 pixel = row[x];
                const std::uint32_t isDrawn = notKey(pixel) != 0 ? 1 : 0;
                const Argb32 kept = pixel & (0 - isDrawn);
                drawn[x] += isDrawn;
                redBlue[x] += kept & 0x00FF00FF;
                green[x] += (kept >> 8) & 0xFF;
            }
        }
        if (!anyDrawn) continue;
        for (int x = firstBlock; x <= lastBlock; ++x) {
            std::uint32_t blockRedBlue = 0, blockGreen = 0, blockDrawn = 0;
            for (int dx = 0; dx < blockSize; ++dx) {
                blockRedBlue += redBlue[static_cast<std::size_t>(blockSize * x + dx)];
                blockGreen += green[static_cast<std::size_t>(blockSize * x + dx)];
                blockDrawn += drawn[static_cast<std::size_t>(blockSize * x + dx)];
            }
            const std::uint32_t keys = blockSize * blockSize - blockDrawn;
            const std::uint32_t alpha = keys == 64 ? 0 : 255 - 4 * keys;
            const std::uint32_t red = blockRedBlue >> 16, blue = blockRedBlue & 0xFFFF;
            iconRow[x] = (alpha << 24) | ((red >> 6) << 16) | ((blockGreen >> 6) << 8) | (blue >> 6);
        }
    }
    return icon;
}

}  // namespace

ImageBuffer* downsampleIcon(const ImageBuffer* source) {
    return downsampleBlocks(source, 0, iconWidth - 1, 0, iconHeight - 1);
}

ImageBuffer* downsampleIcon(const ImageBuffer* source, const PixelArea& drawn) {
    if (drawn.left > drawn.right || drawn.top > drawn.bottom) return downsampleBlocks(source, 0, -1, 0, -1);
    auto block = [](int pixel, int count) { return std::clamp(pixel / blockSize, 0, count - 1); };
    return downsampleBlocks(source, block(drawn.left, iconWidth), block(drawn.right, iconWidth),
                            block(drawn.top, iconHeight), block(drawn.bottom, iconHeight));
}

namespace {

// The icon scene of the car drawn into renderTarget, which holds only the key
// colour; renderTarget is left unset afterwards.
void drawIconScene(Renderer& r, std::string_view shapePath, std::int8_t paintJob, std::string_view dataFolder,
                   bool& shapeLoaded) {
    r.renderTargetUntouched = true;
    // The clip limits drawing on every target; a car pane's clip must not cut the frame.
    const ClipBounds callersClip = currentClip();
    resetClip();
    loadMaterials(r, dataFolder);
    r.vertexPoolCount = 0;
    r.primitivePoolCount = 0;
    r.shapeCount = 0;
    loadCarShape(r, shapePath, paintJob);
    shapeLoaded = r.shapeCount == 1;
    r.objectCount = 1;
    r.objectList[1].shape = 1;
    r.objectList[1].heading = iconHeading;
    r.camera.y = iconCameraY;
    r.camera.z = iconCameraZ;
    r.camera.pitch = iconCameraPitch;
    renderScene(r);
    setClip(callersClip.left, callersClip.top, callersClip.right, callersClip.bottom);
    r.renderTarget = nullptr;
    r.renderTargetUntouched = false;
}

// The kept icon frame with only the key colour in it: made on first use, else
// the area the previous icon drew in filled again. nullptr without a screen.
ImageBuffer* clearedIconFrame(Renderer& r) {
    if (screenWidth() == 0) return nullptr;  // as createImage gives none then
    if (!r.iconFrame) {
        r.iconFrame.reset(createImage(renderWidth, renderHeight));
        r.iconFrameDrawn = {};
        return r.iconFrame.get();
    }
    const ImageInfo info = imageInfo(r.iconFrame.get());
    const PixelArea& area = r.iconFrameDrawn;
    for (int y = std::max(area.top, 0); y <= std::min(area.bottom, info.height - 1); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(info.pixels + static_cast<std::ptrdiff_t>(y) * info.pitch);
        std::fill(row + std::max(area.left, 0), row + std::min(area.right, info.width - 1) + 1, keyColour);
    }
    r.iconFrameDrawn = {};
    return r.iconFrame.get();
}

}  // namespace

ImageBuffer* renderCarFrame(Renderer& r, std::string_view shapePath, std::int8_t paintJob, std::string_view dataFolder,
                            bool& shapeLoaded) {
    shapeLoaded = false;
    ImageBuffer* frame = createImage(renderWidth, renderHeight);
    if (frame == nullptr) return nullptr;
    r.renderTarget = frame;
    drawIconScene(r, shapePath, paintJob, dataFolder, shapeLoaded);
    return frame;
}

ImageBuffer* renderCarIcon(Renderer& r, std::string_view shapePath, std::int8_t paintJob, std::string_view dataFolder,
                           bool& shapeLoaded) {
    shapeLoaded = false;
    ImageBuffer* frame = clearedIconFrame(r);
    if (frame == nullptr) return nullptr;
    r.renderTarget = frame;
    drawIconScene(r, shapePath, paintJob, dataFolder, shapeLoaded);
    r.iconFrameDrawn = r.drawnArea;
    return downsampleIcon(frame, r.drawnArea);
}

ImageBuffer* renderCarIcon(Renderer& r, std::string_view shapePath, std::int8_t paintJob, std::string_view dataFolder) {
    bool shapeLoaded = false;
    return renderCarIcon(r, shapePath, paintJob, dataFolder, shapeLoaded);
}

namespace {

// The renderer of the calls that bring none (about 7 MB), made on first use.
struct IconState {
    std::unique_ptr<Renderer> renderer;
};

IconState& iconState() {
    static IconState state;
    return state;
}

const bool iconStateResets = addStateReset([] { iconState() = IconState{}; });

}  // namespace

ImageBuffer* renderCarIcon(std::string_view shapePath, std::int8_t paintJob, std::string_view dataFolder,
                           bool& shapeLoaded) {
    (void)iconStateResets;
    std::unique_ptr<Renderer>& renderer = iconState().renderer;
    if (!renderer) renderer = std::make_unique<Renderer>();
    return renderCarIcon(*renderer, shapePath, paintJob, dataFolder, shapeLoaded);
}

ImageBuffer* renderCarIcon(std::string_view shapePath, std::int8_t paintJob, std::string_view dataFolder) {
    bool shapeLoaded = false;
    return renderCarIcon(shapePath, paintJob, dataFolder, shapeLoaded);
}
