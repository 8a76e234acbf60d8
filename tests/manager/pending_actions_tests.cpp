// The pending-action dispatch: which operation each drop runs for each pair
// of pane kinds, the new group of a Ctrl drop, Delete, Ctrl+A and Ctrl+D.
#include "manager/pending_actions.h"

#include <gtest/gtest.h>

#include <functional>

#include "car_operations_fixture.h"
#include "manager/main_loop.h"
#include "platform/platform.h"

namespace {

// Each test builds a small world of car folders, shows two of its lists in the left pane (0) and
// the right pane (1), selects cars, then sets one pending action and has it dispatched. The drop
// tests give no direction: the pane that holds the selection is the source and the other one the
// target. Results are read from the message line, the settings tables, the pane states and the
// files on disk. Settings entries and car lists both count from 1, and a car's location is a
// garage number, a repository number made negative, or notFoundLocation.
class PendingActions : public ::testing::Test {
protected:
    // Input is set through free functions and not through the World, so it is reset before and
    // after each test; the Delete test, for one, ends with right Shift still held. Garage 2 gets
    // no car here, and several tests use it as the empty one.
    void SetUp() override {
        resetInput();
        ASSERT_TRUE(openScreen(1024, 768));
        writeCar(w.game, "coun", "Countach");
        writeCar(w.garage, "abcd", "Alpha");
        writeCar(w.garage, "efgh", "Echo");
    }
    void TearDown() override { resetInput(); }

    // Shows repository r in a pane with the given cars (the repository list
    // reading is not needed here: the dispatch looks only at the list).
    void showRepository(int pane, int r, std::initializer_list<std::pair<std::string, int>> cars) {
        // The repository count only grows here: showing repository 2 first makes it 2, and showing
        // 1 afterwards leaves it at 2. Both the settings entry and the pane are written, since a
        // deletion question takes its name from the settings.
        Settings& s = m.settings;
        if (s.repositoryCount < r) s.repositoryCount = static_cast<std::uint8_t>(r);
        s.repositories[r] = {"file:///nowhere/list.cri", "Repo " + std::to_string(r)};
        PaneState& state = m.panes[pane];
        state = {s.repositories[r].name, repositoryKind, static_cast<std::int16_t>(r), 1};
        CarList& list = m.carLists[pane];
        list.count = 0;
        for (const auto& [id, location] : cars) {
            CarEntry& car = list.cars[++list.count];
            // The slot is reset first, because the same list is refilled on each pass of a loop
            // and would otherwise keep the selection and file names of the pass before.
            car = CarEntry();
            car.id = id;
            car.name = "Car " + id;
            car.location = static_cast<std::int16_t>(location);
        }
    }
    // Works on the fixture's own manager only; a test with a second World has to set the action
    // and dispatch it itself.
    void run(std::int16_t action) {
        m.pendingAction = action;
        dispatchPendingAction(m);
    }

