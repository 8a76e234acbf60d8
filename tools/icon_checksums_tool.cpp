// Writes the renderer's checksum table to standard output, from the source
// tree's top folder:
//     icon_checksums data/ > tests/render/icon_checksums.txt
// Run it only when a change of the pixels is meant: the tests compare the
// renderer with the table.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/icon_checksums.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_checksums DATAFOLDER (the folder of defmat.txt, with a trailing /)\n");
        return 2;
    }
    if (!openScreen(640, 480)) return 1;
    const std::vector<IconChecksum> checksums = renderIconChecksums(argv[1]);
    if (checksums.empty()) return 1;
    for (const IconChecksum& checksum : checksums) std::printf("%s\n", iconChecksumLine(checksum).c_str());
    return 0;
}
