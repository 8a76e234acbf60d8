// Start-up folders: the configuration-folder rules, the data folder, the
// game-folder search on the drives, the default garage, the write checks and
// the texts of the message screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "manager/startup_folders.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tools/scoped_variable.h"
#include "tools/sample_cars.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// The tests build small folder trees on disk, run the start-up steps on them, and compare the
// chosen paths, the folders made and the texts recorded by the headless screen. Drive letters are
// pointed at scratch folders through environment variables, so a search stays inside the test's
// own tree. The choice of a configuration folder is tested twice: as a plain table of facts, and
// through locateFolders in a child process that reports back in a text file. The headless record
// and the creation block are shared by the whole process, so fixtures and tests reset them. Where
// only a file's existence matters, one byte is enough.
void touch(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "x";
}

// The two marker names differ in case on purpose, so a search that compares case would miss them.
// The folder may exist already, as when a drive root itself is made a game folder.
void makeGameFolder(const std::string& folder) {
    fs::create_directories(folder);
    touch(folder + "/OPP3.PRE");
    touch(folder + "/game2.p3s");
}

// Three drive folders for C:, D: and E:, so no search leaves the scratch folder.
struct DriveFixture {
    ScratchFolder scratch;
    // Members are set up in the order they are declared, so scratch must come before the folders,
    // and these before the variables that point to them. Destruction runs in reverse, so the
    // variables go before the folders.
    std::string c = scratch.folder("c"), d = scratch.folder("d"), e = scratch.folder("e");
    ScopedVariable driveC{"WRENBAY_DRIVE_C", c}, driveD{"WRENBAY_DRIVE_D", d}, driveE{"WRENBAY_DRIVE_E", e};
    std::unique_ptr<Manager> manager = std::make_unique<Manager>();

    // Clears the lines an earlier test left on the headless screen.
    DriveFixture() { headlessReset(); }
    // Lifts a creation block even when a failed ASSERT leaves the test early; otherwise it would
    // still hold in the next test.
    ~DriveFixture() { failCreationBelow(""); }
};

}  // namespace

TEST(ChooseConfigRule, FirstRuleThatApplies) {
    struct Case {
        bool inCurrent, inProgram, inUser, currentWritable, programWritable, home;
        int rule;
    };
    // The rules are tried in order. Rule 1 needs a file in a writable current folder, rule 2 the
    // same of the program folder, and rule 3 only a HOME folder. Rule 4 needs a file in the
    // program folder and a writable current one, and rule 5 is what remains. A file in the current
    // folder that cannot be written there is passed over: with a writable program file the result
    // is 2.
    const Case cases[] = {
        {true, true, true, true, true, true, 1},     {true, false, false, true, false, false, 1},
        {true, true, false, false, true, true, 2},  // current folder not writable: the program folder
        {false, true, false, true, true, false, 2},  {true, true, false, false, false, true, 3},
        {false, false, false, true, true, true, 3},  // no file anywhere, HOME an existing folder
        {false, true, false, true, false, true, 3},  // HOME wins over copying to the current folder
        {false, true, false, true, false, false, 4}, {true, true, false, false, false, false, 5},
        {false, false, false, true, true, false, 5},  // writable, but no file and no HOME
        {false, false, true, true, true, false, 5},   // a per-user file without a usable HOME is no use
    };
    for (const Case& test : cases) {
        ConfigFacts facts;
        facts.fileInCurrent = test.inCurrent;
        facts.fileInProgram = test.inProgram;
        facts.fileInUser = test.inUser;
        facts.currentWritable = test.currentWritable;
        facts.programWritable = test.programWritable;
        facts.homeIsFolder = test.home;
        // The message prints all six facts in field order, so a failure can be matched to its row.
        EXPECT_EQ(chooseConfigRule(facts), test.rule) << test.inCurrent << test.inProgram << test.inUser
                                                      << test.currentWritable << test.programWritable << test.home;
    }
}

