// The car manager's start-up and main-loop passes, driven by scripted keys on
// the headless backend in a generated sample game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "manager/car_list.h"
#include "manager/load_pane.h"
#include "manager/main_loop.h"
#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "manager/settings.h"
#include "platform/common/text_rules.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tools/current_folder.h"
#include "tools/sample_cars.h"

namespace {

namespace fs = std::filesystem;

const std::string keyUp = std::string("\xFF") + "H";
const std::string keyDown = std::string("\xFF") + "P";
const std::string keyDelete = std::string("\xFF") + "S";
const std::string keyLeft = std::string("\xFF") + "K";
const std::string keyClose = std::string("\xFF") + "k";

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// True when the area on the screen already shows what drawArea paints now.
bool areaUpToDate(Manager& manager, int area) {
    const AreaRect r = areaRect(manager, area);
    std::vector<Argb32> shown;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) shown.push_back(getPixel(nullptr, x, y));
    drawArea(manager, area, -1);
    std::size_t i = 0;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            if (getPixel(nullptr, x, y) != shown[i++]) return false;
    return true;
}

// A sample game folder (12 cars, garages "Garage" with 40 and "Junk", one
// group) in a fresh temporary folder that is also the current folder and
// the data folder while the test runs.
class MainLoop : public ::testing::Test {
protected:
    void SetUp() override {
        headlessReset();
        ASSERT_TRUE(writeSampleGameFolder(root.string()));
        ASSERT_TRUE(writeTextLines((root / "defmat.txt").string(), {"0"}));
        here.emplace(root);
        manager = std::make_unique<Manager>();
    }
    void TearDown() override { here.reset(); }

    void start() {
        ASSERT_TRUE(startManager(*manager));
        config = readWhole(root / "wrenbay.cfg");
    }
    // Queues the keys and runs one pass per key.
    void press(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            headlessQueueKey(key, clockSeconds());
            mainLoopPass(*manager);
        }
    }
    void setConfigLine(const std::string& line) {
        std::ofstream out(root / "wrenbay.cfg", std::ios::binary | std::ios::app);
        out << line << "\r\n";
    }
    bool configUnchanged() { return readWhole(root / "wrenbay.cfg") == config; }

    ScratchFolder scratch{"wrenbay_main_loop_"};
    const fs::path root = scratch.root();
    std::optional<CurrentFolder> here;
    std::unique_ptr<Manager> manager;
    std::string config;
};

}  // namespace

TEST_F(MainLoop, StartUpOpensTheScreenFillsBothPanesAndDrawsTheWelcome) {
    start();
    EXPECT_EQ(screenWidth(), 1024);
    EXPECT_EQ(screenHeight(), 768);
    EXPECT_EQ(headlessScreen(), HeadlessScreen::main);
    EXPECT_EQ(headlessCaption(), "Wrenbay 1.2");
    EXPECT_EQ(manager->panes[0].kind, gameFolderKind);
    EXPECT_EQ(manager->carLists[0].count, 12);
    EXPECT_EQ(manager->panes[1].kind, garageKind);
    EXPECT_EQ(manager->panes[1].index, 1);
    EXPECT_EQ(manager->panes[1].title, "Garage");
    EXPECT_EQ(manager->carLists[1].count, 40);
    EXPECT_EQ(manager->messageLine,
              "Welcome to Wrenbay 1.2\\nRight-click selects cars; drag them with the left button onto the other pane"
              "\\nDel deletes, Enter opens the command line, Esc saves and quits");
    EXPECT_EQ(manager->activePane, 0);
    EXPECT_EQ(manager->sortById, 0);
    EXPECT_EQ(headlessPresentCount(), 4);  // one per area
    // All four areas are on the screen: the background inside each.
    for (int area = 0; area < 4; ++area) {
        const AreaRect r = areaRect(area, 1024, 768);
        EXPECT_EQ(getPixel(nullptr, r.right - 2, r.bottom - 2), areaBackground) << area;
    }
    // The message area shows the welcome's third line.
    const AreaRect message = areaRect(messageArea, 1024, 768);
    bool third = false;
    for (int x = message.left + 8; x < message.left + 16; ++x)
        for (int y = message.top + 40; y < message.top + 56; ++y)
            third = third || getPixel(nullptr, x, y) == messageTextColour;
    EXPECT_TRUE(third);
    EXPECT_TRUE(configUnchanged());
}

