// DOS file handles for the backend's file operations: opening, creating,
// reading and writing through the transfer buffer, seeking, committing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class OpenAction { existing, createOrTruncate, createNew };
constexpr std::uint8_t accessRead = 0x40;       // read, deny none
constexpr std::uint8_t accessWrite = 0x41;      // write, deny none
constexpr std::uint8_t accessReadWrite = 0x42;  // read and write, deny none

// A handle on a file (never a device such as NUL or CON), else -1 with the
// DOS error in `error`.
int openHandle(const std::string& path, OpenAction action, std::uint8_t access, int& error);
// Moves the handle's pointer to `offset` from the start (origin 0) or the
// end (2); the new position, -1 on failure.
long long seekHandle(int handle, long long offset, int origin);
// Reads up to `count` bytes (at most the transfer buffer's size) into the
// transfer buffer; the number read, -1 on an error.
long long readToTransfer(int handle, std::size_t count);
// Writes `count` bytes from the transfer buffer; the number written, -1 on an error.
long long writeFromTransfer(int handle, std::size_t count);
// Reads a whole block of program memory in transfer-sized pieces: the bytes
// read, fewer only at the file's end; -1 on a read error.
long long readHandle(int handle, void* destination, std::size_t count);
// Writes a whole block in transfer-sized pieces; the bytes written.
std::size_t writeHandle(int handle, const void* source, std::size_t count);
// Writes the file's buffers to the disk (int 21h 68h).
bool commitHandle(int handle);
// Copies everything from `in` to `out` through the transfer buffer; with
// `fault` it stops half-way and fails.
bool copyHandleContents(int in, int out, bool fault);
// The names of the backend's temporary files, as a listing's wildcard.
constexpr const char* temporaryFilePattern = "~WR*.TMP";
// A new file "~WRnnnnn.TMP" in the folder ("" the current one), created so
// that no other file is taken; its handle (else -1) and its path.
int createTemporaryIn(const std::string& folder, std::string& path);
