// Adding cars to a group and removing them: the id-list texts, duplicates,
// the substring rules, reloads and messages.
#include "manager/group_membership.h"

#include <gtest/gtest.h>

#include "car_operations_fixture.h"
#include "platform/platform.h"

namespace {

// Fixture over a World whose cars are known: coun and abcd lie in the game folder and efgh in the
// garage. A test fills the two panes with loadPane, marks rows as selected, calls addToGroup or
// removeFromGroup, and then reads the group's id text, the message line and the reloaded lists.
// GoogleTest builds a new fixture object for each test, so id texts and selections do not carry
// over from one test to the next.
class GroupMembership : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openScreen(1024, 768));
        writeCar(world.game, "coun", "Countach");
        writeCar(world.game, "abcd", "Alpha");
        writeCar(world.garage, "efgh", "Echo");
    }
    World world;
    // Bound to the manager inside world, so it must stay declared after it: members are
    // initialised in the order of their declaration.
    Manager& manager = *world.manager;
};

TEST_F(GroupMembership, AddAppendsLowerCaseIdsOnce) {
    const int g = addGroup(manager, "Mine", "");
    loadPane(manager, 0, gameFolderKind, 0);
    loadPane(manager, 1, groupKind, g);
    selectCars(manager, 0, {"coun", "abcd"});

    // The ids were selected as coun, abcd, but the rows are taken in list order, which decides the
    // order of the text.
    addToGroup(manager);

    // Cars sort by name: Alpha before Countach.
    EXPECT_EQ(manager.settings.groups[g].ids, "abcd,coun");
    EXPECT_EQ(manager.messageLine, "2 cars added to group");
    EXPECT_EQ(manager.carLists[1].count, 2);
    EXPECT_EQ(countSelected(manager, 1), 0);
    EXPECT_EQ(countSelected(manager, 0), 2) << "the source keeps its selection";

    // The source rows are still selected, so the same two cars are offered again. Both ids are
    // already in the text, nothing is appended, and the message is still written with a count of
    // 0.
    addToGroup(manager);
    EXPECT_EQ(manager.settings.groups[g].ids, "abcd,coun");
    EXPECT_EQ(manager.messageLine, "0 cars added to group");
}

TEST_F(GroupMembership, AddMatchesWithoutRegardToCaseOrBorders) {
    // The text already in the group is left as typed, and only the appended part is in the
    // program's own form: "zzzz, efgh" keeps its blank and gains ",coun" without one. "xcoun"
    // contains "coun", so the car counts as present.
    const struct {
        const char* ids;
        const char* expected;
        int added;
    } cases[] = {
        {"COUN", "COUN", 0},    // typed in upper case
        {"xcoun", "xcoun", 0},  // a plain substring search
        {"efgh", "efgh,coun", 1},
        {"zzzz, efgh", "zzzz, efgh,coun", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ids);
        // Drops the group of the row before, so that addGroup starts again from an empty list.
        manager.settings.groupCount = 0;
        const int g = addGroup(manager, "Mine", c.ids);
        loadPane(manager, 0, gameFolderKind, 0);
        loadPane(manager, 1, groupKind, g);
        selectCars(manager, 0, {"coun"});
        addToGroup(manager);
        EXPECT_EQ(manager.settings.groups[g].ids, c.expected);
        EXPECT_EQ(manager.messageLine, std::to_string(c.added) + " cars added to group");
    }
}

TEST_F(GroupMembership, TwoRowsWithOneIdAreAddedOnce) {
    const int source = addGroup(manager, "Twice", "coun,coun");
    const int target = addGroup(manager, "Empty", "");
    loadPane(manager, 0, groupKind, source);
    loadPane(manager, 1, groupKind, target);
    ASSERT_EQ(manager.carLists[0].count, 2);
    // Rows count from 1, so these are both rows of the source. Once the first has put "coun" into
    // the empty target, the second finds its id there and is not counted.
    manager.carLists[0].cars[1].selected = manager.carLists[0].cars[2].selected = 0xFF;
    addToGroup(manager);
    EXPECT_EQ(manager.settings.groups[target].ids, "coun");
    EXPECT_EQ(manager.messageLine, "1 cars added to group");
}

// addToGroup takes no pane number. Here the selection is in pane 1, so the group in pane 0 must
// receive the car, the reverse of the tests above.
TEST_F(GroupMembership, DestinationIsTheLeftPaneWhenTheRightHoldsTheSelection) {
    const int g = addGroup(manager, "Mine", "");
    loadPane(manager, 0, groupKind, g);
    loadPane(manager, 1, garageKind, 1);
    selectCars(manager, 1, {"efgh"});
    addToGroup(manager);
    EXPECT_EQ(manager.settings.groups[g].ids, "efgh");
    ASSERT_EQ(manager.carLists[0].count, 1);
    // The group stores only the id. The location comes from the reload, which finds efgh in garage
    // 1.
    EXPECT_EQ(manager.carLists[0].cars[1].location, 1);
}

