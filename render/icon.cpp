// The icon maker: loads the materials and one car, renders the fixed icon
// scene at 480 x 320 and reduces it to a 60 x 40 icon with coverage alpha.
#include "render/icon.h"

#include <cstring>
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
    for (int y = 0; y < iconHeight; ++y) {
        for (int x = 0; x < iconWidth; ++x) {
            std::uint32_t red = 0, green = 0, blue = 0, keys = 0;
            for (int dy = 0; dy < blockSize; ++dy) {
                const std::uint8_t* row = info.pixels + static_cast<std::size_t>(blockSize * y + dy) * info.pitch;
                for (int dx = 0; dx < blockSize; ++dx) {
                    Argb32 pixel;
                    std::memcpy(&pixel, row + 4 * static_cast<std::size_t>(blockSize * x + dx), 4);
                    if ((pixel & 0xFFFFFF) == (keyColour & 0xFFFFFF)) {
                        ++keys;
                        continue;
                    }
                    red += (pixel >> 16) & 0xFF;
                    green += (pixel >> 8) & 0xFF;
                    blue += pixel & 0xFF;
                }
            }
            const std::uint32_t alpha = keys == 64 ? 0 : 255 - 4 * keys;
            setPixel(icon, x, y, (alpha << 24) | ((red >> 6) << 16) | ((green >> 6) << 8) | (blue >> 6));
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
    const ClipBounds callersClip = currentClip();
    resetClip();
    ImageBuffer* frame = renderCarFrame(r, shapePath, paintJob, dataFolder, shapeLoaded);
    ImageBuffer* icon = downsampleIcon(frame);
    destroyImage(frame);
    setClip(callersClip.left, callersClip.top, callersClip.right, callersClip.bottom);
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