    World w;
    // Refers into w, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    Manager& m = *w.manager;
};

// Only pane 1 has a selection, so the garage is the source and the game folder the target.
TEST_F(PendingActions, DropBetweenFolderPanesMoves) {
    loadPane(m, 0, gameFolderKind, 0);
    loadPane(m, 1, garageKind, 1);
    selectCars(m, 1, {"abcd"});
    run(actionDrop);
    EXPECT_EQ(m.messageLine, "1 cars moved");
    EXPECT_TRUE(hasCarFiles(w.game, "abcd"));
}

TEST_F(PendingActions, ForcedDropPassesTheForce) {
    writeCar(w.game, "abcd", "Old");
    // The plain drop has to come first: it is refused and leaves both copies of abcd in place,
    // which the forced drop then needs. The other way round, the garage would have no abcd left to
    // refuse.
    for (const std::int16_t action : {actionDrop, actionForcedDrop}) {
        loadPane(m, 0, gameFolderKind, 0);
        loadPane(m, 1, garageKind, 1);
        selectCars(m, 1, {"abcd"});
        run(action);
        EXPECT_EQ(m.messageLine,
                  action == actionDrop ? "Some cars would be overwritten!\\nUse SHIFT to force" : "1 cars moved");
    }
    // The test last loaded pane 0 while the folder still held "Old", so finding "Alpha" here shows
    // that the drop brought the target list up to date as well as replacing the car.
    EXPECT_EQ(m.carLists[0].cars[carIndex(m, 0, "abcd")].name, "Alpha");
}

TEST_F(PendingActions, DropOntoAGroupAddsWhateverTheSource) {
    const int g = addGroup(m, "Mine", "");
    const std::vector<std::pair<const char*, std::function<void()>>> sources = {
        {"garage",
         [&] {
             loadPane(m, 1, garageKind, 1);
             selectCars(m, 1, {"abcd"});
         }},
        {"game folder",
         [&] {
             loadPane(m, 1, gameFolderKind, 0);
             selectCars(m, 1, {"coun"});
         }},
        {"group",
         [&] {
             // This runs once for each action, so a further group "Other" is added on every pass;
             // g keeps pointing at "Mine", which was added before them.
             loadPane(m, 1, groupKind, addGroup(m, "Other", "efgh"));
             selectCars(m, 1, {"efgh"});
         }},
        {"repository",
         [&] {
             showRepository(1, 1, {{"wxyz", -1}});
             // The entry is marked by hand: 0xFF stands for selected and 0 for not selected.
             m.carLists[1].cars[1].selected = 0xFF;
         }},
    };
    for (const auto& [what, select] : sources) {
        SCOPED_TRACE(what);
        for (const std::int16_t action : {actionDrop, actionForcedDrop}) {
            // Emptied before the pane is loaded, so that both passes start from an empty list and
            // the count of 1 below comes from this drop alone.
            m.settings.groups[g].ids = "";
            loadPane(m, 0, groupKind, g);
            select();
            run(action);
            EXPECT_EQ(m.messageLine, "1 cars added to group");
            EXPECT_EQ(m.carLists[0].count, 1);
        }
    }
}

TEST_F(PendingActions, DropFromAGroupOntoAFolderMovesGroupCars) {
    // These cars come on top of coun, so that the plain drop is refused for lack of room while the
    // forced one goes ahead.
    writeNumberedCars(w.game, 31);
    const int g = addGroup(m, "Mine", "abcd,efgh,zzzz");
    for (const std::int16_t action : {actionDrop, actionForcedDrop}) {
        loadPane(m, 0, groupKind, g);
        loadPane(m, 1, gameFolderKind, 0);
        // No folder holds zzzz. Of the three selected cars the forced drop therefore moves two and
        // reports the third as skipped.
        selectCars(m, 0, {"abcd", "efgh", "zzzz"});
        run(action);
        EXPECT_EQ(m.messageLine, action == actionDrop ? "This would overflow Stunts directory!\\nUse SHIFT to force"
                                                      : "2 cars moved. 1 skipped.");
    }
    EXPECT_TRUE(hasCarFiles(w.game, "abcd"));
}

TEST_F(PendingActions, RepositoryDrops) {
    // An id list whose cars lie in local folders moves them, with the force.
    writeNumberedCars(w.game, 32);
    for (const std::int16_t action : {actionDrop, actionForcedDrop}) {
        loadPane(m, 1, gameFolderKind, 0);
        // Only abcd gets selected below, so the unknown qqqq is not counted and the message has no
        // "skipped" part.
        showRepository(0, 1, {{"abcd", 1}, {"qqqq", notFoundLocation}});
        // showRepository leaves the file list empty, and the move works from the files an entry
        // lists. File names count from 1 too. Just this one file is listed, so the check after the
        // loop looks for it alone.
        m.carLists[0].cars[1].files[1] = "CARABCD.RES";
        m.carLists[0].cars[1].fileCount = 1;
        m.carLists[0].cars[1].selected = 0xFF;
        run(action);
        EXPECT_EQ(m.messageLine,
                  action == actionDrop ? "This would overflow Stunts directory!\\nUse SHIFT to force" : "1 cars moved");
    }
    EXPECT_TRUE(fs::exists(w.game / "CARABCD.RES"));

    // A repository that offers its own cars downloads them, with the force:
    // rrrr is in the garage already (no zip URLs here, so nothing is fetched).
    writeCar(w.other, "rrrr", "Local");
    for (const std::int16_t action : {actionDrop, actionForcedDrop}) {
        loadPane(m, 1, garageKind, 2);
        showRepository(0, 2, {{"rrrr", -2}, {"ssss", -2}});
        m.carLists[0].cars[2].selected = 0xFF;
        m.carLists[0].cars[1].selected = 0xFF;
        run(action);
        // Two cars are selected, and 1 downloaded plus 1 failed account for both. The overwritten
        // count is not a third car: it tells of rrrr, the one the garage already holds.
        EXPECT_EQ(m.messageLine, action == actionDrop ? "Some cars would be overwritten!\\nUse SHIFT to force"
                                                      : "1 cars downloaded. 1 failed. 1 overwritten");
    }
}

// An id list whose first car no folder holds is still an id list: its found
// cars are moved, not handed to the download (which fetches nothing for them).
TEST_F(PendingActions, IdListWithAnUnknownFirstCarMovesItsCars) {
    loadPane(m, 1, gameFolderKind, 0);
    showRepository(0, 1, {{"qqqq", notFoundLocation}, {"abcd", 1}});
    // Entry 2, as the list counts from 1 and the unknown qqqq comes first.
    CarEntry& found = m.carLists[0].cars[2];
    found.files[1] = "CARABCD.RES";
    found.fileCount = 1;
    found.selected = 0xFF;
    run(actionDrop);
    EXPECT_EQ(m.messageLine, "1 cars moved");
    EXPECT_TRUE(fs::exists(w.game / "CARABCD.RES"));
}

TEST_F(PendingActions, OtherCombinationsDoNothing) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"folder onto repository",
         [&] {
             loadPane(m, 0, garageKind, 1);
             showRepository(1, 1, {{"wxyz", -1}});
             selectCars(m, 0, {"abcd"});
         }},
        {"group onto repository",
         [&] {
             loadPane(m, 0, groupKind, addGroup(m, "Mine", "abcd"));
             showRepository(1, 1, {{"wxyz", -1}});
             selectCars(m, 0, {"abcd"});
         }},
        {"repository onto repository",
         [&] {
             showRepository(0, 1, {{"abcd", 1}});
             showRepository(1, 2, {{"wxyz", -2}});
             m.carLists[0].cars[1].selected = 0xFF;
         }},
    };
    for (const auto& [what, build] : cases) {
        SCOPED_TRACE(what);
        build();
        // Taken after the panes are built, so any file that a dispatch adds or removes below the
        // temporary folder shows up as a difference.
        const std::vector<std::string> before = snapshot(w.temp.root());
        for (const std::int16_t action : {actionDrop, actionForcedDrop, actionForcedGroupDrop}) {
            // A marker text, which tells "no message was written" apart from "an empty message was
            // written".
            m.messageLine = "unchanged";
            run(action);
            EXPECT_EQ(m.messageLine, "unchanged");
        }
        EXPECT_EQ(snapshot(w.temp.root()), before);
        // The cases share one fixture. The first adds no group, the second adds "Mine", and the
        // third still finds it there, so the expected counts are 0, 1 and 1.
        EXPECT_EQ(m.settings.groupCount, what == std::string("folder onto repository") ? 0 : 1);
    }
}

