// The fixed-capacity unsigned integer of the number conversions. Sizes are
// bounded by the callers (digits kept, exponent ranges), so overflowing the
// capacity is a fault of the runtime itself and stops the program.
#include "platform/dos/runtime/big_number.h"

#include "platform/dos/runtime/fatal.h"

namespace {

// Keeps a number as 32-bit words, lowest first, and does schoolbook arithmetic on it in place.
// Words at or above length hold stale values, so grow clears those it brings into use. The
// operations end in trim, which drops high zero words: bitLength and compare rely on a non-zero
// top word, and zero is length 0.
void grow(BigNumber& n, int length) {
    if (length > BigNumber::capacity) runtimeFatal("number conversion", "capacity exceeded");
    for (int i = n.length; i < length; ++i) n.words[i] = 0;
    n.length = length;
}

void trim(BigNumber& n) {
    while (n.length > 0 && n.words[n.length - 1] == 0) --n.length;
}

}  // namespace

BigNumber::BigNumber(uint64_t value) {
    words[0] = static_cast<uint32_t>(value);
    words[1] = static_cast<uint32_t>(value >> 32);
    length = 2;
    // 5 is stored as the words 5 and 0, then cut to length 1.
    trim(*this);
}

// The zero case is split off because __builtin_clz is undefined for 0. The words 0, 1 (2^32) give
// 64 - 31 = 33.
int BigNumber::bitLength() const { return length ? length * 32 - __builtin_clz(words[length - 1]) : 0; }

bool BigNumber::bit(int index) const {
    return index >= 0 && index / 32 < length && (words[index / 32] >> (index % 32) & 1);
}

bool BigNumber::anyBitBelow(int index) const {
    if (index <= 0) return false;
    // For index 40 this checks word 0 whole, then the low 8 bits of word 1.
    const int whole = index / 32 < length ? index / 32 : length;
    for (int i = 0; i < whole; ++i)
        if (words[i]) return true;
    return whole < length && index % 32 && (words[whole] & ((1u << (index % 32)) - 1));
}

uint64_t BigNumber::bitsFrom(int index) const {
    uint64_t result = 0;
    // Positions outside the number read as 0, so a negative index shifts left: bitsFrom(-3) of 5
    // is 40.
    for (int i = 63; i >= 0; --i) result = result << 1 | (bit(index + i) ? 1 : 0);
    return result;
}

void BigNumber::multiplyAdd(uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (int i = 0; i < length; ++i) {
        // Cannot overflow: (2^32 - 1)^2 + 2^32 - 1 is still below 2^64.
        const uint64_t product = static_cast<uint64_t>(words[i]) * factor + carry;
        words[i] = static_cast<uint32_t>(product);
        carry = product >> 32;
    }
    // This also gives zero its first word, as the loop then has nothing to do and the addend is
    // the carry.
    if (carry) {
        grow(*this, length + 1);
        words[length - 1] = static_cast<uint32_t>(carry);
    }
    trim(*this);
}

void BigNumber::multiplyByPowerOfTen(int exponent) {
    static constexpr uint32_t powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    // 10^9 is the largest power of ten in 32 bits; exponent 20 takes two such steps, then 100.
    for (; exponent >= 9; exponent -= 9) multiplyAdd(powers[9]);
    if (exponent > 0) multiplyAdd(powers[exponent]);
}

void BigNumber::shiftLeft(int bits) {
    if (isZero() || bits <= 0) return;
    const int wordsShift = bits / 32, bitShift = bits % 32;
    const int oldLength = length;
    grow(*this, length + wordsShift + 1);
    // Goes from the top down, because the source words lie at or below the one being written.
    for (int i = oldLength; i >= 0; --i) {
        const uint32_t high = i < oldLength ? words[i] : 0;
        const uint32_t low = i > 0 ? words[i - 1] : 0;
        // A whole-word shift is a case of its own, since shifting a 32-bit value by 32 is
        // undefined.
        const uint32_t value = bitShift ? (high << bitShift | low >> (32 - bitShift)) : high;
        words[i + wordsShift] = value;
    }
    for (int i = 0; i < wordsShift; ++i) words[i] = 0;
    trim(*this);
}

void BigNumber::shiftRightOne() {
    for (int i = 0; i < length; ++i) words[i] = words[i] >> 1 | (i + 1 < length ? words[i + 1] << 31 : 0);
    trim(*this);
}

uint32_t BigNumber::divide(uint32_t divisor) {
    uint64_t remainder = 0;
    for (int i = length - 1; i >= 0; --i) {
        // The remainder is below the divisor, so the quotient fits in one word.
        const uint64_t part = remainder << 32 | words[i];
        words[i] = static_cast<uint32_t>(part / divisor);
        remainder = part % divisor;
    }
    trim(*this);
    return static_cast<uint32_t>(remainder);
}

uint32_t BigNumber::splitAt(int bits) {
    // Must be read before the words above the cut are dropped.
    const uint32_t high = static_cast<uint32_t>(bitsFrom(bits));
    const int whole = bits / 32;
    if (whole < length) {
        if (bits % 32) {
            words[whole] &= (1u << (bits % 32)) - 1;
            length = whole + 1;
        } else {
            length = whole;
        }
    }
    trim(*this);
    return high;
}

void BigNumber::subtract(const BigNumber& other) {
    int64_t borrow = 0;
    for (int i = 0; i < length; ++i) {
        const int64_t difference = static_cast<int64_t>(words[i]) - (i < other.length ? other.words[i] : 0) - borrow;
        borrow = difference < 0;
        // 0 - 1 gives -1, stored as 2^32 - 1 with a borrow of 1.
        words[i] = static_cast<uint32_t>(difference + (borrow << 32));
    }
    trim(*this);
}

int compare(const BigNumber& a, const BigNumber& b) {
    if (a.length != b.length) return a.length < b.length ? -1 : 1;
    for (int i = a.length - 1; i >= 0; --i)
        if (a.words[i] != b.words[i]) return a.words[i] < b.words[i] ? -1 : 1;
    return 0;
}
