// The entry of the runtime's test build as an i386 Linux program: argc and
// argv on the stack, no loader block.
    .text
    .globl _start
_start:
    xorl %ebp, %ebp
    movl %esp, %esi             // argc, then argv
    andl $-16, %esp
    subl $12, %esp
    pushl $0                    // no LoaderInfo block
    call wrenbayInitialize
    addl $16, %esp
    leal 4(%esi), %eax
    subl $8, %esp
    pushl %eax                  // argv
    pushl (%esi)                // argc
    call main
    addl $16, %esp
    subl $12, %esp
    pushl %eax
    call exit
1:  jmp 1b
