// libFuzzer target for loadTga: any file gives an image or a code, never a
// crash, a sanitizer report or a file left open.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/fuzz_input_file.h"
#include "image/tga.h"
#include "platform/platform.h"
#include "tools/open_handles.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    check(openScreen(64, 64));  // the reader needs a screen to make images
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Big pictures are legal but only slow the search; the widest sides are
    // covered by the reader tests.
    if (size >= 16) {
        const long width = data[12] | (data[13] << 8), height = data[14] | (data[15] << 8);
        if (width * height > (1L << 16)) return 0;
    }
    const std::string inputPath = writeFuzzInput("input.tga", data, size);
    const int filesBefore = openHandleCount();
    for (const bool withPalette : {false, true}) {
        Palette palette(withPalette ? 3 * 200 : 0, 0);
        ImageBuffer* image = loadTga(inputPath, withPalette ? &palette : nullptr);
        check(openHandleCount() == filesBefore);
        check((image == nullptr) == (tgaErrorCode() != 0));
        check(palette.size() == (withPalette ? 3 * 200u : 0u));
        if (image != nullptr) {
            const ImageInfo info = imageInfo(image);
            check(info.width == (data[12] | (data[13] << 8)) && info.height == (data[14] | (data[15] << 8)));
            destroyImage(image);
        }
    }
    return 0;
}
