/* Output streams of the DOS program's C library: stdout and stderr on the
   DOS handles 1 and 2, and formatting into strings. Files are the platform
   layer's business, so fopen and reading are declared (libstdc++'s <cstdio>
   names them) but not defined. */
#ifndef WRENBAY_STDIO_H
#define WRENBAY_STDIO_H

#include <stddef.h>

#include "_wrenbay_cdefs.h"

/* Declares the standard stream interface around an opaque FILE, which callers handle only through
   pointers. The character, string and printf calls send text to a stream, and the sprintf family
   formats into memory that the caller supplies. Each printf form has a v twin taking an argument
   list, so that a variadic wrapper can pass its own arguments on. The declarations after the
   "Declared only" comment satisfy the compiler alone, and using one of them fails at link time. */
#define EOF (-1)
#define BUFSIZ 512
#define FILENAME_MAX 260
#define FOPEN_MAX 8
#define L_tmpnam 20
#define TMP_MAX 32767
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
/* Modes for setvbuf: full buffering, line buffering and none. */
#define _IOFBF 0
#define _IOLBF 1
#define _IONBF 2

/* C linkage for everything up to the closing macro, so C and C++ callers refer to the same
   symbols. */
WRENBAY_BEGIN_C

typedef struct WrenbayFile FILE;
/* A struct, so a position cannot be used in arithmetic by mistake; it only passes between fgetpos
   and fsetpos. It holds a long long, while ftell is limited to long. */
typedef struct { long long position; } fpos_t;

extern FILE* stdin;
extern FILE* stdout;
extern FILE* stderr;
/* The C standard calls for macros of these names. A macro is not expanded again inside itself, so
   each still names the variable above. */
#define stdin stdin
#define stdout stdout
#define stderr stderr

/* Returns the number of whole items written, not bytes: for size 4 and count 10 full success is
   10, and a smaller result means an error. */
size_t fwrite(const void* WRENBAY_RESTRICT data, size_t size, size_t count, FILE* WRENBAY_RESTRICT stream) WRENBAY_NOTHROW;
int fflush(FILE* stream) WRENBAY_NOTHROW;
/* Returns the character as an unsigned char value or EOF, so byte 0xFF comes back as 255 and stays
   distinct from -1. */
int fputc(int character, FILE* stream) WRENBAY_NOTHROW;
int putc(int character, FILE* stream) WRENBAY_NOTHROW;
int putchar(int character) WRENBAY_NOTHROW;
int fputs(const char* WRENBAY_RESTRICT text, FILE* WRENBAY_RESTRICT stream) WRENBAY_NOTHROW;
/* Adds a newline after the text, which fputs does not. */
int puts(const char* text) WRENBAY_NOTHROW;
int ferror(FILE* stream) WRENBAY_NOTHROW;
void clearerr(FILE* stream) WRENBAY_NOTHROW;
/* To be called before other operations on the stream. A buffer passed in remains the caller's and
   must outlive the stream's use of it. */
int setvbuf(FILE* WRENBAY_RESTRICT stream, char* WRENBAY_RESTRICT buffer, int mode, size_t size) WRENBAY_NOTHROW;
void setbuf(FILE* WRENBAY_RESTRICT stream, char* WRENBAY_RESTRICT buffer) WRENBAY_NOTHROW;

int printf(const char* WRENBAY_RESTRICT format, ...) WRENBAY_NOTHROW;
int fprintf(FILE* WRENBAY_RESTRICT stream, const char* WRENBAY_RESTRICT format, ...) WRENBAY_NOTHROW;
/* Has no size argument: the caller must provide room for the whole result and its terminating
   zero. */
int sprintf(char* WRENBAY_RESTRICT text, const char* WRENBAY_RESTRICT format, ...) WRENBAY_NOTHROW;
/* Returns the length the full text would have. Formatting "hello" with size 4 stores "hel" and a
   zero and returns 5, so a result of at least size means the text was cut. */
