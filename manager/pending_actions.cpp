// The pending-action dispatch at the end of each main-loop pass: drops onto
// the other pane, Delete, Ctrl+A and Ctrl+D.
#include "manager/pending_actions.h"

#include <string>

#include "manager/car_deletion.h"
#include "manager/car_download.h"
#include "manager/car_list.h"
#include "manager/car_moves.h"
#include "manager/group_membership.h"
#include "manager/load_pane.h"
#include "manager/question.h"
#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/platform.h"

namespace {

constexpr std::uint8_t forcedFlag = 0xFF;

// Chooses the operation from the kinds of the two panes; the selection decides which pane is the
// source. A pair that matches no branch, such as a repository as destination, does nothing.
void drop(Manager& manager, std::uint8_t force) {
    const int destination = destinationPane(manager);
    const int source = 1 - destination;
    const std::uint8_t sourceKind = manager.panes[source].kind;
    const bool destinationIsFolder = isFolderPane(manager, destination);
    if (isFolderPane(manager, source) && destinationIsFolder) {
        moveCars(manager, force);
    } else if (manager.panes[destination].kind == groupKind) {
        // A group as destination takes cars from a source of any kind, so this test comes before
        // those on the source.
        addToGroup(manager);
    } else if (sourceKind == groupKind && destinationIsFolder) {
        moveGroupCars(manager, force);
    } else if (sourceKind == repositoryKind && destinationIsFolder) {
        const CarList& list = manager.carLists[source];
        // A repository that offers its own cars is downloaded from; an id
        // list's cars lie in local folders, or in none (notFoundLocation).
        const bool offersOwnCars = list.count >= 1 && list.cars[1].location < 0 &&
                                   list.cars[1].location != notFoundLocation;
        // The first car stands for the whole list. Location -3 means repository 3 and leads to a
        // download; 2 (a garage) and -100 (not found) lead to a move, although -100 is negative
        // too.
        if (offersOwnCars) downloadCars(manager, force);
        else moveGroupCars(manager, force);
    }
}

void groupDrop(Manager& manager) {
    Settings& s = manager.settings;
    // Tested before anything changes, so a full table leaves the groups and both panes as they
    // were.
    if (s.groupCount >= maxGroups) {
        manager.messageLine = tooManyEntriesMessage;
        drawArea(manager, messageArea, -1);
        return;
    }
    // The table is 1-based, so the raised count is also the index of the new slot: with 4 groups,
    // the new one is entry 5, "Group #5".
    ++s.groupCount;
    Group& group = s.groups[s.groupCount];
    group.ids.clear();
    group.name = "Group #" + std::to_string(s.groupCount);
    // The destination pane is turned into the new group before addToGroup runs, so that the call
    // finds the same state as a plain drop onto a group pane.
    PaneState& destination = manager.panes[destinationPane(manager)];
    destination.kind = groupKind;
    destination.index = s.groupCount;
    destination.topRow = 1;
    destination.title = group.name;
    addToGroup(manager);
    drawArea(manager, sourcePaneArea, -1);
}

void deleteSelected(Manager& manager) {
    const int pane = listWithSelection(manager);
    if (pane < 0) return;
    if (isFolderPane(manager, pane)) {
        // Shift is read from the keyboard at this moment, unlike for a drop, where it comes with
        // the mouse reading. A selection in a repository pane is left alone.
        const bool shift = keyHeld(scanLeftShift) || keyHeld(scanRightShift);
        deleteCars(manager, pane, shift ? forcedFlag : 0);
    } else if (manager.panes[pane].kind == groupKind) {
        removeFromGroup(manager, pane);
    }
}

void selectAll(Manager& manager) {
    int pane = listWithSelection(manager);
    if (pane < 0) pane = manager.activePane;
    CarList& list = manager.carLists[pane];
    const int count = list.count < maxCarsPerList ? list.count : maxCarsPerList;
    // A partial selection is completed and a full one cleared: 3 of 5 selected gives 5, and 5 of 5
    // gives none. An empty list counts as fully selected (0 equals 0), so its message is "Cleared
    // selection".
    const bool allSelected = countSelected(manager, pane) == count;
    for (int i = 1; i <= count; ++i) list.cars[i].selected = allSelected ? 0 : 0xFF;
    manager.messageLine = allSelected ? "Cleared selection" : "All cars in list selected";
    drawArea(manager, pane, -1);
    drawArea(manager, messageArea, -1);
}

// After entry n of a table went, the other pane keeps what it showed: the
// removed entry itself gives way to the game folder, a later entry moves up
// with its index, and car locations that count garages or repositories follow.
void followRemovedEntry(Manager& manager, int otherPane, std::uint8_t kind, int n) {
    PaneState& other = manager.panes[otherPane];
    if (other.kind == kind && other.index == n) {
        // The reload replaces the whole list, so no old locations are left to correct.
        loadPane(manager, otherPane, gameFolderKind, 0);
    } else {
        if (other.kind == kind && other.index > n) --other.index;
        // Runs whatever kind the pane has, because a group's list can hold cars from several
        // garages. After garage 2 goes, location 3 becomes 2 and 2 becomes notFoundLocation; after
        // repository 2 goes, -3 becomes -2 and -1 stays. Removing a group changes no location.
        CarList& list = manager.carLists[otherPane];
        for (int i = 1; i <= list.count && i <= maxCarsPerList; ++i) {
            std::int16_t& location = list.cars[i].location;
            if (kind == garageKind && location == n) location = notFoundLocation;
            else if (kind == garageKind && location > n) --location;
            else if (kind == repositoryKind && location == -n) location = notFoundLocation;
            else if (kind == repositoryKind && location < -n && location != notFoundLocation) ++location;
        }
    }
    drawArea(manager, otherPane, -1);
}

void deleteEntry(Manager& manager) {
    const int pane = manager.activePane;
    const std::string question = deleteEntryQuestion(manager, pane);
    // An empty question means there is no entry to delete, as with the game folder.
    if (question.empty()) return;
    // Copied now because loadPane below overwrites this pane's kind and index, which
    // followRemovedEntry still needs.
    const std::uint8_t kind = manager.panes[pane].kind;
    const int n = manager.panes[pane].index;
    if (!askQuestion(manager, question)) {
        manager.messageLine = "Cancelled deletion.";
        drawArea(manager, messageArea, -1);
        return;
    }
    // A repository is passed as -1 here, not as its enum value 255.
    removeListEntry(manager, kind == repositoryKind ? -1 : kind, n);
    manager.messageLine = "List deleted.";
    drawArea(manager, sourcePaneArea, -1);
    drawArea(manager, messageArea, -1);
    loadPane(manager, pane, gameFolderKind, 0);
    drawArea(manager, pane, -1);
    // Has to come after the removal, as it renumbers the other pane to match the shortened table.
    followRemovedEntry(manager, 1 - pane, kind, n);
}

}  // namespace