TEST(ProbeWritable, CreatesAndRemovesTheProbe) {
    ScratchFolder scratch;
    EXPECT_TRUE(probeWritable(scratch.path() + "\\"));
    // The probe must leave nothing behind, since it runs in folders that belong to the user.
    EXPECT_TRUE(fs::is_empty(scratch.path()));
    touch(scratch.path() + "/file");
    EXPECT_FALSE(probeWritable(scratch.path() + "/file\\")) << "a folder below a regular file";
    EXPECT_FALSE(probeWritable(scratch.path() + "/missing\\"));
    // The folder exists here and only the creation of files fails, so the answer has to come from
    // an actual attempt.
    failCreationBelow(scratch.path());
    EXPECT_FALSE(probeWritable(scratch.path() + "\\"));
    failCreationBelow("");
}

#ifndef _WIN32  // POSIX backend only: drive letters mapped to scratch folders
TEST(FindGameFolder, DepthFirstBelowAFolder) {
    DriveFixture drives;
    makeGameFolder(drives.c + "/games/Stunts");
    // The result uses backslashes and the names as they stand on disk.
    EXPECT_EQ(findGameFolderBelow("C:"), "C:\\games\\Stunts");
    // A start folder with a closing backslash gives the same result, without a doubled separator.
    EXPECT_EQ(findGameFolderBelow("C:\\"), "C:\\games\\Stunts");
    EXPECT_EQ(findGameFolderBelow("C:\\games\\Stunts"), "C:\\games\\Stunts") << "returned as passed in";
    // Only the parts found below the start folder take their case from the disk. "C:\\GAMES" stays
    // as passed in, although the folder is named "games".
    EXPECT_EQ(findGameFolderBelow("C:\\GAMES"), "C:\\GAMES\\Stunts");
    EXPECT_EQ(findGameFolderBelow("D:"), "");
    EXPECT_EQ(findGameFolderBelow("Q:"), "") << "a drive that does not exist";
}
#endif

