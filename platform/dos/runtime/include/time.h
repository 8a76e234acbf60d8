/* Time types for libstdc++'s <ctime>; the program's clock and date are the
   platform layer's, so the functions are declared and not defined. */
#ifndef WRENBAY_TIME_H
#define WRENBAY_TIME_H

#include <stddef.h>

#include "_wrenbay_cdefs.h"

/* Gives <ctime> its clock, calendar and timespec types, which pthread.h also uses for its timed
   waits. */
#define CLOCKS_PER_SEC 1000000L
#define TIME_UTC 1

/* At 64 bits, seconds counted from 1970 run past 2038 without overflow. */
typedef long long time_t;
typedef long clock_t;
typedef int clockid_t;

#define CLOCK_REALTIME 0
#define CLOCK_MONOTONIC 1

/* A normalised value keeps tv_nsec between 0 and 999999999; 1.5 seconds is 1 and 500000000. */
struct timespec {
    time_t tv_sec;
    long tv_nsec;
};

/* tm_mon counts from 0 and tm_year from 1900, so March 2024 is 2 and 124. */
struct tm {
    int tm_sec, tm_min, tm_hour, tm_mday, tm_mon, tm_year, tm_wday, tm_yday, tm_isdst;
};

WRENBAY_BEGIN_C

clock_t clock(void) WRENBAY_NOTHROW;
time_t time(time_t* now) WRENBAY_NOTHROW;
double difftime(time_t end, time_t start) WRENBAY_NOTHROW;
time_t mktime(struct tm* time) WRENBAY_NOTHROW;
int timespec_get(struct timespec* now, int base) WRENBAY_NOTHROW;
char* asctime(const struct tm* time) WRENBAY_NOTHROW;
char* ctime(const time_t* time) WRENBAY_NOTHROW;
struct tm* gmtime(const time_t* time) WRENBAY_NOTHROW;
struct tm* localtime(const time_t* time) WRENBAY_NOTHROW;
size_t strftime(char* WRENBAY_RESTRICT text, size_t size, const char* WRENBAY_RESTRICT format,
                const struct tm* WRENBAY_RESTRICT time) WRENBAY_NOTHROW;

WRENBAY_END_C

#endif
