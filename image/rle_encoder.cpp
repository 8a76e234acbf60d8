// The TGA run-length encoder, one state machine for every pixel size.
#include "image/rle_encoder.h"

#include <cstddef>

#include "image/tga_format.h"

namespace {

constexpr int maxPacketPixels = 128;

struct Index8 {
    using Value = std::uint8_t;
    static constexpr int inBytes = 1;
    static constexpr int outBytes = 1;
    static Value load(const std::uint8_t* p) { return *p; }
    static std::uint8_t* put(std::uint8_t* out, Value v) {
        *out++ = v;
        return out;
    }
};

struct Rgb565As1555 {
    using Value = std::uint16_t;
    static constexpr int inBytes = 2;
    static constexpr int outBytes = 2;
    static Value load(const std::uint8_t* p) { return static_cast<Value>(p[0] | (p[1] << 8)); }
    static std::uint8_t* put(std::uint8_t* out, Value v) {
        const std::uint16_t w = tga::rgb565To1555(v);
        *out++ = static_cast<std::uint8_t>(w);
        *out++ = static_cast<std::uint8_t>(w >> 8);
        return out;
    }
};

template <int bytes>
struct Argb32As {
    using Value = std::uint32_t;
    static constexpr int inBytes = 4;
    static constexpr int outBytes = bytes;
    static Value load(const std::uint8_t* p) {
        return static_cast<Value>(p[0]) | (static_cast<Value>(p[1]) << 8) | (static_cast<Value>(p[2]) << 16) |
               (static_cast<Value>(p[3]) << 24);
    }
    static std::uint8_t* put(std::uint8_t* out, Value v) {
        for (int b = 0; b < bytes; ++b) *out++ = static_cast<std::uint8_t>(v >> (8 * b));
        return out;
    }
};

// The encoder's start, run and literal states; each loop below is one packet.
template <typename Kind>
void encodeRowAs(const std::uint8_t* row, int width, std::vector<std::uint8_t>& out) {
    if (width <= 0) return;
    const std::size_t before = out.size();
    // At worst every pixel costs a header byte and its value.
    out.resize(before + static_cast<std::size_t>(width) * (Kind::outBytes + 1));
    std::uint8_t* o = out.data() + before;
    auto at = [row](int i) { return Kind::load(row + static_cast<std::ptrdiff_t>(i) * Kind::inBytes); };

    int i = 0;
    while (i < width) {
        const typename Kind::Value v = at(i);
        if (i == width - 1) {  // a last pixel left over: a one-pixel literal
            *o++ = 0;
            o = Kind::put(o, v);
            break;
        }
        int j = 0;
        if (at(i + 1) == v) {
            // A run ends at the row's end, at a differing pixel, or after 128 pixels.
            while (i < width && j < maxPacketPixels && at(i) == v) {
                ++j;
                ++i;
            }
            *o++ = static_cast<std::uint8_t>(j + 127);
            o = Kind::put(o, v);
        } else {
            // A literal ends at the row's end, before a pixel that equals its
            // successor (it begins a run), or after 128 pixels.
            while (i < width && !(i != width - 1 && at(i) == at(i + 1)) && j < maxPacketPixels) {
                ++j;
                ++i;
            }
            *o++ = static_cast<std::uint8_t>(j - 1);
            for (int k = i - j; k < i; ++k) o = Kind::put(o, at(k));
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

}  // namespace

std::size_t maxEncodedRowSize(int width, TgaPixelOutput output) {
    if (width <= 0) return 0;
    int valueBytes = 4;
    switch (output) {
        case TgaPixelOutput::index8: valueBytes = 1; break;
        case TgaPixelOutput::rgb565As1555: valueBytes = 2; break;
        case TgaPixelOutput::argb32AsBgr: valueBytes = 3; break;
        case TgaPixelOutput::argb32AsBgra: valueBytes = 4; break;
    }
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(valueBytes + 1);
}

void encodeRow(const std::uint8_t* row, int width, TgaPixelOutput output, std::vector<std::uint8_t>& out) {
    switch (output) {
        case TgaPixelOutput::index8: encodeRowAs<Index8>(row, width, out); break;
        case TgaPixelOutput::rgb565As1555: encodeRowAs<Rgb565As1555>(row, width, out); break;
        case TgaPixelOutput::argb32AsBgr: encodeRowAs<Argb32As<3>>(row, width, out); break;
        case TgaPixelOutput::argb32AsBgra: encodeRowAs<Argb32As<4>>(row, width, out); break;
    }
}