#ifndef _WIN32  // POSIX backend only: drive letters mapped to scratch folders
TEST(FindGameFolder, NeedsBothMarkersAsPlainFilesInOneFolder) {
    DriveFixture drives;
    // One marker lies in the root and the other in a subfolder, so each folder has only half of
    // what is needed.
    touch(drives.c + "/opp3.pre");
    fs::create_directories(drives.c + "/other");
    touch(drives.c + "/other/game2.p3s");
    EXPECT_EQ(findGameFolderBelow("C:"), "");

    makeGameFolder(drives.d + "/locked");
    // Taking away the owner's write right makes the marker read-only.
    fs::permissions(drives.d + "/locked/game2.p3s", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(findGameFolderBelow("D:"), "") << "read-only markers are not plain files";
    fs::create_directories(drives.e + "/game2.p3s");  // a folder named like a marker
    touch(drives.e + "/opp3.pre");
    EXPECT_EQ(findGameFolderBelow("E:"), "");
}
#endif

#ifndef _WIN32  // POSIX backend only: drive letters mapped to scratch folders
TEST(FindGameFolder, DrivesInOrderAndMarkersInARoot) {
    DriveFixture drives;
    // Built from the last drive to the first, so each new game folder has to win over those
    // already there.
    makeGameFolder(drives.e + "/stunts");
    EXPECT_EQ(findGameFolderOnDrives(), "E:\\stunts");
    makeGameFolder(drives.d + "/a/b/stunts");
    EXPECT_EQ(findGameFolderOnDrives(), "D:\\a\\b\\stunts");
    makeGameFolder(drives.c);
    // Markers in a drive's root give the bare "C:", with no backslash at the end.
    EXPECT_EQ(findGameFolderOnDrives(), "C:");
}
#endif

#ifndef _WIN32  // POSIX backend only: drive letters mapped to scratch folders
TEST(FindGameFolder, OnlyTheFirst200SubfoldersOfALevelAreSearched) {
    DriveFixture drives;
    for (int i = 0; i < 201; ++i) fs::create_directories(drives.c + "/sub" + std::to_string(i));
    // The order is the listing's own, so ask the listing.
    std::vector<std::string> order;
    // nextFolderEntry takes no argument and goes on with the listing begun by firstFolderEntry, so
    // no other listing may start inside this loop. The two dot entries are not subfolders and
    // would shift the count.
    for (std::string name = firstFolderEntry("C:\\*.*", 16); !name.empty(); name = nextFolderEntry())
        if (name != "." && name != "..") order.push_back(name);
    ASSERT_EQ(order.size(), 201u);
    // Index 200 is the 201st subfolder, the first one past the limit.
    makeGameFolder(drives.c + "/" + order[200]);
    EXPECT_EQ(findGameFolderBelow("C:"), "");
    // Index 199 is the last subfolder still searched. Its own subfolder is found too, so the limit
    // counts per level and not over the whole search.
    makeGameFolder(drives.c + "/" + order[199] + "/deeper");
    EXPECT_EQ(findGameFolderBelow("C:"), "C:\\" + order[199] + "\\deeper");
}
#endif

#ifndef _WIN32  // POSIX backend only: drive letters mapped to scratch folders
TEST(CheckGameAndGarage, SearchesTheDrivesAndMakesTheDefaultGarage) {
    DriveFixture drives;
    makeGameFolder(drives.c);
    // The settings start with no game folder and no garage, so both have to be worked out: first
    // the folder by searching, then the garage below it.
    ASSERT_TRUE(checkGameAndGarage(*drives.manager));
    const Settings& settings = drives.manager->settings;
    EXPECT_EQ(settings.gameFolder, "C:");
    ASSERT_EQ(settings.garageCount, 1);
    // The root "C:" gets its separator only here, when the garage name is added.
    EXPECT_EQ(settings.garages[1].path, "C:\\garage");
    EXPECT_EQ(settings.garages[1].name, "Garage");
    EXPECT_TRUE(fs::is_directory(drives.c + "/garage"));
    // The search reports on the plain text screen: an empty line, the start and the result.
    EXPECT_EQ(headlessPlainLines(), (Lines{"", "Finding Stunts...", "Found at C:"}));
    // The write checks must not leave xrutest.bin in the game folder or in the garage.
    EXPECT_FALSE(fs::exists(drives.c + "/xrutest.bin"));
    EXPECT_FALSE(fs::exists(drives.c + "/garage/xrutest.bin"));
}
#endif

#ifndef _WIN32  // POSIX backend only: drive letters mapped to scratch folders
// An existing folder is accepted in any case and not made again. The stored path still has the
// fixed lower-case name, so later access depends on lookups that ignore case.
TEST(CheckGameAndGarage, UsesAGarageFolderOfAnyCase) {
    DriveFixture drives;
    makeGameFolder(drives.d + "/stunts");
    fs::create_directories(drives.d + "/stunts/GaRaGe");
    drives.manager->settings.gameFolder = "D:\\stunts";
    ASSERT_TRUE(checkGameAndGarage(*drives.manager));
    EXPECT_EQ(drives.manager->settings.garages[1].path, "D:\\stunts\\garage");
    EXPECT_FALSE(fs::exists(drives.d + "/stunts/garage")) << "no second folder is made";
    EXPECT_TRUE(headlessPlainLines().empty()) << "a configured game folder is not searched for";
}
#endif

// The paths come straight from the scratch folder instead of mapped drive letters, so this test
// can run on Windows as well.
TEST(CheckGameAndGarage, KeepsAConfiguredGarage) {
    DriveFixture drives;
    makeGameFolder(drives.c + "/s");
    // Lies outside the game folder, so a garage made below that folder would show up as a second
    // one.
    const std::string spare = drives.scratch.folder("spare");
    Settings& settings = drives.manager->settings;
    settings.gameFolder = drives.c + "/s";
    settings.garageCount = 1;
    settings.garages[1] = Garage{spare, "Spare"};
    ASSERT_TRUE(checkGameAndGarage(*drives.manager));
    EXPECT_EQ(settings.garageCount, 1);
    EXPECT_EQ(settings.garages[1].name, "Spare");
    EXPECT_FALSE(fs::exists(drives.c + "/s/garage"));
}

#ifndef _WIN32  // POSIX backend only: drive letters mapped to scratch folders
TEST(CheckGameAndGarage, ScreenCListsEveryProblem) {
    // These three lines close every form of screen C, after one or more lines that name the
    // problems.
    const std::string tail[] = {"", "Please edit the wrenbay.cfg file to properly set the directories",
                                "and ensure they are accessible and writable. Press any key"};
    // Takes the lines by value and returns them with the closing lines added, so each case lists
    // only its own problems.
    auto screenC = [&](Lines lines) {
        lines.insert(lines.end(), std::begin(tail), std::end(tail));
        return lines;
    };

    {  // nothing configured, nothing found
        // Each block has its own fixture, which gives it empty drives, new settings and a cleared
        // screen.
        DriveFixture drives;
        EXPECT_FALSE(checkGameAndGarage(*drives.manager));
        EXPECT_EQ(headlessScreen(), HeadlessScreen::vga640x480);
        EXPECT_EQ(headlessGridLines(),
                  screenC({"No Stunts directory specified in configuration", "Could not find where Stunts is located",
                           "No garage directory specified or detected"}));
        EXPECT_EQ(headlessPlainLines(), (Lines{"", "Finding Stunts...", "Could not find Stunts"}));
    }
    {  // a configured game folder that does not exist
        DriveFixture drives;
        // A configured folder is not searched for. One that does not exist fails the write check
        // and is reported like one that cannot be written. No default garage can be made below it,
        // so the garage line follows.
        drives.manager->settings.gameFolder = "C:\\nowhere";
        EXPECT_FALSE(checkGameAndGarage(*drives.manager));
        EXPECT_EQ(headlessGridLines(),
                  screenC({"Found Stunts at C:\\nowhere but cannot write there", "so moving cars won't be possible",
                           "No garage directory specified or detected"}));
    }
    {  // garage 1 cannot be written, garage 2 could
        DriveFixture drives;
        makeGameFolder(drives.c + "/s");
        Settings& settings = drives.manager->settings;
        settings.gameFolder = "C:\\s";
        settings.garageCount = 2;
        settings.garages[1] = Garage{"C:\\g1", "One"};
        settings.garages[2] = Garage{"C:\\g2", "Two"};
        fs::create_directories(drives.c + "/g1");
        fs::create_directories(drives.c + "/g2");
        // Only garage 1 is blocked. It alone decides the result: a writable garage 2 does not
        // help, and the message names garage 1.
        failCreationBelow(drives.c + "/g1");
        EXPECT_FALSE(checkGameAndGarage(*drives.manager));
        EXPECT_EQ(headlessGridLines(), screenC({"Garage at C:\\g1 cannot be written to"}));
    }
    {  // garage 1 with an empty path
        DriveFixture drives;
        makeGameFolder(drives.c + "/s");
        drives.manager->settings.gameFolder = "C:\\s";
        // The count says one garage, but slot 1 was never filled. Its empty path is reported as no
        // garage at all, not as one that cannot be written.
        drives.manager->settings.garageCount = 1;
        EXPECT_FALSE(checkGameAndGarage(*drives.manager));
        EXPECT_EQ(headlessGridLines(), screenC({"No garage directory specified or detected"}));
    }
    {  // the default garage cannot be made
        DriveFixture drives;
        makeGameFolder(drives.c + "/s");
        drives.manager->settings.gameFolder = "C:\\s";
        // The single block causes both problems: the write check of the game folder fails, and so
        // does making the garage folder below it.
        failCreationBelow(drives.c + "/s");
        EXPECT_FALSE(checkGameAndGarage(*drives.manager));
        // The entry is added only when its folder could be made.
        EXPECT_EQ(drives.manager->settings.garageCount, 0);
        EXPECT_EQ(headlessGridLines(),
                  screenC({"Found Stunts at C:\\s but cannot write there", "so moving cars won't be possible",
                           "No garage directory specified or detected"}));
    }
}
#endif

TEST(MessageScreens, TextsOfScreensAAndB) {
    // Grid lines can still be read after the screen has closed, so the texts are checked once the
    // call has returned.
    headlessReset();
    showNoDataScreen();
    EXPECT_EQ(headlessGridLines(),
              (Lines{"Error!", "No data files found in current or", "program binary directory. Press any key", ""}));
    EXPECT_EQ(headlessScreen(), HeadlessScreen::plainText) << "back to the plain text screen after the key";
    // Starts again, so that the next comparison sees only the lines of the second screen.
    headlessReset();
    showNoConfigScreen();
    EXPECT_EQ(headlessGridLines(),
              (Lines{"Error!", "Current directory not writable and", "could not locate wrenbay.cfg. Press a key", ""}));
}

// Every message screen's window carries the program's caption.
TEST(MessageScreens, CarryTheProgramsCaption) {
    const auto manager = std::make_unique<Manager>();
    // std::function lets two plain functions and a lambda share one table. Screen C needs
    // arguments, which the lambda supplies.
    const std::pair<const char*, std::function<void()>> screens[] = {
        {"A", showNoDataScreen},
        {"B", showNoConfigScreen},
        {"C", [&] { showFolderProblemScreen(*manager, false, false); }},
    };
    for (const auto& [name, show] : screens) {
        // Reset before each screen, so that a caption left by the one before cannot satisfy the
        // check.
        headlessReset();
        show();
        EXPECT_EQ(headlessCaption(), "Wrenbay 1.2") << "screen " << name;
    }
}

// ---- locateFolders in a child process: a copy of this program in a folder
// of its own is the only way to give it a program folder a test controls.

namespace {

// What the child reported. The defaults also stand for a child that failed: not ok, with empty
// folders and no lines.
struct LocateResult {
    bool ok = false;
    std::string dataFolder, configFolder;
    Lines gridLines;
};

// The folder in the system's own form, as the program finds its own folder.
std::string systemForm(const std::string& folder) { return fs::path(folder).make_preferred().string(); }

#ifdef _WIN32
// Must match the file name of the built test program, because the fixture looks for it under this
// name in the program's own folder.
constexpr const char* testProgram = "startup_folders_tests.exe";
#else
constexpr const char* testProgram = "startup_folders_tests";
#endif

// Gives the child its three places: the folder it starts in, the folder it is run from, and a
// possible HOME. Each test puts files into them and calls run, and later runs see what earlier
// ones left.
struct LocateFixture {
    ScratchFolder scratch;
    std::string current = systemForm(scratch.folder("current"));
    std::string program = systemForm(scratch.folder("program"));
    std::string home = systemForm(scratch.folder("home"));

    // The copy makes "program" the child's program folder. The copied file is the test program now
    // running.
    LocateFixture() { fs::copy_file(fs::path(programFolder()) / testProgram, fs::path(program) / testProgram); }
    // homeValue: nullopt leaves HOME unset for the child.
    LocateResult run(const std::optional<std::string>& homeValue, const std::string& blocked = "") const {
        const std::string report = scratch.path() + "/report.txt";
        // The filter picks the one test that does the child's work. Its name starts with
        // DISABLED_, so ordinary runs skip it, and the first option is needed to run it here.
        const std::string child = " --gtest_also_run_disabled_tests --gtest_filter=LocateFoldersChild.DISABLED_Run";
#ifdef _WIN32
        // cmd.exe: an empty value removes the variable.
        std::string command = "cd /d \"" + current + "\" && set \"HOME=" + homeValue.value_or("") + "\"" +
                              " && set \"WRENBAY_LOCATE_REPORT=" + report + "\"" +
                              " && set \"WRENBAY_LOCATE_BLOCK=" + blocked + "\"" + " && \"" + program + "\\" +
                              testProgram + "\"" + child + " >\"" + systemForm(scratch.path() + "/child.log") +
                              "\" 2>&1";
#else
        // An inherited HOME is removed first and set again only when the caller gives one, so the
        // result does not depend on who runs the tests.
        std::string command = "cd '" + current + "' && env -u HOME";
        if (homeValue) command += " HOME='" + *homeValue + "'";
        command += " WRENBAY_LOCATE_REPORT='" + report + "'";
        if (!blocked.empty()) command += " WRENBAY_LOCATE_BLOCK='" + blocked + "'";
        // The quotes keep paths with blanks together. All output goes to a log that is shown only
        // when the child fails.
        command += " '" + program + "/" + testProgram + "'" + child + " >'" + scratch.path() + "/child.log' 2>&1";
#endif
        LocateResult result;
        // A failed cd, a program that does not start and a failed assertion in the child all end
        // here. The report is then not read, so one left by an earlier run cannot pass for the new
        // result.
        if (std::system(command.c_str()) != 0) {
            std::ifstream log(scratch.path() + "/child.log");
            std::ostringstream text;
            text << log.rdbuf();
            ADD_FAILURE() << "child failed: " << text.str();
            return result;
        }
        std::ifstream in(report);
        std::string line;
        // The order must match what the child writes: 1 or 0, the data folder, the configuration
        // folder, then any number of screen lines.
        std::getline(in, line);
        result.ok = line == "1";
        std::getline(in, result.dataFolder);
        std::getline(in, result.configFolder);
        while (std::getline(in, line)) result.gridLines.push_back(line);
        return result;
    }
};

}  // namespace

// The child's half of LocateFixture::run. It takes its orders from environment variables and
// answers through the report file.
TEST(LocateFoldersChild, DISABLED_Run) {
    const std::string report = environmentVariable("WRENBAY_LOCATE_REPORT");
    // The parent always sets this variable. Without it there is nowhere to put the result.
    ASSERT_FALSE(report.empty());
    headlessReset();
    // Set before locateFolders, whose write checks are to meet the block. The parent leaves the
    // variable out or empty when nothing is to be blocked.
    failCreationBelow(environmentVariable("WRENBAY_LOCATE_BLOCK"));
    auto manager = std::make_unique<Manager>();
    const bool ok = locateFolders(*manager);
    // Lifted before the report file is created.
    failCreationBelow("");
    std::ofstream out(report, std::ios::binary);
    out << (ok ? "1" : "0") << "\n" << manager->dataFolder << "\n" << manager->configFolder << "\n";
    for (const std::string& line : headlessGridLines()) out << line << "\n";
}

TEST(LocateFolders, DataFolderCurrentBeforeProgramElseScreenA) {
    LocateFixture fixture;
    // A configuration file alone is not enough: without data files the start ends at screen A.
    touch(fixture.current + "/wrenbay.cfg");
    LocateResult none = fixture.run(std::nullopt);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.gridLines,
              (Lines{"Error!", "No data files found in current or", "program binary directory. Press any key", ""}));

    // defmat.txt is what marks a data folder. Here only the program folder has it.
    touch(fixture.program + "/defmat.txt");
    LocateResult program = fixture.run(std::nullopt);
    EXPECT_TRUE(program.ok);
    // The folder keeps the system's own form, and only the closing separator is a fixed backslash.
    EXPECT_EQ(program.dataFolder, fixture.program + "\\");

    touch(fixture.current + "/defmat.txt");
    LocateResult both = fixture.run(std::nullopt);
    EXPECT_TRUE(both.ok);
    EXPECT_EQ(both.dataFolder, ".\\");
    // The wrenbay.cfg made at the start lies in the current folder, which can be written, so the
    // first rule applies.
    EXPECT_EQ(both.configFolder, ".\\");
}