// The range checks also protect the table lookups: an index of 0 or beyond the count gives the
// empty text, which deleteEntry takes as nothing to do.
std::string deleteEntryQuestion(const Manager& manager, int pane) {
    const PaneState& state = manager.panes[pane];
    const Settings& s = manager.settings;
    const int n = state.index;
    const std::string start = "Confirm deletion of ";
    if (state.kind == garageKind && n >= 1 && n <= s.garageCount)
        return start + "garage " + s.garages[n].name + "?\\nThis will not remove the files";
    if (state.kind == groupKind && n >= 1 && n <= s.groupCount) return start + "group " + s.groups[n].name + "?";
    if (state.kind == repositoryKind && n >= 1 && n <= s.repositoryCount)
        return start + "repository " + s.repositories[n].name + "?";
    return "";
}

// Carries out at most one action a pass. Keys are handled after the mouse, so a key that sets an
// action replaces a drop from the same pass.
void dispatchPendingAction(Manager& manager) {
    switch (manager.pendingAction) {
        case actionDrop: drop(manager, 0); break;
        case actionForcedDrop: drop(manager, forcedFlag); break;
        case actionGroupDrop: groupDrop(manager); break;
        case actionDelete: deleteSelected(manager); break;
        case actionSelectAll: selectAll(manager); break;
        case actionDeleteEntry: deleteEntry(manager); break;
        default: break;  // actionNone, actionForcedGroupDrop
    }
}
