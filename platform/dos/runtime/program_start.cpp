// What runs before main: the FPU set to double precision, the system layer,
// the heap, then the static constructors in link order.
#include <stdint.h>

#include "platform/dos/runtime/heap.h"
#include "platform/dos/runtime/system.h"

extern "C" {
extern void (*__init_array_start[])(void);
extern void (*__init_array_end[])(void);
void wrenbayInitialize(const LoaderInfo* info);
}

void wrenbayInitialize(const LoaderInfo* info) {
    // x87 registers round every result to a double's 53 bits, as SSE does on
    // the other platforms, so the renderer computes the same numbers there
    // and fdlibm's rounding tricks hold. All exceptions masked, round to nearest.
    const uint16_t control = 0x027F;
    __asm__ volatile("fninit\n\tfldcw %0" : : "m"(control));
    systemStart(info);
    char* start;
    char* end;
    systemHeapRange(&start, &end);
    heapInitialize(programHeap(), start, end);
    for (void (**constructor)(void) = __init_array_start; constructor != __init_array_end; ++constructor)
        (*constructor)();
}
