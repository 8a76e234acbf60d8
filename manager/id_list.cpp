// Car lists from comma-separated id texts: each id looked up in the game folder
// and then the garages, its files listed from the folder that holds it.
#include "manager/id_list.h"

#include <string>

#include "manager/car_author.h"
#include "manager/car_list.h"
#include "manager/folder_scan.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"

namespace {

std::string withoutLeadingBlanks(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

// Looks for the car's resource file in folder; on a hit the car takes it.
bool findInFolder(CarEntry& car, const std::string& folder, int location) {
    // An unset folder holds no cars (and must not turn into the root).
    if (folder.empty()) return false;
    const std::string wanted = "car" + car.id + ".res";
    for (std::string e = firstFolderEntry(folder + "\\*.*", 33); !e.empty(); e = nextFolderEntry()) {
        if (lowerCase(e) != wanted) continue;
        car.location = static_cast<std::int16_t>(location);
        car.name = readCarName(folder + "\\" + e);
        car.fileCount = 1;
        car.files[1] = e;
        car.resFile = e;
        return true;
    }
    return false;
}

void addFile(CarEntry& car, const std::string& e) {
    if (car.fileCount < maxFilesPerCar) car.files[++car.fileCount] = e;
}

void listCarFiles(CarEntry& car, const std::string& folder) {
    const std::string& id = car.id;
    const std::string shape = "st" + id + ".3sh";
    const std::string author = "car" + id + ".ccf";
    const std::string others[] = {"st" + id + ".p3s", "stda" + id + ".vsh", "stdb" + id + ".vsh",
                                  "stda" + id + ".pvs", "stdb" + id + ".pvs"};
    for (std::string e = firstFolderEntry(folder + "\\*.*", 33); !e.empty(); e = nextFolderEntry()) {
        const std::string n = lowerCase(e);
        if (n == shape) {
            addFile(car, e);
            car.shapeFile = e;
        } else if (n == author) {
            addFile(car, e);
            car.ccfFile = e;
        } else {
            for (const std::string& other : others) {
                if (n == other) {
                    addFile(car, e);
                    break;
                }
            }
        }
    }
}

}  // namespace

void loadIdList(Manager& manager, int pane, std::string_view idText) {
    CarList& list = manager.carLists[pane & 1];
    const Settings& settings = manager.settings;
    list.count = 0;
    bool overflow = false;
    std::string rest(idText);
    while (!trimBlanks(rest).empty()) {
        std::string piece;
        const std::size_t comma = rest.find(',');
        if (comma != std::string::npos) {
            piece = lowerCase(trimBlanks(std::string_view(rest).substr(0, comma)));
            rest = withoutLeadingBlanks(std::string_view(rest).substr(comma + 1));
        } else {
            piece = lowerCase(trimBlanks(rest));
            rest.clear();
        }
        if (piece.size() != 4) continue;
        if (list.count >= maxCarsPerList) {
            overflow = true;
            continue;
        }
        CarEntry& car = list.cars[++list.count];
        initCarEntry(car);
        car.id = piece;
        car.name = unknownCarName;
        car.location = notFoundLocation;
        if (findInFolder(car, settings.gameFolder, gameFolderLocation)) continue;
        for (int g = 1; g <= settings.garageCount && g <= maxGarages; ++g)
            if (findInFolder(car, settings.garages[g].path, g)) break;
    }
    for (int i = 1; i <= list.count; ++i) {
        CarEntry& car = list.cars[i];
        if (car.location < 0) continue;
        listCarFiles(car, carFolder(manager, car.location));
    }
    if (overflow) manager.messageLine = tooManyCarsMessage;
}
