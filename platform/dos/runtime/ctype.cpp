// Character classes of the "C" locale: ASCII only, as glibc's "C" locale.
#include <ctype.h>

extern "C" {

// Classifies characters by plain range comparisons, without a table or locale state, so EOF and
// values outside 0 to 127 belong to no class and pass through tolower and toupper unchanged.
int isdigit(int c) noexcept { return c >= '0' && c <= '9'; }
int islower(int c) noexcept { return c >= 'a' && c <= 'z'; }
int isupper(int c) noexcept { return c >= 'A' && c <= 'Z'; }
int isalpha(int c) noexcept { return islower(c) || isupper(c); }
int isalnum(int c) noexcept { return isalpha(c) || isdigit(c); }
int isxdigit(int c) noexcept { return isdigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int isblank(int c) noexcept { return c == ' ' || c == '\t'; }
// The range is tab, newline, vertical tab, form feed and carriage return, 9 to 13.
int isspace(int c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }
int iscntrl(int c) noexcept { return (c >= 0 && c < 32) || c == 127; }
int isprint(int c) noexcept { return c >= 32 && c < 127; }
int isgraph(int c) noexcept { return c > 32 && c < 127; }
// Space is left out by isgraph.
int ispunct(int c) noexcept { return isgraph(c) && !isalnum(c); }
int tolower(int c) noexcept { return isupper(c) ? c + 32 : c; }
int toupper(int c) noexcept { return islower(c) ? c - 32 : c; }

}  // extern "C"
