// Typed text to code page 437 and back, and the key texts of the screen backends.
#include <gtest/gtest.h>

#include <string>

#include "platform/common/cp437.h"

namespace {

// Checks the conversion of typed UTF-8 to code page 437 bytes and back, and the byte strings that
// stand for named keys and Ctrl+letter. The tests run over tables that pair an input with its
// expected bytes, built by bytes() from plain numbers. No state is shared, so the tests run in any
// order. Together they hold one rule: a typed character gives a printable byte or nothing, so
// control codes and the lead byte 255 can come only from keys.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) out += static_cast<char>(v);
    return out;
}

}  // namespace

TEST(Cp437, TypedUtf8BecomesCodePageBytes) {
    // Some literals are split in two because a hex escape takes in each hex digit that follows it:
    // unsplit, the b after \xAC would become part of the escape.
    const struct {
        const char* utf8;
        std::string expected;
    } cases[] = {
        {"abc XYZ ~", "abc XYZ ~"},
        {"\xC3\xA9", bytes({130})},                       // é
        {"\xC3\x87\xC3\xBC", bytes({128, 129})},          // Ç ü
        {"\xC3\x9F\xCE\xB1", bytes({225, 224})},          // ß α
        {"\xE2\x82\xA7", bytes({158})},                   // peseta sign
        {"\xE2\x96\x88\xE2\x96\x91", bytes({219, 176})},  // full block, light shade
        {"\xC2\xB2\xE2\x96\xA0", bytes({253, 254})},      // ², black square
        {"a\xE2\x82\xAC"
         "b",
         "ab"},                    // € has no form: dropped
        {"\xF0\x9F\x98\x80", ""},  // emoji dropped
    };
    for (const auto& [utf8, expected] : cases) EXPECT_EQ(utf8ToCp437(utf8), expected) << utf8;
}

// Typed text must never pose as a control key or as the ExtendedKey lead.
TEST(Cp437, TypedTextNeverGivesControlBytesOrTheLeadByte) {
    const struct {
        const char* utf8;
        const char* what;
    } cases[] = {
        {"\xE2\x98\xBA", "smiley, glyph 1 (Ctrl+A)"},   {"\xE2\x80\xBC", "double exclamation, glyph 19 (Ctrl+S)"},
        {"\xE2\x97\x84", "pointer, glyph 17 (Ctrl+Q)"}, {"\xE2\x8C\x82", "house, glyph 127"},
        {"\xC2\xA0", "no-break space, glyph 255"},      {"\r\t\x1B\x7F", "control characters"},
    };
    for (const auto& [utf8, what] : cases) EXPECT_EQ(utf8ToCp437(utf8), "") << what;
    // Tries all 65536 values, the surrogates among them. The result 0 means "no form"; anything
    // else must lie in 32..254 and not be 127.
    for (char32_t c = 0; c < 0x10000; ++c) {
        const unsigned char byte = unicodeToCp437(c);
        ASSERT_TRUE(byte == 0 || (byte >= 32 && byte != 127 && byte != 255))
            << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

TEST(Cp437, MalformedUtf8IsDroppedAndTheRestKept) {
    // A bad sequence must not swallow the character after it: in E2 96 C3 A9, the C3 ends the cut
    // form and starts é, byte 130. The overlong C0 AF would decode to 0x2F, and F5 80 80 80 to
    // 0x140000.
    const struct {
        std::string utf8;
        std::string expected;
    } cases[] = {
        {"a\xC3", "a"},  // cut short at the end
        {"\xC3"
         "b",
         "b"},  // lead without continuation
        {"\x80"
         "c",
         "c"},  // lone continuation byte
        {"\xC0\xAF"
         "d",
         "d"},  // overlong "/"
        {"\xED\xA0\x80"
         "e",
         "e"},  // surrogate
        {"\xF5\x80\x80\x80"
         "f",
         "f"},  // beyond U+10FFFF
        {"\xE2\x96"
         "\xC3\xA9",
         bytes({130})},  // cut three-byte form, then é
    };
    for (const auto& [utf8, expected] : cases) EXPECT_EQ(utf8ToCp437(utf8), expected);
}

// Every printable byte survives the trip through UTF-8 and back.
TEST(Cp437, EveryPrintableByteRoundTrips) {
    for (int byte = 32; byte < 255; ++byte) {
        // 127 is left out, and the loop ends at 254, because typed text never yields 127 or 255;
        // neither could come back.
        if (byte == 127) continue;
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(utf8ToCp437(cp437ToUtf8(one)), one) << byte;
    }
    EXPECT_EQ(cp437ToUtf8("Wrenbay 1.2"), "Wrenbay 1.2");
    EXPECT_EQ(cp437ToUtf8(bytes({130, 219})), "\xC3\xA9\xE2\x96\x88");
    // Glyphs 7 and 127 convert in this direction only: the typed-text direction refuses both
    // numbers.
    EXPECT_EQ(static_cast<unsigned>(cp437ToUnicode(7)), 0x2022u);
    EXPECT_EQ(static_cast<unsigned>(cp437ToUnicode(127)), 0x2302u);
}

TEST(Cp437, NamedKeysGiveTheirTexts) {
    const struct {
        NamedKey key;
        std::string text;
    } cases[] = {
        {NamedKey::backspace, bytes({8})},   {NamedKey::tab, bytes({9})},
        {NamedKey::enter, bytes({13})},      {NamedKey::escape, bytes({27})},
        {NamedKey::up, bytes({255, 'H'})},   {NamedKey::down, bytes({255, 'P'})},
        {NamedKey::left, bytes({255, 'K'})}, {NamedKey::right, bytes({255, 'M'})},
        {NamedKey::home, bytes({255, 'G'})}, {NamedKey::end, bytes({255, 'O'})},
        {NamedKey::del, bytes({255, 'S'})},  {NamedKey::closeButton, bytes({255, 'k'})},
    };
    // Cursor and editing keys give two bytes, 255 and a letter, so up is 255 'H'; the first four
    // keys give one control code.
    for (const auto& [key, text] : cases) EXPECT_EQ(namedKeyText(key), text) << static_cast<int>(key);
}

TEST(Cp437, CtrlLettersGiveOneToTwentySix) {
    const struct {
        char letter;
        std::string text;
    } cases[] = {
        {'a', bytes({1})},  {'A', bytes({1})},  {'d', bytes({4})}, {'q', bytes({17})},
        {'S', bytes({19})}, {'z', bytes({26})}, {'1', ""},         {'[', ""},
        {'@', ""},          {'`', ""},          {'{', ""},
    };
    // Both letter cases give the same code. The signs @ [ ` { sit directly before and after A..Z
    // and a..z, so they catch a range that is one too wide.
    for (const auto& [letter, text] : cases) EXPECT_EQ(ctrlLetterText(letter), text) << letter;
}