TEST_F(MainLoop, ScreenSizeFromTheConfigurationOrTheDefault) {
    struct Case {
        std::string lines;
        int width, height, keptWidth, keptHeight;
    };
    const Case cases[] = {
        {"width=800\r\nheight=600", 800, 600, 800, 600},
        {"width=0\r\nheight=600", 1024, 768, 0, 600},
        {"width=800\r\nheight=-5", 1024, 768, 800, -5},
        {"width=70000\r\nheight=600", 1024, 768, 0, 600},  // not 4464 by a 16-bit wrap
    };
    const std::string original = readWhole(root / "wrenbay.cfg");
    for (const auto& [lines, width, height, keptWidth, keptHeight] : cases) {
        {
            std::ofstream out(root / "wrenbay.cfg", std::ios::binary | std::ios::trunc);
            out << original << lines << "\r\n";
        }
        headlessReset();
        manager = std::make_unique<Manager>();
        ASSERT_TRUE(startManager(*manager)) << lines;
        EXPECT_EQ(screenWidth(), width) << lines;
        EXPECT_EQ(screenHeight(), height) << lines;
        EXPECT_EQ(manager->settings.screenWidth, keptWidth) << lines;
        EXPECT_EQ(manager->settings.screenHeight, keptHeight) << lines;
        // The areas follow the open screen: the message area's bottom bevel.
        EXPECT_EQ(getPixel(nullptr, width - 1, height - 1), darkBevel) << lines;
        EXPECT_EQ(getPixel(nullptr, 1, height - 1), darkBevel) << lines;
        EXPECT_EQ(visibleRows(*manager, 0), (height - 160) / 40) << lines;
    }
}

TEST_F(MainLoop, StartUpFailuresEndWithStatusOne) {
    // No screen at all: the loop could never see Esc.
    headlessFailScreens(true);
    EXPECT_EQ(runManager(*manager), 1);
    EXPECT_EQ(manager->exitStatus, 1);
    headlessFailScreens(false);

    // No data folder: neither here nor beside the test program holds defmat.txt.
    headlessReset();
    fs::remove(root / "defmat.txt");
    manager = std::make_unique<Manager>();
    EXPECT_EQ(runManager(*manager), 1);
    EXPECT_NE(headlessScreen(), HeadlessScreen::main);

    // A game folder that cannot be written (it would lie below a file):
    // message screen C.
    headlessReset();
    ASSERT_TRUE(writeTextLines((root / "defmat.txt").string(), {"0"}));
    setConfigLine("stunts=" + (root / "opp3.pre" / "game").string());
    manager = std::make_unique<Manager>();
    EXPECT_EQ(runManager(*manager), 1);
    EXPECT_EQ(headlessScreen(), HeadlessScreen::vga640x480);
    EXPECT_EQ(headlessCaption(), "Wrenbay 1.2") << "the message screen's window has the program's caption";
}

TEST_F(MainLoop, TooManyCarsNoteStaysBelowTheWelcome) {
    const std::vector<SampleCar> cars = makeSampleCars(301, 5);
    for (const SampleCar& car : cars) ASSERT_TRUE(writeSampleCar((root / "Junk").string(), car));
    // Show the crowded garage on the right by making it garage 1.
    std::string text = readWhole(root / "wrenbay.cfg");
    const std::size_t junk = text.find("garage=Junk|");
    ASSERT_NE(junk, std::string::npos);
    text.insert(text.find("garage=Garage|"), text.substr(junk, text.find("\r\n", junk) + 2 - junk));
    text.erase(text.find("garage=Junk|", text.find("garage=Garage|")), text.find("\r\n", junk) + 2 - junk);
    {
        std::ofstream out(root / "wrenbay.cfg", std::ios::binary | std::ios::trunc);
        out << text;
    }
    start();
    EXPECT_EQ(manager->panes[1].title, "Junk");
    EXPECT_EQ(manager->carLists[1].count, 300);
    EXPECT_EQ(manager->messageLine, std::string(welcomeText) + "\\nOnly the first 300 of 301 cars are listed");
}

TEST_F(MainLoop, PassWithoutInputDrawsNothing) {
    start();
    const int presents = headlessPresentCount();
    const double before = clockSeconds();
    for (int i = 0; i < 20; ++i) mainLoopPass(*manager);
    EXPECT_EQ(headlessPresentCount(), presents);
    EXPECT_GE(clockSeconds() - before, 0.020);  // every pass sleeps 1 ms
    EXPECT_FALSE(manager->quit);
}

