// Track scenes: whole resource files of shapes, derived shapes and the track
// file's terrain and piece objects placed on the 30 x 30 cell grid.
#include "render/track.h"

#include <algorithm>

#include "platform/common/resource_file.h"
#include "platform/common/text_rules.h"
#include "render/pipeline.h"

namespace {

// Builds the scene's static part: it adds shapes to the renderer's pools and turns a track file
// into entries of objectList. loadTrack reads the two cell grids and the text table that
// translates piece codes, then places terrain and, in a second pass, the pieces. Objects refer to
// shapes by number, so the shapes must be loaded in the order those numbers expect. Pools and
// lists are filled from 1 and only appended to here; what does not fit is left out.
constexpr double cellSpacing = 2;  // cell centres lie 2 units apart
constexpr double slopeFactor = 0.44;
constexpr std::int16_t recolourFirst = 19, recolourLast = 21;

// A shape whose records lie within the pools' arrays (the loaders keep them so;
// this guards shapes that callers wrote into the table themselves).
bool validShape(const Renderer& r, std::int16_t shape) {
    if (shape < 1 || shape > r.shapeCount) return false;
    const ShapeEntry& s = r.shapeTable[shape];
    // The last index used is first + count - 1, so an empty range passes. The sums are made in 64
    // bits so that large values cannot overflow.
    return s.vertexCount >= 0 && s.primitiveCount >= 0 && s.firstVertex >= 1 && s.firstPrimitive >= 1 &&
           static_cast<long long>(s.firstVertex) + s.vertexCount - 1 <= vertexPoolCapacity &&
           static_cast<long long>(s.firstPrimitive) + s.primitiveCount - 1 <= primitivePoolCapacity;
}

// ---------------------------------------------------------------- terrain

// The heading of a quarter-turn group of four codes: odd t gives (t + 1)
// quarter turns, even t the same by a half turn added to (t - 1) quarters.
double groupHeading(int t) {
    // Code 7 gives 8 quarter turns, the same as none; 8 gives 9, so one; 9 gives two and 10 three.
    // These agree with the headings in slopeRows.
    return t % 2 != 0 ? trackHalfTurn * (t + 1) / 2 : trackHalfTurn * (t - 1) / 2 + trackHalfTurn;
}

// The object a terrain code places in its cell; false for none (code 0).
// Codes 19 to 255 name no shape: their object gets shape 0 and shows nothing.
bool terrainObject(int t, std::int16_t& shape, double& heading, double& z) {
    // The outputs are set before any return, so codes without a branch below leave shape 0, which
    // renderScene skips.
    shape = 0;
    heading = 0;
    z = 0;
    if (t == 0) return false;
    if (t == 1) {
        shape = shapeTerrainFlat;
    } else if (t >= 2 && t <= 5) {
        shape = shapeTerrainEdge;
        // Codes 2, 3, 4 and 5 face 0, 1, 2 and 3 quarter turns: code 3 gives 1.5 + 1 half turns,
        // which is a full turn and a quarter.
        heading = t % 2 == 0 ? trackHalfTurn * (t - 2) / 2 : trackHalfTurn * t / 2 + trackHalfTurn;
    } else if (t == 6) {
        shape = shapeTerrainHigh;
        z = terrainRise;
    } else if (t >= 7 && t <= 10) {
        shape = shapeTerrainSlopeA;
        heading = groupHeading(t);
    } else if (t >= 11 && t <= 14) {
        shape = shapeTerrainSlopeB;
        heading = groupHeading(t);
    } else if (t >= 15 && t <= 18) {
        shape = shapeTerrainSlopeC;
        heading = groupHeading(t);
    }
    return true;
}

// Pieces on the sloped terrain codes 7 to 10 take these shapes; the first
// three also take the row's heading.
constexpr int slopeShapeCount = 6;
constexpr std::int16_t slopeShapes[slopeShapeCount] = {89, 133, 134, 118, 119, 120};
constexpr int slopeHeadingShapes = 3;

// One row for each terrain code from 7 to 10, in that order. A piece's column in the row is also
// its index in slopeShapes, so both must keep the same order.
struct SlopeRow {
    std::uint8_t pieces[slopeShapeCount];
    double heading;
};

constexpr SlopeRow slopeRows[4] = {
    {{4, 14, 24, 59, 39, 98}, 0},
    {{5, 15, 25, 56, 36, 95}, 1.57079625},
    {{4, 14, 24, 58, 38, 97}, 3.1415925},
    {{5, 15, 25, 57, 37, 96}, -1.57079625},
};

// The terrain must be 7 to 10, as placePieces checks. Piece 15 on code 8 is found in row 1, column
// 1, and gets shape 133 and the row's heading; piece 36, in column 4, gets shape 119 and keeps its
// own heading. A piece not in the row is left alone.
void applySlope(RenderObject& o, int terrain, int piece) {
    const SlopeRow& row = slopeRows[terrain - 7];
    for (int k = 0; k < slopeShapeCount; ++k)
        if (row.pieces[k] == piece) {
            o.shape = slopeShapes[k];
            if (k < slopeHeadingShapes) o.heading = row.heading;
            return;
        }
}

// ---------------------------------------------------------------- pieces

bool appendObject(Renderer& r, const RenderObject& o) {
    // Entry 0 is not used, so the capacity is also the last valid index.
    if (r.objectCount >= objectListCapacity) return false;
    r.objectList[++r.objectCount] = o;
    return true;
}

// The objects of one cell's entry; false once the object list is full.
bool placePieces(Renderer& r, std::string_view entry, int c, int row, int terrain, int piece) {
    std::string_view rest = entry;
    for (;;) {
        // The letters are looked for in all that is left, later descriptions included.
        RenderObject o;
        // From "30w;31z2", shape 30 gets both the shift and height 2, since the search runs to the
        // end of the text; shape 31 gets only the height.
        o.shape = static_cast<std::int16_t>(readWholeNumber(rest));
        o.x = cellSpacing * c;
        o.y = cellSpacing * row;
        // One unit is half a cell, so "w" and "h" move the object from the cell's centre to its
        // edge, towards larger x and smaller y.
        if (rest.find('w') != std::string_view::npos) o.x += 1;
        if (rest.find('h') != std::string_view::npos) o.y -= 1;
        if (const auto z = rest.find('z'); z != std::string_view::npos) o.z = readRealNumber(rest.substr(z + 1));
        if (const auto turn = rest.find('r'); turn != std::string_view::npos)
            o.heading = static_cast<double>(readWholeNumber(rest.substr(turn + 1))) * trackHalfTurn / 2;
        // The terrain has the last word: these two steps overwrite height, shape or heading from
        // the description, so they must follow its reading.
        if (terrain == 6) o.z = terrainRise;
        if (terrain >= 7 && terrain <= 10) applySlope(o, terrain, piece);
        if (!appendObject(r, o)) return false;
        const auto next = rest.find(';');
        if (next == std::string_view::npos) return true;
        rest = rest.substr(next + 1);
    }
}

}  // namespace

