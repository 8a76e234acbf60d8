// Writing and reading run-length-encoded TGA files, ours against the stb
// libraries' TGA code: a 60 x 40 icon and a 1024 x 768 picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "image/tga.h"
#include "platform/platform.h"
#include "tools/scratch_folder.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_ONLY_TGA
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// The same pixels as our image (B, G, R, A in memory) and as stb's R, G, B, A rows.
struct Picture {
    ImageBuffer* image = nullptr;
    std::vector<std::uint8_t> rgba;
    std::string ourFile, stbFile;
};

std::filesystem::path benchFolder;

// An icon: a transparent key-colour background around a car-like body with
// flat shades; a picture: bands of flat colour with a noisy strip every few rows.
Picture makePicture(int width, int height, const std::string& name) {
    if (screenWidth() == 0) openScreen(64, 64);
    Picture p;
    p.image = createImage(width, height, std::nullopt, 32);
    const ImageInfo info = imageInfo(p.image);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Argb32 c;
            if (width <= 64) {
                const bool body = y > height / 4 && y < height - 6 && x > 4 && x < width - 5;
                const bool wheel = y >= height - 12 && (x % 30 > 8 && x % 30 < 16);
                c = wheel ? 0xFF202020 : body ? 0xFF000000u | static_cast<Argb32>(0xC00000 + (y / 4) * 0x000810) : 0x00FF00FF;
            } else if (y % 16 < 3) {
                noise = noise * 1103515245u + 12345u;
                c = 0xFF000000u | (noise >> 8);
            } else {
                c = 0xFF000000u | static_cast<Argb32>((x / 64) * 0x101010 + (y / 16) * 0x030201);
            }
            std::uint8_t* px = info.pixels + y * info.pitch + 4 * x;
            px[0] = static_cast<std::uint8_t>(c);
            px[1] = static_cast<std::uint8_t>(c >> 8);
            px[2] = static_cast<std::uint8_t>(c >> 16);
            px[3] = static_cast<std::uint8_t>(c >> 24);
            p.rgba.insert(p.rgba.end(), {px[2], px[1], px[0], px[3]});
        }
    }
    p.ourFile = (benchFolder / (name + "-ours.tga")).string();
    p.stbFile = (benchFolder / (name + "-stb.tga")).string();
    return p;
}

Picture& icon() {
    static Picture p = makePicture(60, 40, "icon");
    return p;
}
Picture& large() {
    static Picture p = makePicture(1024, 768, "picture");
    return p;
}

void writeOurs(benchmark::State& state, Picture& p) {
    for (auto _ : state) saveTga(p.ourFile, p.image);
    if (tgaErrorCode() != 0) state.SkipWithError(tgaErrorText().c_str());
}

void writeStb(benchmark::State& state, Picture& p) {
    const ImageInfo info = imageInfo(p.image);
    stbi_write_tga_with_rle = 1;
    for (auto _ : state) {
        if (!stbi_write_tga(p.stbFile.c_str(), info.width, info.height, 4, p.rgba.data())) state.SkipWithError("stb write");
    }
}

// Both read the same file, the one our writer made.
void readOurs(benchmark::State& state, Picture& p) {
    saveTga(p.ourFile, p.image);
    for (auto _ : state) {
        ImageBuffer* image = loadTga(p.ourFile);
        if (image == nullptr) state.SkipWithError(tgaErrorText().c_str());
        destroyImage(image);
    }
}

void readStb(benchmark::State& state, Picture& p) {
    saveTga(p.ourFile, p.image);
    for (auto _ : state) {
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load(p.ourFile.c_str(), &w, &h, &n, 4);
        if (pixels == nullptr) state.SkipWithError("stb read");
        stbi_image_free(pixels);
    }
}

void BM_WriteIcon_Ours(benchmark::State& s) { writeOurs(s, icon()); }
void BM_WriteIcon_Stb(benchmark::State& s) { writeStb(s, icon()); }
void BM_ReadIcon_Ours(benchmark::State& s) { readOurs(s, icon()); }
void BM_ReadIcon_Stb(benchmark::State& s) { readStb(s, icon()); }
void BM_WritePicture_Ours(benchmark::State& s) { writeOurs(s, large()); }
void BM_WritePicture_Stb(benchmark::State& s) { writeStb(s, large()); }
void BM_ReadPicture_Ours(benchmark::State& s) { readOurs(s, large()); }
void BM_ReadPicture_Stb(benchmark::State& s) { readStb(s, large()); }

}  // namespace

BENCHMARK(BM_WriteIcon_Ours);
BENCHMARK(BM_WriteIcon_Stb);
BENCHMARK(BM_ReadIcon_Ours);
BENCHMARK(BM_ReadIcon_Stb);
BENCHMARK(BM_WritePicture_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WritePicture_Stb)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPicture_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPicture_Stb)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    const ScratchFolder scratch("wrenbay-tga-bench-");
    benchFolder = scratch.root();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    destroyImage(icon().image);
    destroyImage(large().image);
    return 0;
}