TEST_F(PendingActions, GroupDropMakesANewGroup) {
    // With one group present the new one takes number 2, and its number is also part of its name.
    addGroup(m, "Existing", "coun");
    loadPane(m, 0, gameFolderKind, 0);
    loadPane(m, 1, garageKind, 1);
    selectCars(m, 1, {"abcd", "efgh"});
    run(actionGroupDrop);

    ASSERT_EQ(m.settings.groupCount, 2);
    EXPECT_EQ(m.settings.groups[2].name, "Group #2");
    EXPECT_EQ(m.settings.groups[2].ids, "abcd,efgh");
    // The target pane stops showing the game folder and turns to the new group.
    EXPECT_EQ(m.panes[0].kind, groupKind);
    EXPECT_EQ(m.panes[0].index, 2);
    EXPECT_EQ(m.panes[0].title, "Group #2");
    EXPECT_EQ(m.carLists[0].count, 2);
    EXPECT_EQ(m.messageLine, "2 cars added to group");
    EXPECT_EQ(countSelected(m, 1), 2) << "the source pane is not reloaded";
    EXPECT_TRUE(hasCarFiles(w.garage, "abcd")) << "grouping moves no file";
}

// Ctrl together with Shift is an action of its own and does not fall back to the plain group drop:
// no group is made and the target pane stays as it was.
TEST_F(PendingActions, GroupDropWithShiftDoesNothing) {
    loadPane(m, 0, gameFolderKind, 0);
    selectCars(m, 0, {"coun"});
    loadPane(m, 1, garageKind, 1);
    m.messageLine = "unchanged";
    run(actionForcedGroupDrop);
    EXPECT_EQ(m.settings.groupCount, 0);
    EXPECT_EQ(m.panes[1].kind, garageKind);
    EXPECT_EQ(m.messageLine, "unchanged");
}

