/* Scheduling, as far as libstdc++'s gthr-posix.h names it: declared only. */
#ifndef WRENBAY_SCHED_H
#define WRENBAY_SCHED_H

#include "_wrenbay_cdefs.h"

struct sched_param {
    int sched_priority;
};

WRENBAY_BEGIN_C
int sched_yield(void) WRENBAY_NOTHROW;
int sched_get_priority_max(int policy) WRENBAY_NOTHROW;
int sched_get_priority_min(int policy) WRENBAY_NOTHROW;
WRENBAY_END_C

#endif
