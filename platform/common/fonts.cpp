// The glyph rows of the built-in fonts.
#include "platform/common/font_tables.h"
#include "platform/platform.h"

const std::uint8_t* glyph8x16(std::uint8_t character) { return font8x16[character]; }

const std::uint8_t* glyph8x8(std::uint8_t character) { return font8x8[character]; }
