// Writing and reading run-length-encoded TGA files, ours against the stb
// libraries' TGA code side by side in one run (the ratio of the medians): a
// 60 x 40 icon written to a new file in a folder of 300 icons (what the icon
// cache does), written over an existing file and read, and a 1024 x 768
// picture written and read.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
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
    if (screenWidth() == 0 && !openScreen(64, 64)) std::abort();  // without a screen there is no picture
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
                c = wheel  ? 0xFF202020
                    : body ? 0xFF000000u | static_cast<Argb32>(0xC00000 + (y / 4) * 0x000810)
                           : 0x00FF00FF;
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

bool writeStb(const std::string& file, const Picture& p) {
    const ImageInfo info = imageInfo(p.image);
    stbi_write_tga_with_rle = 1;
    return stbi_write_tga(file.c_str(), info.width, info.height, 4, p.rgba.data()) != 0;
}

// A fresh pair of names for each round, the previous round's files deleted,
// so that the folders keep their size and both writers always make a new
// file. Each writer has a folder of its own: the program keeps the names of
// its icon folder, and stb's files appearing there would make it list the
// folder again, which no icon pass sees.
void writeNewFiles(benchmark::State& state, Picture& p, const std::string& name) {
    static int round = 0;  // names stay fresh across the library's repeated runs
    std::string ours, stb;
    bool good = true;
    bench::sideBySide(
        state,
        [&] {
            if (!ours.empty()) (void)deleteFile(ours);  // the bench folder goes at the end anyway
            if (!stb.empty()) std::filesystem::remove(stb);
            ++round;
            ours = (benchFolder / "ours" / (name + "-" + std::to_string(round) + ".tga")).string();
            stb = (benchFolder / "stb" / (name + "-" + std::to_string(round) + ".tga")).string();
        },
        [&] { good = saveTga(ours, p.image) && good; }, [&] { good = writeStb(stb, p) && good; });
    (void)deleteFile(ours);
    std::filesystem::remove(stb);
    if (!good) state.SkipWithError("a write failed");
}

// What a file that never exists half-written costs at least: the icon's
// bytes written unnamed and linked into place with plain system calls.
bool writeUnnamedRaw(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    const std::string folder = std::filesystem::path(file).parent_path().string();
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool good = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    good = linkat(fd, "", AT_FDCWD, file.c_str(), AT_EMPTY_PATH) == 0 && good;
    return close(fd) == 0 && good;
}

void writeNewFilesRaw(benchmark::State& state, Picture& p) {
    const std::string sample = (benchFolder / "sample.tga").string();
    saveTga(sample, p.image);
    std::ifstream in(sample, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    static int round = 0;
    std::string raw, stb;
    bool good = true;
    bench::sideBySide(
        state,
        [&] {
            if (!raw.empty()) std::filesystem::remove(raw);
            if (!stb.empty()) std::filesystem::remove(stb);
            ++round;
            raw = (benchFolder / "raw" / ("icon-" + std::to_string(round) + ".tga")).string();
            stb = (benchFolder / "stb" / ("icon-" + std::to_string(round) + ".tga")).string();
        },
        [&] { good = writeUnnamedRaw(raw, bytes) && good; }, [&] { good = writeStb(stb, p) && good; });
    std::filesystem::remove(raw);
    std::filesystem::remove(stb);
    if (!good) state.SkipWithError("a write failed");
}

void replaceFiles(benchmark::State& state, Picture& p) {
    bool good = saveTga(p.ourFile, p.image) && writeStb(p.stbFile, p);
    bench::sideBySide(
        state, [] {}, [&] { good = saveTga(p.ourFile, p.image) && good; },
        [&] { good = writeStb(p.stbFile, p) && good; });
    if (!good) state.SkipWithError("a write failed");
}

// Both read the same file, the one our writer made.
void readFiles(benchmark::State& state, Picture& p) {
    saveTga(p.ourFile, p.image);
    bool good = true;
    bench::sideBySide(
        state, [] {},
        [&] {
            ImageBuffer* image = loadTga(p.ourFile);
            good = image != nullptr && good;
            destroyImage(image);
        },
        [&] {
            int w = 0, h = 0, n = 0;
            stbi_uc* pixels = stbi_load(p.ourFile.c_str(), &w, &h, &n, 4);
            good = pixels != nullptr && good;
            stbi_image_free(pixels);
        });
    if (!good) state.SkipWithError("a read failed");
}

// Icon folders as the icon cache keeps them: 300 icons already there.
void fillIconFolders() {
    static bool filled = false;
    if (filled) return;
    filled = true;
    for (const char* writer : {"ours", "stb", "raw"}) {
        std::filesystem::create_directories(benchFolder / writer);
        for (int i = 0; i < 300; ++i)
            saveTga((benchFolder / writer / ("c" + std::to_string(1000 + i) + ".tga")).string(), icon().image);
    }
}

void BM_WriteIconToANewFile_OursVsStb(benchmark::State& s) {
    fillIconFolders();
    writeNewFiles(s, icon(), "icon");
}
void BM_WriteIconUnnamedWithSystemCalls_VsStb(benchmark::State& s) {
    fillIconFolders();
    writeNewFilesRaw(s, icon());
}
void BM_ReplaceIcon_OursVsStb(benchmark::State& s) { replaceFiles(s, icon()); }
void BM_ReadIcon_OursVsStb(benchmark::State& s) { readFiles(s, icon()); }
void BM_WritePictureToANewFile_OursVsStb(benchmark::State& s) {
    fillIconFolders();
    writeNewFiles(s, large(), "picture");
}
void BM_ReadPicture_OursVsStb(benchmark::State& s) { readFiles(s, large()); }

}  // namespace

BENCHMARK(BM_WriteIconToANewFile_OursVsStb)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_WriteIconUnnamedWithSystemCalls_VsStb)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_ReplaceIcon_OursVsStb)->UseManualTime();
BENCHMARK(BM_ReadIcon_OursVsStb)->UseManualTime();
BENCHMARK(BM_WritePictureToANewFile_OursVsStb)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPicture_OursVsStb)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
