// Small fixtures for the renderer tests: a fresh Renderer on the heap, a
// temporary folder, shape files and working arrays built in code, and reading
// back which pixels of an image were drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "render/pipeline.h"
#include "render/renderer.h"
#include "tools/resource_writer.h"
#include "tools/scratch_folder.h"
#include "tools/shape_writer.h"

namespace rendertest {

using Bytes = std::vector<std::uint8_t>;

inline std::unique_ptr<Renderer> freshRenderer() { return std::make_unique<Renderer>(); }

struct ImageDeleter {
    void operator()(ImageBuffer* image) const { destroyImage(image); }
};
using ImagePtr = std::unique_ptr<ImageBuffer, ImageDeleter>;

// Images need an open screen; the headless one, large enough that no screen
// bound limits drawing on a 480 x 320 target.
inline void ensureScreen() {
    if (screenWidth() == 0) {
        ASSERT_TRUE(openScreen(640, 480));
    }
}

// A scratch folder that also hands itself out with a trailing separator.
class TempFolder : public ScratchFolder {
public:
    TempFolder() : ScratchFolder("wrenbay-render-") {}
    using ScratchFolder::folder;
    // The folder with a trailing separator, as the data folder is passed.
    std::string folder() const { return path() + "/"; }
};

inline std::string writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline std::string writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return path;
}

// Working vertices 1.. and primitives 1.. set directly.
inline void setWorkVertices(Renderer& r, std::initializer_list<Vertex> vertices) {
    r.workVertexCount = 0;
    for (const Vertex& v : vertices) r.workVertices[++r.workVertexCount] = v;
}

inline Primitive triangle(int a, int b, int c, int material = 1, int back = -1, int layer = 0) {
    Primitive p;
    p.type = primitiveTriangle;
    p.vertexIndex = {a, b, c, 0, 0, 0};
    p.frontMaterial = static_cast<std::int16_t>(material);
    p.backMaterial = static_cast<std::int16_t>(back);
    p.layer = static_cast<std::int8_t>(layer);
    return p;
}

inline Primitive primitiveOf(std::uint8_t type, std::initializer_list<int> vertices, int material = 1) {
    Primitive p;
    p.type = type;
    int k = 0;
    for (int v : vertices) p.vertexIndex[k++] = v;
    p.frontMaterial = static_cast<std::int16_t>(material);
    p.backMaterial = -1;
    return p;
}

inline void setWorkPrimitives(Renderer& r, std::initializer_list<Primitive> primitives) {
    r.workPrimitiveCount = 0;
    for (const Primitive& p : primitives) r.workPrimitives[++r.workPrimitiveCount] = p;
}

inline std::vector<int> vertexNumbers(const Primitive& p, int n = 3) {
    return std::vector<int>(p.vertexIndex.begin(), p.vertexIndex.begin() + n);
}

// The pixels of the image that differ from `background`, as (x, y) pairs.
inline std::set<std::pair<int, int>> drawnPixels(const ImageBuffer* image, Argb32 background = keyColour) {
    std::set<std::pair<int, int>> drawn;
    const ImageInfo info = imageInfo(image);
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width; ++x)
            if (getPixel(image, x, y) != background) drawn.insert({x, y});
    return drawn;
}

inline std::set<int> drawnColumns(const ImageBuffer* image, int y, Argb32 background = keyColour) {
    std::set<int> columns;
    const ImageInfo info = imageInfo(image);
    for (int x = 0; x < info.width; ++x)
        if (getPixel(image, x, y) != background) columns.insert(x);
    return columns;
}

inline ImagePtr newTarget() { return ImagePtr(createImage(renderWidth, renderHeight)); }

}  // namespace rendertest
