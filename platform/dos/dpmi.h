/* The DPMI services of int 31h that the DOS program uses (the ones the loader
   and its own host agree on): interrupts simulated in real mode, protected-
   mode interrupt vectors, mapping physical memory, the interrupt flag and the
   host's version. Functions returning int give 0 on success, else the host's
   error code. Plain C, for the program's C and C++ code alike. */
#ifndef WRENBAY_DOS_DPMI_H
#define WRENBAY_DOS_DPMI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The real-mode call structure; SS:SP 0:0 lets the host choose the stack. */
struct RealModeRegisters {
    uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
    uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;
} __attribute__((packed));

/* A protected-mode handler: selector and 32-bit offset. */
struct ProtectedVector {
    uint32_t offset;
    uint16_t selector;
};

struct DpmiVersion {
    uint8_t major, minor;
    uint16_t flags;          /* bit 0: 32-bit host */
    uint8_t processor;       /* 3 = 386, 4 = 486, ... */
    uint8_t masterBase, slaveBase; /* vectors of interrupt requests 0 and 8 */
};

#define REAL_MODE_CARRY 1u /* RealModeRegisters::flags: the call failed */

/* Runs real-mode interrupt `vector` with `registers`, which it updates. */
int dpmiRealModeInterrupt(uint8_t vector, struct RealModeRegisters *registers);
/* Same, first copying `words` 16-bit words from `stackWords` onto the
   real-mode stack (the first word on top). */
int dpmiRealModeInterruptWithStack(uint8_t vector, struct RealModeRegisters *registers,
                                   const uint16_t *stackWords, uint16_t words);
int dpmiGetProtectedVector(uint8_t vector, struct ProtectedVector *handler);
int dpmiSetProtectedVector(uint8_t vector, struct ProtectedVector handler);
/* Linear address at which `size` bytes of physical memory at `physical` appear. */
int dpmiMapPhysical(uint32_t physical, uint32_t size, uint32_t *linear);
int dpmiFreePhysicalMapping(uint32_t linear);
/* The interrupt-flag functions return the previous state: 1 enabled, 0 not. */
int dpmiDisableInterrupts(void);
int dpmiEnableInterrupts(void);
int dpmiInterruptState(void);
int dpmiVersion(struct DpmiVersion *version);

#ifdef __cplusplus
}
#endif

#endif
