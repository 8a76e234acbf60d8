// Buffered line reading and CR LF line writing for the backends' open files.
#include "platform/common/line_buffer.h"

#include <cstring>

bool fillLineBuffer(LineBuffer& buffer, const ReadBlock& read) {
    if (buffer.drained) return false;
    // Read into scratch space and keep only what came: most files read this
    // way are a few bytes, and a block-sized string would be cleared each time.
    static char block[lineBlockSize];
    const long long got = read(block, lineBlockSize);
    buffer.start = 0;
    if (got <= 0) {
        buffer.text.clear();
        buffer.drained = true;
        return false;
    }
    buffer.text.assign(block, static_cast<std::size_t>(got));
    return true;
}

std::string readBufferedLine(LineBuffer& buffer, const ReadBlock& read) {
    std::string line;
    for (;;) {
        if (buffer.start >= buffer.text.size() && !fillLineBuffer(buffer, read)) return line;
        const char* start = buffer.text.data() + buffer.start;
        const std::size_t available = buffer.text.size() - buffer.start;
        const void* end = std::memchr(start, '\n', available);
        if (!end) {
            line.append(start, available);
            buffer.start = buffer.text.size();
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(end) - start);
        line.append(start, length);
        buffer.start += length + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
}

bool lineBufferAtEnd(LineBuffer& buffer, const ReadBlock& read) {
    return buffer.start >= buffer.text.size() && !fillLineBuffer(buffer, read);
}

std::string textFileLine(std::string_view text) {
    std::string line(text);
    line += "\r\n";
    return line;
}
