/* The flat image at offset 0: the header first, the loaded bytes up to
   __image_file_end, the bss up to __image_memory_end. */
ENTRY(_start)
SECTIONS
{
    . = 0;
    .image_header : { KEEP(*(.image_header)) }
    .text : { *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : {
        *(.data .data.*)
        LONG(0) /* the file ends here, not where the last non-empty section did */
    }
    __image_file_end = .;
    .bss (NOLOAD) : ALIGN(16) { *(.bss .bss.* COMMON) }
    . = ALIGN(16);
    __image_memory_end = .;
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
