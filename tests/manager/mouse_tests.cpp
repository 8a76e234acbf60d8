// Mouse gestures on scripted readings: right-click selection with its
// modifiers, drags that drop and drags that do not, the wheel, the scroll
// bar, the source pane and its hover box, and the header editor.
#include "manager/mouse.h"

#include <gtest/gtest.h>

#include <set>

#include "car_operations_fixture.h"
#include "manager/screen_geometry.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

constexpr int none = 0, left = 1, right = 2;
// At 1024 x 768: pane 0 is x 0..404, pane 1 x 412..816, the source pane
// x 824..1023; car rows begin at y 48, 40 pixels each.
constexpr int pane0X = 200, pane1X = 600;

int rowY(int row) { return 48 + 40 * (row - 1) + 20; }

class Mouse : public ::testing::Test {
protected:
    void SetUp() override {
        resetInput();
        writeNumberedCars(w.game, 30);  // c000 .. c029, sorted in that order
        writeNumberedCars(w.garage, 5, 100);
        loadPane(m, 0, gameFolderKind, 0);
        loadPane(m, 1, garageKind, 1);
        poll(1100, 800, 0, none);  // outside the screen: every reading -1
    }
    void TearDown() override { resetInput(); }

    void poll(int x, int y, int wheel, int buttons) {
        scriptMouse(x, y, wheel, buttons);
        handleMouse(m);
    }
    void rightClick(int x, int y) {
        poll(x, y, 0, right);
        poll(x, y, 0, none);
    }
    // Selects car 2 of the right pane, presses the left button on it, moves
    // over the left pane and releases the button at (x, y) with `buttons` left.
    void dragRightToLeft(int x, int y, int buttons = none) {
        rightClick(pane1X, rowY(2));
        poll(pane1X, rowY(2), 0, left);
        poll(pane1X - 200, rowY(5), 0, left);
        poll(x, y, 0, left);
        poll(x, y, 0, buttons);
    }
    std::set<int> selected(int pane) const {
        std::set<int> rows;
        for (int i = 1; i <= m.carLists[pane].count; ++i)
            if (m.carLists[pane].cars[i].selected != 0) rows.insert(i);
        return rows;
    }
    void select(int pane, std::initializer_list<int> rows) {
        for (int row : rows) m.carLists[pane].cars[row].selected = 0xFF;
    }

    World w;
    Manager& m = *w.manager;
};

TEST_F(Mouse, ReadingsWithoutAMouseDoNothing) {
    select(0, {2});
    const int presents = headlessPresentCount();
    poll(-1, -1, -1, -1);
    EXPECT_EQ(selected(0), std::set<int>{2});
    EXPECT_EQ(headlessPresentCount(), presents);
    EXPECT_EQ(m.mouseState.prevButtons, -1);
}

TEST_F(Mouse, RightClickSelectsOneCarAndActivatesItsPane) {
    select(0, {1, 2});
    select(1, {3});
    rightClick(pane0X, rowY(3));
    EXPECT_EQ(selected(0), std::set<int>{3});
    EXPECT_TRUE(selected(1).empty());
    EXPECT_EQ(m.activePane, 0);

    // A held right button selects nothing further.
    poll(pane1X, rowY(2), 0, right);
    EXPECT_EQ(selected(1), std::set<int>{2});
    EXPECT_EQ(m.activePane, 1);
    poll(pane1X, rowY(4), 0, right);
    EXPECT_EQ(selected(1), std::set<int>{2});
    EXPECT_TRUE(selected(0).empty());
}

TEST_F(Mouse, CtrlFlipsOneCarAndClearsTheOtherList) {
    for (const bool withShift : {false, true}) {
        SCOPED_TRACE(withShift ? "Ctrl and Shift" : "Ctrl");
        for (auto& list : m.carLists)
            for (auto& car : list.cars) car.selected = 0;
        select(0, {2, 3});
        select(1, {1});
        holdKey(scanCtrl, true);
        holdKey(scanLeftShift, withShift);
        rightClick(pane0X, rowY(3));
        EXPECT_EQ(selected(0), std::set<int>{2});
        EXPECT_TRUE(selected(1).empty());
        rightClick(pane0X, rowY(5));
        EXPECT_EQ(selected(0), (std::set<int>{2, 5}));
        holdKey(scanCtrl, false);
        holdKey(scanLeftShift, false);
    }
}

