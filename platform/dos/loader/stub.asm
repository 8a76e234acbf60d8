; The real-mode MZ stub of a DOS program: it reads the flat 32-bit image that
; follows it in its own file into one block of extended memory and runs it
; in 32-bit protected mode, as a client of the DPMI host that is running or,
; when none is, of its own small host (host.inc).
;
; nasm -f bin stub.asm; the image is appended to the result.

%include "layout.inc"

cpu 586

section mz start=0 vstart=0
mz_header:
    db 'MZ'
    dw (MZ_SIZE + LOAD_SIZE) % 512          ; bytes in the last page
    dw (MZ_SIZE + LOAD_SIZE + 511) / 512    ; pages of the stub
    dw 0                                    ; relocations
    dw MZ_SIZE / 16                         ; header paragraphs
    dw (BSS_SIZE + 15) / 16                 ; paragraphs beyond the load module
    dw (BSS_SIZE + 15) / 16                 ; and no more: the rest stays free
    dw 0                                    ; SS relative to the load segment
    dw rm_stack_top                         ; SP
    dw 0                                    ; checksum
    dw start                                ; IP
    dw 0                                    ; CS relative to the load segment
    dw 1Ch                                  ; relocation table offset
    dw 0                                    ; overlay
    align 16, db 0
mz_end:
MZ_SIZE equ mz_end - mz_header

section text follows=mz vstart=0
bits 16
text_start:

; ---------------------------------------------------------------- real mode

start:
    cld
    mov ax, cs
    mov ds, ax
    mov [psp_segment], es
    mov [stub_segment], ax
    call check_386
    jnc .cpu_ok
    mov dx, msg_need_386
    mov ah, 09h
    int 21h
    mov ax, 4C01h
    int 21h
.cpu_ok:
    mov ah, 30h
    int 21h
    cmp al, 3
    mov dx, msg_need_dos3
    jb fail_rm
    movzx eax, word [stub_segment]
    shl eax, 4
    mov [stub_linear], eax
    mov ax, cs
    add ax, TRANSFER_OFFSET / 16
    mov [transfer_segment], ax
    mov es, [psp_segment]
    mov ax, [es:2Ch]
    mov [environment_segment], ax
    push ds
    pop es
    call detect_cpu
    ; Ctrl+C and critical errors must not end the program behind the
    ; host's back; DOS restores both vectors from the PSP at exit.
    mov dx, ctrl_c_handler
    mov ax, 2523h
    int 21h
    mov dx, critical_error_handler
    mov ax, 2524h
    int 21h
    call find_program_path
    mov dx, msg_no_path
    jc fail_rm
    call read_image_header
    jc fail_rm
    call compute_layout
    jc fail_rm

    mov ax, 1687h
    int 2Fh
    test ax, ax
    jz outside_host
    smsw ax
    test al, 1
    mov dx, msg_v86
    jnz fail_rm
    jmp own_host

; Sets CF on an 8086 or 286: their FLAGS bits 12 to 15 stay fixed. Leaves
; FLAGS as they were (a set NT would turn a later IRETD into a task switch).
check_386:
    pushf
    pushf
    pop ax
    and ax, 0FFFh
    push ax
    popf
    pushf
    pop ax
    and ax, 0F000h
    cmp ax, 0F000h
    je .old
    mov ax, 0F000h
    push ax
    popf
    pushf
    pop ax
    test ax, 0F000h
    jz .old
    popf
    clc
    ret
.old:
    popf
    stc
    ret

; Processor family for int 31h AX=0400h: 3, 4, or what CPUID says.
detect_cpu:
    mov byte [cpu_type], 3
    mov edx, 40000h                 ; AC exists from the 486 on
    call eflags_bit_changes
    jz .done
    mov byte [cpu_type], 4
    mov edx, 200000h                ; ID: CPUID is there
    call eflags_bit_changes
    jz .done
    mov eax, 1
    cpuid
    shr eax, 8
    and al, 0Fh
    mov [cpu_type], al
.done:
    ret

; ZF clear when the EFLAGS bit EDX can be changed; EFLAGS stay as they were.
eflags_bit_changes:
    pushfd
    pop eax
    mov ecx, eax
    xor eax, edx
    push eax
    popfd
    pushfd
    pop eax
    push ecx
    popfd
    xor eax, ecx
    test eax, edx
    ret

