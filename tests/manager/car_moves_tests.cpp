// Moving cars between folder panes and out of group panes: guards and their
// order, forced moves, reports, and that no source file is ever lost.
#include "manager/car_moves.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "car_operations_fixture.h"
#include "manager/car_guards.h"
#include "platform/platform.h"
#include "tools/current_folder.h"

namespace {

// Backslash and n are two separate characters in these literals, not a line break. The expected
// text must match the message line character for character, so keep the double backslash when a
// wording changes.
constexpr const char* overwriteMessage = "Some cars would be overwritten!\\nUse SHIFT to force";
constexpr const char* overflowMessage = "This would overflow Stunts directory!\\nUse SHIFT to force";
constexpr const char* sameMessage = "Source and destination are the same!";
// Passed as the force argument in place of 0. The lists use the same bit pattern, 0xFF, to mark a
// selected car.
constexpr std::uint8_t forced = 0xFF;

// Puts the game folder in pane 0 and a garage in pane 1. Car files have to be on disk before this
// call, because loading a pane is what reads them into its list. It is a free function so that the
// table of guard cases can use it on a World of its own.
void showGameAndGarage(Manager& manager, int g = 1) {
    loadPane(manager, 0, gameFolderKind, 0);
    loadPane(manager, 1, garageKind, g);
}

class CarMoves : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without a screen.
    void SetUp() override { ASSERT_TRUE(openScreen(1024, 768)); }
    // The simulated failures are set through free functions rather than through the World, so they
    // are reset here. TearDown also runs when an ASSERT ends a test early, which keeps a planned
    // failure from reaching the next test.
    void TearDown() override {
        failCopyNumber(0);
        failCreationBelow("");
        failDeletionBelow("");
    }
    void loadGameAndGarage(int g = 1) { showGameAndGarage(manager, g); }

    // Has to stay the first data member: members are initialised in the order of declaration, and
    // the references below bind to parts of this object.
    World world;
    Manager& manager = *world.manager;
    const fs::path& game = world.game;
    const fs::path& garage = world.garage;
    const fs::path& other = world.other;
    const TempFolder& temp = world.temp;
};

TEST_F(CarMoves, GarageCarMovesIntoGameFolder) {
    writeCar(garage, "abcd", "Alpha");
    writeCar(garage, "efgh", "Echo");
    writeNumberedCars(game, 2);
    loadGameAndGarage();
    selectCars(manager, 1, {"abcd"});

    moveCars(manager, 0);

    EXPECT_EQ(manager.messageLine, "1 cars moved");
    EXPECT_TRUE(hasCarFiles(game, "abcd"));
    EXPECT_TRUE(hasNoCarFiles(garage, "abcd"));
    EXPECT_TRUE(hasCarFiles(garage, "efgh"));
    // The expected content depends on the file name and on the folder it was written for, so this
    // shows that the garage's own file arrived, not just a file of that name.
    EXPECT_EQ(readWhole(game / "STABCD.3SH"), fixtureContent("STABCD.3SH", "garage"));
    // Both panes are read again from disk, with nothing selected.
    EXPECT_NE(carIndex(manager, 0, "abcd"), 0);
    // Lists are filled from index 1, which leaves 0 free to mean that the id is not listed.
    EXPECT_EQ(carIndex(manager, 1, "abcd"), 0);
    EXPECT_EQ(manager.carLists[0].count, 3);
    EXPECT_EQ(countSelected(manager, 0) + countSelected(manager, 1), 0);
}

// No argument gives the direction. It follows from the list that holds the selection, so the same
// call that moved a car from pane 1 to pane 0 above now moves from pane 0 to pane 1.
TEST_F(CarMoves, SelectionInListZeroMovesLeftToRight) {
    writeCar(game, "abcd", "Alpha");
    writeCar(game, "wxyz", "Whisky");
    loadGameAndGarage();
    selectCars(manager, 0, {"abcd", "wxyz"});

    moveCars(manager, 0);

    EXPECT_EQ(manager.messageLine, "2 cars moved");
    EXPECT_TRUE(hasCarFiles(garage, "abcd"));
    EXPECT_TRUE(hasCarFiles(garage, "wxyz"));
    EXPECT_EQ(manager.carLists[0].count, 0);
    EXPECT_EQ(manager.carLists[1].count, 2);
}

