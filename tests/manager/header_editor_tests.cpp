// The pane header editor: its key table per pane kind, the length limit, the
// repaints, and what Enter stores and Esc leaves alone.
#include "manager/header_editor.h"

#include <gtest/gtest.h>

#include <memory>

#include "manager/screen_geometry.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

// Special keys are two bytes, 0xFF and a letter. None of these letters is a hex digit, so the
// escape ends before it; a letter from A to F would need a split literal, or it would be read as
// part of the number.
const std::string up = "\xFFH", down = "\xFFP", leftKey = "\xFFK", rightKey = "\xFFM", home = "\xFFG", end = "\xFFO",
                  del = "\xFFS";

// Fixture that runs the editor on pane 1 against the headless platform. Keys are queued first,
// editPaneHeader then runs until Enter or Esc, and the tests compare the settings, the pane title,
// the leftover keys or the repaint count. Loops over several rows call SetUp again by hand,
// because a finished edit has changed the settings.
class HeaderEditor : public ::testing::Test {
protected:
    void SetUp() override {
        // After an edit that ended with Enter, the Esc from edit() is still queued. It must be
        // gone before the next row, or that row's editor would read it as soon as its own keys ran
        // out, or even before them.
        headlessReset();
        ASSERT_TRUE(openScreen(1024, 768));
        Settings& s = m->settings;
        s.gameFolder = "C:\\STUNTS";
        s.garages[1] = {"D:\\CARS", "Cars"};
        s.garageCount = 1;
        s.groups[1] = {"abcd", "Mine"};
        s.groupCount = 1;
        s.repositories[1] = {"http://host/list.cri", "Repo"};
        s.repositoryCount = 1;
    }
    void TearDown() override { headlessReset(); }

    // Points pane 1 at the entry and runs the editor over the queued keys;
    // ends with Esc so that a key table fault cannot hang the test.
    void edit(std::uint8_t kind, const std::string& keys) {
        // The game folder uses index 0, and the other kinds use entry 1 as filled in SetUp. The
        // title matches no entry, so a test can tell whether the editor replaced it.
        m->panes[1] = {"old title", kind, static_cast<std::int16_t>(kind == gameFolderKind ? 0 : 1), 1};
        headlessQueueKeys(keys);
        headlessQueueKey("\x1b");
        const AreaRect r = areaRect(1, 1024, 768);
        editPaneHeader(*m, 1, r.left, r.top, r.right, r.top + 40);
    }
    Settings& s() { return m->settings; }
    const std::string& title() { return m->panes[1].title; }

    std::unique_ptr<Manager> m = std::make_unique<Manager>();
};

TEST_F(HeaderEditor, GameFolderEditsOnlyItsFolder) {
    // Tab, Up and Down have no second line to go to here, so the X lands at the end of the folder
    // in each row. The title becomes "Stunts" whatever the folder text is.
    for (const std::string& keys : {std::string("X\r"), std::string("\tX\r"), up + "X\r", down + "X\r"}) {
        SetUp();
        edit(gameFolderKind, keys);
        EXPECT_EQ(s().gameFolder, "C:\\STUNTSX");
        EXPECT_EQ(title(), "Stunts");
    }
}

