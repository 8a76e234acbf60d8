/* General utilities of the DOS program's C library: the heap, number
   conversions, program end. */
#ifndef WRENBAY_STDLIB_H
#define WRENBAY_STDLIB_H

#include <stddef.h>

#include "_wrenbay_cdefs.h"

/* Declares the runtime's heap, text-to-number conversions, integer division and the ways to end
   the program. Blocks from the allocation calls go back through free, and the strto functions
   report through their end pointer how far they read, which the shorter ato forms cannot. Handlers
   registered with atexit belong to exit, those from at_quick_exit to quick_exit. The last group
   only lets libstdc++'s <cstdlib> compile. */
#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
#define RAND_MAX 2147483647
/* One byte per character; the cast gives it the type size_t that the C standard requires. */
#define MB_CUR_MAX ((size_t)1)

WRENBAY_BEGIN_C

typedef struct { int quot, rem; } div_t;
typedef struct { long quot, rem; } ldiv_t;
typedef struct { long long quot, rem; } lldiv_t;

void* malloc(size_t size) WRENBAY_NOTHROW;
void* calloc(size_t count, size_t size) WRENBAY_NOTHROW;
/* The block may move, so old pointers into it are dead after success. On failure the old block
   stays allocated; keep its pointer until the result has been checked. */
void* realloc(void* block, size_t size) WRENBAY_NOTHROW;
void free(void* block) WRENBAY_NOTHROW;
void* aligned_alloc(size_t alignment, size_t size) WRENBAY_NOTHROW;
/* Returns the error number directly, with 0 for success, and delivers the block through the first
   argument. The alignment must be a power of two and a multiple of the pointer size. */
int posix_memalign(void** block, size_t alignment, size_t size) WRENBAY_NOTHROW;

double strtod(const char* WRENBAY_RESTRICT text, char** WRENBAY_RESTRICT end) WRENBAY_NOTHROW;
float strtof(const char* WRENBAY_RESTRICT text, char** WRENBAY_RESTRICT end) WRENBAY_NOTHROW;
long double strtold(const char* WRENBAY_RESTRICT text, char** WRENBAY_RESTRICT end) WRENBAY_NOTHROW;
/* In base 10, "12ab" gives 12 with end at "a"; end equal to text means nothing was converted. Base
   0 goes by the prefix: "0x1F" is 31 and "017" is 15. */
long strtol(const char* WRENBAY_RESTRICT text, char** WRENBAY_RESTRICT end, int base) WRENBAY_NOTHROW;
unsigned long strtoul(const char* WRENBAY_RESTRICT text, char** WRENBAY_RESTRICT end, int base) WRENBAY_NOTHROW;
long long strtoll(const char* WRENBAY_RESTRICT text, char** WRENBAY_RESTRICT end, int base) WRENBAY_NOTHROW;
unsigned long long strtoull(const char* WRENBAY_RESTRICT text, char** WRENBAY_RESTRICT end, int base) WRENBAY_NOTHROW;
double atof(const char* text) WRENBAY_NOTHROW;
/* Cannot report failure: "abc" and "0" both give 0. Use strtol where the difference matters. */
int atoi(const char* text) WRENBAY_NOTHROW;
long atol(const char* text) WRENBAY_NOTHROW;
long long atoll(const char* text) WRENBAY_NOTHROW;

/* The lowest int has no positive counterpart, so it is outside the valid range. */
int abs(int value) WRENBAY_NOTHROW;
long labs(long value) WRENBAY_NOTHROW;
long long llabs(long long value) WRENBAY_NOTHROW;
/* Truncates toward zero: -7 by 2 gives quot -3 and rem -1. The denominator must not be zero. */
div_t div(int numerator, int denominator) WRENBAY_NOTHROW;
ldiv_t ldiv(long numerator, long denominator) WRENBAY_NOTHROW;
lldiv_t lldiv(long long numerator, long long denominator) WRENBAY_NOTHROW;

WRENBAY_NORETURN void abort(void) WRENBAY_NOTHROW;
WRENBAY_NORETURN void exit(int status) WRENBAY_NOTHROW;
/* Ends the program without running the atexit handlers, unlike exit. */
WRENBAY_NORETURN void _Exit(int status) WRENBAY_NOTHROW;
WRENBAY_NORETURN void quick_exit(int status) WRENBAY_NOTHROW;
/* Handlers run in the reverse order of registration. */
int atexit(void (*function)(void)) WRENBAY_NOTHROW;
int at_quick_exit(void (*function)(void)) WRENBAY_NOTHROW;

/* Declared for libstdc++'s <cstdlib>; the DOS program has no use for them,
   so the runtime does not define them. */
char* getenv(const char* name) WRENBAY_NOTHROW;
int system(const char* command);
int rand(void) WRENBAY_NOTHROW;
void srand(unsigned seed) WRENBAY_NOTHROW;
/* Carries no WRENBAY_NOTHROW, and neither does bsearch, since the comparison is the caller's code
   and may throw. */
void qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*));
/* The array must already be sorted by the same comparison, which receives the key as its first
   argument. */
void* bsearch(const void* key, const void* base, size_t count, size_t size,
              int (*compare)(const void*, const void*));
int mblen(const char* text, size_t count) WRENBAY_NOTHROW;
#ifndef __cplusplus
/* C++ has wchar_t as a keyword, so only C needs the typedef. */
typedef __WCHAR_TYPE__ wchar_t;
#endif
int mbtowc(wchar_t* WRENBAY_RESTRICT character, const char* WRENBAY_RESTRICT text, size_t count) WRENBAY_NOTHROW;
int wctomb(char* text, wchar_t character) WRENBAY_NOTHROW;
size_t mbstowcs(wchar_t* WRENBAY_RESTRICT destination, const char* WRENBAY_RESTRICT source, size_t count) WRENBAY_NOTHROW;
size_t wcstombs(char* WRENBAY_RESTRICT destination, const wchar_t* WRENBAY_RESTRICT source, size_t count) WRENBAY_NOTHROW;

WRENBAY_END_C

#endif
