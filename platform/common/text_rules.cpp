// Byte-string rules shared by every subsystem.
#include "platform/common/text_rules.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

// Folds case, trims blanks, reads numbers and rounds, keeping no state between calls. Both number
// readers skip blanks, then try the "&" forms through readRadixNumber before they look for a sign
// and decimal digits. They stop at the first character that does not fit and ignore the rest, so
// "12abc" reads as 12 and no error is reported. addDigit holds whole values at a ceiling that the
// callers turn into the ends of long long.
std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first, which spares the two folded copies when they differ.
    return a.size() == b.size() && lowerCase(a) == lowerCase(b);
}

std::string trimBlanks(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && text[first] == ' ') ++first;
    while (last > first && text[last - 1] == ' ') --last;
    // For text of blanks alone, first has reached the end and last stops there too, which gives an
    // empty string.
    return std::string(text.substr(first, last - first));
}

namespace {

std::size_t skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    return i;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // 99 is above every radix used here, so a character that is no digit ends the loop in
    // readRadixNumber.
    return 99;
}

constexpr unsigned long long maxMagnitude = static_cast<unsigned long long>(std::numeric_limits<long long>::max());

// v * radix + digit, held just above the largest magnitude a long long takes,
// so a number of any length saturates instead of wrapping.
unsigned long long addDigit(unsigned long long v, int radix, int digit) {
    constexpr unsigned long long ceiling = maxMagnitude + 1;
    // Dividing the ceiling instead of multiplying v first keeps the product from wrapping. Once v
    // is at the ceiling, each further digit returns the ceiling again.
    if (v >= ceiling / static_cast<unsigned>(radix)) return ceiling;
    return std::min(v * static_cast<unsigned>(radix) + static_cast<unsigned>(digit), ceiling);
}

// "&H1F" and friends; true when the text at i is such a form.
bool readRadixNumber(std::string_view text, std::size_t i, long long& value) {
    if (i + 1 >= text.size() || text[i] != '&') return false;
    int radix = 0;
    switch (text[i + 1]) {
        case 'H':
        case 'h': radix = 16; break;
        case 'O':
        case 'o': radix = 8; break;
        case 'B':
        case 'b': radix = 2; break;
        default: return false;
    }
    unsigned long long v = 0;
    // The radix test also ends the number at a digit too large for it: "&O178" reads 1 and 7 and
    // gives 15. With no digits at all, "&H" still counts as this form and gives 0.
    for (i += 2; i < text.size() && digitValue(text[i]) < radix; ++i) v = addDigit(v, radix, digitValue(text[i]));
    value = v > maxMagnitude ? std::numeric_limits<long long>::max() : static_cast<long long>(v);
    return true;
}

}  // namespace

long long readWholeNumber(std::string_view text) {
    std::size_t i = skipBlanks(text);
    long long value = 0;
    // Tested before the sign, so a signed form such as "-&H10" is not read as hexadecimal and
    // gives 0.
    if (readRadixNumber(text, i, value)) return value;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    unsigned long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = addDigit(v, 10, text[i] - '0');
    // The ceiling is one above the largest long long, so it is replaced by the minimum here and is
    // not cast and negated.
    if (negative) return v > maxMagnitude ? std::numeric_limits<long long>::min() : -static_cast<long long>(v);
    return v > maxMagnitude ? std::numeric_limits<long long>::max() : static_cast<long long>(v);
}

double readRealNumber(std::string_view text) {
    std::size_t i = skipBlanks(text);
    long long radixValue = 0;
    if (readRadixNumber(text, i, radixValue)) return static_cast<double>(radixValue);
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) number += text[i];
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) number += text[i];
    }
    // At least one digit is needed before or after the point: ".5" and "5." are numbers, "." and
    // "-" give 0.
    if (!digits) return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        // D is rewritten as e, the form strtod knows: "1.5D2" becomes "1.5e2" and gives 150.
        std::string exponent = "e";
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        bool expDigits = false;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j, expDigits = true) exponent += text[j];
        // An exponent without digits is dropped whole, so "3e+" reads as 3.
        if (expDigits) number += exponent;
    }
    return std::strtod(number.c_str(), nullptr);
}

long long roundToInt(double value) {
    // Out-of-range values saturate: converting them as they are is undefined.
    // NaN by its bits: x87 emulators (DOSBox's among them) compare NaN as an
    // ordinary number, so the comparisons below would take it for huge.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    if ((bits & 0x7FF0000000000000ULL) == 0x7FF0000000000000ULL && (bits & 0x000FFFFFFFFFFFFFULL) != 0) return 0;
    // The limit lies a little below 2^63, about 9.223e18, so every value that passes both tests
    // fits the cast.
    if (value >= 9.2e18) return std::numeric_limits<long long>::max();
    if (value <= -9.2e18) return std::numeric_limits<long long>::min();
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<long long>(std::nearbyint(value));  // default mode: halves to even
}
