// A fixed-capacity unsigned integer for exact decimal <-> binary conversion
// (strtod and printf's floating-point formats). 4096 bits hold every step of
// converting a double or up to 780 significant decimal digits.
#pragma once

#include <stdint.h>

struct BigNumber {
    static constexpr int capacity = 128;  // 32-bit words
    uint32_t words[capacity];
    int length = 0;  // words in use, the highest non-zero

    explicit BigNumber(uint64_t value = 0);
    bool isZero() const { return length == 0; }
    int bitLength() const;
    bool bit(int index) const;
    // Whether any of the bits below `index` is set.
    bool anyBitBelow(int index) const;
    // Bits [index, index + 64) as one number.
    uint64_t bitsFrom(int index) const;

    void multiplyAdd(uint32_t factor, uint32_t addend = 0);
    void multiplyByPowerOfTen(int exponent);
    void shiftLeft(int bits);
    void shiftRightOne();
    // Divides in place, returning the remainder.
    uint32_t divide(uint32_t divisor);
    // Keeps the bits below `bits` and returns the number above them (< 2^32).
    uint32_t splitAt(int bits);
    void subtract(const BigNumber& other);  // other <= *this
};

int compare(const BigNumber& a, const BigNumber& b);
