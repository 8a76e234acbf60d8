/* Locales: the program runs in the "C" locale only; declared for
   libstdc++'s <clocale>, not defined. */
#ifndef WRENBAY_LOCALE_H
#define WRENBAY_LOCALE_H

#include <stddef.h>

#include "_wrenbay_cdefs.h"

#define LC_CTYPE 0
#define LC_NUMERIC 1
#define LC_TIME 2
#define LC_COLLATE 3
#define LC_MONETARY 4
#define LC_MESSAGES 5
#define LC_ALL 6

/* libstdc++'s locale model for Linux names this type. */
typedef struct WrenbayLocale* __locale_t;
typedef __locale_t locale_t;

struct lconv {
    char* decimal_point;
    char* thousands_sep;
    char* grouping;
    char* int_curr_symbol;
    char* currency_symbol;
    char* mon_decimal_point;
    char* mon_thousands_sep;
    char* mon_grouping;
    char* positive_sign;
    char* negative_sign;
    char int_frac_digits, frac_digits, p_cs_precedes, p_sep_by_space, n_cs_precedes, n_sep_by_space,
        p_sign_posn, n_sign_posn, int_p_cs_precedes, int_p_sep_by_space, int_n_cs_precedes,
        int_n_sep_by_space, int_p_sign_posn, int_n_sign_posn;
};

WRENBAY_BEGIN_C

char* setlocale(int category, const char* name) WRENBAY_NOTHROW;
struct lconv* localeconv(void) WRENBAY_NOTHROW;

WRENBAY_END_C

#endif
