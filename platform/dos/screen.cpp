// The DOS screens: the main screen in a VBE mode, through its linear frame
// buffer or else its 64 KiB window, whose rows are converted from the 32-bit
// surface when they changed;
// the message screens in VGA modes 13h and 12h; the BIOS text mode; and the
// mouse pointer, which the program draws itself over the frame.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/common/backend.h"
#include "platform/common/text_colours.h"
#include "platform/common/window_rules.h"
#include "platform/dos/dos_services.h"
#include "platform/dos/dpmi.h"
#include "platform/dos/machine.h"
#include "platform/dos/screen_state.h"

namespace {

constexpr std::size_t controllerInfoOffset = 0x1000, modeInfoOffset = 0x1400;
constexpr std::uint32_t vgaMemory = 0xA0000;

// How a VBE mode keeps a pixel.
struct PixelFormat {
    int bytesPerPixel = 4;
    int redSize = 8, redShift = 16, greenSize = 8, greenShift = 8, blueSize = 8, blueShift = 0;
    bool plainArgb() const {
        return bytesPerPixel == 4 && redSize == 8 && redShift == 16 && greenSize == 8 && greenShift == 8 &&
               blueSize == 8 && blueShift == 0;
    }
};

struct ModeChoice {
    std::uint16_t number = 0;
    int width = 0, height = 0, pitch = 0, bitsPerPixel = 0;
    bool linear = true;                                                // else banked through window A
    std::uint32_t physical = 0;                                        // the linear frame buffer
    std::uint32_t windowSegment = 0, granularity = 0, windowSize = 0;  // window A, in bytes
    PixelFormat format;
};

enum class Shown { text, vbe, vga13, vga12 };

// Each channel's byte in a 16-bit mode's pixel.
struct SixteenBitTables {
    std::array<std::uint16_t, 256> red{}, green{}, blue{};
};

struct DosScreen {
    Shown shown = Shown::text;
    ModeChoice mode;
    SixteenBitTables sixteenBits;   // for a mode of 15 or 16 bits
    std::uint8_t* frame = nullptr;  // the mapped linear frame buffer
    std::uint32_t mappedLinear = 0;
    int bank = -1;              // the window's position, in granularity units
    bool linearAllowed = true;  // a test's limits on the modes chosen
    int mostBits = 32;
    std::vector<std::uint8_t> row;     // a row in the mode's format, on its way
    std::vector<Argb32> shadow;        // what the frame shows, the pointer aside
    int pointerX = -1, pointerY = -1;  // where the pointer is drawn, -1: nowhere
};
DosScreen screen;

// The pointer: an arrow, 'X' black, '.' white, ' ' the frame below.
constexpr int pointerWidth = 11, pointerHeight = 17;
constexpr const char* pointerShape[pointerHeight] = {"X          ", "XX         ", "X.X        ", "X..X       ",
                                                     "X...X      ", "X....X     ", "X.....X    ", "X......X   ",
                                                     "X.......X  ", "X........X ", "X.........X", "X......XXXX",
                                                     "X...X..X   ", "X..XX..X   ", "X.X  X..X  ", "XX   X..X  ",
                                                     "      XX   "};

std::uint32_t encode(const PixelFormat& format, Argb32 colour) {
    const std::uint32_t red = colour >> 16 & 0xFF, green = colour >> 8 & 0xFF, blue = colour & 0xFF;
    return (red >> (8 - format.redSize)) << format.redShift | (green >> (8 - format.greenSize)) << format.greenShift |
           (blue >> (8 - format.blueSize)) << format.blueShift;
}

void storeEncoded(std::uint8_t* at, int bytesPerPixel, std::uint32_t value) {
    switch (bytesPerPixel) {
        case 4: std::memcpy(at, &value, 4); break;
        case 3:
            at[0] = value & 0xFF;
            at[1] = value >> 8 & 0xFF;
            at[2] = value >> 16 & 0xFF;
            break;
        default: {
            const auto half = static_cast<std::uint16_t>(value);
            std::memcpy(at, &half, 2);
        }
    }
}

// Puts bytes at an offset of the video memory: straight into the linear
// frame buffer, or through window A, moved along as the offset needs.
void putFrameBytes(std::size_t offset, const std::uint8_t* bytes, std::size_t count) {
    const ModeChoice& mode = screen.mode;
    if (mode.linear) {
        std::memcpy(screen.frame + offset, bytes, count);
        return;
    }
    while (count > 0) {
        const int bank = static_cast<int>(offset / mode.granularity);
        const std::size_t within = offset % mode.granularity;
        if (bank != screen.bank) {
            RealModeRegisters r{};
            r.eax = 0x4F05;
            r.ebx = 0;  // set window A
            r.edx = static_cast<std::uint32_t>(bank);
            realInterrupt(0x10, r);
            screen.bank = bank;
        }
        const std::size_t piece = std::min(count, mode.windowSize - within);
        std::memcpy(static_cast<std::uint8_t*>(conventionalPointer(mode.windowSegment * 16)) + within, bytes, piece);
        offset += piece;
        bytes += piece;
        count -= piece;
    }
}

// Converts pixels [left, right] of the frame's row y from the shadow.
void writeSpan(int y, int left, int right) {
    const ModeChoice& mode = screen.mode;
    left = std::max(left, 0);
    right = std::min(right, mode.width - 1);
    if (y < 0 || y >= mode.height || left > right) return;
    const Argb32* from = screen.shadow.data() + static_cast<std::size_t>(y) * mode.width;
    const std::size_t offset = static_cast<std::size_t>(y) * mode.pitch;
    const PixelFormat& format = mode.format;
    const std::size_t bytes = static_cast<std::size_t>(right - left + 1) * format.bytesPerPixel;
    if (format.plainArgb()) {
        putFrameBytes(offset + left * 4, reinterpret_cast<const std::uint8_t*>(from + left), bytes);
        return;
    }
    screen.row.resize(bytes);
    std::uint8_t* to = screen.row.data();
    if (format.bytesPerPixel == 2) {
        // A table per channel: the shifts by the mode's sizes would cost more
        // than the copy for every pixel of every changed row.
        const auto convert = [](Argb32 colour) -> std::uint32_t {
            const SixteenBitTables& tables = screen.sixteenBits;
            return tables.red[colour >> 16 & 0xFF] | tables.green[colour >> 8 & 0xFF] | tables.blue[colour & 0xFF];
        };
        int x = left;
        for (; x < right; x += 2, to += 4) {  // two pixels to a store
            const std::uint32_t pair = convert(from[x]) | convert(from[x + 1]) << 16;
            std::memcpy(to, &pair, 4);
        }
        if (x == right) {
            const auto last = static_cast<std::uint16_t>(convert(from[x]));
            std::memcpy(to, &last, 2);
        }
    } else {
        for (int x = left; x <= right; ++x, to += format.bytesPerPixel)
            storeEncoded(to, format.bytesPerPixel, encode(format, from[x]));
    }
    putFrameBytes(offset + left * format.bytesPerPixel, screen.row.data(), bytes);
}

// Draws the pointer's pixels that lie on row y.
void drawPointerRow(int y) {
    const int row = y - screen.pointerY;
    if (screen.pointerX < 0 || row < 0 || row >= pointerHeight || y >= screen.mode.height) return;
    const PixelFormat& format = screen.mode.format;
    const std::size_t offset = static_cast<std::size_t>(y) * screen.mode.pitch;
    for (int column = 0; column < pointerWidth; ++column) {
        const int x = screen.pointerX + column;
        const char cell = pointerShape[row][column];
        if (cell == ' ' || x >= screen.mode.width) continue;
        std::uint8_t pixel[4];
        storeEncoded(pixel, format.bytesPerPixel, encode(format, cell == 'X' ? 0xFF000000 : 0xFFFFFFFF));
        putFrameBytes(offset + x * format.bytesPerPixel, pixel, static_cast<std::size_t>(format.bytesPerPixel));
    }
}

// The VBE mode of exactly this size with direct colour: one with a linear
// frame buffer before one with a window only, then the most bits per pixel;
// false when there is none.
bool findMode(int width, int height, ModeChoice& choice) {
    char* buffer = transferBuffer();
    std::memcpy(buffer + controllerInfoOffset, "VBE2", 4);
    RealModeRegisters r{};
    r.eax = 0x4F00;
    r.es = transferSegment();
    r.edi = controllerInfoOffset;
    r = realInterrupt(0x10, r);
    const std::uint8_t* info = reinterpret_cast<std::uint8_t*>(buffer + controllerInfoOffset);
    if ((r.eax & 0xFFFF) != 0x004F || std::memcmp(info, "VESA", 4) != 0 || (info[4] | info[5] << 8) < 0x200)
        return false;
    std::uint32_t listPointer;
    std::memcpy(&listPointer, info + 14, 4);
    // The list may lie in the info block itself, which the mode calls overwrite.
    std::vector<std::uint16_t> modes;
    const auto* list = static_cast<const std::uint16_t*>(
        conventionalPointer((listPointer >> 16) * 16 + (listPointer & 0xFFFF)));
    for (int n = 0; n < 512 && list[n] != 0xFFFF; ++n) modes.push_back(list[n]);
    bool found = false;
    for (const std::uint16_t number : modes) {
        r = {};
        r.eax = 0x4F01;
        r.ecx = number;
        r.es = transferSegment();
        r.edi = modeInfoOffset;
        r = realInterrupt(0x10, r);
        const std::uint8_t* m = reinterpret_cast<std::uint8_t*>(buffer + modeInfoOffset);
        const int attributes = m[0] | m[1] << 8;
        const int modeWidth = m[0x12] | m[0x13] << 8, modeHeight = m[0x14] | m[0x15] << 8;
        const int bits = m[0x19];
        // Attributes: 01h supported, 10h graphics, 40h no window, 80h linear
        // frame buffer; window A's own: 01h there, 04h writable.
        const bool linear = (attributes & 0x80) && screen.linearAllowed;
        const bool windowed = !(attributes & 0x40) && (m[2] & 0x05) == 0x05 && (m[4] | m[5] << 8) != 0;
        const bool usable = (r.eax & 0xFFFF) == 0x004F && (attributes & 0x11) == 0x11 && m[0x1B] == 6 &&
                            (linear || windowed) && (bits == 15 || bits == 16 || bits == 24 || bits == 32) &&
                            bits <= screen.mostBits;
        if (!usable || modeWidth != width || modeHeight != height) continue;
        if (found && (choice.linear > linear || (choice.linear == linear && bits <= choice.bitsPerPixel))) continue;
        found = true;
        choice.linear = linear;
        choice.windowSegment = static_cast<std::uint32_t>(m[8] | m[9] << 8);
        choice.granularity = static_cast<std::uint32_t>(m[4] | m[5] << 8) * 1024;
        choice.windowSize = static_cast<std::uint32_t>(m[6] | m[7] << 8) * 1024;
        choice.number = number;
        choice.width = modeWidth;
        choice.height = modeHeight;
        choice.pitch = m[0x10] | m[0x11] << 8;
        choice.bitsPerPixel = bits;
        std::memcpy(&choice.physical, m + 0x28, 4);
        choice.format = PixelFormat{(bits + 7) / 8, m[0x1F], m[0x20], m[0x21], m[0x22], m[0x23], m[0x24]};
    }
    return found && choice.pitch >= width * choice.format.bytesPerPixel;
}

void unmapFrame() {
    if (screen.mappedLinear) dpmiFreePhysicalMapping(screen.mappedLinear);
    screen.mappedLinear = 0;
    screen.frame = nullptr;
}

void setBiosMode(std::uint8_t mode) {
    RealModeRegisters r{};
    r.eax = mode;
    realInterrupt(0x10, r);
    noteVideoModeChanged();
}

// The first 16 DAC colours (and, in mode 12h, the 16 palette registers
// pointing at them) become the standard text colours.
void setTextColourPalette(bool paletteRegisters) {
    if (paletteRegisters) {
        for (int index = 0; index < vgaTextColourCount; ++index) {
            RealModeRegisters r{};
            r.eax = 0x1000;
            r.ebx = static_cast<std::uint32_t>(index << 8 | index);
            realInterrupt(0x10, r);
        }
    }
    for (int index = 0; index < vgaTextColourCount; ++index) {
        const Argb32 colour = vgaTextColour(index);
        outPort(0x3C8, static_cast<std::uint8_t>(index));
        for (const int shift : {16, 8, 0}) outPort(0x3C9, static_cast<std::uint8_t>((colour >> shift & 0xFF) >> 2));
    }
}

// The text colour nearest to an Argb32 pixel.
std::uint8_t textColourIndex(Argb32 colour) {
    static Argb32 lastColour = 0;
    static std::uint8_t lastIndex = 0;
    if (colour == lastColour) return lastIndex;
    int best = 0;
    long bestDistance = -1;
    for (int index = 0; index < vgaTextColourCount; ++index) {
        const Argb32 candidate = vgaTextColour(index);
        long distance = 0;
        for (const int shift : {16, 8, 0}) {
            const long d = static_cast<long>(colour >> shift & 0xFF) - static_cast<long>(candidate >> shift & 0xFF);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    lastColour = colour;
    lastIndex = static_cast<std::uint8_t>(best);
    return lastIndex;
}

void presentVga13(const ImageBuffer& surface) {
    auto* memory = static_cast<std::uint8_t*>(conventionalPointer(vgaMemory));
    for (int y = 0; y < std::min(surface.height, 200); ++y) {
        const auto* row = reinterpret_cast<const Argb32*>(surface.pixels + static_cast<std::size_t>(y) * surface.pitch);
        for (int x = 0; x < std::min(surface.width, 320); ++x) memory[y * 320 + x] = textColourIndex(row[x]);
    }
}

void presentVga12(const ImageBuffer& surface) {
    auto* memory = static_cast<std::uint8_t*>(conventionalPointer(vgaMemory));
    std::uint8_t planes[4][80];
    for (int y = 0; y < std::min(surface.height, 480); ++y) {
        const auto* row = reinterpret_cast<const Argb32*>(surface.pixels + static_cast<std::size_t>(y) * surface.pitch);
        std::memset(planes, 0, sizeof planes);
        for (int x = 0; x < std::min(surface.width, 640); ++x) {
            const std::uint8_t index = textColourIndex(row[x]);
            for (int plane = 0; plane < 4; ++plane)
                if (index >> plane & 1) planes[plane][x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        for (int plane = 0; plane < 4; ++plane) {
            // Sequencer map mask: this row's bytes go to one plane.
            outPortWord(0x3C4, static_cast<std::uint16_t>((1 << plane) << 8 | 2));
            std::memcpy(memory + y * 80, planes[plane], 80);
        }
    }
    outPortWord(0x3C4, 0x0F02);
}

void presentVbe(const ImageBuffer& surface) {
    const ModeChoice& mode = screen.mode;
    if (surface.width != mode.width || surface.height != mode.height) return;
    // The shadow starts as the cleared video memory, black and zero.
    auto* shadow = reinterpret_cast<std::uint8_t*>(screen.shadow.data());
    for (const RowSpan& span : copyChangedRows(surface, shadow, static_cast<std::ptrdiff_t>(mode.width) * 4)) {
        for (int y = span.first; y < span.first + span.count; ++y) {
            writeSpan(y, 0, mode.width - 1);
            drawPointerRow(y);
        }
    }
}

}  // namespace

bool backendOpenScreen(int width, int height) {
    ModeChoice choice;
    if (!findMode(width, height, choice)) return false;
    RealModeRegisters r{};
    r.eax = 0x4F02;
    r.ebx = choice.number | (choice.linear ? 0x4000u : 0);  // 4000h: with the linear frame buffer
    r = realInterrupt(0x10, r);
    if ((r.eax & 0xFFFF) != 0x004F) return false;
    noteVideoModeChanged();
    unmapFrame();
    screen.bank = -1;
    if (choice.linear) {
        std::uint32_t linear = 0;
        if (dpmiMapPhysical(choice.physical, static_cast<std::uint32_t>(choice.pitch) * choice.height, &linear) != 0) {
            restoreTextMode();
            screen.shown = Shown::text;
            return false;
        }
        screen.mappedLinear = linear;
        screen.frame = static_cast<std::uint8_t*>(conventionalPointer(linear));
    }
    screen.mode = choice;
    for (int value = 0; value < 256; ++value) {
        const auto level = static_cast<Argb32>(value);
        screen.sixteenBits.red[value] = static_cast<std::uint16_t>(encode(choice.format, level << 16));
        screen.sixteenBits.green[value] = static_cast<std::uint16_t>(encode(choice.format, level << 8));
        screen.sixteenBits.blue[value] = static_cast<std::uint16_t>(encode(choice.format, level));
    }
    screen.shadow.assign(static_cast<std::size_t>(width) * height, 0);
    screen.pointerX = screen.pointerY = -1;
    screen.shown = Shown::vbe;
    takeMachine();
    return true;
}

bool backendOpenMessageScreen(int width, int height) {
    unmapFrame();
    screen.pointerX = screen.pointerY = -1;
    if (width <= 0 || height <= 0) {
        restoreTextMode();
        screen.shown = Shown::text;
        return false;
    }
    const bool small = width <= 320;
    setBiosMode(small ? 0x13 : 0x12);
    setTextColourPalette(!small);
    screen.shown = small ? Shown::vga13 : Shown::vga12;
    takeMachine();
    return true;
}

void backendSetCaption(std::string_view) {}  // a DOS screen has no caption

void backendPresent(const ImageBuffer& surface) {
    if (surface.bytesPerPixel != 4 || !surface.pixels) return;
    switch (screen.shown) {
        case Shown::vbe: presentVbe(surface); break;
        case Shown::vga13: presentVga13(surface); break;
        case Shown::vga12: presentVga12(surface); break;
        case Shown::text: break;
    }
}

bool mainScreenShown() { return screen.shown == Shown::vbe; }

void limitScreenModes(bool linearFrame, int mostBitsPerPixel) {
    screen.linearAllowed = linearFrame;
    screen.mostBits = mostBitsPerPixel;
}

void showPointerAt(int x, int y) {
    if (screen.shown != Shown::vbe || (x == screen.pointerX && y == screen.pointerY)) return;
    const int oldX = screen.pointerX, oldY = screen.pointerY;
    screen.pointerX = screen.pointerY = -1;
    if (oldX >= 0)
        for (int row = oldY; row < oldY + pointerHeight; ++row) writeSpan(row, oldX, oldX + pointerWidth - 1);
    screen.pointerX = x;
    screen.pointerY = y;
    if (x >= 0)
        for (int row = y; row < y + pointerHeight; ++row) drawPointerRow(row);
}
