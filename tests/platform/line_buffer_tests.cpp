// Buffered line reading over a fake source that hands out its text in blocks
// of chosen sizes, so line ends fall on and across block borders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/line_buffer.h"

namespace {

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
            const std::size_t block = blockSizes[std::min<std::size_t>(reads - 1, blockSizes.size() - 1)];
            const std::size_t size = std::min({count, block, text.size() - next});
            std::memcpy(destination, text.data() + next, size);
            next += size;
            return static_cast<long long>(size);
        };
    }
};

std::vector<std::string> allLines(LineBuffer& buffer, FakeSource& source) {
    std::vector<std::string> lines;
    while (!lineBufferAtEnd(buffer, source.reader())) lines.push_back(readBufferedLine(buffer, source.reader()));
    return lines;
}

}  // namespace

TEST(LineBuffer, LinesEndAtLfOrCrLfWhereverTheBlocksSplitThem) {
    const std::string text = "one\r\ntwo\n\r\n\nlast";
    const std::vector<std::string> expected{"one", "two", "", "", "last"};
    for (const std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4}, lineBlockSize}) {
        FakeSource source{text, {block}};
        LineBuffer buffer;
        EXPECT_EQ(allLines(buffer, source), expected) << "blocks of " << block;
        EXPECT_EQ(readBufferedLine(buffer, source.reader()), "") << "blocks of " << block;
    }
}

TEST(LineBuffer, ALineUpToTheLimitIsReadWholeAcrossBlocks) {
    const std::string longLine(maxLineLength, 'x');
    FakeSource source{longLine + "\r\n" + longLine + "\nnext\r\n", {1000}};
    LineBuffer buffer;
    EXPECT_EQ(readBufferedLine(buffer, source.reader()), longLine);
    EXPECT_EQ(readBufferedLine(buffer, source.reader()), longLine);
    EXPECT_EQ(readBufferedLine(buffer, source.reader()), "next");
    EXPECT_TRUE(lineBufferAtEnd(buffer, source.reader()));
}

// Hands out `length` bytes of 'x' and then `rest`, made up as they are read,
// so a line far longer than anything held in memory can be read.
struct LongLineSource {
    std::size_t length;
    std::string rest;
    std::size_t next = 0;

    ReadBlock reader() {
        return [this](char* destination, std::size_t count) -> long long {
            std::size_t done = 0;
            for (; done < count && next < length + rest.size(); ++done, ++next)
                destination[done] = next < length ? 'x' : rest[next - length];
            return static_cast<long long>(done);
        };
    }
};

TEST(LineBuffer, ALongerLineIsCutAtTheLimitAndTheRestOfItSkipped) {
    const std::string cut(maxLineLength, 'x');
    // The line's own CR LF, a CR that is text, a last line without an end, and
    // a 50 MB line that must cost no more memory than the limit.
    const std::pair<std::size_t, std::string> cases[] = {
        {maxLineLength + 1, "\nnext\n"},     {maxLineLength + 1, "\r\nnext\r\n"}, {maxLineLength + 7, "\r\r\nnext"},
        {2 * lineBlockSize + 5, "\nnext\n"}, {50'000'000, "yy\r\nnext\r\n"},
    };
    for (const auto& [length, rest] : cases) {
        LongLineSource source{length, rest};
        LineBuffer buffer;
        const std::string first = readBufferedLine(buffer, source.reader());
        EXPECT_EQ(first.size(), maxLineLength) << length;
        EXPECT_EQ(first, cut) << length;
        EXPECT_LE(first.capacity(), 2 * maxLineLength) << length;
        EXPECT_LE(buffer.text.capacity(), 2 * lineBlockSize) << length;
        EXPECT_EQ(readBufferedLine(buffer, source.reader()), "next") << length;
        EXPECT_TRUE(lineBufferAtEnd(buffer, source.reader())) << length;
    }
    // A line of exactly the limit, before its CR LF, is kept whole.
    LongLineSource exact{maxLineLength, "\r\nnext"};
    LineBuffer buffer;
    EXPECT_EQ(readBufferedLine(buffer, exact.reader()), cut);
    EXPECT_EQ(readBufferedLine(buffer, exact.reader()), "next");
}

TEST(LineBuffer, ALeadingByteOrderMarkIsSkipped) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {bom + "stunts=C:\\GAME\r\nx=1", {"stunts=C:\\GAME", "x=1"}},
        {bom + "\r\n" + bom + "second", {"", bom + "second"}},  // only at the very start
        {bom, {""}},
        {"\xEF\xBBx\n", {"\xEF\xBBx"}},  // not a whole mark
        {bom + std::string(maxLineLength, 'y') + "\n", {std::string(maxLineLength, 'y')}},
    };
    for (const auto& [text, expected] : cases) {
        for (const std::size_t block : {std::size_t{1}, std::size_t{2}, lineBlockSize}) {
            FakeSource source{text, {block}};
            LineBuffer buffer;
            EXPECT_EQ(allLines(buffer, source), expected) << "blocks of " << block;
        }
    }
}

TEST(LineBuffer, OnlyTheCrBeforeLfIsDropped) {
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
    failing.failAtRead = 2;
    LineBuffer partial;
    EXPECT_EQ(readBufferedLine(partial, failing.reader()), "ab");
    EXPECT_TRUE(lineBufferAtEnd(partial, failing.reader()));
    EXPECT_FALSE(fillLineBuffer(partial, failing.reader()));
    EXPECT_EQ(failing.reads, 2);
}

TEST(LineBuffer, WrittenLinesEndWithCrLf) {
    for (const auto& [text, expected] : {std::pair{"", "\r\n"}, {"name", "name\r\n"}, {"a\nb", "a\nb\r\n"}})
        EXPECT_EQ(textFileLine(text), expected);
}
