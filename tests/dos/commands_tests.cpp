// Outside commands on DOS: COMMAND.COM /C with the output captured in a
// temporary file in TEMP, read as lines, removed at close; and the quoting
// of values by COMMAND.COM's rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/dos/dos_test_files.h"

namespace {

std::vector<std::string> outputOf(const std::string& commandLine, int* started = nullptr) {
    File file;
    const int result = openCommand(file, commandLine);
    if (started) *started = result;
    std::vector<std::string> lines;
    while (!endOfFile(file)) lines.push_back(readLine(file));
    closeFile(file);
    return lines;
}

// The script points TEMP at C:\TMPOUT.
const std::string outputFolder = "C:\\TMPOUT";

}  // namespace

TEST(Commands, OutputIsCapturedInTempAndReadAsLines) {
    int started = -1;
    EXPECT_EQ(outputOf("ECHO hello there", &started), (std::vector<std::string>{"hello there"}));
    EXPECT_EQ(started, 0);
    // While it runs, the command's output file lies in TEMP: DIR lists it there.
    const std::vector<std::string> listed = outputOf("DIR /B " + outputFolder);
    bool ownFile = false;
    for (const std::string& line : listed) ownFile = ownFile || line.rfind("~WR", 0) == 0;
    EXPECT_TRUE(ownFile) << "DIR of TEMP gave " << listed;
    // After close nothing is left of it.
    EXPECT_TRUE(namesRaw(outputFolder, "~WR*.*").empty());

    ScratchFolder folder;
    ASSERT_TRUE(writeRaw(folder.at("LINES.TXT"), "first\r\nsecond\nthird"));
    EXPECT_EQ(outputOf("TYPE " + folder.at("LINES.TXT")), (std::vector<std::string>{"first", "second", "third"}));
}

TEST(Commands, ACommandThatCannotStartReadsAsEnded) {
    File file;
    // COMMAND.COM's line holds 126 characters.
    EXPECT_NE(openCommand(file, "ECHO " + std::string(130, 'x')), 0);
    EXPECT_TRUE(endOfFile(file));
    EXPECT_EQ(readLine(file), "");
    closeFile(file);
    EXPECT_NE(openCommand(file, std::string("ECHO a\0b", 8)), 0);
    EXPECT_TRUE(endOfFile(file));
    EXPECT_EQ(outputOf("ECHO " + std::string(100, 'y')), (std::vector<std::string>{std::string(100, 'y')}));
    EXPECT_TRUE(namesRaw(outputFolder, "~WR*.*").empty());
}

TEST(Commands, ArgumentsByCommandComRules) {
    struct Case {
        std::string value;
        bool isPath;
        bool passed;
        std::string argument;
    };
    for (const Case& test : std::vector<Case>{
             {"C:/GAMES/STUNTS/CARS.ZIP", true, true, "C:\\GAMES\\STUNTS\\CARS.ZIP"},
             {".\\temp.3sh", true, true, ".\\temp.3sh"},
             {"http://example.org/cars.cri", false, true, "http://example.org/cars.cri"},
             {"two words", false, true, "\"two words\""},
             {"a,b;c=d", false, true, "\"a,b;c=d\""},
             {"-o", false, false, ""},
             {"/C", false, false, ""},
             {"C:\\TOOLONGNAME\\X", true, false, ""},
             {"a>b", false, false, ""},
             {"a<b", false, false, ""},
             {"a|b", false, false, ""},
             {"50%", false, false, ""},
             {"say \"x\"", false, false, ""},
             {"line\r\nnext", false, false, ""},
             {"", false, false, ""},
         }) {
        std::string argument = "left over";
        EXPECT_EQ(commandArgument(test.value, test.isPath, argument), test.passed) << test.value;
        EXPECT_EQ(argument, test.argument) << test.value;
    }
    // An argument reaches the command as one word, as given.
    std::string argument;
    ASSERT_TRUE(commandArgument("C:/A/B.TXT", true, argument));
    EXPECT_EQ(outputOf("ECHO " + argument), (std::vector<std::string>{"C:\\A\\B.TXT"}));
}
