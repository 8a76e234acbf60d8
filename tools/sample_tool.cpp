// The program `sample`: writes a sample game folder (invented cars, garages,
// a group and wrenbay.cfg) at the folder given on the command line.
#include <cstdio>

#include "tools/sample_cars.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample <folder>\n");
        return 2;
    }
    if (!writeSampleGameFolder(argv[1])) {
        std::fprintf(stderr, "sample: could not write the sample game folder at %s\n", argv[1]);
        return 1;
    }
    return 0;
}
