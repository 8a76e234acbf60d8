// Outside commands on the POSIX platform: output read as lines, closing waits
// for the command, and quoted values reach the program as one argument.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty, so a missing marker or record fails the comparison
// with the expected text.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failed start gives a marker line of its own, which keeps it apart from a command that ran and
// printed nothing.
std::vector<std::string> outputOf(const std::string& commandLine) {
    File command;
    std::vector<std::string> lines;
    if (openCommand(command, commandLine) != 0) return {"<not started>"};
    while (!endOfFile(command)) lines.push_back(readLine(command));
    closeFile(command);
    return lines;
}

std::string quoted(std::string_view value, bool isPath = false) {
    std::string argument = "<refused>";
    if (!commandArgument(value, isPath, argument)) return "<refused>";
    return argument;
}

}  // namespace

TEST(Commands, OutputIsReadLineByLine) {
    for (const auto& [commandLine, expected] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"printf 'one\\ntwo\\r\\nthree'", {"one", "two", "three"}},
             {"echo first; echo; echo third", {"first", "", "third"}},
             {"true", {}},
             {"echo to the error output >&2", {}},
         }) {
        // LF and CR LF both end a line, and a last line without an end still counts. No output
        // gives no lines rather than one empty line, and text sent to the error output is not
        // captured.
        EXPECT_EQ(outputOf(commandLine), expected) << commandLine;
    }
}

TEST(Commands, TheCommandReadsNothingFromTheProgramsInput) {
    // Our own input is a pipe holding a line; the command must not get it.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "leaked\n", 7), 7);
    // With the writing end closed, a cat that did get this pipe would print "leaked" and end, so
    // the test would fail instead of hanging.
    close(ends[1]);
    // The real input is saved before descriptor 0 is replaced and put back before the check, so
    // later tests read from the usual place.
    const int savedInput = dup(0);
    dup2(ends[0], 0);
    close(ends[0]);
    const std::vector<std::string> output = outputOf("cat; echo end");
    dup2(savedInput, 0);
    close(savedInput);
    EXPECT_EQ(output, std::vector<std::string>{"end"});
}

TEST(Commands, ClosingWaitsForTheCommand) {
    ScratchFolder folder;
    // The second prefix gives up the command's output at once, so its end is seen long before the
    // command finishes. Closing must therefore wait for the process and not just for the end of
    // its output.
    for (const std::string prefix : {"", "exec >/dev/null; "}) {
        const std::string marker = folder.file("done");
        // The marker of the first round would otherwise satisfy the second.
        fs::remove(marker);
        File command;
        ASSERT_EQ(openCommand(command, prefix + "sleep 0.3; echo written > '" + marker + "'"), 0);
        closeFile(command);
        EXPECT_EQ(command.handle, 0);
        EXPECT_EQ(bytesOf(marker), "written\n") << prefix;
    }
}

TEST(Commands, ACommandThatCannotStartReadsAsEnded) {
    ScratchFolder folder;
    File command;
    // The result is not checked, because a shell may start well and only then fail to find the
    // program. Either way the output must read as ended.
    openCommand(command, folder.file("no-such-program 2>/dev/null"));
    EXPECT_TRUE(endOfFile(command));
    EXPECT_EQ(readLine(command), "");
    closeFile(command);
    EXPECT_TRUE(endOfFile(command));
    // A command line the system cannot take does not start at all.
    EXPECT_NE(openCommand(command, std::string("echo a\0b", 8)), 0);
    EXPECT_EQ(command.handle, 0);
    EXPECT_TRUE(endOfFile(command));
}

TEST(Commands, QuotedValuesArriveAsOneUnchangedArgument) {
    ScratchFolder folder;
    // The script records how many arguments it got and the first one's bytes.
    const std::string script = folder.file("record.sh");
    // The script writes to files instead of printing, because a value with line breaks would be
    // split by reading lines. Its printf adds no newline, so the bytes can be compared exactly.
    std::ofstream(script) << "printf '%s' \"$#\" > '" << folder.file("count") << "'\n"
                          << "printf '%s' \"$1\" > '" << folder.file("first") << "'\n";
    const std::string injected = folder.file("injected");
    // The values with "touch" would create the file "injected" if the shell acted on any part of
    // them.
    for (const std::string& value : std::vector<std::string>{
             "plain",
             "two words",
             "it's",
             "''",
             "\"double\"",
             "$(touch " + injected + ")",
             "`touch " + injected + "`",
             "a; touch " + injected,
             "a | touch " + injected,
             "a & touch " + injected,
             "line one\ntouch " + injected + "\nline three",
             "$HOME * ? \\ ~ # > <",
             "",
             "a-b",
         }) {
        std::string argument;
        ASSERT_TRUE(commandArgument(value, false, argument)) << value;
        EXPECT_EQ(outputOf("sh '" + script + "' " + argument), std::vector<std::string>{}) << value;
        // The count is 1 for the empty value too: it has to arrive as an empty argument, not
        // vanish from the command line.
        EXPECT_EQ(bytesOf(folder.file("count")), "1") << value;
        EXPECT_EQ(bytesOf(folder.file("first")), value) << value;
        EXPECT_FALSE(fs::exists(folder.file("injected"))) << value;
    }
}

TEST(Commands, ValuesBeginningWithADashAreRefused) {
    // The preset text shows that a refusal also empties the argument.
    std::string argument = "left over";
    EXPECT_FALSE(commandArgument("-o", false, argument));
    EXPECT_EQ(argument, "");
    for (const char* value : {"-so", "--output=x", "-"}) {
        EXPECT_EQ(quoted(value), "<refused>") << value;
        EXPECT_EQ(quoted(value, true), "<refused>") << value;
    }
    // Only a dash in first place matters; one at the end or after a blank passes.
    EXPECT_EQ(quoted("x-"), "'x-'");
    EXPECT_EQ(quoted(" -x"), "' -x'");
}

TEST(Commands, PathsArePutInTheSystemsForm) {
    ScratchFolder folder;
    fs::create_directories(folder.root() / "CARS");
    std::ofstream(folder.root() / "CARS" / "CARCOUN.ZIP") << "x";
    const char* saved = std::getenv("WRENBAY_DRIVE_C");
    // The old value is copied because setenv may invalidate the pointer that getenv returned.
    const std::optional<std::string> old = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("WRENBAY_DRIVE_C", folder.path().c_str(), 1);
    // Names that exist are matched in any letter case and take their spelling on disk, so "cars"
    // becomes "CARS". In the next check "new.zip" does not exist and stays as given.
    EXPECT_EQ(quoted("C:\\cars\\carcoun.zip", true), "'" + folder.file("CARS/CARCOUN.ZIP") + "'");
    EXPECT_EQ(quoted("C:\\cars\\new.zip", true), "'" + folder.file("CARS/new.zip") + "'");
    EXPECT_EQ(quoted(".\\temp.3sh", true), "'./temp.3sh'");
    // Inside single quotes a quote cannot be escaped, so the quoting ends, adds \' and starts
    // again.
    EXPECT_EQ(quoted("C:\\it's", true), "'" + folder.file("it'\\''s") + "'");
    EXPECT_EQ(quoted("a\\b", false), "'a\\b'");
    EXPECT_EQ(quoted("Q:\\nowhere", true), "<refused>");
    // The variable goes back to its old value, or is removed if it was not set, so other tests see
    // the environment unchanged.
    if (old) setenv("WRENBAY_DRIVE_C", old->c_str(), 1);
    else unsetenv("WRENBAY_DRIVE_C");
}
