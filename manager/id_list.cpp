// Car lists from comma-separated id texts: each id looked up in the game folder
// and then the garages, its files listed from the folder that holds it.
#include "manager/id_list.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "manager/car_author.h"
#include "manager/car_list.h"
#include "manager/car_name.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"

namespace {

// One folder's listing, made at most once per load and looked up by the
// lower-cased name; every name keeps its place in the listing order.
struct FolderIndex {
    bool listed = false;
    std::vector<std::string> names;
    std::unordered_map<std::string, std::vector<std::size_t>> byLowerName;
};

// The listings of the game folder (0) and the garages (1..10) for one load.
struct FolderIndexes {
    std::array<FolderIndex, maxGarages + 1> folders;

    const FolderIndex& of(const Manager& manager, int location) {
        FolderIndex& index = folders[static_cast<std::size_t>(location)];
        if (index.listed) return index;
        index.listed = true;
        const std::string folder = carFolder(manager, location);
        // An unset folder holds no cars (and must not turn into the root).
        if (folder.empty()) return index;
        for (std::string e = firstFolderEntry(folder + "\\*.*", listPlainAndReadOnly); !e.empty();
             e = nextFolderEntry()) {
            index.byLowerName[lowerCase(e)].push_back(index.names.size());
            index.names.push_back(e);
        }
        return index;
    }
};

std::string_view withoutLeadingBlanks(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view withoutBlanks(std::string_view text) {
    text = withoutLeadingBlanks(text);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Looks for the car's resource file in one folder; on a hit the car takes it.
bool findInFolder(const Manager& manager, FolderIndexes& indexes, CarEntry& car, int location) {
    const FolderIndex& index = indexes.of(manager, location);
    const auto found = index.byLowerName.find("car" + car.id + ".res");
    if (found == index.byLowerName.end()) return false;
    const std::string& e = index.names[found->second.front()];
    car.location = static_cast<std::int16_t>(location);
    car.name = readCarName(carFolder(manager, location) + "\\" + e);
    car.fileCount = 1;
    car.files[1] = e;
    car.resFile = e;
    return true;
}

enum class Role { shape, author, other };

// Adds the car's other files in listing order, each name formed from its id.
void listCarFiles(const Manager& manager, FolderIndexes& indexes, CarEntry& car) {
    const FolderIndex& index = indexes.of(manager, car.location);
    const std::string& id = car.id;
    const std::pair<std::string, Role> wanted[] = {
        {"st" + id + ".3sh", Role::shape},   {"car" + id + ".ccf", Role::author}, {"st" + id + ".p3s", Role::other},
        {"stda" + id + ".vsh", Role::other}, {"stdb" + id + ".vsh", Role::other}, {"stda" + id + ".pvs", Role::other},
        {"stdb" + id + ".pvs", Role::other}};
    std::vector<std::pair<std::size_t, Role>> hits;
    for (const auto& [name, role] : wanted) {
        const auto found = index.byLowerName.find(name);
        if (found == index.byLowerName.end()) continue;
        for (std::size_t at : found->second) hits.emplace_back(at, role);
    }
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, role] : hits) {
        const std::string& e = index.names[at];
        if (car.fileCount < maxFilesPerCar) car.files[++car.fileCount] = e;
        if (role == Role::shape) car.shapeFile = e;
        if (role == Role::author) car.ccfFile = e;
    }
}

}  // namespace

void loadIdList(Manager& manager, int pane, std::string_view idText) {
    CarList& list = manager.carLists[pane & 1];
    const Settings& settings = manager.settings;
    list.count = 0;
    int leftOut = 0;
    FolderIndexes indexes;
    // A view that only moves forward: every byte of the text is looked at a
    // bounded number of times, however many commas the line holds.
    std::string_view rest = withoutLeadingBlanks(idText);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view piece = withoutBlanks(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : withoutLeadingBlanks(rest.substr(comma + 1));
        if (piece.size() != 4) continue;
        if (list.count >= maxCarsPerList) {
            ++leftOut;
            continue;
        }
        CarEntry& car = list.cars[++list.count];
        initCarEntry(car);
        car.id = lowerCase(piece);
        car.name = unknownCarName;
        car.location = notFoundLocation;
        if (findInFolder(manager, indexes, car, gameFolderLocation)) continue;
        for (int g = 1; g <= settings.garageCount && g <= maxGarages; ++g)
            if (findInFolder(manager, indexes, car, g)) break;
    }
    for (int i = 1; i <= list.count; ++i) {
        CarEntry& car = list.cars[i];
        if (car.location >= 0) listCarFiles(manager, indexes, car);
    }
    if (leftOut > 0) manager.messageLine = tooManyCarsMessage(list.count + leftOut);
}
