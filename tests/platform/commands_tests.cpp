// Outside commands: output read as lines, closing waits for the command, and
// quoted values reach the program as one argument; through /bin/sh on POSIX
// and cmd.exe on Windows, each with commands of its own.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/win32/argument_recorder.h"
#include "platform/platform.h"
#include "tools/scoped_variable.h"
#include "tools/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> outputOf(const std::string& commandLine) {
    File command;
    std::vector<std::string> lines;
    if (openCommand(command, commandLine) != 0) return {"<not started>"};
    while (!endOfFile(command)) lines.push_back(readLine(command));
    closeFile(command);
    return lines;
}

std::string argumentText(std::string_view value, bool isPath = false) {
    std::string argument = "<refused>";
    if (!commandArgument(value, isPath, argument)) return "<refused>";
    return argument;
}

}  // namespace

#ifndef _WIN32  // POSIX backend only: commands for /bin/sh, single quotes, the drive mapping

TEST(Commands, OutputIsReadLineByLine) {
    for (const auto& [commandLine, expected] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"printf 'one\\ntwo\\r\\nthree'", {"one", "two", "three"}},
             {"echo first; echo; echo third", {"first", "", "third"}},
             {"true", {}},
             {"echo to the error output >&2", {}},
         }) {
        EXPECT_EQ(outputOf(commandLine), expected) << commandLine;
    }
}

TEST(Commands, TheCommandReadsNothingFromTheProgramsInput) {
    // Our own input is a pipe holding a line; the command must not get it.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "leaked\n", 7), 7);
    close(ends[1]);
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
    for (const std::string prefix : {"", "exec >/dev/null; "}) {
        const std::string marker = folder.file("done");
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
    (void)openCommand(command, folder.file("no-such-program 2>/dev/null"));  // the shell starts; the program does not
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
    std::ofstream(script) << "printf '%s' \"$#\" > '" << folder.file("count") << "'\n"
                          << "printf '%s' \"$1\" > '" << folder.file("first") << "'\n";
    const std::string injected = folder.file("injected");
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
        EXPECT_EQ(bytesOf(folder.file("count")), "1") << value;
        EXPECT_EQ(bytesOf(folder.file("first")), value) << value;
        EXPECT_FALSE(fs::exists(folder.file("injected"))) << value;
    }
}

// A value beginning with "-" would be an option: a path goes behind "./",
// any other value is refused.
TEST(Commands, ValuesBeginningWithADashAreNoOptions) {
    std::string argument = "left over";
    EXPECT_FALSE(commandArgument("-o", false, argument));
    EXPECT_EQ(argument, "");
    for (const auto& [value, path] : std::vector<std::pair<std::string, std::string>>{
             {"-so", "'./-so'"}, {"--output=x", "'./--output=x'"}, {"-", "'./-'"}, {"-a\\b", "'./-a/b'"}}) {
        EXPECT_EQ(argumentText(value), "<refused>") << value;
        EXPECT_EQ(argumentText(value, true), path) << value;
    }
    EXPECT_EQ(argumentText("x-"), "'x-'");
    EXPECT_EQ(argumentText(" -x"), "' -x'");
    EXPECT_EQ(argumentText(std::string("a\0b", 3)), "<refused>");
    // /bin/sh takes every quoted value.
    ASSERT_TRUE(commandArgument("a & b | c \"d\" %e% !f!", false, argument));
    EXPECT_EQ(valueNotCarried("echo " + argument), "");
}

TEST(Commands, PathsArePutInTheSystemsForm) {
    ScratchFolder folder;
    fs::create_directories(folder.root() / "CARS");
    std::ofstream(folder.root() / "CARS" / "CARCOUN.ZIP") << "x";
    const ScopedVariable driveC("WRENBAY_DRIVE_C", folder.path());
    EXPECT_EQ(argumentText("C:\\cars\\carcoun.zip", true), "'" + folder.file("CARS/CARCOUN.ZIP") + "'");
    EXPECT_EQ(argumentText("C:\\cars\\new.zip", true), "'" + folder.file("CARS/new.zip") + "'");
    EXPECT_EQ(argumentText(".\\temp.3sh", true), "'./temp.3sh'");
    EXPECT_EQ(argumentText("C:\\it's", true), "'" + folder.file("it'\\''s") + "'");
    EXPECT_EQ(argumentText("a\\b", false), "'a\\b'");
    EXPECT_EQ(argumentText("Q:\\nowhere", true), "<refused>");
}

#endif

#ifdef _WIN32  // Windows backend only: commands for cmd.exe and its quoting