// Each guard with its message; a refused move touches no file.
TEST_F(CarMoves, GuardsRefuseInTheirOrder) {
    // One refused move. The build step receives a fresh World and must leave a car selected, since
    // the loop below also checks that the selection survives the refusal.
    struct Case {
        const char* what;
        std::function<void(World&, Manager&)> build;  // writes files, loads panes, selects
        std::uint8_t force;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"overwrite",
         [](World& w, Manager& m) {
             writeCar(w.game, "abcd", "In game");
             writeCar(w.garage, "abcd", "In garage");
             showGameAndGarage(m);
             selectCars(m, 1, {"abcd"});
         },
         0, overwriteMessage},
        {"overflow, 30 + 3",
         [](World& w, Manager& m) {
             writeNumberedCars(w.game, 30);
             // The garage cars start at c100 so that no id matches one in the game folder;
             // otherwise the overwrite guard would answer first. 30 + 3 = 33 is one more than the
             // 32 that fit.
             writeNumberedCars(w.garage, 3, 100);
             showGameAndGarage(m);
             selectCars(m, 1, {"c100", "c101", "c102"});
         },
         0, overflowMessage},
        {"game folder already beyond 32",
         [](World& w, Manager& m) {
             writeNumberedCars(w.game, 33);
             writeCar(w.garage, "abcd", "One");
             showGameAndGarage(m);
             selectCars(m, 1, {"abcd"});
         },
         0, overflowMessage},
        {"default car",
         [](World& w, Manager& m) {
             // The setting is written Coun, the car's id is coun and the message says COUN: the
             // comparison ignores letter case and the message prints capitals.
             m.settings.defaultCar = "Coun";
             writeCar(w.game, "coun", "Countach");
             showGameAndGarage(m);
             selectCars(m, 0, {"coun"});
         },
         0, "Moving COUN would break Stunts!\\nUse SHIFT to force"},
        {"all three rules broken: the overwrite is reported",
         [](World& w, Manager& m) {
             // c000 is listed on both sides and is also the default car leaving the game folder,
             // so the overwrite guard and the default car guard both apply. The expected message
             // fixes that overwriting is checked first.
             m.settings.defaultCar = "c000";
             writeNumberedCars(w.game, 33);
             writeNumberedCars(w.garage, 1);
             loadPane(m, 0, garageKind, 1);
             loadPane(m, 1, gameFolderKind, 0);
             selectCars(m, 1, {"c000"});
         },
         0, overwriteMessage},
        {"overflow before default car",
         [](World& w, Manager& m) {
             // Both guards need the game folder on both sides; the destination
             // list is given 33 other cars so that the overwrite guard stays quiet.
             m.settings.defaultCar = "c000";
             writeNumberedCars(w.game, 1);
             loadPane(m, 0, gameFolderKind, 0);
             loadPane(m, 1, gameFolderKind, 0);
             m.carLists[0].count = 33;
             // Ids x101 to x133 exist only in memory and differ from c000. With the one selected
             // car the sum is 33 + 1 = 34, beyond 32. No pane may be loaded after this, as that
             // would read the real list back from disk.
             for (int i = 1; i <= 33; ++i) m.carLists[0].cars[i].id = "x" + std::to_string(100 + i);
             selectCars(m, 1, {"c000"});
         },
         0, overflowMessage},
        {"same garage on both panes, plain",
         [](World& w, Manager& m) {
             // Both panes list abcd, so the overwrite guard fires before the folders are compared.
             // The forced case below gets past it and meets the folder guard, which force does not
             // lift.
             writeCar(w.garage, "abcd", "Alpha");
             loadPane(m, 0, garageKind, 1);
             loadPane(m, 1, garageKind, 1);
             selectCars(m, 1, {"abcd"});
         },
         0, overwriteMessage},
        {"same garage on both panes, forced",
         [](World& w, Manager& m) {
             writeCar(w.garage, "abcd", "Alpha");
             loadPane(m, 0, garageKind, 1);
             loadPane(m, 1, garageKind, 1);
             selectCars(m, 1, {"abcd"});
         },
         forced, sameMessage},
        {"two garages with one path text",
         [](World& w, Manager& m) {
             // The panes show garages 1 and 2, so the refusal cannot come from comparing garage
             // numbers: it rests on the two paths being the same text.
             m.settings.garages[2].path = m.settings.garages[1].path;
             writeCar(w.garage, "abcd", "Alpha");
             loadPane(m, 0, garageKind, 1);
             loadPane(m, 1, garageKind, 2);
             m.carLists[0].count = 0;  // so that only the folder guard can fire
             selectCars(m, 1, {"abcd"});
         },
         0, sameMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folders and settings, so files, default cars and garage paths
        // from one case cannot influence the next.
        World w;
        Manager& m = *w.manager;
        c.build(w, m);
        // Taken after the build step, so that a difference can only come from the move. It covers
        // the root of the temporary folders, which catches files that land in a wrong folder as
        // well as files that vanish.
        const std::vector<std::string> before = snapshot(w.temp.root());
        moveCars(m, c.force);
        EXPECT_EQ(m.messageLine, c.message);
        EXPECT_EQ(snapshot(w.temp.root()), before);
        // A completed move reloads the panes and so clears the selection. After a refusal the
        // selection must remain, so that the same move can be repeated with SHIFT.
        EXPECT_NE(countSelected(m, 0) + countSelected(m, 1), 0) << "a refusal reloads no pane";
    }
}

