// The entries of the DOS backend's interrupt handlers (timer and keyboard):
// they run the C++ handler on a stack of their own with the program's
// selectors (a DPMI host may enter them on its own stack), then chain to the
// handler that was there before, or end the request themselves.

    .data
    .balign 4
    .globl dosDataSelector, timerPrevious, keyboardPrevious
dosDataSelector:  .long 0
timerPrevious:    .long 0, 0
keyboardPrevious: .long 0, 0

    .bss
    .balign 16
interruptStack:   .skip 8192
interruptStackTop:

    .text
// ENTRY, HANDLER (returns nonzero to chain), PREVIOUS
.macro interruptEntry entry, handler, previous
    .globl \entry
\entry:
    pushl %ds
    pushl %es
    pushl %fs
    pushl %gs
    pushal
    movl %cs:dosDataSelector, %eax
    movw %ax, %ds
    movw %ax, %es
    movl %esp, %ebx
    movw %ss, %cx
    movw %ax, %ss
    movl $interruptStackTop, %esp
    pushl %ecx
    pushl %ebx
    cld
    call \handler
    popl %ebx
    popl %ecx
    movw %cx, %ss
    movl %ebx, %esp
    testl %eax, %eax
    jz 1f
    popal
    popl %gs
    popl %fs
    popl %es
    popl %ds
    ljmp *%cs:\previous
1:  movb $0x20, %al                // end of interrupt at the master controller
    outb %al, $0x20
    popal
    popl %gs
    popl %fs
    popl %es
    popl %ds
    iret
.endm

    interruptEntry dosTimerEntry, dosTimerInterrupt, timerPrevious
    interruptEntry dosKeyboardEntry, dosKeyboardInterrupt, keyboardPrevious