int snprintf(char* WRENBAY_RESTRICT text, size_t size, const char* WRENBAY_RESTRICT format, ...) WRENBAY_NOTHROW;
/* Uses the compiler's own list type, which spares including <stdarg.h>. The list is used up by the
   call; a second pass needs a va_copy made beforehand. */
int vprintf(const char* WRENBAY_RESTRICT format, __builtin_va_list arguments) WRENBAY_NOTHROW;
int vfprintf(FILE* WRENBAY_RESTRICT stream, const char* WRENBAY_RESTRICT format, __builtin_va_list arguments) WRENBAY_NOTHROW;
int vsprintf(char* WRENBAY_RESTRICT text, const char* WRENBAY_RESTRICT format, __builtin_va_list arguments) WRENBAY_NOTHROW;
int vsnprintf(char* WRENBAY_RESTRICT text, size_t size, const char* WRENBAY_RESTRICT format, __builtin_va_list arguments) WRENBAY_NOTHROW;

/* Declared only. */
FILE* fopen(const char* WRENBAY_RESTRICT path, const char* WRENBAY_RESTRICT mode) WRENBAY_NOTHROW;
FILE* freopen(const char* WRENBAY_RESTRICT path, const char* WRENBAY_RESTRICT mode, FILE* WRENBAY_RESTRICT stream) WRENBAY_NOTHROW;
int fclose(FILE* stream) WRENBAY_NOTHROW;
FILE* tmpfile(void) WRENBAY_NOTHROW;
char* tmpnam(char* name) WRENBAY_NOTHROW;
int remove(const char* path) WRENBAY_NOTHROW;
int rename(const char* oldPath, const char* newPath) WRENBAY_NOTHROW;
size_t fread(void* WRENBAY_RESTRICT data, size_t size, size_t count, FILE* WRENBAY_RESTRICT stream) WRENBAY_NOTHROW;
/* The result is an int so that EOF differs from every byte; storing it in a char before the test
   loses that. */
int fgetc(FILE* stream) WRENBAY_NOTHROW;
int getc(FILE* stream) WRENBAY_NOTHROW;
int getchar(void) WRENBAY_NOTHROW;
char* fgets(char* WRENBAY_RESTRICT text, int size, FILE* WRENBAY_RESTRICT stream) WRENBAY_NOTHROW;
int ungetc(int character, FILE* stream) WRENBAY_NOTHROW;
int feof(FILE* stream) WRENBAY_NOTHROW;
int fseek(FILE* stream, long offset, int origin) WRENBAY_NOTHROW;
long ftell(FILE* stream) WRENBAY_NOTHROW;
void rewind(FILE* stream) WRENBAY_NOTHROW;
int fgetpos(FILE* WRENBAY_RESTRICT stream, fpos_t* WRENBAY_RESTRICT position) WRENBAY_NOTHROW;
int fsetpos(FILE* stream, const fpos_t* position) WRENBAY_NOTHROW;
int scanf(const char* WRENBAY_RESTRICT format, ...) WRENBAY_NOTHROW;
int fscanf(FILE* WRENBAY_RESTRICT stream, const char* WRENBAY_RESTRICT format, ...) WRENBAY_NOTHROW;
int sscanf(const char* WRENBAY_RESTRICT text, const char* WRENBAY_RESTRICT format, ...) WRENBAY_NOTHROW;
int vscanf(const char* WRENBAY_RESTRICT format, __builtin_va_list arguments) WRENBAY_NOTHROW;
int vfscanf(FILE* WRENBAY_RESTRICT stream, const char* WRENBAY_RESTRICT format, __builtin_va_list arguments) WRENBAY_NOTHROW;
int vsscanf(const char* WRENBAY_RESTRICT text, const char* WRENBAY_RESTRICT format, __builtin_va_list arguments) WRENBAY_NOTHROW;
void perror(const char* text);

WRENBAY_END_C

#endif