TEST_F(CarMoves, ThirtyTwoCarsFitWithoutShift) {
    // 29 + 3 = 32, the largest sum the overflow guard accepts; the cases above show 33 being
    // refused.
    writeNumberedCars(game, 29);
    writeNumberedCars(garage, 3, 100);
    loadGameAndGarage();
    selectCars(manager, 1, {"c100", "c101", "c102"});
    moveCars(manager, 0);
    EXPECT_EQ(manager.messageLine, "3 cars moved");
    EXPECT_EQ(manager.carLists[0].count, 32);
}

TEST_F(CarMoves, ShiftLiftsOverflowAndDefaultCarGuards) {
    writeNumberedCars(game, 30);
    writeNumberedCars(garage, 3, 100);
    loadGameAndGarage();
    selectCars(manager, 1, {"c100", "c101", "c102"});
    moveCars(manager, forced);
    EXPECT_EQ(manager.messageLine, "3 cars moved");
    EXPECT_EQ(manager.carLists[0].count, 33);

    // The game folder now holds 33 cars and the garage none of them. Moving c000 the other way
    // therefore meets neither the overwrite nor the overflow guard, and the forced call tests the
    // default car guard alone.
    manager.settings.defaultCar = "c000";
    loadGameAndGarage();
    selectCars(manager, 0, {"c000"});
    moveCars(manager, forced);
    EXPECT_EQ(manager.messageLine, "1 cars moved");
    EXPECT_TRUE(hasCarFiles(garage, "c000"));
}

TEST_F(CarMoves, EmptyDefaultCarNeverGuards) {
    writeCar(game, "abcd", "Alpha");
    loadGameAndGarage();
    // The car leaves the game folder, the one direction in which the default car guard applies,
    // and the move goes through without force.
    selectCars(manager, 0, {"abcd"});
    moveCars(manager, 0);
    EXPECT_EQ(manager.messageLine, "1 cars moved");
}

TEST_F(CarMoves, ForcedMoveReplacesSameNamesAndKeepsOthers) {
    writeCar(game, "abcd", "Old");  // CARABCD.RES, STABCD.3SH, STDA, STDB
    // The incoming car has a packed shape where the old one has a plain one.
    writeCar(garage, "abcd", "New");
    // Renamed before the panes are loaded, so the garage's list holds the packed name. Renaming
    // keeps the content, which is why the check on the P3S file below expects the content made for
    // the 3SH name.
    fs::rename(garage / "STABCD.3SH", garage / "STABCD.P3S");
    loadGameAndGarage();
    selectCars(manager, 1, {"abcd"});

    moveCars(manager, forced);

    EXPECT_EQ(manager.messageLine, "1 cars moved");
    EXPECT_EQ(readWhole(game / "STDAABCD.VSH"), fixtureContent("STDAABCD.VSH", "garage"));
    EXPECT_EQ(readWhole(game / "STABCD.P3S"), fixtureContent("STABCD.3SH", "garage"));
    // Replacement works file by file. No incoming file has this name, so the old plain shape stays
    // next to the new packed one.
    EXPECT_EQ(readWhole(game / "STABCD.3SH"), fixtureContent("STABCD.3SH", "game"));
    // The name comes from the reloaded list, so it also shows that the old resource file was
    // replaced.
    EXPECT_EQ(manager.carLists[0].cars[carIndex(manager, 0, "abcd")].name, "New");
    EXPECT_TRUE(hasNoCarFiles(garage, "abcd"));
}

TEST_F(CarMoves, UnwritableDestinationLosesNoSourceFile) {
    // A garage whose path lies below a regular file can never be created.
    std::ofstream(temp.root() / "plain-file") << "x";
    manager.settings.garages[2].path = (temp.root() / "plain-file" / "garage").string();
    // Written with 8 files instead of the usual 4. The failure count in the message is a count of
    // files, so one car that cannot be copied at all gives 8.
    writeCar(game, "abcd", "Alpha", 8);
    loadPane(manager, 0, gameFolderKind, 0);
    loadPane(manager, 1, garageKind, 2);
    selectCars(manager, 0, {"abcd"});

    const std::vector<std::string> before = snapshot(game);
    moveCars(manager, 0);

    EXPECT_EQ(snapshot(game), before);
    EXPECT_EQ(manager.messageLine, "0 cars moved. 8 files could not be copied");
}

// A garage without a path (the header editor and newgarage can leave one):
// the files would land at the file system's root, where no pane shows them.
TEST_F(CarMoves, GarageWithoutAPathReceivesNothing) {
    writeCar(game, "abcd", "Alpha", 8);
    loadPane(manager, 0, gameFolderKind, 0);
    loadPane(manager, 1, garageKind, 2);
    // Changed only after both panes are loaded, so it is the move, not the loading, that has to
    // deal with the missing path.
    manager.settings.garages[2].path = "";
    selectCars(manager, 0, {"abcd"});

    const std::vector<std::string> before = snapshot(game);
    moveCars(manager, 0);

    EXPECT_EQ(snapshot(game), before);
    EXPECT_FALSE(fs::exists("/CARABCD.RES"));
    EXPECT_EQ(manager.messageLine, "0 cars moved. 8 files could not be copied");
}