TEST(Commands, OutputIsReadLineByLine) {
    EXPECT_EQ(outputOf("echo one& echo two"), (std::vector<std::string>{"one", "two"}));
    // More output than the pipe and the read block hold, to the last line.
    const std::vector<std::string> many = outputOf("for /L %i in (1,1,3000) do @echo line %i");
    ASSERT_EQ(many.size(), 3000u);
    EXPECT_EQ(many.back(), "line 3000");
    EXPECT_EQ(outputOf("echo to the error output 1>&2"), std::vector<std::string>{});

    File command;
    ASSERT_EQ(openCommand(command, "rem"), 0);
    EXPECT_TRUE(endOfFile(command));
    EXPECT_EQ(readLine(command), "");
    EXPECT_FALSE(writeLine(command, "x"));
    char byte = 'q';
    EXPECT_FALSE(readBytes(command, 0, &byte, 1));
    EXPECT_EQ(openFileSize(command), 0);
    closeFile(command);
}

TEST(Commands, TheCommandReadsNothingFromTheProgramsInput) {
    // It reads the null device: a question ends at once.
    const std::vector<std::string> asked = outputOf("set /p answer=& echo after");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "after");
}

TEST(Commands, ClosingWaitsForTheCommand) {
    ScratchFolder folder;
    std::string marker;
    ASSERT_TRUE(commandArgument(folder.file("done.txt"), true, marker));
    File command;
    ASSERT_EQ(openCommand(command, "for /L %i in (1,1,2000) do @echo %i& echo finished>" + marker), 0);
    closeFile(command);  // nothing read
    EXPECT_EQ(command.handle, 0);
    EXPECT_EQ(bytesOf(folder.file("done.txt")), "finished\r\n");
}

TEST(Commands, ACommandThatCannotStartReadsAsEnded) {
    File command;
    EXPECT_EQ(openCommand(command, std::string("echo a\0b", 8)), 2);
    EXPECT_EQ(command.handle, 0);
    EXPECT_TRUE(endOfFile(command));
    EXPECT_EQ(readLine(command), "");
    closeFile(command);
}

TEST(Commands, QuotedValuesArriveAsOneUnchangedArgument) {
    ScratchFolder folder;
    const std::string file = folder.folder("dir with space (x)'s") + "/data file;2.txt";
    std::ofstream(file, std::ios::binary) << "line A\r\nline B\r\n";
    std::string argument;
    ASSERT_TRUE(commandArgument(file, true, argument));
    EXPECT_EQ(outputOf("type " + argument), (std::vector<std::string>{"line A", "line B"}));
    // A value with a command separator of sh is plain text to cmd.exe.
    ASSERT_TRUE(commandArgument("a;b $HOME `x` 'y'", false, argument));
    EXPECT_EQ(outputOf("echo " + argument), std::vector<std::string>{"\"a;b $HOME `x` 'y'\""});
}

// Every character that cmd.exe reads as its own, quotes, blanks, backslashes
// and names beyond ASCII: the recorder gets each value back byte for byte as
// one argument, and no command slipped into a value runs.
TEST(Commands, EveryValueArrivesUnchangedAndNothingElseRuns) {
    ScratchFolder folder;
    const fs::path record = folder.root() / "record";
    const ScopedVariable recording("WRENBAY_RECORD", record.string());
    const std::string marker = fs::path(folder.file("marker")).make_preferred().string();
    const std::string recorder = "\"" + recorderProgram().string() + "\"";
    const std::string mark(1, '\x01');
    for (const std::string& value : std::vector<std::string>{
             "http://127.0.0.1/list.cri?a=1&b=2",
             "http://127.0.0.1/my%20list.cri",
             "C:\\cars\\tom & jerry",
             "STA&B1.P3S",
             "a|b",
             "a^b",
             "^^",
             "a<b",
             "a>b",
             "(x)",
             ";,=",
             "%PATH%",
             "%",
             "50%",
             "%%",
             "%WRENBAY_ARG1%",
             "wow!",
             "!PATH!",
             "!",
             "!!",
             "!WRENBAY_ARG2!",
             "say \"hi\"",
             "\"",
             "\"\"",
             "a\\\"b",
             "a\\\\\"b",
             "trail\\",
             "trail\\\\",
             "\\\\server\\share",
             "",
             " ",
             "two  spaces ",
             "Gr\xc3\xa4"
             "f & Stift \xe2\x80\x93 \xc3\x84\xc3\x96\xc3\x9c \xe2\x82\xac",
             "\xe6\x97\xa5\xe6\x9c\xac",
             "& echo x > " + marker,
             "\" & echo x > " + marker + " & \"",
             "^\" & echo x > " + marker + " & ^\"",
             "| echo x > " + marker,
             "!COMSPEC! /c echo x > " + marker,
             "%COMSPEC% /c echo x > " + marker,
             mark + "41" + mark,
             "^&|<>%!\"()\\ \xc3\xa9",
         }) {
        std::string argument;
        ASSERT_TRUE(commandArgument(value, false, argument)) << value;
        fs::remove(record);
        EXPECT_EQ(outputOf(recorder + " " + argument + " second " + argument), std::vector<std::string>{"recorded"})
            << value;
        EXPECT_EQ(recordedArguments(record), (std::vector<std::string>{value, "second", value})) << value;
        EXPECT_FALSE(fs::exists(marker)) << value;
    }
}

