// The icon maker: loads the materials and one car, renders the fixed icon
// scene at 480 x 320 and reduces it to a 60 x 40 icon with coverage alpha.
#include "render/icon.h"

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

ImageBuffer* downsampleIcon(const ImageBuffer* source) {
    const ImageInfo info = imageInfo(source);
    if (info.bytesPerPixel != 4 || info.width < renderWidth || info.height < renderHeight) return nullptr;
    ImageBuffer* icon = createImage(iconWidth, iconHeight);
    if (icon == nullptr) return nullptr;
    const ImageInfo out = imageInfo(icon);
    // Row by row: each source row adds to the sums of the 60 blocks it crosses.
    // Red and blue summed in one number: red in its top half, blue in its
    // bottom one, as neither sum over 64 pixels passes 16320.
    struct Block {
        std::uint32_t redBlue, green, keys;
    };
    std::array<Block, iconWidth> blocks;
    // A pixel is background when its low 24 bits are the key colour's; most of
    // a frame is, so whole rows and blocks of it only add to the key counts.
    auto notKey = [](Argb32 pixel) { return (pixel ^ keyColour) & 0xFFFFFF; };
    for (int y = 0; y < iconHeight; ++y) {
        blocks.fill({0, 0, 0});
        for (int dy = 0; dy < blockSize; ++dy) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                info.pixels + static_cast<std::size_t>(blockSize * y + dy) * info.pitch);
            std::uint32_t rowDrawn = 0;
            for (int x = 0; x < renderWidth; ++x) rowDrawn |= notKey(row[x]);
            if (rowDrawn == 0) {
                for (Block& block : blocks) block.keys += blockSize;
                continue;
            }
            // The blocks this row draws in lie between its first and its last
            // drawn block; the ones outside get its key pixels only.
            auto drawnIn = [row, &notKey](int x) {
                std::uint32_t drawn = 0;
                for (int dx = 0; dx < blockSize; ++dx) drawn |= notKey(row[blockSize * x + dx]);
                return drawn != 0;
            };
            int first = 0, last = iconWidth - 1;
            while (first <= last && !drawnIn(first)) blocks[static_cast<std::size_t>(first++)].keys += blockSize;
            while (last >= first && !drawnIn(last)) blocks[static_cast<std::size_t>(last--)].keys += blockSize;
            for (int x = first; x <= last; ++x) {
                Block& block = blocks[static_cast<std::size_t>(x)];
                const Argb32* pixels = row + blockSize * x;
                // Without branches: a key pixel adds its count and no colour.
                std::uint32_t redBlue = 0, green = 0, keys = 0;
                for (int dx = 0; dx < blockSize; ++dx) {
                    const Argb32 pixel = pixels[dx];
                    const std::uint32_t key = notKey(pixel) == 0 ? 1 : 0;
                    const Argb32 kept = pixel & (key - 1);
                    keys += key;
                    redBlue += kept & 0x00FF00FF;
                    green += (kept >> 8) & 0xFF;
                }
                block.redBlue += redBlue;
                block.green += green;
                block.keys += keys;
            }
        }
        // Written straight into the new icon: no clip of the caller's applies to it.
        auto* iconRow = reinterpret_cast<std::uint32_t*>(out.pixels + static_cast<std::size_t>(y) * out.pitch);
        for (int x = 0; x < iconWidth; ++x) {
            const Block& block = blocks[static_cast<std::size_t>(x)];
            const std::uint32_t alpha = block.keys == 64 ? 0 : 255 - 4 * block.keys;
            const std::uint32_t red = block.redBlue >> 16, blue = block.redBlue & 0xFFFF;
            iconRow[x] = (alpha << 24) | ((red >> 6) << 16) | ((block.green >> 6) << 8) | (blue >> 6);
        }
    }
    return icon;
}

ImageBuffer* renderCarFrame(Renderer& r, std::string_view shapePath, std::int8_t paintJob,
                            std::string_view dataFolder, bool& shapeLoaded) {
    shapeLoaded = false;
    r.renderTarget = createImage(renderWidth, renderHeight);
    if (r.renderTarget == nullptr) return nullptr;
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
    ImageBuffer* frame = r.renderTarget;
    r.renderTarget = nullptr;
    r.renderTargetUntouched = false;
    return frame;
}

ImageBuffer* renderCarIcon(Renderer& r, std::string_view shapePath, std::int8_t paintJob,
                           std::string_view dataFolder, bool& shapeLoaded) {
    ImageBuffer* frame = renderCarFrame(r, shapePath, paintJob, dataFolder, shapeLoaded);
    ImageBuffer* icon = downsampleIcon(frame);
    destroyImage(frame);
    return icon;
}

ImageBuffer* renderCarIcon(Renderer& r, std::string_view shapePath, std::int8_t paintJob,
                           std::string_view dataFolder) {
    bool shapeLoaded = false;
    return renderCarIcon(r, shapePath, paintJob, dataFolder, shapeLoaded);
}

ImageBuffer* renderCarIcon(std::string_view shapePath, std::int8_t paintJob, std::string_view dataFolder,
                           bool& shapeLoaded) {
    static const std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>();
    return renderCarIcon(*renderer, shapePath, paintJob, dataFolder, shapeLoaded);
}

ImageBuffer* renderCarIcon(std::string_view shapePath, std::int8_t paintJob, std::string_view dataFolder) {
    bool shapeLoaded = false;
    return renderCarIcon(shapePath, paintJob, dataFolder, shapeLoaded);
}
