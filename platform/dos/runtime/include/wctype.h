/* Wide-character classes: declared for libstdc++'s <cwctype>, not defined. */
#ifndef WRENBAY_WCTYPE_H
#define WRENBAY_WCTYPE_H

#include <wchar.h>

/* Gives <cwctype> the fixed class tests and case mappings, plus a lookup by name: wctype and
   wctrans turn a name into a handle that iswctype and towctrans then apply. */
typedef unsigned long wctype_t;
/* An opaque handle; null stands for an unknown name. */
typedef const int* wctrans_t;

WRENBAY_BEGIN_C

int iswalnum(wint_t c) WRENBAY_NOTHROW;
int iswalpha(wint_t c) WRENBAY_NOTHROW;
int iswblank(wint_t c) WRENBAY_NOTHROW;
int iswcntrl(wint_t c) WRENBAY_NOTHROW;
/* With the handle from wctype("alpha") this is the same test as iswalpha. */
int iswctype(wint_t c, wctype_t type) WRENBAY_NOTHROW;
int iswdigit(wint_t c) WRENBAY_NOTHROW;
int iswgraph(wint_t c) WRENBAY_NOTHROW;
int iswlower(wint_t c) WRENBAY_NOTHROW;
int iswprint(wint_t c) WRENBAY_NOTHROW;
int iswpunct(wint_t c) WRENBAY_NOTHROW;
int iswspace(wint_t c) WRENBAY_NOTHROW;
int iswupper(wint_t c) WRENBAY_NOTHROW;
int iswxdigit(wint_t c) WRENBAY_NOTHROW;
wint_t towctrans(wint_t c, wctrans_t mapping) WRENBAY_NOTHROW;
wint_t towlower(wint_t c) WRENBAY_NOTHROW;
wint_t towupper(wint_t c) WRENBAY_NOTHROW;
wctrans_t wctrans(const char* name) WRENBAY_NOTHROW;
wctype_t wctype(const char* name) WRENBAY_NOTHROW;

WRENBAY_END_C

#endif