// One folder reached through two path texts: nothing is copied onto itself,
// nothing is deleted, and no car counts as moved.
TEST_F(CarMoves, OneFolderUnderTwoNamesLosesNothing) {
#ifdef _WIN32
    // No relative path leads to another drive: the test's own folder is on
    // the drive of the temporary folder for this test.
    const CurrentFolder here(temp.root());
#endif
    const std::string g = garage.string();
    const std::string upperName = (temp.root() / "GARAGE").string();
    // Relative to the current folder at this moment, so that folder must not change before the
    // moves in the loop have run.
    const std::string relative = fs::relative(garage, fs::current_path()).string();
    // Every text here differs from the path of garage 1, so the guard that compares path texts
    // stays quiet and the copying step has to recognise the folder. The backslash and the capital
    // letters are expected to reach the same folder on every platform, as they are not limited to
    // Windows.
    std::vector<std::pair<const char*, std::string>> forms = {
        {"trailing separator", g + "/"},
        {"trailing backslash", g + "\\"},
        {"letter case", upperName},
        {"relative path", relative},
        {"dot segment", (temp.root() / "." / "garage").string()},
    };
#ifndef _WIN32  // POSIX only: symbolic links need rights on Windows that a user seldom has
    fs::create_directory_symlink(garage, temp.root() / "link");
    forms.push_back({"link", (temp.root() / "link").string()});
#endif
    for (const auto& [what, form] : forms) {
        SCOPED_TRACE(what);
        writeCar(garage, "abcd", "Alpha", 8);
        manager.settings.garages[2].path = form;
        loadPane(manager, 0, garageKind, 1);
        loadPane(manager, 1, garageKind, 2);
        selectCars(manager, 0, {"abcd"});

        // Both panes list abcd, so without force the overwrite guard would refuse and the copying
        // under test would not be reached.
        moveCars(manager, forced);

        EXPECT_EQ(manager.messageLine, "0 cars moved. 8 files could not be copied");
        EXPECT_TRUE(hasCarFiles(garage, "abcd", 8));
        EXPECT_EQ(readWhole(garage / "STABCD.3SH"), fixtureContent("STABCD.3SH", "garage"));
    }
}

// The k-th file of a move of 8-file cars fails: that file stays in the source,
// every other file arrives, none is lost, and its car does not count as moved.
TEST_F(CarMoves, FailedCopyKeepsItsSourceFile) {
    const std::vector<std::string> ids = {"aaaa", "bbbb"};
    // k takes the values 1, 4, 7, 10, 13 and 16. Two cars of 8 files make 16 copies, so the first
    // three values hit a file of the first car and the last three a file of the second.
    for (int k = 1; k <= 16; k += 3) {
        SCOPED_TRACE("copy " + std::to_string(k) + " fails");
        for (const std::string& id : ids) writeCar(garage, id, "Car " + id, 8);
        loadPane(manager, 0, garageKind, 1);
        loadPane(manager, 1, garageKind, 2);
        selectCars(manager, 0, {"aaaa", "bbbb"});
        // Records the order in which the move is expected to copy: cars in list order, then each
        // car's files, both counted from 1. It is read before the move because the move reloads
        // the lists.
        std::vector<std::string> copyOrder;
        for (int i = 1; i <= manager.carLists[0].count; ++i)
            for (int f = 1; f <= manager.carLists[0].cars[i].fileCount; ++f)
                copyOrder.push_back(manager.carLists[0].cars[i].files[f]);
        // Fatal on purpose: the loop below indexes up to element 15 and would read past the end of
        // a shorter list.
        ASSERT_EQ(copyOrder.size(), 16u);

        // Copies are counted afresh from this call, so k means the k-th copy of this round.
        failCopyNumber(k);
        moveCars(manager, 0);
        failCopyNumber(0);

        EXPECT_EQ(manager.messageLine, "1 cars moved. 1 files could not be copied");
        for (int copy = 1; copy <= 16; ++copy) {
            const std::string& file = copyOrder[static_cast<std::size_t>(copy - 1)];
            // Together these two checks say that every file is in exactly one of the two folders:
            // the failed one still in the source, the other 15 in the destination only.
            EXPECT_EQ(fs::exists(garage / file), copy == k) << file;
            EXPECT_EQ(fs::exists(other / file), copy != k) << file;
        }
        // Both folders must be emptied between rounds. Cars left in the destination would make the
        // unforced move of the next round stop at the overwrite guard.
        for (const std::string& id : ids)
            for (const std::string& file : carFileNames(id, 8)) fs::remove(other / file), fs::remove(garage / file);
    }
}