// An idle pass waits in the platform until input comes: a key typed later is
// read by the same pass.
TEST_F(MainLoop, IdlePassWaitsForInput) {
    start();
    headlessQueueKey("\t", clockSeconds() + 0.7);
    const double before = clockSeconds();
    mainLoopPass(*manager);
    EXPECT_EQ(manager->activePane, 1);
    EXPECT_GE(clockSeconds() - before, 0.7);
    EXPECT_EQ(headlessKeyPolls(), 1);
}

TEST_F(MainLoop, UpAndDownScrollTheActivePaneWithinItsList) {
    start();
    const int presents = headlessPresentCount();
    press({keyUp});  // topRow 1 already
    EXPECT_EQ(manager->panes[0].topRow, 1);
    EXPECT_EQ(headlessPresentCount(), presents);

    press(std::vector<std::string>(11, keyDown));
    EXPECT_EQ(manager->panes[0].topRow, 12);
    EXPECT_EQ(headlessPresentCount(), presents + 11);
    press({keyDown});  // at the list's count: nothing
    EXPECT_EQ(manager->panes[0].topRow, 12);
    EXPECT_EQ(headlessPresentCount(), presents + 11);
    press({keyUp, keyUp});
    EXPECT_EQ(manager->panes[0].topRow, 10);
    EXPECT_EQ(manager->panes[1].topRow, 1);  // the other pane stays

    // Tab moves Up and Down to the right pane, whose 40 cars do not fit: the
    // drawing pulls a topRow past the end back to 40 - 15 + 1.
    press({"\t"});
    EXPECT_EQ(manager->activePane, 1);
    press(std::vector<std::string>(30, keyDown));
    EXPECT_EQ(manager->panes[1].topRow, 26);
    EXPECT_EQ(manager->panes[0].topRow, 10);
    press({"\t"});
    EXPECT_EQ(manager->activePane, 0);
}

TEST_F(MainLoop, TabRedrawsBothCarPanesWithTheActiveDot) {
    start();
    const AreaRect left = areaRect(0, 1024, 768), right = areaRect(1, 1024, 768);
    EXPECT_EQ(getPixel(nullptr, left.left + 8, left.top + 14), kindColour(gameFolderKind));
    EXPECT_EQ(getPixel(nullptr, right.left + 8, right.top + 14), areaBackground);
    const int presents = headlessPresentCount();
    press({"\t"});
    EXPECT_EQ(headlessPresentCount(), presents + 2);
    EXPECT_EQ(getPixel(nullptr, left.left + 8, left.top + 14), areaBackground);
    EXPECT_EQ(getPixel(nullptr, right.left + 8, right.top + 14), kindColour(garageKind));
}

TEST_F(MainLoop, KeysThatOnlyRequestAnAction) {
    start();
    const std::pair<std::string, int> cases[] = {
        {keyDelete, actionDelete}, {"\x01", actionSelectAll}, {"\x04", actionDeleteEntry},       {"x", actionNone},
        {"\x06", actionNone},      {keyLeft, actionNone},     {std::string("\xFF"), actionNone},
    };
    for (const auto& [key, action] : cases) {
        manager->pendingAction = actionNone;
        const int presents = headlessPresentCount();
        dispatchKey(*manager, key);
        EXPECT_EQ(manager->pendingAction, action) << static_cast<int>(static_cast<unsigned char>(key.back()));
        EXPECT_EQ(headlessPresentCount(), presents);
        EXPECT_FALSE(manager->quit);
    }
}

TEST_F(MainLoop, CtrlAInAPassSelectsThenClears) {
    start();
    press({"\x01"});
    EXPECT_EQ(countSelected(*manager, 0), 12);
    EXPECT_EQ(manager->messageLine, "All cars in list selected");
    EXPECT_EQ(manager->pendingAction, actionSelectAll);
    press({"\x01"});
    EXPECT_EQ(countSelected(*manager, 0), 0);
    EXPECT_EQ(manager->messageLine, "Cleared selection");
    // The next pass starts by clearing the request.
    press({"x"});
    EXPECT_EQ(manager->pendingAction, actionNone);
}

