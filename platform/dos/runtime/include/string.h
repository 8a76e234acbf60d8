/* Memory and string functions of the DOS program's C library. */
#ifndef WRENBAY_STRING_H
#define WRENBAY_STRING_H

#include <stddef.h>

#include "_wrenbay_cdefs.h"

/* Declares the byte-block functions, which take an explicit count, and the string functions, which
   run to a terminating zero. None of them is told the size of the destination, so the caller must
   ensure it. WRENBAY_RESTRICT marks arguments that must not overlap. */
WRENBAY_BEGIN_C

void* memcpy(void* WRENBAY_RESTRICT destination, const void* WRENBAY_RESTRICT source, size_t count) WRENBAY_NOTHROW;
/* The one to use when the ranges may overlap, hence no WRENBAY_RESTRICT. */
void* memmove(void* destination, const void* source, size_t count) WRENBAY_NOTHROW;
void* memset(void* destination, int value, size_t count) WRENBAY_NOTHROW;
/* Compares as unsigned bytes, including any padding in structs. */
int memcmp(const void* a, const void* b, size_t count) WRENBAY_NOTHROW;
void* memchr(const void* block, int value, size_t count) WRENBAY_NOTHROW;

size_t strlen(const char* text) WRENBAY_NOTHROW;
int strcmp(const char* a, const char* b) WRENBAY_NOTHROW;
int strncmp(const char* a, const char* b, size_t count) WRENBAY_NOTHROW;
char* strcpy(char* WRENBAY_RESTRICT destination, const char* WRENBAY_RESTRICT source) WRENBAY_NOTHROW;
/* Writes no terminating zero when source has count or more characters; a shorter source is padded
   with zeros up to count. */
char* strncpy(char* WRENBAY_RESTRICT destination, const char* WRENBAY_RESTRICT source, size_t count) WRENBAY_NOTHROW;
char* strcat(char* WRENBAY_RESTRICT destination, const char* WRENBAY_RESTRICT source) WRENBAY_NOTHROW;
/* The count leaves out the terminator, so destination needs room for its own length plus count
   plus 1. */
char* strncat(char* WRENBAY_RESTRICT destination, const char* WRENBAY_RESTRICT source, size_t count) WRENBAY_NOTHROW;
/* Returns a non-const pointer even into const text. Searching for 0 finds the terminator. */
char* strchr(const char* text, int character) WRENBAY_NOTHROW;
char* strrchr(const char* text, int character) WRENBAY_NOTHROW;
size_t strspn(const char* text, const char* accept) WRENBAY_NOTHROW;
size_t strcspn(const char* text, const char* reject) WRENBAY_NOTHROW;
char* strpbrk(const char* text, const char* accept) WRENBAY_NOTHROW;
char* strstr(const char* text, const char* part) WRENBAY_NOTHROW;
/* Declared for libstdc++'s <cstring>; the program has no use for them, so the
   runtime does not define them. */
char* strtok(char* WRENBAY_RESTRICT text, const char* WRENBAY_RESTRICT separators) WRENBAY_NOTHROW;
int strcoll(const char* a, const char* b) WRENBAY_NOTHROW;
size_t strxfrm(char* WRENBAY_RESTRICT destination, const char* WRENBAY_RESTRICT source, size_t count) WRENBAY_NOTHROW;
char* strerror(int error) WRENBAY_NOTHROW;

WRENBAY_END_C

#endif
