// Start-up, the main-loop pass and the key dispatch of the car manager.
#include "manager/main_loop.h"

#include "manager/car_author.h"
#include "manager/car_list.h"
#include "manager/command_line.h"
#include "manager/icon_cache.h"
#include "manager/load_pane.h"
#include "manager/mouse.h"
#include "manager/pending_actions.h"
#include "manager/question.h"
#include "manager/repository_fetch.h"
#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "manager/settings.h"
#include "manager/startup_folders.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"

namespace {

constexpr double digitWaitSeconds = 1.0;

// Opens the screen at the configured size, else at the default size; the
// configured numbers stay in settings either way.
bool openManagerScreen(const Settings& settings) {
    if (settings.screenWidth > 0 && settings.screenHeight > 0 &&
        openScreen(settings.screenWidth, settings.screenHeight))
        return true;
    return openScreen(defaultScreenWidth, defaultScreenHeight);
}

int firstSelectedIn(const CarList& list) {
    for (int i = 1; i <= list.count; ++i)
        if (list.cars[i].selected != 0) return i;
    return 0;
}

void scroll(Manager& manager, int step) {
    PaneState& pane = manager.panes[manager.activePane];
    const int count = manager.carLists[manager.activePane].count;
    if (step < 0 && pane.topRow > 1) {
        --pane.topRow;
    } else if (step > 0 && pane.topRow < count) {
        ++pane.topRow;
    } else {
        return;
    }
    drawArea(manager, manager.activePane, -1);
}

void toggleSort(Manager& manager) {
    manager.sortById = static_cast<std::uint8_t>(1 - manager.sortById);
    for (int pane = 0; pane < 2; ++pane) {
        const PaneState state = manager.panes[pane];
        loadPane(manager, pane, state.kind, state.index);
    }
    manager.messageLine = std::string("Sorting car lists by car ") + (manager.sortById != 0 ? "ID" : "name");
    drawArea(manager, carPane0Area, -1);
    drawArea(manager, carPane1Area, -1);
    drawArea(manager, messageArea, -1);
}

void quitWithoutSaving(Manager& manager) {
    if (askQuestion(manager, "Exit without saving configuration? Y/N")) {
        manager.quit = true;
        manager.exitStatus = 0;
        return;
    }
    manager.messageLine.clear();
    drawArea(manager, messageArea, -1);
}

void saveAndQuit(Manager& manager) {
    saveSettings(manager);
    manager.quit = true;
    manager.exitStatus = 0;
}

bool overlaps(const AreaRect& area, const TextGridArea& text) {
    return area.left <= text.right && text.left <= area.right && area.top <= text.bottom && text.top <= area.bottom;
}

// The author line is typed over the top-left corner of car pane 0; a long
// one runs on over the other areas and the gaps between them.
void editAuthor(Manager& manager) {
    int list = -1;
    if (countSelected(manager, 0) == 1) list = 0;
    else if (countSelected(manager, 1) == 1) list = 1;
    TextGridArea typed;
    bool messageChanged = false;
    if (list >= 0) {
        CarEntry& car = manager.carLists[list].cars[firstSelectedIn(manager.carLists[list])];
        locateCursor(1, 1);
        printText(">" + car.author, true);
        car.author = lineInput("");
        typed = textGridWritten();
        if (!writeCarAuthor(manager, car)) {
            manager.messageLine = authorsNotWrittenMessage({car.id});
            messageChanged = true;
        }
    }
    lockScreen();
    if (typed.right >= typed.left) fillBox(nullptr, typed.left, typed.top, typed.right, typed.bottom, screenBackground);
    drawArea(manager, carPane0Area, -1);
    for (int area = carPane1Area; area <= messageArea; ++area)
        if ((area == carPane1Area && list == 1) || (area == messageArea && messageChanged) ||
            overlaps(areaRect(manager, area), typed))
            drawArea(manager, area, -1);
    unlockScreen();
}

}  // namespace

