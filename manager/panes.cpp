// Which car pane an operation acts on, and the folder a car pane or a car's
// location stands for.
#include "manager/manager.h"

namespace {

bool listHasSelection(const CarList& list) {
    for (int i = 1; i <= list.count && i <= maxCarsPerList; ++i)
        if (list.cars[i].selected != 0) return true;
    return false;
}

}  // namespace

int listWithSelection(const Manager& manager) {
    // List 0 wins if both lists hold a selection.
    for (int list = 0; list <= 1; ++list)
        if (listHasSelection(manager.carLists[list])) return list;
    return -1;
}

// No selection (-1) and a selection in list 1 both give pane 0.
int destinationPane(const Manager& manager) { return listWithSelection(manager) == 0 ? 1 : 0; }

int sourcePane(const Manager& manager) { return 1 - destinationPane(manager); }

std::string carFolder(const Manager& manager, int location) {
    const Settings& settings = manager.settings;
    if (location == gameFolderLocation) return settings.gameFolder;
    // garageCount limits the index to configured garages, maxGarages to the array itself.
    // Repository locations and notFoundLocation are negative and fall through to the empty text.
    if (location >= 1 && location <= settings.garageCount && location <= maxGarages)
        return settings.garages[location].path;
    return "";
}

int folderListLocation(int kind, int index) {
    if (kind == gameFolderKind) return gameFolderLocation;
    // Index 0 must not pass through as a location, since 0 means the game folder.
    return index >= 1 ? index : notFoundLocation;
}

std::string paneFolder(const Manager& manager, int pane) {
    const PaneState& state = manager.panes[pane];
    // Needed before the call below, because folderListLocation treats any kind but the game folder
    // as a garage: group 3 would otherwise yield the path of garage 3.
    if (!isFolderPane(manager, pane)) return "";
    return carFolder(manager, folderListLocation(state.kind, state.index));
}

bool isFolderPane(const Manager& manager, int pane) {
    const std::uint8_t kind = manager.panes[pane].kind;
    return kind == gameFolderKind || kind == garageKind;
}
