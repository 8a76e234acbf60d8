/* The DOS program's image: linked at program offset 0 with ImageHeader
   first; code, constants, constructors and data make the file's bytes, the
   bss follows in memory only (the loader clears it). */
ENTRY(_start)

SECTIONS
{
    . = 0;
    .header : { KEEP(*(.header)) }
    .text : ALIGN(16) { *(.text .text.*) }
    .rodata : ALIGN(16) { *(.rodata .rodata.*) }
    .init_array : ALIGN(4) {
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    }
    /* Padded within the section, so that the flat file holds every byte up
       to __image_file_end (objcopy leaves out a gap after the last section). */
    .data : ALIGN(16) { *(.data .data.*) . = ALIGN(16); }
    . = ALIGN(16);
    __image_file_end = .;
    .bss (NOLOAD) : ALIGN(16) { *(.bss .bss.*) *(COMMON) }
    . = ALIGN(16);
    __image_memory_end = .;

    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}

ASSERT(wrenbayImageHeader == 0, "the image header must come first")
ASSERT(SIZEOF(.header) == 32, "ImageHeader is 32 bytes")
/* Constructors and thread-local data in forms the start code does not run or set up. */
ASSERT(SIZEOF(.ctors) == 0 && SIZEOF(.init) == 0 && SIZEOF(.tdata) == 0 && SIZEOF(.tbss) == 0,
       "only .init_array constructors and no thread-local data")
