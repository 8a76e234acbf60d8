/* What the DOS loader hands the 32-bit program: the header at the start of
   the program's flat image, and the block whose address arrives in EBX. Plain
   C, so the loader's assembly mirrors it field by field. */
#ifndef WRENBAY_DOS_LOADER_INFO_H
#define WRENBAY_DOS_LOADER_INFO_H

#include <stdint.h>

#define WRENBAY_IMAGE_MAGIC "WRENB32"

/* At program offset 0; placed first by the runtime's linker script. */
struct ImageHeader {
    char magic[8];        /* WRENBAY_IMAGE_MAGIC with its zero byte */
    uint32_t headerSize;  /* sizeof(struct ImageHeader) */
    uint32_t entry;       /* program offset of the entry point */
    uint32_t fileSize;    /* bytes of the image in the file */
    uint32_t memorySize;  /* image plus bss, in bytes */
    uint32_t stackSize;   /* bytes of stack placed after the bss */
    uint32_t minimumHeap; /* the loader refuses to start with less heap */
};

#define LOADER_OWN_HOST 1u /* flags: the loader's own host runs (ring 0, hlt allowed) */

struct LoaderInfo {
    uint32_t size;               /* sizeof(struct LoaderInfo) */
    uint32_t linearBase;         /* linear address of program offset 0 */
    uint32_t memoryEnd;          /* program offset just past the memory block */
    uint32_t heapStart;          /* first heap offset, after image, bss and stack */
    uint16_t pspSegment;         /* real-mode segment of the program's PSP */
    uint16_t environmentSegment; /* real-mode segment of the DOS environment */
    uint16_t transferSegment;    /* real-mode segment of the transfer buffer */
    uint16_t reserved;
    uint32_t transferSize; /* bytes of the transfer buffer, at least 16 KiB */
    uint32_t flags;        /* LOADER_OWN_HOST */
    char programPath[128]; /* full path of the EXE, zero-terminated */
};

#endif
