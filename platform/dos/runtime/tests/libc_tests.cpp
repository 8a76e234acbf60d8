// The C library's own behaviour that no comparison with glibc covers: the
// malloc family's edges, the memory functions against byte-by-byte
// references, and the streams' buffering and DOS line ends.
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "platform/dos/runtime/heap.h"
#include "platform/dos/runtime/stream.h"
#include "platform/dos/runtime/tests/check.h"

namespace {

// Hides a block from the optimizer, which may otherwise drop an allocation
// whose result is only compared with null.
void* observed(void* p) {
    // The empty instruction claims to change p and to touch memory, so the compiler must make the
    // allocation and can't work out the comparison in advance.
    __asm__ volatile("" : "+r"(p) : : "memory");
    return p;
}

}  // namespace

TEST(callocZeroesReusedMemoryAndRefusesOverflow) {
    // Dirties and frees 5000 bytes first, so that the calloc below, also 1000 * 5 = 5000 bytes,
    // can be handed the same memory and has to clear it.
    void* dirty = malloc(5000);
    memset(dirty, 0xAB, 5000);
    free(dirty);
    unsigned char* p = static_cast<unsigned char*>(calloc(1000, 5));
    CHECK(p != nullptr);
    bool zero = true;
    for (int i = 0; i < 5000; ++i) zero = zero && p[i] == 0;
    CHECK(zero);
    free(p);
    errno = 0;
    // The product does not fit in size_t: in 32 bits, 0x7FFFFFFF * 3 would wrap to 0x7FFFFFFD.
    // calloc has to notice this in the multiplication itself, not in the wrapped size.
    CHECK(observed(calloc(SIZE_MAX / 2, 3)) == nullptr);
    CHECK_EQ(errno, ENOMEM);
}

TEST(mallocFamilyEdges) {
    // Cleared first because a successful call need not reset errno, and an old ENOMEM would
    // satisfy the check below.
    errno = 0;
    CHECK(observed(malloc(SIZE_MAX)) == nullptr);
    CHECK_EQ(errno, ENOMEM);
    void* p = realloc(nullptr, 10);  // as malloc
    CHECK(p != nullptr);
    memcpy(p, "0123456789", 10);
    // Growing from 10 to 100000 bytes may move the block: the old contents must come along, and p
    // must not be used afterwards.
    void* q = realloc(p, 100000);
    CHECK(q != nullptr && memcmp(q, "0123456789", 10) == 0);
    // Counted while q is still allocated, so that realloc(q, 0) must lower the number by exactly
    // one.
    const size_t before = heapStatistics(programHeap()).usedBlocks;
    CHECK(realloc(q, 0) == nullptr);  // frees, as glibc
    CHECK_EQ(heapStatistics(programHeap()).usedBlocks, before - 1);
    void* aligned = nullptr;
    // 24 is a multiple of the pointer size but not a power of two. posix_memalign returns its
    // error instead of leaving it in errno.
    CHECK_EQ(posix_memalign(&aligned, 24, 10), EINVAL);
    CHECK_EQ(posix_memalign(&aligned, 2, 10), EINVAL);  // below sizeof(void*)
    CHECK_EQ(posix_memalign(&aligned, 512, 10), 0);
    CHECK(reinterpret_cast<uintptr_t>(aligned) % 512 == 0);
    free(aligned);
    void* a = aligned_alloc(64, 64);
    CHECK(a != nullptr && reinterpret_cast<uintptr_t>(a) % 64 == 0);
    free(a);
    // Volatile, so that the compiler can't treat the bad alignment as a known constant.
    volatile size_t notPowerOfTwo = 3;
    CHECK(observed(aligned_alloc(notPowerOfTwo, 8)) == nullptr);
    free(nullptr);
    // Asked last, after the refused requests, the aligned blocks and free(nullptr), when this test
    // has released everything it allocated.
    CHECK(heapCheck(programHeap()));
}

