// The headless screen hooks: an in-memory surface only, with the caption, the
// presents, the screen mode and the printed lines kept for tests.
#include <cstdio>

#include "platform/common/backend.h"
#include "platform/common/text_rules.h"
#include "platform/headless/headless_state.h"

namespace {

// Printing "a" without a new line and then "b" with one keeps the single line "ab"; the next text
// starts another. The grid and the plain text screen each have their own open line, so output to
// one never joins the other's.
void keepText(std::string_view text, bool newLine, bool plainText) {
    KeptLines& kept = plainText ? headlessState().plainLines : headlessState().gridLines;
    if (kept.lastOpen && !kept.lines.empty()) kept.lines.back().append(text);
    else kept.lines.emplace_back(text);
    kept.lastOpen = !newLine;
}

// Registered when the program starts, so even a test that never resets sees its lines.
const bool textKept = [] {
    setTextObserver(keepText);
    return true;
}();

// With an item size of 1, fwrite returns the number of bytes written, so a short write compares
// unequal and gives false.
bool writeAll(std::FILE* file, const void* data, std::size_t size) { return std::fwrite(data, 1, size, file) == size; }

}  // namespace

// The state is built on the first call, so code that runs during static initialization, in
// whatever order, can already use it.
HeadlessState& headlessState() {
    static HeadlessState state;
    return state;
}

bool backendOpenScreen(int width, int height) {
    HeadlessState& state = headlessState();
    // A failure here leaves the recorded screen mode as it was, unlike backendOpenMessageScreen,
    // which falls back to plain text.
    if (state.failScreens || width <= 0 || height <= 0) return false;
    state.screen = HeadlessScreen::main;
    return true;
}

bool backendOpenMessageScreen(int width, int height) {
    HeadlessState& state = headlessState();
    if (state.failScreens || width <= 0 || height <= 0) {
        state.screen = HeadlessScreen::plainText;
        return false;
    }
    // Only the width decides: 320 or less counts as the small mode, anything wider as the large
    // one.
    state.screen = width <= 320 ? HeadlessScreen::vga320x200 : HeadlessScreen::vga640x480;
    return true;
}

void backendSetCaption(std::string_view text) { headlessState().caption = std::string(text); }

void backendPresent(const ImageBuffer&) { ++headlessState().presentCount; }

void headlessReset() {
    (void)textKept;
    // The modules' resets run before the backend's state is replaced, so anything they change in
    // that state is wiped as well.
    runStateResets();
    resetCommonState();
    // Set again after the common reset, so that lines are kept whichever observer was in place
    // before.
    setTextObserver(keepText);
    // Assigned in place: references handed out by headlessGridLines and headlessPlainLines stay
    // valid but now show empty lists. A failure set with headlessFailScreens ends here too.
    headlessState() = HeadlessState{};
}

void headlessFailScreens(bool fail) { headlessState().failScreens = fail; }

std::string headlessCaption() { return headlessState().caption; }

int headlessPresentCount() { return headlessState().presentCount; }

HeadlessScreen headlessScreen() { return headlessState().screen; }

const std::vector<std::string>& headlessGridLines() { return headlessState().gridLines.lines; }

const std::vector<std::string>& headlessPlainLines() { return headlessState().plainLines.lines; }

bool headlessSaveScreen(const std::string& path) {
    // Checked before the file is opened, so that a call without a screen neither creates nor
    // truncates one.
    const ImageBuffer* surface = screenSurface();
    if (!surface) return false;
    // The length test must come first, since size() - 4 would wrap round for a shorter path.
    // Letter case does not matter: ".TGA" counts too.
    const bool tga = path.size() >= 4 && lowerCase(path.substr(path.size() - 4)) == ".tga";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = true;
    const int width = surface->width, height = surface->height;
    if (tga) {
        // Uncompressed true colour, 32 bits, top-left origin.
        const unsigned char header[18] = {0,
                                          0,
                                          2,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          static_cast<unsigned char>(width),
                                          static_cast<unsigned char>(width >> 8),
                                          static_cast<unsigned char>(height),
                                          static_cast<unsigned char>(height >> 8),
                                          32,
                                          0x28};
        // The header holds each size low byte first, 640 as 0x80 0x02.
        ok = writeAll(file, header, sizeof header);
        // Rows go out one by one because the pitch may exceed the pixels' bytes: a width of 322
        // needs 1288 bytes, but its pitch is 1296. The pixels already lie in memory as B, G, R, A,
        // the order TGA stores, so no conversion is needed.
        for (int y = 0; ok && y < height; ++y)
            ok = writeAll(file, surface->pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                          static_cast<std::size_t>(width) * 4);
    } else {
        const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
        ok = writeAll(file, header.data(), header.size());
        std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
        for (int y = 0; ok && y < height; ++y) {
            const std::uint8_t* p = surface->pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch;
            for (int x = 0; x < width; ++x) {
                // PPM wants red first and has no alpha, so bytes 2, 1 and 0 of each pixel are
                // taken and byte 3 is dropped.
                row[3 * x] = p[4 * x + 2];
                row[3 * x + 1] = p[4 * x + 1];
                row[3 * x + 2] = p[4 * x];
            }
            ok = writeAll(file, row.data(), row.size());
        }
    }
    // fclose stands first so that the file is closed even after a failed write; its result counts
    // because buffered bytes may reach the disk only then. A file that failed part-way is left
    // behind.
    return std::fclose(file) == 0 && ok;
}
