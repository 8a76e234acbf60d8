// Fuzzes the replay viewer's readers: any replay files, frame file,
// "players.cfg" and track file set up players within their capacities, load
// the car shape of every player whose car has one, and every frame, the scene
// with the players' cars and the panel read and draw without harm.
//
// The target works in its scratch folder, where the car shapes ST<id>.3SH of
// fuzzworld::replayCarIds and a "stxlat.cfg" that places a piece for every
// code but 0 lie beside the input's files.
//
// Input: a byte of flags (bit 0: the first car shape from the input; bits 1
// to 4: the frame file, "players.cfg", the track and a second replay exist;
// bit 5: a second set-up; bits 6 and 7: the view), three 16-bit lengths
// (replay, frame file, "players.cfg"), a 32-bit frame number, a mouse x and y
// (one byte each, put on the time bar), the number of further replays (each
// the replay with a car of the folder, the first few with the frame file
// too), the first car shape, then the replay, frame file and "players.cfg"
// bytes and, last, the track bytes.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_input_file.h"
#include "fuzz/fuzz_world.h"
#include "platform/common/text_rules.h"
#include "platform/headless/headless.h"
#include "render/pipeline.h"
#include "render/replay.h"
#include "tools/shape_writer.h"
#include "tools/sample_cars.h"

