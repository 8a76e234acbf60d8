// The program `fuzz_seeds`: writes the generated seeds of the fuzz targets
// into the corpus folder given on the command line (fuzz/corpus), each in the
// input layout that its target's header describes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_world.h"
#include "tools/shape_writer.h"
#include "tools/track_writer.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first: 300 (0x012C) is appended as 2C 01. Bits above the sixteenth are dropped, so a
// size must not exceed 65535 to survive.
void put16(Bytes& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Adds the bytes alone, without length or end mark; a part whose size matters needs a put16
// earlier in the seed. The two arguments must be different vectors, since insert may not take a
// range of the vector it grows.
void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
void append(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// Makes the target's folder first, so an empty corpus folder is enough to start from. A file that
// cannot be written gives a message and false, while a folder that cannot be made throws.
bool write(const fs::path& corpus, const std::string& target, const std::string& name, const Bytes& bytes) {
    fs::create_directories(corpus / target);
    if (writeFileBytes((corpus / target / name).string(), bytes)) return true;
    std::fprintf(stderr, "fuzz_seeds: could not write %s/%s\n", target.c_str(), name.c_str());
    return false;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A track with pieces on every terrain kind, the slope codes among them.
TrackLayout sampleTrack() {
    TrackLayout layout;
    for (int c = 0; c < 30; ++c)
        for (int r = 0; r < 30; ++r) {
            layout.setTerrain(c, r, static_cast<std::uint8_t>((c + 3 * r) % 20));
            // A third of the squares, 300 of 900, get a piece; codes run from 0 to 139.
            if ((c + r) % 3 == 0) layout.setPiece(c, r, static_cast<std::uint8_t>((7 * c + r) % 140));
        }
    const std::uint8_t slopePieces[] = {4, 5, 14, 15, 24, 25, 36, 37, 38, 39, 56, 57, 58, 59, 95, 96, 97, 98};
    // Must follow the general fill, because it overwrites columns 0 to 17 of row 14. Terrain
    // cycles through 7 to 10: piece 4 lands on 7, piece 5 on 8, and piece 24 (i = 4) on 7 again.
    for (int i = 0; i < 18; ++i) {
        layout.setTerrain(i, 14, static_cast<std::uint8_t>(7 + i % 4));
        layout.setPiece(i, 14, slopePieces[i]);
    }
    return layout;
}

// The largest shape a car resource can hold: 255 vertices and 255 ten-corner
// polygons, 2040 triangles.
ShapeModel largestShape() {
    ShapeModel shape;
    shape.paintJobCount = 2;
    // A 16-wide grid, x and y from -300 to 300, with z scattered over 0 to 199.
    for (int v = 0; v < 255; ++v) shape.vertices.push_back({(v % 16) * 40 - 300, (v / 16) * 40 - 300, (v * 7) % 200});
    for (int p = 0; p < 255; ++p) {
        ShapePrimitive polygon;
        polygon.type = 10;
        polygon.flags = static_cast<std::uint8_t>(p % 4);
        polygon.materials = {static_cast<std::uint8_t>(p % 40), static_cast<std::uint8_t>(19 + p % 3)};
        // Steps of 17 reach at most 153 for k = 9, less than 255, so the ten corners of a polygon
        // are always distinct. The remainder keeps indexes within 0 to 254, the vertices that
        // exist.
        for (int k = 0; k < 10; ++k) polygon.vertices.push_back(static_cast<std::uint8_t>((p + 17 * k) % 255));
        shape.primitives.push_back(polygon);
    }
    return shape;
}

// A resource file of 100 resources whose offsets all name the one shape.
Bytes hundredResourcesOfOneShape() {
    const Bytes shape = encodeShape(largestShape());
    constexpr int count = 100;
    Bytes out;
    // Four bytes of total, two of count, then a four-byte name and a four-byte offset per
    // resource: 806 bytes before the shape.
    const std::uint32_t total = 6 + 8 * count + static_cast<std::uint32_t>(shape.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(total >> (8 * i)));
    put16(out, count);
    for (int i = 0; i < count; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "s%03d", i);
        // Takes exactly the four characters, "s000" to "s099", leaving out the terminator that
        // snprintf adds.
        append(out, std::string(name, 4));
    }
    // The offset table: 400 zero bytes, so all hundred offsets are equal and the shape is stored
    // once, directly behind the table.
    out.insert(out.end(), 4 * count, 0);
    append(out, shape);
    return out;
}

bool trackSeeds(const fs::path& corpus) {
    const Bytes track = encodeTrack(sampleTrack());
    // The leading numbers are all among sampleTrack's slope pieces, so each of these lines
    // concerns a piece that is on the track.
    const std::string table = "4: 1 r1\r\n14: 2 w\r\n36: 3 h z0.5\r\n56: 1;2 w r2\r\n95: 3\r\n";
    Bytes seed;
    put16(seed, track.size());
    put16(seed, table.size());
    seed.push_back(2);  // paint job
    seed.push_back(3);  // material shift
    append(seed, track);
    append(seed, table);
    // Comes last because its size is not in the header; it takes up the rest of the seed.
    append(seed, hundredResourcesOfOneShape());
    return write(corpus, "track_fuzz", "pools.bin", seed);
}

// One replay input: flags, the parts and the number of further replays.
Bytes replayInput(std::uint8_t flags, const Bytes& replay, const Bytes& frames, const std::string& players, int copies,
                  std::uint8_t firstShape, const Bytes& track) {
    // The header is 15 bytes: flags, three 16-bit sizes, four bytes of frame, two of click, copies
    // and first shape. The track has no size and so must stay last. Nothing here checks the flags
    // against the parts; the caller keeps them in step.
    Bytes seed = {flags};
    put16(seed, replay.size());
    put16(seed, frames.size());
    put16(seed, players.size());
    append(seed, Bytes{1, 0, 0, 0});  // frame 1
    append(seed, Bytes{128, 4});      // a click on the time bar
    seed.push_back(static_cast<std::uint8_t>(copies));
    seed.push_back(firstShape);
    append(seed, replay);
    append(seed, frames);
    append(seed, players);
    append(seed, track);
    return seed;
}

bool replaySeeds(const fs::path& corpus) {
    // Frames around the middle of the track, turning and climbing a little.
    std::vector<FrameFields> frames;
    for (int f = 0; f < 4; ++f)
        frames.push_back({32768 * 30 + 2000 * f, 800 * f, 32768 * 30 + 6000 * f, static_cast<std::int16_t>(64 * f),
                          static_cast<std::int16_t>(8 * f), static_cast<std::int16_t>(-8 * f)});
    const Bytes frameFile = encodeFrameFile(frames);
    const Bytes track = encodeTrack(sampleTrack());
    const std::string players = "RUN.RPL:\r\nname = Ann\r\nP01.RPL:\r\nname=Bo\r\nnobody.rpl:\r\nname=Cy\r\n";
    constexpr std::uint8_t withFrames = 2, withPlayers = 4, withTrack = 8, secondReplay = 16, secondSetUp = 32;
    // 2 + 4 + 8 + 16 = 30; the second set-up is left out and added by the one seed that wants it.
    const std::uint8_t everything = withFrames | withPlayers | withTrack | secondReplay;
    // Past both limits: 66 replays for 50 players and 30 car objects, set up twice.
    return write(corpus, "replay_fuzz", "limits.bin",
                 replayInput(everything | secondSetUp | 0x40, encodeReplay(fuzzworld::replayCarIds[0], 2), frameFile,
                             players, fuzzworld::maxReplayCopies, 0, track)) &&
           // 21 players, every car of the folder, the first car shape given as 2.
           write(corpus, "replay_fuzz", "cars.bin",
                 replayInput(everything | 1 | 0x80, encodeReplay("quil", 4), frameFile, players, 19, 2, track)) &&
           write(corpus, "replay_fuzz", "short.bin",
                 replayInput(0, encodeReplay(fuzzworld::replayCarIds[2], 1, 0), {}, "", 0, 0, {}));
}

bool repositoryListSeeds(const fs::path& corpus) {
    std::string many;
    for (int i = 0; i < 320; ++i) {
        const fuzzworld::PlacedCar& car = fuzzworld::placedCars[i % std::size(fuzzworld::placedCars)];
        // Odd entries get a leading blank and every seventh an empty entry after it: i = 0 gives
        // "id,,", i = 1 gives " id,". The remainder starts the car table over when it runs out, so
        // ids repeat.
        many += std::string(i % 2 != 0 ? " " : "") + car.id + (i % 7 == 0 ? ",," : ",");
    }
    return write(corpus, "repository_list_fuzz", "found.cri",
                 text("coun, ABCD ,efgh,MNOP,pk3s,ijkl,  qrst,zzzz,xy,,QRST\r\n[ignored]\r\n")) &&
           write(corpus, "repository_list_fuzz", "many.cri", text(many + "\r\n")) &&
           write(corpus, "repository_list_fuzz", "hostile.cri",
                 text("[abcd]\r\nname=Fine\r\n[..\\a]\r\nname=Up\r\nzip=http://127.0.0.1/x.zip\r\n[a b]\r\n"
                      "files[]=x.res\r\n[]\r\n[ef:g]\r\n[IJKL]\r\nfiles[]=carijkl.res\r\n"));
}

bool materialSeeds(const fs::path& corpus) {
    // Beside regular lines there are a word joined to its digits, eight digits, leading and
    // trailing blanks, an empty line and a bare \n ending.
    return write(corpus, "material_fuzz", "patterns.txt",
                 text("FF0000 grate\r\nff8000glass\r\n12345678 trans\r\n FF0000\r\n\r\n00FF00 IGRILL \r\n"
                      "0000FF iglass\r\nABCDEF igrate\r\n123456 grill\nzz\r\n654321   trans   \r\n"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    const fs::path corpus = argv[1];
    // Stops at the first group that fails and exits with 1; seeds written before that stay in the
    // corpus. Wrong usage exits with 2.
    return trackSeeds(corpus) && replaySeeds(corpus) && repositoryListSeeds(corpus) && materialSeeds(corpus) ? 0 : 1;
}