bool startManager(Manager& manager) {
    if (!locateFolders(manager)) return false;
    loadSettings(manager);
    if (!checkGameAndGarage(manager)) return false;

    if (!openManagerScreen(manager.settings)) {
        // Without a screen the loop could never read Esc; end as at start-up.
        printText("Could not open the screen", true);
        return false;
    }
    setTextGrid(screenWidth() / 8, screenHeight() / 16);
    setCaption(programCaption);

    loadPane(manager, 0, gameFolderKind, 0);
    if (manager.settings.garageCount != 0) loadPane(manager, 1, garageKind, 1);
    else loadPane(manager, 1, gameFolderKind, 0);

    // A note from loading (a list cut at its capacity) stays below the welcome.
    const std::string loadNote = manager.messageLine;
    manager.messageLine = welcomeText;
    if (!loadNote.empty()) manager.messageLine += "\\n" + loadNote;

    for (int area = carPane0Area; area <= messageArea; ++area) drawArea(manager, area, -1);
    updateListsAtStart(manager);
    return true;
}

// The paint job typed within a second after Ctrl+F, 1 when none is.
int waitPaintJobDigit() {
    const double start = clockSeconds();
    while (true) {
        const double now = clockSeconds();
        const long long digit = readWholeNumber(pollKey());
        if (digit != 0) return static_cast<int>(digit);
        if (now - start > digitWaitSeconds) return 1;
        // Until a key comes or the poll that ends the wait is due.
        waitForKey(msUntil(start + digitWaitSeconds) + 1);
    }
}

// Ctrl+F: renders the first selected car afresh with a typed paint job.
void renderPaintJob(Manager& manager) {
    const int list = listWithSelection(manager);
    if (list < 0) return;
    const CarEntry& car = manager.carLists[list].cars[firstSelectedIn(manager.carLists[list])];
    const int paintJob = waitPaintJobDigit();
    if (ImageBuffer* icon = carIcon(manager, car, 0xFF, static_cast<std::int8_t>(paintJob))) destroyImage(icon);
    drawArea(manager, list, -1);
}

void dispatchKey(Manager& manager, const std::string& key) {
    if (key == keys::up) {
        scroll(manager, -1);
    } else if (key == keys::down) {
        scroll(manager, 1);
    } else if (key == keys::del) {
        manager.pendingAction = actionDelete;
    } else if (key == keys::closeButton || key == keys::escape) {
        saveAndQuit(manager);
    } else if (key == keys::tab) {
        manager.activePane = static_cast<std::uint8_t>(1 - manager.activePane);
        drawArea(manager, carPane0Area, -1);
        drawArea(manager, carPane1Area, -1);
    } else if (key == keys::ctrlA) {
        manager.pendingAction = actionSelectAll;
    } else if (key == keys::ctrlD) {
        manager.pendingAction = actionDeleteEntry;
    } else if (key == keys::ctrlS) {
        toggleSort(manager);
    } else if (key == keys::ctrlQ) {
        quitWithoutSaving(manager);
    } else if (key == keys::ctrlG) {
        editAuthor(manager);
    } else if (key == keys::ctrlF) {
        renderPaintJob(manager);
    } else if (key == keys::enter) {
        commandPrompt(manager);
    }
}

void mainLoopPass(Manager& manager) {
    // A pass without input changes nothing, so an idle program waits in the
    // system's event wait; the 1-ms sleep keeps passes at most one a millisecond.
    waitForInput(-1);
    sleepMs(1);
    manager.pendingAction = actionNone;
    handleMouse(manager);
    dispatchKey(manager, pollKey());
    if (manager.quit) return;
    dispatchPendingAction(manager);
}

int runManager(Manager& manager) {
    if (!startManager(manager)) {
        manager.exitStatus = 1;
        return 1;
    }
    while (!manager.quit) mainLoopPass(manager);
    return manager.exitStatus;
}
