// The 16 standard VGA text colours.
#include "platform/common/text_colours.h"

#include <array>

namespace {

// Turns a text colour index into an opaque colour through a fixed table.
constexpr std::array<Argb32, vgaTextColourCount> vgaColours = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

}  // namespace

// The mask keeps the index inside the table: 17 reads entry 1.
Argb32 vgaTextColour(int index) { return vgaColours[static_cast<std::size_t>(index & (vgaTextColourCount - 1))]; }
