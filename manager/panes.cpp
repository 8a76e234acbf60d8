// Which car pane an operation acts on, and the folder a car pane shows.
#include "manager/manager.h"

namespace {

bool listHasSelection(const CarList& list) {
    for (int i = 1; i <= list.count && i <= maxCarsPerList; ++i)
        if (list.cars[i].selected != 0) return true;
    return false;
}

}  // namespace

int destinationPane(const Manager& manager) {
    return listHasSelection(manager.carLists[0]) ? 1 : 0;
}

int sourcePane(const Manager& manager) {
    return 1 - destinationPane(manager);
}

std::string paneFolder(const Manager& manager, int pane) {
    const PaneState& state = manager.panes[pane];
    if (state.kind == gameFolderKind) return manager.settings.gameFolder;
    if (state.kind == garageKind && state.index >= 1 && state.index <= manager.settings.garageCount &&
        state.index <= maxGarages)
        return manager.settings.garages[state.index].path;
    return "";
}

bool isFolderPane(const Manager& manager, int pane) {
    const std::uint8_t kind = manager.panes[pane].kind;
    return kind == gameFolderKind || kind == garageKind;
}
