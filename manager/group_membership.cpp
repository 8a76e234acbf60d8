// Editing a group's id list from the car panes.
#include "manager/group_membership.h"

#include <string>

#include "manager/load_pane.h"
#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/common/text_rules.h"

namespace {

// The group a pane shows, or nullptr when it shows none that exists.
Group* paneGroup(Manager& manager, int pane) {
    // A group index counts from 1 and must pass both bounds: groupCount for the entries in use,
    // maxGroups for the table itself.
    const PaneState& state = manager.panes[pane];
    Settings& s = manager.settings;
    if (state.kind != groupKind || state.index < 1 || state.index > s.groupCount || state.index > maxGroups)
        return nullptr;
    return &s.groups[state.index];
}

}  // namespace

void addToGroup(Manager& manager) {
    const int destination = destinationPane(manager);
    const int source = 1 - destination;
    Group* group = paneGroup(manager, destination);
    if (group == nullptr) return;
    const int groupIndex = manager.panes[destination].index;

    const CarList& from = manager.carLists[source];
    int added = 0;
    for (int i = 1; i <= from.count && i <= maxCarsPerList; ++i) {
        if (from.cars[i].selected == 0) continue;
        const std::string id = lowerCase(from.cars[i].id);
        // The group's text is read again for each car, so an id appended earlier in this loop is
        // found too and a second selected car with the same id is skipped.
        if (lowerCase(group->ids).find(id) != std::string::npos) continue;
        // The comma goes only between ids: an empty text becomes "aaaa", then "aaaa,bbbb".
        if (!group->ids.empty()) group->ids += ",";
        group->ids += id;
        ++added;
    }
    loadPane(manager, destination, groupKind, groupIndex);
    // Set after the reload, so the count replaces whatever text the message line held.
    manager.messageLine = std::to_string(added) + " cars added to group";
    drawArea(manager, destination, -1);
    drawArea(manager, messageArea, -1);
}

void removeFromGroup(Manager& manager, int pane) {
    if (pane < 0 || pane > 1) return;
    Group* group = paneGroup(manager, pane);
    if (group == nullptr) return;
    const int groupIndex = manager.panes[pane].index;

    const CarList& list = manager.carLists[pane];
    std::string& ids = group->ids;
    for (int i = 1; i <= list.count && i <= maxCarsPerList; ++i) {
        if (list.cars[i].selected == 0) continue;
        // The position found in the lower-cased copy is used on the original text, which relies on
        // lowerCase keeping the length.
        const std::size_t p = lowerCase(ids).find(lowerCase(list.cars[i].id));
        if (p == std::string::npos) continue;
        // The id and the one character after it, normally its ",".
        ids = ids.substr(0, p) + (p + 5 < ids.size() ? ids.substr(p + 5) : "");
    }
    // Cutting the last id leaves the comma before it: "aaaa,bbbb" without bbbb is "aaaa," until
    // this line.
    if (!ids.empty() && ids.back() == ',') ids.pop_back();
    loadPane(manager, pane, groupKind, groupIndex);
    drawArea(manager, pane, -1);
}
