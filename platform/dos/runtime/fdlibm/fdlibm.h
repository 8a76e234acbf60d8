/* What the fdlibm sources built from Debian's newlib-source need of newlib's
   own fdlibm.h: word access to doubles (x86 is little-endian) and the
   prototypes of the argument reduction and the kernels. */
#ifndef WRENBAY_FDLIBM_H
#define WRENBAY_FDLIBM_H

#include <math.h>
#include <stdint.h>

/* Lets the fdlibm code take a double apart into two 32-bit words and put it together again, by way
   of a union in the macros, and declares the functions its sources share. */
typedef int32_t __int32_t;
typedef uint32_t __uint32_t;

/* lsw comes first because x86 stores the low word at the lower address. 1.0 has msw 0x3FF00000 and
   lsw 0. */
typedef union {
    double value;
    struct {
        __uint32_t lsw;
        __uint32_t msw;
    } parts;
} ieee_double_shape_type;

#define EXTRACT_WORDS(ix0, ix1, d)   \
    do {                             \
        ieee_double_shape_type ew_u; \
        ew_u.value = (d);            \
        (ix0) = ew_u.parts.msw;      \
        (ix1) = ew_u.parts.lsw;      \
    } while (0)
/* The high word holds the sign, the exponent and the top 20 fraction bits, enough for most range
   checks. */
#define GET_HIGH_WORD(i, d)          \
    do {                             \
        ieee_double_shape_type gh_u; \
        gh_u.value = (d);            \
        (i) = gh_u.parts.msw;        \
    } while (0)
#define GET_LOW_WORD(i, d)           \
    do {                             \
        ieee_double_shape_type gl_u; \
        gl_u.value = (d);            \
        (i) = gl_u.parts.lsw;        \
    } while (0)
#define INSERT_WORDS(d, ix0, ix1)    \
    do {                             \
        ieee_double_shape_type iw_u; \
        iw_u.parts.msw = (ix0);      \
        iw_u.parts.lsw = (ix1);      \
        (d) = iw_u.value;            \
    } while (0)
/* Loads d first so that its low word survives; d must therefore be an initialized variable. */
#define SET_HIGH_WORD(d, v)          \
    do {                             \
        ieee_double_shape_type sh_u; \
        sh_u.value = (d);            \
        sh_u.parts.msw = (v);        \
        (d) = sh_u.value;            \
    } while (0)
#define SET_LOW_WORD(d, v)           \
    do {                             \
        ieee_double_shape_type sl_u; \
        sl_u.value = (d);            \
        sl_u.parts.lsw = (v);        \
        (d) = sl_u.value;            \
    } while (0)

/* y must have room for two doubles, the remainder and its tail, which the kernels take as x and y. */
__int32_t __ieee754_rem_pio2(double x, double* y);
double __kernel_sin(double x, double y, int iy);
double __kernel_cos(double x, double y);
int __kernel_rem_pio2(double* x, double* y, int e0, int nx, int prec, const __int32_t* ipio2);

#endif