; Copies the program's full path from behind the environment strings into
; the LoaderInfo template; CF when DOS gave none.
find_program_path:
    push ds
    mov ds, [environment_segment]
    xor si, si
.variable:
    cmp si, 7FF0h
    jae .none
    lodsb
    test al, al
    jz .after_variables             ; an empty string ends the block
.skip:
    cmp si, 7FF0h
    jae .none
    lodsb
    test al, al
    jnz .skip
    jmp .variable
.after_variables:
    lodsw                           ; count of the strings that follow
    test ax, ax
    jz .none
    mov di, info_template + LoaderInfo.programPath
    mov cx, 127
.copy:
    lodsb
    stosb
    test al, al
    jz .done
    loop .copy
    mov byte [es:di], 0
.done:
    pop ds
    cmp byte [info_template + LoaderInfo.programPath], 0
    je .empty
    clc
    ret
.none:
    pop ds
.empty:
    stc
    ret

; Opens the program's own file, finds the end of the stub from its MZ header
; and reads and checks the image's header; DX = message and CF on failure.
read_image_header:
    mov dx, info_template + LoaderInfo.programPath
    mov ax, 3D00h
    int 21h
    mov dx, msg_cannot_open
    jc .fail
    mov [file_handle], ax
    mov bx, ax
    mov dx, scratch
    mov cx, 32
    mov ah, 3Fh
    int 21h
    jc .damaged
    cmp ax, 32
    jne .damaged
    cmp word [scratch], 'MZ'
    jne .damaged
    movzx eax, word [scratch + 4]   ; pages
    shl eax, 9
    movzx edx, word [scratch + 2]   ; bytes in the last page, 0 for a whole one
    test dx, dx
    jz .whole_pages
    sub eax, 512
    add eax, edx
.whole_pages:
    mov [image_start], eax
    call seek_to_eax
    jc .damaged
    mov dx, image_header
    mov cx, ImageHeader_size
    mov ah, 3Fh
    int 21h
    jc .damaged
    cmp ax, ImageHeader_size
    jne .damaged
    mov si, image_header
    mov di, image_magic
    mov cx, 8
    repe cmpsb
    jne .damaged
    mov eax, [image_header + ImageHeader.headerSize]
    cmp eax, ImageHeader_size
    jb .damaged
    mov ecx, [image_header + ImageHeader.fileSize]
    cmp ecx, eax
    jb .damaged
    cmp ecx, [image_header + ImageHeader.memorySize]
    ja .damaged
    mov edx, [image_header + ImageHeader.entry]
    cmp edx, eax
    jb .damaged
    cmp edx, ecx
    jae .damaged
    mov ax, 4202h                   ; the file must hold the whole image
    mov bx, [file_handle]
    xor cx, cx
    xor dx, dx
    int 21h
    jc .damaged
    shl edx, 16
    mov dx, ax
    sub edx, [image_start]
    jb .damaged
    cmp edx, [image_header + ImageHeader.fileSize]
    jb .damaged
    clc
    ret
.damaged:
    mov dx, msg_damaged
.fail:
    stc
    ret

; Seeks the program file to offset EAX; CF on failure.
seek_to_eax:
    mov dx, ax
    shr eax, 16
    mov cx, ax
    mov ax, 4200h
    mov bx, [file_handle]
    int 21h
    ret

; The program's block: image and bss, the LoaderInfo block, the stack, then
; at least the minimum heap. DX = message and CF when it cannot be had.
compute_layout:
    mov dx, msg_too_big
    mov eax, [image_header + ImageHeader.memorySize]
    add eax, 15
    jc .fail
    and al, 0F0h
    mov [info_offset], eax
    add eax, LoaderInfo_size
    jc .fail
    add eax, [image_header + ImageHeader.stackSize]
    jc .fail
    add eax, 15
    jc .fail
    and al, 0F0h
    mov [stack_top], eax
    add eax, [image_header + ImageHeader.minimumHeap]
    jc .fail
    cmp eax, 0FFF00000h
    jae .fail
    mov [needed_size], eax
    clc
    ret
.fail:
    stc
    ret

; Real-mode failure before anything was changed but the memory and A20:
; prints the message at DX and ends with status 1.
fail_rm:
    mov ah, 09h
    int 21h
    mov byte [exit_status], 1
    jmp rm_cleanup_and_exit

