// Moves between folder panes and from group or id-list panes, with their
// guards; one batch of file moves per operation, in which a copy onto itself or
// a failed copy never loses a source file.
#include "manager/car_moves.h"

#include "manager/car_author.h"
#include "manager/car_guards.h"
#include "manager/car_list.h"
#include "manager/load_pane.h"
#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"

namespace {

constexpr const char* sameFolderMessage = "Source and destination are the same!";

void reloadAndRedrawPanes(Manager& manager) {
    for (int pane = 0; pane <= 1; ++pane) loadPane(manager, pane, manager.panes[pane].kind, manager.panes[pane].index);
    drawArea(manager, carPane0Area, -1);
    drawArea(manager, carPane1Area, -1);
}

// Two names that differ only in letter case would land on one file.
bool namesCollide(const CarEntry& car, int count) {
    for (int f = 1; f <= count; ++f)
        for (int g = f + 1; g <= count; ++g)
            if (equalsIgnoringCase(car.files[f], car.files[g])) return true;
    return false;
}

}  // namespace

std::string filePath(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

MoveReport moveCarFiles(const std::vector<CarMove>& cars) {
    MoveReport report;
    std::vector<FileMove> files;
    // Per car, where its files lie in `files`; a car that stays whole has none.
    struct Span {
        std::size_t first = 0, end = 0;
        bool kept = false;
    };
    std::vector<Span> spans;
    for (const CarMove& move : cars) {
        const CarEntry& car = *move.car;
        const int count = car.fileCount < maxFilesPerCar ? car.fileCount : maxFilesPerCar;
        // A folder left empty (a garage without a path) would put "\" + name at
        // the root, where no pane shows the files again.
        if (move.fromFolder.empty() || move.toFolder.empty() || namesCollide(car, count)) {
            report.notCopied += count;
            spans.push_back(Span{0, 0, true});
            continue;
        }
        spans.push_back(Span{files.size(), files.size() + static_cast<std::size_t>(count), false});
        for (int f = 1; f <= count; ++f)
            files.push_back(FileMove{filePath(move.fromFolder, car.files[f]), filePath(move.toFolder, car.files[f])});
    }
    moveFiles(files);

    for (std::size_t c = 0; c < cars.size(); ++c) {
        if (spans[c].kept) continue;
        bool whole = true;
        for (std::size_t f = spans[c].first; f < spans[c].end; ++f) {
            if (files[f].outcome == MoveOutcome::moved) continue;
            whole = false;
            ++(files[f].outcome == MoveOutcome::notDeleted ? report.notDeleted : report.notCopied);
        }
        if (whole) ++report.carsMoved;
    }
    return report;
}

std::string moveFailuresText(const std::string& message, const MoveReport& report) {
    std::string text;
    const auto append = [&](int count, const char* what) {
        if (count == 0) return;
        // A message that already ends a sentence gets no second full stop.
        const std::string sentence = message + text;
        text += (!sentence.empty() && sentence.back() == '.' ? " " : ". ") + std::to_string(count) + what;
    };
    append(report.notCopied, " files could not be copied");
    append(report.notDeleted, " files could not be deleted");
    return text;
}

void moveCars(Manager& manager, std::uint8_t force) {
    const int destination = destinationPane(manager);
    const int source = 1 - destination;
    const CarList& from = manager.carLists[source];
    if (force == 0 && (refused(manager, overwriteRefusal(manager, source, destination)) ||
                       refused(manager, overflowRefusal(manager, source, destination)) ||
                       refused(manager, defaultCarRefusal(manager, source, DefaultCarUse::moving))))
        return;
    const std::string fromFolder = paneFolder(manager, source);
    const std::string toFolder = paneFolder(manager, destination);
    if (fromFolder == toFolder) {
        refused(manager, sameFolderMessage);
        return;
    }

    std::vector<CarMove> cars;
    for (int i = 1; i <= from.count && i <= maxCarsPerList; ++i)
        if (from.cars[i].selected != 0) cars.push_back(CarMove{&from.cars[i], fromFolder, toFolder});
    const MoveReport report = moveCarFiles(cars);
    reloadAndRedrawPanes(manager);
    manager.messageLine = std::to_string(report.carsMoved) + " cars moved";
    manager.messageLine += moveFailuresText(manager.messageLine, report);
    drawArea(manager, messageArea, -1);
}

void moveGroupCars(Manager& manager, std::uint8_t force) {
    const int destination = destinationPane(manager);
    const int source = 1 - destination;
    std::string destinationIds = idText(manager.carLists[destination], false);
    if (force == 0 && refused(manager, overflowRefusal(manager, source, destination))) return;

    const std::string toFolder = paneFolder(manager, destination);
    const CarList& from = manager.carLists[source];
    int skipped = 0;
    std::vector<CarMove> cars;
    for (int i = 1; i <= from.count && i <= maxCarsPerList; ++i) {
        const CarEntry& car = from.cars[i];
        if (car.selected == 0) continue;
        const std::string fromFolder = occursIn(car, destinationIds) ? "" : carFolder(manager, car.location);
        if (fromFolder.empty()) {
            ++skipped;
            continue;
        }
        // A list that names the car twice: its second row is the car already on its way.
        destinationIds += lowerCase(car.id) + "/";
        cars.push_back(CarMove{&car, fromFolder, toFolder});
    }
    const MoveReport report = moveCarFiles(cars);
    reloadAndRedrawPanes(manager);
    manager.messageLine = std::to_string(report.carsMoved) + " cars moved";
    if (skipped != 0) manager.messageLine += ". " + std::to_string(skipped) + " skipped.";
    manager.messageLine += moveFailuresText(manager.messageLine, report);
    drawArea(manager, messageArea, -1);
}
