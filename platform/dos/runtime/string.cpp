// Memory and string functions. The block moves use the x86 string
// instructions, which is what a 486 or Pentium (and DOSBox) does fastest.
#include <stdint.h>
#include <string.h>

namespace {

// Implements the C memory and string functions for x86. Block copies, fills and the word part of
// memcmp run on string instructions, four bytes at a time where possible, while searches and
// string comparisons are plain byte loops. Several string functions build on the others: strcpy on
// strlen and memcpy, strpbrk on strcspn, strstr on strncmp. The string instructions count on a
// clear direction flag, so code that sets it must clear it again.
const unsigned char* bytes(const void* p) { return static_cast<const unsigned char*>(p); }

// The terminator ends the set and is not a member of it.
bool inSet(const char* set, char c) {
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}

}  // namespace

extern "C" {

void* memcpy(void* __restrict destination, const void* __restrict source, size_t count) noexcept {
    void* d = destination;
    const void* s = source;
    size_t words = count / 4, rest = count % 4;
    // The first rep leaves ecx at 0 and both pointers behind the last word, so only the count is
    // reloaded for the remaining 0 to 3 bytes: 11 bytes are two words and three bytes.
    __asm__ volatile("rep movsl\n\tmovl %[rest], %%ecx\n\trep movsb"
                     : "+D"(d), "+S"(s), "+c"(words)
                     : [rest] "r"(rest)
                     : "memory");
    return destination;
}

void* memmove(void* destination, const void* source, size_t count) noexcept {
    const uintptr_t d = reinterpret_cast<uintptr_t>(destination), s = reinterpret_cast<uintptr_t>(source);
    // The unsigned difference covers both cases. A destination below the source wraps to a huge
    // value and copies forward; one 8 bytes above it copies forward for 8 bytes but backward for
    // 16. A count of 0 also leaves here, so the count - 1 below cannot wrap.
    if (d - s >= count) return memcpy(destination, source, count);  // no overlap that a forward copy hurts
    // Backwards from the last byte, with the direction flag set only for the copy.
    void* to = static_cast<char*>(destination) + count - 1;
    const void* from = static_cast<const char*>(source) + count - 1;
    // The cld is essential: compiled code and the other functions here expect string instructions
    // to move upward.
    __asm__ volatile("std\n\trep movsb\n\tcld" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
    return destination;
}

void* memset(void* destination, int value, size_t count) noexcept {
    // Repeats the low byte of value in all four bytes, so 0xAB becomes 0xABABABAB; stosb then uses
    // the lowest of them for the rest.
    const uint32_t pattern = 0x01010101u * static_cast<unsigned char>(value);
    void* d = destination;
    size_t words = count / 4, rest = count % 4;
    __asm__ volatile("rep stosl\n\tmovl %[rest], %%ecx\n\trep stosb"
                     : "+D"(d), "+c"(words)
                     : "a"(pattern), [rest] "r"(rest)
                     : "memory");
    return destination;
}

int memcmp(const void* a, const void* b, size_t count) noexcept {
    const unsigned char *x = bytes(a), *y = bytes(b);
    // Whole words first, with the string instruction; the bytes of the first
    // word that differs (or the last few) then give the order.
    size_t start = 0;
    // With a count of 0 the compare instruction would not run and setne would read stale flags, so
    // short blocks go straight to the byte loop.
    if (const size_t words = count / 4; words > 0) {
        const void *s = x, *d = y;
        size_t left = words;
        unsigned char differ;
        __asm__ volatile("repe cmpsl\n\tsetne %[differ]"
                         : "+S"(s), "+D"(d), "+c"(left), [differ] "=q"(differ)
                         :
                         : "memory", "cc");
        // left counts the words not yet compared. If the third of 4 words differs, left is 1 and
        // start is (4 - 1 - 1) * 4 = 8, that word's first byte. The order must come from bytes,
        // since x86 stores a word's lowest byte first.
        start = differ ? (words - left - 1) * 4 : words * 4;
    }
    for (size_t i = start; i < count; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

void* memchr(const void* block, int value, size_t count) noexcept {
    const unsigned char* p = bytes(block);
    const unsigned char c = static_cast<unsigned char>(value);
    for (size_t i = 0; i < count; ++i)
        if (p[i] == c) return const_cast<unsigned char*>(p + i);
    return nullptr;
}

size_t strlen(const char* text) noexcept {
    const char* end = text;
    while (*end) ++end;
    return static_cast<size_t>(end - text);
}

int strcmp(const char* a, const char* b) noexcept {
    for (;; ++a, ++b) {
        // Compared as unsigned, so characters from 128 up sort after ASCII even where char is
        // signed.
        const unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

int strncmp(const char* a, const char* b, size_t count) noexcept {
    for (; count; --count, ++a, ++b) {
        const unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
    return 0;
}

char* strcpy(char* __restrict destination, const char* __restrict source) noexcept {
    return static_cast<char*>(memcpy(destination, source, strlen(source) + 1));
}

char* strncpy(char* __restrict destination, const char* __restrict source, size_t count) noexcept {
    size_t i = 0;
    for (; i < count && source[i]; ++i) destination[i] = source[i];
    // Fills the rest with zeros. If source has count or more characters, nothing is left to fill
    // and the result has no terminator.
    memset(destination + i, 0, count - i);
    return destination;
}

char* strcat(char* __restrict destination, const char* __restrict source) noexcept {
    strcpy(destination + strlen(destination), source);
    return destination;
}

char* strncat(char* __restrict destination, const char* __restrict source, size_t count) noexcept {
    char* end = destination + strlen(destination);
    size_t i = 0;
    for (; i < count && source[i]; ++i) end[i] = source[i];
    // Written in addition to the count characters, so destination needs room for its old text, up
    // to count more and this zero.
    end[i] = 0;
    return destination;
}

char* strchr(const char* text, int character) noexcept {
    const char c = static_cast<char>(character);
    for (;; ++text) {
        // Tested before the end check, so searching for 0 finds the terminator; strrchr keeps the
        // same order.
        if (*text == c) return const_cast<char*>(text);
        if (!*text) return nullptr;
    }
}

char* strrchr(const char* text, int character) noexcept {
    const char c = static_cast<char>(character);
    const char* found = nullptr;
    for (;; ++text) {
        if (*text == c) found = text;
        if (!*text) return const_cast<char*>(found);
    }
}

size_t strspn(const char* text, const char* accept) noexcept {
    size_t n = 0;
    while (text[n] && inSet(accept, text[n])) ++n;
    return n;
}

size_t strcspn(const char* text, const char* reject) noexcept {
    size_t n = 0;
    while (text[n] && !inSet(reject, text[n])) ++n;
    return n;
}

char* strpbrk(const char* text, const char* accept) noexcept {
    text += strcspn(text, accept);
    // strcspn stops at the terminator when nothing matches, which becomes null here.
    return *text ? const_cast<char*>(text) : nullptr;
}

char* strstr(const char* text, const char* part) noexcept {
    const size_t length = strlen(part);
    for (;; ++text) {
        // strncmp stops at the end of text, so a part longer than what remains is not read past
        // it. An empty part has length 0 and matches at once.
        if (!strncmp(text, part, length)) return const_cast<char*>(text);
        if (!*text) return nullptr;
    }
}

}  // extern "C"
