// Buffered line reading and CR LF line writing for the backends' open files.
#include "platform/common/line_buffer.h"

#include <cstring>
#include <memory>

#include "platform/platform.h"

namespace {

// Scratch space for one block, shared by every open file (reads are one at a time).
struct LineReadingState {
    std::unique_ptr<char[]> block;
};

LineReadingState& lineReadingState() {
    static LineReadingState state;
    return state;
}

const bool lineReadingResets = addStateReset([] { lineReadingState() = LineReadingState{}; });

}  // namespace

bool fillLineBuffer(LineBuffer& buffer, const ReadBlock& read) {
    if (buffer.drained) return false;
    // Read into scratch space and keep only what came: most files read this
    // way are a few bytes, and a block-sized string would be cleared each time.
    (void)lineReadingResets;
    std::unique_ptr<char[]>& block = lineReadingState().block;
    if (!block) block = std::make_unique_for_overwrite<char[]>(lineBlockSize);
    const long long got = read(block.get(), lineBlockSize);
    buffer.start = 0;
    if (got <= 0) {
        buffer.text.clear();
        buffer.drained = true;
        return false;
    }
    buffer.text.assign(block.get(), static_cast<std::size_t>(got));
    return true;
}

std::string readBufferedLine(LineBuffer& buffer, const ReadBlock& read) {
    // An editor's byte-order mark would otherwise become part of the first
    // key ("\xEF\xBB\xBFstunts"); room is kept for it, and for a CR before
    // the LF, so that neither counts against the limit.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    const bool first = !buffer.started;
    buffer.started = true;
    const std::size_t keep = maxLineLength + 1 + (first ? byteOrderMark.size() : 0);
    std::string line;
    bool skipped = false, ended = false;
    while (!ended) {
        if (buffer.start >= buffer.text.size() && !fillLineBuffer(buffer, read)) break;
        const char* start = buffer.text.data() + buffer.start;
        const std::size_t available = buffer.text.size() - buffer.start;
        const void* end = std::memchr(start, '\n', available);
        const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - start) : available;
        const std::size_t room = keep - line.size();
        line.append(start, length < room ? length : room);
        skipped = skipped || length > room;
        buffer.start += end ? length + 1 : length;
        ended = end != nullptr;
    }
    if (first && line.starts_with(byteOrderMark)) line.erase(0, byteOrderMark.size());
    if (ended && !skipped && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > maxLineLength) line.resize(maxLineLength);
    return line;
}

bool lineBufferAtEnd(LineBuffer& buffer, const ReadBlock& read) {
    return buffer.start >= buffer.text.size() && !fillLineBuffer(buffer, read);
}

std::string textFileLine(std::string_view text) {
    std::string line(text);
    line += "\r\n";
    return line;
}
