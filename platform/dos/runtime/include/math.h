/* Mathematics of the DOS program's C library. Every C99 function is declared
   (libstdc++'s <cmath> names them all); the runtime defines those the
   program uses, double precision results matching glibc's. */
#ifndef WRENBAY_MATH_H
#define WRENBAY_MATH_H

#include "_wrenbay_cdefs.h"

/* x87 arithmetic evaluates in long double (FLT_EVAL_METHOD 2). */
typedef long double float_t;
/* Has to stay in step with float_t and the evaluation method: intermediate results carry long
   double precision and are rounded again when stored in a double. */
typedef long double double_t;

/* The builtins are constant expressions, so these can initialise static objects and need no
   function from the runtime. */
#define HUGE_VAL (__builtin_huge_val())
#define HUGE_VALF (__builtin_huge_valf())
#define HUGE_VALL (__builtin_huge_vall())
/* INFINITY and NAN have type float; widening them to double or long double keeps them infinite or
   not a number. */
#define INFINITY (__builtin_inff())
#define NAN (__builtin_nanf(""))

/* The five classes only need distinct values. Their numeric order is not the order in which
   fpclassify hands them to the builtin. */
#define FP_NAN 0
#define FP_INFINITE 1
#define FP_ZERO 2
#define FP_SUBNORMAL 3
#define FP_NORMAL 4
/* Written as a subtraction because 2147483648 does not fit an int, so the direct literal would
   have a wider type. Zero and NaN share this result, so a caller of ilogb that must tell them
   apart has to test the argument itself. */
#define FP_ILOGB0 (-2147483647 - 1)
#define FP_ILOGBNAN (-2147483647 - 1)

/* Bit flags, to be tested with &. math_errhandling & MATH_ERRNO is 2 & 1, which is 0: callers are
   told to look at the floating-point exception flags and not at errno after a mathematical error. */
#define MATH_ERRNO 1
#define MATH_ERREXCEPT 2
#define math_errhandling MATH_ERREXCEPT

/* The builtin returns one of its first five arguments, in the fixed order NaN, infinite, normal,
   subnormal, zero. For x = 0.0 it picks the fifth, FP_ZERO, so the macro yields 2; swapping two
   arguments would silently misname classes. */
#define fpclassify(x) __builtin_fpclassify(FP_NAN, FP_INFINITE, FP_NORMAL, FP_SUBNORMAL, FP_ZERO, x)
/* As macros over type-generic builtins these classify the argument in its own type. Converting
   first could change the answer: a long double of 1e400 is finite, but becomes infinite as a
   double. */
#define isfinite(x) __builtin_isfinite(x)
#define isinf(x) __builtin_isinf(x)
#define isnan(x) __builtin_isnan(x)
#define isnormal(x) __builtin_isnormal(x)
/* Reads the sign itself, so it is nonzero for -0.0, where x < 0 is false. Test the result against
   zero, not against 1. */
#define signbit(x) __builtin_signbit(x)
/* These comparisons give 0 when either operand is NaN and, unlike the < and > operators, do not
   raise the invalid exception for a quiet NaN. */
#define isgreater(x, y) __builtin_isgreater(x, y)
#define isgreaterequal(x, y) __builtin_isgreaterequal(x, y)
#define isless(x, y) __builtin_isless(x, y)
#define islessequal(x, y) __builtin_islessequal(x, y)
/* Not the same as x != y: with a NaN operand this is 0 while != is 1. */
#define islessgreater(x, y) __builtin_islessgreater(x, y)
#define isunordered(x, y) __builtin_isunordered(x, y)

/* Each macro below declares a double function, a float one with suffix f and a long double one
   with suffix l: WRENBAY_MATH_1(sin) yields sin, sinf and sinl. WRENBAY_MATH_TO fixes the result
   type for all three, as for ilogb, which returns int whatever its argument. The macros are
   undefined after use; the functions after that point have signatures that do not fit them and are
   written out. */
WRENBAY_BEGIN_C

#define WRENBAY_MATH_1(name)                                                            \
    double name(double x) WRENBAY_NOTHROW;                                              \
    float name##f(float x) WRENBAY_NOTHROW;                                             \
    long double name##l(long double x) WRENBAY_NOTHROW;
#define WRENBAY_MATH_2(name)                                                            \
    double name(double x, double y) WRENBAY_NOTHROW;                                    \
    float name##f(float x, float y) WRENBAY_NOTHROW;                                    \
    long double name##l(long double x, long double y) WRENBAY_NOTHROW;
#define WRENBAY_MATH_TO(result, name)                                                   \
    result name(double x) WRENBAY_NOTHROW;                                              \
    result name##f(float x) WRENBAY_NOTHROW;                                            \
    result name##l(long double x) WRENBAY_NOTHROW;