TEST_F(HeaderEditor, GarageEditsNameAndFolder) {
    // The cursor starts at the end of each text. In the fourth row it moves to 3 in "Cars", then
    // two back in the folder; the second Tab returns to the name, where "!" goes in at 3 and gives
    // "Car!s". Two Tabs lead back to the name, so the lines form a ring.
    const struct {
        std::string keys;
        const char* name;
        const char* path;
    } cases[] = {
        {"X\tY\r", "CarsX", "D:\\CARSY"},
        {down + "A" + up + "B\r", "CarsB", "D:\\CARSA"},
        {"\t\tZ\r", "CarsZ", "D:\\CARS"},
        {leftKey + "\t" + leftKey + leftKey + "\t!\r", "Car!s", "D:\\CARS"},  // each line keeps its cursor
        {"\t" + leftKey + "\t" + "!\t?\r", "Cars!", "D:\\CAR?S"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        SetUp();
        edit(garageKind, c.keys);
        EXPECT_EQ(s().garages[1].name, c.name);
        EXPECT_EQ(s().garages[1].path, c.path);
        EXPECT_EQ(title(), c.name);
    }
}

TEST_F(HeaderEditor, GroupHasOnlyItsName) {
    // Neither Tab nor Down leaves the name, so X and Y both end up in it, and the ids, which the
    // editor does not offer, stay as they were.
    edit(groupKind, "\tX" + down + "Y\r");
    EXPECT_EQ(s().groups[1].name, "MineXY");
    EXPECT_EQ(s().groups[1].ids, "abcd");
    EXPECT_EQ(title(), "MineXY");
}

TEST_F(HeaderEditor, RepositoryEditsNameAndUrl) {
    edit(repositoryKind, "1\t2\r");
    EXPECT_EQ(s().repositories[1].name, "Repo1");
    EXPECT_EQ(s().repositories[1].url, "http://host/list.cri2");
    EXPECT_EQ(title(), "Repo1");
}

TEST_F(HeaderEditor, CursorKeys) {
    // Traced on "Cars": two Lefts put the cursor at 2, and Backspace removes the "a" before it.
    // Home and Right put it at 1, and Delete removes the "a" after it. Five Lefts stop at 0
    // instead of running below the start.
    const struct {
        std::string keys;
        const char* name;
    } cases[] = {
        {leftKey + leftKey + "\b\r", "Crs"},
        {home + del + "\r", "ars"},
        {home + "\b\r", "Cars"},  // Backspace at the start
        {del + "\r", "Cars"},     // Delete at the end
        {home + end + "!\r", "Cars!"},
        {rightKey + "!\r", "Cars!"},
        {leftKey + leftKey + leftKey + leftKey + leftKey + "!\r", "!Cars"},
        {leftKey + rightKey + "!\r", "Cars!"},
        {home + rightKey + del + "\r", "Crs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        SetUp();
        edit(garageKind, c.keys);
        EXPECT_EQ(s().garages[1].name, c.name);
    }
}

TEST_F(HeaderEditor, OnlyBytes32To125AreInserted) {
    // "~" is 126, just past the range, while blank (32) and "}" (125) are its two ends. The "k"
    // belongs to an unknown special key and must be swallowed with its 0xFF, although 107 alone
    // would be inserted.
    edit(garageKind, std::string("~\x7F\x80\xE9\x01") + " }" + "\xFF" + "k" + "\r");
    EXPECT_EQ(s().garages[1].name, "Cars }");
}

TEST_F(HeaderEditor, TextsGrowToAtMost100Characters) {
    const std::string ninetyNine(99, 'n');
    // With 99 characters "a" makes 100 and "b" is dropped. At 100 a new character is refused until
    // Backspace or Delete has made room, also when it goes in at the front.
    const struct {
        std::string start, keys, result;
    } cases[] = {
        {ninetyNine, "ab\r", ninetyNine + "a"},
        {ninetyNine + "n", "a\r", ninetyNine + "n"},
        {ninetyNine + "n", "\ba\r", ninetyNine + "a"},
        {ninetyNine + "n", home + del + "a\r", "a" + ninetyNine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        SetUp();
        // Must follow SetUp, which sets the name back to "Cars".
        s().garages[1].name = c.start;
        edit(garageKind, c.keys);
        EXPECT_EQ(s().garages[1].name, c.result);
    }
}

TEST_F(HeaderEditor, EscStoresNothing) {
    edit(garageKind, "XYZ\tQ" + home + del);  // edit() ends with Esc
    EXPECT_EQ(s().garages[1].name, "Cars");
    EXPECT_EQ(s().garages[1].path, "D:\\CARS");
    EXPECT_EQ(title(), "old title");
    // Here the closing Esc is the key that ended the editor, so the queue is empty.
    EXPECT_EQ(headlessQueuedKeys(), 0u);

    SetUp();
    edit(gameFolderKind, "QQ");
    EXPECT_EQ(s().gameFolder, "C:\\STUNTS");
}

// With no key the editor waits in the platform instead of polling again at once.
TEST_F(HeaderEditor, WaitsForKeysWithoutSpinning) {
    // Sets the pane up without edit(), whose Esc would be queued at once and close the editor
    // before the delayed keys arrive.
    m->panes[1] = {"old title", garageKind, 1, 1};
    headlessQueueKey("Z", 30.0);
    headlessQueueKey("\r", 60.0);
    const AreaRect r = areaRect(1, 1024, 768);
    editPaneHeader(*m, 1, r.left, r.top, r.right, r.top + 40);
    EXPECT_EQ(s().garages[1].name, "CarsZ");
    // A loose upper bound: a few polls around the two keys are fine, while a loop that polls
    // without waiting would go far beyond it.
    EXPECT_LE(headlessKeyPolls(), 10);
}

TEST_F(HeaderEditor, KeysAfterEnterStayQueued) {
    edit(garageKind, "A\rB");
    EXPECT_EQ(s().garages[1].name, "CarsA");
    EXPECT_EQ(headlessQueuedKeys(), 2u);  // "B" and the closing Esc
}

// One repaint at the start, one per key that changed something (Home and End
// always), and the pane and the source pane when it closes.
TEST_F(HeaderEditor, RepaintsOnlyAfterChanges) {
    const struct {
        std::string keys;
        int repaints;
    } cases[] = {
        {"\r", 0},
        {"x\r", 1},
        {end + "\r", 1},
        {home + home + "\r", 2},
        {rightKey + del + "\r", 0},  // at the end: nothing moves
        {home + leftKey + "\b\r", 1},
        {"\t\r", 1},
        {"\t\t" + down + "\r", 3},
        {up + "~\xFFZ\r", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        SetUp();
        // Taken after SetUp, so that whatever opening the screen presents is not counted.
        const int before = headlessPresentCount();
        edit(garageKind, c.keys);
        // For "x" and Enter this is 1 + 1 + 2 = 4. Keys that are refused or unknown, as in the
        // last row, add nothing.
        EXPECT_EQ(headlessPresentCount() - before, 1 + c.repaints + 2);
    }
    SetUp();
    const int before = headlessPresentCount();
    edit(groupKind, "\t" + down + "\r");
    EXPECT_EQ(headlessPresentCount() - before, 3) << "a group has no second line to switch to";
}

}  // namespace
