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
    struct Block {
        std::uint32_t red, green, blue, keys;
    };
    std::array<Block, iconWidth> blocks;
    for (int y = 0; y < iconHeight; ++y) {
        blocks.fill({0, 0, 0, 0});
        for (int dy = 0; dy < blockSize; ++dy) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                info.pixels + static_cast<std::size_t>(blockSize * y + dy) * info.pitch);
            for (int x = 0; x < iconWidth; ++x) {
                Block& block = blocks[static_cast<std::size_t>(x)];
                // Without branches: key pixels add nothing but their count.
                for (int dx = 0; dx < blockSize; ++dx) {
                    const Argb32 pixel = row[blockSize * x + dx];
                    const std::uint32_t key = (pixel & 0xFFFFFF) == (keyColour & 0xFFFFFF) ? 1 : 0;
                    const std::uint32_t kept = pixel & (key - 1);
                    block.keys += key;
                    block.red += (kept >> 16) & 0xFF;
                    block.green += (kept >> 8) & 0xFF;
                    block.blue += kept & 0xFF;
                }
            }
        }
        // Written straight into the new icon: no clip of the caller's applies to it.
        auto* iconRow = reinterpret_cast<std::uint32_t*>(out.pixels + static_cast<std::size_t>(y) * out.pitch);
        for (int x = 0; x < iconWidth; ++x) {
            const Block& block = blocks[static_cast<std::size_t>(x)];
            const std::uint32_t alpha = block.keys == 64 ? 0 : 255 - 4 * block.keys;
            iconRow[x] = (alpha << 24) | ((block.red >> 6) << 16) | ((block.green >> 6) << 8) | (block.blue >> 6);
        }
    }
    return icon;
}

ImageBuffer* renderCarFrame(Renderer& r, std::string_view shapePath, std::int8_t paintJob,
                            std::string_view dataFolder, bool& shapeLoaded) {
    shapeLoaded = false;
    r.renderTarget = createImage(renderWidth, renderHeight);
    if (r.renderTarget == nullptr) return nullptr;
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
