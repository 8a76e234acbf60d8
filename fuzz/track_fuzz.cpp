// Fuzzes the track readers: any track file, "stxlat.cfg" and resource file of
// shapes build a scene within the renderer's capacities that renders without harm.
//
// Input: a 16-bit length of the track part, a 16-bit length of the
// translation part, one paint-job byte, one material-shift byte, then the
// track bytes, the translation text and the resource file.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "render/pipeline.h"
#include "render/track.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// Every shape lies within the filled parts of the pools.
void checkTables(const Renderer& r) {
    check(r.shapeCount >= 0 && r.shapeCount <= shapeTableCapacity);
    check(r.vertexPoolCount >= 0 && r.vertexPoolCount <= vertexPoolCapacity);
    check(r.primitivePoolCount >= 0 && r.primitivePoolCount <= primitivePoolCapacity);
    check(r.objectCount >= 0 && r.objectCount <= objectListCapacity);
    for (int s = 1; s <= r.shapeCount; ++s) {
        const ShapeEntry& e = r.shapeTable[s];
        check(e.vertexCount >= 0 && e.firstVertex >= 1 && e.firstVertex + e.vertexCount - 1 <= r.vertexPoolCount);
        check(e.primitiveCount >= 0 && e.firstPrimitive >= 1 &&
              e.firstPrimitive + e.primitiveCount - 1 <= r.primitivePoolCount);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (screenWidth() == 0 && !openScreen(640, 480)) std::abort();
    if (size < 6) return 0;
    std::size_t trackSize = data[0] | (data[1] << 8), tableSize = data[2] | (data[3] << 8);
    const auto paintJob = static_cast<std::int8_t>(data[4]);
    const auto shift = static_cast<std::int16_t>(static_cast<std::int8_t>(data[5]));
    data += 6;
    size -= 6;
    trackSize = std::min(trackSize, size);
    tableSize = std::min(tableSize, size - trackSize);
    const std::string track = writeFuzzInput("fuzz.trk", data, trackSize);
    const std::string table = writeFuzzInput("stxlat.cfg", data + trackSize, tableSize);
    const std::string shapes = writeFuzzInput("fuzz.3sh", data + trackSize + tableSize, size - trackSize - tableSize);

    // One renderer for the run (it is large); emptying a table is setting its count to 0.
    static const std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>();
    Renderer* r = renderer.get();
    r->vertexPoolCount = r->primitivePoolCount = 0;
    r->shapeCount = r->objectCount = r->viewerObjectCount = 0;
    loadAllShapes(*r, shapes, paintJob);
    checkTables(*r);
    buildTrackBase(*r);
    makeSlopedShape(*r, 1);
    makeRecolouredShape(*r, 2, shift);
    makeSlopedShape(*r, r->shapeCount);
    checkTables(*r);
    for (const std::string& entry : readPieceTable(table)) check(entry.find('#') == std::string::npos);
    loadTrack(*r, track, table);
    checkTables(*r);

    // Rendering is the slow part: a few of the track's objects and the derived shapes.
    r->objectCount = std::min<std::int16_t>(r->objectCount, 4);
    for (int s = std::max(1, r->shapeCount - 3); s <= r->shapeCount; ++s) {
        RenderObject& o = r->objectList[++r->objectCount];
        o = {};
        o.x = 28 + s % 4;
        o.y = 3000;  // far enough to stay small on the target
        o.shape = static_cast<std::int16_t>(s);
    }
    ImageBuffer* target = createImage(renderWidth, renderHeight);
    check(target != nullptr);
    r->renderTarget = target;
    r->camera = {29, -20, 8, 0, -0.3, 0};
    renderScene(*r);
    destroyImage(target);
    return 0;
}
