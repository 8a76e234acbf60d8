// Buffered line reading over a fake source that hands out its text in blocks
// of chosen sizes, so line ends fall on and across block borders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/line_buffer.h"

namespace {

// The lambda from reader() captures this, so the source must outlive it and stay where it is.
// Position and read count live here rather than in the lambda, so a test may ask for a new reader
// at each call and still go on where the last read stopped.
struct FakeSource {
    std::string text;
    std::vector<std::size_t> blockSizes;  // sizes of the reads, the last one repeating
    std::size_t next = 0;
    int reads = 0;
    long long failAtRead = 0;  // the read number that fails, 0 for none

    ReadBlock reader() {
        return [this](char* destination, std::size_t count) -> long long {
            ++reads;
            if (reads == failAtRead) return -1;
            // reads is already raised, so read 1 takes index 0. With {3}, read 5 gives min(4, 0) =
            // 0 and again 3 bytes. blockSizes needs at least one entry, since size() - 1 would
            // wrap round on an empty vector.
            const std::size_t block = blockSizes[std::min<std::size_t>(reads - 1, blockSizes.size() - 1)];
            // At the end of the text this comes to 0, which tells the buffer that nothing is left,
            // while -1 tells it that the read failed.
            const std::size_t size = std::min({count, block, text.size() - next});
            std::memcpy(destination, text.data() + next, size);
            next += size;
            return static_cast<long long>(size);
        };
    }
};

// Asking for the end before each line keeps a final line end from adding an empty line to the
// result.
std::vector<std::string> allLines(LineBuffer& buffer, FakeSource& source) {
    std::vector<std::string> lines;
    while (!lineBufferAtEnd(buffer, source.reader())) lines.push_back(readBufferedLine(buffer, source.reader()));
    return lines;
}

}  // namespace

TEST(LineBuffer, LinesEndAtLfOrCrLfWhereverTheBlocksSplitThem) {
    // With blocks of 4 the first read stops after "one\r" and leaves the LF to the next one. The
    // last line has no line end and still counts as a line.
    const std::string text = "one\r\ntwo\n\r\n\nlast";
    const std::vector<std::string> expected{"one", "two", "", "", "last"};
    for (const std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4}, lineBlockSize}) {
        FakeSource source{text, {block}};
        LineBuffer buffer;
        EXPECT_EQ(allLines(buffer, source), expected) << "blocks of " << block;
        // Past the end the result is an empty string, the same as for a blank line; only
        // lineBufferAtEnd tells the two apart.
        EXPECT_EQ(readBufferedLine(buffer, source.reader()), "") << "blocks of " << block;
    }
}

TEST(LineBuffer, ALineLongerThanABlockIsReadWhole) {
    const std::string longLine(lineBlockSize * 2 + 17, 'x');
    FakeSource source{longLine + "\r\nnext\r\n", {lineBlockSize}};
    LineBuffer buffer;
    EXPECT_EQ(readBufferedLine(buffer, source.reader()), longLine);
    EXPECT_EQ(readBufferedLine(buffer, source.reader()), "next");
    EXPECT_TRUE(lineBufferAtEnd(buffer, source.reader()));
}

TEST(LineBuffer, OnlyTheCrBeforeLfIsDropped) {
    // Of the two CRs before the LF just the second goes. The CR after "c" has no LF behind it, so
    // it stays part of the line.
    FakeSource source{"a\rb\r\r\nc\r", {lineBlockSize}};
    LineBuffer buffer;
    EXPECT_EQ(readBufferedLine(buffer, source.reader()), "a\rb\r");
    EXPECT_EQ(readBufferedLine(buffer, source.reader()), "c\r");
}

TEST(LineBuffer, AfterTheEndOrAReadErrorTheSourceIsNotReadAgain) {
    FakeSource ended{"x\n", {lineBlockSize}};
    LineBuffer buffer;
    EXPECT_EQ(readBufferedLine(buffer, ended.reader()), "x");
    EXPECT_TRUE(lineBufferAtEnd(buffer, ended.reader()));
    const int readsAtEnd = ended.reads;
    ended.text += "more\n";  // written after the end was seen
    EXPECT_TRUE(lineBufferAtEnd(buffer, ended.reader()));
    EXPECT_EQ(readBufferedLine(buffer, ended.reader()), "");
    EXPECT_EQ(ended.reads, readsAtEnd);

    // A failed read ends the text; what came before it is kept.
    FakeSource failing{"ab\ncd", {3}};
    // Read 1 delivers "ab\n" and read 2 fails, so "cd" never reaches the buffer.
    failing.failAtRead = 2;
    LineBuffer partial;
    EXPECT_EQ(readBufferedLine(partial, failing.reader()), "ab");
    EXPECT_TRUE(lineBufferAtEnd(partial, failing.reader()));
    // A third read would succeed, as the failure is set for read 2 alone. The count of 2 below
    // therefore shows that the buffer remembers the failure.
    EXPECT_FALSE(fillLineBuffer(partial, failing.reader()));
    EXPECT_EQ(failing.reads, 2);
}

TEST(LineBuffer, WrittenLinesEndWithCrLf) {
    // A line feed inside the text is passed on as it is; the CR LF is only added at the end.
    for (const auto& [text, expected] : {std::pair{"", "\r\n"}, {"name", "name\r\n"}, {"a\nb", "a\nb\r\n"}})
        EXPECT_EQ(textFileLine(text), expected);
}