#ifndef _WIN32  // POSIX backend only: names that differ only in case
// Two files of one car whose names differ only in letter case would land on
// one destination file: that car stays whole where it is, the others move.
TEST_F(CarMoves, NamesDifferingOnlyInCaseKeepTheCarInPlace) {
    writeCar(garage, "cas1", "Twin");
    std::ofstream(garage / "carcas1.res", std::ios::binary) << "the other resource file";
    writeCar(garage, "abcd", "Alpha");
    loadGameAndGarage();
    // The premise of the test: the usual 4 files plus the lower-case twin, all gathered under one
    // car. If the scan missed the twin there would be no clash to test.
    ASSERT_EQ(manager.carLists[1].cars[carIndex(manager, 1, "cas1")].fileCount, 5);
    selectCars(manager, 1, {"cas1", "abcd"});

    moveCars(manager, 0);

    // Only two names clash, yet all 5 files of the car are reported, because none of them is
    // copied. The other car of the same move is not affected.
    EXPECT_EQ(manager.messageLine, "1 cars moved. 5 files could not be copied");
    EXPECT_EQ(readWhole(garage / "carcas1.res"), "the other resource file");
    EXPECT_EQ(readWhole(garage / "STCAS1.3SH"), fixtureContent("STCAS1.3SH", "garage"));
    EXPECT_TRUE(hasCarFiles(garage, "cas1"));
    EXPECT_TRUE(hasNoCarFiles(game, "cas1"));
    EXPECT_FALSE(fs::exists(game / "carcas1.res"));
    EXPECT_TRUE(hasCarFiles(game, "abcd"));
    EXPECT_NE(carIndex(manager, 1, "cas1"), 0);
}
#endif

// A garage whose files cannot be deleted (read-only): the copies arrive, the
// sources stay, the car is listed in both panes and is not counted as moved.
TEST_F(CarMoves, UndeletableSourcesAreReportedAndTheCarStaysListed) {
    writeCar(garage, "abcd", "Alpha");
    writeCar(garage, "efgh", "Echo");
    loadGameAndGarage();
    selectCars(manager, 1, {"abcd", "efgh"});
    // Set after the files are written and the panes loaded, so only the move runs into it. Copying
    // out of the garage still works; removing files from it does not.
    failDeletionBelow(garage.string());

    moveCars(manager, 0);

    // Two cars with 4 files each give 8 failed deletions. A car counts as moved only when its
    // sources are gone, hence 0, although every copy arrived.
    EXPECT_EQ(manager.messageLine, "0 cars moved. 8 files could not be deleted");
    for (const char* id : {"abcd", "efgh"}) {
        EXPECT_TRUE(hasCarFiles(garage, id)) << id;
        EXPECT_TRUE(hasCarFiles(game, id)) << id;
        EXPECT_EQ(readWhole(game / ("ST" + upperCase(id) + ".3SH")),
                  fixtureContent("ST" + upperCase(id) + ".3SH", "garage"));
        EXPECT_NE(carIndex(manager, 0, id), 0) << id;
        EXPECT_NE(carIndex(manager, 1, id), 0) << id;
    }
}

// Files that could not be copied and files that could not be deleted in one
// move are both reported.
TEST_F(CarMoves, CopyAndDeletionFailuresAreBothReported) {
    writeCar(garage, "abcd", "Alpha");
    writeCar(other, "wxyz", "Whisky");
    // The two cars lie in different garages, so a deletion failure can be limited to one of them.
    // The group lists abcd first, which makes the second copy one of abcd's files.
    const int g = addGroup(manager, "Mine", "abcd,wxyz");
    loadPane(manager, 0, groupKind, g);
    loadPane(manager, 1, gameFolderKind, 0);
    selectCars(manager, 0, {"abcd", "wxyz"});
    failDeletionBelow(other.string());
    failCopyNumber(2);

    moveGroupCars(manager, 0);

    // abcd loses one copy and wxyz keeps its 4 sources, so neither car counts as moved. Copy
    // failures are reported before deletion failures.
    EXPECT_EQ(manager.messageLine, "0 cars moved. 1 files could not be copied. 4 files could not be deleted");
    EXPECT_TRUE(hasCarFiles(other, "wxyz"));
    EXPECT_TRUE(hasCarFiles(game, "wxyz"));
}

// Where the file system has no unnamed files, a move killed part-way leaves a
// hidden copy: the next scan of that folder removes it once it is an hour old.
TEST_F(CarMoves, AScanRemovesCopiesThatACrashLeft) {
    writeCar(garage, "abcd", "Alpha");
    std::ofstream(garage / ".wrenbay-copy-a1b2c3") << "cut short";
    std::ofstream(garage / ".wrenbay-copy-d4e5f6") << "a move under way";
    // The age is judged by the time of the last write, so setting that time back makes one
    // leftover old enough. The other has just been written and could belong to a running move, so
    // it must stay.
    const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    fs::last_write_time(garage / ".wrenbay-copy-a1b2c3", twoHoursAgo);

    loadPane(manager, 1, garageKind, 1);

    EXPECT_FALSE(fs::exists(garage / ".wrenbay-copy-a1b2c3"));
    EXPECT_TRUE(fs::exists(garage / ".wrenbay-copy-d4e5f6"));
    // The hidden copy that remains must not show up as a car either.
    EXPECT_EQ(listedIds(manager, 1), (std::vector<std::string>{"abcd"}));
}

