// strtod: decimal and hexadecimal numbers, infinities and NaNs, correctly
// rounded (to nearest, ties to even) as glibc's, errno ERANGE as glibc sets
// it: on overflow, and when the result is subnormal or zero and inexact.
#include <ctype.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "platform/dos/runtime/big_number.h"
#include "platform/dos/runtime/double_bits.h"

namespace {

// Enough decimal digits that the ones dropped can only tip a result as a
// sticky bit: a halfway point between doubles has at most 767 significant digits.
constexpr int maxDigits = 780;

double signed_(bool negative, uint64_t magnitude) { return fromBits(magnitude | (negative ? 1ull << 63 : 0)); }

// The double nearest to (q + a fraction that is > 0 when `sticky`) * 2^e2, q > 0.
double nearest(bool negative, uint64_t q, int e2, bool sticky) {
    const int shiftUp = __builtin_clzll(q);
    q <<= shiftUp;
    e2 -= shiftUp;
    const int exponent = e2 + 63;  // of the leading bit
    if (exponent > 1023) {
        errno = ERANGE;
        return signed_(negative, 0x7FF0000000000000ull);
    }
    // Bits below the mantissa: 11 for a normal result, more for a subnormal one.
    const int drop = exponent >= -1022 ? 11 : 11 + (-1022 - exponent);
    uint64_t mantissa = drop < 64 ? q >> drop : 0;
    const bool half = drop <= 64 && (q >> (drop - 1) & 1);
    const bool rest = sticky || (drop >= 65 ? q != 0 : (q & ((1ull << (drop - 1)) - 1)) != 0);
    if (half && (rest || (mantissa & 1))) ++mantissa;
    if (exponent < -1022) {
        // The carry of a rounded-up subnormal lands in the exponent field by
        // itself. Underflow is reported as glibc does, for an inexact result
        // that is tiny after rounding: one that rounded to 53 bits with no
        // lower limit on the exponent would still be below the smallest normal.
        const bool roundsToNormal = exponent == -1023 && (q >> 11) == (1ull << 53) - 1 && (q >> 10 & 1);
        if ((half || rest) && !roundsToNormal) errno = ERANGE;
        return signed_(negative, mantissa);
    }
    uint64_t biased = static_cast<uint64_t>(exponent + 1023);
    if (mantissa >> 53) {
        mantissa >>= 1;
        ++biased;
    }
    if (biased >= 2047) {
        errno = ERANGE;
        return signed_(negative, 0x7FF0000000000000ull);
    }
    return signed_(negative, biased << 52 | (mantissa & ((1ull << 52) - 1)));
}

// The double nearest to digits * 10^exponent (plus a little when sticky).
double decimalValue(bool negative, const char* digits, int count, int exponent, bool sticky) {
    if (count + exponent > 310) {
        errno = ERANGE;
        return signed_(negative, 0x7FF0000000000000ull);
    }
    if (count + exponent < -330) {  // below half the smallest subnormal
        errno = ERANGE;
        return signed_(negative, 0);
    }
    BigNumber value;
    for (int i = 0; i < count; ++i) value.multiplyAdd(10, static_cast<uint32_t>(digits[i] - '0'));
    if (exponent >= 0) {
        value.multiplyByPowerOfTen(exponent);
        const int bits = value.bitLength();
        if (bits <= 64) return nearest(negative, value.bitsFrom(0), 0, sticky);
        return nearest(negative, value.bitsFrom(bits - 64), bits - 64, sticky || value.anyBitBelow(bits - 64));
    }
    // value / 10^-exponent, as a quotient of 63 or 64 bits and a remainder.
    BigNumber divisor(1);
    divisor.multiplyByPowerOfTen(-exponent);
    const int shift = 63 + divisor.bitLength() - value.bitLength();
    if (shift > 0) value.shiftLeft(shift);
    else divisor.shiftLeft(-shift);
    BigNumber step = divisor;
    step.shiftLeft(63);
    uint64_t quotient = 0;
    for (int i = 63; i >= 0; --i, step.shiftRightOne()) {
        if (compare(value, step) >= 0) {
            value.subtract(step);
            quotient |= 1ull << i;
        }
    }
    return nearest(negative, quotient, -shift, sticky || !value.isZero());
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool startsWithWord(const char* text, const char* word) {
    for (; *word; ++text, ++word)
        if (tolower(static_cast<unsigned char>(*text)) != *word) return false;
    return true;
}

// Reads a signed decimal exponent after 'e' or 'p'; false (nothing read) without digits.
bool readExponent(const char*& p, int& exponent) {
    const char* q = p;
    const bool negative = *q == '-';
    if (*q == '+' || *q == '-') ++q;
    if (!isdigit(static_cast<unsigned char>(*q))) return false;
    int value = 0;
    for (; isdigit(static_cast<unsigned char>(*q)); ++q)
        if (value < 100000) value = value * 10 + (*q - '0');  // far past any double; saturating
    exponent = negative ? -value : value;
    p = q;
    return true;
}

double hexValue(bool negative, const char*& p) {
    uint64_t q = 0;
    int e2 = 0, significant = 0;
    bool sticky = false, any = false;
    for (bool fraction = false;; ++p) {
        if (*p == '.' && !fraction) {
            fraction = true;
            continue;
        }
        const int d = hexDigit(*p);
        if (d < 0) break;
        any = true;
        if (significant < 16) {
            q = q << 4 | static_cast<uint64_t>(d);
            if (q) ++significant;
            if (fraction) e2 -= 4;
        } else {
            sticky |= d != 0;
            if (!fraction) e2 += 4;
        }
    }
    if (!any) return 0;  // the caller saw "0x" without digits
    int exponent = 0;
    const char* after = p;
    if ((*after == 'p' || *after == 'P') && readExponent(++after, exponent)) p = after;  // a 'p' needs digits
    if (!q) return signed_(negative, 0);
    return nearest(negative, q, e2 + exponent, sticky);
}

double nanValue(bool negative, const char*& p) {
    uint64_t payload = 0;
    if (*p == '(') {
        const char* close = p + 1;
        while (isalnum(static_cast<unsigned char>(*close)) || *close == '_') ++close;
        if (*close == ')') {
            // glibc reads the characters as a number (base as C source) and keeps it if it is one.
            char* end;
            const unsigned long long n = strtoull(p + 1, &end, 0);
            if (end == close) payload = n & ((1ull << 51) - 1);
            p = close + 1;
        }
    }
    return signed_(negative, 0x7FF8000000000000ull | payload);
}

}  // namespace

extern "C" double strtod(const char* __restrict text, char** __restrict end) noexcept {
    const char* p = text;
    while (isspace(static_cast<unsigned char>(*p))) ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    double result = 0;
    const char* after = text;  // no conversion
    if (startsWithWord(p, "inf")) {
        p += startsWithWord(p, "infinity") ? 8 : 3;
        result = signed_(negative, 0x7FF0000000000000ull);
        after = p;
    } else if (startsWithWord(p, "nan")) {
        p += 3;
        result = nanValue(negative, p);
        after = p;
    } else if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
               (hexDigit(p[2]) >= 0 || (p[2] == '.' && hexDigit(p[3]) >= 0))) {
        p += 2;
        result = hexValue(negative, p);
        after = p;
    } else {
        char digits[maxDigits];
        int count = 0, exponent = 0;
        bool sticky = false, any = false;
        for (bool fraction = false;; ++p) {
            if (*p == '.' && !fraction) {
                fraction = true;
                continue;
            }
            if (!isdigit(static_cast<unsigned char>(*p))) break;
            any = true;
            if (count == 0 && *p == '0') {
                if (fraction) --exponent;  // a leading zero after the point
            } else if (count < maxDigits) {
                digits[count++] = *p;
                if (fraction) --exponent;
            } else {
                sticky |= *p != '0';
                if (!fraction) ++exponent;
            }
        }
        if (any) {
            int written = 0;
            const char* q = p;
            if ((*q == 'e' || *q == 'E') && readExponent(++q, written)) p = q;
            exponent += written;
            // Trailing zeros carry no value; dropping them keeps the numbers small.
            while (count > 0 && digits[count - 1] == '0') {
                --count;
                ++exponent;
            }
            result = count ? decimalValue(negative, digits, count, exponent, sticky) : signed_(negative, 0);
            after = p;
        }
    }
    if (end) *end = const_cast<char*>(after);
    return result;
}

extern "C" double atof(const char* text) noexcept { return strtod(text, nullptr); }