WRENBAY_MATH_1(acos) WRENBAY_MATH_1(asin) WRENBAY_MATH_1(atan) WRENBAY_MATH_2(atan2)
WRENBAY_MATH_1(cos) WRENBAY_MATH_1(sin) WRENBAY_MATH_1(tan)
WRENBAY_MATH_1(acosh) WRENBAY_MATH_1(asinh) WRENBAY_MATH_1(atanh)
WRENBAY_MATH_1(cosh) WRENBAY_MATH_1(sinh) WRENBAY_MATH_1(tanh)
WRENBAY_MATH_1(exp) WRENBAY_MATH_1(exp2) WRENBAY_MATH_1(expm1)
WRENBAY_MATH_1(log) WRENBAY_MATH_1(log10) WRENBAY_MATH_1(log1p) WRENBAY_MATH_1(log2) WRENBAY_MATH_1(logb)
WRENBAY_MATH_TO(int, ilogb)
WRENBAY_MATH_1(fabs) WRENBAY_MATH_1(cbrt) WRENBAY_MATH_2(hypot) WRENBAY_MATH_2(pow) WRENBAY_MATH_1(sqrt)
WRENBAY_MATH_1(erf) WRENBAY_MATH_1(erfc) WRENBAY_MATH_1(lgamma) WRENBAY_MATH_1(tgamma)
WRENBAY_MATH_1(ceil) WRENBAY_MATH_1(floor) WRENBAY_MATH_1(nearbyint) WRENBAY_MATH_1(rint)
WRENBAY_MATH_1(round) WRENBAY_MATH_1(trunc)
WRENBAY_MATH_TO(long, lrint) WRENBAY_MATH_TO(long long, llrint)
WRENBAY_MATH_TO(long, lround) WRENBAY_MATH_TO(long long, llround)
WRENBAY_MATH_2(fmod) WRENBAY_MATH_2(remainder) WRENBAY_MATH_2(copysign) WRENBAY_MATH_2(nextafter)
WRENBAY_MATH_2(fdim) WRENBAY_MATH_2(fmax) WRENBAY_MATH_2(fmin)

#undef WRENBAY_MATH_1
#undef WRENBAY_MATH_2
#undef WRENBAY_MATH_TO

double frexp(double x, int* exponent) WRENBAY_NOTHROW;
float frexpf(float x, int* exponent) WRENBAY_NOTHROW;
long double frexpl(long double x, int* exponent) WRENBAY_NOTHROW;
/* Inverse of frexp: 8.0 splits into 0.5 and exponent 4, and ldexp(0.5, 4) gives 8.0 back. */
double ldexp(double x, int exponent) WRENBAY_NOTHROW;
float ldexpf(float x, int exponent) WRENBAY_NOTHROW;
long double ldexpl(long double x, int exponent) WRENBAY_NOTHROW;
double scalbn(double x, int exponent) WRENBAY_NOTHROW;
float scalbnf(float x, int exponent) WRENBAY_NOTHROW;
long double scalbnl(long double x, int exponent) WRENBAY_NOTHROW;
double scalbln(double x, long exponent) WRENBAY_NOTHROW;
float scalblnf(float x, long exponent) WRENBAY_NOTHROW;
long double scalblnl(long double x, long exponent) WRENBAY_NOTHROW;
/* Both parts keep the sign of x: -2.5 gives a whole part of -2.0 and returns -0.5. The pointer's
   type follows the suffix, so each variant needs its own kind of variable. */
double modf(double x, double* whole) WRENBAY_NOTHROW;
float modff(float x, float* whole) WRENBAY_NOTHROW;
long double modfl(long double x, long double* whole) WRENBAY_NOTHROW;
/* The quotient is rounded to nearest, ties to even, and only its sign and low bits are guaranteed.
   For 7 and 2 the quotient 3.5 rounds to 4, so the remainder is -1, where fmod gives 1. */
double remquo(double x, double y, int* quotient) WRENBAY_NOTHROW;
float remquof(float x, float y, int* quotient) WRENBAY_NOTHROW;
long double remquol(long double x, long double y, int* quotient) WRENBAY_NOTHROW;
/* Rounds once, after the addition; replacing it with x * y + z can change the last bits. */
double fma(double x, double y, double z) WRENBAY_NOTHROW;
float fmaf(float x, float y, float z) WRENBAY_NOTHROW;
long double fmal(long double x, long double y, long double z) WRENBAY_NOTHROW;
/* The second argument is long double in all three variants, which is why these are not declared
   through WRENBAY_MATH_2 as nextafter is. */
double nexttoward(double x, long double y) WRENBAY_NOTHROW;
float nexttowardf(float x, long double y) WRENBAY_NOTHROW;
long double nexttowardl(long double x, long double y) WRENBAY_NOTHROW;
double nan(const char* payload) WRENBAY_NOTHROW;
float nanf(const char* payload) WRENBAY_NOTHROW;
long double nanl(const char* payload) WRENBAY_NOTHROW;

WRENBAY_END_C

#endif
