/* The int 31h calls behind dpmi.h. */
#include "dpmi.h"

/* EAX = function with EBX, ECX, EDX, ESI, EDI; returns 0 or the error code
   in AX, leaving the returned registers in the structure. */
struct DpmiCall {
    /* The assembler below reaches these fields by byte offset, from eax at 0 to edi at 20, so
       their order and sizes must match it. */
    uint32_t eax, ebx, ecx, edx, esi, edi;
};

int dpmiCall(struct DpmiCall* call);
/* After four pushes and the return address the argument lies at 20(%esp). EBP keeps that pointer
   across the interrupt, since the other registers carry values. The stores after the interrupt are
   all mov, which leaves the flags alone, so jc still sees the host's carry. */
__asm__(
    ".text\n"
    "dpmiCall:\n"
    "    push %ebp\n"
    "    push %ebx\n"
    "    push %esi\n"
    "    push %edi\n"
    "    mov 20(%esp), %ebp\n"
    "    mov 0(%ebp), %eax\n"
    "    mov 4(%ebp), %ebx\n"
    "    mov 8(%ebp), %ecx\n"
    "    mov 12(%ebp), %edx\n"
    "    mov 16(%ebp), %esi\n"
    "    mov 20(%ebp), %edi\n"
    "    int $0x31\n"
    "    mov %eax, 0(%ebp)\n"
    "    mov %ebx, 4(%ebp)\n"
    "    mov %ecx, 8(%ebp)\n"
    "    mov %edx, 12(%ebp)\n"
    "    mov %esi, 16(%ebp)\n"
    "    mov %edi, 20(%ebp)\n"
    "    jc 1f\n"
    "    xor %eax, %eax\n"
    "    jmp 2f\n"
    "1:  movzwl %ax, %eax\n"
    "2:  pop %edi\n"
    "    pop %esi\n"
    "    pop %ebx\n"
    "    pop %ebp\n"
    "    ret\n");

int dpmiGetProtectedVector(uint8_t vector, struct ProtectedVector* handler) {
    struct DpmiCall call = {0x0204, vector, 0, 0, 0, 0};
    int error = dpmiCall(&call);
    /* On an error the caller's structure stays as it was. */
    if (!error) {
        handler->selector = (uint16_t)call.ecx;
        handler->offset = call.edx;
    }
    return error;
}

int dpmiSetProtectedVector(uint8_t vector, struct ProtectedVector handler) {
    struct DpmiCall call = {0x0205, vector, handler.selector, handler.offset, 0, 0};
    return dpmiCall(&call);
}

int dpmiMapPhysical(uint32_t physical, uint32_t size, uint32_t* linear) {
    /* Address and size go as 16-bit halves in BX:CX and SI:DI: 0xE0000000 with size 0x400000 gives
       0xE000, 0, 0x40 and 0. */
    struct DpmiCall call = {0x0800, physical >> 16, physical & 0xFFFF, 0, size >> 16, size & 0xFFFF};
    int error = dpmiCall(&call);
    if (!error) *linear = (call.ebx & 0xFFFF) << 16 | (call.ecx & 0xFFFF);
    return error;
}

int dpmiFreePhysicalMapping(uint32_t linear) {
    struct DpmiCall call = {0x0801, linear >> 16, linear & 0xFFFF, 0, 0, 0};
    return dpmiCall(&call);
}

static int interruptCall(uint32_t function) {
    struct DpmiCall call = {function, 0, 0, 0, 0, 0};
    dpmiCall(&call);
    /* AL holds the state before the call, so a caller can disable, keep the result and enable
       again only if it was 1. */
    return (int)(call.eax & 0xFF);
}

int dpmiDisableInterrupts(void) { return interruptCall(0x0900); }
int dpmiEnableInterrupts(void) { return interruptCall(0x0901); }
int dpmiInterruptState(void) { return interruptCall(0x0902); }

int dpmiVersion(struct DpmiVersion* version) {
    struct DpmiCall call = {0x0400, 0, 0, 0, 0, 0};
    int error = dpmiCall(&call);
    if (!error) {
        /* The minor number is a plain binary value: a host of version 0.90 answers AH 0 and AL 90. */
        version->major = (uint8_t)(call.eax >> 8);
        version->minor = (uint8_t)call.eax;
        version->flags = (uint16_t)call.ebx;
        version->processor = (uint8_t)call.ecx;
        version->masterBase = (uint8_t)(call.edx >> 8);
        version->slaveBase = (uint8_t)call.edx;
    }
    return error;
}
