// Integer conversions (strtol and its family, atoi) and arithmetic (abs, div).
#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>

namespace {

// Turns digits into numbers and does the small integer arithmetic of the C library. The string
// conversions run in two layers: parse reads sign, prefix and digits into an unsigned magnitude
// capped at a limit, and parseSigned or parseUnsigned fits that magnitude to the result type.
// Errors travel through errno, so the order in which the layers set and read it matters. The
// exported functions only choose the type, its limits and the base.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // Larger than the highest base, 36, so this character ends the digit loop in parse whatever
    // the base.
    return 99;
}

// The magnitude of the number at `text`, saturated at `limit` (ERANGE past
// it); `negative` tells whether a minus sign came first.
unsigned long long parse(const char* text, char** end, int base, unsigned long long limit, bool& negative) {
    const char* p = text;
    negative = false;
    // Set before anything can fail, so a bad base or a text without digits reports that nothing
    // was consumed.
    if (end) *end = const_cast<char*>(text);
    if (base < 0 || base == 1 || base > 36) {
        errno = EINVAL;
        return 0;
    }
    while (isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // "0x" counts as a prefix only when a hexadecimal digit follows; else the 0 is the number.
    if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digitValue(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        // The leading 0 is not skipped: it is read as an octal digit, so "0" alone still counts as
        // a number and "010" gives 8.
        base = p[0] == '0' ? 8 : 10;
    }
    unsigned long long value = 0;
    bool any = false, overflow = false;
    for (int d; (d = digitValue(*p)) < base; ++p) {
        any = true;
        // Tests before multiplying, so value never passes limit. With limit 2147483648, base 10
        // and value 214748364, the digit 8 is accepted, but 9 gives (2147483648 - 9) / 10 =
        // 214748363 and overflows. The loop goes on after an overflow so that end lands behind the
        // whole number.
        if (value > (limit - static_cast<unsigned>(d)) / static_cast<unsigned>(base)) overflow = true;
        else value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
    if (!any) return 0;
    if (end) *end = const_cast<char*>(p);
    if (overflow) {
        errno = ERANGE;
        return limit;
    }
    return value;
}

template <typename T>
T parseSigned(const char* text, char** end, int base, T min, T max) {
    bool negative;
    // One more than max, so that the magnitude of min fits. With a 32-bit long, "-2147483648"
    // reaches the limit without an error, while "2147483648" reaches it too and is turned into
    // ERANGE and max below.
    const unsigned long long limit = static_cast<unsigned long long>(max) + 1;  // |min|
    const unsigned long long magnitude = parse(text, end, base, limit, negative);
    if (!negative && magnitude == limit) {
        errno = ERANGE;
        return max;
    }
    // min is returned by name because its magnitude does not fit in T and could not be cast and
    // then negated.
    if (negative) return magnitude == limit ? min : -static_cast<T>(magnitude);
    return static_cast<T>(magnitude);
}

template <typename T>
T parseUnsigned(const char* text, char** end, int base, T max) {
    bool negative;
    // The magnitude max is also a valid result, so only errno can tell an overflow. It is cleared
    // for the call, and the caller's value is put back when parse reports nothing.
    const int saved = errno;
    errno = 0;
    const unsigned long long magnitude = parse(text, end, base, max, negative);
    if (errno == ERANGE) return max;
    errno = errno ? errno : saved;
    // As C says: a minus sign negates the value in the unsigned type.
    return negative ? static_cast<T>(0 - static_cast<T>(magnitude)) : static_cast<T>(magnitude);
}

}  // namespace

extern "C" {

long strtol(const char* __restrict text, char** __restrict end, int base) noexcept {
    return parseSigned<long>(text, end, base, LONG_MIN, LONG_MAX);
}
long long strtoll(const char* __restrict text, char** __restrict end, int base) noexcept {
    return parseSigned<long long>(text, end, base, LLONG_MIN, LLONG_MAX);
}
unsigned long strtoul(const char* __restrict text, char** __restrict end, int base) noexcept {
    return parseUnsigned<unsigned long>(text, end, base, ULONG_MAX);
}
unsigned long long strtoull(const char* __restrict text, char** __restrict end, int base) noexcept {
    return parseUnsigned<unsigned long long>(text, end, base, ULLONG_MAX);
}

int atoi(const char* text) noexcept { return static_cast<int>(strtol(text, nullptr, 10)); }
long atol(const char* text) noexcept { return strtol(text, nullptr, 10); }
long long atoll(const char* text) noexcept { return strtoll(text, nullptr, 10); }

int abs(int value) noexcept { return value < 0 ? -value : value; }
long labs(long value) noexcept { return value < 0 ? -value : value; }
long long llabs(long long value) noexcept { return value < 0 ? -value : value; }

// Division truncates toward zero and the remainder takes the numerator's sign: -7 by 2 gives -3
// and -1.
div_t div(int numerator, int denominator) noexcept { return {numerator / denominator, numerator % denominator}; }
ldiv_t ldiv(long numerator, long denominator) noexcept { return {numerator / denominator, numerator % denominator}; }
lldiv_t lldiv(long long numerator, long long denominator) noexcept {
    return {numerator / denominator, numerator % denominator};
}

}  // extern "C"