TEST_F(MainLoop, CtrlSTogglesTheSortAndReloadsBothPanes) {
    start();
    manager->carLists[0].cars[3].selected = 0xFF;
    manager->carLists[1].cars[7].selected = 0xFF;
    manager->panes[1].topRow = 9;
    const auto sortedBy = [&](int list, bool byId) {
        const CarList& l = manager->carLists[list];
        for (int i = 1; i < l.count; ++i) {
            const CarEntry &a = l.cars[i], &b = l.cars[i + 1];
            if (byId ? lowerCase(a.id) > lowerCase(b.id) : lowerCase(a.name) > lowerCase(b.name)) return false;
        }
        return true;
    };
    EXPECT_FALSE(sortedBy(1, true));  // the sample's ids are not in name order

    for (const auto& [byId, message] :
         {std::pair{true, "Sorting car lists by car ID"}, std::pair{false, "Sorting car lists by car name"}}) {
        const int presents = headlessPresentCount();
        press({"\x13"});
        EXPECT_EQ(manager->sortById, byId ? 1 : 0);
        EXPECT_EQ(manager->messageLine, message);
        EXPECT_EQ(headlessPresentCount(), presents + 3);
        for (int list = 0; list < 2; ++list) {
            EXPECT_TRUE(sortedBy(list, byId)) << list;
            EXPECT_EQ(countSelected(*manager, list), 0) << list;
            EXPECT_EQ(manager->panes[list].topRow, 1) << list;
        }
        EXPECT_EQ(manager->panes[1].title, "Garage");
        EXPECT_EQ(manager->carLists[1].count, 40);
    }
}

TEST_F(MainLoop, EscAndTheCloseButtonSaveAndEndWithStatusZero) {
    // Without a last-update line, only the rewrite puts today's date in.
    const std::string original = readWhole(root / "wrenbay.cfg");
    ASSERT_EQ(original.find("lastupdate"), std::string::npos);
    for (const std::string& key : {std::string("\x1b"), keyClose}) {
        {
            std::ofstream out(root / "wrenbay.cfg", std::ios::binary | std::ios::trunc);
            out << original;
        }
        headlessReset();
        manager = std::make_unique<Manager>();
        headlessQueueKeys(std::string("\t") + key + "\t");
        EXPECT_EQ(runManager(*manager), 0);
        EXPECT_TRUE(manager->quit);
        EXPECT_EQ(headlessQueuedKeys(), 1u);  // the loop ended right after the key
        const std::string written = readWhole(root / "wrenbay.cfg");
        EXPECT_NE(written.find("lastupdate=" + todayIso() + "\r\n"), std::string::npos) << written;
        EXPECT_NE(written.find("# Wrenbay sample configuration"), std::string::npos);
    }
}

TEST_F(MainLoop, CtrlQEndsWithoutSavingOnlyWhenAnsweredYes) {
    struct Case {
        std::string answer;
        double delay;  // seconds after Ctrl+Q that the answer arrives
        bool quits;
    };
    const Case cases[] = {
        {"y", 0, true},       {"Y", 1, true},      {"n", 0, false},
        {"\x1b", 0.5, false}, {keyDown, 0, false}, {"y", 3.5, false},  // too late: the program runs on
    };
    for (const auto& [answer, delay, quits] : cases) {
        headlessReset();
        manager = std::make_unique<Manager>();
        start();
        const int presents = headlessPresentCount();
        const double now = clockSeconds();
        headlessQueueKey("\x11", now);
        headlessQueueKey(answer, now + delay);
        mainLoopPass(*manager);
        SCOPED_TRACE("answer " + answer + " after " + std::to_string(delay));
        EXPECT_EQ(manager->quit, quits);
        EXPECT_EQ(manager->exitStatus, 0);
        EXPECT_TRUE(configUnchanged());
        if (quits) {
            EXPECT_EQ(manager->messageLine, "Exit without saving configuration? Y/N");
            EXPECT_EQ(headlessPresentCount(), presents + 1);
        } else {
            EXPECT_EQ(manager->messageLine, "");
            EXPECT_EQ(headlessPresentCount(), presents + 2);  // the question, then the empty area
            // A late or refused answer stays a key for the next pass: an Esc
            // given as the answer was used up and ends nothing.
            for (int i = 0; i < 5; ++i) mainLoopPass(*manager);
            EXPECT_FALSE(manager->quit);
            EXPECT_TRUE(configUnchanged());
        }
    }
}

TEST_F(MainLoop, CtrlGWhoseAuthorFileCannotBeWrittenSaysSoAndKeepsIt) {
    start();
    CarEntry* target = nullptr;
    for (int i = 1; i <= manager->carLists[0].count && !target; ++i)
        if (!manager->carLists[0].cars[i].ccfFile.empty()) target = &manager->carLists[0].cars[i];
    ASSERT_NE(target, nullptr);
    target->selected = 0xFF;
    const fs::path file = fs::path(paneFolder(*manager, 0)) / target->ccfFile;
    const std::string before = readWhole(file);
    ASSERT_FALSE(before.empty());

    failWriteNumber(1);  // the write stops half-way, as on a full disk
    headlessQueueKey("\x07", clockSeconds());
    headlessQueueKeys("Nia Vell\r");
    mainLoopPass(*manager);
    failWriteNumber(0);
    EXPECT_EQ(manager->messageLine, "Could not write the author file of " + target->id);
    EXPECT_EQ(readWhole(file), before);
    EXPECT_TRUE(areaUpToDate(*manager, messageArea));
}