namespace {

// Writes one file of the input, or removes it when the input leaves it out.
void writePart(bool present, const std::string& name, const std::uint8_t* data, std::size_t size) {
    if (present) writeFuzzInput(name, data, size);
    else removeFuzzInput(name);
}

void check(bool condition) {
    if (!condition) std::abort();
}

std::size_t take16(const std::uint8_t* p) { return static_cast<std::size_t>(p[0] | (p[1] << 8)); }

// The car shapes and the translation table, written once; from then on the
// current folder is the scratch folder, where the viewer looks for both.
void prepareFolder() {
    static const bool done = [] {
        for (int k = 0; k < fuzzworld::replayCarCount; ++k)
            writeCarShapeFile(fuzzFolder().path(), fuzzworld::replayCarIds[k],
                              makeCarShape(static_cast<std::uint32_t>(k)));
        std::vector<std::string> table = {"# every piece code but 0 places car shapes"};
        for (int code = 1; code < 256; ++code) {
            std::string line = std::to_string(code) + ": " + std::to_string(code % 6 + 1) + " r" +
                               std::to_string(code % 4);
            if (code % 5 == 0) line += "; " + std::to_string(code % 6 + 2) + " w h z0.25";
            table.push_back(line);
        }
        writeTextLines(fuzzFolder().file("stxlat.cfg"), table);
        std::filesystem::current_path(fuzzFolder().path());
        return true;
    }();
    (void)done;
}

std::string copyName(int k, const char* extension) {
    char name[16];
    std::snprintf(name, sizeof name, "P%02d.%s", k, extension);
    return name;
}

// Players whose car has a shape in the folder: each set-up loads one shape for each.
int playersWithShapes(const ReplayViewer& viewer) {
    int count = 0;
    for (int k = 1; k <= viewer.playerCount; ++k)
        for (const char* id : fuzzworld::replayCarIds)
            if (lowerCase(viewer.playerTable[k].carId) == lowerCase(id)) ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (screenWidth() == 0 && !openScreen(640, 480)) std::abort();
    prepareFolder();
    constexpr std::size_t header = 1 + 6 + 4 + 2 + 2;
    if (size < header) return 0;
    const std::uint8_t flags = data[0];
    std::size_t lengths[3] = {take16(data + 1), take16(data + 3), take16(data + 5)};
    const auto frame = static_cast<std::int32_t>(static_cast<std::uint32_t>(data[7]) | (data[8] << 8) |
                                                 (data[9] << 16) | (static_cast<std::uint32_t>(data[10]) << 24));
    const int mouseX = timeBarLeft + data[11] * (timeBarRight - timeBarLeft) / 255;
    const int mouseY = timeBarTop + data[12] % 12 - 1;
    const int copies = data[13] % (fuzzworld::maxReplayCopies + 1);
    const std::int16_t firstCarShape = (flags & 1) != 0 ? static_cast<std::int8_t>(data[14]) : 1;
    data += header;
    size -= header;
    for (std::size_t& length : lengths) {
        length = std::min(length, size);
        size -= length;
    }
    const std::uint8_t* const replay = data;
    const std::uint8_t* const frames = data + lengths[0];
    static const char* const names[3] = {"RUN.RPL", "run.bin", "players.cfg"};
    const std::uint8_t* part = data;
    for (int k = 0; k < 3; ++k) {
        writePart(k == 0 || (flags & (1 << k)) != 0, names[k], part, lengths[k]);
        part += lengths[k];
    }
    writePart((flags & 8) != 0, "fuzz.trk", part, size);
    // A second replay of the same frame file's name in other letters.
    writePart((flags & 16) != 0, "Run2.rpl", replay, lengths[0]);
    // Further replays, each driving a car of the folder with its own paint job.
    for (int k = 0; k < fuzzworld::maxReplayCopies; ++k) {
        std::vector<std::uint8_t> bytes(fuzzworld::replayCarIds[k % fuzzworld::replayCarCount],
                                        fuzzworld::replayCarIds[k % fuzzworld::replayCarCount] + 4);
        bytes.push_back(static_cast<std::uint8_t>(k % 9));
        if (lengths[0] > 5) bytes.insert(bytes.end(), replay + 5, replay + lengths[0]);
        writePart(k < copies, copyName(k, "RPL"), bytes.data(), bytes.size());
        writePart(k < copies && k < fuzzworld::copiesWithFrames, copyName(k, "bin"), frames, lengths[1]);
    }

    // One renderer for the run (it is large); emptying a table is setting its count to 0.
    static const std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>();
    Renderer* r = renderer.get();
    r->vertexPoolCount = r->primitivePoolCount = 0;
    r->shapeCount = r->objectCount = r->viewerObjectCount = 0;
    ReplayViewer viewer;
    viewer.replayFolder = fuzzFolder().path();
    viewer.firstCarShape = firstCarShape;
    int shapes = 0, objects = 0;
    for (int open = 0; open < ((flags & 32) != 0 ? 2 : 1); ++open) {
        const int playersBefore = viewer.playerCount;
        openReplayViewer(*r, viewer);
        check(viewer.playerCount >= playersBefore && viewer.playerCount <= playerTableCapacity);
        shapes += playersWithShapes(viewer);
        objects = std::min(objects + viewer.playerCount, viewerObjectCapacity);
        check(r->shapeCount == shapes);
        check(r->viewerObjectCount == objects);
    }
    check(viewer.frameCount >= 0);
    for (int k = 1; k <= viewer.playerCount; ++k) check(viewer.playerTable[k].carId.size() == 4);

    for (const std::int32_t f : {0, 1, viewer.frameCount, viewer.frameCount + 1, frame}) {
        viewer.currentFrame = f;
        readReplayFrame(*r, viewer);
    }
    // The players' cars from just behind the first one, with a few of the
    // track's objects (rendering is the slow part).
    static ImageBuffer* const target = createImage(renderWidth, renderHeight);
    check(target != nullptr);
    r->renderTarget = target;
    r->objectCount = std::min<std::int16_t>(r->objectCount, 6);
    const ViewerObject& lead = r->viewerObjects[1];
    r->camera = {lead.x, lead.y - 3, lead.z + 1, 0, -0.3, 0};
    renderScene(*r);

    viewer.currentFrame = frame;
    viewer.viewMode = static_cast<std::int8_t>(flags >> 6);
    viewer.followedPlayer = static_cast<std::int16_t>(frame % 60);
    viewer.markerCount = static_cast<std::int16_t>(frame % 120);
    for (int m = 1; m <= markerCapacity; ++m) viewer.markerFrames[m] = frame / m;
    headlessQueueMouse({mouseX, mouseY, 0, 1});
    drawReplayPanel(viewer);
    if (mouseY >= timeBarTop && mouseY <= timeBarBottom)
        check(viewer.currentFrame >= 0 && viewer.currentFrame <= viewer.frameCount);
    else check(viewer.currentFrame == frame);
    return 0;
}
