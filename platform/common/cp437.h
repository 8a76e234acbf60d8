// Code page 437 texts for the screen backends: typed Unicode text converted to
// the program's bytes, the bytes converted back for the system, and the key
// texts that pollKey returns for the keys that type no character.
#pragma once

#include <string>
#include <string_view>

// The printable code page 437 byte (32-126, 128-254) of a Unicode character,
// 0 when it has none. Control codes, 127 and 255 are never produced, so typed
// text cannot pose as Ctrl+letter, Enter or the ExtendedKey lead byte.
unsigned char unicodeToCp437(char32_t character);
// The Unicode character shown for a code page 437 byte (1-31 and 127 as their
// graphic symbols, 0 as 0).
char32_t cp437ToUnicode(unsigned char byte);
// UTF-8 text to code page 437 bytes; characters without a printable form and
// malformed sequences are dropped.
std::string utf8ToCp437(std::string_view text);
// Code page 437 bytes to UTF-8 (for window captions).
std::string cp437ToUtf8(std::string_view text);

// The keys that reach the program other than as typed characters.
enum class NamedKey { backspace, tab, enter, escape, up, down, left, right, home, end, del, closeButton };
// Its key text, as platform.h names them (keys::backspace .. keys::closeButton).
std::string namedKeyText(NamedKey key);
// Ctrl with a letter (either case) gives 1..26; "" for anything else.
std::string ctrlLetterText(char letter);
