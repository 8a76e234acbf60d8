// Filling a car pane from the list its kind and index name: the folder scan,
// a group's or repository's id list, or a repository's sectioned list.
#include "manager/load_pane.h"

#include <optional>

#include "manager/car_author.h"
#include "manager/car_list.h"
#include "manager/folder_scan.h"
#include "manager/id_list.h"
#include "manager/repository_list.h"

void loadPane(Manager& manager, int pane, int kind, int index) {
    pane &= 1;
    const int code = kind & 0xFF;  // -1 arrives for the repository as well
    const int entry = index & 0xFF;
    Settings& settings = manager.settings;
    PaneState& state = manager.panes[pane];
    CarList& list = manager.carLists[pane];

    switch (code) {
        case gameFolderKind:
            state = PaneState{gameFolderTitle, gameFolderKind, 0, 1};
            scanCarFolder(manager, pane, settings.gameFolder, gameFolderLocation);
            break;
        case garageKind:
            if (entry < 1 || entry > settings.garageCount || entry > maxGarages) return;
            state = PaneState{settings.garages[entry].name, garageKind, static_cast<std::int16_t>(entry), 1};
            scanCarFolder(manager, pane, settings.garages[entry].path, entry);
            break;
        case groupKind:
            if (entry < 1 || entry > settings.groupCount || entry > maxGroups) return;
            state = PaneState{settings.groups[entry].name, groupKind, static_cast<std::int16_t>(entry), 1};
            loadIdList(manager, pane, settings.groups[entry].ids);
            break;
        case repositoryKind: {
            // Only the table's bounds are checked here; callers pass existing entries.
            if (entry < 1 || entry > maxRepositories) return;
            const std::optional<RepositoryListFile> file = openRepositoryList(manager, entry);
            if (!file) return;
            state = PaneState{settings.repositories[entry].name, repositoryKind, static_cast<std::int16_t>(entry), 1};
            if (file->form == RepositoryListForm::sectioned) readRepositoryList(manager, pane, file->path, entry);
            else loadIdList(manager, pane, file->idText);
            break;
        }
        default: return;
    }

    // A folder scan has read its authors already, relative to its folder.
    const bool authorsRead = code == gameFolderKind || code == garageKind;
    for (int i = 1; i <= list.count; ++i) {
        CarEntry& car = list.cars[i];
        car.selected = 0;
        if (!car.ccfFile.empty() && !authorsRead) readCarAuthor(manager, car);
    }
    sortCarList(manager, pane, manager.sortById);
}