TEST_F(PendingActions, GroupDropWithAFullTableSaysSoAndChangesNothing) {
    loadPane(m, 0, gameFolderKind, 0);
    selectCars(m, 0, {"coun"});
    loadPane(m, 1, garageKind, 1);
    // Fills the table exactly, 1 to maxGroups, each group without cars, so that a car put into the
    // last one by mistake would show in its ids.
    for (int g = 1; g <= maxGroups; ++g) addGroup(m, "G" + std::to_string(g), "");
    // The present count is a running total, so only the difference from here tells how often the
    // screen was shown.
    const int presents = headlessPresentCount();
    run(actionGroupDrop);
    EXPECT_EQ(m.settings.groupCount, maxGroups);
    EXPECT_EQ(m.panes[1].kind, garageKind);
    EXPECT_EQ(m.settings.groups[maxGroups].ids, "");
    // The command line's words for the same limit, shown at once.
    EXPECT_EQ(m.messageLine, "You already have too many entries");
    EXPECT_EQ(headlessPresentCount() - presents, 1);
}

TEST_F(PendingActions, DeleteActsOnTheFirstPaneWithASelection) {
    // A world of its own whose second garage is named "Junk"; that is where deleted cars go
    // instead of being removed for good.
    World junk({"garage", "Junk"});
    Manager& j = *junk.manager;
    writeCar(junk.game, "coun", "Countach");
    writeCar(junk.garage, "abcd", "Alpha");
    j.settings.defaultCar = "coun";
    loadPane(j, 0, gameFolderKind, 0);
    loadPane(j, 1, garageKind, 1);
    selectCars(j, 0, {"coun"});
    selectCars(j, 1, {"abcd"});

    j.pendingAction = actionDelete;
    dispatchPendingAction(j);  // list 0 first: the default car is refused
    EXPECT_EQ(j.messageLine, "Removing default car 'COUN' will break Stunts!\\nUse SHIFT to force.");
    EXPECT_TRUE(hasCarFiles(junk.garage, "abcd"));

    // Delete has no forced action of its own: Shift is looked up while the same actionDelete is
    // carried out. The refusal left coun selected, so nothing is selected again here.
    holdKey(scanRightShift, true);
    j.pendingAction = actionDelete;
    dispatchPendingAction(j);
    EXPECT_EQ(j.messageLine, "1 cars moved to Junk");
    EXPECT_TRUE(hasCarFiles(junk.other, "coun"));
    // Pane 1 has a selection too, but one Delete handles a single pane.
    EXPECT_TRUE(hasCarFiles(junk.garage, "abcd"));
}

