// The system layer of the runtime's test build: an i386 Linux program (int
// 0x80 system calls), so the C library's own tests run without DOS.
#include <stdint.h>

#include "platform/dos/runtime/system.h"

namespace {

constexpr long sysExitGroup = 252, sysWrite = 4, sysMmap2 = 192;
constexpr uint32_t testHeapSize = 64u << 20;

LoaderInfo testInfo{};

long linuxCall(long number, long a = 0, long b = 0, long c = 0) {
    long result;
    __asm__ volatile("int $0x80" : "=a"(result) : "a"(number), "b"(a), "c"(b), "d"(c) : "memory");
    return result;
}

// mmap2 with page offset 0, which goes in EBP: saved by hand, as it may be the frame pointer.
long mapAnonymous(long size) {
    long result;
    __asm__ volatile("push %%ebp\n\txor %%ebp, %%ebp\n\tint $0x80\n\tpop %%ebp"
                     : "=a"(result)
                     : "a"(sysMmap2), "b"(0), "c"(size), "d"(3 /* read, write */), "S"(0x22 /* private, anonymous */),
                       "D"(-1)
                     : "memory");
    return result;
}

}  // namespace

extern "C" {

int systemLineEndsCrLf(void) { return 0; }

void systemStart(const LoaderInfo*) {
    // An anonymous private mapping stands in for the memory above the stack.
    const long heap = mapAnonymous(testHeapSize);
    if (heap < 0 && heap > -4096) {
        static const char message[] = "dos runtime tests: no memory for the heap\n";
        linuxCall(sysWrite, 2, reinterpret_cast<long>(message), sizeof message - 1);
        systemExit(3);
    }
    testInfo.size = sizeof testInfo;
    testInfo.heapStart = static_cast<uint32_t>(heap);
    testInfo.memoryEnd = static_cast<uint32_t>(heap) + testHeapSize;
    testInfo.transferSize = 16384;
}

const LoaderInfo* systemLoaderInfo(void) { return &testInfo; }

void systemHeapRange(char** start, char** end) {
    *start = reinterpret_cast<char*>(testInfo.heapStart);
    *end = reinterpret_cast<char*>(testInfo.memoryEnd);
}

void* systemRealModePointer(uint16_t) { return nullptr; }

int systemRealModeInterrupt(int, RealModeRegisters*) { return 0; }

long systemWrite(int handle, const void* bytes, size_t count) {
    const char* from = static_cast<const char*>(bytes);
    size_t written = 0;
    while (written < count) {
        const long n = linuxCall(sysWrite, handle, reinterpret_cast<long>(from + written),
                                 static_cast<long>(count - written));
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    return written == 0 && count != 0 ? -1 : static_cast<long>(written);
}

void systemExit(int status) {
    for (;;) linuxCall(sysExitGroup, status & 0xFF);
}

}  // extern "C"
