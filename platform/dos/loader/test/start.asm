; The loader test program's start (until the runtime's crt0 takes over): the
; image header that the loader reads, the entry, and the interrupt entries,
; which run C handlers on a stack of their own with the program's selectors
; (a DPMI host may enter them on its own stack) and then chain on.

bits 32

STACK_SIZE   equ 65536
MINIMUM_HEAP equ 1048576

extern testMain
extern __image_file_end
extern __image_memory_end
extern timerInterrupt
extern keyboardInterrupt

global imageHeader
global _start
global loaderInfo
global entryStack
global programDataSelector
global programCodeSelector
global timerEntry
global timerPrevious
global keyboardEntry
global keyboardPrevious
global faultInstruction
global causeFault
global realModeProbe
global realModeProbeEnd
global softwareEntry
global softwareCount
global reflectedInt21

section .image_header progbits alloc noexec nowrite align=4
imageHeader:
    db 'WRENB32', 0
    dd 32
    dd _start
    dd __image_file_end
    dd __image_memory_end
    dd STACK_SIZE
    dd MINIMUM_HEAP

section .text
_start:
    mov [loaderInfo], ebx
    mov [entryStack], esp
    mov [programDataSelector], ds
    mov [programCodeSelector], cs
    push ebx
    call testMain
    mov ah, 4Ch
    int 21h

; Loads a selector beyond the descriptor table: a general protection fault
; at faultInstruction.
causeFault:
    mov ax, 1234h
faultInstruction:
    mov ds, ax
    ret

%macro interrupt_entry 3 ; entry, C handler, previous handler
%1:
    push ds
    push es
    push fs
    push gs
    pushad
    mov ax, [cs:programDataSelector]
    mov ds, ax
    mov es, ax
    mov ebx, esp
    mov cx, ss
    movzx edx, word [ebx + 52]      ; the interrupted code's selector
    mov ss, ax
    mov esp, interrupt_stack_top
    push ecx
    push ebx
    push edx
    cld
    call %2
    add esp, 4
    pop ebx
    pop ecx
    mov ss, cx
    mov esp, ebx
    popad
    pop gs
    pop fs
    pop es
    pop ds
    jmp far [cs:%3]
%endmacro

interrupt_entry timerEntry, timerInterrupt, timerPrevious
interrupt_entry keyboardEntry, keyboardInterrupt, keyboardPrevious

; A protected-mode handler of a software interrupt: counts, adds 1 to EAX.
softwareEntry:
    inc dword [cs:softwareCount]
    inc eax
    iretd

; int 21h straight from protected mode with EAX, EBX, EDX (the host reflects
; it with the general registers); returns EAX | carry << 31 and the
; returned EBX and EDX through the pointers.
; uint32_t reflectedInt21(uint32_t eax, uint32_t ebx, uint32_t *ebxOut, uint32_t *edxOut)
reflectedInt21:
    push ebx
    push esi
    mov eax, [esp + 12]
    mov ebx, [esp + 16]
    mov edx, 0F00DF00Dh
    int 21h
    mov esi, [esp + 20]
    mov [esi], ebx
    mov esi, [esp + 24]
    mov [esi], edx
    jnc .no_carry
    or eax, 80000000h
.no_carry:
    pop esi
    pop ebx
    ret

; A real-mode interrupt handler, copied below 1 MB by the test: it answers
; with what it was given, so every register of int 31h AX=0300h shows.
section .rodata
bits 16
realModeProbe:
    push ebp
    mov bp, sp
    add [bp], edx                   ; EBP out = EBP + EDX
    inc eax                         ; EAX out = EAX + 1
    not ebx                         ; EBX out = NOT EBX
    mov cx, [bp + 12]               ; ECX out = the two words on the stack
    shl ecx, 16
    mov cx, [bp + 10]
    mov dx, ss                      ; EDX out = SS:SP at entry
    shl edx, 16
    mov dx, bp
    add dx, 4
    mov si, ds                      ; ESI out = DS:ES
    shl esi, 16
    mov si, es
    mov di, fs                      ; EDI out = FS:GS
    shl edi, 16
    mov di, gs
    or byte [bp + 8], 1             ; carry set in the flags IRET restores
    pop ebp
    push word 1234h                 ; and new segment registers
    pop ds
    push word 5678h
    pop es
    push word 1357h
    pop fs
    push word 2468h
    pop gs
    iret
realModeProbeEnd:
bits 32

section .data
align 4
timerPrevious:    dd 0, 0
softwareCount:    dd 0
keyboardPrevious: dd 0, 0

section .bss
align 4
loaderInfo:          resd 1
entryStack:          resd 1
programDataSelector: resw 1
programCodeSelector: resw 1
alignb 16
interrupt_stack:     resb 8192
interrupt_stack_top:
