// The shape renderer's data model, constants and state: pools, tables, object
// lists, camera, view matrix, working arrays and the render target.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/platform.h"

// ---------------------------------------------------------------- constants

constexpr std::int16_t renderWidth = 480;
constexpr std::int16_t renderHeight = 320;
constexpr double farLimit = 5000;
constexpr double focalFactor = 0.3;
constexpr double nearPlane = 0.02;
// The game divided only deeper vertices; projectVertices divides from nearPlane
// on, so that no vertex of a triangle or line kept by clipNear stays undivided.
constexpr double minProjectDepth = 0.05;
constexpr double screenScale = 76800.0 / 23.0;
constexpr std::int16_t iconWidth = renderWidth / 8;
constexpr std::int16_t iconHeight = renderHeight / 8;

constexpr int vertexPoolCapacity = 100000;
constexpr int primitivePoolCapacity = 100000;
constexpr int shapeTableCapacity = 512;
constexpr int materialTableSize = 257;  // numbers 0 to 256
constexpr int fileMaterialCount = 129;  // 0 to 128 come from the material file
constexpr int objectListCapacity = 1000;
constexpr int viewerObjectCapacity = 30;
constexpr int workCapacity = 15000;  // workVertices and workPrimitives each
constexpr int shadeCount = 17;       // shades -8 to +8

constexpr std::uint8_t flagSet = 0xFF;

// ---------------------------------------------------------------- records

struct Vertex {
    double x = 0, y = 0, z = 0;
};

// Values of Primitive::type.
enum PrimitiveType : std::uint8_t {
    primitivePoint = 1,
    primitiveLine = 2,
    primitiveTriangle = 3,
    primitivePolygonFirst = 4,
    primitivePolygonLast = 10,
    primitiveSphere = 11,
    primitiveWheel = 12,
};

constexpr int maxVertexNumbers = 6;

struct Primitive {
    std::uint8_t type = 0;
    std::array<std::int32_t, maxVertexNumbers> vertexIndex{};  // [0] is vertex number 1
    std::int16_t frontMaterial = 0;
    std::int16_t backMaterial = 0;  // -1: one-sided
    std::int8_t layer = 0;
    std::int8_t shade = 0;         // -8 to +8
    std::uint8_t frontFacing = 0;  // 0 or flagSet
};

// Number of vertex numbers a primitive of this type carries.
int vertexNumbersOf(std::uint8_t type);

struct ShapeEntry {
    std::int32_t firstVertex = 0;
    std::int16_t vertexCount = 0;
    std::int32_t firstPrimitive = 0;
    std::int16_t primitiveCount = 0;
    double centre = 0;
};

enum MaterialPattern : std::uint8_t {
    patternSolid = 0,
    patternGrate = 1,
    patternIgrate = 2,
    patternGrill = 3,
    patternIgrill = 4,
    patternGlass = 5,
    patternIglass = 6,
    patternTrans = 7,
};

struct Material {
    std::array<Argb32, shadeCount> colour{};  // shade s at s + 8
    std::uint8_t pattern = patternSolid;
};

struct RenderObject {
    double x = 0, y = 0, z = 0;
    double distance = 0;
    double heading = 0;
    std::int16_t shape = 0;
};

struct ViewerObject {
    double x = 0, y = 0, z = 0;
    double distance = 0;
    double yaw = 0, pitch = 0, roll = 0;
    std::int16_t shape = 0;
    std::int16_t playerTag = 0;
};

// A rectangle of target pixels, edges included; empty while left > right.
struct PixelArea {
    int left = 0, top = 0, right = -1, bottom = -1;
};

struct Camera {
    double x = 0, y = 0, z = 0;
    double yaw = 0, pitch = 0, roll = 0;
};

// ---------------------------------------------------------------- state

// All of the renderer's tables; the 1-based ones keep entry 0 unused. About
// 7 MB: make one on the heap (std::make_unique<Renderer>()).
struct Renderer {
    std::array<Vertex, vertexPoolCapacity + 1> vertexPool{};
    std::int32_t vertexPoolCount = 0;
    std::array<Primitive, primitivePoolCapacity + 1> primitivePool{};
    std::int32_t primitivePoolCount = 0;
    std::array<ShapeEntry, shapeTableCapacity + 1> shapeTable{};
    std::int16_t shapeCount = 0;
    std::array<Material, materialTableSize> materialTable{};
    std::array<RenderObject, objectListCapacity + 1> objectList{};
    std::int16_t objectCount = 0;
    std::array<ViewerObject, viewerObjectCapacity + 1> viewerObjects{};
    std::int16_t viewerObjectCount = 0;
    std::array<Vertex, workCapacity + 1> workVertices{};
    std::int16_t workVertexCount = 0;
    std::array<Primitive, workCapacity + 1> workPrimitives{};
    std::int16_t workPrimitiveCount = 0;
    Camera camera;
    std::array<std::array<double, 3>, 3> viewMatrix{};  // [row][column], row by row
    ImageBuffer* renderTarget = nullptr;
    // Set while renderTarget is as createImage made it, filled with the key
    // colour and not drawn on: clearing it again would change no pixel.
    bool renderTargetUntouched = false;
    // Holds every pixel that drawPrimitives may have set since the last clear.
    PixelArea drawnArea;
    // The frame renderCarIcon draws icons in, kept from one icon to the next:
    // only the area the last icon drew in needs the key colour again.
    struct DestroyImage {
        void operator()(ImageBuffer* image) const { destroyImage(image); }
    };
    std::unique_ptr<ImageBuffer, DestroyImage> iconFrame;
    PixelArea iconFrameDrawn;  // what the last icon drew in iconFrame
};
