// Deleting cars: the junk garage, the Y/N question, the default-car guard,
// failures that must keep files; and removing table entries.
#include "manager/car_deletion.h"

#include <gtest/gtest.h>

#include "car_operations_fixture.h"
#include "platform/platform.h"

namespace {

// Passed as the last argument of deleteCars for a held SHIFT, where the other calls pass 0. It
// gets past the default-car guard but answers no question.
constexpr std::uint8_t forced = 0xFF;

// Scripted keys and failure switches outlive a single test, so they are cleared on both sides of
// it. GoogleTest runs TearDown even when an ASSERT ends the test early, so no switch stays on for
// the next one. If the screen cannot be opened, the ASSERT in SetUp skips the test body.
class CarDeletion : public ::testing::Test {
protected:
    void SetUp() override {
        resetInput();
        ASSERT_TRUE(openScreen(1024, 768));
    }
    void TearDown() override {
        resetInput();
        failCopyNumber(0);
        failCreationBelow("");
        failDeletionBelow("");
    }
};

TEST_F(CarDeletion, WithoutJunkGarageTheQuestionDecides) {
    // Only a whole key of "y" or "Y" confirms. Every other key cancels at once, and so does
    // silence, so nothing is deleted without a clear yes.
    const std::vector<std::pair<std::vector<std::string>, bool>> answers = {
        {{"y"}, true},  {{"Y"}, true},     {{"n"}, false},
        {{"x"}, false}, {{"\x1b"}, false}, {{std::string("\xffY")}, false},  // an extended key, even one ending in Y
        {{}, false},                                                         // no key within 3 seconds
    };
    for (const auto& [keys, yes] : answers) {
        SCOPED_TRACE(keys.empty() ? "no key" : keys.front());
        World w;
        Manager& m = *w.manager;
        writeCar(w.garage, "abcd", "Alpha");
        writeCar(w.garage, "efgh", "Echo");
        // This car is never selected and has to survive both answers.
        writeCar(w.garage, "ijkl", "India");
        loadPane(m, 0, garageKind, 1);
        loadPane(m, 1, gameFolderKind, 0);
        selectCars(m, 0, {"abcd", "efgh"});
        // All rounds share one fixture, so a key left over from the last round would otherwise
        // answer this question.
        resetInput();
        for (const std::string& key : keys) scriptKeys({key});

        deleteCars(m, 0, 0);

        EXPECT_EQ(m.messageLine, yes ? "2 cars permanently deleted" : "Cancelled deletion");
        EXPECT_EQ(hasNoCarFiles(w.garage, "abcd"), yes);
        EXPECT_EQ(hasNoCarFiles(w.garage, "efgh"), yes);
        EXPECT_TRUE(hasCarFiles(w.garage, "ijkl"));
        // The list is read again after the deletion: of three cars, one is left after a yes.
        EXPECT_EQ(m.carLists[0].count, yes ? 1 : 3);
    }
}

TEST(DeletionQuestion, NamesTheCount) {
    // The text holds a backslash and an n as two characters, not a line feed.
    EXPECT_EQ(deletionQuestion(2), "2 cars will be deleted!\\nPress Y to confirm or N to cancel");
}

TEST_F(CarDeletion, JunkGarageReceivesCarsWithoutAQuestion) {
    for (const int pane : {0, 1}) {
        SCOPED_TRACE(pane == 0 ? "from the game folder" : "from garage 1");
        // Junk is garage 3 and stands in neither pane, so the move must find it through the
        // settings.
        World w({"garage", "other", "Junk"});
        Manager& m = *w.manager;
        const fs::path junk = m.settings.garages[3].path;
        writeCar(w.game, "abcd", "Alpha");
        // Both folders hold the same id, so that a deletion from the wrong pane would show.
        writeCar(w.garage, "abcd", "Alpha");
        loadPane(m, 0, gameFolderKind, 0);
        loadPane(m, 1, garageKind, 1);
        selectCars(m, pane, {"abcd"});
        // A key that would answer a question stays unread.
        scriptKeys({"y"});

        deleteCars(m, pane, 0);

        EXPECT_EQ(m.messageLine, "1 cars moved to Junk");
        EXPECT_TRUE(hasCarFiles(junk, "abcd"));
        EXPECT_TRUE(hasNoCarFiles(pane == 0 ? w.game : w.garage, "abcd"));
        EXPECT_TRUE(hasCarFiles(pane == 0 ? w.garage : w.game, "abcd"));
        EXPECT_EQ(pollKey(), "y");
        // Both lists are loaded anew after the move, which drops the selection.
        EXPECT_EQ(countSelected(m, 0) + countSelected(m, 1), 0);
        resetInput();
    }
}

TEST_F(CarDeletion, InsideTheJunkGarageItAsks) {
    // Here garage 1, the folder being deleted from, is itself the junk garage. There is nowhere to
    // move the car to, so the deletion is permanent and has to be asked.
    World w({"Junk", "other"});
    Manager& m = *w.manager;
    writeCar(w.garage, "abcd", "Alpha");
    loadPane(m, 0, garageKind, 1);
    loadPane(m, 1, garageKind, 2);
    selectCars(m, 0, {"abcd"});
    scriptKeys({"y"});
    deleteCars(m, 0, 0);
    EXPECT_EQ(m.messageLine, "1 cars permanently deleted");
    EXPECT_TRUE(hasNoCarFiles(w.garage, "abcd"));
}

TEST_F(CarDeletion, LowestNumberedJunkGarageWins) {
    // The name must begin with "junk" in any mix of case. "my junk" has it in the wrong place and
    // "jun" is too short, so that row gives 0, which means no junk garage.
    const struct {
        std::vector<std::string> names;
        int junk;
    } cases[] = {
        {{"garage", "other"}, 0},
        {{"garage", "JUNKYARD", "junk cars"}, 2},
        {{"Junk", "junk"}, 1},
        {{"my junk", "jun"}, 0},
        {{"jUnK"}, 1},
    };
    for (const auto& c : cases) {
        Settings s;
        // The count is raised before it is used as the index, so the first name lands in garage 1.
        for (const std::string& name : c.names) s.garages[++s.garageCount].name = name;
        EXPECT_EQ(junkGarage(s), c.junk) << c.names.front();
    }

    World w({"garage", "Junkyard", "junk cars"});
    Manager& m = *w.manager;
    // Garage 3 also has a junk name, but garage 2 comes first and is the junk garage. Deleting
    // from garage 3 is therefore an ordinary move, done without a question.
    const fs::path second = m.settings.garages[3].path;
    writeCar(second, "abcd", "Alpha");
    loadPane(m, 0, garageKind, 3);
    loadPane(m, 1, garageKind, 2);
    selectCars(m, 0, {"abcd"});
    deleteCars(m, 0, 0);
    EXPECT_EQ(m.messageLine, "1 cars moved to Junkyard");
    EXPECT_TRUE(hasCarFiles(w.other, "abcd"));
}

TEST_F(CarDeletion, DefaultCarGuard) {
    World w({"garage", "Junk"});
    Manager& m = *w.manager;
    // The id is in lower case here and in the files' table, while the message shows it in upper
    // case.
    m.settings.defaultCar = "coun";
    writeCar(w.game, "coun", "Countach");
    writeCar(w.garage, "coun", "Countach");
    loadPane(m, 0, gameFolderKind, 0);
    loadPane(m, 1, garageKind, 1);
    selectCars(m, 0, {"coun"});

    // The guard needs three things together: the pane shows the game folder, the default car is
    // selected, and SHIFT is not held. It comes before any file is touched.
    deleteCars(m, 0, 0);
    EXPECT_EQ(m.messageLine, "Removing default car 'COUN' will break Stunts!\\nUse SHIFT to force.");
    EXPECT_TRUE(hasCarFiles(w.game, "coun"));
    EXPECT_EQ(countSelected(m, 0), 1) << "a refusal reloads nothing";

    // A garage car with the default id is not guarded.
    m.carLists[0].cars[1].selected = 0;
    selectCars(m, 1, {"coun"});
    deleteCars(m, 1, 0);
    EXPECT_EQ(m.messageLine, "1 cars moved to Junk");

    // Junk now holds a coun: replacing it is asked first.
    loadPane(m, 0, gameFolderKind, 0);
    selectCars(m, 0, {"coun"});
    scriptKeys({"y"});
    // Two hurdles in a row: the flag passes the guard, then the scripted "y" agrees to replace the
    // coun that the garage car left in Junk.
    deleteCars(m, 0, forced);
    EXPECT_EQ(m.messageLine, "1 cars moved to Junk");
    EXPECT_TRUE(hasNoCarFiles(w.game, "coun"));
}

TEST_F(CarDeletion, ShiftDoesNotLiftTheQuestion) {
    World w;
    Manager& m = *w.manager;
    writeCar(w.garage, "abcd", "Alpha");
    loadPane(m, 0, garageKind, 1);
    selectCars(m, 0, {"abcd"});
    deleteCars(m, 0, forced);  // no key: the question times out
    EXPECT_EQ(m.messageLine, "Cancelled deletion");
    EXPECT_TRUE(hasCarFiles(w.garage, "abcd"));
}

TEST_F(CarDeletion, NoSelectionDoesNothing) {
    World w;
    Manager& m = *w.manager;
    writeCar(w.garage, "abcd", "Alpha");
    loadPane(m, 0, garageKind, 1);
    m.messageLine = "unchanged";
    // With nothing selected the call must return before it asks, so this key has to be still
    // waiting afterwards.
    scriptKeys({"y"});
    deleteCars(m, 0, 0);
    EXPECT_EQ(m.messageLine, "unchanged");
    EXPECT_EQ(pollKey(), "y");
    EXPECT_TRUE(hasCarFiles(w.garage, "abcd"));
}

// A pane whose folder is the junk garage's folder under another entry (another
// spelling, a link) is the junk garage: Delete asks and deletes permanently.
TEST_F(CarDeletion, TheJunkGaragesFolderUnderAnotherEntryIsTheJunkGarage) {
    // In each form garage 2 leads to the folder in the pane by a path spelled differently, so
    // comparing the two paths as text would not find them equal.
    std::vector<std::string> forms = {"trailing separator", "game folder"};
#ifndef _WIN32  // symbolic links need rights on Windows that a user seldom has
    forms.push_back("link");
#endif
    for (const bool yes : {false, true}) {
        for (const std::string& what : forms) {
            SCOPED_TRACE(what + (yes ? ", y" : ", no key"));
            World w({"garage", "Junk"});
            Manager& m = *w.manager;
            const fs::path shown = what == "game folder" ? w.game : w.garage;
            if (what == "link") fs::create_directory_symlink(shown, w.temp.root() / "link");
            // Without the match, the car would be moved from a folder into that same folder, and
            // the delete that ends a move would take the only copy.
            m.settings.garages[2].path = what == "link" ? (w.temp.root() / "link").string() : shown.string() + "/";
            writeCar(shown, "abcd", "Alpha", 8);
            writeCar(shown, "efgh", "Echo");
            // Taken before the deletion, to show that a cancelled one leaves the folder exactly as
            // it was.
            const std::vector<std::string> before = snapshot(shown);
            loadPane(m, 0, what == "game folder" ? gameFolderKind : garageKind, 1);
            selectCars(m, 0, {"abcd"});
            resetInput();
            if (yes) scriptKeys({"y"});

            deleteCars(m, 0, 0);

            if (yes) {
                EXPECT_EQ(m.messageLine, "1 cars permanently deleted");
                EXPECT_TRUE(hasNoCarFiles(shown, "abcd"));
                EXPECT_TRUE(hasCarFiles(shown, "efgh"));
            } else {
                EXPECT_EQ(m.messageLine, "Cancelled deletion");
                EXPECT_EQ(snapshot(shown), before);
            }
        }
    }
}

TEST_F(CarDeletion, UnwritableJunkGarageKeepsTheFiles) {
    World w({"garage", "Junk"});
    Manager& m = *w.manager;
    std::ofstream(w.temp.root() / "plain-file") << "x";
    // No folder can be made below a plain file, whatever rights the user has, so every copy into
    // this garage fails.
    m.settings.garages[2].path = (w.temp.root() / "plain-file" / "junk").string();
    writeCar(w.garage, "abcd", "Alpha");
    const std::vector<std::string> before = snapshot(w.garage);
    loadPane(m, 0, garageKind, 1);
    selectCars(m, 0, {"abcd"});
    deleteCars(m, 0, 0);
    // The car has four files and each failed copy is counted. A file is deleted from its old place
    // only after its copy succeeded, so all four stay.
    EXPECT_EQ(m.messageLine, "0 cars moved to Junk. 4 files could not be copied");
    EXPECT_EQ(snapshot(w.garage), before);
}

TEST_F(CarDeletion, FailedCopyIntoJunkKeepsThatFile) {
    // Takes 1 and then 8, the first and the last of the car's eight files.
    for (int k = 1; k <= 8; k += 7) {
        SCOPED_TRACE(k);
        World w({"garage", "Junk"});
        Manager& m = *w.manager;
        writeCar(w.garage, "abcd", "Alpha", 8);
        loadPane(m, 0, garageKind, 1);
        selectCars(m, 0, {"abcd"});
        // The files are copied in the order of this list, so copy number k is the one for
        // files[k]. The name is noted now because the deletion loads the list again.
        const std::string failing = m.carLists[0].cars[1].files[k];
        failCopyNumber(k);
        deleteCars(m, 0, 0);
        failCopyNumber(0);
        // The seven other files do move, so the car ends up split over two folders, but each file
        // exists in exactly one of them. A car that did not go whole is not counted as moved.
        EXPECT_EQ(m.messageLine, "0 cars moved to Junk. 1 files could not be copied");
        for (const std::string& file : carFileNames("abcd", 8)) {
            EXPECT_EQ(fs::exists(w.garage / file), file == failing) << file;
            EXPECT_EQ(fs::exists(w.other / file), file != failing) << file;
        }
    }
}

TEST(JunkReplaceQuestion, NamesTheCountTheGarageAndTheIds) {
    EXPECT_EQ(junkReplaceQuestion(2, "Junk", "ABCD COUN"),
              "2 cars in Junk would be replaced: ABCD COUN!\\nPress Y to confirm or N to cancel");
}

// Junk already holds a car of a deleted car's id: replacing it is asked first;
// without "y" nothing moves. Cars that Junk does not hold yet ask nothing.
TEST_F(CarDeletion, ReplacingACarInTheJunkGarageIsAskedFirst) {
    struct Case {
        const char* what;
        std::vector<std::string> selected;
        std::vector<std::string> keys;
        bool asked, moves;
    };
    // The question comes up if at least one selected car is already in Junk, and its answer holds
    // for the whole selection: after "n", abcd stays too, although Junk has no such car.
    for (const Case& c : {Case{"y", {"coun", "abcd"}, {"y"}, true, true}, Case{"Y", {"coun"}, {"Y"}, true, true},
                          Case{"n", {"coun", "abcd"}, {"n"}, true, false}, Case{"no key", {"coun"}, {}, true, false},
                          Case{"not held", {"abcd"}, {"y"}, false, true}}) {
        SCOPED_TRACE(c.what);
        World w({"garage", "Junk"});
        Manager& m = *w.manager;
        writeCar(w.game, "coun", "Countach");
        writeCar(w.game, "abcd", "Alpha");
        // An older car of the same id, with other contents, so that the check at the end can tell
        // whether it was replaced.
        writeCar(w.other, "coun", "Older Countach");
        loadPane(m, 0, gameFolderKind, 0);
        for (const std::string& id : c.selected) m.carLists[0].cars[carIndex(m, 0, id)].selected = 0xFF;
        resetInput();
        for (const std::string& key : c.keys) scriptKeys({key});
        // Covers the game folder and the garages together, so a cancelled deletion may change
        // neither side.
        const std::vector<std::string> before = snapshot(w.temp.root());

        deleteCars(m, 0, 0);

        // pollKey gives an empty string when no key waits. A question uses up the key; for "not
        // held" none is asked, so the "y" is still there.
        EXPECT_EQ(pollKey(), c.asked || c.keys.empty() ? "" : c.keys.front());
        if (!c.moves) {
            EXPECT_EQ(m.messageLine, "Cancelled deletion");
            EXPECT_EQ(snapshot(w.temp.root()), before);
            continue;
        }
        EXPECT_EQ(m.messageLine, std::to_string(c.selected.size()) + " cars moved to Junk");
        for (const std::string& id : c.selected) {
            EXPECT_TRUE(hasNoCarFiles(w.game, id)) << id;
            // The file in Junk must have the contents written for the game folder, not those of
            // the older car.
            EXPECT_EQ(readWhole(w.other / ("ST" + upperCase(id) + ".3SH")),
                      fixtureContent("ST" + upperCase(id) + ".3SH", "game"));
        }
    }
}

TEST_F(CarDeletion, FailuresCountOnlyTheCarsThatWentWhole) {
    struct Case {
        const char* what;
        bool junk;
        bool undeletable;
        bool twins;  // cas1 has a second resource file, its name differing only in case
        std::string message;
    };
    // Each car has four files, and the twin makes five for cas1. Into junk, all five of cas1 are
    // refused while abcd moves: 1 car, 5 files not copied. If nothing can be deleted either,
    // abcd's four are copied but stay behind, which adds 4 files not deleted; cas1 adds none
    // there, as uncopied files are not up for deletion. Deleting permanently copies nothing, so
    // all 5 + 4 = 9 fail. Without the twin it is 4 + 4 = 8.
    const std::vector<Case> cases = {
#ifndef _WIN32  // POSIX backend only: names that differ only in case
        {"into junk, names differing in case", true, false, true, "1 cars moved to Junk. 5 files could not be copied"},
        {"into junk, undeletable, names differing in case", true, true, true,
         "0 cars moved to Junk. 5 files could not be copied. 4 files could not be deleted"},
        {"permanently, undeletable, names differing in case", false, true, true,
         "0 cars permanently deleted. 9 files could not be deleted"},
#endif
        {"into junk, undeletable", true, true, false, "0 cars moved to Junk. 8 files could not be deleted"},
        {"permanently, undeletable", false, true, false, "0 cars permanently deleted. 8 files could not be deleted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w = c.junk ? World({"garage", "Junk"}) : World();
        Manager& m = *w.manager;
        writeCar(w.garage, "cas1", "Twin");
        // On a file system that ignores case this would overwrite the first resource file instead
        // of adding a second, so the cases with twins are left out on Windows.
        if (c.twins) std::ofstream(w.garage / "carcas1.res", std::ios::binary) << "the other resource file";
        writeCar(w.garage, "abcd", "Alpha");
        loadPane(m, 0, garageKind, 1);
        selectCars(m, 0, {"cas1", "abcd"});
        resetInput();
        if (!c.junk) scriptKeys({"y"});
        if (c.undeletable) failDeletionBelow(w.garage.string());

        deleteCars(m, 0, 0);
        failDeletionBelow("");

        EXPECT_EQ(m.messageLine, c.message);
        // Holds in every case: cas1 is either not copied or not deletable, so its files must still
        // be complete in the garage.
        EXPECT_TRUE(hasCarFiles(w.garage, "cas1"));
        if (c.twins) {
            EXPECT_EQ(readWhole(w.garage / "carcas1.res"), "the other resource file");
        }
        EXPECT_NE(carIndex(m, 0, "cas1"), 0) << "a car that did not go stays listed";
    }
}

TEST_F(CarDeletion, BothPanesAreReloaded) {
    World w({"garage", "Junk"});
    Manager& m = *w.manager;
    writeCar(w.garage, "abcd", "Alpha");
    loadPane(m, 0, garageKind, 1);
    loadPane(m, 1, garageKind, 2);
    selectCars(m, 0, {"abcd"});
    deleteCars(m, 0, 0);
    EXPECT_EQ(m.carLists[0].count, 0);
    ASSERT_EQ(m.carLists[1].count, 1);
    EXPECT_EQ(m.carLists[1].cars[1].id, "abcd");
    // The car now carries the number of the garage it was moved to, so pane 1 was read again from
    // disk.
    EXPECT_EQ(m.carLists[1].cars[1].location, 2);
}

TEST(RemoveListEntry, MovesLaterEntriesUp) {
    Manager m;
    Settings& s = m.settings;
    for (int i = 1; i <= 4; ++i) s.garages[i] = {"/g" + std::to_string(i), "G" + std::to_string(i)};
    s.garageCount = 4;
    for (int i = 1; i <= 3; ++i) s.groups[i] = {"id" + std::to_string(i), "Group " + std::to_string(i)};
    s.groupCount = 3;
    for (int i = 1; i <= 2; ++i) s.repositories[i] = {"http://r" + std::to_string(i), "R" + std::to_string(i)};
    s.repositoryCount = 2;

    // From /g1, /g2, /g3, /g4 entry 2 goes, the two behind it move up by one and the count drops
    // to 3.
    removeListEntry(m, garageKind, 2);
    EXPECT_EQ(s.garageCount, 3);
    EXPECT_EQ(s.garages[1].path, "/g1");
    EXPECT_EQ(s.garages[2].path, "/g3");
    EXPECT_EQ(s.garages[2].name, "G3");
    EXPECT_EQ(s.garages[3].path, "/g4");

    // The last entry has none behind it to move up, so the count drops and groups 1 and 2 stay as
    // they are.
    removeListEntry(m, groupKind, 3);
    EXPECT_EQ(s.groupCount, 2);
    EXPECT_EQ(s.groups[2].ids, "id2");

    // Kind -1 reaches the repositories just as repositoryKind does below.
    removeListEntry(m, -1, 1);
    EXPECT_EQ(s.repositoryCount, 1);
    EXPECT_EQ(s.repositories[1].url, "http://r2");
    removeListEntry(m, repositoryKind, 1);
    EXPECT_EQ(s.repositoryCount, 0);

    // Beyond the count, below 1, or another kind: nothing changes.
    for (const auto& [kind, n] : {std::pair{garageKind + 0, 4},
                                  {garageKind + 0, 0},
                                  {groupKind + 0, 3},
                                  {repositoryKind + 0, 1},
                                  {-1, 1},
                                  {gameFolderKind + 0, 1},
                                  {7, 1}}) {
        // The counts are now 3, 2 and 0, so garage 4, group 3 and repository 1 each lie one past
        // the end. The + 0 in the list turns each kind into a plain int, so that all the pairs
        // have one type.
        removeListEntry(m, kind, n);
        EXPECT_EQ(s.garageCount, 3);
        EXPECT_EQ(s.groupCount, 2);
        EXPECT_EQ(s.repositoryCount, 0);
    }
    // The last garage in use must still be in place after all the refused calls.
    EXPECT_EQ(s.garages[3].path, "/g4");
}

TEST(RemoveListEntry, TouchesNoFolder) {
    World w;
    Manager& m = *w.manager;
    writeCar(w.garage, "abcd", "Alpha");
    // Only the settings change: garage 2 becomes garage 1, while the folder of the removed entry
    // keeps its cars on disk.
    removeListEntry(m, garageKind, 1);
    EXPECT_EQ(m.settings.garageCount, 1);
    EXPECT_EQ(m.settings.garages[1].path, w.other.string());
    EXPECT_TRUE(hasCarFiles(w.garage, "abcd"));
}

}  // namespace