// ---------------------------------------------------------------- shapes

void loadAllShapes(Renderer& r, std::string_view path, std::int8_t paintJob) {
    if (!fileExists(path)) return;
    File file;
    if (openFile(file, path, FileMode::binaryRead) != 0) return;
    // A failed read leaves zeros, read as such.
    const auto readAt = [&file](long long offset, std::uint8_t* destination, std::size_t count) {
        (void)readBytes(file, offset, destination, count);
        return true;
    };
    std::uint8_t countBytes[2] = {0, 0};
    readAt(resourceCountOffset, countBytes, 2);
    const ResourceDirectory directory = resourceDirectory(countBytes);
    const int taken = std::min(static_cast<int>(directory.count), resourceTableCapacity);
    // Ends at the first resource that does not fit, so the shapes added are an unbroken run in
    // file order. A negative count takes none.
    for (int i = 1; i <= taken; ++i)
        if (!decodeShapeResource(r, file, *resourceDataStart(directory, i - 1, readAt), paintJob)) break;
    closeFile(file);
}

// Makes an open box: a floor of two triangles and four walls 1 unit high. It runs from -1 to 59
// because the 30 cell centres lie at 0 to 58 and each cell reaches 1 unit to either side.
void buildTrackBase(Renderer& r) {
    static constexpr Vertex corners[8] = {{-1, -1, 0}, {59, -1, 0}, {59, 59, 0}, {-1, 59, 0},
                                          {-1, -1, 1}, {59, -1, 1}, {59, 59, 1}, {-1, 59, 1}};
    static constexpr int faces[10][3] = {{1, 2, 3}, {3, 4, 1}, {2, 6, 3}, {6, 7, 3}, {3, 7, 4},
                                         {7, 8, 4}, {4, 8, 1}, {8, 5, 1}, {1, 2, 6}, {6, 5, 1}};
    if (r.shapeCount >= shapeTableCapacity || r.vertexPoolCount + 8 > vertexPoolCapacity ||
        r.primitivePoolCount + 10 > primitivePoolCapacity)
        return;
    ShapeEntry& shape = r.shapeTable[++r.shapeCount];
    shape = {r.vertexPoolCount + 1, 8, r.primitivePoolCount + 1, 10, 0.0};
    for (const Vertex& v : corners) r.vertexPool[++r.vertexPoolCount] = v;
    for (const auto& face : faces) {
        Primitive p;
        p.type = primitiveTriangle;
        p.vertexIndex = {face[0], face[1], face[2], 0, 0, 0};
        p.frontMaterial = trackBaseMaterial;
        // The back gets the material too, where decodeShapeAt gives a one-sided primitive -1.
        p.backMaterial = trackBaseMaterial;
        r.primitivePool[++r.primitivePoolCount] = p;
    }
}

