// The command line: parsing, the filter patterns and modes, setauthor,
// newgarage and the editor's keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "manager/car_list.h"
#include "manager/command_line.h"
#include "manager/load_pane.h"
#include "manager/manager.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tools/sample_cars.h"
#include "tools/scoped_variable.h"

namespace {

// Points the platform's home folder (HOME; on Windows HOMEDRIVE and HOMEPATH)
// at a folder of the user's name for one test.
struct ScopedHome {
#ifdef _WIN32
    // Windows splits the home folder over two variables, so path has to equal drive and folder
    // joined: user "tester" gives Q: plus \home\tester. Nothing creates that folder; the tests
    // only compare its text.
    explicit ScopedHome(const std::string& user)
        : drive("HOMEDRIVE", "Q:"), folder("HOMEPATH", "\\home\\" + user), path("Q:\\home\\" + user) {}
    ScopedVariable drive, folder;
#else
    explicit ScopedHome(const std::string& user) : home("HOME", "/home/" + user), path("/home/" + user) {}
    ScopedVariable home;
#endif
    std::string path;
};

// A special key is a text of two bytes, 255 and a letter. The escape \xFF ends here because K, M,
// G and O are not hex digits; a letter from A to F in that place would be read as part of the
// number.
const std::string keyLeft = "\xFFK", keyRight = "\xFFM", keyHome = "\xFFG", keyEnd = "\xFFO";

struct Car {
    const char* id;
    const char* name;
    const char* author;
};

class CommandLineTest : public ::testing::Test {
protected:
    // The commands paint, so a screen must be open before one runs. The reset comes first because
    // it also drops whatever an earlier test left queued.
    void SetUp() override {
        headlessReset();
        ASSERT_TRUE(openScreen(1024, 768));
        manager = std::make_unique<Manager>();
    }
    void TearDown() override { headlessReset(); }

    // Slots of a list count from 1, so cars[0] goes to slot 1. Nothing is read from disk, so
    // location and ccfFile stay at their defaults until a test sets them.
    void fillList(int list, const std::vector<Car>& cars) {
        CarList& target = manager->carLists[list];
        target.count = static_cast<std::int16_t>(cars.size());
        for (std::size_t i = 0; i < cars.size(); ++i) {
            CarEntry& car = target.cars[i + 1];
            // Blanking the slot first removes the selection mark and file names left by the
            // previous row of a table-driven test.
            car = CarEntry{};
            car.id = cars[i].id;
            car.name = cars[i].name;
            car.author = cars[i].author;
        }
    }
    // The ids of the selected cars of a list, in list order.
    std::string selectedIds(int list) const {
        std::string ids;
        const CarList& cars = manager->carLists[list];
        for (int i = 1; i <= cars.count; ++i)
            if (cars.cars[i].selected) ids += (ids.empty() ? "" : " ") + cars.cars[i].id;
        return ids;
    }
    // Marks the given slots, counted from 1, and leaves earlier marks in place. There is no range
    // check against the list's count.
    void select(int list, std::initializer_list<int> indexes) {
        for (int i : indexes) manager->carLists[list].cars[i].selected = 0xFF;
    }
    // A garage of sample cars in the scratch folder, made garage 1.
    std::string makeGarage(const ScratchFolder& scratch, const std::vector<SampleCar>& cars) {
        // Only the files and the settings are prepared here. The pane stays as it was, so a test
        // must still call fillList or loadPane before it runs a command.
        const std::string garage = scratch.folder("garage");
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so
        // cannot be used in a function that returns a string.
        for (const SampleCar& car : cars) EXPECT_TRUE(writeSampleCar(garage, car)) << car.id;
        manager->settings.garageCount = 1;
        manager->settings.garages[1] = {garage, "Garage"};
        return garage;
    }

