/* Character classes of the "C" locale (ASCII; bytes 128..255 are in no class). */
#ifndef WRENBAY_CTYPE_H
#define WRENBAY_CTYPE_H

#include "_wrenbay_cdefs.h"

/* glibc's class bits, which libstdc++'s ctype_base names for its masks. */
#define _WRENBAY_ISBIT(bit) ((bit) < 8 ? ((1 << (bit)) << 8) : ((1 << (bit)) >> 8))
/* The macro swaps the two bytes of a 16-bit mask: bit 0 becomes 0x100, bit 7 0x8000, bit 8 0x1 and
   bit 11 0x8. Each class therefore has one bit of its own, and masks can be combined with |. */
enum {
    _ISupper = _WRENBAY_ISBIT(0),
    _ISlower = _WRENBAY_ISBIT(1),
    _ISalpha = _WRENBAY_ISBIT(2),
    _ISdigit = _WRENBAY_ISBIT(3),
    _ISxdigit = _WRENBAY_ISBIT(4),
    _ISspace = _WRENBAY_ISBIT(5),
    _ISprint = _WRENBAY_ISBIT(6),
    _ISgraph = _WRENBAY_ISBIT(7),
    _ISblank = _WRENBAY_ISBIT(8),
    _IScntrl = _WRENBAY_ISBIT(9),
    _ISpunct = _WRENBAY_ISBIT(10),
    /* A separate bit, not the union of _ISalpha and _ISdigit, so a class table has to set it as
       well. */
    _ISalnum = _WRENBAY_ISBIT(11)
};

WRENBAY_BEGIN_C

int isalnum(int c) WRENBAY_NOTHROW;
int isalpha(int c) WRENBAY_NOTHROW;
int isblank(int c) WRENBAY_NOTHROW;
int iscntrl(int c) WRENBAY_NOTHROW;
int isdigit(int c) WRENBAY_NOTHROW;
int isgraph(int c) WRENBAY_NOTHROW;
int islower(int c) WRENBAY_NOTHROW;
int isprint(int c) WRENBAY_NOTHROW;
int ispunct(int c) WRENBAY_NOTHROW;
int isspace(int c) WRENBAY_NOTHROW;
int isupper(int c) WRENBAY_NOTHROW;
int isxdigit(int c) WRENBAY_NOTHROW;
int tolower(int c) WRENBAY_NOTHROW;
int toupper(int c) WRENBAY_NOTHROW;

WRENBAY_END_C

#endif
