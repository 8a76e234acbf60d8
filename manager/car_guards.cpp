// The overwrite, game-folder overflow and default-car guards and their refusals.
#include "manager/car_guards.h"

#include "manager/car_list.h"
#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/common/text_rules.h"

namespace {

constexpr const char* overwriteMessage = "Some cars would be overwritten!\\nUse SHIFT to force";
constexpr const char* overflowMessage = "This would overflow Stunts directory!\\nUse SHIFT to force";

}  // namespace

// Each id is lower-cased and closed with "/", so ABC and XYZ give "abc/xyz/". The slash keeps a
// search from matching across the end of one id and the start of the next.
std::string idText(const CarList& list, bool selectedOnly) {
    std::string text;
    for (int i = 1; i <= list.count && i <= maxCarsPerList; ++i)
        if (!selectedOnly || list.cars[i].selected != 0) text += lowerCase(list.cars[i].id) + "/";
    return text;
}

// idText must come from the function of that name, since only the car's id is lower-cased here.
bool occursIn(const CarEntry& car, const std::string& idText) {
    return idText.find(lowerCase(car.id)) != std::string::npos;
}

// Only the source's selected cars count, against every car of the destination; the first hit
// settles it.
std::string overwriteRefusal(const Manager& manager, int source, int destination) {
    const std::string sourceIds = idText(manager.carLists[source], true);
    const CarList& to = manager.carLists[destination];
    for (int i = 1; i <= to.count && i <= maxCarsPerList; ++i)
        if (occursIn(to.cars[i], sourceIds)) return overwriteMessage;
    return "";
}

// With a limit of 32, 30 cars present and 2 selected pass, while 3 selected are refused. A car in
// both panes would count twice, but downloadCars asks overwriteRefusal first.
std::string overflowRefusal(const Manager& manager, int source, int destination) {
    const bool overflows = manager.panes[destination].kind == gameFolderKind &&
                           manager.carLists[destination].count + countSelected(manager, source) > maxGameFolderCars;
    return overflows ? overflowMessage : "";
}

// Outside the game folder nothing is refused. The default car must be among the selected ones,
// compared without regard to case; use only picks the wording.
std::string defaultCarRefusal(const Manager& manager, int pane, DefaultCarUse use) {
    if (manager.panes[pane].kind != gameFolderKind) return "";
    const std::string& defaultCar = manager.settings.defaultCar;
    const std::string wanted = lowerCase(defaultCar);
    const CarList& list = manager.carLists[pane];
    for (int i = 1; i <= list.count && i <= maxCarsPerList; ++i) {
        if (list.cars[i].selected == 0 || lowerCase(list.cars[i].id) != wanted) continue;
        if (use == DefaultCarUse::moving)
            return "Moving " + upperCase(defaultCar) + " would break Stunts!\\nUse SHIFT to force";
        return "Removing default car '" + upperCase(defaultCar) + "' will break Stunts!\\nUse SHIFT to force.";
    }
    return "";
}

// Returns true when the caller must stop. An empty refusal leaves messageLine alone, so checks can
// be chained with || and the first one that refuses is the one shown.
bool refused(Manager& manager, const std::string& refusal) {
    if (refusal.empty()) return false;
    manager.messageLine = refusal;
    drawArea(manager, messageArea, -1);
    return true;
}
