// Builds car shape files in the game's format from plain vertex and primitive
// lists, and generates car-like shapes for the sample cars and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A model vertex in file units (1/512): x right, y forward, z up.
struct ShapeVertex {
    int x = 0, y = 0, z = 0;
};

// One primitive record as the file holds it.
struct ShapePrimitive {
    std::uint8_t type = 3;                // 1 point, 2 line, 3 triangle, 4..10 polygon, 11 sphere, 12 wheel
    std::uint8_t flags = 0;               // bit 0 two-sided; (signed byte) >> 1 is the layer
    std::vector<std::uint8_t> materials;  // one per paint job; shorter lists repeat their last entry
    std::vector<std::uint8_t> vertices;   // 0-based vertex numbers, as many as the type carries
};

struct ShapeModel {
    int paintJobCount = 1;
    std::vector<ShapeVertex> vertices;
    std::vector<ShapePrimitive> primitives;
};

// The shape resource bytes: header, vertices, the 8 x P unread bytes, records.
// Counts above 255 are cut to their low byte, as the one-byte fields hold.
std::vector<std::uint8_t> encodeShape(const ShapeModel& shape);

// A car-like shape that varies with the seed: a body of boxes in paint-job
// materials, windows in glass materials, four wheel primitives, 4 paint jobs.
ShapeModel makeCarShape(std::uint32_t seed);

// A whole shape file: resources "car0" and "car1", both holding the shape.
std::vector<std::uint8_t> encodeCarShapeFile(const ShapeModel& shape);
// Writes `ST<id>.3SH` into the folder (a native path); the file's path, or ""
// when it cannot be written.
std::string writeCarShapeFile(const std::string& folder, const std::string& id, const ShapeModel& shape);