TEST(LocateFolders, ProgramFolderWhenTheCurrentOneCannotBeWritten) {
    LocateFixture fixture;
    touch(fixture.current + "/defmat.txt");
    touch(fixture.current + "/wrenbay.cfg");
    touch(fixture.program + "/wrenbay.cfg");
    // With new files refused in the current folder, its wrenbay.cfg no longer counts and the one
    // beside the program is used where it is.
    LocateResult result = fixture.run(std::nullopt, fixture.current);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.configFolder, fixture.program + "\\");
}

TEST(LocateFolders, ProgramFileCopiedToTheCurrentFolderWithoutHome) {
    LocateFixture fixture;
    touch(fixture.current + "/defmat.txt");
    ASSERT_TRUE(writeTextLines(fixture.program + "/wrenbay.cfg", {"stunts=C:\\from program"}));
    // Blocking the program folder rules out using its file in place, and without HOME only the
    // copy to the current folder is left.
    LocateResult result = fixture.run(std::nullopt, fixture.program);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.configFolder, ".\\");
    EXPECT_TRUE(fs::exists(fixture.current + "/wrenbay.cfg"));
    // Equal sizes show that the content came along and not just an empty file.
    EXPECT_EQ(fs::file_size(fixture.current + "/wrenbay.cfg"), fs::file_size(fixture.program + "/wrenbay.cfg"));
}

