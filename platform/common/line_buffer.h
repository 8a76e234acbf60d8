// Lines read through a block buffer by the text-file convention (LF, or CR LF,
// ends a line) and lines written with CR LF; the backend supplies the reads.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

constexpr std::size_t lineBlockSize = 64 * 1024;
// No file this program reads needs longer lines; a longer one is cut here and
// the rest of it skipped, so one huge line never costs more memory than this.
constexpr std::size_t maxLineLength = 64 * 1024;

struct LineBuffer {
    std::string text;       // the block read last
    std::size_t start = 0;  // its first unread byte
    bool drained = false;   // the source gave its end
    bool started = false;   // the first line has been read
};

// Reads up to `count` bytes into `destination`: the number read, 0 or less at
// the end or on an error.
using ReadBlock = std::function<long long(char* destination, std::size_t count)>;

// Replaces the buffer with the next block; false at the end (or on a read
// error), and from then on without reading again.
bool fillLineBuffer(LineBuffer& buffer, const ReadBlock& read);
// The next line without its ending, cut to maxLineLength; at the end, what is
// left (maybe ""). A UTF-8 byte-order mark at the start of the text is skipped.
std::string readBufferedLine(LineBuffer& buffer, const ReadBlock& read);
// True when no byte is left, reading a block to find out.
bool lineBufferAtEnd(LineBuffer& buffer, const ReadBlock& read);
// The text as a written line: followed by CR LF.
std::string textFileLine(std::string_view text);
