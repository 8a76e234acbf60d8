// DOS file handles: open and create (long names where offered), block
// transfers through the transfer buffer, seeks and the temporary names.
#include "platform/dos/dos_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dos/dos_path.h"
#include "platform/dos/dos_services.h"
#include "platform/dos/open_files.h"

namespace {

// Bounds the loop in createTemporaryIn, so a run of taken names ends in a failure instead of going
// through all 100000 numbers.
constexpr int temporaryNameTries = 100;

// True when the handle is a character device (IOCTL 4400h, bit 7).
bool isDevice(int handle) {
    RealModeRegisters r{};
    r.eax = 0x4400;
    r.ebx = static_cast<std::uint32_t>(handle);
    // A call that fails counts as a device too, so openHandle turns the handle away when DOS
    // cannot tell what it is.
    return !dosCall(r) || (r.edx & 0x80) != 0;
}

// The count travels in the 16-bit CX, where 65536 would arrive as 0; 0xFFF0 (65520) keeps even a
// 64 KB buffer within range.
std::size_t pieceSize() { return std::min<std::size_t>(transferSize(), 0xFFF0u); }

}  // namespace

int openHandle(const std::string& path, OpenAction action, std::uint8_t access, int& error) {
    RealModeRegisters r{};
    bool good;
    // longNames() comes before putName, because its first call puts a name of its own into the
    // same buffer.
    if (longNames()) {
        if (!putName(path)) {
            error = dosPathNotFound;
            return -1;
        }
        r.eax = 0x716C;
        r.ebx = access;
        r.ecx = 0;
        // DX says what to do with a present or a missing file: 01h opens and fails if it is
        // missing, 10h creates and fails if it is present, 12h creates or truncates.
        r.edx = action == OpenAction::existing ? 0x01 : action == OpenAction::createNew ? 0x10 : 0x12;
        r.ds = transferSegment();
        r.esi = 0;
        good = dosCall(r);
    } else if (action == OpenAction::existing) {
        good = dosNameCall(0x3D00u | access, path, r);
    } else {
        r.ecx = 0;
        good = dosNameCall(action == OpenAction::createNew ? 0x5B00 : 0x3C00, path, r);
    }
    if (!good) {
        error = dosError(r);
        return -1;
    }
    const int handle = static_cast<int>(r.eax & 0xFFFF);
    // The test needs an open handle, so a device is opened first, then closed again and reported
    // as access denied.
    if (isDevice(handle)) {
        closeHandle(handle);
        error = dosAccessDenied;
        return -1;
    }
    error = 0;
    return handle;
}

long long seekHandle(int handle, long long offset, int origin) {
    if (offset < 0 || offset > 0xFFFFFFFFLL) return -1;
    RealModeRegisters r{};
    r.eax = 0x4200u | static_cast<std::uint32_t>(origin);
    r.ebx = static_cast<std::uint32_t>(handle);
    // CX:DX takes the offset in halves: 0x12345 goes as CX 1 and DX 0x2345.
    r.ecx = static_cast<std::uint32_t>(offset >> 16) & 0xFFFF;
    r.edx = static_cast<std::uint32_t>(offset) & 0xFFFF;
    if (!dosCall(r)) return -1;
    return static_cast<long long>((r.edx & 0xFFFF) << 16 | (r.eax & 0xFFFF));
}

namespace {

// int 21h AH (3Fh read, 40h write) on the transfer buffer.
long long transferCall(std::uint32_t ax, int handle, std::size_t count) {
    RealModeRegisters r{};
    r.eax = ax;
    r.ebx = static_cast<std::uint32_t>(handle);
    // A larger count is cut to one piece, so a short result points to the end of the file or a
    // full disk only when the caller asked for no more than pieceSize().
    r.ecx = static_cast<std::uint32_t>(std::min(count, pieceSize()));
    r.ds = transferSegment();
    r.edx = 0;
    if (!dosCall(r)) return -1;
    return r.eax & 0xFFFF;
}

}  // namespace

long long readToTransfer(int handle, std::size_t count) { return transferCall(0x3F00, handle, count); }

long long writeFromTransfer(int handle, std::size_t count) { return transferCall(0x4000, handle, count); }

long long readHandle(int handle, void* destination, std::size_t count) {
    auto* bytes = static_cast<char*>(destination);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t piece = std::min(count - done, pieceSize());
        const long long got = readToTransfer(handle, piece);
        // An error in a later piece gives -1 as well, although the earlier pieces are already in
        // `destination`.
        if (got < 0) return -1;
        std::memcpy(bytes + done, transferBuffer(), static_cast<std::size_t>(got));
        done += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(got) < piece) break;  // the end of the file
    }
    return static_cast<long long>(done);
}

std::size_t writeHandle(int handle, const void* source, std::size_t count) {
    const auto* bytes = static_cast<const char*>(source);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t piece = std::min(count - done, pieceSize());
        std::memcpy(transferBuffer(), bytes + done, piece);
        const long long written = writeFromTransfer(handle, piece);
        if (written <= 0) break;
        done += static_cast<std::size_t>(written);
        if (static_cast<std::size_t>(written) < piece) break;  // the disk is full
    }
    return done;
}

bool copyHandleContents(int in, int out, bool fault) {
    for (;;) {
        const long long got = readToTransfer(in, transferSize());
        if (got < 0) return false;
        if (got == 0) return !fault;
        const std::size_t piece = fault ? static_cast<std::size_t>(got) / 2 : static_cast<std::size_t>(got);
        // With `fault`, a first block of 1000 bytes has 500 written before the failure. A block of
        // one byte gives a piece of 0, which is not sent: DOS takes a zero-byte write as an order
        // to set the file's length to the current position.
        if (piece > 0 && writeFromTransfer(out, piece) != static_cast<long long>(piece)) return false;
        if (fault) return false;
    }
}

bool commitHandle(int handle) {
    RealModeRegisters r{};
    r.eax = 0x6800;
    r.ebx = static_cast<std::uint32_t>(handle);
    return dosCall(r);
}

int createTemporaryIn(const std::string& folder, std::string& path) {
    // The BIOS clock seeds the numbers, so two runs rarely try the same names.
    static unsigned serial = *static_cast<volatile std::uint32_t*>(conventionalPointer(0x46C)) % 100000;
    for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
        // The number is kept between calls and wraps from 99999 to 0, which holds the name to five
        // digits and so within 8.3.
        serial = (serial + 1) % 100000;
        char name[16];
        std::snprintf(name, sizeof name, "~WR%05u.TMP", serial);
        path = inFolder(folder, name);
        int error = 0;
        const int handle = openHandle(path, OpenAction::createNew, accessReadWrite, error);
        if (handle >= 0) return handle;
        // These two errors may concern just this name, so the next number is tried; another error,
        // such as a missing folder, would come back for the next name too.
        if (error != dosFileExists && error != dosAccessDenied) break;
    }
    path.clear();
    return -1;
}