TEST_F(MainLoop, CtrlQAnsweredYesEndsTheProgramWithStatusZero) {
    headlessQueueKeys("\x11y\x1b");
    const std::string before = readWhole(root / "wrenbay.cfg");
    EXPECT_EQ(runManager(*manager), 0);
    EXPECT_EQ(readWhole(root / "wrenbay.cfg"), before);
    EXPECT_EQ(headlessQueuedKeys(), 1u);
}

TEST_F(MainLoop, CtrlGEditsTheAuthorOfTheOnlySelectedCar) {
    struct Case {
        int selectedLeft, selectedRight;
        int editedList;  // -1: none
    };
    const Case cases[] = {{1, 0, 0}, {2, 1, 1}, {0, 1, 1}, {2, 2, -1}, {0, 0, -1}};
    for (const auto& [left, right, edited] : cases) {
        headlessReset();
        manager = std::make_unique<Manager>();
        start();
        for (int i = 1; i <= left; ++i) manager->carLists[0].cars[i + 1].selected = 0xFF;
        for (int i = 1; i <= right; ++i) manager->carLists[1].cars[i + 4].selected = 0xFF;
        const CarEntry target = edited >= 0 ? manager->carLists[edited].cars[edited == 0 ? 2 : 5] : CarEntry{};
        const int presents = headlessPresentCount();
        SCOPED_TRACE(std::to_string(left) + " left, " + std::to_string(right) + " right");

        headlessQueueKey("\x07", clockSeconds());
        headlessQueueKeys("Nia Vell\r");
        mainLoopPass(*manager);
        if (edited < 0) {
            EXPECT_EQ(headlessQueuedKeys(), 9u);              // nothing was typed into an editor
            EXPECT_EQ(headlessPresentCount(), presents + 1);  // car pane 0 all the same
            continue;
        }
        EXPECT_EQ(headlessQueuedKeys(), 0u);
        const std::vector<std::string>& lines = headlessGridLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], ">" + target.author);
        EXPECT_EQ(manager->carLists[edited].cars[edited == 0 ? 2 : 5].author, "Nia Vell");
        // The prompt over car pane 0 is painted over, and the edited car's pane shows the new author.
        EXPECT_TRUE(areaUpToDate(*manager, 0));
        EXPECT_TRUE(areaUpToDate(*manager, 1));
        // The author file holds the new author: reading the pane again shows it.
        const PaneState pane = manager->panes[edited];
        loadPane(*manager, edited, pane.kind, pane.index);
        bool found = false;
        for (int i = 1; i <= manager->carLists[edited].count; ++i)
            if (manager->carLists[edited].cars[i].id == target.id) {
                found = true;
                EXPECT_EQ(manager->carLists[edited].cars[i].author, "Nia Vell");
            }
        EXPECT_TRUE(found);
    }
}

// The author line may run far past car pane 0 (a long author, a long typed
// line, one typed and rubbed out again): afterwards the whole screen shows
// what it showed before, but for car pane 0, which shows the new author.
TEST_F(MainLoop, CtrlGRepaintsEverythingTheEditorDrewOver) {
    const struct {
        const char* what;
        std::string oldAuthor, keys;
    } cases[] = {
        {"a short line", "Bo", "Nia\r"},
        {"a line over both panes", "", std::string(120, 'x') + "\r"},
        {"a line of two rows", "", std::string(200, 'x') + "\r"},
        {"a long line rubbed out", "", std::string(200, 'x') + std::string(190, '\b') + "\r"},
        {"a long author", std::string(300, 'a'), "Nia\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        headlessReset();
        manager = std::make_unique<Manager>();
        start();
        CarEntry& car = manager->carLists[0].cars[2];
        car.selected = 0xFF;
        car.author = c.oldAuthor;
        drawArea(*manager, 0, -1);
        const int width = screenWidth(), height = screenHeight();
        std::vector<Argb32> before;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) before.push_back(getPixel(nullptr, x, y));

        headlessQueueKey("\x07", clockSeconds());
        headlessQueueKeys(c.keys);
        mainLoopPass(*manager);
        ASSERT_EQ(headlessQueuedKeys(), 0u);
        EXPECT_TRUE(areaUpToDate(*manager, 0));
        const AreaRect pane0 = areaRect(*manager, 0);
        int differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool inPane0 = x >= pane0.left && x <= pane0.right && y >= pane0.top && y <= pane0.bottom;
                if (!inPane0 && getPixel(nullptr, x, y) != before[static_cast<std::size_t>(y) * width + x]) ++differing;
            }
        EXPECT_EQ(differing, 0) << "pixels outside car pane 0 left changed";
    }
}

