// Renders car icons and prints their pixels, built twice: for the host on
// the headless backend, and for the DOS program's runtime (x87 arithmetic)
// as an i386 Linux program, so scripts/test-dos-runtime can compare them.
// Usage: icon_dump DATA_FOLDER SHAPE_FILE...
#include <stdio.h>

#include "platform/platform.h"
#include "render/icon.h"

int main(int argc, char** argv) {
    if (argc < 3 || !openScreen(640, 480)) {
        fputs("usage: icon_dump DATA_FOLDER SHAPE_FILE...\n", stderr);
        return 2;
    }
    for (int i = 2; i < argc; ++i)
        for (int paintJob = 1; paintJob <= 4; ++paintJob) {
            ImageBuffer* icon = renderCarIcon(argv[i], static_cast<std::int8_t>(paintJob), argv[1]);
            const ImageInfo info = imageInfo(icon);
            printf("icon %s paint job %d: %d x %d\n", argv[i], paintJob, info.width, info.height);
            for (int y = 0; y < info.height; ++y) {
                for (int x = 0; x < info.width; ++x) printf("%08x", static_cast<unsigned>(getPixel(icon, x, y)));
                printf("\n");
            }
            destroyImage(icon);
        }
    return 0;
}
