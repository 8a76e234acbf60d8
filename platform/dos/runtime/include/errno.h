/* Error numbers (Linux's values, which libstdc++'s <system_error> names) and
   errno; the program has one thread. */
#ifndef WRENBAY_ERRNO_H
#define WRENBAY_ERRNO_H

#include "_wrenbay_cdefs.h"

/* The error numbers that code in the program and libstdc++'s headers compare errno against, as
   plain macros so that they work in #if lines and case labels. The numbering has holes, for
   example between 14 and 16, 40 and 42, and 43 and 60, so a table indexed by error number needs
   entries for values that have no name here. */
#define EPERM            1
#define ENOENT           2
#define ESRCH            3
#define EINTR            4
#define EIO              5
#define ENXIO            6
#define E2BIG            7
#define ENOEXEC          8
#define EBADF            9
#define ECHILD           10
#define EAGAIN           11
/* Shares 11 with EAGAIN, so one comparison covers both names, and a switch that lists both as
   cases does not compile. */
#define EWOULDBLOCK      11
#define ENOMEM           12
#define EACCES           13
#define EFAULT           14
#define EBUSY            16
#define EEXIST           17
#define EXDEV            18
#define ENODEV           19
#define ENOTDIR          20
#define EISDIR           21
#define EINVAL           22
#define ENFILE           23
#define EMFILE           24
#define ENOTTY           25
#define ETXTBSY          26
#define EFBIG            27
#define ENOSPC           28
#define ESPIPE           29
#define EROFS            30
#define EMLINK           31
#define EPIPE            32
#define EDOM             33
#define ERANGE           34
#define EDEADLK          35
#define ENAMETOOLONG     36
#define ENOLCK           37
#define ENOSYS           38
#define ENOTEMPTY        39
#define ELOOP            40
#define ENOMSG           42
#define EIDRM            43
#define ENOSTR           60
#define ENODATA          61
#define ETIME            62
#define ENOSR            63
#define ENOLINK          67
#define EPROTO           71
#define EBADMSG          74
#define EOVERFLOW        75
#define EILSEQ           84
#define ENOTSOCK         88
#define EDESTADDRREQ     89
#define EMSGSIZE         90
#define EPROTOTYPE       91
#define ENOPROTOOPT      92
#define EPROTONOSUPPORT  93
/* Same value as EOPNOTSUPP below; the two cannot be told apart or stand as separate cases in one
   switch. */
#define ENOTSUP          95
#define EOPNOTSUPP       95
#define EAFNOSUPPORT     97
#define EADDRINUSE       98
#define EADDRNOTAVAIL    99
#define ENETDOWN         100
#define ENETUNREACH      101
#define ENETRESET        102
#define ECONNABORTED     103
#define ECONNRESET       104
#define ENOBUFS          105
#define EISCONN          106
#define ENOTCONN         107
#define ETIMEDOUT        110
#define ECONNREFUSED     111
#define EHOSTUNREACH     113
#define EALREADY         114
#define EINPROGRESS      115
#define ECANCELED        125
#define EOWNERDEAD       130
#define ENOTRECOVERABLE  131

/* errno is an ordinary int with C linkage, not a per-thread lookup. The macro of the same name
   after it expands to itself, so #ifdef errno holds, as C code may expect, while the variable is
   still what is used. */
WRENBAY_BEGIN_C
extern int errno;
WRENBAY_END_C
#define errno errno

#endif
