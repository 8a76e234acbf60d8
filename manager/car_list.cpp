// Counting, sorting and setting up car lists and pane states.
#include "manager/car_list.h"

#include <utility>

#include "platform/common/text_rules.h"

namespace {

// A valid count for indexing the 1-based table, whatever the field holds.
int usedCount(const CarList& list) {
    if (list.count < 0) return 0;
    return list.count > maxCarsPerList ? maxCarsPerList : list.count;
}

// Byte-wise unsigned comparison; a prefix sorts first.
bool keyLess(const std::string& a, const std::string& b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

}  // namespace

std::uint16_t countSelected(const Manager& manager, int list) {
    const CarList& cars = manager.carLists[list & 1];
    std::uint16_t count = 0;
    for (int i = 1; i <= usedCount(cars); ++i)
        if (cars.cars[i].selected != 0) ++count;
    return count;
}

void sortCarList(Manager& manager, int list, std::uint8_t byId) {
    CarList& cars = manager.carLists[list & 1];
    const int count = usedCount(cars);
    // The keys move with their records, so each is folded only once.
    std::string keys[maxCarsPerList + 1];
    for (int i = 1; i <= count; ++i) keys[i] = lowerCase(byId != 0 ? cars.cars[i].id : cars.cars[i].name);
    for (int i = 1; i < count; ++i) {
        int m = i;
        for (int j = i + 1; j <= count; ++j)
            if (keyLess(keys[j], keys[m])) m = j;
        if (m != i) {
            std::swap(cars.cars[i], cars.cars[m]);
            std::swap(keys[i], keys[m]);
        }
    }
}

void initCarEntry(CarEntry& car) {
    car = CarEntry{};
}

void destroyCarEntry(CarEntry& car) {
    car = CarEntry{};
}

void copyCarEntry(const CarEntry& source, CarEntry& target) {
    target = source;
}

void initPaneState(PaneState& pane) {
    pane = PaneState{};
}

void destroyPaneState(PaneState& pane) {
    pane = PaneState{};
}

void copyPaneState(const PaneState& source, PaneState& target) {
    target = source;
}

void constructCarTables(Manager& manager) {
    for (CarList& list : manager.carLists) {
        for (CarEntry& car : list.cars) initCarEntry(car);
        list.count = 0;
    }
    for (PaneState& pane : manager.panes) initPaneState(pane);
}

void destroyCarTables(Manager& manager) {
    destroyPaneState(manager.panes[1]);
    destroyPaneState(manager.panes[0]);
    for (int l = 1; l >= 0; --l) {
        CarList& list = manager.carLists[l];
        for (int i = maxCarsPerList; i >= 0; --i) destroyCarEntry(list.cars[i]);
        list.count = 0;
    }
}
