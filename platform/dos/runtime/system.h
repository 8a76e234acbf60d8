/* The runtime's system layer: the only way the C library reaches the machine.
   On DOS it runs on the DPMI services the loader's contract names; the test
   build of the runtime implements it with Linux system calls. */
#ifndef WRENBAY_DOS_SYSTEM_H
#define WRENBAY_DOS_SYSTEM_H

#include <stddef.h>
#include <stdint.h>

#include "platform/dos/loader_info.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes bytes to a DOS handle (1 standard output, 2 standard error); the
   number of bytes written (fewer when the device is full), -1 when nothing
   could be written. */
long systemWrite(int handle, const void* bytes, size_t count);

/* Ends the program with the status (its low byte) without running anything
   else: exit() runs the program's own end first. */
#ifdef __cplusplus
[[noreturn]]
#else
_Noreturn
#endif
void systemExit(int status);

/* True when text streams end lines with CR LF: on DOS, not in the test build. */
int systemLineEndsCrLf(void);

/* The block the loader handed the program; the test build makes one up. */
const struct LoaderInfo* systemLoaderInfo(void);

/* The heap range the allocator manages, [*start, *end). */
void systemHeapRange(char** start, char** end);

/* The DPMI real-mode register structure (int 31h AX=0300h). */
struct RealModeRegisters {
    uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
    uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;
};

/* Simulates real-mode interrupt `number` with the registers, which come back
   as the interrupt left them (SS:SP 0 lets the host supply a stack); false
   when the host refuses the call. The test build has no real mode and
   always refuses. */
int systemRealModeInterrupt(int number, struct RealModeRegisters* registers);

/* Real-mode segment:offset 0 as a program pointer (the contract's flat
   model: linear L is program offset L - linearBase, modulo 2^32). */
void* systemRealModePointer(uint16_t segment);

/* Called once by the start code before the heap and the constructors: keeps
   the loader's block (the test build's start code passes NULL). */
void systemStart(const struct LoaderInfo* info);

#ifdef __cplusplus
}
#endif

#endif
