// The renderer's stages, one group per file, in the order a frame runs them.
// Every stage works on the Renderer's tables and working arrays.
#pragma once

#include <cstdint>
#include <string_view>

#include "render/renderer.h"

// ---------------------------------------------------------------- shape.cpp

// Appends the resource "car1" of the shape file as one shape with the paint
// job (the first one when the file has fewer). Nothing is appended when the
// file cannot be opened, its resource count (signed 16 bits) is below 1, it
// has no "car1", or the shape does not fit the pools, the shape table or the
// working arrays.
void loadCarShape(Renderer& r, std::string_view path, std::int8_t paintJob);
// Decodes the shape resource starting at `offset` of the open file and
// appends it, with the same rules; false when nothing was appended.
bool decodeShapeResource(Renderer& r, File& file, long long offset, std::int8_t paintJob);
// Fills materialTable 0 to 128 from dataFolder + "defmat.txt"; missing lines
// (or a missing file) give opaque black, solid.
void loadMaterials(Renderer& r, std::string_view dataFolder);
// One line of the material file as a material (colour in all 17 shades).
Material materialFromLine(std::string_view line);

// ---------------------------------------------------------------- transform.cpp

// Copies shape `shape` into the working arrays; primitives naming a vertex
// outside the shape are left out, so no later stage reads past it.
void selectShape(Renderer& r, std::int16_t shape);
void resetViewMatrix(Renderer& r);
void translateVertices(Renderer& r, double dx, double dy, double dz);
// Turn every working vertex (toMatrix 0), or compose into viewMatrix from
// the left (toMatrix not 0).
void rotateX(Renderer& r, double angle, std::uint8_t toMatrix);
void rotateY(Renderer& r, double angle, std::uint8_t toMatrix);
void rotateZ(Renderer& r, double angle, std::uint8_t toMatrix);
void applyViewMatrix(Renderer& r);
// Divides x and z by the depth for every vertex at least nearPlane deep, the
// threshold clipNear keeps, so no kept triangle or line reaches toScreen undivided.
void projectVertices(Renderer& r);
// (x, depth, z) becomes (screen x, screen y, depth).
void toScreen(Renderer& r);

// ---------------------------------------------------------------- clip.cpp

// Trims, splits or removes triangles and removes lines crossing the near plane.
void clipNear(Renderer& r);
// Clips triangles to the target's left, right, top and bottom edges in turn.
void clipScreen(Renderer& r);

// ---------------------------------------------------------------- cull_sort.cpp

// True for a triangle that runs clockwise on the screen, and for every other type.
bool isFrontFacing(const Renderer& r, const Primitive& primitive);
// Sets frontFacing of every working primitive; removes one-sided back faces.
void cullBackFaces(Renderer& r);
// Orders the working primitives far to near, layer deciding among overlaps;
// ends after as many passes as there are primitives at most.
void sortPrimitives(Renderer& r);

// ---------------------------------------------------------------- fill.cpp

// Draws every working primitive into renderTarget in list order.
void drawPrimitives(Renderer& r);
// Solid fill of a triangle with its outline, into `target`.
void fillTriangle(ImageBuffer* target, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                  std::int16_t x3, std::int16_t y3, Argb32 colour);
// Patterned fill (MaterialPattern 1 to 7), no outline.
void fillTrianglePattern(ImageBuffer* target, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                         std::int16_t x3, std::int16_t y3, Argb32 colour, std::uint8_t pattern);

// ---------------------------------------------------------------- scene.cpp

// One frame of objectList and viewerObjects into renderTarget.
void renderScene(Renderer& r);
// Writes every object's distance and orders both lists farthest first.
void sortObjects(Renderer& r);
// Fills renderTarget with the key colour; a target still as createImage made
// it (renderTargetUntouched) already is.
void clearTarget(Renderer& r);
