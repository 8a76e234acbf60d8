// Moves between folder panes and from group or id-list panes, with their
// guards; a copy onto itself or a failed copy never loses a source file.
#include "manager/car_moves.h"

#include "manager/car_author.h"
#include "manager/car_list.h"
#include "manager/folder_scan.h"
#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"

namespace {

constexpr const char* overwriteMessage = "Some cars would be overwritten!\\nUse SHIFT to force";
constexpr const char* overflowMessage = "This would overflow Stunts directory!\\nUse SHIFT to force";
constexpr const char* sameFolderMessage = "Source and destination are the same!";

// Lower-case ids each followed by "/"; "/" never occurs in an id, so a
// substring match never spans two entries.
std::string idText(const CarList& list, bool selectedOnly) {
    std::string text;
    for (int i = 1; i <= list.count && i <= maxCarsPerList; ++i)
        if (!selectedOnly || list.cars[i].selected != 0) text += lowerCase(list.cars[i].id) + "/";
    return text;
}

bool occursIn(const CarEntry& car, const std::string& text) {
    return text.find(lowerCase(car.id)) != std::string::npos;
}

void refuse(Manager& manager, const char* message) {
    manager.messageLine = message;
    drawArea(manager, messageArea, -1);
}


void reloadAndRedrawPanes(Manager& manager) {
    for (int pane = 0; pane <= 1; ++pane)
        loadPane(manager, pane, manager.panes[pane].kind, manager.panes[pane].index);
    drawArea(manager, carPane0Area, -1);
    drawArea(manager, carPane1Area, -1);
}

bool overflowsGameFolder(const Manager& manager, int destination, int source) {
    return manager.panes[destination].kind == gameFolderKind &&
           manager.carLists[destination].count + countSelected(manager, source) > maxGameFolderCars;
}

}  // namespace

std::string filePath(const std::string& folder, const std::string& name) {
    return folder + "\\" + name;
}

int moveCarFiles(const CarEntry& car, const std::string& fromFolder, const std::string& toFolder) {
    // A folder left empty (a garage without a path) would put "\" + name at
    // the root, where no pane shows the files again: those copies fail.
    const int count = car.fileCount < maxFilesPerCar ? car.fileCount : maxFilesPerCar;
    if (fromFolder.empty() || toFolder.empty()) return count;
    int failed = 0;
    for (int f = 1; f <= count; ++f)
        if (!moveOneFile(filePath(fromFolder, car.files[f]), filePath(toFolder, car.files[f]))) ++failed;
    return failed;
}

bool moveOneFile(const std::string& sourcePath, const std::string& targetPath) {
    // One file under two spellings: a copy would truncate it and the delete
    // would then remove the only copy.
    if (sameFile(sourcePath, targetPath)) return true;
    if (copyFile(sourcePath, targetPath) != 0) return false;
    deleteFile(sourcePath);
    return true;
}

std::string failedCopiesText(const std::string& message, int failed) {
    if (failed == 0) return "";
    // A message that already ends a sentence gets no second full stop.
    const char* separator = !message.empty() && message.back() == '.' ? " " : ". ";
    return separator + std::to_string(failed) + " files could not be copied";
}

void moveCars(Manager& manager, std::uint8_t force) {
    const int destination = destinationPane(manager);
    const int source = 1 - destination;
    const CarList& from = manager.carLists[source];
    const std::string sourceIds = idText(from, true);
    const bool forced = force != 0;

    if (!forced) {
        const CarList& to = manager.carLists[destination];
        for (int i = 1; i <= to.count && i <= maxCarsPerList; ++i)
            if (occursIn(to.cars[i], sourceIds)) return refuse(manager, overwriteMessage);
        if (overflowsGameFolder(manager, destination, source)) return refuse(manager, overflowMessage);
        if (manager.panes[source].kind == gameFolderKind) {
            const std::string defaultCar = lowerCase(manager.settings.defaultCar);
            for (int i = 1; i <= from.count && i <= maxCarsPerList; ++i) {
                if (from.cars[i].selected == 0 || lowerCase(from.cars[i].id) != defaultCar) continue;
                manager.messageLine = "Moving " + upperCase(manager.settings.defaultCar) +
                                      " would break Stunts!\\nUse SHIFT to force";
                drawArea(manager, messageArea, -1);
                return;
            }
        }
    }
    const std::string fromFolder = paneFolder(manager, source);
    const std::string toFolder = paneFolder(manager, destination);
    if (fromFolder == toFolder) return refuse(manager, sameFolderMessage);

    int moved = 0, failed = 0;
    for (int i = 1; i <= from.count && i <= maxCarsPerList; ++i) {
        if (from.cars[i].selected == 0) continue;
        failed += moveCarFiles(from.cars[i], fromFolder, toFolder);
        ++moved;
    }
    reloadAndRedrawPanes(manager);
    manager.messageLine = std::to_string(moved) + " cars moved";
    manager.messageLine += failedCopiesText(manager.messageLine, failed);
    drawArea(manager, messageArea, -1);
}

void moveGroupCars(Manager& manager, std::uint8_t force) {
    const int destination = destinationPane(manager);
    const int source = 1 - destination;
    const std::string destinationIds = idText(manager.carLists[destination], false);
    if (force == 0 && overflowsGameFolder(manager, destination, source)) return refuse(manager, overflowMessage);

    const std::string toFolder = paneFolder(manager, destination);
    const CarList& from = manager.carLists[source];
    int moved = 0, skipped = 0, failed = 0;
    for (int i = 1; i <= from.count && i <= maxCarsPerList; ++i) {
        const CarEntry& car = from.cars[i];
        if (car.selected == 0) continue;
        const std::string fromFolder = occursIn(car, destinationIds) ? "" : carFolder(manager, car.location);
        if (fromFolder.empty()) {
            ++skipped;
            continue;
        }
        failed += moveCarFiles(car, fromFolder, toFolder);
        ++moved;
    }
    reloadAndRedrawPanes(manager);
    manager.messageLine = std::to_string(moved) + " cars moved";
    if (skipped != 0) manager.messageLine += ". " + std::to_string(skipped) + " skipped.";
    manager.messageLine += failedCopiesText(manager.messageLine, failed);
    drawArea(manager, messageArea, -1);
}