// Adds nothing to the fixture; it gives the tests that start from a group pane a suite name of
// their own.
class GroupMoves : public CarMoves {};

TEST_F(GroupMoves, MovesFoundCarsAndSkipsTheRest) {
    writeCar(garage, "abcd", "Alpha");
    writeCar(garage, "efgh", "Echo");
    writeCar(game, "ijkl", "India");  // already in the destination
    const int g = addGroup(manager, "Mine", "abcd,ijkl,zzzz,efgh");
    loadPane(manager, 0, groupKind, g);
    loadPane(manager, 1, gameFolderKind, 0);
    // Of the three selected cars abcd moves, while ijkl, already in the destination, and zzzz,
    // found in no folder, make up the 2 skipped. efgh can be found but is not selected, so it is
    // neither moved nor counted.
    selectCars(manager, 0, {"abcd", "ijkl", "zzzz"});

    moveGroupCars(manager, 0);

    EXPECT_EQ(manager.messageLine, "1 cars moved. 2 skipped.");
    EXPECT_TRUE(hasCarFiles(game, "abcd"));
    EXPECT_TRUE(hasNoCarFiles(garage, "abcd"));
    EXPECT_TRUE(hasCarFiles(garage, "efgh"));
    EXPECT_EQ(readWhole(game / "CARIJKL.RES").empty(), false);
    // The group still lists its cars, now at their new place.
    EXPECT_EQ(manager.settings.groups[g].ids, "abcd,ijkl,zzzz,efgh");
    EXPECT_EQ(manager.carLists[0].count, 4);
    // A group entry keeps the place where its car was found. The reload after the move has to
    // search again, or the entry would still point to the garage.
    EXPECT_EQ(manager.carLists[0].cars[carIndex(manager, 0, "abcd")].location, gameFolderLocation);
}

// A group that names a car twice: its second row is the same car, already
// moved with the first.
TEST_F(GroupMoves, ACarListedTwiceMovesOnce) {
    writeCar(garage, "abcd", "Alpha");
    const int g = addGroup(manager, "Mine", "abcd,abcd");
    loadPane(manager, 0, groupKind, g);
    loadPane(manager, 1, gameFolderKind, 0);
    ASSERT_EQ(manager.carLists[0].count, 2);
    // Both rows carry the same id, so they are marked by row number. The second must count as
    // skipped, not as a failed copy of files that the first has already taken away.
    manager.carLists[0].cars[1].selected = manager.carLists[0].cars[2].selected = 0xFF;

    moveGroupCars(manager, 0);

    EXPECT_EQ(manager.messageLine, "1 cars moved. 1 skipped.");
    EXPECT_TRUE(hasCarFiles(game, "abcd"));
    EXPECT_TRUE(hasNoCarFiles(garage, "abcd"));
}

TEST_F(GroupMoves, OnlyAnUnknownCarSelected) {
    const int g = addGroup(manager, "Mine", "zzzz");
    loadPane(manager, 0, groupKind, g);
    loadPane(manager, 1, garageKind, 1);
    selectCars(manager, 0, {"zzzz"});
    moveGroupCars(manager, 0);
    EXPECT_EQ(manager.messageLine, "0 cars moved. 1 skipped.");
}

TEST_F(GroupMoves, NoDefaultCarGuard) {
    manager.settings.defaultCar = "coun";
    writeCar(game, "coun", "Countach");
    const int g = addGroup(manager, "Mine", "coun");
    loadPane(manager, 0, groupKind, g);
    loadPane(manager, 1, garageKind, 1);
    selectCars(manager, 0, {"coun"});
    // The same car under the same setting is refused by an unforced moveCars. Moving out of a
    // group does not apply that guard, so force 0 is enough here.
    moveGroupCars(manager, 0);
    EXPECT_EQ(manager.messageLine, "1 cars moved");
    EXPECT_TRUE(hasCarFiles(garage, "coun"));
}

TEST_F(GroupMoves, OverflowGuardAndShift) {
    writeNumberedCars(game, 31);
    writeCar(garage, "abcd", "Alpha");
    writeCar(garage, "efgh", "Echo");
    const int g = addGroup(manager, "Mine", "abcd,efgh");
    // 31 + 2 = 33 is refused in the first round. The refusal leaves all files in place, so the
    // second round starts from the same state and succeeds with force alone as the difference.
    for (const std::uint8_t force : {std::uint8_t{0}, forced}) {
        loadPane(manager, 0, groupKind, g);
        loadPane(manager, 1, gameFolderKind, 0);
        selectCars(manager, 0, {"abcd", "efgh"});
        moveGroupCars(manager, force);
        if (force == 0) {
            EXPECT_EQ(manager.messageLine, overflowMessage);
            EXPECT_TRUE(hasCarFiles(garage, "abcd"));
        } else {
            EXPECT_EQ(manager.messageLine, "2 cars moved");
            EXPECT_TRUE(hasCarFiles(game, "abcd"));
            EXPECT_TRUE(hasCarFiles(game, "efgh"));
        }
    }
}