    std::unique_ptr<Manager> manager;
};

// The entries overlap on purpose of the checks: "ferr" occurs in the names of cars 1 and 3, in the
// id of car 1 and in the author of car 6, so a search in the wrong field gives a different answer.
// Car 5 has a real star in its name.
const std::vector<Car> sampleList = {
    {"ferr", "Ferrari F40", "Ann Smith"}, {"coun", "Countach", "Bob"},     {"fer2", "FERRARI 288", ""},
    {"audi", "Audi Quattro", "ann"},      {"x*yz", "x*y wagon", "Xavier"}, {"porc", "Porsche", "Carl Ferr"},
};

// The first word comes back in small letters, and rest keeps its inner blanks but loses the outer
// ones. Only spaces separate words, so "tab\tword" stays one word. At most five words are split
// off: in "or a b c d e f g" the last two are found in rest alone.
TEST(ParseCommandLine, SplitsWordRestAndFiveWords) {
    struct Row {
        const char* line;
        const char* word;
        const char* rest;
        std::vector<std::string> words;
    };
    const Row rows[] = {
        {"", "", "", {}},
        {"   ", "", "", {}},
        {"SELECT", "select", "", {}},
        {"  Select   name   Fer*  ", "select", "name   Fer*", {"name", "Fer*"}},
        {"or a b c d e f g", "or", "a b c d e f g", {"a", "b", "c", "d", "e"}},
        {"setauthor   First  Last ", "setauthor", "First  Last", {"First", "Last"}},
        {"NewGarage Cars C:\\cars", "newgarage", "Cars C:\\cars", {"Cars", "C:\\cars"}},
        {"tab\tword x", "tab\tword", "x", {"x"}},
    };
    for (const Row& row : rows) {
        const ParsedCommand parsed = parseCommandLine(row.line);
        EXPECT_EQ(parsed.word, row.word) << row.line;
        EXPECT_EQ(parsed.rest, row.rest) << row.line;
        for (int k = 1; k <= 5; ++k) {
            // parsed.words counts from 1 and the row's vector from 0. Words beyond those given
            // must be empty, which is what a command sees as a missing argument.
            const std::string expected = k <= static_cast<int>(row.words.size()) ? row.words[k - 1] : "";
            EXPECT_EQ(parsed.words[k], expected) << row.line << " word " << k;
        }
    }
}

// A star counts as a wildcard only at the ends of a pattern. Without one the text may be anywhere,
// "fer*" must start the value, "*f40" must end it, and stars at both ends again mean anywhere. A
// pattern with nothing besides such stars matches no value, not even an empty one.
TEST(FilterMatches, StarRulesAndCase) {
    struct Row {
        const char* value;
        const char* pattern;
        bool match;
    };
    // A star inside is an ordinary character: "*a*c" looks for values ending in "a*c", so it finds
    // "a*c" but not "abc".
    const Row rows[] = {
        {"Ferrari F40", "ferr", true},
        {"Ferrari F40", "F40", true},
        {"Ferrari F40", "f4x", false},
        {"Ferrari F40", "fer*", true},
        {"Ferrari F40", "err*", false},
        {"Ferrari F40", "*f40", true},
        {"Ferrari F40", "*ferr", false},
        {"Ferrari F40", "*rari*", true},
        {"Ferrari F40", "*", false},
        {"Ferrari F40", "**", false},
        {"Ferrari F40", "", false},
        {"", "a", false},
        {"", "*", false},
        {"x*y wagon", "x*y", true},
        {"xay wagon", "x*y", false},
        {"xy wagon", "x*y", false},
        {"abc", "*a*c", false},
        {"a*c", "*a*c", true},
        {"Countach", "COUN", true},
        {"a", "a*", true},
        {"ba", "*a", true},
        {"abc", "*abc*", true},
        {"ab", "*abc*", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(filterMatches(row.value, row.pattern), row.match) << row.value << " ~ " << row.pattern;
}

// The field word is optional and name is the default. Only one word is taken as the pattern, so
// "select ferrari f40" searches for "ferrari" and finds fer2 as well.
TEST_F(CommandLineTest, FilterModesFieldsAndAlternatives) {
    struct Row {
        const char* line;
        std::vector<int> preselected;  // in list 1, the active pane
        const char* selected;
    };
    // Comma pieces run one after another. "and name a*,b*" first keeps audi and then drops it,
    // since no name satisfies both. "not name a,b" ends where it began: one inversion per piece
    // turns ferr and coun into the other four cars and back. An empty piece, as in "select audi,",
    // adds nothing and does not undo the other one.
    const Row rows[] = {
        {"select ferr", {}, "ferr fer2"},
        {"select Name ferr", {}, "ferr fer2"},
        {"select author", {1, 2}, ""},
        {"select author ann", {}, "ferr audi"},
        {"select id coun,fer*", {}, "ferr coun fer2"},
        {"select ferrari f40", {}, "ferr fer2"},
        {"select x*y", {}, "x*yz"},
        {"and name a*,b*", {1, 4}, ""},
        {"and ferr", {1, 2, 3}, "ferr fer2"},
        {"or name audi", {2}, "coun audi"},
        {"not", {1, 2}, "fer2 audi x*yz porc"},
        {"not name a,b", {1, 2}, "ferr coun"},
        {"select ,audi", {1}, "audi"},
        {"select audi,", {1}, "audi"},
        {"select nothing*", {1}, ""},
        {"or", {1}, "ferr"},
    };
    for (const Row& row : rows) {
        // With list 0 empty, the filter has no other list to turn to, and the result can be read
        // from list 1 alone.
        fillList(0, {});
        fillList(1, sampleList);
        manager->activePane = 1;
        for (int i : row.preselected) manager->carLists[1].cars[i].selected = 0xFF;
        runCommandLine(*manager, row.line);
        EXPECT_EQ(selectedIds(1), row.selected) << row.line;
        // The message is the same when nothing matched, so it cannot serve as a sign that cars
        // were found.
        EXPECT_EQ(manager->messageLine, "Applied filter") << row.line;
    }
}

TEST_F(CommandLineTest, FilterChoosesTheListWithASelection) {
    fillList(0, sampleList);
    fillList(1, sampleList);
    // Pane 0 is the active one while the only selection is in list 1, so the first command shows
    // that a selection outweighs the active pane.
    manager->activePane = 0;
    select(1, {2});
    runCommandLine(*manager, "select audi");  // list 1 holds the selection
    EXPECT_EQ(selectedIds(1), "audi");
    EXPECT_EQ(selectedIds(0), "");

    select(0, {1});
    runCommandLine(*manager, "or porsche");  // both have one: list 0
    EXPECT_EQ(selectedIds(0), "ferr porc");
    EXPECT_EQ(selectedIds(1), "audi");

    // Each alternative chooses afresh: after the first piece empties list 0,
    // the second piece works on list 1.
    runCommandLine(*manager, "select zzz,countach");
    EXPECT_EQ(selectedIds(0), "");
    // List 1 still held audi. Only the first piece of a select clears, so countach is added to it
    // instead of replacing it.
    EXPECT_EQ(selectedIds(1), "coun audi");
}

TEST_F(CommandLineTest, FilterRepaintsThePaneItChanged) {
    fillList(1, sampleList);
    manager->activePane = 1;
    const int before = headlessPresentCount();
    runCommandLine(*manager, "select ferr");
    EXPECT_GT(headlessPresentCount(), before);
    // A selected row's box is drawn in the right pane, not the left one.
    bool boxInRight = false, boxInLeft = false;
    // One column in each pane is searched over a range of heights, so the check depends on the
    // box's colour and pane but not on the exact line its edge is drawn on.
    for (int y = 48; y < 128; ++y) {
        boxInRight |= getPixel(nullptr, 420, y) == 0xFF00320A;
        boxInLeft |= getPixel(nullptr, 8, y) == 0xFF00320A;
    }
    EXPECT_TRUE(boxInRight);
    EXPECT_FALSE(boxInLeft);
}

// The two setauthor rows separate its checks: one has a selection but no name, the other a name
// but no selection. Unknown commands are quoted in small letters and without their arguments.
TEST_F(CommandLineTest, MessagesOfEveryCommand) {
    struct Row {
        const char* line;
        bool withSelection;
        const char* message;
    };
    const Row rows[] = {
        {"", false, ""},
        {"   ", false, ""},
        {"setauthor", true, "No author name given"},
        {"setauthor Someone", false, "No cars selected to change author name"},
        {"frobnicate now", false, "Unknown command: frobnicate"},
        {"FROB", false, "Unknown command: frob"},
        {"NOT", false, "Applied filter"},
    };
    for (const Row& row : rows) {
        fillList(0, {});
        fillList(1, sampleList);
        if (row.withSelection) select(1, {1});
        // A leftover text shows that a blank line also sets the message, namely to nothing.
        manager->messageLine = "old";
        runCommandLine(*manager, row.line);
        EXPECT_EQ(manager->messageLine, row.message) << row.line;
    }
}

TEST_F(CommandLineTest, SetAuthorWritesTheSelectedCarsAuthorFiles) {
    ScratchFolder scratch;
    const std::string garage = makeGarage(scratch, {{"abcd", "Alpha", "Old Author"}, {"efgh", "Beta", ""}});
    fillList(0, {});
    fillList(1, {{"abcd", "Alpha", "Old Author"}, {"efgh", "Beta", ""}, {"ijkl", "Gamma", ""}});
    for (int i = 1; i <= 3; ++i) manager->carLists[1].cars[i].location = 1;
    // Only the first car is given its author file's name. For the second the command has to make a
    // file and store the name in ccfFile, which the loop below relies on.
    manager->carLists[1].cars[1].ccfFile = "CARABCD.CCF";
    select(1, {1, 2});

    // The blanks around the name are dropped, but the two between its words must reach both the
    // list and the files.
    runCommandLine(*manager, "setauthor   Jane  Doe ");
    EXPECT_EQ(manager->messageLine, "Changed cars' author to Jane  Doe");
    EXPECT_EQ(manager->carLists[1].cars[1].author, "Jane  Doe");
    EXPECT_EQ(manager->carLists[1].cars[2].author, "Jane  Doe");
    EXPECT_EQ(manager->carLists[1].cars[3].author, "");

    for (const char* id : {"abcd", "efgh"}) {
        CarEntry car;
        car.id = id;
        car.location = 1;
        car.ccfFile = manager->carLists[1].cars[std::string(id) == "abcd" ? 1 : 2].ccfFile;
        ASSERT_FALSE(car.ccfFile.empty()) << id;
        std::ifstream file(garage + "/" + car.ccfFile, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_NE(text.str().find("Jane  Doe"), std::string::npos) << id << ": " << text.str();
    }
}

TEST_F(CommandLineTest, SetAuthorSaysWhichCarsAuthorFilesCouldNotBeWritten) {
    ScratchFolder scratch;
    const std::string garage = makeGarage(scratch, {{"abcd", "Alpha", "Old Author"}, {"efgh", "Beta", "Other Author"}});
    // A file that cannot be opened gives an empty string, the same as an empty file.
    const auto bytesOf = [&](const std::string& name) {
        std::ifstream file(garage + "/" + name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    struct Case {
        int failingWrite;  // 0: none
        std::string message;
    };
    // The two parts of a message are separated by a backslash and the letter n, two characters,
    // not by a line break.
    const Case cases[] = {
        {0, "Changed cars' author to Jane"},
        {2, "Changed cars' author to Jane\\nCould not write the author file of efgh"},
        {1, "Changed cars' author to Jane\\nCould not write the author file of abcd"},
    };
    for (const Case& c : cases) {
        // Reading the pane again clears the marks of the previous case and takes authors and file
        // names from disk.
        loadPane(*manager, 1, garageKind, 1);
        ASSERT_EQ(manager->carLists[1].count, 2);
        // The empty first element makes the index equal to both the slot and the number of the
        // write: write 2 belongs to car 2.
        const std::string before[] = {"", bytesOf(manager->carLists[1].cars[1].ccfFile),
                                      bytesOf(manager->carLists[1].cars[2].ccfFile)};
        select(1, {1, 2});
        failWriteNumber(c.failingWrite);  // that write stops half-way, as on a full disk
        runCommandLine(*manager, "setauthor Jane");
        failWriteNumber(0);
        EXPECT_EQ(manager->messageLine, c.message);
        // The car whose write failed keeps its old file whole; the cars are
        // written in list order.
        if (c.failingWrite == 0) continue;
        const CarEntry& failed = manager->carLists[1].cars[c.failingWrite];
        EXPECT_EQ(bytesOf(failed.ccfFile), before[c.failingWrite]) << failed.id;
        // Without this, a file missing both before and after would pass the comparison above.
        EXPECT_FALSE(before[c.failingWrite].empty());
    }
    // Nothing written at all: no claim that anything changed.
    loadPane(*manager, 1, garageKind, 1);
    select(1, {1, 2});
    failCreationBelow(garage);
    // With neither a known name nor a file on disk, the command has to create both files, and
    // creation is what fails here.
    for (int i = 1; i <= 2; ++i) manager->carLists[1].cars[i].ccfFile.clear();  // as for cars without one
    std::filesystem::remove(garage + "/CARABCD.CCF");
    std::filesystem::remove(garage + "/CAREFGH.CCF");
    runCommandLine(*manager, "setauthor Jane");
    failCreationBelow("");
    EXPECT_EQ(manager->messageLine, "Could not write the author files of abcd, efgh");
}

TEST_F(CommandLineTest, NewGarageNamesPathsAndCapacity) {
    const ScopedHome home("tester");
    // The count is set directly, leaving slots 1 to 8 blank, to get near the limit of 10 quickly.
    manager->settings.garageCount = 8;
    runCommandLine(*manager, "newgarage");
    EXPECT_EQ(manager->settings.garageCount, 9);
    // The default name carries the number of the new entry: 8 garages before, so 9.
    EXPECT_EQ(manager->settings.garages[9].name, "Garage #9");
    EXPECT_EQ(manager->settings.garages[9].path, home.path);
    EXPECT_EQ(manager->messageLine, "");

    // The first word is the name, the second the path, and a third is ignored.
    runCommandLine(*manager, "NEWGARAGE Spare D:\\spare extra");
    EXPECT_EQ(manager->settings.garageCount, 10);
    EXPECT_EQ(manager->settings.garages[10].name, "Spare");
    EXPECT_EQ(manager->settings.garages[10].path, "D:\\spare");

    runCommandLine(*manager, "newgarage Another");
    EXPECT_EQ(manager->settings.garageCount, 10);
    EXPECT_EQ(manager->messageLine, "You already have too many entries");
    // A refused command must leave the last entry alone as well as the count.
    EXPECT_EQ(manager->settings.garages[10].name, "Spare");
}

TEST_F(CommandLineTest, NewGarageWithOneWordTakesTheHomeFolder) {
    const ScopedHome home("other");
    runCommandLine(*manager, "newgarage Cars");
    ASSERT_EQ(manager->settings.garageCount, 1);
    EXPECT_EQ(manager->settings.garages[1].name, "Cars");
    EXPECT_EQ(manager->settings.garages[1].path, home.path);
}

// Both values equal the width divided by 8, less 9: 1024 gives 128 - 9 = 119 and 640 gives 80 - 9
// = 71.
TEST(CommandLineLimit, FollowsTheScreenWidth) {
    EXPECT_EQ(commandLineLimit(1024), 119);
    EXPECT_EQ(commandLineLimit(640), 71);
}

// Runs the editor on queued keys; the line it ran is read back through the
// message of an unknown command.
std::string typedLine(Manager& manager, const std::string& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Byte 255 and the byte after it must be queued as one key. A 255 at the very end has no
        // partner and goes out alone.
        if (static_cast<unsigned char>(keys[i]) == 255 && i + 1 < keys.size()) {
            headlessQueueKey(keys.substr(i, 2));
            ++i;
        } else {
            headlessQueueKey(keys.substr(i, 1));
        }
    }
    headlessQueueKey("\r");
    commandPrompt(manager);
    const std::string prefix = "Unknown command: ";
    // Only the first word comes back, in small letters, so the keys must spell a single word that
    // is no command. Any other message gives an empty string.
    return manager.messageLine.rfind(prefix, 0) == 0 ? manager.messageLine.substr(prefix.size()) : "";
}

TEST_F(CommandLineTest, EditorKeys) {
    struct Row {
        std::string keys;
        std::string line;
    };
    // Expected lines are in small letters because of the way they are read back. In the "zb" row
    // the cursor stands between a and b, Backspace takes the a, and Z goes in before b.
    const Row rows[] = {
        {"abc", "abc"},
        {"abc\b", "ab"},
        {"\bab", "ab"},
        {"abc" + keyLeft + keyLeft + "x", "axbc"},
        {"abc" + keyHome + "X" + keyEnd + "Y", "xabcy"},
        {keyLeft + "ab" + keyRight + "c", "abc"},
        {"ab" + keyLeft + "\b" + "Z", "zb"},
        {"a\xFFSb\xFFH\xFFP\tc\x82", "abc"},  // Delete, Up, Down, Tab, byte 130 do nothing
    };
    for (const Row& row : rows) {
        EXPECT_EQ(typedLine(*manager, row.keys), row.line) << row.line;
    }
}

// With no key the command line waits in the platform instead of polling again at once.
TEST_F(CommandLineTest, WaitsForKeysWithoutSpinning) {
    headlessQueueKey("x", 30.0);
    headlessQueueKey("\r", 60.0);
    commandPrompt(*manager);
    EXPECT_EQ(manager->messageLine, "Unknown command: x");
    // An editor that kept asking while no key was there would go far beyond this number before the
    // second key came.
    EXPECT_LE(headlessKeyPolls(), 10);
}

TEST_F(CommandLineTest, EscRunsAnEmptyLine) {
    fillList(1, sampleList);
    manager->activePane = 1;
    headlessQueueKeys("not");
    headlessQueueKey("\x1B");
    manager->messageLine = "old";
    commandPrompt(*manager);
    // "old" is gone, so a line was run, and it was the empty one: had "not" been run, the six
    // unselected cars would now be selected.
    EXPECT_EQ(manager->messageLine, "");
    EXPECT_EQ(selectedIds(1), "");
}

TEST_F(CommandLineTest, LineLengthLimitAtTwoWidths) {
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{640, 480}}) {
        headlessReset();
        ASSERT_TRUE(openScreen(width, height));
        manager->settings.screenWidth = static_cast<std::int16_t>(width);
        manager->settings.screenHeight = static_cast<std::int16_t>(height);
        const int limit = commandLineLimit(width);
        // The line typed is 6 characters longer than the limit, 125 for a limit of 119, and the
        // surplus has to be dropped without ending the input.
        const std::string line = typedLine(*manager, "q" + std::string(static_cast<std::size_t>(limit) + 5, 'a'));
        EXPECT_EQ(line.size(), static_cast<std::size_t>(limit)) << width;
    }
}

// How many frames the editor shows for the keys before Enter.
int editorPresents(Manager& manager, const std::string& keys) {
    // The count includes the frames for opening the prompt and running the line, so a result means
    // something only when compared with that for no keys.
    const int before = headlessPresentCount();
    typedLine(manager, keys);
    return headlessPresentCount() - before;
}

TEST_F(CommandLineTest, RepaintsOnlyWhenTheLineOrCursorChanged) {
    const int idle = editorPresents(*manager, "");
    EXPECT_EQ(editorPresents(*manager, "\b" + keyLeft + keyRight), idle);  // nothing to move or remove
    EXPECT_EQ(editorPresents(*manager, keyHome), idle + 1);                // Home always repaints
    EXPECT_EQ(editorPresents(*manager, keyEnd + keyEnd), idle + 2);        // so does End
    // Two letters and one cursor move, each worth one frame.
    EXPECT_EQ(editorPresents(*manager, "ab" + keyLeft), idle + 3);
}

}  // namespace