TEST(LocateFolders, HomeWinsAndReceivesTheProgramFile) {
    LocateFixture fixture;
    touch(fixture.current + "/defmat.txt");
    ASSERT_TRUE(writeTextLines(fixture.program + "/wrenbay.cfg", {"stunts=C:\\from program"}));
    // The program folder is blocked because its file would otherwise be used in place, before HOME
    // is considered.
    LocateResult result = fixture.run(fixture.home, fixture.program);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.configFolder, fixture.home + "\\.wrenbay\\");
    EXPECT_TRUE(fs::exists(fixture.home + "/.wrenbay/wrenbay.cfg"));
    // Copying to HOME replaces copying to the current folder; it does not add to it.
    EXPECT_FALSE(fs::exists(fixture.current + "/wrenbay.cfg"));

    // A per-user file already there is not replaced.
    ASSERT_TRUE(writeTextLines(fixture.home + "/.wrenbay/wrenbay.cfg", {"mine=1"}));
    fixture.run(fixture.home, fixture.program);
    // "mine=1" and its CR LF make 8 bytes. A copy of the program's file would have 24.
    EXPECT_EQ(fs::file_size(fixture.home + "/.wrenbay/wrenbay.cfg"), 8u);
}

// A per-user folder that cannot be made (a file has its name) is no place for
// the configuration: the rules go on as without a usable HOME.
TEST(LocateFolders, AUserFolderThatCannotBeMadeCountsAsNoHome) {
    LocateFixture fixture;
    touch(fixture.current + "/defmat.txt");
    // A regular file takes the name that the per-user folder would need.
    touch(fixture.home + "/.wrenbay");
    ASSERT_TRUE(writeTextLines(fixture.program + "/wrenbay.cfg", {"stunts=C:\\from program"}));
    LocateResult copied = fixture.run(fixture.home, fixture.program);
    EXPECT_TRUE(copied.ok);
    // The same outcome as with HOME unset: the program's file is copied to the current folder.
    EXPECT_EQ(copied.configFolder, ".\\");
    EXPECT_EQ(fs::file_size(fixture.current + "/wrenbay.cfg"), fs::file_size(fixture.program + "/wrenbay.cfg"));

    // With no file to copy either, screen B: there is nowhere to keep one.
    fs::remove(fixture.program + "/wrenbay.cfg");
    // The first run left this copy. If it stayed, the current folder would have a usable file and
    // the second run would succeed.
    fs::remove(fixture.current + "/wrenbay.cfg");
    LocateResult nowhere = fixture.run(fixture.home, fixture.program);
    EXPECT_FALSE(nowhere.ok);
    EXPECT_EQ(nowhere.gridLines,
              (Lines{"Error!", "Current directory not writable and", "could not locate wrenbay.cfg. Press a key", ""}));
    // The file in the way is left alone, neither removed nor turned into a folder.
    EXPECT_TRUE(fs::is_regular_file(fixture.home + "/.wrenbay"));
}