TEST_F(PendingActions, DeleteOnGroupAndRepositoryPanes) {
    const int g = addGroup(m, "Mine", "abcd,efgh");
    loadPane(m, 0, gameFolderKind, 0);
    loadPane(m, 1, groupKind, g);
    selectCars(m, 1, {"abcd"});
    m.messageLine = "unchanged";
    run(actionDelete);
    // On a group pane Delete only takes the id out of the group. It asks nothing, writes no
    // message and leaves the files alone.
    EXPECT_EQ(m.settings.groups[g].ids, "efgh");
    EXPECT_EQ(m.messageLine, "unchanged");
    EXPECT_TRUE(hasCarFiles(w.garage, "abcd"));

    showRepository(1, 1, {{"abcd", 1}});
    m.carLists[1].cars[1].selected = 0xFF;
    // A "y" lies ready so that a question, if one were asked, would be answered and abcd really
    // deleted; finding the key still queued proves that none was.
    scriptKeys({"y"});
    run(actionDelete);
    EXPECT_EQ(m.messageLine, "unchanged");
    EXPECT_EQ(pollKey(), "y") << "no question was asked";
    EXPECT_TRUE(hasCarFiles(w.garage, "abcd"));

    m.carLists[1].cars[1].selected = 0;
    run(actionDelete);  // nothing selected anywhere
    EXPECT_EQ(m.messageLine, "unchanged");
}

TEST_F(PendingActions, SelectAllAndClear) {
    writeCar(w.garage, "ijkl", "India");
    loadPane(m, 0, gameFolderKind, 0);
    loadPane(m, 1, garageKind, 1);

    // The action is a toggle: it clears when all cars of the chosen list are selected and selects
    // all otherwise. The garage holds three cars here, so the first run gives 3 and the second 0.
    m.activePane = 1;  // nothing selected: the active pane
    run(actionSelectAll);
    EXPECT_EQ(m.messageLine, "All cars in list selected");
    EXPECT_EQ(countSelected(m, 1), 3);
    run(actionSelectAll);
    EXPECT_EQ(m.messageLine, "Cleared selection");
    EXPECT_EQ(countSelected(m, 1), 0);

    // A pane with a selection comes before the active one; one car short of
    // all selects the rest.
    selectCars(m, 1, {"abcd", "efgh"});
    m.activePane = 0;
    run(actionSelectAll);
    EXPECT_EQ(countSelected(m, 1), 3);
    EXPECT_EQ(countSelected(m, 0), 0);

    // Now both panes have a selection, and pane 0 is taken first. Its only car is selected, which
    // counts as all, so it is cleared while pane 1 keeps its three.
    selectCars(m, 0, {"coun"});
    run(actionSelectAll);  // list 0 has a selection and all its cars are selected
    EXPECT_EQ(m.messageLine, "Cleared selection");
    EXPECT_EQ(countSelected(m, 0), 0);
    EXPECT_EQ(countSelected(m, 1), 3);

    // With no cars, none selected is the same as all selected, so an empty list takes the clearing
    // branch. Loading both panes anew also leaves no selection that would be preferred to the
    // active pane.
    loadPane(m, 0, garageKind, 2);  // an empty garage
    loadPane(m, 1, garageKind, 2);
    m.activePane = 0;
    run(actionSelectAll);
    EXPECT_EQ(m.messageLine, "Cleared selection");
}

// Through the main loop's passes: a right click on a garage car and a drag
// onto the game-folder pane, then Ctrl+A and Delete on the garage.
TEST_F(PendingActions, MainLoopPassesCarryOutTheRequests) {
    loadPane(m, 0, gameFolderKind, 0);
    loadPane(m, 1, garageKind, 1);
    // The first row lies at 48 + 20 = 68 and the second 40 further down, at 108.
    const int row1 = 48 + 20, row2 = row1 + 40;
    // Buttons are 2 for right, 1 for left and 0 for none. The steps are a right press and release
    // on the row, a left press there, two moves towards the left pane with the button held, and
    // the release over it, with one pass for each.
    for (const auto& [x, y, buttons] :
         {std::tuple{600, row2, 2}, {600, row2, 0}, {600, row2, 1}, {300, 300, 1}, {200, 300, 1}, {200, 300, 0}}) {
        scriptMouse(x, y, 0, buttons);
        mainLoopPass(m);
    }
    EXPECT_EQ(m.messageLine, "1 cars moved");
    EXPECT_TRUE(hasCarFiles(w.game, "efgh")) << "the second row, Echo";
    EXPECT_TRUE(hasCarFiles(w.garage, "abcd"));

    // With nothing selected, Ctrl+A selects the cars of the active pane: the
    // right one, where the right click was.
    scriptKeys({"\x01"});
    mainLoopPass(m);
    EXPECT_EQ(m.messageLine, "All cars in list selected");
    // Echo has moved away, so Alpha is the only car left to select.
    EXPECT_EQ(countSelected(m, 1), 1);

    // Delete with no junk garage asks; "y" as the next key answers it.
    scriptKeys({"\xFFS", "y"});
    // One pass uses up both keys: the first starts the deletion, and the question it asks reads
    // the second before the pass ends.
    mainLoopPass(m);
    EXPECT_EQ(m.messageLine, "1 cars permanently deleted");
    EXPECT_TRUE(hasNoCarFiles(w.garage, "abcd"));
}

