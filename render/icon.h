// The icon maker: a car's shape file rendered into a 60 x 40 icon whose alpha
// marks the car's coverage. The car manager's one entry into the renderer.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

struct PixelArea;
struct Renderer;

// Renders the car with the paint job (1 to 9) into a new 60 x 40 32-bit icon
// that the caller destroys; nullptr while no screen is open. A shape that
// cannot be loaded gives a fully transparent icon. dataFolder ends with a
// separator and holds "defmat.txt". Uses one renderer of the module's own.
ImageBuffer* renderCarIcon(std::string_view shapePath, std::int8_t paintJob, std::string_view dataFolder);
// The same on a given renderer.
ImageBuffer* renderCarIcon(Renderer& r, std::string_view shapePath, std::int8_t paintJob, std::string_view dataFolder);
// The same, telling in shapeLoaded whether the file gave a shape: false when it
// cannot be opened or holds no "car1" that fits, and the icon is then empty.
ImageBuffer* renderCarIcon(std::string_view shapePath, std::int8_t paintJob, std::string_view dataFolder,
                           bool& shapeLoaded);
ImageBuffer* renderCarIcon(Renderer& r, std::string_view shapePath, std::int8_t paintJob, std::string_view dataFolder,
                           bool& shapeLoaded);

// The icon scene of the car drawn into a new 480 x 320 frame that the caller
// destroys (the icon maker's steps before the reduction); nullptr while no
// screen is open. shapeLoaded as for renderCarIcon.
ImageBuffer* renderCarFrame(Renderer& r, std::string_view shapePath, std::int8_t paintJob, std::string_view dataFolder,
                            bool& shapeLoaded);

// Reduces each 8 x 8 block of a 32-bit image of at least 480 x 320 to one
// pixel of a new 60 x 40 image: colour sums over 64, alpha 255 - 4 x key
// pixels (0 for a block of key pixels only). nullptr for a smaller source.
ImageBuffer* downsampleIcon(const ImageBuffer* source);
// The same, reading only the blocks that touch `drawn`: every pixel of the
// source outside it must be the key colour (as drawnArea of the renderer
// that drew it says).
ImageBuffer* downsampleIcon(const ImageBuffer* source, const PixelArea& drawn);
