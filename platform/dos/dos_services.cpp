// Real-mode calls, the transfer buffer and idling for the DOS backend.
#include "platform/dos/dos_services.h"

#include <cstring>

RealModeRegisters realInterrupt(int number, RealModeRegisters registers) {
    registers.sp = registers.ss = 0;  // the host's stack
    if (!systemRealModeInterrupt(number, &registers)) {
        // A refused call thus looks like a DOS failure to dosCall and like missing long-name
        // support to longNames().
        registers.flags |= carryFlag;
        registers.eax = dosFunctionUnsupported;
    }
    return registers;
}

bool dosCall(RealModeRegisters& registers) {
    registers = realInterrupt(0x21, registers);
    return !(registers.flags & carryFlag);
}

std::uint16_t transferSegment() { return systemLoaderInfo()->transferSegment; }

char* transferBuffer() { return static_cast<char*>(systemRealModePointer(transferSegment())); }

std::size_t transferSize() { return systemLoaderInfo()->transferSize; }

void* conventionalPointer(std::uint32_t address) {
    return reinterpret_cast<void*>(address - systemLoaderInfo()->linearBase);
}

bool putName(std::string_view name, std::size_t offset) {
    // 1000 bytes and the NUL take 1001, less than secondNameOffset, so a name at offset 0 cannot
    // reach the second slot.
    if (name.size() > maxNameBytes) return false;
    char* at = transferBuffer() + offset;
    std::memcpy(at, name.data(), name.size());
    at[name.size()] = 0;
    return true;
}

bool dosNameCall(std::uint32_t ax, std::string_view name, RealModeRegisters& registers) {
    if (!putName(name)) {
        // DOS is not called, but AX holds an error number all the same, so dosError works on this
        // failure too.
        registers.eax = dosPathNotFound;
        return false;
    }
    // AX, DS and DX are filled in here; what the function wants in BX or CX must be set by the
    // caller beforehand.
    registers.eax = ax;
    registers.ds = transferSegment();
    registers.edx = 0;
    return dosCall(registers);
}

std::size_t boundedLength(const char* text, std::size_t limit) {
    const void* end = std::memchr(text, 0, limit);
    return end ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : limit;
}

bool ownHost() { return (systemLoaderInfo()->flags & LOADER_OWN_HOST) != 0; }

void idleProcessor() {
    if (ownHost()) {
        // The processor holds interrupts off for one instruction after sti, so none can slip in
        // before hlt and leave it asleep.
        __asm__ volatile("sti\n\thlt" ::: "memory");
        return;
    }
    RealModeRegisters r{};
    r.eax = 0x1680;  // release the time slice
    realInterrupt(0x2F, r);
}