// Removing the selected cars' ids: the id and the character after it go, then
// one trailing ",".
TEST_F(GroupMembership, RemoveCutsFirstOccurrences) {
    // Worked rows: taking abcd from "coun,abcd,efgh" cuts "abcd,". Taking efgh from "coun,efgh"
    // leaves "coun,", whose last comma then goes. In "coun, abcd" the rest is "coun, ", which ends
    // in a blank, so its comma stays. In "abcde,abcd" the first match is inside "abcde", and the
    // character cut with it is the "e".
    const struct {
        const char* ids;
        std::vector<std::string> remove;
        const char* expected;
    } cases[] = {
        {"coun,abcd,efgh", {"abcd"}, "coun,efgh"},
        {"coun,efgh", {"efgh"}, "coun"},
        {"coun,abcd,efgh", {"coun", "abcd", "efgh"}, ""},
        {"coun, abcd", {"coun"}, " abcd"},
        {"coun, abcd", {"abcd"}, "coun, "},
        {"abcde,abcd", {"abcd"}, ",abcd"},  // the longer item is cut where found
        {"COUN,efgh", {"coun"}, "efgh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ids);
        manager.settings.groupCount = 0;
        const int g = addGroup(manager, "Mine", c.ids);
        loadPane(manager, 1, groupKind, g);
        loadPane(manager, 0, gameFolderKind, 0);
        selectCars(manager, 0, {"coun"});  // the other pane keeps its selection
        for (const std::string& id : c.remove) {
            // carIndex gives 0 for an id that is not listed, which cannot be mistaken for a row
            // because rows start at 1.
            const int i = carIndex(manager, 1, id);
            ASSERT_NE(i, 0) << id;
            manager.carLists[1].cars[i].selected = 0xFF;
        }
        // A marker text: finding it unchanged afterwards shows that removing writes no message,
        // unlike adding.
        manager.messageLine = "before";
        removeFromGroup(manager, 1);
        EXPECT_EQ(manager.settings.groups[g].ids, c.expected);
        EXPECT_EQ(manager.messageLine, "before");
        EXPECT_EQ(countSelected(manager, 1), 0);
        EXPECT_EQ(countSelected(manager, 0), 1);
    }
}

TEST_F(GroupMembership, RemoveWithOneOfTwoRowsRemovesTheFirstOccurrence) {
    const int g = addGroup(manager, "Twice", "coun,abcd,coun");
    loadPane(manager, 0, groupKind, g);
    const int i = carIndex(manager, 0, "coun");
    // Only one of the two coun rows is selected, so one occurrence is cut. The cut is a text
    // search and does not follow the row's position: the leading "coun," goes whichever row was
    // marked.
    manager.carLists[0].cars[i].selected = 0xFF;
    removeFromGroup(manager, 0);
    EXPECT_EQ(manager.settings.groups[g].ids, "abcd,coun");
    EXPECT_EQ(manager.carLists[0].count, 2);
}

TEST_F(GroupMembership, RemoveWithNoMatchStillReloads) {
    const int g = addGroup(manager, "Mine", "coun");
    loadPane(manager, 0, groupKind, g);
    selectCars(manager, 0, {"coun"});
    // The pane still lists coun while the text no longer holds it. The search finds nothing to
    // cut, yet the reload must bring the list back in step with the text.
    manager.settings.groups[g].ids = "abcd";  // changed behind the pane's back
    removeFromGroup(manager, 0);
    EXPECT_EQ(manager.settings.groups[g].ids, "abcd");
    ASSERT_EQ(manager.carLists[0].count, 1);
    EXPECT_EQ(manager.carLists[0].cars[1].id, "abcd");
    EXPECT_EQ(countSelected(manager, 0), 0);
}

TEST_F(GroupMembership, PaneWithoutAGroupChangesNothing) {
    const int g = addGroup(manager, "Mine", "coun");
    loadPane(manager, 0, gameFolderKind, 0);
    loadPane(manager, 1, garageKind, 1);
    selectCars(manager, 0, {"abcd"});
    addToGroup(manager);  // the destination shows a garage
    removeFromGroup(manager, 0);
    EXPECT_EQ(manager.settings.groups[g].ids, "coun");
    // The selection is still there, so the calls did not reload pane 0 either.
    EXPECT_EQ(countSelected(manager, 0), 1);
}

}  // namespace
