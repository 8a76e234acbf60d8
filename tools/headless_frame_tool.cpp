// headless_frame OUTPUT.ppm: runs the car manager's start-up in the current
// folder on the headless screen and writes the first frame as a picture, for
// comparison with a screenshot of the real window.
#include <cstdio>
#include <memory>

#include "manager/main_loop.h"
#include "platform/headless/headless.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: headless_frame OUTPUT.ppm\n");
        return 2;
    }
    auto manager = std::make_unique<Manager>();
    if (!startManager(*manager)) return 1;
    return headlessSaveScreen(argv[1]) ? 0 : 1;
}
