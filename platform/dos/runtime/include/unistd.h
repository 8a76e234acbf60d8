/* libstdc++'s <atomic> wait support for Linux includes this for syscall();
   the DOS program never waits on an atomic, so it is declared only. */
#ifndef WRENBAY_UNISTD_H
#define WRENBAY_UNISTD_H

#include "_wrenbay_cdefs.h"

WRENBAY_BEGIN_C
long syscall(long number, ...) WRENBAY_NOTHROW;
WRENBAY_END_C

#endif
