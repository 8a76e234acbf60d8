// Deleting cars through the junk garage or permanently, and removing table
// entries of the settings.
#include "manager/car_deletion.h"

#include <array>
#include <algorithm>
#include <string>
#include <vector>

#include "manager/car_guards.h"
#include "manager/car_list.h"
#include "manager/car_moves.h"
#include "manager/folder_scan.h"
#include "manager/load_pane.h"
#include "manager/question.h"
#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"

namespace {

// Table entries run from 1 to count, so slot 0 is never touched. Removing n = 1 of 3 copies entry
// 2 to 1 and entry 3 to 2, then makes the count 2. Slot 3 keeps its old contents, which lie past
// the count.
template <typename Entry, std::size_t N>
void removeFromTable(std::array<Entry, N>& table, std::uint8_t& count, int n) {
    if (n < 1 || n > count) return;
    // The second bound keeps table[i + 1] inside the array even when count is as large as N or
    // larger.
    for (int i = n; i < count && i + 1 < static_cast<int>(N); ++i) table[i] = table[i + 1];
    --count;
}

// Deletes the car's files; the number that could not be deleted.
int deleteCarFiles(const CarEntry& car, const std::string& folder) {
    // A failure does not stop the loop, so the remaining files are still tried.
    int failed = 0;
    for (int f = 1; f <= car.fileCount && f <= maxFilesPerCar; ++f)
        if (deleteFile(filePath(folder, car.files[f])) != 0) ++failed;
    return failed;
}

// The upper-cased ids of the selected cars that the junk garage already holds,
// separated by blanks.
std::string idsAlreadyIn(const CarList& list, const std::string& junkFolder, int& count) {
    // Only the list's id is lower-cased for the comparison, which relies on carIdsInFolder giving
    // lower-case ids.
    const std::vector<std::string> held = carIdsInFolder(junkFolder);
    std::string ids;
    count = 0;
    for (int i = 1; i <= list.count && i <= maxCarsPerList; ++i) {
        if (list.cars[i].selected == 0 || std::find(held.begin(), held.end(), lowerCase(list.cars[i].id)) == held.end())
            continue;
        ids += (ids.empty() ? "" : " ") + upperCase(list.cars[i].id);
        ++count;
    }
    return ids;
}

// Both questions of deleteCars end here when they are declined, before any file has been touched.
void cancel(Manager& manager) {
    manager.messageLine = "Cancelled deletion";
    drawArea(manager, messageArea, -1);
}

}  // namespace

// 0 can stand for "none" because garages are numbered from 1.
int junkGarage(const Settings& settings) {
    for (int g = 1; g <= settings.garageCount && g <= maxGarages; ++g)
        if (lowerCase(settings.garages[g].name).starts_with("junk")) return g;
    return 0;
}

// The "\\n" is a backslash and an n in the string, not a line feed; the other message texts mark
// their line breaks the same way.
std::string deletionQuestion(int count) {
    return std::to_string(count) + " cars will be deleted!\\nPress Y to confirm or N to cancel";
}

std::string junkReplaceQuestion(int count, const std::string& junkName, const std::string& ids) {
    return std::to_string(count) + " cars in " + junkName + " would be replaced: " + ids +
           "!\\nPress Y to confirm or N to cancel";
}

// Guards and questions come first, then the file work, then one message and a reload of both
// panes. force skips only the default-car refusal; the questions are still asked.
void deleteCars(Manager& manager, int pane, std::uint8_t force) {
    if (pane < 0 || pane > 1) return;
    const Settings& s = manager.settings;
    const int junk = junkGarage(s);
    const int selected = countSelected(manager, pane);
    if (selected == 0) return;

    const PaneState& state = manager.panes[pane];
    const CarList& list = manager.carLists[pane];
    if (force == 0 && refused(manager, defaultCarRefusal(manager, pane, DefaultCarUse::removing))) return;
    const std::string folder = paneFolder(manager, pane);
    // The junk garage's folder under another entry is the junk garage too.
    const bool permanent = junk == 0 || (state.kind == garageKind && state.index == junk) ||
                           sameFile(folder, s.garages[junk].path);
    if (permanent && !askQuestion(manager, deletionQuestion(selected))) return cancel(manager);
    const std::string junkFolder = permanent ? "" : s.garages[junk].path;
    if (!permanent) {
        int replaced = 0;
        const std::string ids = idsAlreadyIn(list, junkFolder, replaced);
        if (replaced != 0 && !askQuestion(manager, junkReplaceQuestion(replaced, s.garages[junk].name, ids)))
            return cancel(manager);
    }

    MoveReport report;
    // The moves hold pointers into the pane's car list, so moveCarFiles must run before loadPane
    // fills that list again.
    std::vector<CarMove> cars;
    for (int i = 1; i <= list.count && i <= maxCarsPerList; ++i) {
        if (list.cars[i].selected == 0) continue;
        if (!permanent) {
            cars.push_back(CarMove{&list.cars[i], folder, junkFolder});
        } else if (const int failed = deleteCarFiles(list.cars[i], folder); failed != 0) {
            report.notDeleted += failed;
        } else {
            ++report.carsMoved;
        }
    }
    // In the junk case the loop only gathered the cars, so the report comes whole from
    // moveCarFiles.
    if (!permanent) report = moveCarFiles(cars);
    manager.messageLine = std::to_string(report.carsMoved) + " cars " +
                          (permanent ? std::string("permanently deleted") : "moved to " + s.garages[junk].name);
    manager.messageLine += moveFailuresText(manager.messageLine, report);
    loadPane(manager, pane, manager.panes[pane].kind, manager.panes[pane].index);
    // The other pane may show the junk garage or the same folder, so its list can be out of date
    // too.
    loadPane(manager, 1 - pane, manager.panes[1 - pane].kind, manager.panes[1 - pane].index);
    drawArea(manager, carPane0Area, -1);
    drawArea(manager, carPane1Area, -1);
    drawArea(manager, messageArea, -1);
}

// Only the settings in memory change, and nothing is saved here. Later entries drop by one number,
// and an index held elsewhere, such as a pane's, is not adjusted.
void removeListEntry(Manager& manager, int kind, int n) {
    Settings& s = manager.settings;
    if (kind == garageKind) removeFromTable(s.garages, s.garageCount, n);
    else if (kind == groupKind) removeFromTable(s.groups, s.groupCount, n);
    else if (kind == -1 || kind == repositoryKind) removeFromTable(s.repositories, s.repositoryCount, n);
}
