/* Wide characters: the types libstdc++'s char_traits and <cwchar> name. The
   DOS program keeps its text in code page 437 bytes, so these functions are
   declared for <cwchar> and not defined. */
#ifndef WRENBAY_WCHAR_H
#define WRENBAY_WCHAR_H

#include <stddef.h>

#include "_wrenbay_cdefs.h"

#ifndef __cplusplus
/* Provides the wide-character types and prototypes that <cwchar> imports by name. In C wchar_t is
   a typedef of the compiler's type, while in C++ it is a keyword, hence the condition. The
   functions fall into stream calls, conversions between bytes and wide characters that carry their
   progress in an mbstate_t, and wide counterparts of the string and number functions. Sizes and
   counts of wide text are in wchar_t units, not bytes. */
typedef __WCHAR_TYPE__ wchar_t;
#endif
/* Holds any wide character and also WEOF, so results of the reading calls belong in this type and
   not in a wchar_t. */
typedef unsigned int wint_t;
/* Progress through a partly read multibyte character. All zeros is the initial state, so callers
   clear a new one before its first use. */
typedef struct { int count; unsigned int value; } mbstate_t;

/* The type is unsigned, so this is its largest value and a test such as c < 0 never detects it;
   compare with WEOF itself. */
#define WEOF ((wint_t)-1)
/* Computed from the maximum because the literal would not fit: for 2147483647 it gives -2147483647
   - 1, which is -2147483648. */
#define WCHAR_MIN (-__WCHAR_MAX__ - 1)
#define WCHAR_MAX __WCHAR_MAX__

/* FILE is declared here again with the same struct as in stdio.h, so either header can come first
   and this one need not include the other. */
WRENBAY_BEGIN_C

typedef struct WrenbayFile FILE;
/* Declared at file scope so that wcsftime means the same struct as time.h. In C, a struct first
   named inside a parameter list would be a separate type known only to that prototype. */
struct tm;

wint_t btowc(int c) WRENBAY_NOTHROW;
/* Returns int, since a character without a single-byte form is reported as EOF. */
int wctob(wint_t c) WRENBAY_NOTHROW;
/* The calls that read or write a stream carry no WRENBAY_NOTHROW, unlike the conversions and
   string functions; fwide, which only deals with the stream's orientation, has it. */
wint_t fgetwc(FILE* stream);
/* The size includes the terminating zero, so at most size - 1 characters are read. */
wchar_t* fgetws(wchar_t* WRENBAY_RESTRICT text, int size, FILE* WRENBAY_RESTRICT stream);
wint_t fputwc(wchar_t c, FILE* stream);
int fputws(const wchar_t* WRENBAY_RESTRICT text, FILE* WRENBAY_RESTRICT stream);
int fwide(FILE* stream, int mode) WRENBAY_NOTHROW;
int fwprintf(FILE* WRENBAY_RESTRICT stream, const wchar_t* WRENBAY_RESTRICT format, ...);
int fwscanf(FILE* WRENBAY_RESTRICT stream, const wchar_t* WRENBAY_RESTRICT format, ...);
wint_t getwc(FILE* stream);
wint_t getwchar(void);
size_t mbrlen(const char* WRENBAY_RESTRICT text, size_t count, mbstate_t* WRENBAY_RESTRICT state) WRENBAY_NOTHROW;
/* Returns the number of bytes used, 0 for the null character, (size_t)-1 for an invalid sequence
   and (size_t)-2 for an incomplete one. The last two are huge unsigned values, so test for them
   before advancing a pointer by the result. */
size_t mbrtowc(wchar_t* WRENBAY_RESTRICT c, const char* WRENBAY_RESTRICT text, size_t count,
               mbstate_t* WRENBAY_RESTRICT state) WRENBAY_NOTHROW;
int mbsinit(const mbstate_t* state) WRENBAY_NOTHROW;
/* Takes the address of the source pointer and moves it forward: it becomes null once the
   terminator has been converted, and otherwise shows where to go on. */
size_t mbsrtowcs(wchar_t* WRENBAY_RESTRICT destination, const char** WRENBAY_RESTRICT source, size_t count,
                 mbstate_t* WRENBAY_RESTRICT state) WRENBAY_NOTHROW;
wint_t putwc(wchar_t c, FILE* stream);
wint_t putwchar(wchar_t c);
/* Unlike snprintf, gives a negative result when the text does not fit, so the needed length cannot
   be learned from it. */
int swprintf(wchar_t* WRENBAY_RESTRICT text, size_t size, const wchar_t* WRENBAY_RESTRICT format, ...) WRENBAY_NOTHROW;
int swscanf(const wchar_t* WRENBAY_RESTRICT text, const wchar_t* WRENBAY_RESTRICT format, ...) WRENBAY_NOTHROW;
wint_t ungetwc(wint_t c, FILE* stream);
int vfwprintf(FILE* WRENBAY_RESTRICT stream, const wchar_t* WRENBAY_RESTRICT format, __builtin_va_list arguments);
int vfwscanf(FILE* WRENBAY_RESTRICT stream, const wchar_t* WRENBAY_RESTRICT format, __builtin_va_list arguments);
int vswprintf(wchar_t* WRENBAY_RESTRICT text, size_t size, const wchar_t* WRENBAY_RESTRICT format,
              __builtin_va_list arguments) WRENBAY_NOTHROW;
int vswscanf(const wchar_t* WRENBAY_RESTRICT text, const wchar_t* WRENBAY_RESTRICT format,
             __builtin_va_list arguments) WRENBAY_NOTHROW;
