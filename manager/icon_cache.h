// Car icons: read from the icon folder's TGA cache, or rendered from the car's
// shape (a packed one after the configured unpacker ran) and stored there.
#pragma once

#include <cstdint>
#include <string>

struct CarEntry;
struct ImageBuffer;
struct Manager;

// The icon file of a car id: the data folder's "icons\" + id + ".tga".
std::string iconFilePath(const Manager& manager, const std::string& id);
// Where the unpacker writes a packed shape: the configuration folder's
// "temp" + processId() + ".3sh", so two programs running at once, or with
// different configuration folders, never read each other's shape.
std::string unpackedShapePath(const Manager& manager);
// Whether the data folder's "icons" folder exists; a repaint asks once for
// all of its rows.
bool iconFolderExists(const Manager& manager);
// A new 60 x 40 32-bit icon the caller destroys, or nullptr. force set renders
// afresh with the paint job (1..9) and replaces the cached file. A shape that
// gives no shape (unreadable, or what the unpacker left) has no icon and is
// not cached; a packed shape whose unpacking failed is tried again only when
// forced. iconFolder is iconFolderExists of this pass: without the folder
// nothing is read from or written to it.
ImageBuffer* carIcon(Manager& manager, const CarEntry& car, std::uint8_t force, std::int8_t paintJob, bool iconFolder);
// The same, checking for the icon folder itself.
ImageBuffer* carIcon(Manager& manager, const CarEntry& car, std::uint8_t force, std::int8_t paintJob);