namespace {

// Byte-by-byte references for the block functions.
void referenceMove(unsigned char* d, const unsigned char* s, size_t n) {
    // Going through a separate copy makes the result right whichever way the blocks overlap. n may
    // be at most 300; the test below passes at most 69.
    unsigned char copy[300];
    for (size_t i = 0; i < n; ++i) copy[i] = s[i];
    for (size_t i = 0; i < n; ++i) d[i] = copy[i];
}

void pattern(unsigned char* p, size_t n) {
    // As 7 is odd, the values repeat only after 256 bytes, so a byte taken from a slightly wrong
    // offset differs from the expected one.
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<unsigned char>(i * 7 + 1);
}

}  // namespace

TEST(blockFunctionsMatchByteByByteReferences) {
    // Every offset and length near the word boundaries, overlapping both ways.
    unsigned char got[300], expected[300];
    // Gathers the results of 9 * 9 * 70 = 5670 rounds into one check for each function.
    bool moveOk = true, copyOk = true, setOk = true;
    for (size_t from = 0; from < 9; ++from)
        for (size_t to = 0; to < 9; ++to)
            for (size_t n = 0; n < 70; ++n) {
                pattern(got, sizeof got);
                pattern(expected, sizeof expected);
                memmove(got + to, got + from, n);
                referenceMove(expected + to, expected + from, n);
                // Compares the whole arrays, not just the n bytes moved, so a write before or
                // after the range shows too.
                moveOk = moveOk && memcmp(got, expected, sizeof got) == 0;
                pattern(got, sizeof got);
                pattern(expected, sizeof expected);
                // The source ends by 8 + 69 = 77 and the target starts at 100 or later, so the
                // blocks never overlap, as memcpy requires.
                memcpy(got + 100 + to, got + from, n);
                referenceMove(expected + 100 + to, expected + from, n);
                copyOk = copyOk && memcmp(got, expected, sizeof got) == 0;
                pattern(got, sizeof got);
                pattern(expected, sizeof expected);
                memset(got + to, static_cast<int>(0x1A5 + n), n);  // only the low byte counts
                for (size_t i = 0; i < n; ++i) expected[to + i] = static_cast<unsigned char>(0xA5 + n);
                setOk = setOk && memcmp(got, expected, sizeof got) == 0;
            }
    CHECK(moveOk);
    CHECK(copyOk);
    CHECK(setOk);
    // memmove's far overlap, longer than any chunk.
    std::vector<unsigned char> big(100000), reference(100000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = reference[i] = static_cast<unsigned char>(i * 13);
    memmove(big.data() + 3, big.data(), 90000);
    // Runs downwards because the target lies 3 bytes above the source: upwards, reference[3] would
    // be overwritten before it was read, and the first three bytes would repeat throughout.
    for (size_t i = 90000; i-- > 0;) reference[i + 3] = reference[i];
    CHECK(big == reference);
}

TEST(memcmpFindsTheFirstDifferenceAtEveryLengthAndAlignment) {
    // Words are compared first: a difference in any byte of any word, at
    // either alignment of either block, and in the bytes after the last word.
    unsigned char one[48], two[48];
    bool ordered = true;
    for (size_t offset = 0; offset < 4; ++offset)
        for (size_t length = 0; length <= 40; ++length) {
            for (size_t i = 0; i < sizeof one; ++i) one[i] = two[i] = static_cast<unsigned char>(i * 37 + 5);
            // With length 0 the blocks are equal whatever they hold, here even where the two
            // pointers see different bytes.
            ordered = ordered && memcmp(one + offset, two + 1, 0) == 0;
            ordered = ordered && memcmp(one + offset, two + offset, length) == 0;
            for (size_t at = 0; at < length; ++at) {
                unsigned char* changed = two + offset + at;
                const unsigned char kept = *changed;
                *changed = static_cast<unsigned char>(kept + 0x81);  // above or below, unsigned
                // The first block still holds the kept byte. 0x05 becomes 0x86, so the result is
                // negative; 0x90 wraps to 0x11, so it is positive.
                const int expected = kept < *changed ? -1 : 1;
                const int got = memcmp(one + offset, two + offset, length);
                // Reduced to -1, 0 or 1, since memcmp promises only the sign of its result.
                ordered = ordered && (got > 0) - (got < 0) == expected;
                // A later difference does not hide an earlier one.
                if (at + 1 < length) two[offset + length - 1] ^= 0xFF;
                const int first = memcmp(one + offset, two + offset, length);
                ordered = ordered && (first > 0) - (first < 0) == expected;
                // A second exclusive-or undoes the first; with the changed byte put back as well,
                // the blocks are equal again for the next position.
                if (at + 1 < length) two[offset + length - 1] ^= 0xFF;
                *changed = kept;
            }
        }
    CHECK(ordered);
}

TEST(comparisonsTreatBytesAsUnsigned) {
    // As signed characters these would be -128 and 127, and the order would turn round.
    CHECK(memcmp("\x80", "\x7F", 1) > 0);
    CHECK(strcmp("\xE9t\xE9", "et") > 0);
    CHECK(strncmp("abcX", "abcY", 3) == 0);
    CHECK(strncmp("abcX", "abcY", 4) < 0);
    // The zero that ends "ab" compares below 'c', and the limit of 5 is never reached.
    CHECK(strncmp("ab", "abc", 5) < 0);
    static const char withZero[] = "abc\0def";
    CHECK_EQ(static_cast<const char*>(memchr(withZero, 'e', 7)) - withZero, 5);  // past the zero byte
    const char text[] = "car.res car.3sh";
    CHECK_EQ(memchr(text, 'r', 0), static_cast<void*>(nullptr));
    CHECK_EQ(static_cast<const char*>(memchr(text, '3', sizeof text)) - text, 12);
    // Searching for 0 finds the terminator, at index 15, the length of the text.
    CHECK_EQ(strchr(text, 0) - text, 15);
    CHECK_EQ(strrchr(text, 'c') - text, 8);
    CHECK_EQ(strstr(text, "3sh") - text, 12);
    CHECK_EQ(strstr(text, "") - text, 0);
    CHECK_EQ(strstr(text, "x"), static_cast<char*>(nullptr));
    CHECK_EQ(strspn("  \tword", " \t"), 3u);
    CHECK_EQ(strcspn("name|folder", "|"), 4u);
    CHECK_EQ(strpbrk("a=b;c", ";=") - "a=b;c", 1);
    char buffer[16] = "xxxxxxxxxxxxxxx";
    // strncpy fills up to its count with zeros: two letters, three zeros, and the x's from index 5
    // on stay.
    strncpy(buffer, "ab", 5);
    CHECK(memcmp(buffer, "ab\0\0\0xxx", 8) == 0);
    strcpy(buffer, "car");
    strcat(buffer, "0");
    // Appends at most 4 characters and then a terminator of its own, giving "car0" and ".res".
    strncat(buffer, ".resource", 4);
    CHECK_EQ(std::string(buffer), std::string("car0.res"));
}

namespace {

// Stands in for the output device: it collects what a stream hands over and counts the calls,
// which shows when the buffer was emptied.
struct Sink {
    std::string bytes;
    int writes = 0;
    int failAfter = -1;  // writes before the sink reports an error
};

// A refused call returns -1 and neither stores nor counts anything; otherwise all the bytes are
// taken at once.
long sinkWrite(void* context, const char* bytes, size_t count) {
    Sink& sink = *static_cast<Sink*>(context);
    if (sink.failAfter >= 0 && sink.writes >= sink.failAfter) return -1;
    ++sink.writes;
    sink.bytes.append(bytes, count);
    return static_cast<long>(count);
}

}  // namespace

TEST(streamsTranslateLineEndsAndBufferByMode) {
    char buffer[8];
    Sink sink;
    FILE stream;
    streamInitialize(stream, sinkWrite, &sink, _IOLBF, LineEnds::crLf, buffer, sizeof buffer);
    CHECK_EQ(fwrite("ab", 1, 2, &stream), 2u);
    CHECK_EQ(sink.writes, 0);  // no line end yet
    CHECK_EQ(fputs("c\nd", &stream), 1);
    CHECK_EQ(sink.bytes, std::string("abc\r\n"));            // the line went out, "d" waits
    // The result counts the characters before translation: ten digits and two line feeds make 12,
    // though 14 bytes are added for them.
    CHECK_EQ(fprintf(&stream, "%s\n\n", "0123456789"), 12);  // past the buffer's size
    CHECK_EQ(sink.bytes, std::string("abc\r\nd0123456789\r\n\r\n"));
    CHECK_EQ(fflush(&stream), 0);

    Sink plain;
    streamInitialize(stream, sinkWrite, &plain, _IOFBF, LineEnds::lineFeed, buffer, sizeof buffer);
    CHECK_EQ(fputs("12\n34", &stream), 1);
    CHECK_EQ(plain.writes, 0);            // fully buffered
    // Five bytes are waiting and four more would make 9, over the buffer's 8. The five go out and
    // the new four wait for the flush.
    CHECK_EQ(fputs("5678", &stream), 1);  // overflows: the first bytes go
    CHECK_EQ(plain.bytes, std::string("12\n34"));
    CHECK_EQ(fflush(&stream), 0);
    CHECK_EQ(plain.bytes, std::string("12\n345678"));
    // Items of size 0 write nothing, and the result is 0 rather than the count of 5.
    CHECK_EQ(fwrite("x", 0, 5, &stream), 0u);

    Sink unbuffered;
    streamInitialize(stream, sinkWrite, &unbuffered, _IONBF, LineEnds::crLf, nullptr, 0);
    CHECK_EQ(putc('\n', &stream), '\n');
    CHECK_EQ(unbuffered.bytes, std::string("\r\n"));
}

TEST(streamErrorsReachTheCaller) {
    char buffer[8];
    Sink sink;
    // Refuses from the very first write on.
    sink.failAfter = 0;
    FILE stream;
    streamInitialize(stream, sinkWrite, &sink, _IONBF, LineEnds::lineFeed, buffer, sizeof buffer);
    CHECK_EQ(fwrite("abc", 1, 3, &stream), 0u);
    CHECK(ferror(&stream));
    CHECK_EQ(fprintf(&stream, "%d", 5), -1);
    clearerr(&stream);
    CHECK(!ferror(&stream));
    // Sets the stream up afresh with full buffering, while the sink goes on refusing.
    streamInitialize(stream, sinkWrite, &sink, _IOFBF, LineEnds::lineFeed, buffer, sizeof buffer);
    CHECK_EQ(fputs("abc", &stream), 1);  // buffered: the error shows at the flush
    CHECK_EQ(fflush(&stream), EOF);
    CHECK(ferror(&stream));
}

TEST(snprintfTruncatesAndCountsTheWholeText) {
    char text[8];
    memset(text, 'x', sizeof text);
    // The full text "abc-12345" has 9 characters; five bytes hold the first four and the
    // terminator.
    CHECK_EQ(snprintf(text, 5, "%s-%d", "abc", 12345), 9);
    CHECK_EQ(std::string(text), std::string("abc-"));
    CHECK_EQ(snprintf(nullptr, 0, "%05.1f", 2.25), 5);
    // Still the filler from memset: the call limited to 5 bytes wrote no further than index 4.
    CHECK_EQ(text[5], 'x');
    CHECK_EQ(snprintf(text, 1, "long"), 4);
    CHECK_EQ(text[0], '\0');
    char wide[2000];
    // The smallest double, 2 to the power -1074, has exactly 1074 decimals; "0." in front makes
    // 1076 characters, so the last twelve start at 1064.
    CHECK_EQ(snprintf(wide, sizeof wide, "%.1074f", 4.9406564584124654e-324), 1076);
    CHECK_EQ(std::string(wide + 1064), std::string("533447265625"));  // the expansion's last digits
}