int vwprintf(const wchar_t* WRENBAY_RESTRICT format, __builtin_va_list arguments);
int vwscanf(const wchar_t* WRENBAY_RESTRICT format, __builtin_va_list arguments);
/* The text buffer must have room for MB_CUR_MAX bytes. */
size_t wcrtomb(char* WRENBAY_RESTRICT text, wchar_t c, mbstate_t* WRENBAY_RESTRICT state) WRENBAY_NOTHROW;
wchar_t* wcscat(wchar_t* WRENBAY_RESTRICT destination, const wchar_t* WRENBAY_RESTRICT source) WRENBAY_NOTHROW;
wchar_t* wcschr(const wchar_t* text, wchar_t c) WRENBAY_NOTHROW;
int wcscmp(const wchar_t* a, const wchar_t* b) WRENBAY_NOTHROW;
int wcscoll(const wchar_t* a, const wchar_t* b) WRENBAY_NOTHROW;
wchar_t* wcscpy(wchar_t* WRENBAY_RESTRICT destination, const wchar_t* WRENBAY_RESTRICT source) WRENBAY_NOTHROW;
size_t wcscspn(const wchar_t* text, const wchar_t* reject) WRENBAY_NOTHROW;
size_t wcsftime(wchar_t* WRENBAY_RESTRICT text, size_t size, const wchar_t* WRENBAY_RESTRICT format,
                const struct tm* WRENBAY_RESTRICT time) WRENBAY_NOTHROW;
/* Counts characters without the terminator; a copy needs (length + 1) * sizeof(wchar_t) bytes. */
size_t wcslen(const wchar_t* text) WRENBAY_NOTHROW;
wchar_t* wcsncat(wchar_t* WRENBAY_RESTRICT destination, const wchar_t* WRENBAY_RESTRICT source, size_t count) WRENBAY_NOTHROW;
int wcsncmp(const wchar_t* a, const wchar_t* b, size_t count) WRENBAY_NOTHROW;
/* As with strncpy, a source of count or more characters leaves the destination without a
   terminator. */
wchar_t* wcsncpy(wchar_t* WRENBAY_RESTRICT destination, const wchar_t* WRENBAY_RESTRICT source, size_t count) WRENBAY_NOTHROW;
wchar_t* wcspbrk(const wchar_t* text, const wchar_t* accept) WRENBAY_NOTHROW;
wchar_t* wcsrchr(const wchar_t* text, wchar_t c) WRENBAY_NOTHROW;
size_t wcsrtombs(char* WRENBAY_RESTRICT destination, const wchar_t** WRENBAY_RESTRICT source, size_t count,
                 mbstate_t* WRENBAY_RESTRICT state) WRENBAY_NOTHROW;
size_t wcsspn(const wchar_t* text, const wchar_t* accept) WRENBAY_NOTHROW;
wchar_t* wcsstr(const wchar_t* WRENBAY_RESTRICT text, const wchar_t* WRENBAY_RESTRICT part) WRENBAY_NOTHROW;
double wcstod(const wchar_t* WRENBAY_RESTRICT text, wchar_t** WRENBAY_RESTRICT end) WRENBAY_NOTHROW;
float wcstof(const wchar_t* WRENBAY_RESTRICT text, wchar_t** WRENBAY_RESTRICT end) WRENBAY_NOTHROW;
long double wcstold(const wchar_t* WRENBAY_RESTRICT text, wchar_t** WRENBAY_RESTRICT end) WRENBAY_NOTHROW;
/* Keeps its place in the caller's state pointer, where strtok has no such argument, so several
   texts can be split in turn. Text is passed on the first call and null on the following ones;
   separators in the text are overwritten. */
wchar_t* wcstok(wchar_t* WRENBAY_RESTRICT text, const wchar_t* WRENBAY_RESTRICT separators,
                wchar_t** WRENBAY_RESTRICT state) WRENBAY_NOTHROW;
/* Follows the strtol rules for base and end, with end pointing into the wide text. */
long wcstol(const wchar_t* WRENBAY_RESTRICT text, wchar_t** WRENBAY_RESTRICT end, int base) WRENBAY_NOTHROW;
long long wcstoll(const wchar_t* WRENBAY_RESTRICT text, wchar_t** WRENBAY_RESTRICT end, int base) WRENBAY_NOTHROW;
unsigned long wcstoul(const wchar_t* WRENBAY_RESTRICT text, wchar_t** WRENBAY_RESTRICT end, int base) WRENBAY_NOTHROW;
unsigned long long wcstoull(const wchar_t* WRENBAY_RESTRICT text, wchar_t** WRENBAY_RESTRICT end,
                            int base) WRENBAY_NOTHROW;
size_t wcsxfrm(wchar_t* WRENBAY_RESTRICT destination, const wchar_t* WRENBAY_RESTRICT source, size_t count) WRENBAY_NOTHROW;
wchar_t* wmemchr(const wchar_t* block, wchar_t c, size_t count) WRENBAY_NOTHROW;
int wmemcmp(const wchar_t* a, const wchar_t* b, size_t count) WRENBAY_NOTHROW;
/* The count is in characters: 3 copies 12 bytes where wchar_t has 4. The ranges must not overlap;
   wmemmove is for those that do. */
wchar_t* wmemcpy(wchar_t* WRENBAY_RESTRICT destination, const wchar_t* WRENBAY_RESTRICT source, size_t count) WRENBAY_NOTHROW;
wchar_t* wmemmove(wchar_t* destination, const wchar_t* source, size_t count) WRENBAY_NOTHROW;
wchar_t* wmemset(wchar_t* destination, wchar_t c, size_t count) WRENBAY_NOTHROW;
int wprintf(const wchar_t* WRENBAY_RESTRICT format, ...);
int wscanf(const wchar_t* WRENBAY_RESTRICT format, ...);

WRENBAY_END_C

#endif
