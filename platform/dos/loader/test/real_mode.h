/* The test program's real-mode call (int 31h AX=0300h), until it uses the
   runtime's system layer; this one can also put words on the real-mode
   stack. */
#ifndef WRENBAY_DOS_LOADER_TEST_REAL_MODE_H
#define WRENBAY_DOS_LOADER_TEST_REAL_MODE_H

#include <stdint.h>

/* The real-mode call structure; SS:SP 0:0 lets the host choose the stack. */
struct RealModeRegisters {
    uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
    uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;
} __attribute__((packed));

#define REAL_MODE_CARRY 1u /* RealModeRegisters::flags: the call failed */

/* Runs real-mode interrupt `vector` with `registers`, which it updates,
   first copying `words` 16-bit words from `stackWords` onto the real-mode
   stack (the first word on top); 0, else the host's error code. */
int realModeInterrupt(uint8_t vector, struct RealModeRegisters *registers, const uint16_t *stackWords,
                      uint16_t words);

#endif
