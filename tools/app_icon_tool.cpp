// app_icon: draws the Windows program's icon, a side view of a generated car
// made by the program's own renderer, and writes it as an .ico file with
// 16, 32, 48 and 256 pixel images (PNG inside, as Windows reads them).
//
//   app_icon DEFMAT.TXT OUTPUT.ICO
//
// Its output is committed as platform/win32/wrenbay.ico; app_icon_tests checks
// that the committed file is what the tool makes now.
#include <cstdio>
#include <memory>
#include <string>

#include "tools/app_icon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: app_icon DEFMAT.TXT OUTPUT.ICO\n");
        return 2;
    }
    const std::string icon = makeAppIcon(argv[1]);
    if (icon.empty()) {
        std::fprintf(stderr, "app_icon: the car could not be drawn\n");
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    const bool written = out && std::fwrite(icon.data(), 1, icon.size(), out) == icon.size();
    if (out && std::fclose(out) != 0) return 1;
    return written ? 0 : 1;
}