TEST_F(GroupMoves, GarageWithEmptyPathIsSkipped) {
    writeCar(other, "abcd", "Alpha");
    const int g = addGroup(manager, "Mine", "abcd");
    loadPane(manager, 0, groupKind, g);
    // The group has already located abcd in garage 2 when that garage loses its path, so the move
    // itself has to notice that the recorded location no longer leads to a folder.
    manager.settings.garages[2].path = "";
    loadPane(manager, 1, garageKind, 1);
    selectCars(manager, 0, {"abcd"});
    moveGroupCars(manager, 0);
    EXPECT_EQ(manager.messageLine, "0 cars moved. 1 skipped.");
}

// The destination list can be out of date (a folder that another garage entry
// names too); a car found there is still never copied onto itself.
TEST_F(GroupMoves, StaleDestinationListNeverCopiesOntoItself) {
    writeCar(garage, "abcd", "Alpha", 8);
    manager.settings.garages[2].path = garage.string() + "/";
    const int g = addGroup(manager, "Mine", "abcd");
    loadPane(manager, 0, groupKind, g);
    loadPane(manager, 1, garageKind, 2);
    // With abcd in this list the car would be skipped as already present. Emptying the list sends
    // the move on to the copying step, which must see that source and destination are one folder
    // despite the extra separator.
    manager.carLists[1].count = 0;
    selectCars(manager, 0, {"abcd"});

    moveGroupCars(manager, 0);

    EXPECT_EQ(manager.messageLine, "0 cars moved. 8 files could not be copied");
    EXPECT_TRUE(hasCarFiles(garage, "abcd", 8));
    EXPECT_EQ(readWhole(garage / "STDAABCD.VSH"), fixtureContent("STDAABCD.VSH", "garage"));
}

TEST_F(GroupMoves, FailedCopyIsReportedAndKeepsSource) {
    writeCar(garage, "abcd", "Alpha", 8);
    const int g = addGroup(manager, "Mine", "abcd");
    loadPane(manager, 0, groupKind, g);
    loadPane(manager, 1, gameFolderKind, 0);
    selectCars(manager, 0, {"abcd"});
    failCopyNumber(3);
    moveGroupCars(manager, 0);
    EXPECT_EQ(manager.messageLine, "0 cars moved. 1 files could not be copied");
    int inGarage = 0, inGame = 0;
    for (const std::string& file : carFileNames("abcd", 8)) {
        // Adds 0 or 1 for each file. The totals are 1 and 7: the files that were copied have left
        // the source, even though the car as a whole does not count as moved.
        inGarage += fs::exists(garage / file);
        inGame += fs::exists(game / file);
    }
    EXPECT_EQ(inGarage, 1);
    EXPECT_EQ(inGame, 7);
}

TEST_F(GroupMoves, FailedCopiesFollowTheSkippedCount) {
    writeCar(garage, "abcd", "Alpha");
    const int g = addGroup(manager, "Mine", "abcd,zzzz");
    loadPane(manager, 0, groupKind, g);
    loadPane(manager, 1, gameFolderKind, 0);
    selectCars(manager, 0, {"abcd", "zzzz"});
    failCopyNumber(1);
    moveGroupCars(manager, 0);
    // Fixes the order of the report: cars moved, then skipped, then files not copied. The skipped
    // part ends with its own full stop, also when nothing follows it.
    EXPECT_EQ(manager.messageLine, "0 cars moved. 1 skipped. 1 files could not be copied");
}

}  // namespace

namespace {

// A list of cars with these ids, those marked with a leading "*" selected.
void fillList(Manager& m, int list, std::initializer_list<std::string> ids) {
    CarList& cars = m.carLists[list];
    cars.count = 0;
    for (const std::string& id : ids) {
        // Raises the count before using it as an index, so entries start at 1 and slot 0 stays
        // unused, as in a loaded list.
        CarEntry& car = cars.cars[++cars.count];
        // Written for every entry, selected or not, so a mark from an earlier filling of the same
        // list cannot linger.
        car.selected = id.front() == '*' ? 0xFF : 0;
        car.id = id.front() == '*' ? id.substr(1) : id;
    }
}

// Sets ids only and leaves the selection marks as they were, which is enough for a destination
// list, where just the ids and the count matter.
void fillNumbered(Manager& m, int list, int count) {
    CarList& cars = m.carLists[list];
    cars.count = static_cast<std::int16_t>(count);
    for (int i = 1; i <= count; ++i) cars.cars[i].id = "n" + std::to_string(i);
}

}  // namespace