TEST(LocateFolders, HomeNeedsNoFileButMustBeAFolder) {
    LocateFixture fixture;
    touch(fixture.current + "/defmat.txt");
    // No wrenbay.cfg exists anywhere. A HOME that is a folder is enough for success, and .wrenbay
    // is made in it.
    LocateResult empty = fixture.run(fixture.home);
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.configFolder, fixture.home + "\\.wrenbay\\");
    EXPECT_TRUE(fs::is_directory(fixture.home + "/.wrenbay"));
    // Locating the folder writes no configuration; the file appears only with a later save.
    EXPECT_TRUE(fs::is_empty(fixture.home + "/.wrenbay"));

    const Lines screenB = {"Error!", "Current directory not writable and", "could not locate wrenbay.cfg. Press a key",
                           ""};
    // Three ways for HOME to be of no use: not set, a folder that does not exist, and a regular
    // file. The types are written out because the braces need elements of one type.
    for (const std::optional<std::string>& home :
         {std::optional<std::string>(), std::optional<std::string>(fixture.scratch.path() + "/no such folder"),
          std::optional<std::string>(fixture.current + "/defmat.txt")}) {
        LocateResult result = fixture.run(home);
        EXPECT_FALSE(result.ok) << home.value_or("(unset)");
        EXPECT_EQ(result.gridLines, screenB) << home.value_or("(unset)");
    }
}
