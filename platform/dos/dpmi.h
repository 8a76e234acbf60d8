/* The DPMI services of int 31h that the DOS program uses beside the real-mode
   call of the runtime's system layer (the ones the loader's own host offers
   too): protected-mode interrupt vectors, mapping physical memory, the
   interrupt flag and the host's version. Functions returning int give 0 on
   success, else the host's error code. Plain C, for C and C++ alike. */
#ifndef WRENBAY_DOS_DPMI_H
#define WRENBAY_DOS_DPMI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A protected-mode handler: selector and 32-bit offset. */
struct ProtectedVector {
    uint32_t offset;
    uint16_t selector;
};

struct DpmiVersion {
    uint8_t major, minor;
    uint16_t flags;                /* bit 0: 32-bit host */
    uint8_t processor;             /* 3 = 386, 4 = 486, ... */
    uint8_t masterBase, slaveBase; /* vectors of interrupt requests 0 and 8 */
};

int dpmiGetProtectedVector(uint8_t vector, struct ProtectedVector* handler);
int dpmiSetProtectedVector(uint8_t vector, struct ProtectedVector handler);
/* Linear address at which `size` bytes of physical memory at `physical` appear. */
int dpmiMapPhysical(uint32_t physical, uint32_t size, uint32_t* linear);
int dpmiFreePhysicalMapping(uint32_t linear);
/* The interrupt-flag functions return the previous state: 1 enabled, 0 not. */
int dpmiDisableInterrupts(void);
int dpmiEnableInterrupts(void);
int dpmiInterruptState(void);
int dpmiVersion(struct DpmiVersion* version);

#ifdef __cplusplus
}
#endif

#endif
