// DOS and BIOS services for the DOS backend: real-mode interrupts through the
// host, the transfer buffer below 1 MB, pointers into conventional memory,
// and the int 21h calls that pass a name or a block through the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/runtime/system.h"

constexpr std::uint16_t carryFlag = 1;
constexpr std::uint16_t zeroFlag = 0x40;

// DOS error numbers the backend gives or tests for.
constexpr int dosFileNotFound = 2;
constexpr int dosPathNotFound = 3;
constexpr int dosAccessDenied = 5;
constexpr int dosInvalidHandle = 6;
constexpr int dosFileExists = 80;
constexpr int dosFunctionUnsupported = 0x7100;  // AX after a long-name call DOS lacks

// Runs real-mode interrupt `number`; the registers come back as it left them.
// A call the host refuses comes back with the carry set.
RealModeRegisters realInterrupt(int number, RealModeRegisters registers);
// int 21h; false when DOS set the carry (the error number is then in AX).
bool dosCall(RealModeRegisters& registers);
inline int dosError(const RealModeRegisters& registers) { return static_cast<int>(registers.eax & 0xFFFF); }

// The transfer buffer: its real-mode segment, program pointer and size.
std::uint16_t transferSegment();
char* transferBuffer();
std::size_t transferSize();
// Where the second name of a call goes in the buffer (rename), and the
// largest name the buffer takes in each of its two name slots.
constexpr std::size_t secondNameOffset = 1024;
constexpr std::size_t maxNameBytes = 1000;
// A program pointer to linear address `address` below 1 MB.
void* conventionalPointer(std::uint32_t address);

// Puts the name, NUL-terminated, into the transfer buffer at `offset`; false
// when it does not fit.
bool putName(std::string_view name, std::size_t offset = 0);
// int 21h with AX = ax and DS:DX at the name put first in the buffer.
bool dosNameCall(std::uint32_t ax, std::string_view name, RealModeRegisters& registers);

// The length of a NUL-terminated text of at most `limit` bytes.
std::size_t boundedLength(const char* text, std::size_t limit);

// I/O ports.
inline void outPort(std::uint16_t port, std::uint8_t value) {
    __asm__ volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}
inline void outPortWord(std::uint16_t port, std::uint16_t value) {
    __asm__ volatile("outw %0, %1" : : "a"(value), "Nd"(port));
}
inline std::uint8_t inPort(std::uint16_t port) {
    std::uint8_t value;
    __asm__ volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

// True when the host is the loader's own (ring 0: hlt allowed).
bool ownHost();
// Gives the processor away until the next interrupt, as the host allows.
void idleProcessor();
