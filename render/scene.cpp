// One frame: the objects ordered far to near, the view matrix from the camera,
// the cleared target and every near-enough object through the pipeline.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "render/pipeline.h"

namespace {

// Draws one frame from the object lists and the camera. Both lists are first put in order from far
// to near, so nearer objects are painted over farther ones, and the distances written then also
// decide what is skipped. The camera's rotations are set up once; each object then selects its
// shape, turns it and passes through the shared stages of drawPlacedShape. Viewer objects are
// drawn after the whole objectList, whatever their distance.
double shapeCentre(const Renderer& r, std::int16_t shape) {
    return shape >= 1 && shape <= r.shapeCount ? r.shapeTable[shape].centre : 0.0;
}

// Writes each record's distance, then a selection sort, farthest first.
template <typename Object>
void sortByDistance(const Renderer& r, Object* list, int count) {
    const Camera& c = r.camera;
    for (int i = 1; i <= count; ++i) {
        Object& o = list[i];
        // The distance is a sum of absolute differences, not a straight line: 3 along x and 4
        // along y give 7. Height is measured to the middle of the shape.
        o.distance = std::fabs(o.x - c.x) + std::fabs(o.y - c.y) + std::fabs((o.z - c.z) + shapeCentre(r, o.shape));
    }
    for (int i = 1; i <= count; ++i) {
        int best = i;
        // Starting from 0 with a strict comparison, equal distances keep the first one found, and
        // a rest of zeros is left in place.
        double bestDistance = 0.0;
        for (int j = i; j <= count; ++j)
            if (list[j].distance > bestDistance) {
                best = j;
                bestDistance = list[j].distance;
            }
        if (best != i) std::swap(list[i], list[best]);
    }
}

bool drawable(const Renderer& r, double distance, std::int16_t shape) {
    return !(distance > farLimit) && shape >= 1 && shape <= r.shapeCount;
}

// The stages from the translation on, for an object placed at (x, y, z).
void drawPlacedShape(Renderer& r, double x, double y, double z) {
    translateVertices(r, x - r.camera.x, y - r.camera.y, z - r.camera.z);
    applyViewMatrix(r);
    clipNear(r);
    projectVertices(r);
    toScreen(r);
    cullBackFaces(r);
    clipScreen(r);
    sortPrimitives(r);
    drawPrimitives(r);
}

}  // namespace

void sortObjects(Renderer& r) {
    sortByDistance(r, r.objectList.data(), r.objectCount);
    sortByDistance(r, r.viewerObjects.data(), r.viewerObjectCount);
}

void clearTarget(Renderer& r) {
    r.drawnArea = {};
    // A target still marked untouched is not cleared; the mark is used up, so the next call does
    // clear.
    if (r.renderTargetUntouched) {
        r.renderTargetUntouched = false;
        return;
    }
    const ImageInfo info = imageInfo(r.renderTarget);
    const ClipBounds clip = currentClip();
    // The direct fill below writes to memory without regard to the clip area, so it is used only
    // when that area and the image cover the full render size.
    const bool wholeTarget = clip.left <= 0 && clip.top <= 0 && clip.right >= renderWidth - 1 &&
                             clip.bottom >= renderHeight - 1 && info.width >= renderWidth &&
                             info.height >= renderHeight;
    if (info.bytesPerPixel != 4 || !wholeTarget) {
        fillBox(r.renderTarget, 0, 0, renderWidth - 1, renderHeight - 1, keyColour);
        return;
    }
    // One row filled, then copied to the others.
    auto* first = reinterpret_cast<std::uint32_t*>(info.pixels);
    std::fill(first, first + renderWidth, keyColour);
    for (int y = 1; y < renderHeight; ++y)
        std::memcpy(info.pixels + static_cast<std::ptrdiff_t>(y) * info.pitch, first, renderWidth * sizeof(Argb32));
}

void renderScene(Renderer& r) {
    sortObjects(r);
    lockScreen();
    resetViewMatrix(r);
    // The camera's turns are undone: negated angles, in the reverse of the roll, pitch, yaw order
    // used for viewer objects below.
    rotateZ(r, -r.camera.yaw, flagSet);
    rotateX(r, -r.camera.pitch, flagSet);
    rotateY(r, -r.camera.roll, flagSet);
    clearTarget(r);
    const int objects = r.objectCount;
    for (int i = 1; i <= objects; ++i) {
        const RenderObject& o = r.objectList[i];
        if (!drawable(r, o.distance, o.shape)) continue;
        selectShape(r, o.shape);
        rotateZ(r, o.heading, 0);
        drawPlacedShape(r, o.x, o.y, o.z);
    }
    const int viewers = r.viewerObjectCount;
    for (int j = 1; j <= viewers; ++j) {
        const ViewerObject& o = r.viewerObjects[j];
        if (!drawable(r, o.distance, o.shape)) continue;
        selectShape(r, o.shape);
        rotateY(r, o.roll, 0);
        rotateX(r, o.pitch, 0);
        rotateZ(r, o.yaw, 0);
        drawPlacedShape(r, o.x, o.y, o.z);
    }
    unlockScreen();
}
