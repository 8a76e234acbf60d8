// The icon: one generated car rendered side on at 480 x 320, cut to a square
// around the car, reduced to each icon size with coverage alpha, and written
// as PNG images inside an .ico file.
#include "tools/app_icon.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/platform.h"
#include "render/pipeline.h"
#include "tools/scratch_folder.h"
#include "tools/shape_writer.h"

namespace {

// A fixed seed gives the same car on each run, so the icon can be reproduced; another number
// changes the icon.
constexpr std::uint32_t carSeed = 7;
constexpr double sideHeading = 1.57079633;  // side on
constexpr double cameraY = -0.45, cameraZ = 0.03, cameraPitch = -0.05;
// iconFile pairs its images with these sizes by index, so the images have to be made in this
// order.
constexpr int iconSizes[] = {16, 32, 48, 256};
constexpr int samplesPerSide = 8;  // samples per icon pixel along each side

struct Rgba {
    std::vector<std::uint8_t> bytes;  // R, G, B, A rows
    int side = 0;
};

// The top byte is masked off, so only the colour decides. A car pixel of exactly the key colour
// would count as background.
bool isCar(Argb32 pixel) { return (pixel & 0xFFFFFF) != (keyColour & 0xFFFFFF); }

// The square around the car's pixels (a margin of one pixel in twenty
// around it), reduced to side x side; alpha is the share of car samples.
Rgba reduced(const ImageBuffer* frame, int left, int top, int extent, int side) {
    Rgba out;
    out.side = side;
    out.bytes.resize(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int covered = 0;
            std::uint32_t red = 0, green = 0, blue = 0;
            for (int sy = 0; sy < samplesPerSide; ++sy)
                for (int sx = 0; sx < samplesPerSide; ++sx) {
                    // Takes the centre of each sample cell, scaled to the frame. With extent 320
                    // and side 32 an icon pixel spans 10 frame pixels, so x = 1, sx = 0 gives
                    // 1.0625 * 10 = 10.625, column left + 10.
                    const double u = (x + (sx + 0.5) / samplesPerSide) * extent / side;
                    const double v = (y + (sy + 0.5) / samplesPerSide) * extent / side;
                    const int px = left + static_cast<int>(u), py = top + static_cast<int>(v);
                    // The square can reach past the frame when the car lies near an edge; samples
                    // out there count as uncovered and so become transparency.
                    if (px < 0 || py < 0 || px >= renderWidth || py >= renderHeight) continue;
                    const Argb32 pixel = getPixel(frame, px, py);
                    if (!isCar(pixel)) continue;
                    ++covered;
                    red += (pixel >> 16) & 0xFF;
                    green += (pixel >> 8) & 0xFF;
                    blue += pixel & 0xFF;
                }
            std::uint8_t* p = &out.bytes[(static_cast<std::size_t>(y) * side + x) * 4];
            // Colour is averaged over the car's samples only, so the key colour does not bleed
            // into the edges. With none covered the bytes keep the zeros from resize, and a
            // division by zero is avoided.
            if (covered > 0) {
                p[0] = static_cast<std::uint8_t>(red / covered);
                p[1] = static_cast<std::uint8_t>(green / covered);
                p[2] = static_cast<std::uint8_t>(blue / covered);
            }
            // The share is out of 64 samples: 64 covered give 255, and 16 give 16 * 255 / 64 = 63.
            p[3] = static_cast<std::uint8_t>(covered * 255 / (samplesPerSide * samplesPerSide));
        }
    return out;
}

// The PNG writer hands over its output here with the target string as context. Appending keeps the
// result right however many pieces it comes in.
void appendPng(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Low byte first, as .ico fields are stored, whatever the machine's own byte order: 0x0102 becomes
// 02 01.
void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// An .ico file: the header, one directory entry per image, the PNG images.
std::string iconFile(const std::vector<std::string>& pngs) {
    std::string out;
    put16(out, 0);
    put16(out, 1);  // an icon
    put16(out, static_cast<unsigned>(pngs.size()));
    // Image data starts after the 6-byte header and 16 bytes per entry, so at 70 for four images.
    // Each entry then moves the offset on by its image's size, which holds only while the images
    // are appended in the same order as the entries.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(pngs.size());
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        const int side = iconSizes[i];
        out += static_cast<char>(side >= 256 ? 0 : side);  // 0 stands for 256
        out += static_cast<char>(side >= 256 ? 0 : side);
        out += '\0';  // no palette
        out += '\0';
        put16(out, 1);   // planes
        put16(out, 32);  // bits per pixel
        put32(out, static_cast<std::uint32_t>(pngs[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(pngs[i].size());
    }
    for (const std::string& png : pngs) out += png;
    return out;
}

}  // namespace

std::string makeAppIcon(const std::string& materialFile) {
    // A screen that is already open is used as it stands; one is opened only when there is none.
    if (screenWidth() == 0 && !openScreen(renderWidth, renderHeight)) return "";
    const ScratchFolder scratch("wrenbay-icon-");
    const std::string shape = writeCarShapeFile(scratch.path(), "ICON", makeCarShape(carSeed));
    std::error_code error;
    // The error_code form reports a failed copy without throwing, so a missing material file ends
    // in "" like the other failures.
    std::filesystem::copy_file(materialFile, scratch.file("defmat.txt"), error);
    if (shape.empty() || error) return "";

    const auto r = std::make_unique<Renderer>();
    r->renderTarget = createImage(renderWidth, renderHeight);
    if (!r->renderTarget) return "";
    loadMaterials(*r, scratch.path() + "/");
    loadCarShape(*r, shape, 1);
    r->objectCount = 1;
    // The shape number matches the one passed to loadCarShape, and the single object sits at index
    // 1, not 0.
    r->objectList[1].shape = 1;
    r->objectList[1].heading = sideHeading;
    r->camera.y = cameraY;
    r->camera.z = cameraZ;
    r->camera.pitch = cameraPitch;
    renderScene(*r);

    // The box starts inside out, so the first car pixel sets all four sides. If right is still -1
    // afterwards, no car was drawn.
    int left = renderWidth, top = renderHeight, right = -1, bottom = -1;
    for (int y = 0; y < renderHeight; ++y)
        for (int x = 0; x < renderWidth; ++x)
            if (isCar(getPixel(r->renderTarget, x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    std::vector<std::string> pngs;
    if (right >= 0) {
        const int width = right - left + 1, height = bottom - top + 1;
        // The longer side grows by a twentieth plus one pixel, and the car is centred in the
        // square. A car of 200 x 80 gives 200 * 21 / 20 + 1 = 211, so the square starts 5 pixels
        // left of the car and 65 above it.
        const int extent = std::max(width, height) * 21 / 20 + 1;
        const int squareLeft = left - (extent - width) / 2, squareTop = top - (extent - height) / 2;
        for (const int side : iconSizes) {
            const Rgba image = reduced(r->renderTarget, squareLeft, squareTop, extent, side);
            std::string png;
            stbi_write_png_to_func(appendPng, &png, side, side, 4, image.bytes.data(), side * 4);
            pngs.push_back(png);
        }
    }
    // The target can go now, since each icon size has already been reduced from it into its own
    // bytes.
    destroyImage(r->renderTarget);
    r->renderTarget = nullptr;
    // An empty frame leaves pngs empty, so the count differs and the result is "".
    return pngs.size() == std::size(iconSizes) ? iconFile(pngs) : "";
}
