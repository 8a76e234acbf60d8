// Counting, sorting and setting up car lists and pane states.
#include "manager/car_list.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <utility>

namespace {

// A valid count for indexing the 1-based table, whatever the field holds.
int usedCount(const CarList& list) {
    if (list.count < 0) return 0;
    return list.count > maxCarsPerList ? maxCarsPerList : list.count;
}

unsigned char folded(char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

// The keys' order: A-Z taken in lower case, then byte-wise unsigned; a prefix
// sorts first.
bool keyLess(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = folded(a[i]), cb = folded(b[i]);
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

}  // namespace

std::string tooManyCarsMessage(int totalCars) {
    return "Only the first " + std::to_string(maxCarsPerList) + " of " + std::to_string(totalCars) + " cars are listed";
}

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
    if (count < 2) return;
    // The selection sort runs on each key's rank among the keys (equal keys,
    // equal ranks), so its comparisons and exchanges are those on the keys,
    // and the records move once at the end.
    std::array<std::string_view, maxCarsPerList + 1> keys;
    std::array<int, maxCarsPerList + 1> byKey, rank, from;  // entries 1..count are set
    for (int i = 1; i <= count; ++i) {
        keys[i] = byId != 0 ? cars.cars[i].id : cars.cars[i].name;
        byKey[i] = i;
        from[i] = i;
    }
    std::sort(byKey.begin() + 1, byKey.begin() + count + 1,
              [&keys](int a, int b) { return keyLess(keys[a], keys[b]); });
    for (int k = 1; k <= count; ++k)
        rank[byKey[k]] = k > 1 && !keyLess(keys[byKey[k - 1]], keys[byKey[k]]) ? rank[byKey[k - 1]] : k;
    for (int i = 1; i < count; ++i) {
        // The first of the smallest, as the search from i on finds it.
        int least = rank[i];
        for (int j = i + 1; j <= count; ++j) least = std::min(least, rank[j]);
        const int m = static_cast<int>(std::find(rank.begin() + i, rank.begin() + count + 1, least) - rank.begin());
        if (m != i) {
            std::swap(from[i], from[m]);
            std::swap(rank[i], rank[m]);
        }
    }
    // Place i takes the record from place from[i]: each cycle of that
    // permutation is walked once, moving every record once.
    std::array<bool, maxCarsPerList + 1> placed{};
    for (int start = 1; start <= count; ++start) {
        if (placed[start] || from[start] == start) continue;
        CarEntry first = std::move(cars.cars[start]);
        int i = start;
        for (; from[i] != start; i = from[i]) {
            cars.cars[i] = std::move(cars.cars[from[i]]);
            placed[i] = true;
        }
        cars.cars[i] = std::move(first);
        placed[i] = true;
    }
}

void initCarEntry(CarEntry& car) {
    // Made afresh in place: a scan sets up hundreds, and a temporary record
    // moved in would touch every field twice.
    std::destroy_at(&car);
    std::construct_at(&car);
}

void destroyCarEntry(CarEntry& car) { car = CarEntry{}; }

void copyCarEntry(const CarEntry& source, CarEntry& target) { target = source; }

void initPaneState(PaneState& pane) { pane = PaneState{}; }

void destroyPaneState(PaneState& pane) { pane = PaneState{}; }

void copyPaneState(const PaneState& source, PaneState& target) { target = source; }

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
