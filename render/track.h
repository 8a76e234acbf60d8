// Track scenes: every shape of a resource file, shapes derived from loaded
// ones (the base box, sloped and recoloured copies) and a track file turned
// into render objects on a grid of 30 x 30 cells through "stxlat.cfg".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/renderer.h"

constexpr int trackCells = 30;  // cells per row and per column
constexpr int trackGridBytes = trackCells * trackCells;
constexpr long long terrainGridOffset = 901;  // byte 900 is not read
constexpr int pieceTableSize = 256;           // piece codes 0 to 255
constexpr int resourceTableCapacity = 100;    // resources loadAllShapes takes from one file
constexpr double trackHalfTurn = 3.1415925;   // the value of pi that track headings use
constexpr double terrainRise = 0.88;          // height of the raised terrain (code 6)
constexpr std::int16_t trackBaseMaterial = 16;

// The fixed shape numbers that loadTrack places.
constexpr std::int16_t shapeTerrainFlat = 82, shapeTerrainEdge = 81, shapeTerrainHigh = 80;
constexpr std::int16_t shapeTerrainSlopeA = 76, shapeTerrainSlopeB = 75, shapeTerrainSlopeC = 74;

// The two grids of a track file: piece and terrain code of cell (c, r), c
// and r from 0 to 29, each at [trackCells * r + c].
struct TrackGrids {
    std::array<std::uint8_t, trackGridBytes> pieceGrid{};
    std::array<std::uint8_t, trackGridBytes> terrainGrid{};
};

// Object descriptions by piece code, as "stxlat.cfg" gives them.
using PieceTable = std::array<std::string, pieceTableSize>;

// Appends one shape for every resource of the resource file (at most 100),
// in the order of its table, decoded with the paint job. Nothing happens for
// a missing file or a count below 1; loading stops at the first resource
// that does not fit the pools or the shape table, so resource i is always
// shape shapeCount + i of before the call, or absent.
void loadAllShapes(Renderer& r, std::string_view path, std::int8_t paintJob);

// Appends the base box: a floor at z 0 over -1..59 in x and y and four walls
// up to z 1, 8 vertices and 10 two-sided triangles of material 16. Nothing
// when it does not fit.
void buildTrackBase(Renderer& r);

// Appends a copy of the shape whose vertices rise toward -y (z + 0.44 - 0.44 y)
// and which shares the source's primitives. Nothing for a shape number
// outside the table or when the vertices do not fit.
void makeSlopedShape(Renderer& r, std::int16_t source);

// Appends a copy of the shape that shares its vertices and whose copied
// primitives have front and back materials 19 to 21 raised by the shift.
// Nothing for a shape number outside the table or when they do not fit.
void makeRecolouredShape(Renderer& r, std::int16_t source, std::int16_t materialShift);

// The grids of a track file; missing bytes (a short or missing file) are 0.
TrackGrids readTrackGrids(std::string_view path);

// The translation table of the text file: "#" starts a comment, a line's
// leading whole number is its key, the text after its first ":" (or the whole
// line without one) its entry; later lines replace earlier ones. Keys outside
// 0 to 255 are passed over; a missing file gives an empty table.
PieceTable readPieceTable(std::string_view path);

// Appends the track's terrain objects, then its piece objects, to objectList
// (rows 29 down to 0, columns 0 to 29 in each pass), with the translation
// table of "stxlat.cfg" in the current folder. Objects that would pass the
// list's capacity are not added. Loads no shapes: the fixed shape numbers must
// already hold the scene's shapes.
void loadTrack(Renderer& r, std::string_view path);
// The same with the translation table read from the given file.
void loadTrack(Renderer& r, std::string_view path, std::string_view translationPath);
