// The math functions the program uses besides fdlibm's sine and cosine:
// square root by the FPU (correctly rounded at the FPU's double precision),
// the rounding functions by the bits of the number, so they are exact.
#include <math.h>
#include <stdint.h>

#include "platform/dos/runtime/double_bits.h"

namespace {

int exponentOf(uint64_t b) { return static_cast<int>(b >> 52 & 0x7FF) - 1023; }

constexpr uint64_t signBit = 1ull << 63;
const uint64_t one = 0x3FF0000000000000ull;

// Rounds |x| >= 1 with fraction bits toward zero or away from it.
double roundFraction(uint64_t b, int exponent, bool away) {
    const uint64_t fraction = (1ull << (52 - exponent)) - 1;
    if (!(b & fraction)) return fromBits(b);
    if (away) b += fraction;  // carries into the integer part (and the exponent)
    return fromBits(b & ~fraction);
}

// floor (downward) and ceil (upward).
double integerToward(double x, bool upward) {
    const uint64_t b = bitsOf(x);
    const int e = exponentOf(b);
    if (e >= 52) return x;  // integral, infinite or NaN
    const bool negative = b & signBit;
    if (e < 0) {
        if ((b << 1) == 0) return x;  // zeros keep their sign
        return upward ? (negative ? -0.0 : 1.0) : (negative ? -1.0 : 0.0);
    }
    return roundFraction(b, e, negative != upward);
}

}  // namespace

extern "C" {

double sqrt(double x) noexcept {
    double root;
    __asm__("fsqrt" : "=t"(root) : "0"(x));
    return root;
}

double fabs(double x) noexcept { return fromBits(bitsOf(x) & ~signBit); }

double trunc(double x) noexcept {
    const uint64_t b = bitsOf(x);
    const int e = exponentOf(b);
    if (e >= 52) return x;  // integral, infinite or NaN
    if (e < 0) return fromBits(b & signBit);
    return roundFraction(b, e, false);
}

double floor(double x) noexcept { return integerToward(x, false); }

double ceil(double x) noexcept { return integerToward(x, true); }

double round(double x) noexcept {
    uint64_t b = bitsOf(x);
    const int e = exponentOf(b);
    if (e >= 52) return x;
    if (e < -1) return fromBits(b & signBit);
    if (e == -1) return fromBits((b & signBit) | one);  // 0.5 <= |x| < 1: halves away from zero
    b += 1ull << (51 - e);                              // adds a half
    return fromBits(b & ~((1ull << (52 - e)) - 1));
}

double rint(double x) noexcept {
    // In the FPU's rounding mode, which the program leaves at to nearest, ties to even.
    double r;
    __asm__("frndint" : "=t"(r) : "0"(x));
    return r;
}

double nearbyint(double x) noexcept { return rint(x); }

// The quiet NaN; the payload text is not read.
double nan(const char*) noexcept { return __builtin_nan(""); }

}  // extern "C"