// Paths in the system's form: a relative one that begins with "-" is put
// behind ".\" so that it is no option.
TEST(Commands, PathsArriveInTheSystemsForm) {
    ScratchFolder folder;
    const fs::path record = folder.root() / "record";
    const ScopedVariable recording("WRENBAY_RECORD", record.string());
    const std::string recorder = "\"" + recorderProgram().string() + "\"";
    for (const auto& [value, expected] : std::vector<std::pair<std::string, std::string>>{
             {"C:/cars/tom & jerry/STA&B1.P3S", "C:\\cars\\tom & jerry\\STA&B1.P3S"},
             {"C:/games/", "C:\\games\\"},
             {".\\temp.3sh", ".\\temp.3sh"},
             {"-x.zip", ".\\-x.zip"},
             {"-cars/-new & old", ".\\-cars\\-new & old"},
         }) {
        std::string argument;
        ASSERT_TRUE(commandArgument(value, true, argument)) << value;
        fs::remove(record);
        outputOf(recorder + " " + argument);
        EXPECT_EQ(recordedArguments(record), std::vector<std::string>{expected}) << value;
    }
}

TEST(Commands, ValuesThatCannotBeCarriedAreRefused) {
    for (const auto& [value, isPath] : std::vector<std::pair<std::string, bool>>{
             {"-so", false},
             {"--output=x", false},
             {"-", false},
             {"a\nb", false},
             {"a\rb", false},
             {"a\nb", true},
             {std::string("a\0b", 3), false},
             {std::string("a\0b", 3), true},
         }) {
        EXPECT_EQ(argumentText(value, isPath), "<refused>") << value;
    }
    std::string argument = "left over";
    EXPECT_FALSE(commandArgument("-o", false, argument));
    EXPECT_EQ(argument, "");
}

// A line that cmd.exe has to run (its own command, a batch file, its own
// characters written around the values) cannot take a value that holds one
// of cmd.exe's characters: it is named and the line does not start.
TEST(Commands, ALineForCmdNamesTheValueItCannotTake) {
    ScratchFolder folder;
    const std::string batch = fs::path(folder.file("stand in.bat")).make_preferred().string();
    std::ofstream(batch) << "@echo %1\r\n";
    const std::string recorder = "\"" + recorderProgram().string() + "\"";
    std::string awkward, plain;
    ASSERT_TRUE(commandArgument("tom & jerry", false, awkward));
    ASSERT_TRUE(commandArgument("tom and jerry", false, plain));
    for (const auto& [line, notCarried] : std::vector<std::pair<std::string, std::string>>{
             {"echo " + awkward, "tom & jerry"},
             {"\"" + batch + "\" " + awkward, "tom & jerry"},
             {recorder + " " + awkward + " >nul", "tom & jerry"},
             {recorder + " " + awkward, ""},
             {"echo " + plain, ""},
             {"\"" + batch + "\" " + plain, ""},
         }) {
        EXPECT_EQ(valueNotCarried(line), notCarried) << line;
        File command;
        EXPECT_EQ(openCommand(command, line) == 0, notCarried.empty()) << line;
        closeFile(command);
    }
    EXPECT_EQ(outputOf("\"" + batch + "\" " + plain), std::vector<std::string>{"\"tom and jerry\""});
}

// The mark of a carried value cannot be made by hand: a line holding half of one does not start.
TEST(Commands, ALineWithABrokenValueMarkDoesNotStart) {
    File command;
    for (const std::string line : {"echo \x01",
                                   "echo \x01"
                                   "4\x01",
                                   "echo \x01zz\x01"}) {
        EXPECT_EQ(openCommand(command, line), 2) << line;
        EXPECT_TRUE(endOfFile(command));
    }
}

#endif
