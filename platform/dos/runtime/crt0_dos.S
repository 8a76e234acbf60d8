// The start of the DOS program's image: the header the loader reads, and the
// entry point it jumps to with EBX = the program offset of the LoaderInfo block.

// Stack the loader places after the bss, and the least heap it must find:
// the renderer's tables (7 MB), a 1024 x 768 screen image (3 MB), the car
// manager's state and its lists and icons; DOSBox's default 16 MB holds it.
#define STACK_SIZE (1024 * 1024)
#define MINIMUM_HEAP (12 * 1024 * 1024)

    .section .header, "a"
    .globl wrenbayImageHeader
wrenbayImageHeader:
    .ascii "WRENB32\0"          // magic
    .long 32                    // headerSize
    .long _start                // entry
    .long __image_file_end      // fileSize
    .long __image_memory_end    // memorySize
    .long STACK_SIZE            // stackSize
    .long MINIMUM_HEAP          // minimumHeap

    .text
    .globl _start
_start:
    cld
    xorl %ebp, %ebp
    andl $-16, %esp             // the loader aligns it already; calls keep it so
    subl $12, %esp
    pushl %ebx
    call wrenbayInitialize      // FPU, system layer, heap, constructors
    addl $16, %esp
    subl $8, %esp
    pushl $0                    // argv
    pushl $0                    // argc: the program takes no arguments
    call main
    addl $16, %esp
    subl $12, %esp
    pushl %eax
    call exit
1:  jmp 1b