; Undoes what the own host set up in real mode and ends with exit_status.
rm_cleanup_and_exit:
    push cs
    pop ds
    cmp byte [xms_locked], 0
    je .not_locked
    mov ah, 0Dh
    mov dx, [xms_handle]
    call far [xms_entry]
.not_locked:
    cmp byte [xms_allocated], 0
    je .not_allocated
    mov ah, 0Ah
    mov dx, [xms_handle]
    call far [xms_entry]
.not_allocated:
    cmp byte [a20_by_xms], 0
    je .no_xms_a20
    mov ah, 06h
    call far [xms_entry]
.no_xms_a20:
    cmp byte [a20_by_bios], 0
    je .no_bios_a20
    mov ax, 2400h
    int 15h
.no_bios_a20:
    cmp byte [a20_by_port], 0
    je .no_port_a20
    in al, 92h
    and al, 0FCh
    out 92h, al
.no_port_a20:
    mov bx, [file_handle]
    test bx, bx
    jz .closed
    mov ah, 3Eh
    int 21h
.closed:
    mov al, [exit_status]
    mov ah, 4Ch
    int 21h

ctrl_c_handler:
    iret                            ; continue: the program reads Ctrl+C as a key

critical_error_handler:
    mov al, 3                       ; fail the call; the program reports the error
    iret

%include "own_host.inc"
%include "host.inc"
%include "client.inc"

; ---------------------------------------------------------------- data

align 4
stub_linear          dd 0
image_start          dd 0
info_offset          dd 0
stack_top            dd 0
needed_size          dd 0
block_linear         dd 0
block_size           dd 0
xms_entry            dd 0
psp_segment          dw 0
stub_segment         dw 0
environment_segment  dw 0
transfer_segment     dw 0
file_handle          dw 0
xms_handle           dw 0
prog_code_sel        dw 0
prog_data_sel        dw 0
cpu_type             db 3
exit_status          db 0
xms_allocated        db 0
xms_locked           db 0
a20_by_xms           db 0
a20_by_bios          db 0
a20_by_port          db 0
image_magic          db 'WRENB32', 0

align 4
image_header:        times ImageHeader_size db 0
info_template:       times LoaderInfo_size db 0
scratch:             times 48 db 0

msg_need_386         db 'This program needs a 386 or later processor.', 13, 10, '$'
msg_need_dos3        db 'This program needs DOS 3 or later.', 13, 10, '$'
msg_no_path          db 'DOS did not give the path of the program file.', 13, 10, '$'
msg_cannot_open      db 'Cannot open the program file.', 13, 10, '$'
msg_damaged          db 'The program file is damaged.', 13, 10, '$'
msg_too_big          db 'The program is too large.', 13, 10, '$'
msg_no_memory        db 'Not enough extended memory.', 13, 10, '$'
msg_v86              db 'The processor runs in virtual 8086 mode and no DPMI host is running.', 13, 10
                     db 'Load a DPMI host, or start without EMM386.', 13, 10, '$'
msg_no_a20           db 'Cannot enable the A20 line.', 13, 10, '$'
msg_dpmi_16          db 'The DPMI host does not run 32-bit programs.', 13, 10, '$'
msg_dpmi_enter       db 'The DPMI host refused to switch to protected mode.', 13, 10, '$'
msg_dpmi_failed      db 'The DPMI host refused a descriptor.', 13, 10, '$'
msg_read_failed      db 'Cannot read the program file.', 13, 10, '$'
msg_exception        db 'Processor exception '
msg_exception_number db '00h at EIP '
msg_exception_eip    db '00000000, error code '
msg_exception_error  db '0000, selector '
msg_exception_cs     db '0000.', 13, 10, '$'
msg_stack_overflow   db 'Real-mode stacks exhausted by nested interrupts.', 13, 10, '$'
align 16, db 0
load_end:
LOAD_SIZE equ load_end - text_start

; ---------------------------------------------------------------- bss

absolute load_end
bss_start:
idt:                 resb 256 * 8
alignb 16
pm_stack:            resb PM_STACK_SIZE
pm_stack_top:
rm_stack:            resb RM_STACK_SIZE
rm_stack_top:
alignb 16
transfer_buffer:     resb TRANSFER_SIZE
bss_end:
BSS_SIZE equ bss_end - bss_start
TRANSFER_OFFSET equ LOAD_SIZE + (transfer_buffer - bss_start)
