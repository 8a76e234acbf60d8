/* POSIX threads as far as libstdc++'s gthr-posix.h names them. The DOS
   program has one thread and its code never locks, waits or starts a thread,
   so these are declared only: a use would show at link time. */
#ifndef WRENBAY_PTHREAD_H
#define WRENBAY_PTHREAD_H

#include <sched.h>
#include <time.h>

#include "_wrenbay_cdefs.h"

/* Supplies the types, static initialisers and prototypes that let libstdc++'s thread wrappers
   compile. Thread, key and once types are plain integers, while mutexes, conditions and attributes
   are small complete structs, so that C++ classes can hold them by value. The initialiser macros
   fill those structs by position, which ties them to the member order. Timed waits take struct
   timespec from time.h and the scheduling calls take struct sched_param from sched.h, hence the
   two includes. */
typedef unsigned long pthread_t;
typedef unsigned int pthread_key_t;
typedef int pthread_once_t;
/* The order of these members is fixed by the two mutex initialisers below, which set kind through
   the fourth position. */
typedef struct { int lock, count, owner, kind; } pthread_mutex_t;
typedef struct { int kind; } pthread_mutexattr_t;
typedef struct { int waiters; } pthread_cond_t;
typedef struct { int unused; } pthread_condattr_t;
typedef struct { int detached; } pthread_attr_t;

/* Zero, so a pthread_once_t with static storage starts in this state even without the initialiser. */
#define PTHREAD_ONCE_INIT 0
/* A braced list for use in a declaration; a member added to pthread_mutex_t needs a matching entry
   here and in the recursive form. */
#define PTHREAD_MUTEX_INITIALIZER { 0, 0, 0, 0 }
#define PTHREAD_MUTEX_RECURSIVE 1
/* Differs from the plain initialiser only in the last entry, which puts 1 in kind. */
#define PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP { 0, 0, 0, PTHREAD_MUTEX_RECURSIVE }
#define PTHREAD_COND_INITIALIZER { 0 }
#define PTHREAD_CREATE_JOINABLE 0
#define PTHREAD_CREATE_DETACHED 1

/* C linkage, so that a use refers to the plain POSIX name. The functions without WRENBAY_NOTHROW
   are those that run a caller's function in the calling thread, block, or end a thread. */
WRENBAY_BEGIN_C

int pthread_once(pthread_once_t* once, void (*function)(void));
pthread_t pthread_self(void) WRENBAY_NOTHROW;
int pthread_equal(pthread_t a, pthread_t b) WRENBAY_NOTHROW;
int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument) WRENBAY_NOTHROW;
int pthread_join(pthread_t thread, void** result);
int pthread_detach(pthread_t thread) WRENBAY_NOTHROW;
int pthread_cancel(pthread_t thread);
/* Marked as not returning, so the compiler may drop whatever follows a call. */
WRENBAY_NORETURN void pthread_exit(void* result);
int pthread_attr_init(pthread_attr_t* attributes) WRENBAY_NOTHROW;
int pthread_attr_destroy(pthread_attr_t* attributes) WRENBAY_NOTHROW;
int pthread_attr_setdetachstate(pthread_attr_t* attributes, int state) WRENBAY_NOTHROW;
int pthread_getschedparam(pthread_t thread, int* policy, struct sched_param* parameters) WRENBAY_NOTHROW;
int pthread_setschedparam(pthread_t thread, int policy, const struct sched_param* parameters) WRENBAY_NOTHROW;
int pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) WRENBAY_NOTHROW;
int pthread_key_delete(pthread_key_t key) WRENBAY_NOTHROW;
void* pthread_getspecific(pthread_key_t key) WRENBAY_NOTHROW;
/* Takes a pointer to const, but pthread_getspecific hands it back as plain void*, so constness is
   lost on the way. */
int pthread_setspecific(pthread_key_t key, const void* value) WRENBAY_NOTHROW;
int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t* attributes) WRENBAY_NOTHROW;
int pthread_mutex_destroy(pthread_mutex_t* mutex) WRENBAY_NOTHROW;
int pthread_mutex_lock(pthread_mutex_t* mutex) WRENBAY_NOTHROW;
int pthread_mutex_trylock(pthread_mutex_t* mutex) WRENBAY_NOTHROW;
/* The limit is a point in time, not a duration: a caller wanting to wait two seconds adds them to
   the current time first. */
int pthread_mutex_timedlock(pthread_mutex_t* WRENBAY_RESTRICT mutex,
                            const struct timespec* WRENBAY_RESTRICT until) WRENBAY_NOTHROW;
int pthread_mutex_unlock(pthread_mutex_t* mutex) WRENBAY_NOTHROW;
int pthread_mutexattr_init(pthread_mutexattr_t* attributes) WRENBAY_NOTHROW;
int pthread_mutexattr_destroy(pthread_mutexattr_t* attributes) WRENBAY_NOTHROW;
int pthread_mutexattr_settype(pthread_mutexattr_t* attributes, int kind) WRENBAY_NOTHROW;
int pthread_cond_init(pthread_cond_t* WRENBAY_RESTRICT condition,
                      const pthread_condattr_t* WRENBAY_RESTRICT attributes) WRENBAY_NOTHROW;
int pthread_cond_destroy(pthread_cond_t* condition) WRENBAY_NOTHROW;
int pthread_cond_signal(pthread_cond_t* condition) WRENBAY_NOTHROW;
int pthread_cond_broadcast(pthread_cond_t* condition) WRENBAY_NOTHROW;
/* By the POSIX contract the caller holds the mutex, which is released during the wait and held
   again on return. A wait may end without a signal, so the condition is tested in a loop. */
int pthread_cond_wait(pthread_cond_t* WRENBAY_RESTRICT condition, pthread_mutex_t* WRENBAY_RESTRICT mutex);
int pthread_cond_timedwait(pthread_cond_t* WRENBAY_RESTRICT condition, pthread_mutex_t* WRENBAY_RESTRICT mutex,
                           const struct timespec* WRENBAY_RESTRICT until);
/* Like pthread_cond_timedwait, but the caller names the clock that the limit is measured on, so
   the limit must come from that same clock. */
int pthread_cond_clockwait(pthread_cond_t* WRENBAY_RESTRICT condition, pthread_mutex_t* WRENBAY_RESTRICT mutex,
                           clockid_t clock, const struct timespec* WRENBAY_RESTRICT until);

WRENBAY_END_C

#endif
