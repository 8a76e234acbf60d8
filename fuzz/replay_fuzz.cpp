// Fuzzes the replay viewer's readers: any replay file, frame file,
// "players.cfg" and track file set up players within their capacities, and
// every frame and the panel read and draw without harm.
//
// Input: a byte of flags (which files exist), three 16-bit lengths (replay,
// frame file, "players.cfg"), a 32-bit frame number, a mouse x and y (one
// byte each, put on the time bar), then the replay, frame file and
// "players.cfg" bytes and, last, the track bytes.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "platform/headless/headless.h"
#include "render/replay.h"

namespace {

// Writes one file of the input, or removes it when the input leaves it out.
void writePart(bool present, const char* name, const std::uint8_t* data, std::size_t size) {
    if (present) writeFuzzInput(name, data, size);
    else removeFuzzInput(name);
}

void check(bool condition) {
    if (!condition) std::abort();
}

std::size_t take16(const std::uint8_t* p) { return static_cast<std::size_t>(p[0] | (p[1] << 8)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (screenWidth() == 0 && !openScreen(640, 480)) std::abort();
    constexpr std::size_t header = 1 + 6 + 4 + 2;
    if (size < header) return 0;
    const std::uint8_t flags = data[0];
    std::size_t lengths[3] = {take16(data + 1), take16(data + 3), take16(data + 5)};
    const auto frame = static_cast<std::int32_t>(static_cast<std::uint32_t>(data[7]) | (data[8] << 8) |
                                                 (data[9] << 16) | (static_cast<std::uint32_t>(data[10]) << 24));
    const int mouseX = timeBarLeft + data[11] * (timeBarRight - timeBarLeft) / 255;
    const int mouseY = timeBarTop + data[12] % 12 - 1;
    data += header;
    size -= header;
    for (std::size_t& length : lengths) {
        length = std::min(length, size);
        size -= length;
    }
    const std::uint8_t* part = data;
    static const char* const names[3] = {"RUN.RPL", "run.bin", "players.cfg"};
    for (int k = 0; k < 3; ++k) {
        writePart(k == 0 || (flags & (1 << k)) != 0, names[k], part, lengths[k]);
        part += lengths[k];
    }
    writePart((flags & 8) != 0, "fuzz.trk", part, size);
    // A second replay of the same frame file's name in other letters.
    writePart((flags & 16) != 0, "Run2.rpl", data, lengths[0]);

    // One renderer for the run (it is large); emptying a table is setting its count to 0.
    static const std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>();
    Renderer* r = renderer.get();
    r->vertexPoolCount = r->primitivePoolCount = 0;
    r->shapeCount = r->objectCount = r->viewerObjectCount = 0;
    ReplayViewer viewer;
    viewer.replayFolder = fuzzFolder().path();
    viewer.firstCarShape = static_cast<std::int16_t>(frame);
    openReplayViewer(*r, viewer);
    if ((flags & 32) != 0) openReplayViewer(*r, viewer);
    check(viewer.playerCount >= 0 && viewer.playerCount <= playerTableCapacity);
    check(r->viewerObjectCount >= 0 && r->viewerObjectCount <= viewerObjectCapacity);
    check(viewer.frameCount >= 0);
    for (int k = 1; k <= viewer.playerCount; ++k) check(viewer.playerTable[k].carId.size() == 4);

    for (const std::int32_t f : {0, 1, viewer.frameCount, viewer.frameCount + 1, frame}) {
        viewer.currentFrame = f;
        readReplayFrame(*r, viewer);
    }
    viewer.viewMode = static_cast<std::int8_t>(flags >> 6);
    viewer.followedPlayer = static_cast<std::int16_t>(frame % 60);
    viewer.markerCount = static_cast<std::int16_t>(frame % 120);
    for (int m = 1; m <= markerCapacity; ++m) viewer.markerFrames[m] = frame / m;
    headlessQueueMouse({mouseX, mouseY, 0, 1});
    drawReplayPanel(viewer);
    if (mouseY >= timeBarTop && mouseY <= timeBarBottom)
        check(viewer.currentFrame >= 0 && viewer.currentFrame <= viewer.frameCount);
    else
        check(viewer.currentFrame == frame);
    return 0;
}
