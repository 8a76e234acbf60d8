// What the i386 icon check needs of a platform backend beyond the stand-in:
// a screen that opens (the common layer draws on its own surface) and files
// for reading, through Linux system calls. Files are read whole when opened.
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "platform/common/backend.h"

namespace {

// The i386 convention: number in eax, arguments in ebx, ecx and edx, result in eax, with errors as
// negative values. The memory clobber is needed because the kernel reads and writes buffers the
// compiler can't see being used.
long linuxCall(long number, long a, long b = 0, long c = 0) {
    long result;
    __asm__ volatile("int $0x80" : "=a"(result) : "a"(number), "b"(a), "c"(b), "d"(c) : "memory");
    return result;
}

constexpr long sysRead = 3, sysOpen = 5, sysClose = 6;

struct OpenFile {
    std::vector<uint8_t> bytes;
    size_t position = 0;
    bool open = false;
};

std::vector<OpenFile> files(1);  // handle 0 is "not open"

bool readWhole(std::string_view path, std::vector<uint8_t>& bytes) {
    // A string_view need not end in a zero byte, which the open call relies on.
    const std::string name(path);
    const long fd = linuxCall(sysOpen, reinterpret_cast<long>(name.c_str()), 0 /* read only */);
    if (fd < 0) return false;
    uint8_t block[4096];
    for (long n; (n = linuxCall(sysRead, fd, reinterpret_cast<long>(block), sizeof block)) > 0;)
        bytes.insert(bytes.end(), block, block + n);
    linuxCall(sysClose, fd);
    return true;
}

// The pointer holds only until the next openFile, whose push_back may move the vector's elements.
OpenFile* find(File& file) {
    return file.handle > 0 && static_cast<size_t>(file.handle) < files.size() && files[file.handle].open
               ? &files[file.handle]
               : nullptr;
}

}  // namespace

bool backendOpenScreen(int width, int height) { return width > 0 && height > 0; }

bool fileExists(std::string_view path) {
    std::vector<uint8_t> bytes;
    return readWhole(path, bytes);
}

// Modes other than the two for reading are refused before the path is touched. Each success takes
// a new slot, and closed ones are not reused, so an old handle never reaches another file.
int openFile(File& file, std::string_view path, FileMode mode) {
    OpenFile f;
    if ((mode != FileMode::textInput && mode != FileMode::binaryRead) || !readWhole(path, f.bytes)) return 2;
    f.open = true;
    files.push_back(std::move(f));
    file.handle = static_cast<int>(files.size() - 1);
    return 0;
}

void closeFile(File& file) {
    // Assigning an empty OpenFile drops the contents and clears its open flag; closing again finds
    // nothing and does no harm.
    if (OpenFile* f = find(file)) *f = OpenFile{};
    file.handle = 0;
}

bool endOfFile(File& file) {
    const OpenFile* f = find(file);
    // A file that is not open counts as ended, so a loop reading until the end stops.
    return !f || f->position >= f->bytes.size();
}

// "ab\r\ncd" gives "ab", then "cd". An empty line and the end of the file both give "", so only
// endOfFile tells them apart.
std::string readLine(File& file) {
    OpenFile* f = find(file);
    if (!f) return "";
    std::string line;
    while (f->position < f->bytes.size() && f->bytes[f->position] != '\n')
        line += static_cast<char>(f->bytes[f->position++]);
    if (f->position < f->bytes.size()) ++f->position;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

long long openFileSize(File& file) {
    const OpenFile* f = find(file);
    return f ? static_cast<long long>(f->bytes.size()) : 0;
}

bool readBytes(File& file, long long offset, void* destination, std::size_t count) {
    OpenFile* f = find(file);
    if (!f) return false;
    // currentPosition carries on where the last read stopped; another negative offset goes to the
    // end.
    if (offset != currentPosition) f->position = offset < 0 ? f->bytes.size() : static_cast<size_t>(offset);
    uint8_t* to = static_cast<uint8_t*>(destination);
    memset(to, 0, count);  // bytes past the end read as 0
    // With 10 bytes in the file, reading 4 at offset 8 gives two bytes and two zeros, and still
    // returns true.
    for (size_t i = 0; i < count && f->position < f->bytes.size(); ++i) to[i] = f->bytes[f->position++];
    return true;
}
