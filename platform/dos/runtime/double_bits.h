// A double's bits and back, for the functions that work on the encoding.
#pragma once

#include <stdint.h>
#include <string.h>

inline uint64_t bitsOf(double x) {
    uint64_t b;
    memcpy(&b, &x, sizeof b);
    return b;
}

inline double fromBits(uint64_t b) {
    double x;
    memcpy(&x, &b, sizeof x);
    return x;
}
