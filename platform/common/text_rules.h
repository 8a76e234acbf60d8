// Byte-string rules shared by every subsystem: case folding of A-Z only,
// trimming of blanks only, the number reading of the configuration and shape
// files, and rounding halves to even.
#pragma once

#include <string>
#include <string_view>

std::string lowerCase(std::string_view text);
std::string upperCase(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// Removes only the blank (byte 32) at both ends.
std::string trimBlanks(std::string_view text);
// Blanks skipped, then an optional sign and decimal digits, or "&H", "&O",
// "&B" and hexadecimal, octal or binary digits; 0 when none. Numbers beyond
// the range of long long saturate at its ends.
long long readWholeNumber(std::string_view text);
// As above, plus a fraction after a point and an exponent with E or D.
double readRealNumber(std::string_view text);
// Nearest whole number, halves to the even neighbour.
long long roundToInt(double value);