TEST_F(Mouse, ShiftSelectsARange) {
    const struct {
        std::set<int> before;
        int clicked;
        std::set<int> after;
    } cases[] = {
        {{5, 6, 7, 8}, 3, {3, 4, 5, 6, 7, 8}},
        {{5, 6, 7, 8}, 6, {6, 7, 8}},
        {{5, 6, 7, 8}, 10, {5, 6, 7, 8, 9, 10}},
        {{5, 6, 7, 8}, 8, {8}},
        {{}, 7, {7}},
        {{2, 9}, 4, {4, 5, 6, 7, 8, 9}},
        {{2, 9}, 12, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        for (auto& list : m.carLists)
            for (auto& car : list.cars) car.selected = 0;
        for (int row : c.before) m.carLists[0].cars[row].selected = 0xFF;
        select(1, {2});
        holdKey(scanRightShift, true);
        rightClick(pane0X, rowY(c.clicked));
        holdKey(scanRightShift, false);
        EXPECT_EQ(selected(0), c.after);
        EXPECT_TRUE(selected(1).empty());
    }
}

TEST_F(Mouse, ClicksBesideTheCarsDoNothing) {
    select(1, {1});
    m.activePane = 1;
    const int presents = headlessPresentCount();
    for (const auto& [x, y] : {std::pair{pane1X, rowY(6)},  // below the last of 5 cars
                               {pane1X, 44},                // between the header and the first row
                               {pane0X, 657},               // below the list zone
                               {408, rowY(1)}}) {           // between the panes
        rightClick(x, y);
        EXPECT_EQ(m.activePane, 1);
        EXPECT_EQ(selected(1), std::set<int>{1});
    }
    EXPECT_EQ(headlessPresentCount(), presents);
}

TEST_F(Mouse, RowsCountFromTheTopRow) {
    m.panes[0].topRow = 5;
    rightClick(pane0X, rowY(1));
    EXPECT_EQ(selected(0), std::set<int>{5});
    rightClick(pane0X, 48 + 40 * 15 + 5);  // the partly shown row under the last whole one
    EXPECT_EQ(selected(0), std::set<int>{20});
}

TEST_F(Mouse, DropValuesFollowTheModifiers) {
    const struct {
        bool shift, rightShift, ctrl;
        std::int16_t action;
    } cases[] = {
        {false, false, false, actionDrop},          {true, false, false, actionForcedDrop},
        {false, true, false, actionForcedDrop},     {false, false, true, actionGroupDrop},
        {true, false, true, actionForcedGroupDrop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        rightClick(pane1X, rowY(2));
        poll(pane1X, rowY(2), 0, left);
        EXPECT_EQ(m.dragSource, 1);
        poll(pane0X, rowY(9), 0, left);
        EXPECT_EQ(m.dragSource, 1);
        // The modifiers count in the poll of the release.
        holdKey(scanLeftShift, c.shift);
        holdKey(scanRightShift, c.rightShift);
        holdKey(scanCtrl, c.ctrl);
        poll(pane0X, rowY(9), 0, none);
        holdKey(scanLeftShift, false);
        holdKey(scanRightShift, false);
        holdKey(scanCtrl, false);
        EXPECT_EQ(m.pendingAction, c.action);
        EXPECT_EQ(m.dragSource, -1);
        poll(pane0X, rowY(9), 0, none);
        EXPECT_EQ(m.pendingAction, actionNone) << "every poll starts with no action";
    }
}

// The program may read a release late (busy with a repaint or an operation):
// the Shift and Ctrl held at the release count, not those held at the poll.
TEST_F(Mouse, DropModifiersAreThoseHeldAtTheRelease) {
    const struct {
        const char* what;
        bool shiftAtRelease, ctrlAtRelease, shiftAtPoll, ctrlAtPoll;
        std::int16_t action;
    } cases[] = {
        {"Shift pressed after a plain release", false, false, true, false, actionDrop},
        {"Ctrl pressed after a plain release", false, false, false, true, actionDrop},
        {"Shift let go after a forced release", true, false, false, false, actionForcedDrop},
        {"Ctrl let go after a group release", false, true, false, false, actionGroupDrop},
        {"Shift swapped for Ctrl", true, false, false, true, actionForcedDrop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rightClick(pane1X, rowY(2));
        poll(pane1X, rowY(2), 0, left);
        poll(pane0X, rowY(9), 0, left);
        holdKey(scanLeftShift, c.shiftAtRelease);
        holdKey(scanCtrl, c.ctrlAtRelease);
        scriptMouse(pane0X, rowY(9), 0, none);  // the release
        holdKey(scanLeftShift, c.shiftAtPoll);
        holdKey(scanCtrl, c.ctrlAtPoll);
        handleMouse(m);
        EXPECT_EQ(m.pendingAction, c.action);
        holdKey(scanLeftShift, false);
        holdKey(scanCtrl, false);
        poll(pane0X, rowY(9), 0, none);
    }
}

// A right click read late selects by the modifiers of its press.
TEST_F(Mouse, SelectionModifiersAreThoseHeldAtThePress) {
    select(0, {3});
    scriptMouse(pane0X, rowY(5), 0, right);  // a plain press
    holdKey(scanCtrl, true);
    handleMouse(m);
    holdKey(scanCtrl, false);
    EXPECT_EQ(selected(0), std::set<int>{5});
}

TEST_F(Mouse, PlainDragFromRightToLeftDrops) {
    dragRightToLeft(pane0X, 600);  // below the 30th car's row still in the list zone
    EXPECT_EQ(m.pendingAction, actionDrop);
    EXPECT_EQ(selected(1), std::set<int>{2});
}

TEST_F(Mouse, DragsThatDropNothing) {
    const struct {
        const char* what;
        int x, y, buttons;
    } releases[] = {
        {"over the pane where it began", pane1X, rowY(4), none},
        {"over the other pane's header", pane0X, 20, none},
        {"over the other pane's scroll bar", 400, rowY(4), none},
        {"over the source pane", 900, 30, none},
        {"over the message area", pane0X, 700, none},
        {"outside the window", -1, -1, -1},
        {"with a second button down", pane0X, rowY(4), right},
    };
    for (const auto& r : releases) {
        SCOPED_TRACE(r.what);
        dragRightToLeft(r.x, r.y, r.buttons);
        EXPECT_EQ(m.pendingAction, actionNone);
        EXPECT_EQ(m.dragSource, -1);
        poll(pane0X, rowY(4), 0, none);
        EXPECT_EQ(m.pendingAction, actionNone);
    }

    // Both buttons down on the way, then released over the other list.
    rightClick(pane1X, rowY(2));
    poll(pane1X, rowY(2), 0, left);
    poll(pane1X, rowY(2), 0, left | right);
    poll(pane0X, rowY(4), 0, left);
    poll(pane0X, rowY(4), 0, none);
    EXPECT_EQ(m.pendingAction, actionNone);

    // No car selected in the source list.
    for (auto& car : m.carLists[1].cars) car.selected = 0;
    poll(pane1X, rowY(2), 0, left);
    poll(pane0X, rowY(4), 0, left);
    poll(pane0X, rowY(4), 0, none);
    EXPECT_EQ(m.pendingAction, actionNone);

    // A press that began outside the list (on the header) drags nothing.
    select(1, {2});
    poll(pane1X, 20, 0, left);
    poll(pane0X, rowY(4), 0, left);
    poll(pane0X, rowY(4), 0, none);
    EXPECT_EQ(m.pendingAction, actionNone);
}

TEST_F(Mouse, WheelScrollsTheListUnderThePointer) {
    poll(pane0X, 300, 0, none);
    poll(pane0X, 300, -3, none);
    EXPECT_EQ(m.panes[0].topRow, 4);
    poll(pane0X, 300, 7, none);
    EXPECT_EQ(m.panes[0].topRow, 1) << "never above the first car";
    poll(pane0X, 300, -30, none);
    EXPECT_EQ(m.panes[0].topRow, 16) << "the repaint pulls it back to the last whole page";

    // Outside the list zone the step is lost.
    poll(pane0X, 20, -40, none);
    poll(pane0X, 300, -40, none);
    EXPECT_EQ(m.panes[0].topRow, 16);

    // A list that fits does not scroll.
    poll(pane1X, 300, -40, none);
    poll(pane1X, 300, -45, none);
    EXPECT_EQ(m.panes[1].topRow, 1);
}

TEST_F(Mouse, WheelInTheReleasePollScrollsAndDropsNothing) {
    rightClick(pane1X, rowY(2));
    poll(pane1X, rowY(2), 0, left);
    poll(pane0X, rowY(4), 0, left);
    poll(pane0X, rowY(4), -2, none);
    EXPECT_EQ(m.panes[0].topRow, 3);
    EXPECT_EQ(m.pendingAction, actionNone);
}

TEST_F(Mouse, ScrollBarZoneSetsTheTopRow) {
    // Pane 0's scroll-bar zone is x 397..402, y 48..656, the track 608 high.
    const struct {
        int y;
        int topRow;
    } cases[] = {{48, 1}, {352, 15}, {656, 16}, {60, 1}, {500, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        poll(400, c.y, 0, left);
        EXPECT_EQ(m.panes[0].topRow, c.topRow);
        poll(400, c.y, 0, none);
    }
    // Held down and moved, the list follows.
    poll(399, 48, 0, left);
    poll(399, 250, 0, left);
    EXPECT_EQ(m.panes[0].topRow, 10);  // 30 * 202 / 608 = 9.97
    poll(399, 250, 0, none);

    // A press that began in the list zone does not scroll.
    m.panes[0].topRow = 1;
    poll(pane0X, 300, 0, left);
    poll(400, 500, 0, left);
    EXPECT_EQ(m.panes[0].topRow, 1);
    poll(400, 500, 0, none);

    // On a list that fits the zone still scrolls, with no pull-back.
    poll(811, 656, 0, left);
    EXPECT_EQ(m.panes[1].topRow, 5);
}

TEST_F(Mouse, SourcePaneClicksLoadAPane) {
    addGroup(m, "Mine", "c100");
    // Rows: 0 game folder (y 8..23), 1 garage, 2 other, 3 the group; the
    // entry zone ends below y 24 + 16 * 3 = 72.
    const struct {
        int y, buttons;
        int pane;
        std::uint8_t kind;
        int index;
    } cases[] = {
        {29, left, 0, garageKind, 1},
        {9, right, 1, gameFolderKind, 0},
        {71, left, 0, groupKind, 1},
        {24, right, 1, garageKind, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        loadPane(m, 0, garageKind, 2);
        loadPane(m, 1, garageKind, 2);
        m.activePane = 1 - c.pane;
        poll(900, c.y, 0, c.buttons);
        poll(900, c.y, 0, none);
        EXPECT_EQ(m.panes[c.pane].kind, c.kind);
        EXPECT_EQ(m.panes[c.pane].index, c.index);
        EXPECT_EQ(m.panes[1 - c.pane].index, 2) << "the other pane stays";
        EXPECT_EQ(m.activePane, 1 - c.pane);
    }
}

TEST_F(Mouse, SourcePaneClicksThatLoadNothing) {
    const struct {
        const char* what;
        int x, y, buttons;
    } cases[] = {
        {"at y = top + 8", 900, 8, left},        {"below the last entry", 900, 56, left},
        {"both buttons", 900, 12, left | right}, {"middle button", 900, 12, 4},
        {"left of the band", 830, 12, left},     {"right of the band", 1017, 12, left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loadPane(m, 0, garageKind, 2);
        loadPane(m, 1, garageKind, 2);
        poll(c.x, c.y, 0, c.buttons);
        poll(c.x, c.y, 0, none);
        EXPECT_EQ(m.panes[0].index, 2);
        EXPECT_EQ(m.panes[1].index, 2);
    }
    // A button already down when the pointer arrives loads nothing.
    poll(700, 12, 0, left);
    poll(900, 12, 0, left);
    poll(900, 12, 0, none);
    EXPECT_EQ(m.panes[0].index, 2);
}

TEST_F(Mouse, HoverBoxFollowsTheRow) {
    const int boxX = 1023 - 9;  // inside the hover box, right of every text
    const auto boxShown = [&](int row) { return getPixel(nullptr, boxX, 8 + 16 * row + 2) == 0x00000000u; };

    poll(900, 8 + 16 * 1 + 5, 0, none);
    EXPECT_TRUE(boxShown(1));
    EXPECT_FALSE(boxShown(0));

    const int presents = headlessPresentCount();
    poll(910, 8 + 16 * 1 + 9, 0, none);  // the same row: nothing is drawn
    EXPECT_EQ(headlessPresentCount(), presents);

    poll(900, 8 + 16 * 2 + 1, 0, none);
    EXPECT_TRUE(boxShown(2));
    EXPECT_FALSE(boxShown(1));

    poll(900, 3, 0, none);  // heights above the first entry count as row 0
    EXPECT_TRUE(boxShown(0));

    poll(900, 300, 0, none);  // a row past the entries removes the box
    EXPECT_FALSE(boxShown(0));

    // The poll that reads a release paints no box, even on another row.
    poll(900, 300, 0, left);
    poll(900, 8 + 16 * 1 + 5, 0, none);
    poll(900, 8 + 16 * 1 + 6, 0, none);
    EXPECT_FALSE(boxShown(1));

    const int beforeHeld = headlessPresentCount();
    poll(900, 8 + 16 * 1 + 5, 0, right);  // over the "garage" row, but a button is down...
    poll(900, 8 + 16 * 2 + 5, 0, right);
    EXPECT_FALSE(boxShown(2));
    EXPECT_GT(headlessPresentCount(), beforeHeld) << "...so the press loaded a pane instead";
}

TEST_F(Mouse, RightButtonOnAHeaderOpensTheEditor) {
    headlessQueueKeys("X\r");
    poll(pane1X, 20, 0, right);
    EXPECT_EQ(m.settings.garages[1].name, "garageX");
    EXPECT_EQ(m.panes[1].title, "garageX");
    EXPECT_EQ(headlessQueuedKeys(), 0u);

    // Still held when the editor closed: the next poll opens it again.
    headlessQueueKeys("Y\x1b");
    poll(pane1X, 20, 0, right);
    EXPECT_EQ(headlessQueuedKeys(), 0u);
    EXPECT_EQ(m.settings.garages[1].name, "garageX");

    // The left button on a header opens nothing.
    headlessQueueKeys("Z\r");
    poll(pane1X, 20, 0, none);
    poll(pane1X, 20, 0, left);
    EXPECT_EQ(headlessQueuedKeys(), 2u);
}

}  // namespace