TEST_F(MainLoop, PassOrderMouseThenKeyThenPendingAction) {
    // A drag of a garage car onto the game folder, released in the last
    // pass; with Esc read in that pass the program ends before the move.
    for (const bool escape : {false, true}) {
        headlessReset();
        manager = std::make_unique<Manager>();
        start();
        const int gameCars = manager->carLists[0].count, garageCars = manager->carLists[1].count;
        const MouseReading readings[] = {
            {500, 60, 0, 2},                     // right-click selects the first garage car
            {500, 60, 0, 0},  {500, 100, 0, 1},  // left button down in its list
            {200, 100, 0, 1},                    // dragged over the game folder
            {200, 100, 0, 0},                    // released: a drop
        };
        for (const MouseReading& reading : readings) headlessQueueMouse(reading);
        for (int pass = 0; pass < 5; ++pass) {
            if (pass == 4 && escape) headlessQueueKey("\x1b", clockSeconds());
            mainLoopPass(*manager);
        }
        SCOPED_TRACE(escape ? "with Esc" : "without Esc");
        EXPECT_EQ(manager->quit, escape);
        EXPECT_EQ(manager->pendingAction, actionDrop);
        EXPECT_EQ(manager->carLists[0].count, gameCars + (escape ? 0 : 1));
        EXPECT_EQ(manager->carLists[1].count, garageCars - (escape ? 0 : 1));
    }
}

TEST_F(MainLoop, EnterRunsTheCommandLine) {
    start();
    headlessQueueKey("\r");  // opens the command line
    headlessQueueKeys("select *a*");
    headlessQueueKey("\r");
    mainLoopPass(*manager);
    EXPECT_EQ(manager->messageLine, "Applied filter");
    const CarList& list = manager->carLists[0];
    for (int i = 1; i <= list.count; ++i)
        EXPECT_EQ(list.cars[i].selected != 0, lowerCase(list.cars[i].name).find('a') != std::string::npos)
            << list.cars[i].name;
}

TEST_F(MainLoop, CtrlFRendersTheFirstSelectedCarWithTheTypedPaintJob) {
    fs::create_directory(root / "icons");
    start();
    const CarList& list = manager->carLists[1];
    const fs::path icon = root / "icons" / (list.cars[2].id + ".tga");
    ASSERT_TRUE(fs::exists(icon));  // the first frame cached every shown car's icon
    fs::remove(icon);

    // No selection: nothing is rendered, and the digit stays unread.
    press({"\x06"});
    EXPECT_FALSE(fs::exists(icon));

    manager->carLists[1].cars[2].selected = 0xFF;
    manager->carLists[1].cars[5].selected = 0xFF;
    const double before = clockSeconds();
    headlessQueueKey("\x06", clockSeconds());
    headlessQueueKey("0", clockSeconds());  // "0" does not end the wait
    headlessQueueKey("x", clockSeconds());
    headlessQueueKey("3", clockSeconds() + 0.5);
    headlessQueueKey("q", clockSeconds() + 0.6);
    mainLoopPass(*manager);
    EXPECT_TRUE(fs::exists(icon));
    EXPECT_LT(clockSeconds() - before, 1.0);  // the digit ended the wait
    EXPECT_EQ(headlessQueuedKeys(), 1u);      // the key after the digit stays queued

    // Without a digit the wait gives up after a second.
    fs::remove(icon);
    headlessAdvanceClock(1);
    while (!pollKey().empty()) {
    }
    const double start = clockSeconds();
    const int polls = headlessKeyPolls();
    press({"\x06"});
    EXPECT_GT(clockSeconds() - start, 1.0);
    EXPECT_LT(clockSeconds() - start, 1.01);
    EXPECT_LE(headlessKeyPolls() - polls, 5) << "the digit wait waits between its polls";
    EXPECT_TRUE(fs::exists(icon));
}
