/* The one system call number libstdc++'s <atomic> wait support names. */
#ifndef WRENBAY_SYSCALL_H
#define WRENBAY_SYSCALL_H

#define SYS_futex 240

#endif