// Adds a third garage and two groups to the base world, so that removing an earlier entry forces
// later ones to move down a number. The base SetUp has to run first, as it opens the screen and
// writes the cars. Group "Second" mixes cars of garages 3 and 1 on purpose.
class DeleteEntry : public PendingActions {
protected:
    void SetUp() override {
        PendingActions::SetUp();
        Settings& s = m.settings;
        s.garages[3] = {w.temp.folder("third").string(), "Third"};
        s.garageCount = 3;
        writeCar(s.garages[3].path, "wxyz", "Whisky");
        addGroup(m, "First", "coun");
        addGroup(m, "Second", "wxyz,abcd");
    }
};

TEST_F(DeleteEntry, QuestionNamesTheEntry) {
    // The pane is filled in by hand with the title "x": the question takes the name from the
    // settings entry that kind and index point to, not from the title.
    m.panes[0] = {"x", garageKind, 3, 1};
    EXPECT_EQ(deleteEntryQuestion(m, 0), "Confirm deletion of garage Third?\\nThis will not remove the files");
    m.panes[0] = {"x", groupKind, 2, 1};
    EXPECT_EQ(deleteEntryQuestion(m, 0), "Confirm deletion of group Second?");
    showRepository(0, 1, {});
    EXPECT_EQ(deleteEntryQuestion(m, 0), "Confirm deletion of repository Repo 1?");
    m.panes[0] = {"Stunts", gameFolderKind, 0, 1};
    EXPECT_EQ(deleteEntryQuestion(m, 0), "");
    // Only two groups exist, so index 3 points past the table and gives an empty question, just as
    // the game folder does.
    m.panes[0] = {"gone", groupKind, 3, 1};
    EXPECT_EQ(deleteEntryQuestion(m, 0), "");
}

TEST_F(DeleteEntry, GameFolderPaneDoesNothing) {
    loadPane(m, 0, gameFolderKind, 0);
    m.activePane = 0;
    m.messageLine = "unchanged";
    scriptKeys({"y"});
    run(actionDeleteEntry);
    EXPECT_EQ(m.messageLine, "unchanged");
    EXPECT_EQ(pollKey(), "y");
}

TEST_F(DeleteEntry, AnswersOtherThanYesCancel) {
    // The last set holds no key at all: the wait for an answer then runs out, and the empty answer
    // counts as no.
    for (const std::vector<std::string>& keys : {std::vector<std::string>{"n"}, {"\x1b"}, {}}) {
        loadPane(m, 1, garageKind, 2);
        m.activePane = 1;
        // Clears what the pass before may have left, so that the third pass really has no key
        // waiting.
        resetInput();
        for (const std::string& key : keys) scriptKeys({key});
        run(actionDeleteEntry);
        EXPECT_EQ(m.messageLine, "Cancelled deletion.");
        EXPECT_EQ(m.settings.garageCount, 3);
        EXPECT_EQ(m.panes[1].kind, garageKind);
    }
}