// The guards that moves, downloads and deletions share, on lists made in memory.
TEST(CarGuards, EachGuardAndItsRefusal) {
    // No World and no screen are needed: the guards work from the lists, the pane kinds and the
    // settings alone.
    Manager m;
    m.panes[0].kind = garageKind;
    m.panes[1].kind = gameFolderKind;
    fillList(m, 0, {"*abcd", "efgh"});
    fillList(m, 1, {"ABCD", "wxyz"});
    EXPECT_EQ(overwriteRefusal(m, 0, 1), overwriteMessage) << "ids match in any letter case";
    fillList(m, 0, {"abcd", "*efgh"});
    EXPECT_EQ(overwriteRefusal(m, 0, 1), "") << "an unselected car overwrites nothing";

    fillNumbered(m, 1, 30);
    // a3 is listed but not marked, so it does not count: 30 + 2 = 32. Marking it as well in the
    // next list gives 33 and the refusal.
    fillList(m, 0, {"*a1", "*a2", "a3"});
    EXPECT_EQ(overflowRefusal(m, 0, 1), "") << "30 + 2 fit";
    fillList(m, 0, {"*a1", "*a2", "*a3"});
    EXPECT_EQ(overflowRefusal(m, 0, 1), overflowMessage);
    m.panes[1].kind = garageKind;
    EXPECT_EQ(overflowRefusal(m, 0, 1), "") << "a garage holds any number";

    m.settings.defaultCar = "Coun";
    m.panes[0].kind = gameFolderKind;
    fillList(m, 0, {"abcd", "*COUN"});
    EXPECT_EQ(defaultCarRefusal(m, 0, DefaultCarUse::moving), "Moving COUN would break Stunts!\\nUse SHIFT to force");
    // The same guard words its refusal by use: for removing, the id stands in quotes and the text
    // ends with a full stop, unlike the one for moving.
    EXPECT_EQ(defaultCarRefusal(m, 0, DefaultCarUse::removing),
              "Removing default car 'COUN' will break Stunts!\\nUse SHIFT to force.");
    fillList(m, 0, {"*abcd", "coun"});
    EXPECT_EQ(defaultCarRefusal(m, 0, DefaultCarUse::moving), "") << "the default car is not selected";
    fillList(m, 0, {"*coun"});
    m.panes[0].kind = garageKind;
    EXPECT_EQ(defaultCarRefusal(m, 0, DefaultCarUse::removing), "") << "only the game folder needs it";

    m.messageLine = "before";
    // An empty refusal means that the guard has no objection: the result is false and the message
    // line keeps its text. Any other text is put on the message line and the result is true.
    EXPECT_FALSE(refused(m, ""));
    EXPECT_EQ(m.messageLine, "before");
    EXPECT_TRUE(refused(m, overflowMessage));
    EXPECT_EQ(m.messageLine, overflowMessage);
}

// The folder of a car's location and of a pane, and which list holds a selection.
TEST(PaneFolders, LocationsPanesAndSelections) {
    Manager m;
    m.settings.gameFolder = "C:\\STUNTS";
    // Garage 3 has a path but lies beyond the count, so the lookups below must answer with no
    // folder for it, not with its stored path.
    m.settings.garageCount = 2;
    m.settings.garages[1].path = "D:\\ONE";
    m.settings.garages[2].path = "D:\\TWO";
    m.settings.garages[3].path = "D:\\UNLISTED";
    const struct {
        int location;
        const char* folder;
    } locations[] = {
        {gameFolderLocation, "C:\\STUNTS"}, {1, "D:\\ONE"}, {2, "D:\\TWO"}, {3, ""}, {-1, ""}, {notFoundLocation, ""}};
    for (const auto& c : locations) EXPECT_EQ(carFolder(m, c.location), c.folder) << c.location;

    const struct {
        std::uint8_t kind;
        std::int16_t index;
        const char* folder;
    } panes[] = {{gameFolderKind, 5, "C:\\STUNTS"},
                 {garageKind, 2, "D:\\TWO"},
                 {garageKind, 0, ""},
                 {garageKind, 3, ""},
                 {groupKind, 1, ""},
                 {repositoryKind, 1, ""}};
    for (const auto& c : panes) {
        m.panes[1].kind = c.kind;
        m.panes[1].index = c.index;
        EXPECT_EQ(paneFolder(m, 1), c.folder) << int{c.kind} << " " << c.index;
    }

    fillList(m, 0, {"abcd"});
    fillList(m, 1, {"efgh"});
    // Without a selection the result is -1, and the destination then falls back to pane 0. Pane 1
    // is the destination only when list 0 holds the selection.
    EXPECT_EQ(listWithSelection(m), -1);
    EXPECT_EQ(destinationPane(m), 0);
    fillList(m, 1, {"*efgh"});
    EXPECT_EQ(listWithSelection(m), 1);
    EXPECT_EQ(destinationPane(m), 0);
    // List 1 still has efgh selected from the step before. With a selection in both lists, list 0
    // wins and the destination becomes pane 1.
    fillList(m, 0, {"abcd", "*ijkl"});
    EXPECT_EQ(listWithSelection(m), 0);
    EXPECT_EQ(destinationPane(m), 1);
}
