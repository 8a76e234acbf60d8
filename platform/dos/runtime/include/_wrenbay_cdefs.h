/* Shared by the runtime's C headers: C linkage and the
   noexcept that glibc gives its functions, so that libstdc++'s own
   declarations of the same functions agree with ours. */
#ifndef WRENBAY_CDEFS_H
#define WRENBAY_CDEFS_H

#ifdef __cplusplus
#define WRENBAY_BEGIN_C extern "C" {
#define WRENBAY_END_C }
#define WRENBAY_NOTHROW noexcept(true)
#define WRENBAY_NORETURN [[noreturn]]
#else
#define WRENBAY_BEGIN_C
#define WRENBAY_END_C
#define WRENBAY_NOTHROW
#define WRENBAY_NORETURN _Noreturn
#endif

#if defined(__cplusplus) || __STDC_VERSION__ >= 199901L
#define WRENBAY_RESTRICT __restrict
#else
#define WRENBAY_RESTRICT
#endif

#endif