TEST_F(DeleteEntry, GarageRemovedThroughEitherPane) {
    // Left: garage 2 (removed); right: garage 3, which becomes garage 2.
    loadPane(m, 0, garageKind, 2);
    loadPane(m, 1, garageKind, 3);
    m.activePane = 0;
    scriptKeys({"Y"});
    run(actionDeleteEntry);

    EXPECT_EQ(m.messageLine, "List deleted.");
    EXPECT_EQ(m.settings.garageCount, 2);
    EXPECT_EQ(m.settings.garages[2].name, "Third");
    EXPECT_EQ(m.panes[0].kind, gameFolderKind);
    EXPECT_EQ(m.panes[0].title, "Stunts");
    EXPECT_EQ(m.panes[1].kind, garageKind);
    EXPECT_EQ(m.panes[1].index, 2);
    EXPECT_EQ(m.panes[1].title, "Third");
    ASSERT_EQ(m.carLists[1].count, 1);
    // The number is kept in two places, the pane's index and each listed car's location, and both
    // must go from 3 to 2.
    EXPECT_EQ(m.carLists[1].cars[1].location, 2) << "its cars now count the garage as 2";
    EXPECT_TRUE(fs::exists(w.other)) << "the folder stays";
}

TEST_F(DeleteEntry, OtherPaneShowingTheRemovedEntryShowsTheGameFolder) {
    // Once group 1 is gone, "Second" becomes group 1. A pane that merely kept its index would
    // silently show the wrong group, so both panes must leave the removed entry.
    loadPane(m, 0, groupKind, 1);
    loadPane(m, 1, groupKind, 1);
    m.activePane = 1;
    scriptKeys({"y"});
    run(actionDeleteEntry);
    EXPECT_EQ(m.settings.groupCount, 1);
    EXPECT_EQ(m.settings.groups[1].name, "Second");
    for (int pane = 0; pane <= 1; ++pane) {
        EXPECT_EQ(m.panes[pane].kind, gameFolderKind) << pane;
        EXPECT_EQ(carIndex(m, pane, "coun"), 1) << pane;
    }
}

TEST_F(DeleteEntry, GroupCarsFollowARemovedGarage) {
    // The right pane lists a group whose cars lie in garage 1 and garage 3;
    // removing garage 1 through the left pane renumbers garage 3 and leaves
    // the car of the removed garage with no known folder.
    loadPane(m, 0, garageKind, 1);
    loadPane(m, 1, groupKind, 2);
    m.activePane = 0;
    scriptKeys({"y"});
    run(actionDeleteEntry);
    EXPECT_EQ(m.panes[1].index, 2);
    // Its garage moved from 3 to 2, and the location follows.
    EXPECT_EQ(m.carLists[1].cars[carIndex(m, 1, "wxyz")].location, 2);
    // Location 1 now belongs to the former garage 2, so keeping the old number would point this
    // car at a folder that never held it.
    EXPECT_EQ(m.carLists[1].cars[carIndex(m, 1, "abcd")].location, notFoundLocation);

    // A move from it now takes nothing from a wrong folder.
    loadPane(m, 0, gameFolderKind, 0);
    m.carLists[1].cars[carIndex(m, 1, "abcd")].selected = 0xFF;
    m.pendingAction = actionDrop;
    dispatchPendingAction(m);
    EXPECT_EQ(m.messageLine, "0 cars moved. 1 skipped.");
    EXPECT_TRUE(hasCarFiles(w.garage, "abcd"));
}

TEST_F(DeleteEntry, RepositoryEntry) {
    showRepository(0, 1, {{"aaaa", -1}});
    showRepository(1, 2, {{"bbbb", -2}});
    m.activePane = 0;
    scriptKeys({"y"});
    run(actionDeleteEntry);
    EXPECT_EQ(m.settings.repositoryCount, 1);
    EXPECT_EQ(m.settings.repositories[1].name, "Repo 2");
    EXPECT_EQ(m.panes[0].kind, gameFolderKind);
    EXPECT_EQ(m.panes[1].index, 1);
    // A repository's own cars carry its negative number, so when repository 2 becomes 1 their
    // location has to go from -2 to -1.
    EXPECT_EQ(m.carLists[1].cars[1].location, -1);
}

}  // namespace