// Only the vertices are copied. The new shape keeps the source's primitive range, which works
// because primitives number their vertices within the shape.
void makeSlopedShape(Renderer& r, std::int16_t source) {
    if (!validShape(r, source) || r.shapeCount >= shapeTableCapacity) return;
    const ShapeEntry from = r.shapeTable[source];
    if (r.vertexPoolCount + from.vertexCount > vertexPoolCapacity) return;
    ShapeEntry& shape = r.shapeTable[++r.shapeCount];
    shape = from;
    shape.firstVertex = r.vertexPoolCount + 1;
    for (int k = 0; k < from.vertexCount; ++k) {
        Vertex v = r.vertexPool[from.firstVertex + k];
        // The rise depends on y: 0.88 at y = -1, 0.44 at y = 0 and nothing at y = 1.
        v.z = (v.z + (-v.y) * slopeFactor) + slopeFactor;
        r.vertexPool[++r.vertexPoolCount] = v;
    }
}

// The counterpart of makeSlopedShape: the primitives are copied and the vertices shared. Room is
// checked before shapeCount grows, so a refusal changes nothing.
void makeRecolouredShape(Renderer& r, std::int16_t source, std::int16_t materialShift) {
    if (!validShape(r, source) || r.shapeCount >= shapeTableCapacity) return;
    const ShapeEntry from = r.shapeTable[source];
    if (r.primitivePoolCount + from.primitiveCount > primitivePoolCapacity) return;
    ShapeEntry& shape = r.shapeTable[++r.shapeCount];
    shape = from;
    shape.firstPrimitive = r.primitivePoolCount + 1;
    const auto shifted = [materialShift](std::int16_t m) {
        // With a shift of 3, material 20 becomes 23, while 18, 22 and the -1 of a missing back
        // stay as they are.
        return m >= recolourFirst && m <= recolourLast ? static_cast<std::int16_t>(m + materialShift) : m;
    };
    for (int k = 0; k < from.primitiveCount; ++k) {
        Primitive p = r.primitivePool[from.firstPrimitive + k];
        p.frontMaterial = shifted(p.frontMaterial);
        p.backMaterial = shifted(p.backMaterial);
        r.primitivePool[++r.primitivePoolCount] = p;
    }
}

// ---------------------------------------------------------------- tracks

TrackGrids readTrackGrids(std::string_view path) {
    TrackGrids grids;
    File file;
    if (openFile(file, path, FileMode::binaryRead) != 0) return grids;
    // A read error leaves zeros, read as bytes past the end (an empty track).
    (void)readBytes(file, 0, grids.pieceGrid.data(), trackGridBytes);
    // A separate buffer is needed to turn the rows over: stored byte 0 goes to cell 870, the start
    // of row 29. The piece grid is used as stored.
    std::array<std::uint8_t, trackGridBytes> stored{};
    (void)readBytes(file, terrainGridOffset, stored.data(), trackGridBytes);
    closeFile(file);
    // The terrain rows are stored last row first.
    for (int k = 0; k < trackCells; ++k)
        for (int c = 0; c < trackCells; ++c)
            grids.terrainGrid[trackCells * (trackCells - 1 - k) + c] = stored[trackCells * k + c];
    return grids;
}

PieceTable readPieceTable(std::string_view path) {
    PieceTable table;
    File file;
    const bool open = openFile(file, path, FileMode::textInput) == 0;
    while (open && !endOfFile(file)) {
        std::string line = readLine(file);
        // Comments are cut first, so a colon or a number after "#" plays no part.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = trimBlanks(line);
        if (line.empty()) continue;
        const long long key = readWholeNumber(line);
        if (key < 0 || key >= pieceTableSize) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            // Without a colon the leading number is both key and shape: "45w" is stored whole
            // under 45, and placePieces reads shape 45 from it. A later line with the same key
            // replaces an earlier one.
            table[static_cast<std::size_t>(key)] = line;
        } else {
            const auto first = line.find_first_not_of(' ', colon + 1);
            table[static_cast<std::size_t>(key)] = first == std::string::npos ? std::string() : line.substr(first);
        }
    }
    if (open) closeFile(file);
    return table;
}

void loadTrack(Renderer& r, std::string_view path) { loadTrack(r, path, "stxlat.cfg"); }

void loadTrack(Renderer& r, std::string_view path, std::string_view translationPath) {
    const TrackGrids grids = readTrackGrids(path);
    const PieceTable table = readPieceTable(translationPath);

    // Terrain goes in before any piece, so when objectList fills up it is the pieces that are
    // dropped first. Objects already in the list stay.
    for (int row = trackCells - 1; row >= 0; --row)
        for (int c = 0; c < trackCells; ++c) {
            RenderObject o;
            if (!terrainObject(grids.terrainGrid[trackCells * row + c], o.shape, o.heading, o.z)) continue;
            o.x = cellSpacing * c;
            o.y = cellSpacing * row;
            if (!appendObject(r, o)) return;
        }

    for (int row = trackCells - 1; row >= 0; --row)
        for (int c = 0; c < trackCells; ++c) {
            const int cell = trackCells * row + c;
            const std::string& entry = table[grids.pieceGrid[cell]];
            if (entry.empty()) continue;
            if (!placePieces(r, entry, c, row, grids.terrainGrid[cell], grids.pieceGrid[cell])) return;
        }
}
