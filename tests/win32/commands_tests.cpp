// Outside commands on Windows: cmd.exe runs the line, its output is read as
// lines, closing waits for its end; values are quoted for cmd.exe or refused.
#include <vector>

#include "platform/platform.h"
#include "tests/win32/check.h"
#include "tests/win32/temp_folder.h"

namespace {

// Runs a command line to its end and returns its output lines, or one marker line if it did not
// start. The tests send real lines through openCommand, read them with readLine until endOfFile,
// and close with closeFile. Values placed in a line first pass through commandArgument, which
// either quotes them or refuses them. Because a failed CHECK does not stop a test, results are
// checked for size before they are indexed.
std::vector<std::string> outputOf(const std::string& commandLine) {
    std::vector<std::string> lines;
    File command;
    if (openCommand(command, commandLine) != 0) return {"<not started>"};
    while (!endOfFile(command)) lines.push_back(readLine(command));
    closeFile(command);
    return lines;
}

}  // namespace

WIN_TEST(commandOutputIsReadLineByLine) {
    // There is no blank before "&" because echo would print it as part of "one".
    const std::vector<std::string> lines = outputOf("echo one& echo two");
    CHECK_EQ(lines.size(), std::size_t{2});
    if (lines.size() == 2) {
        CHECK_EQ(lines[0], std::string("one"));
        CHECK_EQ(lines[1], std::string("two"));
    }

    // More output than the pipe and the read block hold, to the last line.
    const std::vector<std::string> many = outputOf("for /L %i in (1,1,3000) do @echo line %i");
    // The lines add up to roughly 32 KB, so the reader has to refill its block many times, and
    // lines cut at a block's edge must be joined again.
    CHECK_EQ(many.size(), std::size_t{3000});
    if (!many.empty()) CHECK_EQ(many.back(), std::string("line 3000"));

    // The command reads the null device: a question ends at once.
    const std::vector<std::string> asked = outputOf("set /p answer=& echo after");
    // Only the last line is compared, as the prompt of set may add output of its own. With a
    // console as input, the command would wait for an answer instead.
    CHECK(!asked.empty() && asked.back() == "after");

    File command;
    // "rem" starts properly but prints nothing, so the file is at its end at once. Reads then give
    // an empty line or false, writing is refused and the size is 0.
    CHECK_EQ(openCommand(command, "rem"), 0);
    CHECK(endOfFile(command));
    CHECK_EQ(readLine(command), std::string());
    CHECK(!writeLine(command, "x"));
    char byte = 'q';
    CHECK(!readBytes(command, 0, &byte, 1));
    CHECK_EQ(openFileSize(command), 0LL);
    closeFile(command);
}

WIN_TEST(closingACommandWaitsForItsEnd) {
    TempFolder folder;
    std::string marker;
    CHECK(commandArgument(folder.at("done.txt"), true, marker));
    File command;
    // The redirection with ">" replaces the file instead of appending, so one line is left however
    // often it is written.
    CHECK_EQ(openCommand(command, "for /L %i in (1,1,2000) do @echo %i& echo finished>" + marker), 0);
    closeFile(command);  // nothing read
    // Read straight after closeFile without any waiting, so the command must have ended by then,
    // even though nobody took its output.
    CHECK_EQ(readRaw(folder.at("done.txt")), std::string("finished\r\n"));
}

WIN_TEST(aCommandThatCannotStartReadsAsEnded) {
    File command;
    // The explicit length 8 keeps the NUL and the "b" in the string; a plain literal would end at
    // "echo a". The result must be 2 with the handle left at 0, and such a File can still be read
    // and closed.
    CHECK_EQ(openCommand(command, std::string("echo a\0b", 8)), 2);
    CHECK_EQ(command.handle, 0);
    CHECK(endOfFile(command));
    CHECK_EQ(readLine(command), std::string());
    closeFile(command);
}

WIN_TEST(quotedArgumentsReachTheCommandAsOneValue) {
    TempFolder folder;
    // Blanks, parentheses, the apostrophe and the semicolon would each be able to split or end an
    // unquoted value somewhere on the way.
    CHECK(makeFolder(folder.at("dir with space (x)'s")) == 0);
    const std::string file = folder.at("dir with space (x)'s\\data file;2.txt");
    CHECK(writeRaw(file, "line A\r\nline B\r\n"));
    std::string forward = file;
    for (char& c : forward)
        if (c == '\\') c = '/';
    std::string argument;
    // As a path, the value gets its backslashes back, since cmd.exe commands take "/" as the start
    // of a switch.
    CHECK(commandArgument(forward, true, argument));
    const std::vector<std::string> lines = outputOf("type " + argument);
    CHECK_EQ(lines.size(), std::size_t{2});
    if (lines.size() == 2) {
        CHECK_EQ(lines[0], std::string("line A"));
        CHECK_EQ(lines[1], std::string("line B"));
    }
    // A value with a command separator of sh is plain text to cmd.exe.
    CHECK(commandArgument("a;b $HOME `x` 'y'", false, argument));
    // echo prints its text with the quotes, so they belong to the expected line.
    const std::vector<std::string> echoed = outputOf("echo " + argument);
    CHECK(echoed.size() == 1 && echoed[0] == "\"a;b $HOME `x` 'y'\"");
}

WIN_TEST(commandArgumentQuotesOrRefuses) {
    struct Case {
        std::string value;
        bool isPath;
        bool accepted;
        std::string argument;
    };
    // Accepted values are wrapped in quotes, and paths have "/" turned into "\". Backslashes at
    // the end are doubled, since a single one would make the C runtime read the closing quote as
    // text; those in the middle stay. Refused are a leading "-", which a program could take for an
    // option, and quotes, percent signs, exclamation marks, carets, "&", "|", "<", ">", line
    // breaks and NUL.
    const std::vector<Case> cases = {
        {"http://example.com/a b.cri", false, true, "\"http://example.com/a b.cri\""},
        {"C:/games/stunts/car.zip", true, true, "\"C:\\games\\stunts\\car.zip\""},
        {".\\temp.3sh", true, true, "\".\\temp.3sh\""},
        {"C:/games/", true, true, "\"C:\\games\\\\\""},  // the closing quote stays a quote
        {"a\\\\", false, true, "\"a\\\\\\\\\""},
        {"mid\\dle", false, true, "\"mid\\dle\""},
        {"", false, true, "\"\""},
        {"a-b", false, true, "\"a-b\""},
        {"-so", false, false, ""},
        {"-x.zip", true, false, ""},
        {"say \"hi\"", false, false, ""},
        {"50%", false, false, ""},
        {"%PATH%", true, false, ""},
        {"wow!", false, false, ""},
        {"a^b", false, false, ""},
        {"a&b", false, false, ""},
        {"a|b", false, false, ""},
        {"a<b", false, false, ""},
        {"a>b", false, false, ""},
        {"a\nb", false, false, ""},
        {"a\rb", false, false, ""},
        {std::string("a\0b", 3), false, false, ""},
        {std::string("a\0b", 3), true, false, ""},
    };
    for (const Case& test : cases) {
        // The old content shows that a refusal empties the argument instead of leaving it
        // untouched.
        std::string argument = "left over";
        const bool accepted = commandArgument(test.value, test.isPath, argument);
        // Reported by hand so that the message names the value that failed, which CHECK would not
        // show inside a loop.
        if (accepted != test.accepted || argument != test.argument)
            recordFailure(__FILE__, __LINE__,
                          "commandArgument(" + describe(test.value) + ") gave " + (accepted ? "true " : "false ") +
                              describe(argument));
    }
}
