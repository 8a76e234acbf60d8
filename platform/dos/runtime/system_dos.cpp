// The system layer on DOS: DOS services reached through DPMI int 31h, as the
// loader's contract says (AX=0300h for real-mode interrupts).
#include <stddef.h>
#include <string.h>

#include "platform/dos/runtime/system.h"

static_assert(offsetof(RealModeRegisters, eax) == 0x1C && offsetof(RealModeRegisters, ss) == 0x30,
              "the DPMI real-mode register structure");

namespace {

const LoaderInfo* loaderInfo = nullptr;

constexpr int dosInterrupt = 0x21;
constexpr uint16_t carryFlag = 1;

}  // namespace

extern "C" {

int systemLineEndsCrLf(void) { return 1; }

void systemStart(const LoaderInfo* info) { loaderInfo = info; }

const LoaderInfo* systemLoaderInfo(void) { return loaderInfo; }

void systemHeapRange(char** start, char** end) {
    *start = reinterpret_cast<char*>(loaderInfo->heapStart);
    *end = reinterpret_cast<char*>(loaderInfo->memoryEnd);
}

void* systemRealModePointer(uint16_t segment) {
    return reinterpret_cast<void*>(static_cast<uint32_t>(segment) * 16u - loaderInfo->linearBase);
}

int systemRealModeInterrupt(int number, RealModeRegisters* registers) {
    unsigned char failed;
    // BL the interrupt, BH 0 (no flags), CX 0 words of stack to copy; ES:EDI
    // the structure (ES is the program's data selector, as DS).
    __asm__ volatile("int $0x31\n\tsetc %0"
                     : "=q"(failed)
                     : "a"(0x0300), "b"(number & 0xFF), "c"(0), "D"(registers)
                     : "memory", "cc");
    return !failed;
}

long systemWrite(int handle, const void* bytes, size_t count) {
    // DOS reads the bytes from the transfer buffer below 1 MB, a chunk at a time.
    const uint32_t chunk = loaderInfo->transferSize < 0xFFF0u ? loaderInfo->transferSize : 0xFFF0u;
    char* transfer = static_cast<char*>(systemRealModePointer(loaderInfo->transferSegment));
    const char* from = static_cast<const char*>(bytes);
    size_t written = 0;
    while (written < count) {
        const size_t n = count - written < chunk ? count - written : chunk;
        memcpy(transfer, from + written, n);
        RealModeRegisters r{};
        r.eax = 0x4000;
        r.ebx = static_cast<uint32_t>(handle);
        r.ecx = static_cast<uint32_t>(n);
        r.ds = loaderInfo->transferSegment;
        if (!systemRealModeInterrupt(dosInterrupt, &r) || (r.flags & carryFlag)) break;
        const size_t done = r.eax & 0xFFFF;
        written += done;
        if (done < n) break;  // disk full
    }
    return written == 0 && count != 0 ? -1 : static_cast<long>(written);
}

void systemExit(int status) {
    // In protected mode: the host restores what it changed and returns to DOS.
    for (;;) __asm__ volatile("int $0x21" : : "a"(0x4C00 | (status & 0xFF)));
}

}  // extern "C"
